/*
 * Checks the packet field decoders against simulated film reels. A FilmReel stamps the 53 bytes of
 * a given video frame, the decoders turn them into captions, and the first test compares these
 * with counts it walks itself from the shipped gauge tables. The second test checks status bits
 * and format panels for several hardware ids. The last reads the emulator's serial stream and
 * compares it byte by byte with the same stamping.
 */
#include <gtest/gtest.h>

#include "devicelink/keykode_table.h"
#include "livestatus/broadcast_fields.h"
#include "livestatus/status_rules.h"
#include "support/film_reel.h"
#include "support/scoped_value.h"
#include "support/shipped_tables.h"
#include "support/unit_emulator.h"

#include <fcntl.h>
#include <map>
#include <poll.h>
#include <unistd.h>

using namespace strovel;
using namespace strovel::test;

namespace {

// A film place walked one frame at a time, as the film runs through the gate: a key of
// perfsPerKey (KeyKode) or one foot (ink); on 3-perf film a key whose perf is 3 has one frame
// more and the perf moves on by one from key to key.
struct Walker {
    // Number and feet in one count: key / 10000 is the KeyKode number or ink prefix and key %
    // 10000 the feet, so a carry from 9999 needs no special case.
    int64_t key;
    int frame;
    int perf;
    void step(int perfsPerUnit, int perfsPerFrame) {
        // With 64 perfs to a unit, 3-perf film has 64 / 3 = 21 whole frames and one perf over.
        // Perfs 1, 2 and 3 give 21 + 21 + 22 = 64 frames, exactly three units of 64 perfs.
        const int frames = perfsPerUnit / perfsPerFrame + (perfsPerFrame == 3 && perf == 3 ? 1 : 0);
        if (++frame < frames) return;
        frame = 0;
        ++key;
        // Runs 1, 2, 3, 1. On other gauges the perf stays at its starting 0.
        if (perfsPerFrame == 3) perf = perf % 3 + 1;
    }
};

QString Digits(int64_t value, int width) {
    // Pads on the left and also cuts to the low digits: 7 at width 2 is "07", 12345 at width 4 is
    // "2345".
    return QString::number(value).rightJustified(width, '0').right(width);
}
// Perf 0 means the film has no perf mark, which the decoder shows as empty text.
QString PerfText(int perf) {
    return perf ? QString::number(perf) : QString();
}

// The array starts at zero, so a byte the reel doesn't stamp reads as 0.
BroadcastPacket PacketOf(const FilmReel& reel, int64_t video) {
    std::array<uint8_t, 53> bytes{};
    reel.stamp(bytes, video);
    BroadcastPacket packet;
    std::copy(bytes.begin(), bytes.end(), packet.bytes.begin());
    return packet;
}

TEST(ReelDecode, KeyKodeInkPerfAndPulldownRunWithTheFilmForEachGaugeAndRate) {
    // The next line fills this global table, so its former content is held here first.
    ScopedValue kkid(gaKKID, gaKKID);
    LoadShippedKeyKodeIds();
    const auto gauges = ShippedFilmGauges();
    // The first text names the gauge for the reel, the second is its key in the shipped tables.
    const struct {
        const char* name;
        const char* id;
    } gaugeCases[] = {{"35mm4", "FG354P"}, {"35mm3", "FG353P"}, {"35mm2", "FG352P"}, {"16mm", "FG1620"}, {"65mm", "FG665P"}};
    // Only 24 to 30 needs pulldown, four film frames to five video frames; the other rates run one
    // to one.
    const struct {
        int filmRate;
        bool pulldown;
        int videoRate;
    } rates[] = {{24, true, 30}, {24, false, 24}, {25, false, 25}, {30, false, 30}};

    for (const auto& g : gaugeCases) {
        ASSERT_TRUE(gauges.count(g.id)) << g.id;
        const FilmGauge shipped = gauges.at(g.id);
        const FilmGauge reelGauge = GaugeByName(g.name).value();
        // The reel counts with its own gauge and the walkers with the shipped one, so a difference
        // has to show here and not as a wrong caption later.
        EXPECT_EQ(reelGauge.perfsPerFrame, shipped.perfsPerFrame) << g.name;
        EXPECT_EQ(reelGauge.perfsPerFoot, shipped.perfsPerFoot) << g.name;
        EXPECT_EQ(reelGauge.perfsPerKey, shipped.perfsPerKey) << g.name;
        const bool threePerf = shipped.perfsPerFrame == 3;
        for (const auto& r : rates) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 fps%3").arg(g.name).arg(r.filmRate).arg(r.pulldown ? " 3:2" : "").toStdString());
            ReelOptions o;
            o.gauge = reelGauge;
            o.filmRate = r.filmRate;
            o.pulldown = r.pulldown;
            // Both counts start near the end of their key and their feet, so the number and the
            // ink prefix carry as the reel runs.
            ASSERT_TRUE(ParseKeyKode("KJ231234 9999+00", o));
            // Parsing must come before the assignments below, which replace the parsed frame and
            // set the perf.
            ASSERT_TRUE(ParseInk("123A 9999+00", o));
            // For 64 perfs at 4 per frame this is 16 - 2 = 14, so the key rolls over after two
            // film frames. The ink starts at 15 and rolls after one, so the two carries fall on
            // different frames.
            o.keykode.frame = shipped.perfsPerKey / shipped.perfsPerFrame - 2;
            o.keykode.perf = threePerf ? 3 : 0;
            o.ink.frame = shipped.perfsPerFoot / shipped.perfsPerFrame - 1;
            o.ink.perf = threePerf ? 2 : 0;
            o.startCounter = 5000;
            const FilmReel reel(o);
            Walker kk{o.keykode.key, o.keykode.frame, o.keykode.perf};
            Walker ink{o.ink.key, o.ink.frame, o.ink.perf};
            int64_t film = 0;
            for (int64_t v = 0; v < 150; ++v) {
                // 3:2: film frames A, B, B, C, D over five video frames; 1:1: one each.
                const int cadence = int(v % 5);
                // Video frame 7 with pulldown: 7 / 5 * 4 = 4, plus 1 for cadence 2, gives film
                // frame 5, a B frame.
                const int64_t expectedFilm = r.pulldown ? v / 5 * 4 + std::array{0, 1, 1, 2, 3}[size_t(cadence)] : v;
                // The walkers move with the film, so they stand still on the second B of each
                // cadence.
                while (film < expectedFilm) {
                    kk.step(shipped.perfsPerKey, shipped.perfsPerFrame);
                    ink.step(shipped.perfsPerFoot, shipped.perfsPerFrame);
                    ++film;
                }
                const BroadcastPacket p = PacketOf(reel, v);
                SCOPED_TRACE(v);
                // The frame counter counts film frames: video frame 7 with pulldown reads 5005.
                EXPECT_EQ(FrameCounter(p), 5000 + film);

                const PulldownField pulldown = DecodePulldown(0x0400, p.at(BroadcastPacket::kPulldownField));
                EXPECT_EQ(pulldown.letter.value_or("none"), r.pulldown ? QString("ABBCD"[cadence]) : "A");

                const auto tc = TimeCodeCaptions(p, BroadcastPacket::kVideoTimeCode);
                // The time code starts at one hour and counts without dropping. At 30 fps, video
                // frame 35 is 3601 seconds and 5 frames, so seconds and frames read "01:05".
                const int64_t frames = 3600 * r.videoRate + v;
                EXPECT_EQ(tc[2].value_or("?") + ":" + tc[3].value_or("?"),
                          Digits(frames / r.videoRate % 60, 2) + ":" + Digits(frames % r.videoRate, 2));

                EXPECT_EQ(UserBitsCaptions(p, BroadcastPacket::kVideoUserBits), (std::array<QString, 4>{"12", "34", "56", "78"}));
                EXPECT_EQ(UserBitsCaptions(p, BroadcastPacket::kAudioUserBits), (std::array<QString, 4>{"9A", "BC", "DE", "F0"}));
                const KeyKodeCaptions k = DecodeKeyKode(p, false);
                // Key 12349999 reads "KJ231234" and feet "9999"; one key later it is "KJ231235"
                // and "0000".
                EXPECT_EQ(k.prefixNumber.value_or("none"), "KJ23" + Digits(kk.key / 10000, 4));
                EXPECT_EQ(k.feet, Digits(kk.key % 10000, 4));
                EXPECT_EQ(k.frames.value_or("none"), Digits(kk.frame, 2));
                EXPECT_EQ(DecodePerfMark(p.at(BroadcastPacket::kKeyKodePerf)).text, PerfText(kk.perf));

                const InkCaptions i = DecodeInk(p);
                EXPECT_EQ(i.prefix, Digits(ink.key / 10000, 3) + "A");
                EXPECT_EQ(i.feet, Digits(ink.key % 10000, 4));
                EXPECT_EQ(i.frames, Digits(ink.frame, 2));
                EXPECT_EQ(DecodePerfMark(p.at(BroadcastPacket::kInkPerf)).text, PerfText(ink.perf));
            }
            // The run passed a KeyKode key and an ink foot, carrying into the number and prefix.
            EXPECT_GE(kk.key, 12350000);
            EXPECT_GE(ink.key, 1240000);
        }
    }
}

