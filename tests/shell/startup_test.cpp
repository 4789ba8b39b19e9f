/*
 * Checks how the program starts and ends, from the first settings files to the unit's broadcast
 * and back to a stopped unit. Most tests prepare a program folder through the fixture, queue the
 * answers to the boxes they expect, call RunMain in this process and then look at the INI files,
 * globals, log and emulator commands. RunMain gives -1 when the start returned and the end code
 * otherwise. Two tests run the built program as a child process for SIGTERM and see it through its
 * log, the emulator and its exit state. Globals outlive a start, so tests that loop over starts
 * call TearDown between them.
 */
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QUdpSocket>
#include <csignal>
#include <gtest/gtest.h>

#include "devicelink/link_state.h"
#include "platform/pump.h"
#include "shell/frmmdi.h"
#include "shell/settings_bootstrap.h"
#include "shell/window_hooks.h"
#include "startup_fixture.h"
#include "support/old_layouts.h"
#include "support/scoped_value.h"
#include "users/frmlogin.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// A file that cannot be opened reads as empty text, just like an empty one.
QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Starts the built program offscreen on the prepared program folder.
void StartProgram(QProcess& program) {
    // The child gets a copy of the test's own environment with one variable changed, so whatever
    // this process has set there reaches the program too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/strovel");
    // Returns before the program is known to run; callers follow up with waitForStarted.
    program.start();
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
    // The 15 written above is the mark: a second creation from the argument 10 would lose it.
    CreateProgramIni(gsIniFile, 10);
    EXPECT_EQ(ReadIni("General", "LogLevel", "", gsIniFile), "15");
}

TEST_F(StartupTest, SettingsValuesAsTheStartReadsThem) {
    struct Case {
        bool iniExists;
        QString commandLine;
        QString level;
    };
    // The command line counts only while there is no INI: its LogLevel is found in any case and
    // between other words, and without one the level is " 10", with the blank. In the last row the
    // INI exists, so LogLevel=15 is ignored and the level is "10".
    const Case levels[] = {{false, "LogLevel=15", "15"},
                           {false, "x loglevel=20 y", "20"},
                           {false, "", " 10"},
                           {true, "LogLevel=15", "10"}};
    gsIniFile = ProgramIni();
    for (const Case& c : levels) {
        QFile::remove(gsIniFile);
        // An unrelated key makes the INI exist without giving it a LogLevel.
        if (c.iniExists) WriteIni("Other", "Key", "1", gsIniFile);
        EXPECT_EQ(StartLogLevelText(c.iniExists, c.commandLine), c.level) << qPrintable(c.commandLine);
    }
    // A leading dot stands for the program folder, backslashes become slashes and a closing slash
    // is added, so ".\Data" under /prog gives "/prog/Data/". A setting of blanks only becomes
    // empty rather than "/", and an absolute path keeps its place.
    const std::pair<QString, QString> folders_[] = {
        {".\\Data", "/prog/Data/"}, {"  ", ""}, {"/srv/projects", "/srv/projects/"}, {"./x/", "/prog/x/"}};
    for (const auto& [value, expected] : folders_)
        EXPECT_EQ(NormaliseFolderSetting(value, "/prog"), expected) << qPrintable(value);
}

