#pragma once

// What the benchmark programs share: a prompt service that answers at once, a project file copied from the
// shipped master and opened as the program opens one, the unit emulator on the serial line, and the program's
// start. Header only: every .cpp file under bench/ is a program of its own.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "database/dbfiles.h"
#include "devicelink/link_host.h"
#include "events/frmevents.h"
#include "foundation/settings.h"
#include "platform/controls/view.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "shell/project_state.h"
#include "support/unit_emulator.h"

namespace strovel::bench {

// Answers every prompt at once: message boxes with their first button, input boxes with their default text,
// windows with OK.
class Answers : public PromptService {
public:
    int messageBox(const QString&, int flags, const QString&) override { return MessageButtons(flags).value(0, vbOK); }
    QString inputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    QString fileDialog(const FileDialogRequest&) override { return QString(); }
    QString folderDialog(const QString&, const QString&) override { return QString(); }
    int showModal(ModalWindow&) override { return vbOK; }
    uint32_t colorDialog(uint32_t startColor, const QString&) override { return startColor; }
};

// A copy of the shipped MastProj.mdb in a folder of its own, opened as the project in the main workspace with
// the system database, the INI files beside it, the tag "1A2B" and the prompts answered by `Prompts`. The event
// log's offscreen view and window are let go with it.
template <class Prompts = Answers> struct ProjectFiles {
    QTemporaryDir dir;
    Prompts answers;
    std::unique_ptr<QWidget> view;

    ProjectFiles() {
        gwsMain = dao::Workspace("MAINWS");
        const QString path = dir.filePath("Bench.tsn");
        QFile::copy(QDir(ProgramFolder()).filePath("MastProj.mdb"), path);
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gsProjectFile = path;
        gdbProject = gwsMain.OpenDatabase(path);
        gdbSystem = gwsMain.OpenDatabase(QDir(ProgramFolder()).filePath("TsanSys.mdb"), false, true);
        gsUserIniFile = dir.filePath("User.INI");
        gsIniFile = dir.filePath("Strovel.ini");
        gsProjectTag = "1A2B";
        InstallPrompts(&answers);
    }
    ~ProjectFiles() {
        view.reset();
        UnloadEventLogWindow();
        InstallPrompts(nullptr);
        gdbProject.Close();
        gdbSystem.Close();
    }
    ProjectFiles(const ProjectFiles&) = delete;
    ProjectFiles& operator=(const ProjectFiles&) = delete;

    // An offscreen view of the event log's grid, in a window of 1200 by 800 pixels.
    void ShowLog(frmEvents& log) {
        view.reset(controls::CreateGridWidget(log.tdgEvents, nullptr));
        view->resize(1200, 800);
    }
};

// The unit emulator on a pseudo-terminal, which the program's serial port has open: installed as the link's host
// for its life. `opened` is false when there is no pseudo-terminal. The unit's thread is started by the caller.
struct SerialUnit {
    class PortHost : public LinkHost {
    public:
        bool TraceOn() override { return false; }
        SerialPort* Comm1() override { return &port; }
        SerialPort port;
    };
    PortHost host;
    test::UnitEmulator unit;
    bool opened = false;

    SerialUnit() {
        SetLinkHost(&host);
        opened = unit.openSerial();
        if (!opened) return;
        host.port.setDeviceName(unit.serialDevice());
        host.port.setSettings("57600,n,8,1");
        host.port.setPortOpen(true);
    }
    ~SerialUnit() {
        unit.stop();
        host.port.setPortOpen(false);
        SetLinkHost(nullptr);
    }
    SerialUnit(const SerialUnit&) = delete;
    SerialUnit& operator=(const SerialUnit&) = delete;
};

// The program's start: offscreen, then the benchmarks the command line names.
inline int RunBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace strovel::bench
