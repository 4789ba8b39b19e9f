/*
 * Runs the creating, opening, saving and closing of projects against real database files and
 * checks what they leave behind. A test queues the answers to the prompts it expects, makes the
 * call, and then compares the globals, the rows in the file, the recorded window calls or the
 * commands the unit received. Answers must be queued first because the dialogs come up inside the
 * call. Commands reach the emulator with a delay, so a full log is compared after a wait for the
 * expected number. The last test needs no fixture, as it works on tag arithmetic alone.
 */
#include "project_fixture.h"
#include "shell/frmproject.h"
#include "shell/projects.h"
#include "users/users_fixture.h"

#include <QDate>
#include <QFileInfo>

using namespace strovel;
using namespace strovel::test;

namespace {

class ProjectsTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The conversions are not part of these tests.
        gUpdateProject = [](const QString&) { return true; };
    }
    void TearDown() override {
        gUpdateProject = nullptr;
        ProjectTest::TearDown();
    }
    // The information window of a new project, closed with OK.
    void AcceptProjectInfo() {
        script.then("frmProject", [](controls::Form& form) { static_cast<frmProject&>(form).btnOK.SetValue(true); });
    }
    static void SetUserResolution(const QVariant& value) {
        gdbUser.Execute("UPDATE [General] SET [Resolution] = ?", {value});
    }
    // Waits (bounded) until the unit has been sent `n` commands.
    void WaitForUnit(size_t n) { EXPECT_TRUE(unit.waitForCommands(n)); }

    WindowScript script{prompts};
};

} // namespace

TEST_F(ProjectsTest, NewProjectStampsItsEventsAndConfiguresTheUnitBetweenSelectAndBroadcasting) {
    dao::Database master = gwsMain.OpenDatabase(gsMasterProjectPath);
    master.Execute("INSERT INTO [Events] ([Event ID], [VT Roll]) VALUES (10, 'A'), (255, 'B')");
    master.Close();
    gdbUser.Execute("UPDATE [General] SET [Facility Name] = 'LAB'");
    // Two dots show where the project name ends: at the first one, giving "Feature" and not
    // "Feature.one".
    const QString path = QDir(gsProjectDir).filePath("Feature.one.tsn");
    QStringList atEditor;
    // Takes the unit's log at the moment the editor opens, to prove that Select went out before it
    // and Sense Char and Broadcasting did not.
    windows.onShow["frmConfigDetail"] = [&] { atEditor = UnitLog(); };
    prompts.answerFile(path);
    AcceptProjectInfo();
    NewProject();

    const FileDialogRequest& asked = prompts.asked().at(0).fileRequest;
    EXPECT_EQ(asked.title, "Select a name for the new Tessan Strovel File");
    EXPECT_EQ(asked.fileName, "New Project");
    EXPECT_EQ(gsProjectFile, path);
    // The fixture's random value 0.25 times 65536 is 16384, hexadecimal 4000.
    EXPECT_EQ(gsProjectTag, "4000");
    EXPECT_EQ(frmMDI().Caption(), "Feature - Tessan Strovel");
    EXPECT_EQ(gaRecentProjects[0], path);
    EXPECT_FALSE(gbNewProject);
    // Each tag is the project tag plus the event ID as four hex digits: 10 gives 4000 and 000A,
    // 255 gives 4000 and 00FF. The master's rolls A and B are both replaced by 1, padded on the
    // left.
    EXPECT_EQ(Value(path, "SELECT [Tag] || ':' || [VT Roll] FROM [Events] ORDER BY [Event ID]"),
              "4000000A:       1|400000FF:       1");
    EXPECT_EQ(Value(path, "SELECT [Project Name] || ',' || [User ID] FROM [Project]"), "Feature,ADMIN");
    EXPECT_EQ(Value(path, "SELECT [User ID] || ',' || date([Transfer Date]) FROM [VT Rolls]"),
              "ADMIN," + QDate::currentDate().toString(Qt::ISODate));
    // The information window's OK sends the (empty) episode; then the configuration step.
    EXPECT_EQ(atEditor, QStringList({"Window 21 ", "Select"}));
    WaitForUnit(6);
    EXPECT_EQ(UnitLog(),
              QStringList({"Window 21 ", "Select", "Sense Char", "Broadcasting", "Window 21 ", "Window 22 LAB"}));
    EXPECT_EQ(windows.calls, QStringList({"unload frmConfigDetail", "show frmConfigDetail", "show frmStatus",
                                          "show frmEvents", "show frmProdSingle", "show frmVTRoll"}));
    EXPECT_TRUE(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Enabled());
    EXPECT_TRUE(frmMDI().panCapture.Enabled());
}

