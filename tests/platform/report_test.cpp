// The report engine: definitions, page layout, and printing to a PDF file, a printer and the preview.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

#include "dao_fixture.h"
#include "platform/error.h"
#include "platform/report/report_control.h"
#include "support/drawn_text.h"
#include "support/pdf_tools.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/pump_until.h"
#include "support/temp_folders.h"
#include "support/window_driver.h"

namespace strovel::test {
namespace {

using namespace strovel::report;

// Each row carries the total of its whole roll, so the group footer can be filled from a row
// without adding anything up. Both A001 rows say 00:00:10:00, which is the roll's total and not
// the length of one take.
const char* kRollsSql = R"(
CREATE TABLE "Takes" ("Roll" TEXT(10) COLLATE NOCASE, "Num" LONG, "Code" TEXT(11) COLLATE NOCASE,
                      "Total" TEXT(12) COLLATE NOCASE);
INSERT INTO "Takes" VALUES ('A001', 1, '01:00:00:00', '00:00:10:00');
INSERT INTO "Takes" VALUES ('A001', 2, '01:00:05:00', '00:00:10:00');
INSERT INTO "Takes" VALUES ('B002', 3, '02:00:00:00', '00:00:04:00');
)";

// The SQL goes into the JSON text unescaped, so a query passed here must hold no double quotes or
// backslashes. That is why names are written in brackets, as in [Roll].
QByteArray Definition(const QString& sql = R"(SELECT [Roll], [Num], [Code], [Total] FROM [Takes] ORDER BY [Num])") {
    return QStringLiteral(R"({
  "title": "Takes",
  "dataFiles": ["data.db"],
  "sql": "%1",
  "pageHeader": ["{Facility}", "Project {Project}"],
  "group": {"field": "Roll", "header": "VT Roll {Roll}", "footer": "Total Reel Time {Total}"},
  "columns": [{"heading": "Event", "field": "Num", "width": 5, "align": "right"},
              {"heading": "Video TC In", "field": "Code", "width": 12}],
  "pageFooter": ["Page {Page}"]
})")
        .arg(sql)
        .toUtf8();
}

