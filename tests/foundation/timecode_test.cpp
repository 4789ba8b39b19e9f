/*
 * Checks the time code arithmetic: labels to frame counts and back, the wrap at midnight,
 * durations, and the validators for typed time codes and user bits. Drop-frame labels skip frames
 * 00 and 01 at the start of each minute that is not divisible by ten, which makes a day 2589408
 * frames long instead of 2592000. Known pairs cover the boundaries first, and two tests then walk
 * through a whole day, frame by frame. The validators return a value and a message, and an empty
 * message means the entry was accepted.
 */
#include <gtest/gtest.h>

#include "foundation/timecode.h"
#include "support/qt_printers.h"

using namespace strovel;

namespace {

struct CodeCase {
    const char* text;
    int16_t rate;
    bool drop;
    FrameCount frames;
};

// Counts and labels that read the same both ways: the worked examples and the drop-frame boundaries.
const CodeCase kExact[] = {
    {"00:00:00:00", 24, false, 0},       {"10:00:00:00", 24, false, 864000},
    {"10:00:00:00", 25, false, 900000},  {"10:00:00:00", 30, false, 1080000},
    {"23:59:59:23", 24, false, 2073599}, {"23:59:59:24", 25, false, 2159999},
    {"23:59:59:29", 30, false, 2591999}, {"10;00;00;00", 30, true, 1078920},
    {"00;00;59;29", 30, true, 1799},  // last label of minute 0
    {"00;01;00;02", 30, true, 1800},  // minute 1 starts at label 02
    {"00;01;59;29", 30, true, 3597},  // last label of minute 1
    {"00;02;00;02", 30, true, 3598},  // minute 2 starts at label 02
    {"00;09;59;29", 30, true, 17981}, // last label before minute 10
    {"00;10;00;00", 30, true, 17982}, // minute 10 keeps labels 00 and 01
    {"00;10;00;01", 30, true, 17983},    {"00;11;00;02", 30, true, 19782},
    {"01;00;00;00", 30, true, 107892},   {"23;59;59;29", 30, true, 2589407}, // last frame of the day
};

} // namespace

TEST(TimeCode, ConvertsBothWaysAtEachRate) {
    for (const auto& c : kExact) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeCodeToFrames(QString::fromLatin1(c.text), c.rate, c.drop), c.frames);
        EXPECT_EQ(FramesToTimeCode(c.frames, c.rate, c.drop), QString::fromLatin1(c.text));
    }
}

TEST(TimeCode, CountsOutsideTheDayWrapOnce) {
    EXPECT_EQ(FramesToTimeCode(-1, 24), "23:59:59:23");
    EXPECT_EQ(FramesToTimeCode(-1, 30, true), "23;59;59;29");
    EXPECT_EQ(FramesToTimeCode(2073600, 24), "00:00:00:00");
    EXPECT_EQ(FramesToTimeCode(2589408, 30, true), "00;00;00;00");
    // The extra day is taken off first, and the 1800 frames left are the start of minute 1.
    EXPECT_EQ(FramesToTimeCode(2589408 + 1800, 30, true), "00;01;00;02");

    // WrapFrames changes the variable passed to it and also returns the new value, so n must be
    // set again before a new case.
    FrameCount n = -1;
    EXPECT_EQ(WrapFrames(n, 30, true), 2589407);
    EXPECT_EQ(n, 2589407);
    n = 2160000;
    EXPECT_EQ(WrapFrames(n, 25, false), 0);
    // At the nominal rate a day has 2592000 frames and the count stays; in drop-frame it wraps to
    // 2589500 - 2589408 = 92.
    n = 2589500; // past the drop-frame day but inside the nominal one
    EXPECT_EQ(WrapFrames(n, 30, false), 2589500);
    EXPECT_EQ(WrapFrames(n, 30, true), 92);
    n = -5;
    // 29 is no rate with a known day length, so the count comes back unchanged, even when
    // negative.
    EXPECT_EQ(WrapFrames(n, 29, false), -5);
}

TEST(TimeCode, DropFrameLabelsThatDoNotExist) {
    // 00:01:00;00 is no label: it reads as the frame before minute 1 (00;00;59;28).
    EXPECT_EQ(TimeCodeToFrames(u"00:01:00;00", 30, true), 1798);
    EXPECT_EQ(FramesToTimeCode(1798, 30, true), "00;00;59;28");
    // Two labels go for each minute not divisible by ten: 2 after one minute, 9 x 2 = 18 after ten
    // and 54 x 2 = 108 after an hour.
    EXPECT_EQ(DropFrameCount(1800), 2);
    EXPECT_EQ(DropFrameCount(17982 + 18), 18);
    EXPECT_EQ(DropFrameCount(108000), 108);
}

