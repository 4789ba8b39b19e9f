/*
 * Tests the conversions and lookups behind the configuration editor with tables of cases, in plain
 * tests that set up no database or editor. Capture map values and time offsets are converted in
 * both directions, so a row of those tables also checks that the two functions undo each other.
 * Video mode families, captions and default names are one-way lookups by unit id, definition or
 * text.
 */
#include "configuration/capture_map.h"
#include "configuration/config_values.h"

#include <gtest/gtest.h>

namespace strovel::test {

// The three boxes of a row weigh 4, 2 and 1 when ticked and 64, 32 and 16 when enabled. So 100 is
// 64 + 32 + 4: the first two boxes enabled, only the first ticked.
TEST(CaptureMap, ValuesAndBoxes) {
    struct Case {
        int16_t value;
        CaptureRow row;
    };
    const Case cases[] = {
        {100, {{1, true}, {0, true}, {0, false}}},
        {119, {{1, true}, {1, true}, {1, true}}},
        {0, {{0, false}, {0, false}, {0, false}}},
        {68, {{1, true}, {0, false}, {0, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureRowOfValue(c.value), c.row) << c.value;
        EXPECT_EQ(CaptureMapValue(c.row), c.value) << c.value;
    }
    // A greyed box counts as set.
    EXPECT_EQ(CaptureMapValue({{2, true}, {0, false}, {0, false}}), 68);
}

// A negative offset is stored as what is left of 24 hours, so minus one second becomes
// 23:59:59:00. Exactly twelve hours reads back unsigned; one frame more, 12:00:00:01 at 25 frames,
// reads as minus 11:59:59:24.
TEST(ConfigValues, OffsetsKeepTheirSignThroughTheDay) {
    struct Case {
        QString sign, shown;
        int16_t rate;
        QString stored;
    };
    const Case cases[] = {
        {"-", "00:00:01:00", 25, "23:59:59:00"}, {"", "12:00:00:00", 25, "12:00:00:00"},
        {"-", "11:59:59:24", 25, "12:00:00:01"}, {"", "00:00:00:00", 30, "00:00:00:00"},
        {"+", "01:00:00:00", 24, "01:00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredOffset(c.sign, c.shown, c.rate), c.stored) << c.shown.toStdString();
        const ShownOffset shown = OffsetToShow(c.stored, c.rate);
        // A "+" is accepted on the way in but comes back as an empty sign, because the stored text
        // is the same with or without it.
        EXPECT_EQ(shown.sign, c.sign == "-" ? "-" : "") << c.stored.toStdString();
        EXPECT_EQ(shown.text, c.shown);
    }
    // "-" with no offset stores the zero offset, which reads back unsigned.
    EXPECT_EQ(StoredOffset("-", "00:00:00:00", 25), "00:00:00:00");
    EXPECT_EQ(OffsetToShow("00:00:00:00", 25).sign, "");
}

TEST(ConfigValues, FamilyAndCaption) {
    const QStringList ntsc{"NTSC", "PAL"};
    const QStringList sd{"525i/60", "525i/59.94", "625i/50"};
    const QStringList hd{"1080p/24", "1080p/23.98", "1080i/60", "1080i/59.94", "1080i/50", "720p/59.94", "720p/60"};
    struct Case {
        int id;
        bool hd;
        QStringList family;
        QString caption;
    };
    // The caption follows the definition, except that 4096 at standard definition has the NTSC/PAL
    // wording. The family depends on the id as well: 4096 keeps its two modes whatever the flag,
    // 0x4500 changes lists with it, and 512 gets the long list even at standard definition.
    const Case cases[] = {
        {4096, false, ntsc, "NTSC/PAL System Configurations"},
        {4096, true, ntsc, "High Definition System Configurations"},
        {1024, true, sd, "High Definition System Configurations"},
        {2048, false, sd, "Standard Definition System Configurations"},
        {0x4500, false, sd, "Standard Definition System Configurations"},
        {0x4500, true, hd, "High Definition System Configurations"},
        {1280, false, sd, "Standard Definition System Configurations"},
        {0x6800, true, hd, "High Definition System Configurations"},
        {512, false, hd, "Standard Definition System Configurations"},
        {0x4100, false, hd, "Standard Definition System Configurations"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VideoModeFamily(c.id, c.hd), c.family) << c.id << " " << c.hd;
        EXPECT_EQ(FamilyCaption(c.id, c.hd), c.caption) << c.id << " " << c.hd;
    }
}

// The match is on the start of the name, ignoring case and leading spaces, so a longer name
// passes. A word in front or a second space between the words breaks it.
TEST(ConfigValues, SystemDefaultNames) {
    EXPECT_TRUE(IsSystemDefaultName("System Default NTSC"));
    EXPECT_TRUE(IsSystemDefaultName("  system default ntsc"));
    EXPECT_TRUE(IsSystemDefaultName("SYSTEM DEFAULTS"));
    EXPECT_FALSE(IsSystemDefaultName("My System Default"));
    EXPECT_FALSE(IsSystemDefaultName("System  Default"));
}

} // namespace strovel::test
