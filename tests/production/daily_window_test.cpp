/*
 * Drives the daily roll window through its life: opening, moving between takes, sorting, adding,
 * refusing a delete, hiding and closing. Takes go into the roll's file first, then the window is
 * opened on them, and the tests compare what the unit received, the sort label, the main window's
 * menus and the roll's globals. Questions are answered from a script that has to be filled before
 * the action that asks them. The main window and many of the globals are shared, so changes to the
 * project menus are undone by scope guards.
 */
#include "daily_fixture.h"
#include "platform/controls/view.h"
#include "shell/frmmdi.h"
#include "support/window_driver.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>

namespace strovel::test {
namespace {

using DailyWindow = DailyTest;

// The take with event number 2 is added first, so opening on it shows that the order is by ID and
// not by event number.
TEST_F(DailyWindow, OpensSortedByIdWithItsCaptionAndSendsTheFirstTake) {
    AddTake({"Event Number=2", "Scene=12A", "Take=3", "Camera=B", "Camera Roll=C1", "Sound Roll=S1", "Slate=SL",
             "Lab Roll=L1", "Daily Roll=D1", "Scene Description=first take"});
    AddTake({"Event Number=1", "Scene=4"});
    gDailyRollSettings.captureCamera = [](int slot) { return slot == 0; };
    frmProduction& w = Open();
    EXPECT_EQ(w.Caption(), "Daily Roll - Roll12");
    EXPECT_EQ(w.lblSort.Caption(), "[ID]");
    EXPECT_TRUE(gaFormOpen[kFormProduction]);
    EXPECT_TRUE(frmMDI().mnuFileCloseDaily.Enabled());
    EXPECT_EQ(w.tdgDaily.ColumnCount(), 18);
    EXPECT_EQ(w.tdgDaily.CellValue(0, 2).toString(), "Use");
    EXPECT_EQ(w.tdgDaily.CellValue(0, 3).toString(), "No");
    // Each entry is a text window's number and its text. Take 3 and camera B arrive joined as 3B,
    // and the description arrives in capitals. Sent() hands over what has gathered since its last
    // call, so the later checks see only their own move.
    EXPECT_EQ(Sent(),
              QStringList({"9:12A", "10:3B", "6:C1", "7:S1", "11:SL", "8:L1", "17:D1", "13:", "23:FIRST TAKE"}));

    // A move sends again; a move after the skip flag sends nothing, once.
    w.dbDaily.MoveNext();
    EXPECT_EQ(Sent().value(0), "9:4");
    w.SkipNextReposition = true;
    // The flag drops this one send and is cleared by the same move, so the next move sends the
    // full nine entries again.
    w.dbDaily.MovePrevious();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_FALSE(w.SkipNextReposition);
    w.dbDaily.MoveNext();
    EXPECT_EQ(Sent().size(), 9);
    // Past the end nothing is sent.
    w.dbDaily.MoveNext();
    EXPECT_TRUE(w.Daily().Eof());
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(DailyWindow, NoTextWindowOnTheKeyKodeReader) {
    AddTake({"Scene=1", "Scene Description=x"});
    gaHardwareID = {4096, 4096};
    Open();
    // The unit itself drops windows above 15 on this hardware ID.
    EXPECT_TRUE(Sent().filter("23:").isEmpty());
}

// The remembered column and direction must be in the ini file before Open() reads them. Column 9
// is Scene, which brings Take and Camera along as further keys, all in the same direction.
// Descending, scene B comes before both A takes, so event 3 is current.
TEST_F(DailyWindow, RememberedSortOrderAndRightClickCycles) {
    WriteIni("Desktop", "DailySortOrderColumn", "9", gsUserIniFile);
    WriteIni("Desktop", "DailySortOrderAscending", "False", gsUserIniFile);
    AddTake({"Event Number=1", "Scene=A", "Take=1"});
    AddTake({"Event Number=3", "Scene=B", "Take=1"});
    AddTake({"Event Number=2", "Scene=A", "Take=2"});
    frmProduction& w = Open();
    EXPECT_EQ(w.lblSort.Caption(), "[Scene]  DESC,[Take] DESC,[Camera] DESC");
    EXPECT_EQ(Current(w, "Event Number"), "3");

    // A newly chosen column keeps the direction in force, here DESC from the ini file; choosing
    // the same column again reverses it. Comment therefore starts ascending, after the second
    // click on Event Number.
    w.SortByHeader(1);
    EXPECT_EQ(w.lblSort.Caption(), "[Event Number] DESC");
    w.SortByHeader(1);
    EXPECT_EQ(w.lblSort.Caption(), "[Event Number]");
    EXPECT_EQ(Current(w, "Event Number"), "1");
    w.SortByHeader(16);
    EXPECT_EQ(w.lblSort.Caption(), "[Comment]");

    // Refresh keeps the chosen order; during capture the header does not sort.
    w.btnRefresh.UserClick();
    EXPECT_EQ(w.lblSort.Caption(), "[Comment]");
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    w.SortByHeader(2);
    EXPECT_EQ(w.lblSort.Caption(), "[Comment]");
}

TEST_F(DailyWindow, CloseQuestionHidesOnNoAndClosesTheFileOnYes) {
    AddTake({"Scene=1"});
    frmProduction& w = Open();
    // A pressed capture button makes the close fail before any question is asked; no answer is
    // scripted yet.
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    EXPECT_FALSE(w.UserClose());
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);

    prompts.answerMsgDialog("No", "Daily Roll window will be hidden.  Do you wish to unload the Daily Roll file?");
    EXPECT_FALSE(w.UserClose());
    EXPECT_FALSE(w.Visible());
    // No only hides the window: the same object stays registered and the roll stays open, so the
    // close can be tried again below.
    EXPECT_EQ(DailyRollWindow(), &w);
    EXPECT_TRUE(gdbDaily.IsOpen());

    prompts.answerMsgDialog("Yes");
    EXPECT_TRUE(w.UserClose());
    // After Yes the window is no longer registered, so the remaining checks read globals and the
    // main window, not w.
    EXPECT_EQ(DailyRollWindow(), nullptr);
    EXPECT_FALSE(gdbDaily.IsOpen());
    EXPECT_EQ(gsDailyFile, "");
    EXPECT_FALSE(gaFormOpen[kFormProduction]);
    EXPECT_FALSE(frmMDI().mnuFileCloseDaily.Enabled());
}

TEST_F(DailyWindow, PlusAndMinusOnlyWhileTheirButtonsAreEnabled) {
    AddTake({"Event Number=4", "Scene=1"});
    frmProduction& w = Open();
    // Capture has disabled Add and Delete: the keys are swallowed and do nothing.
    w.Toolbar1.Buttons(1).SetEnabled(false);
    w.Toolbar1.Buttons(2).SetEnabled(false);
    for (int16_t key : {int16_t('+'), int16_t('-')}) {
        int16_t k = key;
        EXPECT_FALSE(w.PreviewKey(k));
    }
    // With Delete enabled again, minus reaches its question, which names the event number. Cancel
    // keeps the record, and the key still counts as handled.
    w.Toolbar1.Buttons(2).SetEnabled(true);
    prompts.answerMsgDialog("Cancel", "Are you sure you want to delete Daily Roll record:  4 ?");
    int16_t minus = '-';
    EXPECT_FALSE(w.PreviewKey(minus));
    EXPECT_EQ(Column("Event Number"), "4");
}

TEST_F(DailyWindow, CaptureCheckHookFollowsTheWindow) {
    EXPECT_TRUE(gProductionWindow.show);
    AddTake({"Scene=1"});
    // A take in the file is not enough: the check answers true only while the window is loaded.
    EXPECT_FALSE(gfnValidateDailyInOut());
    Open();
    EXPECT_TRUE(gfnValidateDailyInOut());
    UnloadDailyRollWindow();
    EXPECT_FALSE(gfnValidateDailyInOut());
}

TEST_F(DailyWindow, ProjectMenuOpensItAndCloseDailyRollClosesItsFile) {
    AddTake({"Event Number=1", "Scene=12A"});
    InstallMainWindowHandlers();
    MainWindowControls& mdi = frmMDI();
    mdi.EnableProjectMenus(true);
    // The main window outlives this test, so the project menus are switched off again even when an
    // assertion ends it early.
    const auto menusOff = qScopeGuard([&] { mdi.EnableProjectMenus(false); });
    ASSERT_TRUE(mdi.mnuProjectProduction.UserClick());
    frmProduction* w = DailyRollWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Daily Roll - Roll12");
    EXPECT_EQ(Sent().value(0), "9:12A");
    EXPECT_TRUE(mdi.mnuFileCloseDaily.Enabled());

    ASSERT_TRUE(mdi.mnuFileCloseDaily.UserClick());
    EXPECT_EQ(DailyRollWindow(), nullptr);
    EXPECT_EQ(gsDailyFile, "");
    EXPECT_FALSE(gdbDaily.IsOpen());
    // Without a daily roll the toolbar's button brings the single-take window.
    windows.calls.clear();
    // The same handlers choose by state: with no roll open, this button shows the single-take
    // window instead.
    ASSERT_TRUE(mdi.Toolbar1.UserClickButton(13));
    EXPECT_EQ(windows.calls, QStringList({"show frmProdSingle"}));
}

// File > New Daily Roll (or Open Daily Roll on an empty roll), a first take added through the record dialog by its
// keys, File > Close Daily Roll: the roll closes without a report (the scripted prompts fail on any) and keeps the
// take. The grid, laid out anew for its first row, is asked for its current row as the window goes, after the roll's
// file was closed.
TEST_F(DailyWindow, ARollWithItsFirstTakeAddedClosesQuietlyAndKeepsTheTake) {
    InstallMainWindowHandlers();
    MainWindowControls& mdi = frmMDI();
    mdi.EnableProjectMenus(true);
    const auto menusOff = qScopeGuard([&] { mdi.EnableProjectMenus(false); });
    OnScreen screen;
    // The closed windows' widgets go at the end, as the program's event loop lets them go: left standing hidden, they
    // kept a later test's dialog from being drawn.
    const auto release = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    // Both ways must end with the same single row: a new file of its own, and the fixture's empty
    // roll.
    const struct {
        controls::Menu& item;
        QString path;
    } ways[] = {{mdi.mnuFileNewDaily, folders.programFile("Day2.dly")}, {mdi.mnuFileOpenDaily, dailyPath}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.item.Name().toStdString());
        prompts.answerFile(way.path);
        ASSERT_TRUE(way.item.UserClick());
        frmProduction* w = DailyRollWindow();
        ASSERT_NE(w, nullptr);
        // The dialog is modal, so its keystrokes are queued before the plus key opens it. The
        // unanswered count then proves that it did open.
        prompts.answerWindow("frmProdDetail", [](ModalWindow& window) {
            return DriveModal(window, [](WindowDriver& d) { d.type("12a").enter(); });
        });
        WindowDriver(*w).type("+");
        ASSERT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(Current(*w, "Scene"), "12A");

        ASSERT_TRUE(mdi.mnuFileCloseDaily.UserClick());
        EXPECT_EQ(DailyRollWindow(), nullptr);
        EXPECT_FALSE(gdbDaily.IsOpen());
        // The file is opened afresh after the window has let go of it, so the rows come from what
        // was saved. Only the scene was typed; event number 1 and take 1 were filled in by the
        // program.
        dao::Database roll = gwsMain.OpenDatabase(way.path);
        QStringList rows;
        for (dao::Recordset rs =
                 roll.OpenRecordset("SELECT [Event Number], [Scene], [Take] FROM [Daily]", dao::dbOpenSnapshot);
             !rs.Eof(); rs.MoveNext())
            rows << rs[0].toString() + "|" + rs[1].toString() + "|" + rs[2].toString();
        roll.Close();
        EXPECT_EQ(rows, QStringList({"1|12A|1"}));
    }
}

TEST_F(DailyWindow, CommandRowLiesInsideTheWindow) {
    AddTakes(2);
    frmProduction& w = Open();
    controls::FormView view(w);
    QWidget* top = view.widget();
    // Positions are mapped to the top widget, since controls with different parents could not be
    // compared in their own coordinates.
    const auto rectOf = [&](const char* name) {
        QWidget* widget = view.find(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget ? QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()) : QRect();
    };
    const char* row[] = {"Toolbar1", "btnEdit", "btnNumber", "btnRefresh", "btnReDo", "lblSortCaption", "lblSort"};
    const QRect grid = rectOf("tdgDaily");
    for (size_t i = 0; i < std::size(row); ++i) {
        const QRect r = rectOf(row[i]);
        EXPECT_TRUE(top->rect().contains(r)) << row[i];
        EXPECT_LE(r.bottom(), grid.top()) << row[i] << " lies above the grid";
        // Starting at i + 1 compares each pair once: seven controls make 21 pairs.
        for (size_t j = i + 1; j < std::size(row); ++j)
            EXPECT_FALSE(r.intersects(rectOf(row[j]))) << row[i] << " and " << row[j];
    }
    for (const char* name : {"btnEdit", "btnNumber", "btnRefresh", "btnReDo"}) {
        auto* button = view.find<QPushButton>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        // The ampersand marks the shortcut letter and is not drawn, so it is left out of the
        // measured width.
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text().remove('&')), button->width()) << name;
    }
}

} // namespace
} // namespace strovel::test