TEST(ReelDecode, PlayingStatusLightsEachModelsPanelsAndStandard) {
    const struct {
        int filmRate;
        bool pulldown;
        int16_t hardwareId;
        const char* format;
    } cases[] = {
        {24, true, 1024, "525"},     // standard definition Encoder, 3:2 onto 525 lines
        {25, false, 1024, "625"},    // the same at 25 fps
        {24, false, 0x4500, "24 psF"}, // dual-resolution Encoder at 1080 psF 24
        {24, true, 0x6800, "525"},   // dual-resolution Glimmercast
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ReelOptions o;
        o.filmRate = c.filmRate;
        o.pulldown = c.pulldown;
        const BroadcastPacket p = PacketOf(FilmReel(o), 7);
        // Starting from an empty standard, the panel text can come only from this packet.
        const ModelStatus status = DecodeModelStatus(c.hardwareId, p, VideoStandard{});
        EXPECT_TRUE(status.vrdr.value_or(false));
        EXPECT_TRUE(status.vgen.value_or(false));
        EXPECT_EQ(VideoFormatPanel(status.standard, c.hardwareId).text, c.format);
        EXPECT_FALSE(ConfigNotInitialised(p));
        // Locked, frame pulse, KeyKode read and jammed; the pulldown panel of the transfer.
        EXPECT_TRUE(p.at(49) & 0x01);
        EXPECT_TRUE(p.at(49) & 0x04);
        EXPECT_TRUE(p.at(48) & 0x04);
        EXPECT_TRUE(p.at(48) & 0x80);
        // The pulldown bit 0x08 and bit 0x20 exclude each other: a reel sets one or the other.
        EXPECT_EQ(bool(p.at(48) & 0x08), c.pulldown);
        EXPECT_EQ(bool(p.at(48) & 0x20), !c.pulldown);
        // Running, not in the load-film state; a stopped telecine says it is.
        EXPECT_FALSE(p.at(50) & 0x04);
        o.stopped = true;
        EXPECT_TRUE(PacketOf(FilmReel(o), 7).at(50) & 0x04);

        // The reel is still marked as stopped here, yet without status its load-film bit must be 0
        // too, like the rest of bytes 44 to 51.
        o.status = false;
        const BroadcastPacket cleared = PacketOf(FilmReel(o), 7);
        const ModelStatus none = DecodeModelStatus(c.hardwareId, cleared, VideoStandard{});
        // The default is true, so a missing value fails as well: the decoder must report an
        // explicit false.
        EXPECT_FALSE(none.vrdr.value_or(true));
        EXPECT_EQ(VideoFormatPanel(none.standard, c.hardwareId).text, "Video");
        for (int b = 44; b <= 51; ++b)
            EXPECT_EQ(cleared.at(b), 0) << b;
    }
}