class ReportTest : public FolderTest {
protected:
    // Leaves a valid definition, its data file and both formulas in place, so a test changes only
    // the part it is about and sets its own destination.
    void SetUp() override {
        MakeDatabase(folders.programFile("data.db"), kRollsSql);
        WriteDefinition(Definition());
        report.ReportFileName = definitionPath;
        // The formula values end in a blank on purpose; ParseFormula takes it off.
        report.SetFormulas(0, "Facility='Studio Nord '");
        report.SetFormulas(1, "Project='Harbour Lights '");
    }
    void WriteDefinition(const QByteArray& text) {
        // WriteOnly empties the file first, so a shorter definition leaves no tail of an earlier
        // one. The file is flushed and closed as it leaves scope, before a report reads it.
        QFile file(definitionPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // These paths are built from the fixture's folders, which exist by then because the base class
    // is constructed first.
    QString definitionPath = folders.programFile("takes.rpt");
    QString pdfPath = folders.programFile("takes.pdf");

    // The next print dialog is answered with a printer that writes a PDF to pdfPath, in `copies` copies
    // (0: as the dialog shows them), pages `from` to `to` when given; offeredPages gets the dialog's range.
    void PrintToPdf(ScriptedPrompts& prompts, int copies = 0, int from = 0, int to = 0) {
        // The answer runs later, when the dialog comes up, so the numbers are captured by value.
        // The members reached through `this` outlive it.
        prompts.answerWindow("PrintDialog", [this, copies, from, to](ModalWindow& window) {
            offeredPages = static_cast<PrinterDialog&>(window).pageCount();
            QPrinter& printer = static_cast<PrinterDialog&>(window).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            // With 0 the count already set on the printer stays, which lets a test see whether
            // CopiesToPrinter reached the dialog.
            if (copies > 0) printer.setCopyCount(copies);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            // 1 accepts the dialog; the cancelling test answers 0.
            return 1;
        });
    }
    // Prints to the preview "Report Preview" and gives the window once it shows its first page, its page count in
    // `pages`; nullptr (and a failure) when it does not show.
    QWidget* OpenPreview(int& pages) {
        report.Destination = crptToWindow;
        report.WindowTitle = "Report Preview";
        const int result = report.PrintReport();
        const QList<QWidget*> previews = TopLevelWindows("Report Preview");
        // Exactly one window must carry the title, so a test that opens previews in turn has to
        // see each one gone before the next.
        if (result != kPrintSucceeded || previews.size() != 1) {
            ADD_FAILURE() << "no preview: " << report.LastErrorString().toStdString();
            return nullptr;
        }
        WindowDriver w(previews.first());
        // The page label is filled in while events run, not by the time PrintReport returns, so
        // its text has to be waited for.
        if (!PumpUntil([&] { return w.text("lblPage").startsWith("Page 1 of "); })) {
            ADD_FAILURE() << "the preview shows " << w.text("lblPage").toStdString();
            return nullptr;
        }
        // Cutting off the prefix leaves the total: "Page 1 of 7" gives 7.
        pages = w.text("lblPage").mid(QString("Page 1 of ").size()).toInt();
        return previews.first();
    }

    // -1 until a print dialog has been answered, so it can't pass for a page count.
    int offeredPages = -1;
    ReportControl report;
};

// Each text breaks one rule, and the description must contain the given fragment, so a definition
// refused for another reason fails the test too.
TEST(ReportDefinitionTest, MalformedDefinitionsNameTheirFault) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{ not json", "Malformed report definition"},
        {"[1, 2]", "holds no object"},
        {R"({"sql": "SELECT 1", "columns": [{"field": "a"}]})", "\"dataFiles\" names no file"},
        {R"({"dataFiles": ["x"], "sql": "DELETE * FROM t", "columns": [{"field": "a"}]})", "SELECT"},
        {R"({"dataFiles": ["x"], "sql": "SELECT a FROM t", "columns": []})", "names no column"},
        {R"({"dataFiles": ["x"], "sql": "SELECT a FROM t", "columns": [{"field": "a", "width": 0}]})", "width"},
        {R"({"dataFiles": ["x"], "sql": "SELECT a FROM t", "columns": [{"field": "a", "align": "up"}]})", "align"},
        {R"({"dataFiles": ["x"], "sql": "SELECT a FROM t", "columns": [{"heading": "A"}]})", "\"field\""},
        {R"({"dataFiles": ["x"], "sql": "SELECT a FROM t", "orientation": "sideways", "columns": [{"field": "a"}]})",
         "orientation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseReportDefinition(c.text);
            // Reached only when the parser returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const StrovelError& e) {
            EXPECT_EQ(e.number(), kReportDefinitionMalformed);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.description().toStdString();
        }
    }
    // A file that isn't there has a number of its own, apart from one that can't be parsed.
    ExpectError(kReportDefinitionMissing, [] { ReadReportDefinition("/nonexistent/x.rpt"); });
}

TEST(ReportLayoutTest, FormulasAndNamesAreFilledIn) {
    EXPECT_EQ(ParseFormula("Facility='Studio A '"), std::make_pair(QString("Facility"), QString("Studio A")));
    // An empty pair of quotes is a valid formula with an empty value, while text without an
    // assignment gives no formula at all.
    EXPECT_EQ(ParseFormula("Client=''"), std::make_pair(QString("Client"), QString()));
    EXPECT_FALSE(ParseFormula("no formula"));
    // Returning nullopt means the name is unknown, and Substitute then leaves the placeholder as
    // written. Here {Page} becomes 3 and {Pages} stays.
    const auto lookup = [](const QString& name) -> std::optional<QString> {
        if (name == "Page") return QString("3");
        return std::nullopt;
    };
    EXPECT_EQ(Substitute("Page {Page} of {Pages}", lookup), "Page 3 of {Pages}");
}

TEST(ReportLayoutTest, HeaderLinesNameThePageAndTheDateAndDropEmptyOnes) {
    ReportData data;
    // The lines draw on each source of a name: formulas, a field of the row, the page numbers and
    // the date.
    data.definition.pageHeader = {"{Facility}", "Project {Project}", "{Roll}", "Page {Page} of {Pages}, printed {Date}"};
    data.fieldNames = {"Roll"};
    data.rows.push_back({QString("A001")});
    // A fixed date keeps the expected line the same whatever day the test runs.
    data.printed = QDate(2026, 3, 9);
    const struct {
        const char* facility;
        QStringList lines;
    } cases[] = {
        {"Studio Nord", {"Studio Nord", "Project Harbour Lights", "A001", "Page 2 of 3, printed 2026-03-09"}},
        {"", {"Project Harbour Lights", "A001", "Page 2 of 3, printed 2026-03-09"}},
        {"  ", {"Project Harbour Lights", "A001", "Page 2 of 3, printed 2026-03-09"}},
    };
    // A line counts as empty when only blanks remain after filling in. With facility "  " the
    // first of the four lines goes and three are left, while the Project line stays because it has
    // text of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facility);
        data.formulas = {{"Facility", c.facility}, {"Project", "Harbour Lights"}};
        // Row 0 gives {Roll} its value A001; 2 and 3 are the page number and the page count.
        EXPECT_EQ(PageHeaderLines(data, 0, 2, 3), c.lines);
    }
}

