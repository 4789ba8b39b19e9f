/*
 * Checks how the unit's nine-byte reply becomes the texts and flags the calibration windows show,
 * and how a reading becomes a new offset. The first tests build replies with one helper, change
 * single bytes and read them as one of six window kinds, since the same byte can mean different
 * things to different windows. The learn tests then feed plain numbers to the offset arithmetic.
 * No unit or database is involved, so each case depends on its own row alone.
 */
#include <gtest/gtest.h>

#include "headoffset/head_offset_stats.h"

using namespace strovel::headoffset;

namespace {

// A reply in the reading state: reading code, locked, frame pulse present, playing.
QByteArray Reply(int error, int byte9 = 5, int perf = 1, int pulldown = 1, int scan = 0, int jam = 0) {
    // Byte n of the protocol sits at index n - 1. Byte 5 is not set here and stays 0.
    QByteArray r(9, '\0');
    r[0] = char(jam);
    r[1] = char(perf);
    r[2] = char(error);
    r[3] = char(scan);
    // Bit 0x01 is the lock and bit 0x04 the frame pulse; the state table below clears them one at
    // a time. In byte 7, bit 0x04 would mean stopped.
    r[5] = char(0x05);
    r[6] = char(0x00);
    r[7] = char(pulldown);
    r[8] = char(byte9);
    return r;
}

} // namespace

// Byte 3 is a signed error, so 0xFB is 251 - 256 = -5, but 0x80 reads as 128 everywhere except in
// the film time-code wizard, which shows -128. 0x7E and 0x82 are markers for no value, 0x7F and
// 0x81 for out of range, and all four blank the perf to "?". The KeyKode windows take the perf
// from byte 9 (5), the KeyKode test from byte 2 (1), and the film time-code windows show byte 9
// less 20 (-15).
TEST(HeadOffsetStats, ErrorAndMarkersPerWindow) {
    const struct {
        int byte3;
        StatsReader reader;
        const char* error;
        const char* perf;
    } cases[] = {
        {0x00, StatsReader::KeyKodeAdjust, "0", "5"},
        {0x05, StatsReader::KeyKodeWizard, "5", "5"},
        {0xFB, StatsReader::KeyKodeAdjust, "-5", "5"},
        {0x80, StatsReader::KeyKodeAdjust, "128", "5"},
        {0x80, StatsReader::FilmTCAdjust, "128", "-15"},
        {0x80, StatsReader::FilmTCWizard, "-128", "-15"},
        {0x7E, StatsReader::KeyKodeWizard, "?", "?"},
        {0x82, StatsReader::FilmTCAdjust, "?", "?"},
        {0x7F, StatsReader::KeyKodeAdjust, " > Maximum", "?"},
        {0x81, StatsReader::FilmTCWizard, " > -Maximum", "?"},
        {0x7F, StatsReader::KeyKodeTest, " > Max", "?"},
        {0x81, StatsReader::FilmTCTest, " > -Max", "?"},
        {0x02, StatsReader::KeyKodeTest, "2", "1"},
        {0x02, StatsReader::FilmTCTest, "2", "-15"},
    };
    for (const auto& c : cases) {
        const auto r = ReadHeadOffsetStats(Reply(c.byte3), c.reader, "FG35", false);
        ASSERT_TRUE(r.valid) << c.byte3;
        EXPECT_EQ(r.errorText, c.error) << c.byte3 << " reader " << int(c.reader);
        EXPECT_EQ(r.perfText, c.perf) << c.byte3 << " reader " << int(c.reader);
    }
}

// A reply is dropped if it is empty, shorter than nine bytes, or has either of the top two bits of
// byte 9 set. 0x3F is the largest byte 9 without those bits and is accepted as 63.
TEST(HeadOffsetStats, InvalidRepliesChangeNothing) {
    EXPECT_FALSE(ReadHeadOffsetStats({}, StatsReader::KeyKodeAdjust, "FG35", false).valid);
    EXPECT_FALSE(ReadHeadOffsetStats(Reply(0).left(8), StatsReader::KeyKodeAdjust, "FG35", false).valid);
    for (const int flag : {0x40, 0x80, 0xC0})
        EXPECT_FALSE(ReadHeadOffsetStats(Reply(0, flag), StatsReader::FilmTCAdjust, "FG35", false).valid) << flag;
    const auto r = ReadHeadOffsetStats(Reply(0, 0x3F), StatsReader::KeyKodeAdjust, "FG35", false);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.perfText, "63");
}