TEST(TimeCode, OddRatesAndFlags) {
    // A set flag at 24 or 25 changes only the separator; other rates give zeros.
    EXPECT_EQ(FramesToTimeCode(25, 25, true), "00;00;01;00");
    EXPECT_EQ(FramesToTimeCode(1234, 29, false), "00:00:00:00");
    EXPECT_EQ(FramesToTimeCode(1234, 0, true), "00;00;00;00");
    // Reading does not refuse an odd rate as writing does: one second at 10 plus 5 frames is 15.
    EXPECT_EQ(TimeCodeToFrames(u"00:00:01:05", 10, false), 15);
}

TEST(TimeCode, MalformedTextReadsByPosition) {
    EXPECT_EQ(TimeCodeToFrames(u"", 30, false), 0);
    // Blank or unreadable frames make the whole result 0, not the 90000 frames of the hour before
    // them.
    EXPECT_EQ(TimeCodeToFrames(u"01:00:00:  ", 25, false), 0);
    EXPECT_EQ(TimeCodeToFrames(u"01:00:00:xx", 25, false), 0);
    // One digit counts as units on either side of its blank, so both " 5" and "5 " are 5.
    EXPECT_EQ(TimeCodeToFrames(u"01:00:00: 5", 25, false), 90005);
    EXPECT_EQ(TimeCodeToFrames(u"01:00:00:5 ", 25, false), 90005);
    // The digits are found by their position, so the characters between the pairs may be anything.
    EXPECT_EQ(TimeCodeToFrames(u" 1x02.03/04", 25, false), 90000 + 2 * 1500 + 3 * 25 + 4);
    // Text of a single pair gives that pair for all four fields.
    EXPECT_EQ(TimeCodeToFrames(u"12", 25, false), 12 * 90000 + 12 * 1500 + 12 * 25 + 12);
}

TEST(TimeCode, EveryFrameOfTheDayAtThirtyDropFrame) {
    // Labels made by counting: frames 00 and 01 are skipped at second 0 of minutes not divisible by ten.
    FrameCount n = 0;
    // Eleven characters and the terminating zero.
    char expected[12];
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (int s = 0; s < 60; ++s)
                for (int f = 0; f < 30; ++f) {
                    // Skipped labels do not advance n, so n stays the true frame count beside the
                    // label.
                    if (s == 0 && f < 2 && m % 10 != 0) continue;
                    std::snprintf(expected, sizeof expected, "%02d;%02d;%02d;%02d", h, m, s, f);
                    const QString label = FramesToTimeCode(n, 30, true);
                    // FAIL() returns from the test, so one mistake does not report itself for
                    // millions of frames.
                    if (label != QLatin1StringView(expected)) FAIL() << n << " gives " << label.toStdString();
                    if (TimeCodeToFrames(label, 30, true) != n) FAIL() << expected << " does not give " << n;
                    ++n;
                }
    // 2592000 less two labels in each of 1296 minutes.
    EXPECT_EQ(n, 2589408);
}

TEST(TimeCode, EveryFrameOfTheDayRoundTripsAtTheFullRates) {
    for (int16_t rate : {24, 25, 30}) {
        const FrameCount day = FramesPerDay(rate, false);
        for (FrameCount n = 0; n < day; ++n) {
            // The buffer has room for the eleven characters and no terminating zero, so the length
            // must be given when it is read.
            char text[11];
            FramesToTimeCode(n, rate, false, text);
            if (TimeCodeToFrames(QString::fromLatin1(text, 11), rate, false) != n)
                FAIL() << "rate " << rate << " frame " << n;
        }
    }
    EXPECT_EQ(FramesToTimeCode(86399 * 24 + 23, 24), "23:59:59:23");
}

