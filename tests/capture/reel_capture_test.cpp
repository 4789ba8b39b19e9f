#include "devicelink/keykode_table.h"
#include "linked_capture_fixture.h"
#include "platform/ini.h"
#include "support/film_reel.h"
#include "support/pump_until.h"
#include "support/shipped_tables.h"

namespace strovel::test {
namespace {

QString Digits(int64_t value, int width) {
    return QString::number(value).rightJustified(width, '0').right(width);
}

// Footage of a run of film frames on 3-perf film with 64-perf keys, counted from a key whose perf
// is 1: keys of 21, 21 and 22 frames, as the five-digit feet and two-digit frames of [Footage].
QString ThreePerfFootage(int64_t frames) {
    const int64_t cycles = frames / 64;
    const int64_t rest = frames % 64;
    const int64_t key = cycles * 3 + (rest >= 42 ? 2 : rest >= 21 ? 1 : 0);
    const int64_t frame = rest - (rest >= 42 ? 42 : rest >= 21 ? 21 : 0);
    return Digits(key, 5) + "+" + Digits(frame, 2);
}

QString TimeCodeText(int64_t frames, int rate) {
    return Digits(frames / (int64_t(rate) * 3600), 2) + ":" + Digits(frames / (int64_t(rate) * 60) % 60, 2) + ":" +
           Digits(frames / rate % 60, 2) + ":" + Digits(frames % rate, 2);
}

// The project of a fresh install with a standard-definition Encoder playing a 3-perf reel at 24 fps
// onto 30 fps video: its configuration sent for that gauge, then three takes captured. With the
// parameter, a Glimmercast (DERO6250Z) on a second pseudo-terminal is the second device, and the
// configuration sends it a custom filter file.
class ReelCaptureTest : public LinkedCaptureTest, public ::testing::WithParamInterface<bool> {
protected:
    ~ReelCaptureTest() override { glimmercast.stop(); }

    void addGlimmercast() {
        ASSERT_TRUE(glimmercast.openSerial());
        ini::WriteValue(gsIniFile, "Serial Ports", "COM2", glimmercast.serialDevice());
        gdbUser.Execute("INSERT INTO [Devices] (ID, Device, Name, Type, CommType, [Com Port], Ident, Active) "
                        "VALUES (90, 14, 'DERO6250Z', 1, 0, 2, '2', True)");
        glimmercast.setHardwareIdHigh(0x68);
        glimmercast.setVideoStandard(2);
        glimmercast.start();
        frmMDI().btnDevices(1).SetTag("90");
        frmMDI().btnDevices(1).SetToolTipText("DERO6250Z on COM 2");
    }

