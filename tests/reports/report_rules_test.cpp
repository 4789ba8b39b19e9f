// The report and export dialog's rules without the window: target names, video-mode text, the event
// query of a report run and the copies box's number.

#include <gtest/gtest.h>

#include "reports/report_rules.h"
#include "support/qt_printers.h"

namespace strovel::test {
namespace {

// Feeds tables of input and expected result to functions that take what they need as arguments, so
// no window, database or ini file is set up. The target functions share a rule: one selected roll
// can name the file, while several call for a * pattern. The others turn the video standard and
// rate into a mode text, build the event query with its bound values, and read the copies number.
TEST(ReportRules, DefaultTargetFromStoredFolderRollsAndFormat) {
    // The name is the trimmed roll id, then _HD when hd is set, then the format's extension: "
    // A002 " with format 6 turns /out/day/Day1.ftl into /out/day/A002_HD.flx. Format -1 adds no
    // extension, and an empty stored path falls back to Projects under the program folder.
    const struct {
        const char* stored;
        int selected;
        const char* logRoll;
        bool hd;
        int format;
        const char* expected;
    } cases[] = {
        {"", 3, "   ALL", false, 4, "/prog/Projects/*.ale"},
        {"/out/day/Day1.ftl", 1, "A002", false, 0, "/out/day/A002.ftl"},
        {"/out/day/Day1.ftl", 1, "  A002 ", true, 6, "/out/day/A002_HD.flx"},
        {"/out/day/Day1.ftl", 2, "A002", false, 5, "/out/day/*.odb"},
        {"/out/day/Day1.ftl", 1, "A002", false, -1, "/out/day/A002"},
        // A roll id that cannot name a file stands as the pattern.
        {"", 1, "A/B", false, 0, "/prog/Projects/*.ftl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DefaultExportTarget(c.stored, "/prog", c.selected, c.logRoll, c.hd, c.format), c.expected);
    }
}

TEST(ReportRules, RollRuleTypedTargetAndExportPattern) {
    // The old name and extension are both replaced; the folder, if there is one, stays. With no
    // roll selected the target comes back as given.
    const struct {
        const char* target;
        int selected;
        bool hd;
        int format;
        const char* expected;
    } rollRule[] = {
        {"/o/x.ftl", 1, true, 0, "/o/A001_HD.FTL"},  {"/o/x.ftl", 2, false, 0, "/o/*.FTL"},
        {"/o/x.ftl", 0, false, 0, "/o/x.ftl"},       {"x.ftl", 1, false, 4, "A001.ALE"},
        {"/o/*.ftl", 3, true, 7, "/o/*_HD.FLX"},
    };
    for (const auto& c : rollRule)
        EXPECT_EQ(RollRuleTarget(c.target, c.selected, " A001 ", c.hd, c.format), c.expected) << c.target;

    // A typed * is filled with the one roll's id, so *_v2 becomes A001_v2. A fixed name cannot
    // serve two rolls, so it becomes a pattern and warn is set.
    const struct {
        const char* text;
        int selected;
        int format;
        const char* expected;
        bool warn;
    } typed[] = {
        {"/Out/reel.ftl", 2, 0, "/Out/*.FTL", true},       {"/Out/*_v2.ftl", 1, 0, "/Out/A001_v2.ftl", false},
        {"/Out/r.flx", 2, 7, "/Out/*.FLX", true},          {"/Out/*.ftl", 2, 0, "/Out/*.ftl", false},
        {"/Out/*.ftl", 0, 0, "/Out/*.ftl", false},         {"/Out/mine.ftl", 1, 0, "/Out/mine.ftl", false},
    };
    for (const auto& c : typed) {
        // Starts as the opposite of the expected value, so the check fails if TypedTarget leaves
        // warn unset.
        bool warn = !c.warn;
        EXPECT_EQ(TypedTarget(c.text, c.selected, "A001", c.format, warn), c.expected) << c.text;
        EXPECT_EQ(warn, c.warn) << c.text;
    }

    // A target that already holds * comes back unchanged, even in the case of its extension; a
    // fixed name is rewritten only for several rolls.
    const struct {
        const char* target;
        int selected;
        bool hd;
        const char* expected;
    } pattern[] = {
        {"/d/Day1.ftl", 3, false, "/d/*.FTL"}, {"/d/Day1.ftl", 3, true, "/d/*_HD.FTL"},
        {"/d/*.ale", 2, false, "/d/*.ale"},    {"/d/*_HD.odb", 2, false, "/d/*_HD.odb"},
        {"/d/Day1.ftl", 1, false, "/d/Day1.ftl"},
    };
    for (const auto& c : pattern)
        EXPECT_EQ(ExportPattern(c.target, c.selected, c.hd, 1), c.expected) << c.target;

    // Blanks and apostrophes may stand in a file name; a slash would split it into a folder and a
    // name.
    EXPECT_TRUE(RollIdFitsFileName("A001 'night'"));
    EXPECT_FALSE(RollIdFitsFileName("A/001"));
}

// A text comes back only when the standard is known and the rate fits. The unknown HDTV still has
// rateOk true, so a caller must look at both flags. The HD box matters for the HD standards:
// 1080i/60 without it reads as NTSC and needs 30, while 1080p/24 with it passes at 25.
TEST(ReportRules, VideoModeTextByStandardHdBoxAndRate) {
    const struct {
        const char* standard;
        bool hd;
        int rate;
        bool known, rateOk;
        const char* text;
    } cases[] = {
        {"NTSC", false, 30, true, true, "NTSC "},     {"525i/60", true, 30, true, true, "NTSC "},
        {"NTSC", false, 25, true, false, ""},         {"PAL", true, 25, true, true, "PAL  "},
        {"625i/50", false, 30, true, false, ""},      {"1080p/24", true, 25, true, true, "1080 "},
        {"1080i/60", false, 30, true, true, "NTSC "}, {"1080i/60", false, 25, true, false, ""},
        {"1080i/50", false, 25, true, true, "PAL  "}, {"1080i/50", true, 30, true, true, "1080 "},
        {"720p/60", true, 30, true, true, "720  "},   {"720p/60", false, 30, true, true, "NTSC "},
        // Fractional rates read as their family's whole rate.
        {"525i/59.94", false, 30, true, true, "NTSC "}, {"1080p/23.98", true, 30, true, true, "1080 "},
        {"525i/59.94", false, 25, true, false, ""},     {"HDTV", false, 30, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        const VideoModeText mode = VideoModeFor(c.standard, c.hd, c.rate);
        EXPECT_EQ(mode.known, c.known);
        EXPECT_EQ(mode.rateOk, c.rateOk);
        EXPECT_EQ(mode.text, c.text);
    }
}

TEST(ReportRules, EventQueryBindsRollsAndOrdersByRollFirst) {
    // Filled by the call: it stays empty when all three rolls are selected, since no WHERE is
    // needed, and otherwise receives one value per question mark, in the same order.
    QVariantList params;
    const QString select = "SELECT [Event ID], [VT Roll], [Video TC In], [Video TC Out], [Video Duration], "
                           "[Video TC Drop], [Comments] FROM Events ";
    EXPECT_EQ(ReportEventsSql({"A", "B", "C"}, 3, "[Event Number]", params),
              select + " ORDER BY [VT Roll],[Event Number]");
    EXPECT_TRUE(params.isEmpty());
    // [VT Roll] is put in front only if the order does not already begin with it. O'Neil is a
    // bound value, so its apostrophe cannot end an SQL literal.
    EXPECT_EQ(ReportEventsSql({"A", "O'Neil"}, 3, "[VT Roll],[Event Number]", params),
              select + "WHERE [VT Roll] = ? OR [VT Roll] = ? ORDER BY [VT Roll],[Event Number]");
    EXPECT_EQ(params, (QVariantList{"A", "O'Neil"}));
}

TEST(ReportRules, CopiesValueIsTheLeadingNumberRoundedDown) {
    // Text without a leading number counts as 0. No limits are applied: -3 and 1000 come back as
    // typed, so a caller cannot rely on a positive result.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12.7", 12}, {"0", 0}, {"1000", 1000}, {"abc", 0}, {"-3", -3}, {"", 0}, {"7 copies", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(CopiesValue(c.text), c.value) << c.text;
}

} // namespace
} // namespace strovel::test
