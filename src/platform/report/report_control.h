#pragma once

// The report control: a window's report engine. It is set up property by property (definition,
// data files, formulas, destination, copies) and then prints: to a non-modal preview window, to the
// printer chosen with PrinterSelect (the printer dialog when none is), or to a PDF file. The rows
// are read at the print call, in the control's own read-only workspace, and kept with the output,
// so a preview outlives the files it was read from. The printer dialog goes through the prompt
// service as the window "PrintDialog" (PrinterDialog).

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/prompts.h"
#include "platform/report/report_errors.h"
#include "platform/report/report_layout.h"

class QPrinter;
class QWidget;

namespace strovel::report {

inline constexpr int crptToWindow = 0;
inline constexpr int crptToPrinter = 1;
// The most copies a print takes (the report dialog's box allows 1 to this).
inline constexpr int kMaxCopies = 999;
inline constexpr int crptToFile = 2;

// The printer dialog as a window of the prompt service: on screen the toolkit's print dialog over
// `printer`, offering a page range of 1 to `pageCount` when that is known (0: no range is offered); a
// test sets the printer itself and answers 1 (chosen) or 0 (cancelled).
class PrinterDialog : public ModalWindow {
public:
    explicit PrinterDialog(QPrinter& printer, int pageCount = 0) : printer_(printer), pageCount_(pageCount) {}
    QString windowName() const override { return QStringLiteral("PrintDialog"); }
    QString caption() const override { return QStringLiteral("Print"); }
    int execOnScreen() override;
    QPrinter& printer() const { return printer_; }
    int pageCount() const { return pageCount_; }

private:
    QPrinter& printer_;
    int pageCount_;
};

// Whether a report can be saved as `path`: the file can be opened for writing (an existing file is left as it
// is, a new one is not left behind). False with the system's reason in `why`.
bool FileCanBeWritten(const QString& path, QString& why);

class ReportControl {
public:
    ReportControl();
    ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    // The preview window's place and size in pixels (0 width: the toolkit's choice).
    int WindowLeft = 0;
    int WindowTop = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    QString WindowTitle;
    QString ReportFileName;
    QString PrintFileName;
    int Destination = crptToWindow;
    // The printer's copies; the printer dialog starts from them and sets them.
    int CopiesToPrinter = 1;

    // Reads the definition's data files into the list that SetDataFiles replaces; their count.
    // Raises StrovelError (kReportDefinitionMissing or kReportDefinitionMalformed) with the reason.
    int RetrieveDataFiles();
    int DataFileCount() const { return int(dataFiles_.size()); }
    QString DataFiles(int index) const { return dataFiles_.value(index); }
    void SetDataFiles(int index, const QString& path);
    // A formula by index, as "Name='value'".
    void SetFormulas(int index, const QString& text);

    // Prints by the destination; a result code of report_errors.h, the reason in LastErrorString.
    int PrintReport();
    const QString& LastErrorString() const { return lastError_; }

    // Shows the printer dialog (without a page range: the pages are not known yet) on CopiesToPrinter;
    // the printer and the copies chosen there serve the following prints. False when cancelled.
    bool PrinterSelect();
    // The chosen printer, or nullptr before one was chosen.
    QPrinter* Printer() const { return printer_.get(); }

    // Reads what a print shows (definition, formulas, rows); raises StrovelError with a code of
    // report_errors.h.
    ReportData ReadReport() const;

private:
    int Print();
    void ShowPreview(const ReportData& data);

    QStringList dataFiles_;
    std::map<int, QString> formulas_;
    std::unique_ptr<QPrinter> printer_;
    QString lastError_;
    bool printing_ = false;
};

// The visible top-level windows with this title, the previews of every report control among them.
QList<QWidget*> TopLevelWindows(const QString& title);

} // namespace strovel::report
