#include "sweep_world.h"

#include "codeedit/install.h"
#include "configuration/config_install.h"
#include "devices/frmoptions.h"
#include "devices/frmtelecine.h"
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
#include "shell/projects.h"
#include "window_sweep.h"

#include <QApplication>
#include <QDirIterator>
#include <QMainWindow>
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
    // `accept`: the window of this name is closed as by its OK.
    explicit ModalCloser(const QString& accept = QString()) {
        QObject::connect(&timer_, &QTimer::timeout, [accept] {
            if (QWidget* modal = QApplication::activeModalWidget())
                WindowSweep::CloseWindow(modal, modal->objectName() == accept);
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
    previousHost_ = controls::CurrentWindowHost();
    InstallScreenHost();
    // The program's host takes the end of the session (SIGTERM) into the main window's closing; a test run ends on
    // it (the bound of tests/on_x11.sh).
    std::signal(SIGTERM, SIG_DFL);
    InstallProgramWindows();
    qInfo("sweep: starting the program");
    ASSERT_EQ(RunMain(), -1);
    qInfo("sweep: started");
    ASSERT_TRUE(WaitUntil([] { return giCommState == giCOMM_BROADCAST && gbLoadFilm; }, 10000))
        << "the unit does not stream a standing telecine";
    ASSERT_TRUE(MainWindow());
    QWidget* main = MainWindow();
    main->activateWindow();
    WaitUntil([main] { return QApplication::activeWindow() == main; }, 5000);
}

void SweepWorld::TearDown() {
    {
        const ModalCloser closer;
        WaitUntil([] { return !QApplication::activeModalWidget(); }, 5000);
        if (!gsProjectFile.isEmpty()) CloseProject(false, true);
    }
    for (controls::Form* form : std::vector<controls::Form*>(controls::LoadedForms()))
        if (form != &frmMDI() && form->formKind() == controls::FormKind::MdiChild) form->UnloadForm();
    StartupTest::TearDown();
    controls::SetWindowHost(previousHost_);
}

QWidget* SweepWorld::MainWindow() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == frmMDI().objectName() && qobject_cast<QMainWindow*>(top)) return top;
    return nullptr;
}

void SweepWorld::OpenProject() {
    const QString path = folders.programFile("Projects/Sweep.tsn");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/MastProj.mdb", path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Workspace ws("P");
        dao::Database db = ws.OpenDatabase(path);
        db.Execute("UPDATE [Project] SET [User ID] = 'ADMIN'");
        db.Execute("INSERT INTO [Configuration] ([Device], [Name], [Resolution]) VALUES (0, 'Main', '0')");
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
    WaitUntil([main] { return QApplication::activeWindow() == main; }, 5000);
}

} // namespace strovel::test
