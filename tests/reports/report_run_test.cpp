// Report runs: the scratch project's [TEMP_REPORT], and the print to a PDF file, a printer and the preview.

#include "reports_fixture.h"

#include "platform/report/report_layout.h"
#include "support/drawn_text.h"
#include "support/pump_until.h"
#include "support/scoped_locale.h"
#include "support/window_driver.h"

#include <QFontMetrics>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

namespace strovel::test {
namespace {

// Runs the report dialog against a scratch project and reads the result back from [TEMP_REPORT],
// the PDF text, the page count or the drawn preview. A typical test fills rolls and events, opens
// the dialog through ReportDialog, queues answers in prompts and then presses OK; the button's
// index is the destination, 0 preview, 1 printer, 2 PDF file. Answers must be queued before the
// click, because the run shows its questions while the click is still being handled. The chosen
// printer, the ini settings and open previews outlast a dialog, and several tests depend on that.
class ReportRunTest : public ReportsTest {
protected:
    // Two rolls at 24 frames: A001 with two takes and a tag placeholder, B002 with one take.
    void TwoRollsAt24() {
        // The frame numbers of the takes below are multiples of four, so they convert to 30 frames
        // without a message: 08 gives 10, 04 gives 05, 16 gives 20.
        SetVideo("1080p/24", 24);
        AddRoll("A001", "Day one");
        AddRoll("B002", "Night");
        AddTake("A001", 1, "01:00:00:00", "01:00:01:08", "00:00:01:08");
        // Takes number 2 but must give no report row, so the tests expect three rows from these
        // four events.
        AddEvent({{"VT Roll", "A001"}, {"Event Number", 2}, {"Comments", "Dummy Placeholder"}});
        AddTake("A001", 3, "01:00:02:04", "01:00:02:08", "00:00:00:04", {{"Comments", "wide shot"}});
        AddTake("B002", 4, "02:00:00:16", "02:00:02:16", "00:00:02:00");
    }
    // The dialog in report mode on every roll, with the shipped definition and a target.
    std::unique_ptr<frmReports> ReportDialog(int tab, const QString& definition = "events_by_vt_roll.rpt") {
        // The settings are written before the dialog is created, which is how the target and
        // destination reach it.
        WriteIni("Reports", "Definition", Definition(definition), gsUserIniFile);
        WriteIni("Reports", "TargetFilename", pdfPath, gsUserIniFile);
        WriteIni("Reports", "Destination", QString::number(tab), gsUserIniFile);
        LogOn(0);
        return Dialog(true);
    }
    // A test that runs the report to this path twice has to remove the file or answer the
    // overwrite question.
    QString pdfPath = folders.programFile("Events.pdf");
};

TEST_F(ReportRunTest, TempReportCarriesConvertedCodesAndEachRollsTotal) {
    TwoRollsAt24();
    auto d = ReportDialog(2);
    d->btnOK_Click(2);
    EXPECT_EQ(prompts.unanswered(), 0u);
    // The rows are joined with |, one value per report row. 01:00:02:04 at 24 frames is
    // 01:00:02:05 at 30.
    EXPECT_EQ(TempReportColumn("Converted Video TC In"), "01:00:00:00|01:00:02:05|02:00:00:20");
    EXPECT_EQ(TempReportColumn("Converted Video Duration"), "00:00:01:10|00:00:00:05|00:00:02:00");
    // The roll's sum stands on each of its rows: 1:08 and 0:04 make 1 second 12 frames at 24,
    // which is 1:15 at 30.
    EXPECT_EQ(TempReportColumn("Total Reel Time"), "00:00:01:15|00:00:01:15|00:00:02:00");
    EXPECT_EQ(TempReportColumn("Video Mode"), "1080p/24|1080p/24|1080p/24");
    EXPECT_FALSE(d->Visible()) << "the run hides the dialog";
    EXPECT_EQ(ReadIni("Reports", "Destination", "", gsUserIniFile), "2");

    // Correct values in the scratch table do not show that the page prints them, so the text is
    // read from the file too.
    const QString text = PdfText(pdfPath);
    for (const char* expected : {"Studio Nord", "Harbour Lights", "North Films", "O'Brien", "VT Roll A001", "Day one",
                                 "VT Roll B002", "01:00:02:05", "02:00:00:20", "wide shot",
                                 "Total Reel Time for VT Roll A001: 00:00:01:15",
                                 "Total Reel Time for VT Roll B002: 00:00:02:00"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(ReportRunTest, EventReportIsOneToHandToTheClient) {
    // A padded roll id, no facility name, a client with an apostrophe, a fractional-rate standard.
    SetVideo("525i/59.94", 30);
    gdbUser.Execute("UPDATE [General] SET [Facility Name] = Null");
    // Bound as a parameter, so the apostrophe needs no escaping; the ø checks that non-ASCII text
    // reaches the PDF.
    gdbProject.Execute("UPDATE [Project] SET [Client Name] = ?", {QString::fromUtf8("O'Brien & Søn Films")});
    // Blanks pad the id to eight characters. The events below carry the same padding, while the
    // page must print just 1.
    AddRoll("       1", "Day one");
    AddTake("       1", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00",
            {{"Camera Roll", "A007"}, {"Sound Roll", "S012"}, {"Audio TC In", "10:20:30:00"}});
    // The sound roll is printed trimmed and again as the event's mark; in event 3 the mark comes
    // from the camera roll, WILD.
    AddTake("       1", 2, "01:00:02:00", "01:00:03:00", "00:00:01:00",
            {{"Camera Roll", "A007"}, {"Sound Roll", " MOS "}});
    AddTake("       1", 3, "01:00:04:00", "01:00:05:00", "00:00:01:00", {{"Camera Roll", "WILD"}, {"Sound Roll", "S012"}});
    auto d = ReportDialog(2);
    d->btnOK_Click(2);
    EXPECT_EQ(prompts.unanswered(), 0u);

    const QString text = PdfText(pdfPath);
    const QString printed = QDate::currentDate().toString("yyyy-MM-dd"); // the test locale's short date
    for (const QString& expected :
         {QString::fromUtf8("Client: O'Brien & Søn Films"), QString("Video: 525i/59.94"),
          QString("Total Reel Time for VT Roll 1: 00:00:03:00"), QString("Printed " + printed), QString("Page 1 of 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The gap between id and description depends on the page layout, so the pattern accepts a run
    // of white space of whatever length.
    EXPECT_TRUE(text.contains(QRegularExpression("VT Roll 1\\s+Day one"))) << text.toStdString();
    // Each event's row: number, scene, take, camera roll, sound roll, its mark, codes, audio code; in its own
    // column.
    const struct {
        int number;
        const char* row;
    } rows[] = {{1, R"(1\s+12A\s+1\s+A007\s+S012\s+01:00:00:00\s+01:00:01:00\s+00:00:01:00\s+10:20:30:00)"},
                {2, R"(2\s+12A\s+2\s+A007\s+MOS\s+MOS\s+01:00:02:00)"},
                {3, R"(3\s+12A\s+3\s+WILD\s+S012\s+WILD\s+01:00:04:00)"}};
    for (const auto& r : rows)
        EXPECT_TRUE(text.contains(QRegularExpression(r.row))) << r.number << "\n" << text.toStdString();
}

TEST_F(ReportRunTest, VideoLineNamesTheStandardItself) {
    const struct {
        const char* standard;
        int frameRate;
    } cases[] = {{"525i/59.94", 30}, {"1080p/23.98", 24}, {"1080i/59.94", 30}, {"720p/59.94", 30}, {"1080p/24", 24}};
    AddRoll("A001", "Day one");
    // Frame 00 is a whole frame at both 24 and 30, so no case here has a code that cannot be
    // converted.
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        SetVideo(c.standard, c.frameRate);
        // Without this the second pass would meet the first pass's file and ask whether to
        // overwrite it.
        QFile::remove(pdfPath);
        // The temporary dialog is gone after this line, so each pass opens a new one under the
        // standard just set.
        ReportDialog(2)->btnOK_Click(2);
        EXPECT_TRUE(PdfText(pdfPath).contains(QString("Video: ") + c.standard)) << PdfText(pdfPath).toStdString();
        // The stored text keeps 59.94 or 23.98, unlike VideoModeFor, which gives the family's
        // short text.
        EXPECT_EQ(TempReportColumn("Video Mode"), c.standard);
    }
}

// Every heading of the shipped definitions prints whole, on a PDF page and in the preview: a column
// narrower than its bold heading takes the room from the others.
TEST_F(ReportRunTest, ShippedHeadingsFitTheirColumns) {
    for (const char* name : {"events_by_vt_roll.rpt", "vt_roll_summary.rpt"}) {
        report::ReportData data;
        data.definition = report::ReadReportDefinition(Definition(name));
        const report::ReportDefinition& def = data.definition;
        // The two modes differ in resolution and so in font metrics; a layout that fits one can
        // fail in the other.
        for (const QPrinter::PrinterMode mode : {QPrinter::HighResolution, QPrinter::ScreenResolution}) {
            SCOPED_TRACE(std::string(name) + (mode == QPrinter::HighResolution ? " on a PDF page" : " in the preview"));
            QPrinter printer(mode);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageOrientation(def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            // Measured for the printer itself, so that text widths and column rectangles are in
            // the same device units.
            const QFontMetrics bold(report::ReportFont(true), &printer);
            const std::vector<QRect> rects = report::ColumnRects(data, printer);
            ASSERT_EQ(rects.size(), def.columns.size());
            for (size_t i = 0; i < rects.size(); ++i) {
                const std::string heading = def.columns[i].heading.toStdString();
                EXPECT_GE(rects[i].width(), bold.horizontalAdvance(def.columns[i].heading)) << heading;
                if (i > 0) {
                    // QRect::right() is left plus width minus one, so columns that touch still
                    // pass and an overlap of one pixel fails.
                    EXPECT_GT(rects[i].left(), rects[i - 1].right()) << heading;
                }
            }
            EXPECT_LE(rects.back().right(), printer.width());
        }
    }
}

TEST_F(ReportRunTest, HdBoxKeepsCodesAndCountsAtTheProjectRate) {
    TwoRollsAt24();
    auto d = ReportDialog(2);
    // With the box ticked the codes stay at 24 frames: 02:04 is not turned into 02:05, and the
    // total is 1:08 plus 0:04, or 1:12.
    d->chkHDVideoTC.SetValue(1);
    d->btnOK_Click(2);
    EXPECT_EQ(TempReportColumn("Converted Video TC In"), "01:00:00:00|01:00:02:04|02:00:00:16");
    EXPECT_EQ(TempReportColumn("Total Reel Time"), "00:00:01:12|00:00:01:12|00:00:02:00");
}

TEST_F(ReportRunTest, SavingOverAnExistingFileAsksFirst) {
    TwoRollsAt24();
    QFile old(pdfPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Three bytes; the size check below uses that to show the file was not touched.
    old.write("old");
    old.close();
    auto d = ReportDialog(2);
    prompts.answerMsgDialog("No", "Target file already exists.  Do you wish to overwrite it?");
    d->btnOK_Click(2);
    EXPECT_TRUE(d->Visible()) << "the dialog stays";
    EXPECT_EQ(QFileInfo(pdfPath).size(), 3);
    // Same dialog, same target: after No, a second click has to ask again.
    prompts.answerMsgDialog("Yes", "Target file already exists.");
    d->btnOK_Click(2);
    EXPECT_TRUE(PdfText(pdfPath).contains("VT Roll B002"));
}

// The overwrite question answered with the keyboard: the focus moved to No (Tab, Shift+Tab, an arrow key), Enter
// keeps the file and the dialog.
TEST_F(ReportRunTest, EnterOnTheFocusedNoKeepsTheFile) {
    TwoRollsAt24();
    QFile old(pdfPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    OnScreen screen;
    auto d = ReportDialog(2);
    // The moves differ in direction, but each has to bring the focus to No before Enter is
    // pressed.
    for (const KeyPresses& moves : {KeyPresses{{Qt::Key_Tab, Qt::NoModifier}},
                                    KeyPresses{{Qt::Key_Backtab, Qt::ShiftModifier}},
                                    KeyPresses{{Qt::Key_Left, Qt::NoModifier}}}) {
        QString answered;
        AnswerMessageByKeys(prompts, moves, answered);
        // No leaves the dialog and the file as they were, so one dialog serves all three passes.
        d->btnOK_Click(2);
        EXPECT_EQ(answered, "Target file already exists.  Do you wish to overwrite it? > No");
        EXPECT_TRUE(d->Visible()) << "the dialog stays";
        EXPECT_EQ(QFileInfo(pdfPath).size(), 3);
    }
}

TEST_F(ReportRunTest, PrintedCopiesDoubleThePages) {
    TwoRollsAt24();
    const QString printed = folders.programFile("printed.pdf");
    // The order matters: the first pass picks the printer, and the second queues no answer because
    // that choice is still in force.
    for (int copies : {1, 2}) {
        auto d = ReportDialog(1);
        d->txtCopies.SetText(QString::number(copies));
        if (copies == 1)
            prompts.answerWindow("PrintDialog", [&](ModalWindow& window) {
                // The cast is unchecked and relies on the name "PrintDialog" selecting this window
                // type.
                QPrinter& printer = static_cast<report::PrinterDialog&>(window).printer();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                // 1 accepts the dialog; CancelledPrinterDialogEndsThroughTheCleanUp answers 0 to
                // cancel it.
                return 1;
            });
        d->btnOK_Click(1);
        // The report is one page long, so the page count equals the copies.
        EXPECT_EQ(PdfPages(printed), copies) << "the chosen printer stays for the next print";
    }
}

TEST_F(ReportRunTest, SavedReportHoldsOneCopyWhateverThePrinterCopies) {
    TwoRollsAt24();
    // Meant for the printer; a file that took it over would have two pages.
    WriteIni("Reports", "Copies", "2", gsUserIniFile);
    OnScreen screen;
    auto d = ReportDialog(2);
    WindowDriver(*d).click("btnOK_2");
    EXPECT_EQ(PdfPages(pdfPath), 1);
    // A single footer in the text confirms that the sheet was not repeated.
    EXPECT_EQ(PdfText(pdfPath).count("Page 1 of 1"), 1);
    EXPECT_EQ(ReadIni("Reports", "Copies", "", gsUserIniFile), "2") << "the printer's copies stay";
}

// The copies of the printer dialog and of the Copies box are one value: the one the operator set last.
TEST_F(ReportRunTest, PrinterDialogAndCopiesBoxShareOneCopiesValue) {
    TwoRollsAt24();
    const QString printed = folders.programFile("printed.pdf");
    // Starting at -1 makes the later check for 0 pages prove that the dialog was opened.
    int shown = 0, offeredPages = -1;
    // The operator sees the copies the dialog opens with and sets `copies` there (0: leaves them).
    const auto chooseCopies = [&](int copies) {
        // copies is captured by value because the answer runs after chooseCopies has returned; the
        // outer variables are held by reference and outlive it.
        prompts.answerWindow("PrintDialog", [&, copies](ModalWindow& window) {
            auto& dialog = static_cast<report::PrinterDialog&>(window);
            shown = dialog.printer().copyCount();
            offeredPages = dialog.pageCount();
            dialog.printer().setOutputFormat(QPrinter::PdfFormat);
            dialog.printer().setOutputFileName(printed);
            if (copies > 0) dialog.printer().setCopyCount(copies);
            return 1;
        });
    };
    // The blocks below depend on their order, as each starts from the copies the one before saved:
    // 2 becomes 3, then 1, then 2.
    WriteIni("Reports", "Copies", "2", gsUserIniFile);
    OnScreen screen;
    {
        // Select Printer opens on the box's 2; the dialog's 3 goes into the box and is printed.
        auto d = ReportDialog(1);
        WindowDriver w(*d);
        chooseCopies(3);
        w.click("btnPrinter");
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(offeredPages, 0) << "no page range before the pages are known";
        EXPECT_EQ(w.text("txtCopies"), "3");
        // No answer is queued, so this click must print to the printer already chosen.
        w.click("btnOK_1");
        EXPECT_EQ(PdfPages(printed), 3);
        EXPECT_EQ(ReadIni("Reports", "Copies", "", gsUserIniFile), "3");
    }
    {
        // Typed in the box after the printer was chosen: the box stands.
        auto d = ReportDialog(1);
        WindowDriver w(*d);
        // The box opens on the saved 3; End and Backspace remove it before 1 is typed.
        w.click("txtCopies").key(Qt::Key_End).key(Qt::Key_Backspace).type("1").click("btnOK_1");
        EXPECT_EQ(PdfPages(printed), 1);
    }
    {
        // The dialog that Print Report opens when no printer is chosen: its copies stand and are kept.
        ResetReportControl();
        auto d = ReportDialog(1);
        WindowDriver w(*d);
        chooseCopies(2);
        w.click("btnOK_1");
        // The 1 typed in the block before was saved and is what the dialog opens with.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(PdfPages(printed), 2);
        EXPECT_EQ(ReadIni("Reports", "Copies", "", gsUserIniFile), "2");
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// The preview draws every value of the sheet whole, as the saved file does: a time code in its column, an
// 80-character comment wrapped within its column over more lines of its row.
TEST_F(ReportRunTest, PreviewAndFileShowWholeDurationsAndComments) {
    const QString comment =
        "Flash frame at head; grade warm, match the interior of 12A; hold for the client's note on sky";
    // A shorter text might fit on one line and leave the wrapping untested.
    ASSERT_GE(comment.size(), 80);
    AddRoll("A001", "Day one");
    AddTake("A001", 1, "01:00:00:00", "01:00:01:10", "00:00:01:10", {{"Comments", comment}});
    AddTake("A001", 2, "01:00:02:00", "01:00:23:18", "00:00:21:18", {{"Comments", "wide"}});
    // Wrapping puts line breaks where blanks were, so both sides are compared without white space.
    const auto joined = [](QString text) { return text.remove(QRegularExpression("\\s")); };

    ReportDialog(2)->btnOK_Click(2);
    const QString text = PdfText(pdfPath);
    EXPECT_TRUE(joined(text).contains(joined(comment))) << text.toStdString();
    // U+2026 is the ellipsis, the usual sign of text cut to fit its column.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();

    OnScreen screen;
    auto d = ReportDialog(0);
    WindowDriver(*d).click("btnOK_0");
    ASSERT_EQ(report::TopLevelWindows("Report Preview").size(), 1);
    QWidget* preview = report::TopLevelWindows("Report Preview").first();
    WindowDriver p(preview);
    // The page label may be filled in after the window opens, so events are processed until it
    // shows the count.
    ASSERT_TRUE(PumpUntil([&] { return p.text("lblPage") == "Page 1 of 1"; })) << p.text("lblPage").toStdString();
    auto* view = preview->findChild<QPrintPreviewWidget*>("previewPages");
    ASSERT_NE(view, nullptr);
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed in" : "fitted");
        if (zoomed) p.click("btnZoomIn").click("btnZoomIn");
        // Looked up again in each pass, so the texts are those drawn after the zoom.
        auto* graphics = view->findChild<QGraphicsView*>();
        ASSERT_NE(graphics, nullptr);
        ASSERT_NE(graphics->scene(), nullptr);
        const QStringList drawn = DrawnTexts(*graphics->scene());
        // contains on a QStringList matches a whole entry, so a code broken over two lines would
        // fail. The comment below is joined first because it may wrap.
        for (const char* code : {"00:00:01:10", "00:00:21:18", "01:00:23:18"})
            EXPECT_TRUE(drawn.contains(code)) << code << " on one line\n" << drawn.join('|').toStdString();
        EXPECT_TRUE(joined(drawn.join(' ')).contains(joined(comment))) << drawn.join('|').toStdString();
        EXPECT_FALSE(drawn.join(' ').contains(QChar(0x2026))) << drawn.join('|').toStdString();
    }
}

// A report is handed to a client: its dates, in the rows and in the footer, follow the system's short date
// as the program's windows show them.
TEST_F(ReportRunTest, PrintedDatesFollowTheSystemsShortDate) {
    // 9 March shows up a swap of day and month: 3/9/2026 in en_US against 09/03/2026 in en_GB.
    const struct {
        const char* locale;
        const char* transfer; // 9 March 2026
        const char* form;     // of the date printed
    } cases[] = {{"C", "2026-03-09", "yyyy-MM-dd"},
                 {"en_US", "3/9/2026", "M/d/yyyy"},
                 {"en_GB", "09/03/2026", "dd/MM/yyyy"},
                 {"de_DE", "09.03.2026", "dd.MM.yyyy"},
                 {"sv_SE", "2026-03-09", "yyyy-MM-dd"}};
    AddRoll("A001", "Day one");
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Created before the reports and alive for one pass, so both definitions print under it.
        ScopedLocale locale(c.locale);
        for (const char* name : {"events_by_vt_roll.rpt", "vt_roll_summary.rpt"}) {
            QFile::remove(pdfPath);
            ReportDialog(2, name)->btnOK_Click(2);
            // Runs of white space become one blank, which lets the row below be matched as plain
            // text.
            const QString text = PdfText(pdfPath).simplified();
            EXPECT_TRUE(text.contains("Printed " + QDate::currentDate().toString(c.form))) << name << "\n"
                                                                                           << text.toStdString();
            // The transfer date in a row is checked for the summary alone; the footer date is
            // checked for both definitions.
            if (QString(name) == "vt_roll_summary.rpt") {
                EXPECT_TRUE(text.contains(QString("A001 Day one ") + c.transfer)) << text.toStdString();
            }
        }
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(ReportRunTest, CancelledPrinterDialogEndsThroughTheCleanUp) {
    TwoRollsAt24();
    auto d = ReportDialog(1);
    // The answers are used in turn: 0 cancels the printer dialog, then the message is confirmed.
    prompts.answerWindow("PrintDialog", 0).answerMsgDialog("OK", "Print Job Cancelled By User");
    d->btnOK_Click(1);
    // A cancelled run still hides the dialog, as a finished one does.
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(ReadIni("Reports", "Destination", "", gsUserIniFile), "1");
}

TEST_F(ReportRunTest, DisplayOpensThePreviewAndTheNextRunClosesIt) {
    TwoRollsAt24();
    // Fifteen units make a pixel here, so the width of 15000 gives the 1000 checked below.
    frmMDI().Move(1500, 1500, 15000, 9000);
    // The dialog is a temporary and gone after this line; the preview has to live on without it.
    ReportDialog(0)->btnOK_Click(0);
    ASSERT_EQ(report::TopLevelWindows("Report Preview").size(), 1);
    QWidget* first = report::TopLevelWindows("Report Preview").first();
    EXPECT_EQ(first->geometry().width(), frmMDI().Report1.WindowWidth);
    EXPECT_EQ(frmMDI().Report1.WindowWidth, 1000) << "the main window's inner width in pixels";

    // The next run rebuilds the scratch project under the open preview, asks, and closes it.
    prompts.answerMsgDialog("Yes", "You already have one or more reports open. Would like to close them now?");
    ReportDialog(0)->btnOK_Click(0);
    QApplication::processEvents();
    const QList<QWidget*> now = report::TopLevelWindows("Report Preview");
    ASSERT_EQ(now.size(), 1);
    EXPECT_NE(now.first(), first);

    // Answered No, both stay; printing to a file does not look for them.
    prompts.answerMsgDialog("No", "You already have one or more reports open.");
    ReportDialog(0)->btnOK_Click(0);
    EXPECT_EQ(report::TopLevelWindows("Report Preview").size(), 2);
    // Two previews are still open here, yet no answer is queued for this run.
    ReportDialog(2)->btnOK_Click(2);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(ReportRunTest, MalformedDefinitionGivesItsOwnMessageAndNoFile) {
    TwoRollsAt24();
    QFile bad(folders.programFile("reports/bad.rpt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Cut off before the closing brace, so it cannot be parsed as JSON.
    bad.write("{\"title\": 3");
    bad.close();
    auto d = ReportDialog(2);
    // Replaced after the dialog opened, so the error arises only when the run reads the
    // definition.
    d->msReportDefinition = bad.fileName();
    prompts.answerMsgDialog("OK", "Error occurred while generating report.");
    d->btnOK_Click(2);
    // Calling back() on an empty list is undefined, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_TRUE(prompts.asked().back().text.contains("Malformed report definition"))
        << prompts.asked().back().text.toStdString();
    // A failed run must not leave an empty or partial file at the target.
    EXPECT_FALSE(QFile::exists(pdfPath));
    EXPECT_FALSE(d->Visible());
}

TEST_F(ReportRunTest, NoRollNoEventsAndRateErrors) {
    AddRoll("A001", "Day one");
    auto d = ReportDialog(2);
    prompts.answerMsgDialog("OK", "There are no events recorded for the rolls you selected.");
    // The roll is selected but has no events; the run ends early, and the same dialog serves the
    // checks that follow.
    d->btnOK_Click(2);
    EXPECT_TRUE(d->Visible());
    // Row 0 is the only roll in the list; this toggle deselects it, and the one further down
    // selects it again.
    d->RollList.UserToggle(0);
    prompts.answerMsgDialog("OK", "You must choose a VT Roll before you can print a report.");
    d->btnOK_Click(2);

    // A standard of the table whose rate does not match: reported, and a report run goes on.
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    d->RollList.UserToggle(0);
    // NTSC goes with 30, so 25 does not match. It is set while the dialog is open, so the run must
    // read it at the click.
    SetVideo("NTSC", 25);
    prompts.answerMsgDialog("OK", "Error in output video rate.");
    d->btnOK_Click(2);
    // The rate error does not stop a report run: the file is still written.
    EXPECT_TRUE(PdfText(pdfPath).contains("VT Roll A001"));
}

} // namespace
} // namespace strovel::test