// Five rows in two groups are split at several page heights, and the same rules must hold at each.
// An empty rowLines counts every row as one line.
TEST(ReportLayoutTest, GroupHeadersStayWithTheirFirstRow) {
    ReportData data;
    data.definition.groupField = "Roll";
    data.definition.groupHeader = "VT Roll {Roll}";
    data.definition.groupFooter = "Total";
    data.fieldNames = {"Roll"};
    for (const char* roll : {"A", "A", "A", "B", "B"})
        data.rows.push_back({QString(roll)});
    // Rows of one line, and rows whose wrapped texts take several (never more than a page beside a header).
    for (const std::vector<int>& rowLines : {std::vector<int>{}, std::vector<int>{1, 3, 1, 2, 9}})
    for (int perPage : {3, 4, 5, 6, 40}) {
        SCOPED_TRACE(perPage);
        int rows = 0, headers = 0, footers = 0;
        for (const ReportPage& page : Paginate(data, perPage, rowLines)) {
            ASSERT_FALSE(page.empty());
            int lines = 0;
            for (const BodyLine& line : page)
                lines += line.lines;
            // The sum must fit even with the row of 9 lines on pages of 3 to 6, so such a row is
            // held to the space there is. It still counts as one row below.
            EXPECT_LE(lines, perPage);
            // A header at the foot of a page would be parted from the row it announces.
            EXPECT_NE(page.back().kind, BodyLine::GroupHeader);
            // The blank line that sets groups apart has no use at the top of a page.
            EXPECT_NE(page.front().kind, BodyLine::Blank);
            for (const BodyLine& line : page) {
                // Each comparison adds 1 or 0, which counts the kinds over all pages.
                rows += line.kind == BodyLine::Row;
                headers += line.kind == BodyLine::GroupHeader;
                footers += line.kind == BodyLine::GroupFooter;
            }
        }
        // No row is lost or doubled, and a group that runs on to another page gets neither a
        // second header nor a second footer.
        EXPECT_EQ(rows, 5);
        EXPECT_EQ(headers, 2);
        EXPECT_EQ(footers, 2);
    }
    // Without rows there is still one page, so an empty report prints its headings instead of
    // nothing.
    data.rows.clear();
    EXPECT_EQ(Paginate(data, 10).size(), 1u);
}

