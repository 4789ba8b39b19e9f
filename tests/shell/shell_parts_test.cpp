/*
 * Checks smaller pieces of the shell one by one: the size of the trace ring, the status bar
 * layout, the limits read from the system database, the sound events in the registry and the saved
 * desktop. The plain tests call one function and compare its results; the two fixtures work on
 * files in a temporary folder. The main window, the limits and the open flags are global, so both
 * fixtures reset state in TearDown.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "platform/registry.h"
#include "shell/config_constants.h"
#include "shell/desktop.h"
#include "shell/frmmdi.h"
#include "shell/main_window_controls.h"
#include "shell/sound_events.h"
#include "shell/startup_steps.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;
using namespace strovel::test;

TEST(ShellParts, TraceRingSize) {
    // One entry goes to each 256 of physical and swap together: 25600 and 7168 make 32768, which
    // gives 128. 16384 is the ceiling, and a negative amount gives the ceiling as well.
    const std::tuple<double, double, int32_t> cases[] = {
        {-1, 0, 16384}, {0, 0, 0}, {256.0 * 100, 256.0 * 28, 128}, {1e12, 1e12, 16384}, {256.0 * 16385, 0, 16384}};
    for (const auto& [physical, swap, n] : cases)
        EXPECT_EQ(DebugRingEntries(physical, swap), n) << physical;
}

TEST(ShellParts, StatusBarTextPanelKeepsToTheRightOrBehindRemote) {
    MainWindowControls& w = frmMDI();
    // The text panel takes the larger of two positions. At 20000 the right edge wins with 18165;
    // at 12000 that would be 11950 - 1785 = 10165, so the place behind the remote panel, 11280, is
    // used.
    LayoutStatusBar(w, 20000);
    EXPECT_EQ(w.StatusFrame.Width(), 19950);
    EXPECT_EQ(w.panText.Left(), 19950 - 1755 - 30);
    LayoutStatusBar(w, 12000);
    EXPECT_EQ(w.panText.Left(), 10700 + 550 + 30);
}

class ConstantsTest : public FolderTest {
protected:
    void SetUp() override {
        const QString path = folders.programFile("TsanSys.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/TsanSys.mdb", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(path);
    }
    void TearDown() override {
        // The database goes before the workspace it was opened from.
        gdbSystem.Close();
        gwsMain = dao::Workspace();
        giDisplayBrightnessMax = giVideoDelayMax = giInkDelayAdvanceDefault = 0;
    }
};

TEST_F(ConstantsTest, LimitsComeFromTheFirstConstantsRecord) {
    gdbSystem.Execute("UPDATE [Constants] SET [Display Brightness Min] = 0, [Display Brightness Max] = 15, "
                      "[Display Brightness Default] = 8, [Video Delay Max] = NULL, [Ink Delay Advance Default] = 70000");
    // Nonzero start values make a kept global differ from one overwritten with 0.
    giVideoDelayMax = 7;
    giInkDelayAdvanceDefault = 3;
    // The perforation counts do not come from the record: 3 becomes 4 here, and 16 becomes 64
    // further down although the table is empty by then.
    giPerfsPerFrame = 3;
    InitConfigConstants();
    EXPECT_EQ(giDisplayBrightnessMax, 15);
    EXPECT_EQ(giDisplayBrightnessDefault, 8);
    EXPECT_EQ(giVideoDelayMax, 7) << "an empty field keeps its global";
    EXPECT_EQ(giInkDelayAdvanceDefault, 3) << "a value outside 16 bits keeps its global";
    EXPECT_EQ(giPerfsPerFrame, 4);
    EXPECT_EQ(giPerfsPerFoot, 64);
    EXPECT_EQ(giPerfsPerKey, 64);

    gdbSystem.Execute("DELETE * FROM [Constants]");
    giDisplayBrightnessMax = 0;
    giPerfsPerKey = 16;
    InitConfigConstants();
    EXPECT_EQ(giDisplayBrightnessMax, 0);
    EXPECT_EQ(giPerfsPerKey, 64);
}

TEST(ShellParts, SoundKeysAreCreatedOnceAndKept) {
    TempFolders folders;
    const QString startGrab = kSoundSchemeKey + "\\StartGrab\\.Current";
    // The empty value name addresses the key's default value. New events take their first sound
    // from this general one.
    registry::WriteValue("AppEvents\\Schemes\\Apps\\.Default\\.Default\\.Default", QString(), "ding.wav");
    {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "assigning default sounds");
        RegisterSoundEvents();
    }
    EXPECT_EQ(registry::ReadValue(startGrab).value_or("?"), "ding.wav");
    EXPECT_EQ(registry::ReadValue("AppEvents\\EventLabels\\LoadFilm").value_or("?"), "Load Film");
    EXPECT_EQ(registry::ReadValue(kSoundSchemeKey).value_or("?"), "Tessan Strovel");
    // The user's choices survive the next start, which asks nothing.
    registry::WriteValue(startGrab, QString(), "mine.wav");
    // Unlike the sound, the scheme's label is written again at the next start, so this change does
    // not last.
    registry::WriteValue(kSoundSchemeKey, QString(), "renamed");
    {
        ScriptedPrompts prompts;
        RegisterSoundEvents();
    }
    EXPECT_EQ(registry::ReadValue(startGrab).value_or("?"), "mine.wav");
    EXPECT_EQ(registry::ReadValue(kSoundSchemeKey).value_or("?"), "Tessan Strovel");
    // These three calls have no expectation of their own; the test passes if they return.
    PlayEventSound("NotRegistered"); // nothing to play
    SetProcessPriority("high");      // not a priority name: nothing changes
    SetProcessPriority("Normal");
}

namespace {

// A project window that keeps grid, row height and sort order in the desktop.
class EventsWindow : public controls::Form, public DesktopWindow {
public:
    EventsWindow() : Form("frmEvents", controls::FormKind::MdiChild) {}
    void SaveGridLayout(const QString& keyBase) override {
        // One short entry is enough to show that SaveDesktop made this call, and with which key
        // base.
        WriteIni(gsDESKTOP_SECTION, keyBase + "_O", "0,1", gsUserIniFile);
    }
    int RowHeight() const override { return 300; }
    int SortColumn() const override { return 2; }
    bool SortAscending() const override { return false; }
};

} // namespace

class DesktopTest : public FolderTest {
protected:
    void SetUp() override { gsUserIniFile = folders.programFile("ADMIN.INI"); }
    void TearDown() override {
        if (events.Loaded())
            events.UnloadForm();
        gaFormOpen.fill(false);
        frmMDI().SetWindowState(controls::vbNormal);
        frmMDI().EnableProjectMenus(false);
        gsUserIniFile.clear();
    }
    QString Key(const char* key) { return ReadIni(gsDESKTOP_SECTION, key, "<none>", gsUserIniFile); }
    EventsWindow events;
};

TEST_F(DesktopTest, SavesTheMainWindowAndTheProjectWindowsWhenAProjectIsOpen) {
    MainWindowControls& w = frmMDI();
    WriteIni(gsDESKTOP_SECTION, "MainWindowPosition", "1,2,3,4", gsUserIniFile);
    w.EnableProjectMenus(false);
    w.SetWindowState(controls::vbMaximized);
    events.LoadForm();
    gaFormOpen[kFormEvents] = true;
    SaveDesktop();
    EXPECT_EQ(Key("MainWindowPosition"), "1,2,3,4") << "a maximised window keeps its normal place";
    EXPECT_EQ(Key("MainWindowState"), "2");
    EXPECT_EQ(Key("ShowTimeBar"), "YES");
    EXPECT_EQ(Key("AutoOpenEncoderStatusWindow"), "NO");
    EXPECT_EQ(Key("AutoOpenEventsWindow"), "<none>") << "no project: project windows untouched";

    // Nothing but the project menus changes between the two saves, so their state is what decides
    // whether the project windows are recorded.
    w.EnableProjectMenus(true);
    SaveDesktop();
    EXPECT_EQ(Key("AutoOpenEventsWindow"), "YES");
    EXPECT_EQ(Key("EventLogRowHeight"), "300");
    EXPECT_EQ(Key("EventLogGrid_O"), "0,1");
    EXPECT_EQ(Key("EventSortOrderColumn"), "2");
    EXPECT_EQ(Key("EventSortOrderAscending"), "False");
    EXPECT_EQ(Key("AutoOpenProductionWindow"), "NO");
    // A window that is not open is noted as NO, without a position.
    EXPECT_EQ(Key("ProductionPosition"), "<none>");
    EXPECT_EQ(Key("AutoOpenVTRollWindow"), "NO");
    EXPECT_EQ(Key("AutoOpenCDLWindow"), "NO");
}