// On FG353P a perf above 3 in byte 2 invalidates the reply for KeyKode adjust and for both test
// windows. The KeyKode wizard has a different limit, 127 whatever the gauge, so it accepts 4 on
// three-perf film. The film time-code adjust and wizard windows apply no limit.
TEST(HeadOffsetStats, ThreePerfGates) {
    const struct {
        StatsReader reader;
        const char* gauge;
        int perf;
        bool valid;
    } cases[] = {
        {StatsReader::KeyKodeAdjust, "FG353P", 4, false},   {StatsReader::KeyKodeAdjust, "FG353P", 3, true},
        {StatsReader::KeyKodeTest, "FG353P", 4, false},     {StatsReader::FilmTCTest, "FG353P", 4, false},
        {StatsReader::KeyKodeAdjust, "FG35", 200, true},    {StatsReader::KeyKodeWizard, "FG353P", 4, true},
        {StatsReader::KeyKodeWizard, "FG353P", 128, false}, {StatsReader::KeyKodeWizard, "FG65FP", 128, false},
        {StatsReader::KeyKodeWizard, "FG65FP", 127, true},  {StatsReader::FilmTCAdjust, "FG353P", 200, true},
        {StatsReader::FilmTCWizard, "FG353P", 200, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadHeadOffsetStats(Reply(0, 5, c.perf), c.reader, c.gauge, false).valid, c.valid)
            << int(c.reader) << " " << c.gauge << " " << c.perf;
}

// Each row also carries a later fault, or a byte 1 that is not reading, to prove the order:
// stopped, not locked, no frame pulse, not reading. The first row has no lock either, yet reports
// only the stop. The 24p flag changes just the wording of the missing frame pulse.
TEST(HeadOffsetStats, StateTableFirstMatchWins) {
    const struct {
        int byte1, byte6, byte7;
        bool p24;
        const char* keyKode;
        const char* filmTC;
    } cases[] = {
        {0, 0x00, 0x04, false, "Telecine stopped.", "Telecine stopped."},
        {9, 0x04, 0x00, false, "Telecine is not locked.", "Telecine is not locked."},
        {9, 0x01, 0x00, false, "Telecine Frame Pulse is not present.", "Telecine Frame Pulse is not present."},
        {9, 0x01, 0x00, true, "6 Hz / Reference is not present.", "6 Hz / Reference is not present."},
        {6, 0x05, 0x00, false, "Not reading KeyKode.", "Encoder is not reading Film TC."},
        {5, 0x05, 0x00, false, "Telecine in play and reading KeyKode.",
         "Telecine in play and Encoder reading Film TC."},
    };
    for (const auto& c : cases) {
        // The error is 2 and not 0, so a blank text can only come from the state.
        QByteArray reply = Reply(2);
        reply[0] = char(c.byte1);
        reply[5] = char(c.byte6);
        reply[6] = char(c.byte7);
        const auto kk = ReadHeadOffsetStats(reply, StatsReader::KeyKodeAdjust, "FG35", c.p24);
        const auto tc = ReadHeadOffsetStats(reply, StatsReader::FilmTCWizard, "FG35", c.p24);
        EXPECT_EQ(kk.state, c.keyKode);
        EXPECT_EQ(tc.state, c.filmTC);
        const bool reading = c.byte1 == 5;
        EXPECT_EQ(kk.reading, reading);
        // Error and perf are blank outside the reading state.
        EXPECT_EQ(kk.errorText.isEmpty(), !reading);
        EXPECT_EQ(tc.perfText.isEmpty(), !reading);
    }
    // The test windows show no state and always read the error.
    QByteArray stopped = Reply(2);
    stopped[6] = char(0x04);
    const auto test = ReadHeadOffsetStats(stopped, StatsReader::KeyKodeTest, "FG35", false);
    EXPECT_TRUE(test.state.isEmpty());
    EXPECT_EQ(test.errorText, "2");
}

// Phase is byte 9 less 20, so 18 gives -2 and 23 gives 3. Scan track is signed like the error,
// with 200 - 256 = -56, and 128 again stays positive.
TEST(HeadOffsetStats, PhaseScanTrackAndPulldown) {
    for (const auto& [byte9, phase] : {std::pair{20, "0"}, {18, "-2"}, {23, "3"}})
        EXPECT_EQ(ReadHeadOffsetStats(Reply(0, byte9), StatsReader::FilmTCAdjust, "FG35", false).perfText, phase);
    EXPECT_EQ(ReadHeadOffsetStats(Reply(0, 5, 1, 1, 200), StatsReader::FilmTCTest, "", false).scanTrack, -56);
    EXPECT_EQ(ReadHeadOffsetStats(Reply(0, 5, 1, 1, 128), StatsReader::FilmTCTest, "", false).scanTrack, 128);
    // Codes 1 to 4 are the letters A to D and higher ones repeat them underlined, except that 8
    // has no letter and D comes at 9.
    const struct {
        int code;
        char letter;
        bool underlined;
    } cases[] = {{0, '?', false}, {1, 'A', false}, {4, 'D', false}, {5, 'A', true},
                 {7, 'C', true},  {8, '?', true},  {9, 'D', true}};
    for (const auto& c : cases) {
        const auto r = ReadHeadOffsetStats(Reply(0, 5, 1, c.code), StatsReader::KeyKodeTest, "", false);
        EXPECT_EQ(r.pulldown, QChar(c.letter)) << c.code;
        EXPECT_EQ(r.pulldownUnderlined, c.underlined) << c.code;
    }
}

// Bit 0x04 of byte 7 passes the check and a full reply without it fails. No reply at all passes
// too, so a silent unit does not hold the operator up.
TEST(HeadOffsetStats, StoppedCheck) {
    QByteArray stopped = Reply(0);
    stopped[6] = char(0x04);
    EXPECT_TRUE(StoppedCheckPasses(stopped));
    EXPECT_FALSE(StoppedCheckPasses(Reply(0)));
    EXPECT_TRUE(StoppedCheckPasses({}));
    // A short reply cannot say the telecine runs: it counts as none.
    EXPECT_TRUE(StoppedCheckPasses(QByteArray(6, '\0')));
}

// The result is offset + 40 * error - perf + target, held within 200 to 7000. For the first row
// that is 3000 + 80 - 5 + 3 = 3078; in the second, 254 is -2, giving 3000 - 80 - 5 + 3 = 2918. The
// marker rows use perf 0 against target 3, so a marker wrongly taken as a reading would show as a
// changed offset.
TEST(HeadOffsetLearn, KeyKode) {
    const struct {
        int offset, errorByte, perf, target, result;
    } cases[] = {
        {3000, 2, 5, 3, 3078},
        {3000, 254, 5, 3, 2918},
        {150, 0, 3, 3, 200},
        {6990, 1, 3, 3, 7000},
        {3000, 0, 67, 3, 3000}, // perf AND 63: 67 reads as 3
        // Markers change nothing but the clamp.
        {3000, 126, 0, 3, 3000},
        {3000, 130, 0, 3, 3000},
        {3000, 127, 0, 3, 3000},
        {3000, 129, 0, 3, 3000},
        {100, 126, 0, 3, 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyKodeLearnOffset(c.offset, c.errorByte, c.perf, c.target), c.result)
            << c.offset << " " << c.errorByte;
    // The suggestion is the same correction without the offset: 40 * -2 - 5 + 3.
    EXPECT_EQ(KeyKodeSuggestion(-2, 5, 3), -82);
}

// An error of one frame takes 10 off the offset and a quarter of the phase, rounded, is added: 0 +
// 20 + 8 / 4 = 22, while phase 2 adds 1 and 23 adds 6. Results are held within -127 to 127, so
// -130 becomes -127.
TEST(HeadOffsetLearn, FilmTC) {
    const struct {
        int offset, error, phase, result;
    } cases[] = {{10, 1, 0, 0}, {-120, 1, 0, -127}, {0, -2, 8, 22}, {5, 0, -4, 4},
                 {7, 0, 2, 8},  {120, -2, 0, 127},  {0, 0, 23, 6},  {33, 0, 0, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(FilmTCLearnOffset(c.offset, c.error, c.phase), c.result)
            << c.offset << " " << c.error << " " << c.phase;
    // The wizard's captions hold markers as well as numbers; anything that is not a number counts
    // as 0, and a leading space is allowed.
    EXPECT_EQ(CaptionNumber("?"), 0);
    EXPECT_EQ(CaptionNumber(" > Maximum"), 0);
    EXPECT_EQ(CaptionNumber(""), 0);
    EXPECT_EQ(CaptionNumber(" -12"), -12);
}

// The KeyKode wizard's reference preset: 3-perf film counts 21 frames a perf and turns the target
// perf with the feet; other gauges preset the frames and look up the chosen perf.
TEST(HeadOffsetLearn, KeyKodeReferencePreset) {
    // On FG353P, perf 2 at frame 5 presets 5 + 21 = 26. The target steps back one perf for each
    // foot and wraps after three: foot 123 divides by 3 and keeps perf 2, foot 124 turns perf 1
    // into 3, and foot 125 turns perf 3 into 1.
    const struct {
        const char* gauge;
        int feet, frames, perf;
        const char* presetFrames;
        int targetPerf;
    } cases[] = {
        {"FG353P", 123, 5, 2, "26", 2}, {"FG353P", 124, 5, 1, "5", 3},  {"FG353P", 125, 0, 3, "42", 1},
        {"FG353P", 125, 0, 1, "0", 2},  {"FG354P", 42, 7, 3, "7", 3},   {"FG1620", 7, 12, 1, "12", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyKodeReferenceFrames(c.gauge, c.frames, c.perf), c.presetFrames) << c.gauge << " " << c.perf;
        EXPECT_EQ(KeyKodeTargetPerf(c.gauge, c.feet, c.perf), c.targetPerf) << c.gauge << " " << c.feet;
    }
}
