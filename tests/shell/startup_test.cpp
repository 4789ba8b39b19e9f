#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

#include "devicelink/link_state.h"
#include "shell/settings_bootstrap.h"
#include "startup_fixture.h"
#include "users/frmlogin.h"

using namespace strovel;
using namespace strovel::test;

namespace {

QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(StartupTest, CreatedSettingsFilesMatchTheirGoldenFiles) {
    gsIniFile = ProgramIni();
    CreateProgramIni(gsIniFile, 10);
    CreateUserIni(folders.programFile("User.INI"));
    EXPECT_EQ(FileText(gsIniFile), FileText(TestDataPath("shell/Strovel.ini")));
    EXPECT_EQ(FileText(folders.programFile("User.INI")), FileText(TestDataPath("shell/User.INI")));
    // An existing file is never recreated.
    WriteIni("General", "LogLevel", "15", gsIniFile);
    CreateProgramIni(gsIniFile, 10);
    EXPECT_EQ(ReadIni("General", "LogLevel", "", gsIniFile), "15");
}

TEST_F(StartupTest, SettingsValuesAsTheStartReadsThem) {
    struct Case {
        bool iniExists;
        QString commandLine;
        QString level;
    };
    const Case levels[] = {{false, "LogLevel=15", "15"},
                           {false, "x loglevel=20 y", "20"},
                           {false, "", " 10"},
                           {true, "LogLevel=15", "10"}};
    gsIniFile = ProgramIni();
    for (const Case& c : levels) {
        QFile::remove(gsIniFile);
        if (c.iniExists) WriteIni("Other", "Key", "1", gsIniFile);
        EXPECT_EQ(StartLogLevelText(c.iniExists, c.commandLine), c.level) << qPrintable(c.commandLine);
    }
    const std::pair<QString, QString> folders_[] = {
        {".\\Data", "/prog/Data/"}, {"  ", ""}, {"/srv/projects", "/srv/projects/"}, {"./x/", "/prog/x/"}};
    for (const auto& [value, expected] : folders_)
        EXPECT_EQ(NormaliseFolderSetting(value, "/prog"), expected) << qPrintable(value);
}

TEST_F(StartupTest, QuietStartWritesBackAndLoadsTheMainWindow) {
    PrepareQuietStart("[Communications]\nACK Timeout=-5\nRetry Max=abc\n[Directories]\nProjectDir=.\\Data\n"
                      "ReportsDir=\n");
    ASSERT_EQ(RunMain(), -1);
    const QString ini = ProgramIni();
    // Written with the blank before the digits (the reader trims it).
    EXPECT_TRUE(FileText(ini).contains("ACK Timeout= 100\n"));
    EXPECT_TRUE(FileText(ini).contains("Retry Max= 0\n"));
    EXPECT_EQ(ReadIni("Directories", "ProjectDir", "", ini), folders.programFolder() + "/Data/");
    EXPECT_EQ(ReadIni("Directories", "ReportsDir", "x", ini), "");
    EXPECT_EQ(giAckTimeout, 100);
    EXPECT_EQ(gsUserID, "ADMIN");
    EXPECT_TRUE(gbAdministrator);
    EXPECT_TRUE(QFile::exists(folders.programFile("User.INI")));
    EXPECT_FALSE(QFile::exists(folders.programFile("ADMIN.INI"))) << "a per-user INI gets no headers";

    // The window's load with empty user settings.
    MainWindowControls& w = frmMDI();
    EXPECT_TRUE(w.Loaded());
    EXPECT_TRUE(gaFormOpen[kFormMDI]);
    EXPECT_EQ(w.WindowState(), controls::vbMaximized);
    EXPECT_TRUE(w.panTimeBar.Visible() && w.mnuViewTimeBar.Checked());
    EXPECT_TRUE(w.panStatus.Visible() && w.mnuViewStatusBar.Checked());
    EXPECT_FALSE(w.mnuViewEncoderStatus.Checked());
    EXPECT_TRUE(w.mnuToolsRemote.Checked());
    EXPECT_TRUE(w.mnuToolsSaveDesktopOnExit.Checked());
    EXPECT_TRUE(w.mnuToolsDbgComm.Enabled());
    EXPECT_EQ(w.mnuToolsDbgComm.Tag(), "True");
    EXPECT_FALSE(w.mnuToolsTelnet.Enabled());
    EXPECT_FALSE(w.mnuFileNewDeva.Enabled());
    EXPECT_FALSE(w.mnuFileCloseProject.Enabled());
    EXPECT_TRUE(w.mnuFileSecurity.Enabled());
    EXPECT_EQ(w.KKMissingTimer.Interval(), 10000);
    EXPECT_EQ(w.KKMissingTimer.Tag(), "10000");
    EXPECT_EQ(w.panUser.Text(), "ADMIN");
    EXPECT_EQ(w.mnuHelpAbout.Caption(), "&About Tessan Strovel...");
    EXPECT_EQ(RemoteLink().control().TraceMode(), 10);
    EXPECT_EQ(RemoteLink().control().TraceFile(), folders.programFile("Remote.log"));
    EXPECT_EQ(RemoteLink().control().AllowedPeers(), "127.0.0.1");
    EXPECT_EQ(w.panRes.Text(), "SD");

    EXPECT_EQ(Exit(), 0);
    EXPECT_FALSE(gaFormOpen[kFormMDI]);
    EXPECT_FALSE(gdbUser.IsOpen());
    EXPECT_EQ(ReadIni("General", "ShowChangeDeviceWarnings", "", folders.programFile("ADMIN.INI")), "True");
    EXPECT_EQ(ReadIni("Remote", "Trace mode", "", ini), "10");
    EXPECT_TRUE(LogText().trimmed().endsWith(" Normal End"));
}

TEST_F(StartupTest, StartEnds) {
    // Another copy holds the lock: the box and the end, before any settings file exists.
    {
        QDir().mkpath(AppDataFolder());
        QLockFile other(AppDataFolder() + "/Strovel.lock");
        ASSERT_TRUE(other.tryLock(0));
        registry::WriteValue(kSoundSchemeKey, QString(), "x");
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "Tessan Strovel is already running.");
        EXPECT_EQ(RunMain(), 0);
        EXPECT_FALSE(QFile::exists(ProgramIni()));
    }
    // The login window cancelled.
    {
        PrepareQuietStart();
        WriteIni("General", "DefaultUser", "true", ProgramIni()); // not exactly "True": the window opens
        ScriptedPrompts prompts;
        prompts.answerWindow("frmLogin", [](ModalWindow& window) {
            static_cast<frmLogin*>(controls::FormOfModalWindow(window))->btnCancel.SetValue(true);
            return 0;
        });
        EXPECT_EQ(RunMain(), 0);
        EXPECT_TRUE(LogText().contains("Cancel User login, terminating program"));
        TearDown();
        gfnEndProgram = [this](int code) { endCode = code; };
    }
    // A system database older than the program needs; then a user database that needs converting.
    struct Case {
        const char* file;
        const char* message;
        const char* logLine;
    };
    const Case old[] = {
        {"TsanSys.mdb", "The version of your system configuration file", "We don't have the latest system database"},
        {"TsanUser.mdb", "You will need to update your user configuration file", "database then stop the program"},
    };
    for (const Case& c : old) {
        PrepareQuietStart();
        CopyMaster("TsanSys.mdb", "TsanSys.mdb");
        {
            dao::Workspace ws("T");
            dao::Database db = ws.OpenDatabase(folders.programFile(c.file));
            db.Execute("UPDATE [General] SET [Database Version] = '3.1.0'");
            db.Close();
        }
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", c.message);
        EXPECT_EQ(RunMain(), 1) << c.file;
        EXPECT_TRUE(LogText().contains(c.logLine)) << c.file;
        TearDown();
        gfnEndProgram = [this](int code) { endCode = code; };
    }
}
