/*
 * Turns a report definition and its data files into a preview window, a printer job or a PDF file.
 * A print first reads everything it will show into one ReportData, then the destination decides
 * who draws it, so a bad definition or query fails before a dialog or window appears. Inside,
 * failures travel as StrovelError; PrintReport turns them into a result code and a stored text.
 * The printer and copy count chosen in the dialog stay with the control for later prints. A
 * preview holds its own data and printer and no longer depends on the control once it is shown.
 */
#include "platform/report/report_control.h"

#include "platform/dao/dao.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/report/report_definition.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWidget>

namespace strovel::report {

namespace {

// The source name given to the errors raised here.
const QString kSource = QStringLiteral("Report");

// The preview, the printer and the PDF all pass through here, so they start from the same
// orientation, 12 mm margins and document name.
void PreparePrinter(QPrinter& printer, const ReportDefinition& def) {
    printer.setPageOrientation(def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(def.title);
}

// Whether the printer makes the copies itself; a file printer does not, so the pages are drawn again.
bool PrinterMakesCopies(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies();
}

// Prints the report in `copies` copies, the pages chosen in the printer dialog: the printer makes the
// copies where it can, else they are drawn.
bool PrintCopies(QPrinter& printer, const ReportData& data, int copies) {
    const bool own = PrinterMakesCopies(printer);
    // Only one side may multiply. For 3 copies, a capable printer gets a count of 3 and the report
    // is drawn once; otherwise the count is 1 and the report is drawn 3 times. Leaving the
    // printer's count at 3 in the second case could ask for 9.
    printer.setCopyCount(own ? copies : 1);
    // The dialog's page ranges count only when the user picked that option; otherwise an empty
    // range is passed on.
    const QPageRanges pages = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    return RenderReport(printer, data, own ? 1 : copies, pages);
}

// The non-modal preview: its own printer and the rows it was given, drawn again on each request, with
// buttons of its own to print, zoom, turn the pages and close it.
class PreviewWindow : public QWidget {
public:
    PreviewWindow(ReportData data, const QString& title) : data_(std::move(data)), printer_(QPrinter::ScreenResolution) {
        // Nobody keeps a pointer to this window, so closing it is what frees it.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(title);
        PreparePrinter(printer_, data_.definition);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(6, 4, 6, 4);
        layout->addLayout(bar);
        // The view keeps a pointer to printer_ and lays its pages out by it, so the printer is
        // prepared before this point.
        view_ = new QPrintPreviewWidget(&printer_, this);
        view_->setObjectName(QStringLiteral("previewPages"));
        layout->addWidget(view_, 1);

        // Adds a button at the end of the bar, so the calls below set the order on screen. The
        // object name lets a button be found without relying on its caption.
        const auto button = [&](const char* name, const QString& caption, auto action) {
            auto* b = new QPushButton(caption, this);
            b->setObjectName(QLatin1String(name));
            b->setAutoDefault(false);
            bar->addWidget(b);
            connect(b, &QPushButton::clicked, this, action);
            return b;
        };
        button("btnPrint", QStringLiteral("&Print..."), [this] { Print(); });
        button("btnZoomIn", QStringLiteral("Zoom &In"), [this] { view_->zoomIn(); });
        button("btnZoomOut", QStringLiteral("Zoom &Out"), [this] { view_->zoomOut(); });
        previous_ = button("btnPreviousPage", QStringLiteral("P&revious Page"),
                           [this] { TurnTo(view_->currentPage() - 1); });
        next_ = button("btnNextPage", QStringLiteral("&Next Page"),
                       [this] { TurnTo(view_->currentPage() + 1); });
        page_ = new QLabel(this);
        page_->setObjectName(QStringLiteral("lblPage"));
        bar->addWidget(page_);
        bar->addStretch(1);
        button("btnClose", QStringLiteral("&Close"), [this] { close(); });

        // The view asks for its pages through this signal and passes the printer to draw on. It
        // draws one copy whatever the control's copy count is, from the rows held here, without
        // going back to the database.
        connect(view_, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* printer) { RenderReport(*printer, data_, 1); });
        // The page count can change whenever the view is laid out again, so the label and the page
        // buttons follow this signal.
        connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPage(); });
        view_->fitToWidth();
        ShowPage();
    }

private:
    // "Page n of m", and the page buttons where there is a page to turn to.
    void ShowPage() {
        const int page = view_->currentPage();
        const int pages = view_->pageCount();
        // While there are no pages the label stays empty. On page 1 of 3 it reads "Page 1 of 3",
        // with the previous button off and the next one on.
        page_->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(page).arg(pages) : QString());
        previous_->setEnabled(page > 1);
        next_->setEnabled(page < pages);
    }
    void TurnTo(int page) {
        view_->setCurrentPage(page);
        ShowPage();
    }
    // The report on a printer chosen in the printer dialog.
    void Print() {
        // A separate printer for each print: the preview's own runs at screen resolution and must
        // keep the layout its pages were drawn with.
        QPrinter printer(QPrinter::HighResolution);
        PreparePrinter(printer, data_.definition);
        // On the previewed paper the printed pages are the previewed ones, so the range offered is theirs.
        printer.setPageLayout(printer_.pageLayout());
        PrinterDialog dialog(printer, view_->pageCount());
        // 1 means a printer was chosen; any other result ends the print and leaves the preview
        // open.
        if (Prompts().showModal(dialog) != 1) return;
        if (!PrintCopies(printer, data_, std::max(printer.copyCount(), 1)))
            Prompts().messageBox(QStringLiteral("The printer could not be started."), 48, windowTitle());
    }

    // Declared before printer_ and so initialised first; the constructor body then prepares the
    // printer from this definition rather than from the moved-from argument.
    ReportData data_;
    QPrinter printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QLabel* page_ = nullptr;
};

} // namespace