TEST_F(ReportTest, SavedReportHoldsFormulasGroupsCodesAndTotals) {
    report.Destination = crptToFile;
    report.PrintFileName = pdfPath;
    ASSERT_EQ(report.PrintReport(), kPrintSucceeded) << report.LastErrorString().toStdString();
    const QString text = PdfText(pdfPath);
    for (const char* expected : {"Studio Nord", "Project Harbour Lights", "VT Roll A001", "VT Roll B002",
                                 "01:00:05:00", "02:00:00:00", "Total Reel Time 00:00:10:00",
                                 "Total Reel Time 00:00:04:00", "Page 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // Two groups with three rows fit on one page, so a group doesn't start a page of its own.
    EXPECT_EQ(PdfPages(pdfPath), 1);
}

TEST_F(ReportTest, FailuresGiveTheirOwnCodeAndWriteNoFile) {
    report.Destination = crptToFile;
    report.PrintFileName = pdfPath;
    // JSON that breaks off in the middle stands for a file that was only partly written.
    WriteDefinition("{\"title\": ");
    EXPECT_EQ(report.PrintReport(), kReportDefinitionMalformed);
    EXPECT_TRUE(report.LastErrorString().contains("Malformed report definition"));
    EXPECT_FALSE(QFile::exists(pdfPath));

    // A layout naming a field the query does not give.
    WriteDefinition(Definition("SELECT [Roll], [Num] FROM [Takes]"));
    // The definition parses, and the fault shows only once the query's fields are known. It still
    // counts as malformed, because the layout and the query disagree within the same file.
    EXPECT_EQ(report.PrintReport(), kReportDefinitionMalformed);
    EXPECT_TRUE(report.LastErrorString().contains("gives no field \"Code\"")) << report.LastErrorString().toStdString();
    EXPECT_FALSE(QFile::exists(pdfPath));

    WriteDefinition(Definition("SELECT * FROM [Nowhere]"));
    // A query the database refuses is a fault of the data, with its own code.
    EXPECT_EQ(report.PrintReport(), kReportDataFailed);
    EXPECT_FALSE(QFile::exists(pdfPath));

    // The good definition goes back first, so that only the output path can fail.
    WriteDefinition(Definition());
    report.PrintFileName = folders.programFile("missing/folder/takes.pdf");
    EXPECT_EQ(report.PrintReport(), kReportOutputFailed);
    EXPECT_TRUE(report.LastErrorString().contains("missing/folder/takes.pdf"));

    // PrintFileName still points into the missing folder, yet the missing definition is what gets
    // reported: it is looked for before any output is opened.
    report.ReportFileName = folders.programFile("none.rpt");
    EXPECT_EQ(report.PrintReport(), kReportDefinitionMissing);
}

TEST_F(ReportTest, PrinterCopiesAreDrawnWhenThePrinterCannotMakeThem) {
    ScriptedPrompts prompts;
    // No copy count is passed, so the 2 has to come from CopiesToPrinter.
    PrintToPdf(prompts);
    report.Destination = crptToPrinter;
    report.CopiesToPrinter = 2;
    ASSERT_EQ(report.PrintReport(), kPrintSucceeded) << report.LastErrorString().toStdString();
    // One page drawn twice gives two pages in the file.
    EXPECT_EQ(PdfPages(pdfPath), 2);
    // The chosen printer stays for the next print, without the dialog.
    report.CopiesToPrinter = 1;
    ASSERT_EQ(report.PrintReport(), kPrintSucceeded);
    EXPECT_EQ(PdfPages(pdfPath), 1);
}

TEST_F(ReportTest, CancelledPrinterDialogCancelsThePrint) {
    ScriptedPrompts prompts;
    // Two answers are needed: PrinterSelect uses the first, and since a cancelled choice leaves no
    // printer, PrintReport asks again and uses the second.
    prompts.answerWindow("PrintDialog", 0).answerWindow("PrintDialog", 0);
    EXPECT_FALSE(report.PrinterSelect());
    EXPECT_EQ(report.Printer(), nullptr);
    report.Destination = crptToPrinter;
    EXPECT_EQ(report.PrintReport(), kPrintCancelled);
}

TEST_F(ReportTest, PreviewIsAWindowThatKeepsItsRows) {
    report.Destination = crptToWindow;
    report.WindowTitle = "Report Preview";
    report.WindowLeft = 10;
    report.WindowTop = 20;
    report.WindowWidth = 600;
    report.WindowHeight = 400;
    ASSERT_EQ(report.PrintReport(), kPrintSucceeded);
    QList<QWidget*> previews = TopLevelWindows("Report Preview");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0]->geometry().size(), QSize(600, 400));
    // The data file may go: the preview draws from the rows it read.
    ASSERT_TRUE(QFile::remove(folders.programFile("data.db")));
    // Asks for a repaint, which the next line carries out now that the database is gone.
    previews[0]->update();
    QApplication::processEvents();
    previews[0]->close();
    QApplication::processEvents();
    EXPECT_TRUE(TopLevelWindows("Report Preview").isEmpty());
}

