// The report and export dialog: what it loads from the settings, its roll list, its target rules, the
// copies check and what Cancel keeps.

#include "reports_fixture.h"

#include "devicelink/link_states.h"
#include "foundation/settings.h"
#include "support/pump_until.h"
#include "support/window_driver.h"

#include <QDir>

namespace strovel::test {
namespace {

class FrmReportsTest : public ReportsTest {
protected:
    // Adds the rolls in list order. In the tests below, LogOn(0) stands for all rolls and LogOn(n)
    // for the nth roll of the sorted list, so with these three LogOn(2) means A002. A002 also
    // serves as the roll with a Null description.
    void ThreeRolls() {
        AddRoll("A001", "Day one");
        AddRoll("A002", QVariant()); // no description
        AddRoll("B003", "Night");
    }
    // The dialog reads its settings while it is being built, so these writes must come before the
    // call to Dialog.
    static void Ini(const char* section, const char* key, const char* value) {
        WriteIni(section, key, value, gsUserIniFile);
    }
};

// Builds a fresh dialog per row and checks how absent, malformed and out-of-range settings turn
// into usable values.
TEST_F(FrmReportsTest, ReportModeLoadsItsSettings) {
    ThreeRolls();
    LogOn(2);
    // Copies below 1 or absent become 1, and "2.5" becomes 2. A destination other than 1 or 2 ends
    // on tab 0, be it "3", "-1" or a word. The HD box is unticked just for an absent entry or the
    // exact text "False"; "false", "FALSE" and an empty entry all tick it.
    const struct {
        const char* copies;
        const char* destination;
        const char* hd;
        const char* shownCopies;
        int tab;
        int ticked;
    } cases[] = {
        {nullptr, nullptr, nullptr, "1", 0, 0}, {"0", "3", "False", "1", 0, 0},  {"-3", "-1", "false", "1", 0, 1},
        {"4", "word", "True", "4", 0, 1},       {"2.5", "1", "FALSE", "2", 1, 1}, {"7", "2", "", "7", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownCopies + std::string(" ") + (c.destination ? c.destination : "-"));
        // A null entry in the table means that the key is absent, which holds only if the file
        // left by the previous row is removed.
        QFile::remove(gsUserIniFile);
        if (c.copies) Ini("Reports", "Copies", c.copies);
        if (c.destination) Ini("Reports", "Destination", c.destination);
        if (c.hd) Ini("Reports", "ExportHDVideoTC", c.hd);
        // With a definition stored, the dialog does not open its file browser on showing, so no
        // prompt needs an answer here. The box then shows the file name without its folder.
        Ini("Reports", "Definition", "/defs/events.rpt");
        auto d = Dialog(true);
        EXPECT_EQ(d->Caption(), "Report Interface");
        EXPECT_EQ(d->txtCopies.Text(), c.shownCopies);
        EXPECT_EQ(d->DestTab.Tab(), c.tab);
        // The copies box takes the focus only where its page (Printer) is the one shown.
        EXPECT_EQ(d->ActiveControl() == &d->txtCopies, c.tab == 1);
        EXPECT_EQ(d->chkHDVideoTC.Value(), c.ticked);
        EXPECT_EQ(d->txtReportName.Text(), "events.rpt");
        EXPECT_TRUE(d->btnOK(0).Enabled());
        EXPECT_FALSE(d->cmbExportFormat.Visible());
        EXPECT_FALSE(d->lblExportNote.Visible());
        EXPECT_EQ(d->btnOK(2).Caption(), "&Save Report");
    }
}

// Roll ids are kept with their blanks, both in the list text and in the ids handed back. An id
// trimmed on the way would no longer equal the stored one.
TEST_F(FrmReportsTest, RollListKeepsIdLengthsAndTheEventLogChoice) {
    ThreeRolls();
    AddRoll(" X1 ", "padded");
    Ini("Reports", "Definition", "/defs/events.rpt");
    // With 0 all four rolls are selected. With 2 it is A001, the second entry, because " X1 "
    // begins with a blank and sorts to the top.
    for (int logIndex : {0, 2}) {
        SCOPED_TRACE(logIndex);
        LogOn(logIndex);
        auto d = Dialog(true);
        ASSERT_EQ(d->RollList.ListCount(), 4);
        EXPECT_EQ(d->RollList.List(0), " X1   padded");
        // The item data is the number of the roll, not its place: " X1 " was added fourth but is
        // listed first.
        EXPECT_EQ(d->RollList.ItemData(0), 4);
        EXPECT_EQ(d->RollList.List(2), "A002  ") << "a Null description lists an empty one";
        EXPECT_EQ(d->RollList.List(3), "B003  Night") << "the rolls after it are kept";
        if (logIndex == 0)
            EXPECT_EQ(d->SelectedRollIds(), (QStringList{" X1 ", "A001", "A002", "B003"}));
        else
            EXPECT_EQ(d->SelectedRollIds(), (QStringList{"A001"}));
    }
}

// Follows the target name through its rules: a pattern for several rolls, the roll's id for one,
// "_HD" for the ticked box, and the handling of names typed by hand.
TEST_F(FrmReportsTest, ExportTargetsFollowFormatRollsAndHdBox) {
    ThreeRolls();
    LogOn(0);
    // The stored number is the index in the format list: 4 gives ALE here, 0 further down gives
    // FTL.
    Ini("Export", "Definition", "4");
    auto all = Dialog(false);
    EXPECT_EQ(all->Caption(), "Export Interface");
    EXPECT_EQ(all->msTargetFile, folders.programFile("Projects/*.ALE"));
    EXPECT_TRUE(all->lblExportNote.Visible());
    EXPECT_FALSE(all->DestTab.TabEnabled(0));
    EXPECT_FALSE(all->DestTab.TabEnabled(1));
    EXPECT_EQ(all->DestTab.Tab(), 2);
    EXPECT_EQ(all->btnOK(2).Caption(), "&Export");

    // Two rolls and a typed name without "*": the message, and the name becomes the folder's pattern.
    all->RollList.UserToggle(2);
    // Unticking one of three leaves two rolls, still too many for a single file name. The answer
    // is queued ahead because the message comes up inside the LostFocus handler.
    prompts.answerMsgDialog("OK", "When exporting multiple rolls, filenames will be created automatically.");
    all->txtTarget.SetFocus();
    all->txtTarget.UserSetText("/Out/reel.ftl");
    all->txtTarget_LostFocus();
    // Just the folder of the typed name survives; the name turns into "*" and the extension
    // follows the chosen format, so reel.ftl ends up as *.ALE.
    EXPECT_EQ(all->msTargetFile, "/Out/*.ALE");
    all.reset();

    Ini("Export", "Definition", "0");
    // From the stored name the folder alone is used: old.ftl in /Out/day leads to
    // /Out/day/A002.FTL for the roll that is logged on.
    Ini("Export", "TargetFilename", "/Out/day/old.ftl");
    LogOn(2);
    auto one = Dialog(false);
    EXPECT_EQ(one->msTargetFile, "/Out/day/A002.FTL");
    EXPECT_FALSE(one->lblExportNote.Visible());
    // Another roll picked in the dialog, then the HD box: rebuilt in the stored folder for the picked roll.
    one->RollList.UserToggle(1);
    // First A002 is unticked, then B003 ticked, so for a moment no roll is selected. The target
    // must still come out right afterwards, in the stored folder.
    one->RollList.UserToggle(2);
    EXPECT_EQ(one->msTargetFile, "/Out/day/B003.FTL");
    one->chkHDVideoTC.UserClick();
    EXPECT_EQ(one->msTargetFile, "/Out/day/B003_HD.FTL");
    one->chkHDVideoTC.UserClick();
    EXPECT_EQ(one->msTargetFile, "/Out/day/B003.FTL");
    // A typed "*" takes the roll's id; a long target shows shortened but stays whole.
    one->txtTarget.SetFocus();
    // For a single roll a typed pattern is filled in and not replaced: "*" becomes B003, while the
    // suffix and the lower-case extension stay as typed.
    one->txtTarget.UserSetText("/Out/day/*_v2.ftl");
    one->txtTarget_LostFocus();
    EXPECT_EQ(one->msTargetFile, "/Out/day/B003_v2.ftl");
    // This target has 5 + 60 + 9 = 74 characters, more than the box shows, so the text on screen
    // and msTargetFile now differ.
    const QString longTarget = "/Out/" + QString(60, 'x') + "/B003.ftl";
    one->txtTarget_GotFocus();
    one->txtTarget.UserSetText(longTarget);
    one->txtTarget_LostFocus();
    EXPECT_EQ(one->msTargetFile, longTarget);
    EXPECT_LT(one->txtTarget.Text().size(), 60);
    // Entering and leaving without typing is the risky case: a handler that read the box back
    // unconditionally would store the shortened text as the target.
    one->txtTarget_GotFocus();
    one->txtTarget_LostFocus();
    EXPECT_EQ(one->msTargetFile, longTarget) << "the shortened display is never taken for the target";
}

// The labels' access keys move the focus to the control each names.
TEST_F(FrmReportsTest, LabelAccessKeysFocusTheirControls) {
    ThreeRolls();
    LogOn(0);
    OnScreen screen;
    auto dialog = Dialog(false);
    WindowDriver w(*dialog);
    // The keys go through the real window, so this covers both the letter marked in the label and
    // the control tied to it.
    w.alt('t');
    EXPECT_EQ(w.focused(), "txtTarget");
    w.alt('f');
    EXPECT_EQ(w.focused(), "cmbExportFormat");
}

// The id becomes part of the file name, and a slash in it would be read as a folder. "A/2" sorts
// before "A001", so A001 is the second entry and is logged on with 2.
TEST_F(FrmReportsTest, RollIdThatCannotNameAFileIsRefused) {
    AddRoll("A001", "Day one");
    AddRoll("A/2", "slash"); // listed first
    LogOn(2);
    Ini("Export", "TargetFilename", "/Out/old.ftl");
    auto d = Dialog(false);
    EXPECT_EQ(d->msTargetFile, "/Out/A001.FTL");
    // A001 is unticked first, so that "A/2" becomes the single selected roll and its id is needed
    // for the name.
    d->RollList.UserToggle(1);
    prompts.answerMsgDialog("OK", "The VT Roll \"A/2\" cannot be part of a file name");
    d->RollList.UserToggle(0);
    EXPECT_EQ(d->msTargetFile, "/Out/A001.FTL") << "the target stays";
}

// Checks the limits of 1 and 999 for copies, then that Cancel still writes the dialog's settings
// and that unloading restores the watchdog timer.
TEST_F(FrmReportsTest, CopiesCheckAndCancelKeepTheSettings) {
    ThreeRolls();
    LogOn(1);
    Ini("Reports", "Definition", "/defs/events.rpt");
    auto d = Dialog(true);
    const struct {
        const char* typed;
        bool accepted;
        const char* shown;
        const char* message;
    } cases[] = {{"12.7", true, "12", nullptr},
                 {"0", false, "0", "Copies must be greater than 0."},
                 {"1000", false, "1000", "Copies must be less than 1000."},
                 {"999", true, "999", nullptr}};
    // The order of the rows matters: 999 comes last, and this is the value that the settings file
    // must hold after Cancel. A refused entry stays in the box as typed, while an accepted "12.7"
    // is cut to 12.
    for (const auto& c : cases) {
        if (c.message) prompts.answerMsgDialog("OK", c.message);
        d->txtCopies.SetText(c.typed);
        EXPECT_EQ(d->ValidateCopies(), c.accepted) << c.typed;
        EXPECT_EQ(d->txtCopies.Text(), c.shown);
    }
    EXPECT_EQ(prompts.asked().back().title, "Error");

    EXPECT_FALSE(frmMDI().Timer1.Enabled()) << "the watchdog waits while the dialog is loaded";
    d->DestTab.SetTab(1);
    // Cancel hides the dialog and the reset after it unloads it. The timer is checked after the
    // second step, because it stays off while the dialog is loaded.
    d->btnCancel_Click(1);
    EXPECT_FALSE(d->Visible());
    d.reset();
    EXPECT_TRUE(frmMDI().Timer1.Enabled());
    EXPECT_EQ(ReadIni("Reports", "Destination", "", gsUserIniFile), "1");
    EXPECT_EQ(ReadIni("Reports", "Copies", "", gsUserIniFile), "999");
    EXPECT_EQ(Dialog(true)->DestTab.Tab(), 1);

    frmMDI().Timer1.SetEnabled(false);
    // The temporary dialog is destroyed at the end of this statement, so the next line already
    // sees the timer as unloading left it: off, because it was off before.
    Dialog(false)->btnCancel_Click(2);
    EXPECT_FALSE(frmMDI().Timer1.Enabled()) << "restored to what it was";
    EXPECT_EQ(ReadIni("Export", "Definition", "", gsUserIniFile), "0");
}

TEST_F(FrmReportsTest, ReportDefinitionBrowseStartsInTheReportsFolder) {
    ThreeRolls();
    LogOn(1);
    // Without a stored definition the browse opens as soon as the dialog shows; cancelled, the start
    // name is kept as the definition.
    prompts.answerFile("");
    // The queued empty answer stands for a cancelled browse and is used up while the dialog opens.
    // What remains is a folder and no file, so the first button stays disabled until a definition
    // is picked.
    auto d = Dialog(true);
    EXPECT_EQ(prompts.asked().back().fileRequest.title, "Select Report File");
    EXPECT_EQ(d->msReportDefinition.toStdString(), folders.programFile("reports/").toStdString());
    EXPECT_FALSE(d->btnOK(0).Enabled());
    prompts.answerFile(Definition());
    d->btnBrowse_Click();
    EXPECT_EQ(d->txtReportName.Text(), "events_by_vt_roll.rpt");
    EXPECT_TRUE(d->btnOK(0).Enabled());
}

// Saving needs a name while screen and printer do not, so the buttons are enabled separately. The
// state must follow the text at each change, including when the box is emptied again.
TEST_F(FrmReportsTest, SaveReportWaitsForATargetName) {
    ThreeRolls();
    LogOn(1);
    Ini("Reports", "Definition", Definition().toUtf8().constData());
    Ini("Reports", "Destination", "2");
    OnScreen screen;
    auto d = Dialog(true);
    WindowDriver w(*d);
    EXPECT_TRUE(w.enabled("btnOK_0")) << "the screen and printer need no target";
    EXPECT_FALSE(w.enabled("btnOK_2"));
    // A click on the disabled button must have no effect: the dialog stays open and, as the last
    // check confirms, no prompt appears.
    w.click("btnOK_2");
    EXPECT_TRUE(d->Visible()) << "nothing ran";
    const QString target = folders.programFile("events.pdf");
    w.click("txtTarget").type(target);
    EXPECT_TRUE(w.enabled("btnOK_2"));
    // With the caret at the end, one Backspace per character empties the box through key presses,
    // the way a user would do it.
    w.key(Qt::Key_End);
    for (int i = 0; i < target.size(); ++i)
        w.key(Qt::Key_Backspace);
    EXPECT_FALSE(w.enabled("btnOK_2"));
    EXPECT_TRUE(prompts.asked().empty());
}

// Target Filename selects nothing when it is entered, empty or not: a path typed into the box entered empty stays
// when another window is made active and the dialog brought back by a click, and what is typed next goes on after it.
// Save Report writes the report under the whole name; in export mode the whole name becomes the target.
TEST_F(FrmReportsTest, APathTypedIntoTheEmptyTargetOutlivesTheDialogComingBack) {
    ThreeRolls();
    // The roll needs a take so that the saved report has content; one take fills the single page
    // counted below.
    AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00");
    LogOn(1);
    Ini("Reports", "Definition", Definition().toUtf8().constData());
    Ini("Reports", "Destination", "2");
    OnScreen screen;
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    const QString path = folders.programFile("Projects/rep3");
    // The target folder has to exist before the report is written into it.
    ASSERT_TRUE(QDir().mkpath(folders.programFile("Projects")));
    for (const bool reportMode : {true, false}) {
        SCOPED_TRACE(reportMode ? "report mode" : "export mode");
        auto d = Dialog(reportMode);
        WindowDriver w(*d);
        if (!reportMode) {
            // The default target cleared by hand and left.
            w.click("txtTarget").key(Qt::Key_End).key(Qt::Key_Home, Qt::ShiftModifier).key(Qt::Key_Backspace).tab();
        }
        ASSERT_EQ(d->txtTarget.Text(), "");
        w.click("txtTarget").type(path);
        // Two rounds, because the second one starts from a box that has already been left and
        // entered again, a different state from the first.
        for (int round = 0; round < 2; ++round) {
            elsewhere.show();
            QApplication::setActiveWindow(&elsewhere);
            ASSERT_TRUE(PumpUntil([&] { return elsewhere.isActiveWindow(); }));
            QApplication::setActiveWindow(w.window()->window());
            ASSERT_TRUE(PumpUntil([&] { return w.window()->isActiveWindow(); }));
            // The click lands on an empty corner of the tab page, not on the box, so the focus and
            // the caret position must come back without help from the click.
            w.click("DestTab_page2", QPoint(4, 4));
            EXPECT_EQ(w.focused(), "txtTarget");
            EXPECT_EQ(w.selectedText("txtTarget").toStdString(), "");
            EXPECT_EQ(w.caret("txtTarget"), d->txtTarget.Text().size());
        }
        w.type(".txt");
        EXPECT_EQ(d->txtTarget.Text().toStdString(), (path + ".txt").toStdString());
        if (reportMode) {
            w.click("btnOK_2");
            EXPECT_TRUE(QFile::exists(path + ".txt"));
            // The report is a PDF whatever extension was typed, so it is read as one despite the
            // .txt name.
            EXPECT_EQ(PdfPages(path + ".txt"), 1);
            // Had the return selected the path, typing ".txt" would have replaced it, and a file
            // of that bare name could have ended up in the program folder.
            EXPECT_FALSE(QFile::exists(folders.programFile(".txt")));
        } else {
            // In export mode the target is taken over when the box loses the focus, which Tab
            // brings about.
            w.tab();
            EXPECT_EQ(d->msTargetFile.toStdString(), (path + ".txt").toStdString());
        }
    }
}

TEST_F(FrmReportsTest, StoredFormatOutsideTheListFallsBackToTheFirst) {
    ThreeRolls();
    LogOn(1);
    Ini("Export", "TargetFilename", "/Out/old.ftl");
    // Numbers past either end of the list select index 0 and thus FTL, while 5 is valid and gives
    // ODB. No message is shown for a bad value.
    for (const auto& [stored, index] : {std::pair{"9", 0}, std::pair{"-1", 0}, std::pair{"-7", 0}, std::pair{"5", 5}}) {
        SCOPED_TRACE(stored);
        Ini("Export", "Definition", stored);
        auto d = Dialog(false);
        EXPECT_EQ(d->cmbExportFormat.ListIndex(), index);
        EXPECT_EQ(d->msTargetFile, index == 0 ? "/Out/A001.FTL" : "/Out/A001.ODB");
        EXPECT_EQ(d->ListDetails.Caption(), "Select Rolls to Export") << "the whole dialog is built";
        EXPECT_TRUE(d->btnOK(2).Enabled());
    }
    EXPECT_TRUE(prompts.asked().empty());
}

// Both the dialog and the link code operate Timer1. While the dialog is loaded, a start request
// must not switch it on; after unloading, requests work again.
TEST_F(FrmReportsTest, WatchdogStaysOffWhileLoadedThroughBroadcastPackets) {
    ThreeRolls();
    LogOn(1);
    Ini("Reports", "Definition", "/defs/events.rpt");
    // The timer has to be running at the start, or the later check that it is on again would prove
    // nothing about restoring it.
    ASSERT_TRUE(frmMDI().Timer1.Enabled());
    for (bool reportMode : {true, false}) {
        SCOPED_TRACE(reportMode);
        auto d = Dialog(reportMode);
        StartLinkWatchdog(); // what each broadcast packet does
        EXPECT_FALSE(frmMDI().Timer1.Enabled());
        d.reset();
        EXPECT_TRUE(frmMDI().Timer1.Enabled()) << "on again as before the dialog";
        StartLinkWatchdog();
        EXPECT_TRUE(frmMDI().Timer1.Enabled());
    }
}

TEST_F(FrmReportsTest, ExportNoteKeepsItsRoomSoNothingMoves) {
    ThreeRolls();
    LogOn(1);
    OnScreen screen;
    auto d = Dialog(false);
    WindowDriver w(*d);
    QWidget* window = w.window()->window();
    // Positions are mapped to the top-level window, so a shift is noticed even if it is a parent
    // widget that moved and the widget kept its place inside it.
    const auto place = [window](QWidget* widget) { return QRect(widget->mapTo(window, QPoint()), widget->size()); };
    QWidget* list = w.widget("RollList");
    QWidget* tabs = w.widget("DestTab");
    const QRect listBefore = place(list), tabsBefore = place(tabs);
    const QSize windowBefore = window->size();
    EXPECT_FALSE(w.visible("lblExportNote"));
    // A001 is already selected through the log, so ticking B003 makes two rolls, which brings up
    // the note.
    d->RollList.UserToggle(2);
    ASSERT_TRUE(PumpUntil([&] { return w.visible("lblExportNote"); }));
    // Showing the note may queue layout work. It has to run before measuring, otherwise the old
    // positions would be compared with themselves.
    QApplication::processEvents();
    EXPECT_EQ(place(list), listBefore);
    EXPECT_EQ(place(tabs), tabsBefore);
    EXPECT_EQ(window->size(), windowBefore);
}

} // namespace
} // namespace strovel::test