TEST_F(StartupTest, QuietStartReachesBroadcastAndExitStopsTheUnit) {
    // One relative and one empty folder: the start writes the first back to the INI as a full path
    // and leaves the second empty.
    PrepareLinkedStart("[Directories]\nProjectDir=.\\Data\nReportsDir=\n");
    // The unit streams the video time code 01:56:34:12 (BCD, frames first).
    for (const auto& [offset, value] : {std::pair{7, 0x12}, {8, 0x34}, {9, 0x56}, {10, 0x01}})
        unit.setPacketByte(offset, static_cast<uint8_t>(value));
    ASSERT_EQ(RunMain(), -1);
    const QString ini = ProgramIni();
    EXPECT_EQ(ReadIni("Directories", "ProjectDir", "", ini), folders.programFolder() + "/Data/");
    // The default "x" tells an empty value from a missing key, which would read as "x".
    EXPECT_EQ(ReadIni("Directories", "ReportsDir", "x", ini), "");
    EXPECT_EQ(ReadIni("Communications", "ACK Timeout", "", ini), QString::number(kPatientAnswerMs));

    // The link: "Select", broadcast block 0, then "Broadcasting"; the stream reaches the time bar.
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);
    EXPECT_EQ(gsCommPorts, QList<int>{1});
    EXPECT_EQ(gsConfigCaption, "? ? ?");
    const auto commands = unit.commands();
    // The first 0x20 command divides the list. A 0x21 must come before it and a 0x22 after it, so
    // the checks cover the order and not just the presence of the three.
    const auto block = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.cmd == 0x20; });
    // Stops the test here, because the next line dereferences the iterator.
    ASSERT_NE(block, commands.end());
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(block->data.mid(0, 3), QByteArray("\xFF\0\0", 3)) << "block 0";
    EXPECT_TRUE(std::any_of(commands.begin(), block, [](const auto& c) { return c.cmd == 0x21; }));
    EXPECT_TRUE(std::any_of(block, commands.end(), [](const auto& c) { return c.cmd == 0x22; }));
    MainWindowControls& w = frmMDI();
    // The time code arrives with the stream, some time after the start has returned, so the test
    // waits for it. Labels run from hours to frames, the reverse of the packet: byte 10 (0x01)
    // shows in label 0 as "01" and byte 7 (0x12) in label 3 as "12".
    EXPECT_TRUE(
        WaitUntil([&w] { return w.lblVideoTC(0).Caption() == "01" && w.lblVideoTC(3).Caption() == "12"; }))
        << qPrintable(w.lblVideoTC(0).Caption() + w.lblVideoTC(1).Caption() + w.lblVideoTC(2).Caption() +
                      w.lblVideoTC(3).Caption());
    EXPECT_EQ(w.lblVideoTC(1).Caption(), "56");
    EXPECT_EQ(w.btnDevices(0).Value(), 1);
    EXPECT_EQ(gsUserID, "ADMIN");
    EXPECT_TRUE(gbAdministrator);
    EXPECT_TRUE(QFile::exists(folders.programFile("User.INI")));
    EXPECT_FALSE(QFile::exists(folders.programFile("ADMIN.INI"))) << "a per-user INI gets no headers";

    // The window's load with empty user settings.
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

    // The status window open at the exit is saved as open: the desktop is saved before the windows close.
    w.mnuViewEncoderStatus.SetChecked(true);
    ShowEncoderStatusWindow();
    ASSERT_TRUE(gaFormOpen[kFormStatus]);
    // Set to NO just before the exit, so that the YES read afterwards can only come from the save
    // during the exit.
    WriteIni("Desktop", "AutoOpenEncoderStatusWindow", "NO", folders.programFile("ADMIN.INI"));

    // The start has already sent a 0x21, so the list is emptied first; the count below then
    // belongs to the exit alone.
    unit.clearCommands();
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(ReadIni("Desktop", "AutoOpenEncoderStatusWindow", "", folders.programFile("ADMIN.INI")), "YES");
    EXPECT_GE(unit.commandCount(0x21), 1) << "the unit's stream is stopped";
    EXPECT_FALSE(w.Comm1.portOpen());
    EXPECT_FALSE(gaFormOpen[kFormMDI]);
    EXPECT_FALSE(gdbUser.IsOpen());
    // The exit saves to two places: this user setting goes to ADMIN.INI, the remote trace mode to
    // the program INI.
    EXPECT_EQ(ReadIni("General", "ShowChangeDeviceWarnings", "", folders.programFile("ADMIN.INI")), "True");
    EXPECT_EQ(ReadIni("Remote", "Trace mode", "", ini), "10");
    EXPECT_TRUE(LogText().trimmed().endsWith(" Normal End"));
}