TEST_F(ProjectsTest, NewProjectOverAnExistingFileAsksAndBacksUpFirst) {
    const QString path = MakeProject("Old.tsn", "JANE");
    prompts.answerFile(path).answerMsgDialog("No", "Do you wish to overwrite it?");
    NewProject();
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_FALSE(QFile::exists(QDir(gsProjectDir).filePath("Old000_tsn.bak")));
    EXPECT_EQ(Value(path, "SELECT [User ID] FROM [Project]"), "JANE");

    prompts.answerFile(path).answerMsgDialog("Yes", "a backup copy will be made first");
    AcceptProjectInfo();
    NewProject();
    EXPECT_EQ(gsProjectFile, path);
    // The backup name is built from the old one, Old.tsn becoming Old000_tsn.bak. It still holds
    // JANE, while the new file belongs to the current user.
    EXPECT_EQ(Value(QDir(gsProjectDir).filePath("Old000_tsn.bak"), "SELECT [User ID] FROM [Project]"), "JANE");
    EXPECT_EQ(gsProjectOwner, "ADMIN");
}

TEST_F(ProjectsTest, OpeningTheOpenProjectOrCancellingDoesNothing) {
    const QString path = MakeProject("Pilot.tsn");
    OpenProject(path);
    ASSERT_EQ(gsProjectFile, path);
    // The stream stops before the file is opened, and again around the configuration editor.
    WaitForUnit(6);
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Select", "Sense Char", "Broadcasting", "Window 21 ", "Window 22 "}));
    windows.calls.clear();
    // The wait above has already taken in the six commands, so none of them can arrive late and
    // spoil the check for an empty log.
    unit.clearCommands();
    OpenProject(path);
    // An empty file name stands for a cancelled dialog, and the empty path passed next is what
    // makes OpenProject ask.
    prompts.answerFile("");
    OpenProject(QString());
    EXPECT_EQ(prompts.asked().back().title, "Select Tessan Strovel File");
    EXPECT_EQ(gsProjectFile, path);
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_TRUE(unit.commands().empty());
}

TEST_F(ProjectsTest, OpenProjectIsExclusiveUnlessTheSettingIsExactlyFalse) {
    const QString path = MakeProject("Pilot.tsn");
    // The comparison is case-sensitive: "False" shares the file, "false" still opens it
    // exclusively.
    for (const char* setting : {"false", "False"}) {
        SCOPED_TRACE(setting);
        WriteIni("General", "OpenProjectExclusive", setting, gsIniFile);
        // Opening the project that is already open does nothing, so the second pass needs this
        // close to take up the new setting. On the first pass it runs with no project open.
        CloseProject();
        OpenProject(path);
        ASSERT_EQ(gsProjectFile, path);
        // A second workspace plays another session. Whether the open or the update throws, the
        // write counts as refused; dbFailOnError makes a blocked update throw.
        dao::Workspace other("OTHER");
        bool written = true;
        try {
            dao::Database second = other.OpenDatabase(path);
            second.Execute("UPDATE [Project] SET [Comments] = 'x'", {}, dao::dbFailOnError);
            second.Close();
        } catch (const std::exception&) {
            written = false;
        }
        EXPECT_EQ(written, QString(setting) == "False");
    }
}

