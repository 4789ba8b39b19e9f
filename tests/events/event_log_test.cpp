/*
 * Checks the event log window: which events it lists and in what order, how its cells are
 * composed, what its header and keys do, and what it keeps between openings. Settings are read as
 * the window opens, so a test writes the ini file, the last roll, the colours or the project owner
 * before OpenLog, and unloads the window before trying another value. Most tests work on the
 * form's own grid without drawing it; those concerned with widths or real keys put it on the
 * screen.
 */
#include "events/install.h"
#include "platform/controls/view.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"
#include "support/header_checks.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include "events_fixture.h"

namespace strovel {
namespace {

class EventLogTest : public test::EventsTest {};

TEST_F(EventLogTest, RollFilterBindsTheRollAndTheStoredChoiceIsKept) {
    AddRoll("   A001");
    // The apostrophe would end a quoted text if the roll were pasted into the query, so this roll
    // can be listed only when it is passed as a bound value.
    AddRoll("  O'ROLL");
    AddEventRow({{"Event Number", 1}, {"VT Roll", "   A001"}});
    AddEventRow({{"Event Number", 2}, {"VT Roll", "  O'ROLL"}});
    AddEventRow({{"Event Number", 3}, {"VT Roll", "  O'ROLL"}});
    AddEventRow({{"Event Number", 4}, {"VT Roll", ""}});
    // The list is ALL, A001, O'ROLL, so index 2 selects O'ROLL and leaves events 2 and 3.
    SetLastRoll(2);
    frmEvents& log = OpenLog();
    EXPECT_TRUE(gaFormOpen[kFormEvents]);
    ASSERT_EQ(log.cmbVTRoll.ListCount(), 3);
    EXPECT_EQ(log.cmbVTRoll.List(0), "   ALL");
    EXPECT_EQ(log.cmbVTRoll.Text(), "  O'ROLL");
    EXPECT_EQ(Listed(log, "Event Number"), "2|3");
    EXPECT_TRUE(frmMDI().mnuToolsClean.Enabled());
    log.cmbVTRoll.SetListIndex(0);
    // ALL also lists event 4, which has no roll and so appears under neither of the single rolls.
    EXPECT_EQ(Listed(log, "Event Number"), "1|2|3|4");
    EXPECT_FALSE(frmMDI().mnuToolsRemoveComments.Enabled());
    // The choice is stored when the window unloads, so the 1 picked here replaces the 2 set at the
    // start.
    log.cmbVTRoll.SetListIndex(1);
    UnloadEventLogWindow();
    EXPECT_FALSE(gaFormOpen[kFormEvents]);
    EXPECT_EQ(Column("Last VTRoll", "General"), "1");
}

TEST_F(EventLogTest, StoredRollIndexOutOfRangeOrMinusOne) {
    AddRoll("    VT01");
    AddEventRow({{"Event Number", 1}, {"VT Roll", "    VT01"}});
    AddEventRow({{"Event Number", 2}, {"VT Roll", ""}});
    WriteIni("Desktop", "EventSortOrderAscending", "True", gsUserIniFile);
    // One roll makes a list of two entries, 0 and 1. An index of 2 is past its end and falls back
    // to ALL.
    SetLastRoll(2);
    frmEvents* log = &OpenLog();
    EXPECT_EQ(log->cmbVTRoll.ListIndex(), 0);
    EXPECT_EQ(Listed(*log, "Event Number"), "1|2");
    UnloadEventLogWindow();
    // A stored -1 is not treated as out of range: the box stays without a choice.
    SetLastRoll(-1);
    log = &OpenLog();
    EXPECT_EQ(log->cmbVTRoll.ListIndex(), -1);
    EXPECT_EQ(Listed(*log, "Event Number"), "2"); // only the rows without a roll
}

TEST_F(EventLogTest, StoredSortAndRowHeightFix) {
    // Text without a number counts as column 0, and a direction that is no truth value sorts
    // descending, which gives "[Event Number] DESC" for the first case.
    const struct {
        const char* column;
        const char* ascending;
        const char* sort;
    } cases[] = {{"abc", "maybe", "[Event Number] DESC"},
                 {"9", "true", "[Sound Roll]"},
                 {"2", "0", "[Scene]  DESC,[Take] DESC"}};
    for (const auto& c : cases) {
        WriteIni("Desktop", "EventSortOrderColumn", c.column, gsUserIniFile);
        WriteIni("Desktop", "EventSortOrderAscending", c.ascending, gsUserIniFile);
        EXPECT_EQ(OpenLog().lblSort.Caption(), c.sort) << c.column;
        UnloadEventLogWindow();
    }
    // A first load raises a stored height below two lines once and records that it did.
    QFile::remove(gsUserIniFile);
    // With the ini file removed there is no record of an earlier correction, so 300 is raised to
    // 475.
    WriteIni("Desktop", "EventLogRowHeight", "300", gsUserIniFile);
    EXPECT_EQ(OpenLog().tdgEvents.RowHeight(), 475);
    EXPECT_EQ(ReadIni("Desktop", "EventLogRowHeight", "", gsUserIniFile), "475");
    EXPECT_EQ(ReadIni("Desktop", "FixEventLogRowHeight", "", gsUserIniFile), "No");
    UnloadEventLogWindow();
    // The "No" recorded by the load before is still in the file, so the same 300 is now taken as
    // the user's own choice.
    WriteIni("Desktop", "EventLogRowHeight", "300", gsUserIniFile);
    EXPECT_EQ(OpenLog().tdgEvents.RowHeight(), 300);
    UnloadEventLogWindow();
    WriteIni("Desktop", "EventLogRowHeight", "junk", gsUserIniFile);
    EXPECT_EQ(OpenLog().tdgEvents.RowHeight(), 475);
}

TEST_F(EventLogTest, RightClickOnAHeaderSortsAndOnARowDoesNot) {
    // The two events sort differently by sound roll than by number, and only the first has a video
    // In; the checks on order and on the Edit button both rest on this.
    AddEventRow({{"Event Number", 1}, {"Sound Roll", "S2"}, {"Video TC In", "01:00:00:00"}});
    AddEventRow({{"Event Number", 2}, {"Sound Roll", "S1"}});
    WriteIni("Desktop", "EventSortOrderColumn", "4", gsUserIniFile);
    frmEvents& log = OpenLog();
    controls::Grid& grid = log.tdgEvents;
    // What a view would report: a two-line header of 500 twips and row markers of 240.
    controls::Grid::Shown shown;
    shown.headerHeight = 500;
    shown.markerWidth = 240;
    // Nothing draws the grid here, so it has to be told these measures before it can turn a press
    // position into a row and a column.
    grid.SetShown(shown);
    // Adds the marker column and the widths of the columns to the left, then 10 twips to land
    // inside the column: column 0 is pressed at 240 + 0 + 10 = 250.
    auto xOf = [&](int col) {
        double x = shown.markerWidth;
        for (int c = 0; c < col; ++c)
            x += grid.Columns(c).Width();
        return x + 10;
    };
    // A press as the view passes it on; a left press on a cell also selects it, as the view does.
    auto press = [&](int button, double x, double y) {
        grid.UserMouseDown(button, 0, x, y);
        const int row = grid.RowContaining(y), col = grid.ColContaining(x);
        if (button == 1 && row >= 0 && col >= 0) grid.UserSelectCell(row, col);
    };
    const double header = 100;
    const double firstRow = shown.headerHeight + 10;
    EXPECT_EQ(log.lblSort.Caption(), "[Video TC In]");
    press(2, xOf(9), header);
    EXPECT_EQ(log.lblSort.Caption(), "[Sound Roll]"); // another column keeps the direction
    EXPECT_EQ(Listed(log, "Event Number"), "2|1");
    // A second press on the column already sorted by turns the direction round.
    press(2, xOf(9), header);
    EXPECT_EQ(log.lblSort.Caption(), "[Sound Roll] DESC");
    // Column 35 has no order of its own and sorts by roll and event number, yet 35 is what the log
    // remembers. The descending direction is kept from the press before.
    press(2, xOf(35), header);
    EXPECT_EQ(log.lblSort.Caption(), "[VT Roll] DESC,[Event Number] DESC");
    EXPECT_EQ(log.iEventOrderColumn, 35);
    // The position is 10 twips below the header, so the right press falls on a row and the sort
    // stays as it was.
    press(2, xOf(4), firstRow);
    EXPECT_EQ(log.iEventOrderColumn, 35);
    // In capture mode a header does not sort.
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    press(2, xOf(0), header);
    EXPECT_EQ(log.iEventOrderColumn, 35);
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    // A left click enables Edit only on a row with a video In.
    log.SortTagOrder();
    // Sorting by event number puts event 1, with its video In, on the first row and event 2 on the
    // second. The members are set directly, so RefreshEventList has to follow for the rows to
    // change.
    log.iEventOrderColumn = 0;
    log.bEventOrderAscending = true;
    log.RefreshEventList();
    // One row height further down is the second row, whose event has no video In.
    press(1, xOf(0), firstRow + grid.RowHeight());
    EXPECT_FALSE(log.btnEdit.Enabled());
    press(1, xOf(0), firstRow);
    EXPECT_TRUE(log.btnEdit.Enabled());
    prompts.answerMsgDialog("OK", "To change the sort order, right click on the desired column header.");
    log.lblSort.UserClick();
}

TEST_F(EventLogTest, ComposedCellsAndHeaders) {
    AddEventRow({{"Event Number", 1},
                 {"VT Roll", "    VT01"},
                 {"Video TC In", "01:00:00:00"},
                 {"Scene", "12"},
                 {"Take", "3"},
                 {"Video TC Drop", true},
                 {"Audio TC Drop", false},
                 {"ABS Frames In", 1000},
                 {"KeyKode In Prefix", "KU123456"},
                 {"KeyKode In", "1234+05"}});
    frmEvents& log = OpenLog();
    const controls::Grid& grid = log.tdgEvents;
    ASSERT_EQ(grid.ColumnCount(), 43);
    EXPECT_EQ(grid.Columns(4).Caption(), "Video In\nVideo Out");
    EXPECT_EQ(grid.Columns(28).Caption(), "ID ");
    // Cells with an In and an Out put them on two lines, and an absent part leaves its separators.
    // KeyKode joins prefix and number with a blank, so an absent Out leaves one blank after the
    // line break, while video, which has no prefix, leaves nothing. The roll loses its leading
    // blanks, and the drop flags read Yes and No.
    const struct {
        int col;
        const char* text;
    } cells[] = {{1, "VT01"},  {2, "12\n3"},   {4, "01:00:00:00\n"}, {7, "KU123456 1234+05\n "},
                 {12, " \n "}, {23, "1000\n"}, {27, "Yes"},          {26, "No"},
                 {0, "1"}};
    for (const auto& c : cells)
        EXPECT_EQ(grid.CellText(0, c.col), c.text) << c.col;
}

TEST_F(EventLogTest, ColumnColoursAndViewOnlyWindow) {
    // The colours are taken over as the window loads, so they are set before OpenLog.
    glColorVideoTC = 0x0000FF;
    glColorInk = 0x00FF00;
    frmEvents& log = OpenLog();
    EXPECT_EQ(log.tdgEvents.Columns(4).ForeColor(), 0x0000FFu);
    EXPECT_EQ(log.tdgEvents.Columns(12).ForeColor(), 0x00FF00u);
    EXPECT_EQ(log.tdgEvents.Columns(8).ForeColor(), controls::vbWindowText);
    EXPECT_FALSE(log.ViewOnly());
    UnloadEventLogWindow();
    // These globals outlive the window, so they are put back before the log is opened again.
    glColorVideoTC = glColorInk = 0;

    // Bit 8 without owning the project nor bit 16: view only; "+" and "-" do nothing then.
    gsProjectOwner = "BOB";
    AddRoll("    VT01");
    frmEvents& view = OpenLog();
    EXPECT_TRUE(view.ViewOnly());
    EXPECT_EQ(view.btnEdit.Caption(), "View");
    EXPECT_FALSE(view.btnNumber.Enabled());
    // The handler takes the key by reference and sets it to 0 to swallow it; with no prompt asked,
    // the key had no other effect that the operator would see.
    int16_t plus = '+';
    view.tdgEvents.UserKeyPress(plus);
    EXPECT_EQ(plus, 0);
    EXPECT_EQ(prompts.asked().size(), 0u);
    // The user administration re-applies bit 8 to the open window.
    glPermission = 0;
    ApplyEventPermissions();
    EXPECT_EQ(view.btnEdit.Caption(), "View");
    // The edit permission alone turns the button back to "Edit", although the project still
    // belongs to someone else. The window stays open throughout, so the change has to reach its
    // controls directly.
    glPermission = giPERM_EDIT_EVENTS;
    ApplyEventPermissions();
    EXPECT_EQ(view.btnEdit.Caption(), "Edit");
    EXPECT_TRUE(view.btnNumber.Enabled());
}

// On the screen: the command strip keeps its sort order inside the window whatever width was saved,
// a wide saved width stays, and the columns are as wide as their captions.
TEST_F(EventLogTest, StripAndCaptionsShowAtAnySavedWidth) {
    for (const int saved : {2000, 10000}) {
        // The fourth number of the stored position is the width, the value under test.
        WriteIni("Desktop", "EventLogPosition", "0,0,4000," + QString::number(saved), gsUserIniFile);
        frmEvents& log = OpenLog();
        // The window needs at least 2000 twips to the right of where the sort label begins. A
        // saved width above that is kept exactly; a smaller one is checked only through the drawn
        // strip.
        if (saved > log.lblSort.Left() + 2000) {
            EXPECT_EQ(log.Width(), saved);
        }
        {
            // The view lives in a block of its own so that it is gone before the form it draws is
            // unloaded.
            controls::FormView view(log);
            QWidget* top = view.widget();
            top->show();
            // Nor can the window be sized narrower on the screen.
            top->resize(100, top->height());
            EXPECT_GE(top->width(), controls::TwipsToPixelsX(log.lblSort.Left() + 2000));
            for (const char* name :
                 {"Toolbar1", "btnEdit", "btnNumber", "lblVTRoll", "cmbVTRoll", "lblSortCaption", "lblSort"}) {
                QWidget* w = view.find(QLatin1String(name));
                ASSERT_NE(w, nullptr) << name;
                // Positions are converted to the top window's coordinates first, because a control
                // may sit inside another one.
                EXPECT_TRUE(top->rect().contains(QRect(w->mapTo(top, QPoint(0, 0)), w->size())))
                    << name << " at a saved width of " << saved;
            }
            auto* grid = view.find<QTableView>(QStringLiteral("tdgEvents"));
            ASSERT_NE(grid, nullptr);
            test::ExpectCaptionsUncut(*grid, "tdgEvents");
        }
        UnloadEventLogWindow();
    }
}

TEST_F(EventLogTest, DesktopValues) {
    frmEvents& log = OpenLog();
    log.SortVTTCOrder();
    // The log is read through its DesktopWindow interface here, so the values checked are those
    // given to a caller that knows only that type.
    const DesktopWindow& desktop = log;
    EXPECT_EQ(desktop.SortColumn(), 4);
    EXPECT_TRUE(desktop.SortAscending());
    EXPECT_EQ(desktop.RowHeight(), 475);
    log.SaveGridLayout("EventLogGrid");
    QFile ini(gsUserIniFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("EventLogGrid"));
}

TEST_F(EventLogTest, ShellHooksOpenAndUnloadBothWindows) {
    // The hooks are program-wide. Each is emptied for this test and restored afterwards, so what
    // InstallEventLogWindows sets does not reach other tests.
    const test::ScopedValue<LaterWindow> events(gEventsWindow, {});
    const test::ScopedValue<LaterWindow> rolls(gVTRollWindow, {});
    const test::ScopedValue<std::function<bool()>> chosen(gVTRollChosen, {});
    const test::ScopedValue<WindowHook> clean(gCleanEventListWindow, {});
    const test::ScopedValue<WindowHook> comments(gRemoveComments, {});
    InstallEventLogWindows();
    gEventsWindow.show();
    gVTRollWindow.show();
    EXPECT_TRUE(gaFormOpen[kFormEvents] && gaFormOpen[kFormVTRoll]);
    EXPECT_EQ(EventLogWindow()->Caption(), "Event Log");
    // The roll window has just opened with no rolls added, so no roll counts as chosen.
    EXPECT_FALSE(gVTRollChosen());
    gEventsWindow.unload();
    gVTRollWindow.unload();
    EXPECT_FALSE(gaFormOpen[kFormEvents] || gaFormOpen[kFormVTRoll]);
    EXPECT_EQ(VTRollWindow(), nullptr);
}

// Down and Up move the log's current row, and Enter opens the event on the row shown as current.
TEST_F(EventLogTest, ArrowKeysMoveTheCurrentRowAndEnterOpensItsEvent) {
    AddRoll("    VT01");
    for (int n = 1; n <= 8; ++n)
        AddEventRow({{"Event Number", n}, {"VT Roll", "    VT01"}, {"Video TC In", "01:00:00:00"}});
    test::OnScreen screen;
    frmEvents& log = OpenLog();
    test::WindowDriver w(log);
    QString opened;
    Editor([&](frmEventDetail& e) { opened = e.lblID.Caption(); });
    // The click selects row 1, three Downs lead to row 4 and one Up back to row 3. Rows count from
    // 0, so this is event 4.
    w.clickCell("tdgEvents", 1, 0).key(Qt::Key_Down).key(Qt::Key_Down).key(Qt::Key_Down).key(Qt::Key_Up);
    EXPECT_EQ(log.tdgEvents.Row(), 3);
    EXPECT_EQ(log.tdgEvents.RowMarker(3), QStringLiteral("\u25B6"));
    w.enter();
    // The editor's ID is compared with the log's current record, so the marked row, the record and
    // the opened event must all agree.
    EXPECT_EQ(opened, log.Events()["Event ID"].toString());
    EXPECT_EQ(log.Events()["Event Number"].toInt(), 4);
    EXPECT_EQ(prompts.unanswered(), 0u);
    log.UnloadForm();
}

} // namespace
} // namespace strovel