// The emulator streams the reel one video frame a packet and puts a scheduled trigger on its frame.
TEST(ReelDecode, EmulatorStreamsTheReelWithTriggersOnTheirFrames) {
    UnitEmulator unit;
    ASSERT_TRUE(unit.openSerial());
    // Opened before streaming begins, so that packet 0 is the first one read. Non-blocking, so
    // that a read can't hang the test.
    const int tty = ::open(unit.serialDevice().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(tty, 0);
    ReelOptions o;
    o.gauge = GaugeByName("35mm3").value();
    unit.playReel(o);
    unit.scheduleTrigger(3, 1);
    unit.setFrameRate(200);
    unit.setStreaming(true);
    unit.start();
    QByteArray stream;
    // At most 400 polls of 10 ms, about 4 seconds, while six packets at 200 a second need about 30
    // ms.
    for (int tries = 0; tries < 400 && stream.size() < 53 * 6; ++tries) {
        pollfd fd{tty, POLLIN, 0};
        if (::poll(&fd, 1, 10) <= 0) continue;
        char buffer[512];
        const ssize_t got = ::read(tty, buffer, sizeof buffer);
        if (got > 0) stream.append(buffer, got);
    }
    unit.stop();
    ::close(tty);
    ASSERT_GE(stream.size(), 53 * 6);
    const FilmReel reel(o);
    for (int n = 0; n < 6; ++n) {
        // Cuts the stream every 53 bytes without looking for a header, so it relies on the first
        // byte read being the start of a packet.
        const QByteArray packet = stream.mid(53 * n, 53);
        std::array<uint8_t, 53> want{};
        reel.stamp(want, n);
        EXPECT_EQ(packet.left(5).toHex(), "02320f00bb") << n;
        EXPECT_EQ(uint8_t(packet[5]), n == 3 ? 1 : 0) << n;
        // Byte 5 is checked above because the trigger comes from the schedule and not from the
        // reel. Bytes 6 and 52 are not compared.
        for (int b = 7; b < 52; ++b)
            EXPECT_EQ(uint8_t(packet[b]), want[size_t(b)]) << n << " byte " << b;
    }
    // The sixth packet is frame 5, and the emulator may have gone further before it stopped.
    EXPECT_EQ(unit.reelFrame() >= 5, true);
}

} // namespace
