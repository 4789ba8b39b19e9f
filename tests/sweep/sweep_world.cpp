#include "sweep_world.h"

#include "codeedit/install.h"
#include "configuration/config_install.h"
#include "devices/frmoptions.h"
#include "devices/frmtelecine.h"
#include "events/frmevents.h"
#include "events/install.h"
#include "firmware/install.h"
#include "headoffset/calibration_install.h"
#include "headoffset/frmheadoffset.h"
#include "livestatus/live_state.h"
#include "platform/controls/view.h"
#include "platform/pump.h"
#include "production/frmimport.h"
#include "production/frmproduction.h"
#include "production/metadata_install.h"
#include "reports/frmreports.h"
#include "shell/main_window_view.h"
#include "shell/daily_files.h"
#include "shell/projects.h"
#include "sweep_windows.h"
#include "support/progress.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QDirIterator>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <csignal>

namespace strovel::test {

namespace {

// The windows of every subsystem, as the program's start installs them.
void InstallProgramWindows() {
    InstallDailyRollHooks();
    InstallProductionMetadata();
    InstallImportHooks();
    InstallEventLogWindows();
    InstallConfigurationWindows();
    InstallOptionsWindow();
    InstallTelecineWindows();
    headoffset::InstallHeadOffsetWindows();
    InstallCodeEditWindows();
    InstallReportWindows();
    InstallFirmwareWindows();
    InstallCalibrationWindows();
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// For its life every modal window that comes up is closed as by its Cancel (a question that asks is answered as by
// Escape too).
class ModalCloser {
public:
    // `accept`: the window of this name is closed as by its OK. `closed`, when given, gets the text of each window
    // closed.
    explicit ModalCloser(const QString& accept = QString(), QStringList* closed = nullptr) {
        QObject::connect(&timer_, &QTimer::timeout, [accept, closed] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (closed) closed->append(modal->objectName() + ": " + MessageText(modal));
                CloseWindow(modal, modal->objectName() == accept);
            }
        });
        timer_.start(200);
    }

private:
    QTimer timer_;
};

} // namespace

