/*
 * Drives creating and opening daily files, and showing the project configuration, through scripted
 * prompts. A test queues the file answer, calls the shell function, then checks the state it
 * leaves: gsDailyFile, gdbDaily, the DailyDir entry in the ini file, the menu item and the
 * recorded window calls. Answers are used in the order queued, so they must be set before the call
 * that asks for them.
 */
#include "platform/paths.h"
#include "project_fixture.h"
#include "shell/daily_files.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class DailyFilesTest : public ProjectTest {
protected:
    QString DailyDir() { return ReadIni("Directories", "DailyDir", "", gsIniFile); }
    // A daily-roll file of the given version in its own folder.
    QString MakeDaily(const QString& folder, const QString& name, const QString& version = QString()) {
        // QFile::copy neither creates folders nor overwrites a file, so the folder comes first and
        // a test needs a different path for each file.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(QFile::copy(gsMasterDailyPath, path));
        // The copy takes over the master's permissions; a read-only master would make the version
        // update below fail.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!version.isEmpty()) {
            dao::Database db = gwsMain.OpenDatabase(path);
            db.Execute("UPDATE [General] SET [Database Version] = ?", {version});
            db.Close();
        }
        return path;
    }
};

} // namespace

TEST_F(DailyFilesTest, NewDailyRollStartsInTheDailyFolderAndRemembersTheChoice) {
    const QString rolls = folders.programFile("rolls");
    QDir().mkpath(rolls);
    const QString path = rolls + "/Day1.dly";
    prompts.answerFile(path);
    NewDailyFile();
    const FileDialogRequest& asked = prompts.asked().at(0).fileRequest;
    EXPECT_EQ(asked.title, "Select a name for the new Daily File");
    EXPECT_EQ(asked.initialDir, ProgramFolder() + "/Projects");
    EXPECT_EQ(asked.fileName, "New Daily");
    EXPECT_EQ(gsDailyFile, path);
    EXPECT_TRUE(gdbDaily.IsOpen());
    EXPECT_EQ(DailyDir(), rolls + "/");
    EXPECT_EQ(windows.calls, QStringList({"show frmProduction"}));
    EXPECT_TRUE(frmMDI().mnuFileCloseDaily.Enabled());
    EXPECT_EQ(Value(path, "SELECT [Database Version] FROM [General]"), "0001.0005.0027");

    // Showing the production window again reuses the open file and the open window.
    windows.calls.clear();
    ShowProductionWindow();
    EXPECT_EQ(windows.calls, QStringList({"show frmProduction"}));
    EXPECT_TRUE(gdbDaily.IsOpen());
}

TEST_F(DailyFilesTest, CancelKeepsTheOpenFileAndARefusedFileLeavesNoneOpen) {
    const QString current = MakeDaily(folders.programFile("a"), "Current.dly");
    const QString old = MakeDaily(folders.programFile("b"), "Old.dly", "0001.0001.0000");
    prompts.answerFile(current);
    OpenDailyFile();
    ASSERT_EQ(gsDailyFile, current);

    // An empty answer stands for Cancel. The first one is request 1, after request 0 opened
    // Current.dly, hence the at(1) checks below.
    prompts.answerFile("");
    OpenDailyFile();
    prompts.answerFile("");
    NewDailyFile();
    EXPECT_EQ(prompts.asked().at(1).fileRequest.initialDir, folders.programFile("a"));
    EXPECT_EQ(prompts.asked().at(1).title, "Select Tessan Strovel File");
    EXPECT_EQ(gsDailyFile, current);
    EXPECT_TRUE(gdbDaily.IsOpen());

    windows.calls.clear();
    gUpdateDaily = [](const QString&) { return false; }; // the conversion refuses the file
    prompts.answerFile(old);
    OpenDailyFile();
    gUpdateDaily = nullptr;
    EXPECT_EQ(gsDailyFile, "");
    EXPECT_FALSE(gdbDaily.IsOpen());
    // The refused file's folder is remembered even though no file is open afterwards.
    EXPECT_EQ(DailyDir(), folders.programFile("b") + "/");
    EXPECT_FALSE(frmMDI().mnuFileCloseDaily.Enabled());
    ShowProductionWindow();
    // The list was cleared before the refused open, so it covers that call as well as
    // ShowProductionWindow.
    EXPECT_EQ(windows.calls, QStringList({"unload frmProduction", "show frmProdSingle"}));
}

TEST_F(DailyFilesTest, ProjectConfigurationIsShownBetweenSelectAndBroadcasting) {
    QStringList atEditor;
    windows.onShow["frmConfigDetail"] = [&] {
        atEditor = UnitLog();
        EXPECT_TRUE(gbProjectConfig);
        EXPECT_FALSE(gbAddConfig);
    };
    // Set beforehand so that the check inside the editor proves the call clears it.
    gbAddConfig = true;
    ShowProjectConfiguration();
    // The log copied while the editor was up holds Select alone; the other two commands follow
    // once it has closed.
    EXPECT_EQ(atEditor, QStringList({"Select"}));
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Sense Char", "Broadcasting"}));
}