// Several starts that must end early, run one after the other in one test. A held lock and a
// cancelled login end with code 0, a database that is too old with code 1.
TEST_F(StartupTest, StartEnds) {
    // Another copy holds the lock: the box and the end, before any settings file exists.
    {
        // PrepareQuietStart, which otherwise makes this folder, is not used here, and the lock
        // file needs the folder to exist.
        QDir().mkpath(AppDataFolder());
        // Released by its destructor at the end of this block, which lets the next start take the
        // lock.
        QLockFile other(AppDataFolder() + "/Strovel.lock");
        ASSERT_TRUE(other.tryLock(0));
        registry::WriteValue(kSoundSchemeKey, QString(), "x");
        // The running copy's log stays where it is, as it is.
        QFile log(AppDataFolder() + "/Strovel.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("the running copy's line\n");
        log.close();
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "Tessan Strovel is already running.");
        EXPECT_EQ(RunMain(), 0);
        EXPECT_FALSE(QFile::exists(ProgramIni()));
        EXPECT_EQ(LogText(), "the running copy's line\n");
        EXPECT_FALSE(QFile::exists(AppDataFolder() + "/Strovel_bak.log"));
        // The next parts search the log at this same path for their own lines.
        QFile::remove(log.fileName());
    }
    // The login window cancelled.
    {
        // Two unusable link settings: -5 comes back as 100 and abc as 0, as the checks on the INI
        // text below show.
        PrepareQuietStart("[Communications]\nACK Timeout=-5\nRetry Max=abc\n");
        WriteIni("General", "DefaultUser", "true", ProgramIni()); // not exactly "True": the window opens
        // The user database (password hashes) is made from its master, readable by its owner only.
        QFile::remove(folders.programFile("TsanUser.mdb"));
        ScriptedPrompts prompts;
        prompts.answerWindow("frmLogin", [](ModalWindow& window) {
            // The answer is registered for frmLogin, which makes the cast valid; setting the
            // button's value acts as the user's click on Cancel.
            static_cast<frmLogin*>(controls::FormOfModalWindow(window))->btnCancel.SetValue(true);
            return 0;
        });
        EXPECT_EQ(RunMain(), 0);
        EXPECT_TRUE(LogText().contains("Cancel User login, terminating program"));
        // The mask keeps just the read bits of group and others, so the owner's rights play no
        // part in the comparison.
        EXPECT_EQ(QFile(folders.programFile("TsanUser.mdb")).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  QFileDevice::Permissions());
        // The link settings were written back before the login, with the blank before the digits.
        EXPECT_TRUE(FileText(ProgramIni()).contains("ACK Timeout= 100\n"));
        EXPECT_TRUE(FileText(ProgramIni()).contains("Retry Max= 0\n"));
        EXPECT_EQ(giAckTimeout, 100);
        // Closes the databases, frees the lock and clears the globals for the next start. TearDown
        // also empties the end hook and the conversion hooks, which is why both are set again
        // right after it.
        TearDown();
        gfnEndProgram = [this](int code) { endCode = code; };
        InstallFileConversions();
    }
    // A system database older than the program needs; then a user database that needs converting.
    struct Case {
        const char* file;
        const char* message;
        const char* logLine;
    };
    // Each row names the database that is made too old, a part of the box shown for it and a part
    // of the line it leaves in the log.
    const Case old[] = {
        {"TsanSys.mdb", "The version of your system configuration file", "We don't have the latest system database"},
        {"TsanUser.mdb", "You will need to update your user configuration file", "database then stop the program"},
    };
    // The user database's conversion is declined.
    for (const Case& c : old) {
        PrepareQuietStart();
        // PrepareQuietStart renews the user database but not the system one. Without this copy the
        // old version set by the first row would end the second row's start as well, before its
        // own case is reached.
        CopyMaster("TsanSys.mdb", "TsanSys.mdb");
        {
            // The inner block closes the database and its workspace before the start opens the
            // same file.
            dao::Workspace ws("T");
            dao::Database db = ws.OpenDatabase(folders.programFile(c.file));
            db.Execute("UPDATE [General] SET [Database Version] = '3.1.0'");
            db.Close();
        }
        ScriptedPrompts prompts;
        // The user database brings two boxes, so the answer to the conversion question is queued
        // ahead of the message that follows the refusal.
        if (QString(c.file) == "TsanUser.mdb") prompts.answerMsgDialog("Cancel", "needs to be converted");
        prompts.answerMsgDialog("OK", c.message);
        EXPECT_EQ(RunMain(), 1) << c.file;
        EXPECT_TRUE(LogText().contains(c.logLine)) << c.file;
        TearDown();
        gfnEndProgram = [this](int code) { endCode = code; };
        InstallFileConversions();
    }
}

TEST_F(StartupTest, PortTheScanDidNotFindOpensTheOptionsWindow) {
    // The scan finds COM12 only; the device is on COM2, whose number is no port of the scan even
    // though "2" is a digit of "12".
    PrepareLinkedStart();
    const QString ini = ProgramIni();
    // Raises the scan from one port to COM1 through COM12. The loop below gives the first eleven a
    // path that does not exist, leaving COM12 as the one port that can be opened.
    WriteIni("Communications", "Ports", "12", ini);
    for (int n = 1; n <= 11; ++n)
        WriteIni("Serial Ports", QStringLiteral("COM%1").arg(n), folders.programFile("no-such-port"), ini);
    WriteIni("Serial Ports", "COM12", unit.serialDevice(), ini);
    {
        dao::Workspace ws("T");
        dao::Database db = ws.OpenDatabase(folders.programFile("TsanUser.mdb"));
        // PrepareLinkedStart put the device on COM1.
        db.Execute("UPDATE Devices SET [Com Port] = 2 WHERE ID = 1");
        db.Close();
    }
    int optionsShown = 0;
    // Replaces the options window for the length of this test and puts the former hook back when
    // the scope ends. The counter is declared first because the lambda holds a reference to it.
    ScopedValue options(gOptionsWindow.show, WindowHook([&] {
                            ++optionsShown;
                            EXPECT_TRUE(gsCommPorts.isEmpty()) << "the options window scans again";
                            EXPECT_EQ(frmMDI().btnDevices(0).Tag(), "0");
                        }));
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "Selected Comm port is not available.");
    // A missing port does not end the program: the start returns normally after the options window
    // was shown.
    EXPECT_EQ(RunMain(), -1);
    EXPECT_EQ(optionsShown, 1);
    EXPECT_FALSE(frmMDI().Comm1.portOpen());
    // A link begins with a 0x21 ahead of block 0, so a count of zero shows that none was begun.
    EXPECT_EQ(unit.commandCount(0x21), 0) << "no link was opened to the unit";
}