    UnitEmulator glimmercast;
};

TEST_P(ReelCaptureTest, EachTakeStoresWhatTheReelHadAtItsTriggerFrames) {
    // KeyKode and ink start in keys of different perfs, near the end of their counts.
    ReelOptions o;
    o.gauge = GaugeByName("35mm3").value();
    ASSERT_TRUE(ParseKeyKode("KJ231234 9998+05", o));
    ASSERT_TRUE(ParseInk("456C 0200+10", o));
    o.keykode.perf = 2;
    o.ink.perf = 3;
    o.startCounter = 1000;
    unit.playReel(o);
    // The program's KeyKode ID table, loaded at start-up from the shipped file.
    ScopedValue kkid(gaKKID, gaKKID);
    LoadShippedKeyKodeIds();
    QString filter;
    if (GetParam()) {
        filter = folders.programFile("custom.txt");
        QFile file(filter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("H 1 2\r\nV 3 4\r\n");
    }
    sendProjectConfiguration(
        [&filter](frmConfigDetail& f) {
            Choose(f.cmbFilmGauge, "35 mm 3 perf");
            if (filter.isEmpty()) return;
            Choose(f.cmbHorizFilter, "Custom");
            f.txtFilterFile.SetTag(filter);
        },
        [this] {
            if (GetParam()) addGlimmercast();
        });
    EXPECT_EQ(giPerfsPerFrame, 3);
    if (GetParam()) {
        // The Glimmercast's download ran to its last phase: the filter file line by line, then its end.
        QList<QByteArray> lines;
        for (const auto& c : glimmercast.commands())
            if (c.addr == 2 && c.id == 8 && c.cmd == 0x2C) lines << c.data;
        EXPECT_EQ(lines, (QList<QByteArray>{QByteArray("H 1 2\r\n\0", 8), QByteArray("V 3 4\r\n\0", 8),
                                             QByteArray("\x1A\0", 2)}));
    }

    startCapture();
    ASSERT_TRUE(Capture().CaptureModeOn());
    // The takes play four times as fast as a telecine runs: nothing waits for an acknowledge now.
    unit.setFrameRate(120);
    ASSERT_TRUE(PumpUntil([&] { return unit.reelFrame() > 0 && !frmMDI().lblKeyKode(1).Caption().isEmpty(); }));

    // Three takes of chosen lengths, In and Out on A frames (a multiple of four film frames), after
    // a second of the reel: Lock Entry opens each, Lock Exit closes it.
    const FilmReel reel(o);
    const int64_t start = (reel.filmFrameOf(unit.reelFrame()) / 4 + 30) * 4;
    const struct {
        int64_t in, out;
    } takes[] = {{start, start + 64}, {start + 100, start + 100 + 88}, {start + 240, start + 240 + 172}};
    for (const auto& t : takes) {
        unit.scheduleTrigger(reel.firstVideoOf(t.in), 1);
        unit.scheduleTrigger(reel.firstVideoOf(t.out), 5);
    }
    ASSERT_TRUE(PumpUntil([&] { return eventCount() == 3 && !gbCapturePending; })) << eventCount();
    EXPECT_EQ(prompts.asked().size(), 1u);

    auto row = gdbProject.OpenRecordset("SELECT * FROM [Events] ORDER BY [Event ID]", dao::dbOpenSnapshot);
    for (const auto& t : takes) {
        ASSERT_FALSE(row.Eof());
        const ReelFrame in = reel.frame(reel.firstVideoOf(t.in));
        const ReelFrame out = reel.frame(reel.firstVideoOf(t.out));
        SCOPED_TRACE(t.in);
        auto perf = [](int p) { return QString::number(p); };
        EXPECT_EQ(row["Video TC In"].toString(), TimeCodeText(in.timeCode, 30));
        EXPECT_EQ(row["Video TC Out"].toString(), TimeCodeText(out.timeCode, 30));
        EXPECT_EQ(row["Video UB In"].toString(), "12345678");
        EXPECT_EQ(row["Audio UB In"].toString(), "9ABCDEF0");
        EXPECT_EQ(row["KeyKode In Prefix"].toString(), "KJ23" + Digits(in.keykode.key / 10000, 4));
        EXPECT_EQ(row["KeyKode In"].toString(), Digits(in.keykode.key % 10000, 4) + "+" + Digits(in.keykode.frame, 2));
        EXPECT_EQ(row["Perf In"].toString(), perf(in.keykode.perf));
        EXPECT_EQ(row["KeyKode Out Prefix"].toString(), "KJ23" + Digits(out.keykode.key / 10000, 4));
        EXPECT_EQ(row["KeyKode out"].toString(), Digits(out.keykode.key % 10000, 4) + "+" + Digits(out.keykode.frame, 2));
        EXPECT_EQ(row["Perf Out"].toString(), perf(out.keykode.perf));
        EXPECT_EQ(row["Ink Prefix In"].toString(), Digits(in.ink.key / 10000, 3) + "C");
        EXPECT_EQ(row["Ink In"].toString(), Digits(in.ink.key % 10000, 4) + "+" + Digits(in.ink.frame, 2));
        EXPECT_EQ(row["Ink Perf In"].toString(), perf(in.ink.perf));
        EXPECT_EQ(row["Ink Prefix Out"].toString(), Digits(out.ink.key / 10000, 3) + "C");
        EXPECT_EQ(row["Ink out"].toString(), Digits(out.ink.key % 10000, 4) + "+" + Digits(out.ink.frame, 2));
        EXPECT_EQ(row["Ink Perf Out"].toString(), perf(out.ink.perf));
        EXPECT_EQ(row["ABS Frames In"].toInt(), 1000 + t.in);
        EXPECT_EQ(row["ABS Frames Out"].toInt(), 1000 + t.out);
        EXPECT_EQ(row["Footage"].toString(), ThreePerfFootage(t.out - t.in));
        // Both ends on A frames of the cadence.
        const QString letter = QString("ABCD"[in.pulldown - 1]);
        EXPECT_EQ(row["Pulldown In"].toString(), letter + letter);
        EXPECT_EQ(row["Pulldown Out"].toString(), QString(2, QChar("ABCD"[out.pulldown - 1])));
        // The durations agree: no warning in the event's comments.
        EXPECT_FALSE(row["Comments"].toString().contains("Duration Problem")) << row["Comments"].toString().toStdString();
        row.MoveNext();
    }
    row.Close();
    unit.setStreaming(false);
}

INSTANTIATE_TEST_SUITE_P(Units, ReelCaptureTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EncoderAndGlimmercast" : "Encoder";
                         });

} // namespace
} // namespace strovel::test
