// Capture's cost per event: a start trigger and an end trigger that stores the row, rotates the tag
// placeholders and refreshes the event log's grid, on projects of 0, 10,000 and 100,000 events; and
// the whole road of an End trigger from the unit emulator over a pseudo-terminal to the committed row.

#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include "bench_support.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/link_events.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "events/frmevents.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "livestatus/process_broadcast.h"
#include "platform/controls/controls.h"
#include "platform/dao/engine.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "support/pump_until.h"
#include "support/unit_emulator.h"

using namespace strovel;

namespace {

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
struct Project : bench::ProjectFiles<> {
    explicit Project(int events) {
        gaHardwareID = {0x4500, 4096};
        giVideoFrameRate = giAudioTCRate = 30;
        gbProjectConfigSent = true;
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
        setCombo(cfg.cmbFilmGauge, "35 mm 4 perf");
        cfg.chkCaptureComments(0).SetValue(1);
        gaFormOpen[kFormProdSingle] = true;
        frmProdSingle().txtField(10).SetText("day 2");
        frmProdSingle().txtField(8).SetText("01/02/2026");
        ShowLog(OpenEventLogWindow());
        CheckForTagEvents();
        gsLastEventNumber = QString::number(events);
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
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

// The time SQLite spends in each COMMIT of the workspace, read from its statement profile.
class CommitClock {
public:
    CommitClock() { sqlite3_trace_v2(db(), SQLITE_TRACE_PROFILE, &CommitClock::profile, this); }
    ~CommitClock() { sqlite3_trace_v2(db(), 0, nullptr, nullptr); }
    double lastMs = 0;

private:
    static sqlite3* db() { return gwsMain.impl()->db(); }
    static int profile(unsigned, void* self, void* statement, void* nanoseconds) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) == "COMMIT")
            static_cast<CommitClock*>(self)->lastMs = double(*static_cast<sqlite3_int64*>(nanoseconds)) / 1e6;
        return 0;
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The unit streams this video time code (BCD, frames first) and frame counter.
void streamAt(test::UnitEmulator& unit, int frames, int counter) {
    const int parts[4] = {frames % 30, frames / 30 % 60, frames / 1800 % 60, 1};
    for (int i = 0; i < 4; ++i)
        unit.setPacketByte(7 + i, uint8_t(parts[i] / 10 * 16 + parts[i] % 10));
    for (int i = 0; i < 3; ++i)
        unit.setPacketByte(41 + i, uint8_t(counter >> (8 * i)));
}

// One End trigger packet written by the emulator on the pseudo-terminal until its row is committed
// (the Start trigger before it is not timed). Counters: the median and slowest of these times, how
// many took longer than a frame at 30 fps (33 ms), and the median time of the database commit alone.
void BM_EndTriggerOverPtyToCommittedRow(benchmark::State& state) {
    Project project(0);
    bench::SerialUnit serial;
    if (!serial.opened) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    test::UnitEmulator& unit = serial.unit;
    serial.host.port.setRThreshold(1);
    unit.setHardwareIdHigh(0x45);
    unit.setPacketByte(48, 0x08 | 0x10 | 0x01); // 30 fps interlaced video
    unit.setPacketByte(49, 0x01 | 0x10);
    unit.start();
    giDeviceCode = 0x4500;
    giCommState = giCOMM_BROADCAST;
    giAckTimeout = 1000;
    gaCommType = {kCommSerial, kCommSerial};
    ConfigDetail().chkStartEvent(1).SetValue(1);
    ConfigDetail().chkEndEvent(5).SetValue(1);
    auto events = std::make_unique<LinkEvents>();
    gfnProcessBroadcast = DecodeBroadcast;
    InstallCapture();
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    ToggleCaptureMode();
    if (!gbCaptureModeOn) state.SkipWithError("capture mode did not start");

    CommitClock commits;
    std::vector<double> totals, commitTimes;
    int frames = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        if (!gbCaptureModeOn) break;
        streamAt(unit, frames, frames * 4 / 5);
        unit.setPacketType(1);
        unit.sendRaw(unit.serialPacket());
        if (!test::PumpUntil([] { return gbCapturePending; })) {
            state.SkipWithError("the Start trigger latched no In point");
            break;
        }
        frames += 10;
        streamAt(unit, frames, frames * 4 / 5);
        unit.setPacketType(5);
        const QString before = gsLastEventNumber;
        clock.start();
        unit.sendRaw(unit.serialPacket());
        if (!test::PumpUntil([&] { return gsLastEventNumber != before; })) {
            state.SkipWithError("the End trigger stored no row");
            break;
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        totals.push_back(ms);
        commitTimes.push_back(commits.lastMs);
        frames += 5;
    }
    state.counters["median_ms"] = median(totals);
    state.counters["max_ms"] = totals.empty() ? 0 : *std::max_element(totals.begin(), totals.end());
    state.counters["over_33ms"] = double(std::count_if(totals.begin(), totals.end(), [](double t) { return t > 33; }));
    state.counters["commit_median_ms"] = median(commitTimes);

    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    ToggleCaptureMode();
    InstallCapture(false);
    gfnProcessBroadcast = nullptr;
    events.reset();
    giCommState = giCOMM_NOCOMM;
}
BENCHMARK(BM_EndTriggerOverPtyToCommittedRow)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