// The three takes joined with themselves, five tables in all, give 3 to the power of 5 = 243 rows.
// Ordered by number they still form two groups, 162 rows of A001 and 81 of B002.
TEST_F(ReportTest, PreviewHasItsOwnPrintZoomPageAndCloseButtons) {
    // 243 rows: several pages.
    WriteDefinition(Definition("SELECT a.[Roll], a.[Num], a.[Code], a.[Total] FROM [Takes] AS a, [Takes] AS b, "
                               "[Takes] AS c, [Takes] AS d, [Takes] AS e ORDER BY a.[Num]"));
    int pageCount = 0;
    QWidget* preview = OpenPreview(pageCount);
    ASSERT_NE(preview, nullptr);
    WindowDriver w(preview);
    const QString pages = QString::number(pageCount);
    ASSERT_GT(pages.toInt(), 1);
    EXPECT_FALSE(w.enabled("btnPreviousPage"));

    w.click("btnNextPage");
    EXPECT_EQ(w.text("lblPage"), "Page 2 of " + pages);
    EXPECT_TRUE(w.enabled("btnPreviousPage"));
    w.click("btnPreviousPage");
    EXPECT_EQ(w.text("lblPage"), "Page 1 of " + pages);

    auto* view = preview->findChild<QPrintPreviewWidget*>("previewPages");
    ASSERT_NE(view, nullptr);
    // The first zoom is fitted to the window and not a fixed figure, so later factors are compared
    // with it.
    const double fitted = view->zoomFactor();
    w.click("btnZoomIn");
    EXPECT_GT(view->zoomFactor(), fitted);
    // One step out may only undo the step in, so it takes two to get below the fitted zoom.
    w.click("btnZoomOut").click("btnZoomOut");
    EXPECT_LT(view->zoomFactor(), fitted);

    ScriptedPrompts prompts;
    PrintToPdf(prompts);
    w.click("btnPrint");
    // Nothing left unanswered proves that the dialog came up and took the scripted answer.
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_GT(PdfPages(pdfPath), 1) << "the whole report printed";
    // Copies chosen in the dialog are drawn where the printer cannot make them (a PDF).
    PrintToPdf(prompts, 2);
    w.click("btnPrint");
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(PdfPages(pdfPath), 2 * pages.toInt());
    // The dialog offers the preview's pages, and prints those chosen, in each copy.
    PrintToPdf(prompts, 2, 1, 2);
    w.click("btnPrint");
    EXPECT_EQ(offeredPages, pages.toInt());
    // Pages 1 and 2 in two copies make four.
    EXPECT_EQ(PdfPages(pdfPath), 4);
    // The next range ends at page 3, so the report must have that many.
    ASSERT_GE(pages.toInt(), 3);
    PrintToPdf(prompts, 1, 2, 3);
    w.click("btnPrint");
    EXPECT_EQ(PdfPages(pdfPath), 2);
    const QString printed = PdfText(pdfPath);
    // The word boundary keeps "Page 1" from matching "Page 10" and the like.
    EXPECT_TRUE(printed.contains(QRegularExpression("Page 2\\b")) && printed.contains(QRegularExpression("Page 3\\b")) &&
                !printed.contains(QRegularExpression("Page 1\\b")))
        << "the pages asked for\n" << printed.toStdString();

    w.click("btnClose");
    EXPECT_TRUE(PumpUntil([] { return TopLevelWindows("Report Preview").isEmpty(); }));
}

// The tokens R0001, R0002, ... of a text, in order.
// The preview closes by its Close key (Alt+C) and by Alt+F4, also where no window manager takes that key, at once, as
// a click on Close closes it: keys typed right after the key that closes it are the window below's (on X11 they go
// there, TypedKeysOnX11).
TEST_F(ReportTest, ThePreviewClosesAtOnceByItsKeys) {
    // Each way of closing gets a fresh preview, and the first entry of the pair names it in a
    // failure.
    const std::pair<const char*, std::function<void(WindowDriver&)>> closings[] = {
        {"Alt+C", [](WindowDriver& p) { p.alt('c'); }},
        {"Alt+F4", [](WindowDriver& p) { p.key(Qt::Key_F4, Qt::AltModifier); }},
        {"a click on Close", [](WindowDriver& p) { p.click("btnClose"); }},
    };
    OnScreen screen;
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        int pages = 0;
        QWidget* preview = OpenPreview(pages);
        ASSERT_NE(preview, nullptr);
        WindowDriver p(preview);
        close(p);
        // Checked before any events are pumped here: the window must already be gone when the key
        // or click returns.
        EXPECT_TRUE(TopLevelWindows("Report Preview").isEmpty());
        // If the check above failed, this gives the window time to go, so that the next round
        // doesn't find two previews.
        PumpUntil([] { return TopLevelWindows("Report Preview").isEmpty(); });
    }
}

// A token is a capital R with exactly four digits standing as a word, so the 0001 parts of a path
// don't count. Repeats are kept, so a row drawn twice shows up as a difference.
QStringList RowTokens(const QString& text) {
    QStringList tokens;
    static const QRegularExpression token("\\bR\\d{4}\\b");
    for (auto it = token.globalMatch(text); it.hasNext();)
        tokens << it.next().captured(0);
    return tokens;
}

