// Capture's cost per event: a start trigger and an end trigger that stores the row, rotates the tag
// placeholders and refreshes the event log's grid, on projects of 0, 10,000 and 100,000 events.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/link_state.h"
#include "events/frmevents.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "livestatus/live_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/view.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

using namespace strovel;

namespace {

// Answers every prompt with its first button.
class Answers : public PromptService {
public:
    int messageBox(const QString&, int flags, const QString&) override { return MessageButtons(flags).value(0, vbOK); }
    QString inputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    QString fileDialog(const FileDialogRequest&) override { return QString(); }
    QString folderDialog(const QString&, const QString&) override { return QString(); }
    int showModal(ModalWindow&) override { return vbOK; }
};

void setCombo(controls::ComboBox& box, const QString& text) {
    box.Clear();
    box.AddItem(text);
    box.SetListIndex(0);
}

void showCode(controls::ControlArray<controls::Label>& l, int frames) {
    const QString code =
        QStringLiteral("01:00:%1:%2").arg(frames / 30 % 60, 2, 10, QChar('0')).arg(frames % 30, 2, 10, QChar('0'));
    for (int i = 0; i < 4; ++i)
        l(i).SetCaption(code.mid(i * 3, 2));
    for (int i = 4; i < 7; ++i)
        l(i).SetCaption(code.mid((i - 4) * 3 + 2, 1));
}

// A project of n events on VT roll VT1, with an offscreen view of the event log's grid; the Encoder
// (tag user bits) at 30 fps with film rate 24, only "Capture Get Comments" ticked.
struct Project {
    QTemporaryDir dir;
    Answers answers;
    std::unique_ptr<QWidget> view;

    explicit Project(int events) {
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
        gaHardwareID = {0x4500, 4096};
        giVideoFrameRate = giAudioTCRate = 30;
        gbProjectConfigSent = true;
        InstallPrompts(&answers);
        gwsMain.BeginTrans();
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll]) VALUES ('VT1')");
        gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = 1");
        for (int i = 0; i < events; ++i)
            gdbProject.Execute("INSERT INTO [Events] ([Event Number], [VT Roll], [Video TC In], [Video TC Out], "
                               "[ABS Frames In], [ABS Frames Out], [Tag], [Comments]) "
                               "VALUES (?, 'VT1', '00:00:00:00', '00:00:00:10', ?, ?, ?, 'note')",
                               {i + 1, i * 10, i * 10 + 8, QString("T%1").arg(i)});
        gwsMain.CommitTrans();
        auto& cfg = ConfigDetail();
        setCombo(cfg.cmbFilmRate, "24 fps");
        setCombo(cfg.cmbFilmGauge, "35mm 4 Perf");
        cfg.chkCaptureComments(0).SetValue(1);
        gaFormOpen[kFormProdSingle] = true;
        frmProdSingle().txtField(10).SetText("day 2");
        frmProdSingle().txtField(8).SetText("01/02/2026");
        frmEvents& log = OpenEventLogWindow();
        view.reset(controls::CreateGridWidget(log.tdgEvents, nullptr));
        view->resize(1200, 800);
        CheckForTagEvents();
        gsLastEventNumber = QString::number(events);
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    }
    ~Project() {
        view.reset();
        UnloadEventLogWindow();
        InstallPrompts(nullptr);
        gdbProject.Close();
        gdbSystem.Close();
    }
};

void BM_TriggerToStoredRow(benchmark::State& state) {
    Project project(int(state.range(0)));
    MainWindowControls& w = frmMDI();
    int frames = 0;
    for (auto _ : state) {
        gaBroadcast.bytes[5] = 1;
        showCode(w.lblVideoTC, frames);
        glAbsCounter = frames * 4 / 5;
        StartCaptureEvent();
        frames += 10;
        gaBroadcast.bytes[5] = 5;
        showCode(w.lblVideoTC, frames);
        glAbsCounter = frames * 4 / 5;
        AddCaptureEvent(5);
        frames += 5;
    }
    state.counters["rows"] = double(CaptureEventLog().Events().RecordCount());
}
BENCHMARK(BM_TriggerToStoredRow)->Arg(0)->Arg(10000)->Arg(100000)->ArgName("events")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