TEST_F(ProjectsTest, ResolutionConflicts) {
    // A "1" project against a program value of 0 asks to switch to high definition. OK shows the
    // options window, and the value it leaves decides: 1 opens the project, 0 still refuses it. An
    // unset program value also asks, yet a "0" project opens after Cancel, whereas a program value
    // of 1 refuses it.
    const struct {
        const char* project;   // first [Configuration] row's [Resolution]
        QVariant program;      // user database [General].[Resolution]
        const char* question;  // the conflict box's mode, "" for none
        const char* answer;    // "OK" or "Cancel"
        QVariant afterOptions; // what the options window leaves
        bool opens;
    } cases[] = {
        {"1", 0, "high definition", "Cancel", QVariant(), false},
        {"1", 0, "high definition", "OK", 0, false},
        {"1", 0, "high definition", "OK", 1, true},
        {"0", 1, "standard definition", "Cancel", QVariant(), false},
        {"0", 1, "standard definition", "OK", 0, true},
        {"0", QVariant(), "standard definition", "Cancel", QVariant(), true},
        {"1", 1, "", "", QVariant(), true},
        {"0", 0, "", "", QVariant(), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // The number keeps the file names apart, since MakeProject cannot overwrite. It also gives
        // the recent-list check below its meaning, as no earlier case used the same path.
        const QString path = MakeProject(QStringLiteral("P%1.tsn").arg(n++), "ADMIN", c.project);
        SetUserResolution(c.program);
        windows.calls.clear();
        if (*c.question) prompts.answerMsgDialog(c.answer, QString("Do you wish to switch Strovel to ") + c.question);
        const QVariant after = c.afterOptions;
        windows.onShow["frmOptions"] = [after] { SetUserResolution(after); };
        if (!c.opens) prompts.answerMsgDialog("OK", "Incorrect Project Video Resolution.");
        OpenProject(path);
        EXPECT_EQ(gsProjectFile, c.opens ? path : QString());
        EXPECT_EQ(gdbProject.IsOpen(), c.opens);
        EXPECT_EQ(windows.calls.contains("show frmOptions"), QString(c.answer) == "OK");
        EXPECT_EQ(gaRecentProjects[0] == path, c.opens);
        CloseProject();
    }
}

TEST_F(ProjectsTest, AnUnknownOwnerFallsBackAndIsWrittenBack) {
    AddUser("JANE", "Jane Doe", 0);
    AddUser("BOB", "Bob Smith", 0);
    // The first source that names a known user wins: the project's own User ID, then the telecine
    // operator's name, then the creator of the VT roll. So GONE with Jane Doe gives JANE although
    // the roll says BOB. With none left a prompt comes up, and Cancel gives ADMIN, who is signed
    // in.
    const struct {
        const char* owner;
        const char* operatorName;
        const char* rollCreator; // nullptr: no VT roll
        const char* expected;
    } cases[] = {
        {"BOB", "Jane Doe", "JANE", "BOB"},
        {"GONE", "Jane Doe", "BOB", "JANE"},
        {"GONE", "Nobody", "BOB", "BOB"},
        {"GONE", "Nobody", nullptr, "ADMIN"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString path = MakeProject(QStringLiteral("O%1.tsn").arg(n++), c.owner);
        dao::Database db = gwsMain.OpenDatabase(path);
        // Rolls are only updated or deleted below, never added, so the third case needs the master
        // to bring at least one.
        db.Execute("UPDATE [Project] SET [Telecine Operator] = ?", {QString(c.operatorName)});
        if (c.rollCreator)
            db.Execute("UPDATE [VT Rolls] SET [User ID] = ?", {QString(c.rollCreator)});
        else
            db.Execute("DELETE FROM [VT Rolls]");
        db.Close();
        if (!c.rollCreator) prompts.answerMsgDialog("Cancel", "There is no owner ID for project file (" + path + ")");
        OpenProject(path);
        EXPECT_EQ(gsProjectOwner, c.expected);
        CloseProject();
        EXPECT_EQ(Value(path, "SELECT [User ID] FROM [Project]"), c.expected);
    }
}

TEST_F(ProjectsTest, AFailedOpenLeavesNoProjectAndTheListAlone) {
    const QString held = MakeProject("Held.tsn");
    dao::Workspace other("OTHER");
    dao::Database holder = other.OpenDatabase(held, true);
    holder.Execute("UPDATE [Project] SET [Comments] = 'busy'");
    gaRecentProjects[0] = "/elsewhere/Last.tsn";
    prompts.answerMsgDialog("OK", "Error opening project file.");
    OpenProject(held);
    holder.Close();
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_FALSE(gdbProject.IsOpen());
    EXPECT_EQ(gaRecentProjects[0], "/elsewhere/Last.tsn");
    EXPECT_EQ(gaRecentProjects[1], "");
}

TEST_F(ProjectsTest, SaveAsCopiesToANewOwnerAndRefusesTheProjectItself) {
    AddUser("JANE", "Jane Doe", 0);
    const QString source = MakeProject("Source.tsn", "JANE");
    OpenProject(source);
    ASSERT_EQ(gsProjectFile, source);
    const QString sameThroughDots = gsProjectDir + "/../Projects/Source.tsn";
    const QString link = QDir(gsProjectDir).filePath("Link.tsn");
    ASSERT_TRUE(QFile::link(source, link));
    // Three spellings of one file, the last a link to it. Comparing the path text alone would miss
    // two of them, so the check has to find out which file is meant.
    for (const QString& self : {source, sameThroughDots, link}) {
        prompts.answerFile(self).answerMsgDialog("OK", "You can not save this project file to itself.");
        SaveProject();
        EXPECT_EQ(gsProjectFile, source);
    }

    const QString copy = QDir(gsProjectDir).filePath("Copy.tsn");
    prompts.answerFile(copy);
    SaveProject();
    EXPECT_EQ(gsProjectFile, copy);
    EXPECT_EQ(gsProjectOwner, "ADMIN");
    EXPECT_EQ(gaRecentProjects[0], copy);
    EXPECT_EQ(gaRecentProjects[1], source);
    EXPECT_EQ(Value(source, "SELECT [User ID] FROM [Project]"), "JANE");
}

TEST_F(ProjectsTest, CloseProjectUnloadsTheProjectsWindowsAndResetsTheMainWindow) {
    const QString path = MakeProject("Pilot.tsn");
    OpenProject(path);
    ASSERT_EQ(gsProjectFile, path);
    // frmCDL was never shown here; setting its flag is enough for the close to unload it.
    gaFormOpen[kFormCDL] = true;
    frmMDI().mnuToolsSaveDesktopOnExit.SetChecked(true);
    windows.calls.clear();
    CloseProject();
    // SaveDesktop has to come first because it records which windows are open, and the unloads
    // change that. The status window does not belong to the project and stays.
    EXPECT_EQ(windows.calls, QStringList({"SaveDesktop", "unload frmConfigDetail", "unload frmVTRoll",
                                          "unload frmEvents", "unload frmProdSingle", "unload frmCDL"}));
    EXPECT_TRUE(gaFormOpen[kFormStatus]);
    MainWindowControls& w = frmMDI();
    EXPECT_EQ(w.Caption(), "Tessan Strovel");
    EXPECT_FALSE(w.mnuFileCloseProject.Enabled());
    EXPECT_FALSE(w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).Enabled());
    EXPECT_EQ(w.panCapture.Text(), "No Capture");
    EXPECT_FALSE(w.panCapture.Enabled());
    EXPECT_FALSE(gdbProject.IsOpen());
    EXPECT_EQ(gsProjectFile, "");
}

TEST(ProjectTags, FourHexDigitsRoundedHalfToEven) {
    // Ties go to the even number: 0.5 gives 0, while 1.5 and 2.5 both give 2. 65535.5 rounds to
    // 65536, hexadecimal 10000, of which only the last four digits remain. Dividing by 65536 in
    // the loop is exact for these doubles, so a tie stays a tie.
    const struct {
        double product; // r x 65536
        const char* tag;
    } cases[] = {{0, "0000"}, {0.5, "0000"}, {1.5, "0002"}, {2.5, "0002"}, {43981.2, "ABCD"}, {65535.5, "0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProjectTag(c.product / 65536.0), c.tag) << c.product;
    EXPECT_EQ(EventTag("ABCD", 0x1F), "ABCD001F");
}
