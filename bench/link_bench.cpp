// Broadcast packets read and validated per second: the serial form with resynchronisation and
// the network form. Units send one packet per video frame. Also the time stamp of a traced packet.
#include <benchmark/benchmark.h>

#include "devicelink/broadcast_packet.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/framing.h"
#include "devicelink/trace_text.h"
#include "shell/main_window_controls.h"

using namespace strovel;

namespace {

// The communication trace is off, as the program runs unless the INI asks for it.
void TraceOff() {
    frmMDI().mnuToolsDbgComm.SetEnabled(false);
}

QByteArray Packet(uint8_t type) {
    QByteArray data(47, '\x12');
    data[0] = static_cast<char>(type);
    return BuildMessageCOM(15, 0, 0xBB, data);
}

// One packet per call, each behind a few bytes of line noise so the reader has to resynchronise.
void SerialWithResync(benchmark::State& state) {
    TraceOff();
    QByteArray stream;
    constexpr int kPackets = 1000;
    for (int i = 0; i < kPackets; ++i)
        stream += QByteArray(i % 7, '\x55') + Packet(static_cast<uint8_t>(1 + i % 200));
    BufferSource source(stream);
    int64_t packets = 0;
    for (auto _ : state) {
        if (source.waiting() < 53) source.rewind();
        if (ReadSerialBroadcastPacket(source, true)) ++packets;
    }
    state.SetItemsProcessed(packets);
}
BENCHMARK(SerialWithResync);

void CleanSerial(benchmark::State& state) {
    TraceOff();
    const QByteArray packet = Packet(5);
    QByteArray stream;
    for (int i = 0; i < 1000; ++i)
        stream += packet;
    BufferSource source(stream);
    for (auto _ : state) {
        if (source.waiting() < 53) source.rewind();
        benchmark::DoNotOptimize(ReadSerialBroadcastPacket(source, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CleanSerial);

void NetworkDatagram(benchmark::State& state) {
    TraceOff();
    const QByteArray datagram = QByteArray(1, '\0') + Packet(0).mid(2, 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(TakeBroadcastDatagram(datagram));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NetworkDatagram);

// The time stamp that every traced packet carries (seconds since midnight, "Standard" form).
void TraceTimeStamp(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceTime());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TraceTimeStamp);

} // namespace

BENCHMARK_MAIN();