// The toolkit dialog writes the user's choices straight into printer_, so the caller reads them
// from its own printer afterwards; only accepted or not comes back as the result.
int PrinterDialog::execOnScreen() {
    QPrintDialog dialog(&printer_, QApplication::activeWindow());
    // With an unknown page count the range option is switched off, since there would be no upper
    // limit to offer.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount_ > 0);
    if (pageCount_ > 0) dialog.setMinMax(1, pageCount_);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

bool FileCanBeWritten(const QString& path, QString& why) {
    if (path.isEmpty()) {
        why = QStringLiteral("No file name was given.");
        return false;
    }
    QFile probe(path);
    // Noted before the open, because opening for writing creates a missing file and the answer
    // would then be lost.
    const bool existed = probe.exists();
    // Append keeps an existing file's content; WriteOnly alone would empty it.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        why = probe.errorString();
        return false;
    }
    probe.close();
    if (!existed) probe.remove();
    return true;
}

// Defined here, where QPrinter is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to destroy it.
ReportControl::ReportControl() = default;
ReportControl::~ReportControl() = default;

int ReportControl::RetrieveDataFiles() {
    // Replaces the whole list, including paths set earlier, so SetDataFiles belongs after this
    // call. If reading the definition throws, the old list stays.
    dataFiles_ = ReadReportDefinition(ReportFileName).dataFiles;
    return int(dataFiles_.size());
}

void ReportControl::SetDataFiles(int index, const QString& path) {
    // Only places already in the list can be set: with 2 files, indexes 0 and 1 pass and 2 raises.
    // Before RetrieveDataFiles the list is empty and every index raises.
    if (index < 0 || index >= dataFiles_.size())
        throw StrovelError(kReportDataFailed, QStringLiteral("No data file %1 in the report").arg(index), kSource);
    dataFiles_[index] = path;
}

// The text is kept as given and parsed only when the report is read; setting the same index again
// replaces it.
void ReportControl::SetFormulas(int index, const QString& text) { formulas_[index] = text; }

// Gathers everything a print needs in one value. The definition is read again on each call, and
// the control's own file list is used only when it has as many entries as the definition;
// otherwise the definition's list is taken whole, never a mixture. Formula texts that do not parse
// are passed over.
ReportData ReportControl::ReadReport() const {
    ReportData data;
    data.definition = ReadReportDefinition(ReportFileName);
    data.printed = QDate::currentDate();
    for (const auto& [index, text] : formulas_)
        if (const auto formula = ParseFormula(text)) data.formulas.insert(formula->first, formula->second);

    // The files the control was given, else the definition's own (relative names in the program folder).
    QStringList files = dataFiles_.size() == data.definition.dataFiles.size() ? dataFiles_ : data.definition.dataFiles;
    // Runs on whichever list was chosen, so relative paths given through SetDataFiles are also
    // taken from the program folder.
    for (QString& file : files)
        if (QDir::isRelativePath(file)) file = QDir(ProgramFolder()).filePath(file);
    try {
        dao::Workspace workspace(QStringLiteral("ReportWorkspace"));
        // The first file is opened as the database; the remaining ones are handed to the query as
        // additional files.
        dao::Database db = workspace.OpenDatabase(files.first(), false, true);
        QVariantList others;
        for (qsizetype i = 1; i < files.size(); ++i)
            others << files[i];
        dao::Recordset rs = db.OpenRecordset(data.definition.sql, dao::dbOpenSnapshot, 0, others);
        // The names are collected apart from the rows, so the field check further down also works
        // for a query that returns no rows.
        for (int i = 0; i < rs.FieldCount(); ++i)
            data.fieldNames << rs.FieldName(i);
        for (; !rs.Eof(); rs.MoveNext())
            data.rows.push_back(rs.GetRow());
        rs.Close();
        db.Close();
    } catch (const StrovelError& e) {
        // Failures in the database work get one report error code, with the original description
        // kept in the text. The definition is read outside this try, so its errors keep their own
        // codes.
        throw StrovelError(kReportDataFailed, QStringLiteral("Cannot read the report's data: ") + e.description(),
                           kSource);
    }

    // Every field the layout names must come from the query.
    QStringList wanted{data.definition.groupField};
    for (const ReportColumn& c : data.definition.columns)
        wanted << c.field;
    // An empty name, such as the group field of a report without groups, is not looked for; the
    // others match without regard to case.
    for (const QString& field : wanted)
        if (!field.isEmpty() && !data.fieldNames.contains(field, Qt::CaseInsensitive))
            throw StrovelError(kReportDefinitionMalformed,
                               QStringLiteral("Malformed report definition: the query gives no field \"%1\"").arg(field),
                               kSource);
    return data;
}

