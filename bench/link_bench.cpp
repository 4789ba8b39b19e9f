// Broadcast packets read and validated per second: the serial form with resynchronisation and
// the network form. Units send one packet per video frame. Also the time stamp of a traced packet,
// and the head-offset status reply read alone and polled by each calibration window.
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "bench_support.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/trace_text.h"
#include "headoffset/calibration_commands.h"
#include "headoffset/frmhoadjust.h"
#include "headoffset/frmhotest.h"
#include "headoffset/frmhowizard.h"
#include "headoffset/frmtchoadjust.h"
#include "headoffset/frmtchowizard.h"
#include "headoffset/head_offset_stats.h"
#include "platform/serial.h"
#include "shell/main_window_controls.h"
#include "support/unit_emulator.h"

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

// The status reply of the calibration windows read as each window reads it: a reading, a marker, a
// stopped telecine and a flagged reply, in turn.
void HeadOffsetReplyReader(benchmark::State& state) {
    const QByteArray replies[] = {QByteArray::fromHex("000102000005000105"), QByteArray::fromHex("00017E000005000105"),
                                  QByteArray::fromHex("000100000005040105"), QByteArray::fromHex("000100000005000145")};
    using headoffset::StatsReader;
    const StatsReader readers[] = {StatsReader::KeyKodeWizard, StatsReader::KeyKodeAdjust, StatsReader::FilmTCWizard,
                                   StatsReader::FilmTCAdjust,  StatsReader::KeyKodeTest,   StatsReader::FilmTCTest};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            headoffset::ReadHeadOffsetStats(replies[i % 4], readers[i % 6], QStringLiteral("FG353P"), false));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HeadOffsetReplyReader);

// One poll of a calibration window, from its query to its repainted labels, the unit emulator on a
// pseudo-terminal answering at once: 0 the KeyKode adjust window, 1 the film time-code adjust window,
// 2 the KeyKode wizard, 3 the film time-code wizard, 4 the KeyKode test window. Far inside the test
// window's 200 ms poll.
void CalibrationWindowPoll(benchmark::State& state) {
    bench::SerialUnit serial;
    if (!serial.opened) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    test::UnitEmulator& unit = serial.unit;
    const QByteArray reading = QByteArray::fromHex("000102000005000105");
    unit.setHeadOffsetReplies(0x38, {reading});
    unit.setHeadOffsetReplies(0x3A, {reading});
    unit.start();
    giCommState = giCOMM_SELECT;
    giAckTimeout = 1000;
    const headoffset::HeadOffsetRow row{"Main", "NTSC", "FG354P", "FR24P", 3000, -5, 7};
    std::unique_ptr<controls::Form> window;
    std::function<void()> poll;
    switch (state.range(0)) {
    case 0: {
        auto f = std::make_unique<headoffset::frmHOAdjust>(row);
        poll = [w = f.get()] { w->Poll(); };
        window = std::move(f);
        break;
    }
    case 1: {
        auto f = std::make_unique<headoffset::frmTCHOAdjust>(row, headoffset::FilmTCKind::ARRI);
        poll = [w = f.get()] { w->Poll(); };
        window = std::move(f);
        break;
    }
    case 2: {
        auto f = std::make_unique<headoffset::frmHOWizard>(row);
        poll = [w = f.get()] { w->Poll(); };
        window = std::move(f);
        break;
    }
    case 3: {
        auto f = std::make_unique<headoffset::frmTCHOWizard>(row, headoffset::FilmTCKind::ARRI);
        poll = [w = f.get()] { w->Poll(); };
        window = std::move(f);
        break;
    }
    default: {
        auto f = std::make_unique<headoffset::frmHOTest>(headoffset::OffsetTable::KeyKode, row.filmGauge, row.filmRate);
        // Its timer's poll: the query and the reading of its reply.
        poll = [w = f.get()] { w->ShowReply(headoffset::SenseHeadOffsetStats(false)); };
        window = std::move(f);
        break;
    }
    }
    for (auto _ : state)
        poll();
    state.SetItemsProcessed(state.iterations());
    window.reset();
    giCommState = giCOMM_NOCOMM;
}
BENCHMARK(CalibrationWindowPoll)->DenseRange(0, 4)->ArgName("window")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return strovel::bench::RunBenchmarks(argc, argv);
}