TEST(TimeCode, Durations) {
    // An end before the start is taken as the next day, so this runs two seconds across midnight.
    EXPECT_EQ(TimeCodeDuration(u"23:59:59:00", u"00:00:01:00", 25), "00:00:02:00");
    EXPECT_EQ(TimeCodeDuration(u"01:02:03:04", u"01:02:03:04", 25), "00:00:00:00");
    EXPECT_EQ(TimeCodeDuration(u"00:00:00:00", u"00:01:00:02", 30, true), "00;01;00;02");
    // The duration is a difference of frame counts, 1800 - 1799, although the labels seem three
    // frames apart.
    EXPECT_EQ(TimeCodeDuration(u"00;00;59;29", u"00;01;00;02", 30, true), "00;00;00;01");
    EXPECT_EQ(TimeCodeDuration(u"23;59;59;29", u"00;00;00;00", 30, true), "00;00;00;01");
    // Rates the arithmetic does not know give the zero duration, also where their counts would
    // not fit 32 bits.
    for (const int16_t rate : {0, 60, -1, 32767, -32768})
        EXPECT_EQ(TimeCodeDuration(u"00:00:00:00", u"99:99:99:99", rate), "00:00:00:00") << rate;
}

namespace {

// Accepted entries have an empty message and the normalised value. The user bits table shares the
// type and leaves rate and drop at 0 and false, as CheckUserBits takes neither.
struct CheckCase {
    const char* typed;
    int16_t rate;
    bool drop;
    const char* value;
    const char* message;
};

// A blank is filled with 0 in its place, so "1 " becomes 10, whereas TimeCodeToFrames reads "5 "
// as 5. A label that drop-frame skips moves on to frame 02. With several fields out of range the
// message names the hours, and a refused entry has an empty value.
const CheckCase kTimeCodeChecks[] = {
    {"1 :2 :  :  ", 25, false, "10:20:00:00", ""},
    {"00:01:00:01", 30, true, "00;01;00;02", ""},
    {"00:01:00:00", 30, true, "00;01;00;02", ""},
    {"00:10:00:00", 30, true, "00;10;00;00", ""},
    {"00:01:01:00", 30, true, "00;01;01;00", ""},
    {"", 25, false, "00:00:00:00", ""},
    {"12;34;56;23", 24, false, "12:34:56:23", ""},
    {"23:59:59:29", 30, false, "23:59:59:29", ""},
    {"24:00:00:00", 25, false, "", "Invalid time code.  Hours cannot exceed 23."},
    {"00:60:00:00", 25, false, "", "Invalid time code.  Minutes cannot exceed 59."},
    {"00:00:60:00", 25, false, "", "Invalid time code.  Seconds cannot exceed 59."},
    {"00:00:00:30", 30, false, "", "Invalid time code.  Frames cannot exceed 29"},
    {"00:00:00:25", 25, true, "", "Invalid time code.  Frames cannot exceed 24"},
    {"00:00:00:24", 24, false, "", "Invalid time code.  Frames cannot exceed 23"},
    {"99:99:99:99", 30, false, "", "Invalid time code.  Hours cannot exceed 23."},
    {"1:2:3", 30, false, "", "Invalid time code."},
    {"01:0a:00:00", 25, false, "", "Invalid time code."},
    {"abc", 25, false, "", "Invalid time code."},
};

// Lower-case digits are refused. Unlike a refused time code, refused user bits give the zero value
// together with the message.
const CheckCase kUserBitsChecks[] = {
    {"1  22 33 44", 0, false, "10 22 33 44", ""},
    {"AB CD EF 09", 0, false, "AB CD EF 09", ""},
    {"", 0, false, "00 00 00 00", ""},
    {"0G 00 00 00", 0, false, "00 00 00 00", "Invalid user bits.  Values can only be hex digits 0 thru F."},
    {"ab 00 00 00", 0, false, "00 00 00 00", "Invalid user bits.  Values can only be hex digits 0 thru F."},
};

} // namespace

TEST(TimeCode, ValidatorsNormaliseOrRefuseWithTheirMessages) {
    for (const auto& c : kTimeCodeChecks) {
        SCOPED_TRACE(c.typed);
        const CodeCheck check = CheckTimeCode(QString::fromLatin1(c.typed), c.rate, c.drop);
        EXPECT_EQ(check.value, QString::fromLatin1(c.value));
        EXPECT_EQ(check.message, QString::fromLatin1(c.message));
    }
    for (const auto& c : kUserBitsChecks) {
        SCOPED_TRACE(c.typed);
        const CodeCheck check = CheckUserBits(QString::fromLatin1(c.typed));
        EXPECT_EQ(check.value, QString::fromLatin1(c.value));
        EXPECT_EQ(check.message, QString::fromLatin1(c.message));
    }
}