void SweepWorld::SetUp() {
    StartupTest::SetUp();
    PrepareLinkedStart();
    CopyFolder(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/reports", folders.programFile("reports"));
    QDir().mkpath(folders.programFile("Projects"));
    ReelOptions reel;
    reel.stopped = true;
    unit.playReel(reel);
    // A unit with the KeyKode reader (a VIRI6140DU with its option bit), so that the reader's window may be shown.
    unit.setHardwareIdHigh(0x45);
    unit.setOptions(0x80);
    {
        dao::Workspace ws("T");
        dao::Database db = ws.OpenDatabase(folders.programFile("TsanUser.mdb"));
        db.Execute("UPDATE Devices SET Device = 13, Name = 'VIRI6140DU' WHERE ID = 1");
        // The KeyKode head offsets learned, so that the configuration editor's Apply sends the configuration.
        db.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 75 WHERE [KeyKode Offset] IS NULL OR [KeyKode Offset] = 0");
        // A client, so that the client list's Edit has a row to open.
        db.Execute("INSERT INTO [Clients] ([Name], [Contact]) VALUES ('Sweep Films', 'Desk')");
        db.Close();
    }
    previousHost_ = controls::CurrentWindowHost();
    InstallScreenHost();
    // The program's host takes the end of the session (SIGTERM) into the main window's closing; a test run ends on
    // it (the bound of tests/on_x11.sh).
    std::signal(SIGTERM, SIG_DFL);
    InstallProgramWindows();
    qInfo("sweep: starting the program");
    {
        // The start asks nothing: a window it shows all the same is told and closed, so the run does not wait on it.
        QStringList shown;
        const ModalCloser closer(QString(), &shown);
        ASSERT_EQ(RunMain(), -1);
        ASSERT_TRUE(shown.isEmpty()) << "the start showed " << shown.join("; ").toStdString();
    }
    qInfo("sweep: started");
    ASSERT_TRUE(WaitUntil([] { return giCommState == giCOMM_BROADCAST && gbLoadFilm; }))
        << "the unit does not stream a standing telecine";
    ASSERT_TRUE(MainWindow());
    QWidget* main = MainWindow();
    // Room below the main window, where the pointer rests over the bare root window (a window manager shows the main
    // window over the whole screen).
    if (main->frameGeometry().width() >= main->screen()->geometry().width()) {
        const QRect screen = main->screen()->geometry();
        main->showNormal();
        // As wide as the screen (child windows are placed for that width), a strip of the root window below.
        main->resize(screen.width() - (main->frameGeometry().width() - main->width()), screen.height() - 120);
        WaitUntil([main, screen] { return main->frameGeometry().bottom() < screen.bottom() - 60; });
    }
    main->activateWindow();
    WaitUntil([main] { return QApplication::activeWindow() == main; });
}

void SweepWorld::TearDown() {
    NoteProgress("  the test's end: closing its windows and its project");
    {
        const ModalCloser closer;
        WaitUntil([] { return !QApplication::activeModalWidget(); });
        if (!gsProjectFile.isEmpty()) CloseProject(false, true);
    }
    for (controls::Form* form : std::vector<controls::Form*>(controls::LoadedForms()))
        if (form != &frmMDI() && form->formKind() == controls::FormKind::MdiChild) form->UnloadForm();
    StartupTest::TearDown();
    controls::SetWindowHost(previousHost_);
}

QWidget* SweepWorld::MainWindow() const {
    // The one shown: the window of a program started before in the same run may not be deleted yet.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == frmMDI().objectName() && qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    return nullptr;
}

namespace {

// A writable copy of one of the built program's empty databases.
void FreshCopy(const char* master, const QString& path) {
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/" + master, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

void SweepWorld::OpenProject() {
    const QString path = folders.programFile("Projects/Sweep.tsn");
    ASSERT_NO_FATAL_FAILURE(FreshCopy("MastProj.mdb", path));
    {
        dao::Workspace ws("P");
        dao::Database db = ws.OpenDatabase(path);
        db.Execute("UPDATE [Project] SET [User ID] = 'ADMIN'");
        // The project's configuration: a whole one of the user library's, so that Apply stores and sends it.
        db.Execute("INSERT INTO [Configuration] SELECT * FROM [Configurations] IN ? WHERE [Name] = ?",
                   {folders.programFile("TsanUser.mdb"), QStringLiteral("System Default NTSC KeyKode Test Config")});
        db.Execute("UPDATE [Configuration] SET [Name] = 'Main'");
        const QString roll = QString::fromLatin1(kRoll);
        db.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES (?, ?)", {roll, roll});
        for (int n = 1; n <= 3; ++n)
            db.Execute("INSERT INTO [Events] ([Event Number], [VT Roll], [Video TC In], [Video TC Out], [Comments]) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {n, roll, QStringLiteral("01:00:0%1:00").arg(n), QStringLiteral("01:00:0%1:10").arg(n),
                        QStringLiteral("take %1").arg(n)});
        // The event log opens on the roll (its place in the log's list: after "ALL" and the rolls sorted before it).
        db.Execute("UPDATE [General] SET [Last VTRoll] = 1 + (SELECT COUNT(*) FROM [VT Rolls] WHERE [VT Roll] < ?)",
                   {roll});
        db.Close();
    }
    qInfo("sweep: opening the project");
    {
        // The configuration editor the opening shows is closed by its OK: the configuration goes to the unit.
        const ModalCloser closer("frmConfigDetail");
        strovel::OpenProject(path);
    }
    qInfo("sweep: the project is open");
    ASSERT_FALSE(gsProjectFile.isEmpty()) << "the project did not open";
    // A clean desk: the sweep opens each child window itself.
    for (controls::Form* form : std::vector<controls::Form*>(controls::LoadedForms()))
        if (form->formKind() == controls::FormKind::MdiChild && form->Loaded()) form->UserClose();
    PumpEvents();
    QWidget* main = MainWindow();
    main->activateWindow();
    WaitUntil([main] { return QApplication::activeWindow() == main; });
}

void SweepWorld::OpenDailyRoll() {
    const QString path = folders.programFile("Projects/Sweep.dly");
    ASSERT_NO_FATAL_FAILURE(FreshCopy("MastDly.mdb", path));
    {
        // A take, so that the daily roll window's Edit has a row to open.
        dao::Workspace ws("D");
        dao::Database db = ws.OpenDatabase(path);
        db.Execute("INSERT INTO [Daily] ([Event Number], [Daily Roll], [Lab Roll], [Camera Roll], [Scene], [Take]) "
                   "VALUES (1, 'D001', 'L001', 'A001', '12', '3')");
        db.Close();
    }
    gsDailyFile = path;
    ShowProductionWindow();
    ASSERT_TRUE(frmMDI().mnuFileCloseDaily.Enabled()) << "the daily roll did not open";
    // The event log shows the roll chosen.
    frmEvents& log = OpenEventLogWindow();
    for (int i = 0; i < log.cmbVTRoll.ListCount(); ++i)
        if (log.cmbVTRoll.List(i) == QLatin1String(kRoll) && log.cmbVTRoll.ListIndex() != i) log.cmbVTRoll.SetListIndex(i);
    {
        // Closing the daily roll's window asks whether to close the daily roll too: No.
        const ModalCloser closer;
        for (controls::Form* form : std::vector<controls::Form*>(controls::LoadedForms()))
            if (form->formKind() == controls::FormKind::MdiChild && form->Loaded()) form->UserClose();
        PumpEvents();
    }
    ASSERT_TRUE(frmMDI().mnuFileCloseDaily.Enabled()) << "the daily roll was closed";
    QWidget* main = MainWindow();
    main->activateWindow();
    WaitUntil([main] { return QApplication::activeWindow() == main; });
}

} // namespace strovel::test