int ReportControl::PrintReport() {
    // The printer dialog runs an event loop, so a second call can arrive while the first is still
    // under way. It is turned away before the guard below exists, which leaves the running job's
    // flag set.
    if (printing_) {
        lastError_ = QStringLiteral("A print job of this report is already running.");
        return kPrintJobStarted;
    }
    printing_ = true;
    // Clears the flag on every way out, including an exception; otherwise later prints would be
    // refused.
    const auto done = qScopeGuard([this] { printing_ = false; });
    lastError_.clear();
    try {
        return Print();
    } catch (const StrovelError& e) {
        lastError_ = e.description();
        // The error's number serves directly as the result code. Only StrovelError is translated;
        // other exceptions pass through to the caller.
        return int(e.number());
    }
}

int ReportControl::Print() {
    const ReportData data = ReadReport();
    switch (Destination) {
    case crptToWindow:
        // The window is not modal, so success here means that the preview was opened, not that the
        // user has finished with it.
        ShowPreview(data);
        return kPrintSucceeded;
    case crptToPrinter: {
        // The dialog comes up only when no printer has been chosen yet. It may also change
        // CopiesToPrinter, which is why the count is read after it.
        if (!printer_ && !PrinterSelect()) {
            lastError_ = QStringLiteral("Print job cancelled by the user.");
            return kPrintCancelled;
        }
        // Done for each print, because the remembered printer may still carry the orientation and
        // title of an earlier report.
        PreparePrinter(*printer_, data.definition);
        if (!PrintCopies(*printer_, data, std::max(CopiesToPrinter, 1)))
            throw StrovelError(kReportOutputFailed, QStringLiteral("The printer could not be started."), kSource);
        return kPrintSucceeded;
    }
    // Takes crptToFile and any other value that is neither the window nor the printer.
    default: {
        // Saved reports are PDF files; a target that cannot be written is refused before anything is drawn.
        QString why;
        if (!FileCanBeWritten(PrintFileName, why))
            throw StrovelError(kReportOutputFailed,
                               QStringLiteral("Cannot write the file ") + PrintFileName + QStringLiteral(": ") + why,
                               kSource);
        QPrinter pdf(QPrinter::HighResolution);
        // Set explicitly, so the output is a PDF even when the file name does not end in ".pdf".
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(PrintFileName);
        PreparePrinter(pdf, data.definition);
        // A file holds one copy; the copies are the printer's.
        if (!RenderReport(pdf, data))
            throw StrovelError(kReportOutputFailed, QStringLiteral("Cannot write the file ") + PrintFileName, kSource);
        return kPrintSucceeded;
    }
    }
}

bool ReportControl::PrinterSelect() {
    // The dialog works on a fresh printer, so cancelling leaves the remembered printer and
    // CopiesToPrinter as they were.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Carries the earlier choice over, so the dialog opens on the printer or output file used
    // last.
    if (printer_) {
        printer->setPrinterName(printer_->printerName());
        printer->setOutputFormat(printer_->outputFormat());
        printer->setOutputFileName(printer_->outputFileName());
    }
    // Keeps the starting count within 1 to kMaxCopies: 0 becomes 1, and 5000 becomes 999.
    printer->setCopyCount(std::clamp(CopiesToPrinter, 1, kMaxCopies));
    PrinterDialog dialog(*printer);
    if (Prompts().showModal(dialog) != 1) return false;
    printer_ = std::move(printer);
    CopiesToPrinter = std::clamp(printer_->copyCount(), 1, kMaxCopies);
    return true;
}

void ReportControl::ShowPreview(const ReportData& data) {
    // The window takes its own copy of the data and has no parent, so it can outlive both the
    // caller's data and the control.
    auto* window = new PreviewWindow(data, WindowTitle.isEmpty() ? data.definition.title : WindowTitle);
    window->setObjectName(QStringLiteral("ReportPreview"));
    // Place and size are applied together, and only when both sizes are positive; otherwise
    // WindowLeft and WindowTop are ignored too.
    if (WindowWidth > 0 && WindowHeight > 0)
        window->setGeometry(WindowLeft, WindowTop, WindowWidth, WindowHeight);
    else
        window->resize(900, 700);
    window->show();
}

QList<QWidget*> TopLevelWindows(const QString& title) {
    QList<QWidget*> out;
    // Hidden windows are skipped, and the title has to match exactly, including case.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) out << w;
    return out;
}

} // namespace strovel::report