TEST_F(StartupTest, NoSerialPortWithoutNetworkingEndsTheStart) {
    PrepareLinkedStart();
    // PrepareLinkedStart scans COM1 alone and switches networking off, so with this path no way to
    // a unit is left.
    WriteIni("Serial Ports", "COM1", folders.programFile("no-such-port"), ProgramIni());
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "There are no available Comm ports.");
    EXPECT_EQ(RunMain(), 1);
    EXPECT_TRUE(LogText().contains("No available Comm ports.  Shut down"));
}

// The built program as a process: it reaches the unit's broadcast and ends on SIGTERM, as at the
// end of the desktop session, through its shut-down.
TEST_F(StartupTest, ProgramProcessReachesBroadcastAndEndsOnSigterm) {
    PrepareLinkedStart();
    // The remote link would listen on its fixed port, which another copy may hold.
    WriteIni("Desktop", "ActivateRemote", "NO", folders.programFile("ADMIN.INI"));
    QProcess program;
    StartProgram(program);
    ASSERT_TRUE(program.waitForStarted(kStallMs));
    // Polls every 50 ms until the condition holds, the time runs out or the program ends, so a
    // program that dies early does not cost the full wait. The condition is tested once more at
    // the end to count a change made during the last sleep.
    const auto waitFor = [&](const std::function<bool()>& condition) {
        QDeadlineTimer deadline(kStallMs);
        while (!condition() && !deadline.hasExpired() && program.state() == QProcess::Running)
            QThread::msleep(50);
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return unit.streaming(); })) << program.readAllStandardError().toStdString();
    // Drops the 0x21 sent while the link was opened, leaving what the shut-down sends.
    unit.clearCommands();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kStallMs));
    // A process that the signal itself had killed would be reported as CrashExit; NormalExit with
    // code 0 means that the program handled SIGTERM and ended by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_GE(unit.commandCount(0x21), 1) << "the unit's stream is stopped";
    EXPECT_TRUE(LogText().trimmed().endsWith(" Normal End"));
}

// SIGTERM while a start-up box waits for an answer (here the question for a previous install,
// with no user database and no master): the program ends as the session's end otherwise ends it.
TEST_F(StartupTest, ProgramProcessEndsOnSigtermWhileAStartUpBoxIsOpen) {
    PrepareQuietStart();
    // Has to follow PrepareQuietStart, which has just copied the user database into place.
    QFile::remove(folders.programFile("TsanUser.mdb"));
    QFile::remove(folders.programFile("TsanUsrM.mdb"));
    QProcess program;
    StartProgram(program);
    ASSERT_TRUE(program.waitForStarted(kStallMs));
    QDeadlineTimer deadline(kStallMs);
    // The log line is the sign from outside that the start has come to the question; a signal sent
    // earlier would test a different moment.
    while (!LogText().contains("Checking for upgrade version") && !deadline.hasExpired() &&
           program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(LogText().contains("Checking for upgrade version")) << LogText().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << "the box waits for its answer";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kStallMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(LogText().trimmed().endsWith(" Normal End")) << LogText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + "/Strovel.lock")) << "the instance lock is released";
}

