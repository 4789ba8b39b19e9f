// The first half of the start: environment, log, settings files, databases, login and checks.
#include "shell/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QStyle>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "database/versions.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_state.h"
#include "foundation/aboutinfo.h"
#include "foundation/checkdao.h"
#include "foundation/errors.h"
#include "foundation/frmsplash.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/winservices.h"
#include "platform/paths.h"
#include "platform/pump.h"
#include "platform/registry.h"
#include "platform/vb.h"
#include "shell/main_window_hooks.h"
#include "shell/main_window_link.h"
#include "shell/project_state.h"
#include "shell/settings_bootstrap.h"
#include "shell/sound_events.h"
#include "shell/startup_steps.h"
#include "strovel_version.h"
#include "users/login.h"
#include "users/users.h"

namespace strovel {

namespace {

const QString kMain = QStringLiteral("Main");

// The lock that keeps a second copy of the program from starting; held for the program's life.
std::unique_ptr<QLockFile> gInstanceLock;

void Info(const QString& text) {
    LogInfo(kMain, kMain, text);
}

// The application-data folder: the program folder on systems before 2.6, else the common
// application-data folder's "Olvane/Strovel3", created when missing.
QString ChooseAppDataFolder(const QString& programFolder) {
    if (vb::Val(GetWindowsVersion()) < 2.6) return programFolder;
    // The folder names are appended directly, so the base has to end with a separator.
    const QString base = GetSpecialFolder(CSIDL_COMMON_APPDATA);
    const QString target = base + QStringLiteral("Olvane/Strovel3");
    if (FolderExists(target)) return target;
    if (!FolderExists(base + QStringLiteral("Olvane"))) CreateFolder(base + QStringLiteral("Olvane"));
    CreateFolder(target);
    // If the folder could not be created, the common folder itself is used; the message below
    // appears only after a successful creation.
    if (!FolderExists(target)) return base;
    MsgDialog(QStringLiteral("Folder ") + target + QStringLiteral(" created to store application data for ") +
              ExecutableName());
    return target;
}

// The user database from its master, or from a previous installation the user points at.
void ProvideUserDatabase(controls::Form* owner) {
    // An existing user database is left alone. Otherwise there are two sources, tried in order:
    // the master, whose presence means no question is asked, and then a folder the user selects.
    // When neither yields a file, the program ends, because the later steps open this database.
    if (QFileInfo::exists(gsUserDBPath)) return;
    Info(gsUserDBPath + QStringLiteral(" not found"));
    if (QFileInfo::exists(gsUserMasterDBPath)) {
        QFile::copy(gsUserMasterDBPath, gsUserDBPath);
        // The copy inherits the master's permissions and would stay read-only if the master is.
        QFile(gsUserDBPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Written only when a fresh database is made from the master, not when one is taken over
        // from an earlier installation.
        WriteIni(QStringLiteral("General"), QStringLiteral("GettingStartedHelp"), QStringLiteral("YES"), gsIniFile);
        Info(QStringLiteral("Creating ") + gsUserDBPath);
        return;
    }
    Info(QStringLiteral("Checking for upgrade version"));
    const int answer =
        MsgDialog(QStringLiteral("An upgrade only version Strovel appears to be installed.  A previous installation of "
                                 "Strovel is required to continue. \r\n\r\nDo you wish to manually locate a previous "
                                 "installation of Strovel?"),
                  308, QStringLiteral("Upgrading Strovel"));
    if (answer == 6) {
        const QString folder = BrowseForFolder(QStringLiteral("Select folder with previous install of Strovel"),
                                               QDir::homePath(), QDir::homePath(), owner);
        // The old database is expected directly in the chosen folder, under the same file name as
        // the current one.
        const QString old = folder + QLatin1Char('/') + QFileInfo(gsUserDBPath).fileName();
        // An empty folder means nothing was chosen. This, a missing file and a failed copy all
        // fall through to the closing message below.
        if (!folder.isEmpty() && QFileInfo::exists(old) && QFile::copy(old, gsUserDBPath)) {
            QFile(gsUserDBPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            Info(QStringLiteral("Found old Strovel.exe at ") + folder);
            return;
        }
    }
    MsgDialog(QStringLiteral("Cannot find previous install of Strovel.\r\nProgram is being terminated. \r\n\r\n"
                             "Please contact Olvane Customer Service\r\n\r\n"
                             "  Phone: +1 800 555 0142\r\n  Email: service@olvane.example"),
              48, QStringLiteral("Upgrading Strovel"));
    LogError(kMain, kMain, QStringLiteral("Can not find old Strovel.exe, terminating program"));
    EndProgram(1);
}

bool BooleanSetting(const QString& section, const QString& key, const QString& def) {
    // The default is text because it goes through the same conversion as a stored value.
    return vb::CBool(QVariant(ReadIni(section, key, def, gsUserIniFile)));
}

} // namespace

// Lets the start go on after a failed step: the error is reported and the next step runs. Steps
// therefore cannot assume that earlier ones succeeded, and a result that matters is kept in a
// variable outside the step. Only std::exception and its descendants are caught; anything else
// passes through to the caller.
void RunStartStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error ErrMain"), QString(), kMain, kMain, e);
    }
}

// Does not return to its caller: either the process ends here, or the installed gfnEndProgram is
// called and ProgramEnded is thrown once it returns. Code after a call can rely on that.
void EndProgram(int code) {
    if (gfnEndProgram) {
        gfnEndProgram(code);
    } else {
        // _exit skips destructors, exit handlers and the flushing of stdio buffers, so all output
        // streams are flushed by hand first.
        std::fflush(nullptr);
        ::_exit(code);
    }
    throw ProgramEnded{code};
}

QString ProgramEndLine() {
    return ExecutableName() + QLatin1Char(' ') + QStringLiteral(STROVEL_VERSION_TEXT) +
           (gbDevMode ? QStringLiteral(" Dev Mode End") : QStringLiteral(" Normal End"));
}

// An orderly end for the time when the databases are open but the main window is not. The closing
// is a start step, so an error there is reported and the log line, the lock release and the exit
// still follow.
void EndBeforeMainWindow() {
    RunStartStep([] {
        // Both databases were opened from gwsMain, so they are closed before the workspace is
        // dropped.
        for (dao::Database* db : {&gdbUser, &gdbSystem})
            if (db->IsOpen()) db->Close();
        gwsMain = dao::Workspace();
    });
    LogInfo(kMain, kMain, ProgramEndLine());
    // Done explicitly because EndProgram may leave through _exit, which would not run the
    // destructor of gInstanceLock.
    ReleaseInstanceLock();
    EndProgram(0);
}

void ReleaseInstanceLock() {
    // Destroying the QLockFile unlocks it and removes its file. With no lock held this does
    // nothing, so it can be called twice.
    gInstanceLock.reset();
}

// Runs the steps in the order of their needs: folders and paths, the instance lock, the log, the
// INI files, the databases, the login and then the user's own switches. An ordinary failure is
// reported by RunStartStep and the start goes on. It stops only at the explicit EndProgram calls:
// code 1 when a check fails, 0 when another copy runs or the login is cancelled.
void StartUp(frmSplash& splash) {
    const QString programFolder = ProgramFolder();
    RunStartStep([&] {
        ShowHourglass();
        QDir::setCurrent(programFolder);
    });
    RunStartStep([] {
        if (!registry::KeyExists(kSoundSchemeKey)) ShowSoundNotice();
    });
    RunStartStep([&] { gsAppDataPath = ChooseAppDataFolder(programFolder); });
    RunStartStep([&] {
        splash.Show();
        // Lets the splash window paint before the longer steps keep the event loop waiting.
        PumpEvents();
    });
    SetDatabasePaths(programFolder);
    gsIniFile = programFolder + QLatin1Char('/') + ExecutableName() + QStringLiteral(".ini");
    gsUserIniFile = programFolder + QStringLiteral("/User.INI");
    // One copy of the program per application-data folder. Checked before the log is moved aside: the log
    // belongs to the running copy, so a refused start leaves it as it is and writes nothing to it.
    gInstanceLock = std::make_unique<QLockFile>(gsAppDataPath + QStringLiteral("/Strovel.lock"));
    // With 0, age alone does not make a lock stale. Qt's default of 30 seconds could let a second
    // copy take the lock from one that has simply been running longer.
    gInstanceLock->setStaleLockTime(0);
    // A wait of 0 makes this a single attempt, so a second copy is told at once.
    if (!gInstanceLock->tryLock(0)) {
        MsgDialog(QStringLiteral("Tessan Strovel is already running."), 64);
        EndProgram(0);
    }
    RunStartStep([] { InitLogFile(gsAppDataPath + QStringLiteral("/Strovel.log")); });
    // Has to be read before CreateProgramIni creates the file; afterwards a first start would look
    // like a later one, and the command line's log level would be ignored.
    const bool iniExisted = QFileInfo::exists(gsIniFile);
    const QString levelText = StartLogLevelText(iniExisted, gsCommandLine);
    // Val reads the leading number, so the default " 10" gives 10 and "5 " gives 5; a text without
    // a number gives 0.
    RunStartStep([&] { SetLogLevel(static_cast<int16_t>(vb::Val(levelText))); });
    RunStartStep([&] {
        const QString version = QStringLiteral(STROVEL_VERSION_TEXT);
        LogMessage(kMain, kMain,
                   QLocale().toString(QDate::currentDate(), vb::ShortDateQtPattern()) +
                       QStringLiteral(" Tessan Strovel ") + version + QStringLiteral(" logging started at level ") +
                       levelText);
        LogMessage(kMain, kMain,
                   QStringLiteral("Command line: ") + gsQuote + programFolder + QLatin1Char('/') + ExecutableName() +
                       QLatin1Char(' ') + gsCommandLine + gsQuote);
        LogMessage(kMain, kMain, QStringLiteral("AppData Path: ") + gsQuote + gsAppDataPath + gsQuote);
        // Stays 0 by 0 when there is no primary screen, so the log line below needs no special
        // case.
        QSize screen(0, 0);
        if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
        LogMessage(kMain, kMain, QStringLiteral("Screen Pixels: H:%1 W:%2").arg(screen.height()).arg(screen.width()));
        LogMessage(kMain, QString(), QString(67, QLatin1Char('-')));
    });
    // Matches anywhere in the command line and in any letter case.
    gbDevMode = gsCommandLine.contains(QLatin1String("DevMode"), Qt::CaseInsensitive);
    if (gbDevMode) Info(QStringLiteral("Strovel is running in Development mode."));
    // Comes after InitLogFile because the creation is logged, and before the settings below are
    // read, so that a first start already finds the default keys.
    RunStartStep([&] { CreateProgramIni(gsIniFile, static_cast<int>(vb::Val(levelText))); });
    RunStartStep([] { CreateUserIni(gsUserIniFile); });
    RunStartStep([] {
        // The check can be switched off; when it is wanted and fails, the program ends before a
        // database is opened.
        if (!DatabaseEngineCheckWanted()) return;
        clsCheckDAO check;
        if (!RunDatabaseEngineCheck(check)) EndProgram(1);
    });
    RunStartStep([] {
        giCommState = giCOMM_NOCOMM;
        const QString comms = QStringLiteral("Communications");
        giAckTimeout =
            vb::CInt(vb::Val(ReadIni(comms, QStringLiteral("ACK Timeout"), QStringLiteral("300"), gsIniFile)));
        // Only negative values are replaced. A missing key gives 300 through ReadIni, -5 becomes
        // 100, and 0 is kept.
        if (giAckTimeout < 0) giAckTimeout = 100;
        giRetryMax = vb::CInt(vb::Val(ReadIni(comms, QStringLiteral("Retry Max"), QStringLiteral("2"), gsIniFile)));
        if (giRetryMax < 0) giRetryMax = 2;
    });
    RunStartStep([&] {
        const QString dirs = QStringLiteral("Directories");
        // The default folder goes through the same normalising as a stored one, so both forms end
        // in a slash and file names can be appended directly.
        gsProjectDir = NormaliseFolderSetting(
            ReadIni(dirs, QStringLiteral("ProjectDir"), programFolder + QStringLiteral("/Projects/"), gsIniFile),
            programFolder);
        gsReportsDir = NormaliseFolderSetting(
            ReadIni(dirs, QStringLiteral("ReportsDir"), programFolder + QStringLiteral("/Reports/"), gsIniFile),
            programFolder);
    });
    RunStartStep([] {
        // Window metrics of the platform's style, in twips.
        QStyle* style = QApplication::style();
        // Without a style the fixed pixel values 4 and 20 stand in.
        const int frame = style ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
        const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 20;
        // The frame counts twice, for the left and right edges. With 15 twips per pixel and the
        // fallback sizes, the width is 15 * 2 * 4 = 120 and the title height below is 15 * (20 + 4
        // - 1) = 345.
        giFrameWidth = static_cast<int16_t>(vb::RoundHalfEven(TwipsPerPixelX() * 2 * frame));
        giTitleHeight = static_cast<int16_t>(vb::RoundHalfEven(TwipsPerPixelY() * (title + frame - 1)));
    });
    // Comes before the databases are opened, as the user database may not exist until this step
    // has copied it.
    RunStartStep([&] { ProvideUserDatabase(&splash); });
    RunStartStep([] {
        gwsMain = dao::Workspace(QStringLiteral("MAINWS"));
        // Both databases belong to this one workspace, so it has to be created first.
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
    });
    RunStartStep([] {
        const QString comms = QStringLiteral("Communications");
        // Writes back the values in effect, so that defaults and corrected entries appear in the
        // file: an ACK Timeout of -5 is stored as 100, and a folder in its normalised form.
        WriteIni(comms, QStringLiteral("ACK Timeout"), vb::Str(giAckTimeout), gsIniFile);
        WriteIni(comms, QStringLiteral("Retry Max"), vb::Str(giRetryMax), gsIniFile);
        Info(QStringLiteral("Validating databases"));
        WriteIni(QStringLiteral("Directories"), QStringLiteral("ProjectDir"), gsProjectDir, gsIniFile);
        WriteIni(QStringLiteral("Directories"), QStringLiteral("ReportsDir"), gsReportsDir, gsIniFile);
    });
    // The database checks come before the login: converting an older user database is what makes its
    // users' passwords checkable, and the conversion reads nothing of the user's own settings.
    bool systemCurrent = false;
    // The flag starts as false, so an exception inside the check counts as a database that is not
    // current and the program ends below.
    RunStartStep([&] { systemCurrent = Update_TSANSYS(); });
    if (!systemCurrent) {
        LogError(kMain, kMain, QStringLiteral("We don't have the latest system database then stop the program"));
        EndProgram(1);
    }
    bool userCurrent = false;
    // gUpdateUserDatabase has to be set before StartUp runs; when it is empty the result is false
    // and the start ends as for an outdated database.
    RunStartStep([&] { userCurrent = gUpdateUserDatabase && gUpdateUserDatabase(); });
    if (!userCurrent) {
        MsgDialog(QStringLiteral("You will need to update your user configuration file (") + gsUserDBPath +
                      QStringLiteral(") before continuing.\r\n\r\nProgram is being terminated."),
                  48, QStringLiteral("Warning"));
        LogError(kMain, kMain,
                 QStringLiteral("We don't have the latest ") + gsUserDBPath +
                     QStringLiteral(" database then stop the program"));
        EndProgram(1);
    }
    bool loggedIn = false;
    RunStartStep([&] {
        // The normal pointer is shown while the user works in the login window, and the hourglass
        // returns for the rest of the start.
        RestoreNormalPointer();
        loggedIn = StartupLogin(gdbUser, &splash);
        ShowHourglass();
    });
    // Also reached when the login step raised an error, since loggedIn is then still false.
    if (!loggedIn) {
        LogWarning(kMain, kMain, QStringLiteral("Cancel User login, terminating program"));
        EndProgram(0);
    }
    // Follows the login because the permissions depend on who has logged in.
    RunStartStep([] { LoadUserPermissions(gdbUser); });
    // Each row names an INI entry, its default text and the global that receives it, so another
    // switch of this kind needs only a new row.
    const struct {
        const char* section;
        const char* key;
        const char* def;
        bool* global;
    } switches[] = {
        {"Desktop", "NoAudioWarnings", "False", &gbNoAudioWarnings},
        {"Desktop", "NoAFrameWarnings", "False", &gbNoAFrameWarnings},
        {"Desktop", "ShowWarnings", "True", &gbShowWarnings},
        {"General", "ShowChangeDeviceWarnings", "True", &gbShowChangeDeviceWarnings},
        {"General", "ShowAbortCaptureWarnings", "True", &gbShowAbortCaptureWarnings},
    };
    // Each switch is cleared first and read in a step of its own. A value that cannot be converted
    // is reported and leaves that switch false, even where the default is "True", and the
    // remaining switches are still read.
    for (const auto& s : switches) {
        *s.global = false;
        RunStartStep(
            [&] { *s.global = BooleanSetting(QLatin1String(s.section), QLatin1String(s.key), QLatin1String(s.def)); });
    }
}

// The splash window belongs to this function, so it lives through both halves of the start and is
// destroyed when StartMainWindow returns or an exception leaves.
void Main() {
    frmSplash splash;
    StartUp(splash);
    StartMainWindow(splash);
}

} // namespace strovel
