// The broadcast decoder per packet: a time packet whose frames change, an unchanged one, and a
// trigger with every time-bar group hidden; on the control models alone and with the main
// window's views bound (offscreen). Units send one packet per video frame (167 µs at 60 fps).
#include <memory>

#include "bench_support.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/framing.h"
#include "devicelink/link_state.h"
#include "livestatus/process_broadcast.h"
#include "platform/controls/view.h"
#include "shell/main_window_controls.h"

using namespace strovel;

namespace {

QByteArray Packet(uint8_t type, uint8_t frames) {
    QByteArray data(47, '\0');
    data[0] = char(type);
    data[1] = 0x41;         // hardware ID high byte of 0x4100
    data[2] = char(frames); // video frames
    data[3] = 0x30, data[4] = 0x20, data[5] = 0x10;
    data[43] = 0x08, data[44] = 0x10; // a standard, so the panels settle
    return BuildMessageCOM(15, 0, 0xBB, data);
}

void Prepare(bool groupsVisible) {
    MainWindowControls& w = frmMDI();
    w.mnuToolsDbgComm.SetEnabled(false);
    giCurrentDevice = 0;
    gaHardwareID[0] = 0x4100;
    giDeviceCode = 0x4100;
    w.panRes.SetText("HD");
    for (controls::Frame* group : {&w.panVideo, &w.panU1, &w.panKeyKode, &w.panAudio, &w.panU3, &w.panInk})
        group->SetVisible(groupsVisible);
}

void Decode(benchmark::State& state, const QByteArray& stream, bool groupsVisible, bool views) {
    Prepare(groupsVisible);
    std::unique_ptr<controls::FormView> view;
    if (views) view = std::make_unique<controls::FormView>(frmMDI());
    BufferSource source(stream);
    for (auto _ : state) {
        if (source.waiting() < 53) source.rewind();
        if (ReadSerialBroadcastPacket(source, false)) DecodeBroadcastPacket(gaBroadcast);
    }
    state.SetItemsProcessed(state.iterations());
}

QByteArray ChangingFrames(uint8_t type) {
    QByteArray stream;
    for (int f = 0; f < 25; ++f)
        stream += Packet(type, uint8_t((f / 10) << 4 | f % 10));
    return stream;
}

void TimePacketChangingFrames(benchmark::State& state) {
    Decode(state, ChangingFrames(0), true, state.range(0));
}
BENCHMARK(TimePacketChangingFrames)->Arg(0)->Arg(1);

void TimePacketUnchanged(benchmark::State& state) {
    QByteArray stream;
    for (int i = 0; i < 25; ++i)
        stream += Packet(0, 0x15);
    Decode(state, stream, true, state.range(0));
}
BENCHMARK(TimePacketUnchanged)->Arg(0)->Arg(1);

void TriggerAllGroupsHidden(benchmark::State& state) {
    Decode(state, ChangingFrames(13), false, state.range(0));
}
BENCHMARK(TriggerAllGroupsHidden)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