// The preview shows the pages that print, with long words in a cell or without: each page of the preview holds the
// rows of the same page printed, the printer dialog offers the printed pages and no more, and the preview's last page
// printed alone holds the rows the preview showed on it.
TEST_F(ReportTest, ThePreviewsPagesAreThePrintedPages) {
    // 70 characters without a blank in a column of width 20: the text has to be broken inside the
    // word, where a preview and a printer could most easily come to different line counts.
    const QString path = "C:/Telecine/Harbour_Lights/Day_0001/Scans/A001_reel_0001_take_0001.dpx";
    const struct {
        const char* name;
        QString comment;
        bool landscape;
    } cases[] = {
        {"a path in a comment", path, false},
        {"short words", "grade warm match the interior hold for the client", false},
        {"landscape, a path in a comment", path, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString sql = R"(CREATE TABLE "Notes" ("Num" LONG, "Take" TEXT(10), "Comment" TEXT(200));)";
        // Row 7 becomes (7, 'R0007', '<comment> 7'). Its token is the Take field, by which the row
        // is found again in the drawn and the printed text.
        for (int i = 1; i <= 90; ++i)
            sql += QStringLiteral("INSERT INTO \"Notes\" VALUES (%1, 'R%2', '%3 %1');")
                       .arg(i)
                       .arg(i, 4, 10, QChar('0'))
                       .arg(c.comment);
        // `c` is a reference into the array, so the difference is the case's index. It gives
        // notes0.db, notes1.db and notes2.db, and no case creates its table in a file that has it
        // already.
        const QString file = folders.programFile(QStringLiteral("notes%1.db").arg(&c - cases));
        MakeDatabase(file, sql.toUtf8().constData());
        WriteDefinition(QStringLiteral(R"({
  "title": "Notes", "dataFiles": ["%1"], "orientation": "%2",
  "sql": "SELECT [Num], [Take], [Comment] FROM [Notes] ORDER BY [Num]",
  "pageHeader": ["{Facility}"],
  "columns": [{"heading": "Event", "field": "Num", "width": 5, "align": "right"},
              {"heading": "Take", "field": "Take", "width": 8},
              {"heading": "Comment", "field": "Comment", "width": 20}],
  "pageFooter": ["Page {Page} of {Pages}"]
})")
                            .arg(QFileInfo(file).fileName(), c.landscape ? "landscape" : "portrait")
                            .toUtf8());
        int pages = 0;
        QWidget* preview = OpenPreview(pages);
        ASSERT_NE(preview, nullptr);
        WindowDriver w(preview);
        // With a single page the comparison page by page would prove nothing.
        ASSERT_GT(pages, 1);
        // The preview widget draws its pages into the scene of a graphics view inside it; that
        // scene is read to learn what is really shown.
        auto* graphics = preview->findChild<QPrintPreviewWidget*>("previewPages")->findChild<QGraphicsView*>();
        ASSERT_TRUE(graphics && graphics->scene());
        std::vector<QStringList> shown;
        QStringList everyRow;
        for (const QStringList& texts : DrawnPageTexts(*graphics->scene())) {
            // Joining with a blank keeps neighbouring texts apart, without which a token could
            // lose its word boundary.
            shown.push_back(RowTokens(texts.join(' ')));
            everyRow += shown.back();
        }
        ASSERT_EQ(int(shown.size()), pages);
        // All 90 rows must be found in the scene first, or two equally incomplete lists could
        // match below.
        ASSERT_EQ(everyRow.size(), 90) << everyRow.join(' ').toStdString();

        ScriptedPrompts prompts;
        PrintToPdf(prompts);
        w.click("btnPrint");
        EXPECT_EQ(offeredPages, pages);
        EXPECT_EQ(PdfPages(pdfPath), pages);
        // The PDF's text has a form feed between pages, so each piece is one page.
        const QStringList printed = PdfText(pdfPath).split('\f');
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page + 1);
            // value() gives an empty string past the end, so a page missing from the PDF fails the
            // comparison instead of reading out of range.
            EXPECT_EQ(RowTokens(printed.value(page)), shown[size_t(page)]);
        }
        // From and to are both the last page, so one page comes out. Its rows must be those the
        // preview showed there, which holds only if printing a part keeps the page breaks of the
        // whole.
        PrintToPdf(prompts, 1, pages, pages);
        w.click("btnPrint");
        EXPECT_EQ(PdfPages(pdfPath), 1);
        EXPECT_EQ(RowTokens(PdfText(pdfPath)), shown.back());
        EXPECT_EQ(prompts.unanswered(), 0u);

        w.click("btnClose");
        // The next case opens a preview with the same title, and OpenPreview accepts only one.
        ASSERT_TRUE(PumpUntil([] { return TopLevelWindows("Report Preview").isEmpty(); }));
    }
}

} // namespace
} // namespace strovel::test