// An older user database at start: the conversion is asked about before anyone logs in, because the old
// passwords cannot be checked; afterwards every user logs in with a blank password.
TEST_F(StartupTest, AnOlderUserDatabaseIsConvertedBeforeTheLogin) {
    struct Case {
        const char* answer;
        bool loginWindow; // DefaultUser is not True
    };
    // The refused conversion needs one row only, since that start ends before any login.
    const Case cases[] = {{"OK", true}, {"OK", false}, {"Cancel", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.loginWindow ? " login window" : " default user"));
        PrepareQuietStart();
        const QString ini = ProgramIni();
        if (c.loginWindow) WriteIni("General", "DefaultUser", "No", ini);
        // With neither network nor serial port, a start that gets past the login ends at the box
        // about Comm ports, a fixed point to check from.
        WriteIni("Communications", "NetEnabled", "False", ini);
        WriteIni("Serial Ports", "COM1", folders.programFile("no-such-port"), ini);
        // Takes the place of the current user database that PrepareQuietStart copied, so it has to
        // come after it.
        MakeOldUser(folders.programFile("TsanUser.mdb"));
        ScriptedPrompts prompts;
        prompts.answerMsgDialog(c.answer, "needs to be converted");
        // An accepted conversion leads through the release notice, the list of users, the login
        // window if there is one, and the missing ports. After a refusal a single message follows.
        if (QString(c.answer) == "OK") {
            prompts.answerMsgDialog("OK", "precedes the original release")
                .answerMsgDialog("OK", "ADMIN, JDOE");
            if (c.loginWindow)
                prompts.answerWindow("frmLogin", [](ModalWindow& window) {
                    auto* login = static_cast<frmLogin*>(controls::FormOfModalWindow(window));
                    login->txtUserID.SetText("ADMIN");
                    login->txtPassword.SetText("");
                    login->btnOK.SetValue(true);
                    return 0;
                });
            prompts.answerMsgDialog("OK", "There are no available Comm ports.");
        } else {
            prompts.answerMsgDialog("OK", "You will need to update your user configuration file");
        }
        EXPECT_EQ(RunMain(), 1);
        // Accepted and refused conversions both end with code 1, so the end code cannot tell them
        // apart; that no queued answer is left over shows that the expected boxes really appeared.
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(gsUserID, QString(c.answer) == "OK" ? "ADMIN" : "");
        EXPECT_EQ(QFile::exists(folders.programFile("TsanUser000_mdb.bak")), QString(c.answer) == "OK");
        // A backup left by an accepted row would make the check of the refused row fail.
        QFile::remove(folders.programFile("TsanUser000_mdb.bak"));
        TearDown();
        // A complete new set-up renews the master files and the hooks. After the last row it also
        // leaves the fixture in the state from which the framework's own TearDown starts.
        SetUp();
    }
}

namespace {

// Ports another copy of the program holds at the start: a message names the link and the port and
// how to switch it off, and the start goes on to the unit's broadcast.
class TakenPortStartTest : public StartupTest {
protected:
    // Queues the answer, runs the start and requires that it still reaches the broadcast. The
    // advice is looked for in the first box asked, so the list is checked for being empty before
    // front() is used.
    void StartAndExpect(const QString& message, const QString& advice) {
        prompts.answerMsgDialog("OK", message);
        ASSERT_EQ(RunMain(), -1);
        EXPECT_EQ(giCommState, giCOMM_BROADCAST);
        ASSERT_FALSE(prompts.asked().empty());
        EXPECT_TRUE(prompts.asked().front().text.contains(advice)) << prompts.asked().front().text.toStdString();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // Being a member, it lives until the fixture is destroyed and so still stands while TearDown
    // runs.
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(TakenPortStartTest, RemoteLinkPort) {
    PrepareLinkedStart();
    QTcpServer other;
    // Port 0 lets the system choose a free port, which stays taken until this socket goes out of
    // scope at the end of the test.
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    RemoteLink().control().SetLocalPort(other.serverPort());
    StartAndExpect(QStringLiteral("The remote link could not listen on TCP port %1").arg(other.serverPort()),
                   "Tools > Activate Remote Link");
}

TEST_F(TakenPortStartTest, NetworkDiscoveryPort) {
    PrepareLinkedStart();
    // Finds a free port for the "CDL Port" setting. It is closed again before the start so that
    // the program can use that number, and closed only after the number has been read, as a closed
    // socket no longer reports it.
    QUdpSocket free;
    ASSERT_TRUE(free.bind(QHostAddress("127.0.0.1"), 0));
    const QString ini = ProgramIni();
    WriteIni("Communications", "NetEnabled", "True", ini);
    WriteIni("Communications", "LocalIP", "127.0.0.1", ini);
    WriteIni("Communications", "SubnetMask", "255.0.0.0", ini);
    WriteIni("Communications", "CDL Port", QString::number(free.localPort()), ini);
    free.close();
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.1"), 0));
    // Points the discovery at the port that the socket above keeps bound during the start.
    giDiscoveryPort = other.localPort();
    StartAndExpect(QStringLiteral("The network discovery port (UDP %1 at 127.0.0.1)").arg(other.localPort()),
                   "NetEnabled=False");
}
