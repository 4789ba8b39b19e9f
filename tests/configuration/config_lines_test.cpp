/*
 * Checks how typed line numbers are corrected, first in ValidMatteLine with fixed limits, then in
 * the editor's boxes when they lose the focus. Numbers outside the range go to the nearest limit,
 * and text that is no whole number gives a default. The video mode is picked before anything is
 * typed, because the limits come from the standard.
 */
#include "config_fixture.h"
#include "configuration/config_lines.h"

namespace strovel::test {

TEST(MatteLines, OutcomesOnInterlacedAndProgressiveStandards) {
    const MatteLimits i525{21, 263, 284, 525};
    // For example, 270 lies between the fields: as top line it moves on to 284, as bottom line
    // back to 263. "15.0" is treated like "abc" and gives the outermost line, 21 or 525.
    struct Case {
        QString typed;
        QString top, bottom;
    };
    // Within field 1, between the fields, within field 2, below, above, not a number.
    const Case interlaced[] = {{"100", "100", "100"}, {"263", "284", "263"}, {"270", "284", "263"},
                               {"284", "284", "263"}, {"300", "300", "300"}, {"5", "21", "21"},
                               {"600", "525", "525"}, {"abc", "21", "525"},  {"", "21", "525"},
                               {"15.0", "21", "525"}};
    for (const Case& c : interlaced) {
        EXPECT_EQ(ValidMatteLine(c.typed, true, false, i525), c.top) << c.typed.toStdString();
        EXPECT_EQ(ValidMatteLine(c.typed, false, false, i525), c.bottom) << c.typed.toStdString();
    }
    // A progressive picture has a single range, so both pairs are equal and there is no gap to
    // jump.
    const MatteLimits p1080{42, 1121, 42, 1121};
    const Case progressive[] = {
        {"500", "500", "500"}, {"10", "42", "42"}, {"2000", "1121", "1121"}, {"x", "42", "1121"}};
    for (const Case& c : progressive) {
        EXPECT_EQ(ValidMatteLine(c.typed, true, true, p1080), c.top) << c.typed.toStdString();
        EXPECT_EQ(ValidMatteLine(c.typed, false, true, p1080), c.bottom) << c.typed.toStdString();
    }
}

class LineRules : public ConfigTest {
protected:
    // Selects as a user does, so that the form's own reactions run, and fails on an item the list
    // lacks.
    static void Pick(controls::ComboBox& list, const QString& item) {
        const int i = list.FindItem(item);
        ASSERT_GE(i, 0) << item.toStdString();
        list.UserSelect(i);
    }
    static QString Leave(controls::TextBox& box, const QString& typed) {
        box.SetText(typed);
        box.LostFocus();
        return box.Text();
    }
};

TEST_F(LineRules, AspectRatiosFillOrFreeTheMatteLines) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    Pick(f.cmbVideoMode, "1080p/24");
    Pick(f.cmbMatteAspect(0), "2.35:1");
    EXPECT_EQ(f.txtMatteTop(0).Text(), "173");
    EXPECT_EQ(f.txtMatteBot(0).Text(), "990");
    EXPECT_FALSE(f.txtMatteTop(0).Enabled());
    Pick(f.cmbVideoMode, "720p/60");
    EXPECT_EQ(f.txtMatteTop(0).Text(), "114");
    // A standard-definition output only locks the lines.
    Pick(f.cmbVideoMode, "NTSC");
    // Still the 720p value: the ratio is not worked out again for NTSC.
    EXPECT_EQ(f.txtMatteTop(0).Text(), "114");
    EXPECT_FALSE(f.txtMatteBot(0).Enabled());
    f.cmbMatteAspect(0).AddItem("Custom");
    Pick(f.cmbMatteAspect(0), "Custom");
    EXPECT_TRUE(f.txtMatteTop(0).Enabled() && f.txtMatteBot(0).Enabled());
    // Custom unlocks the boxes but keeps the numbers already in them.
    EXPECT_EQ(f.txtMatteTop(0).Text(), "114");
    // Typed lines on 525 lines: between the fields the top moves to field 2's first line.
    EXPECT_EQ(Leave(f.txtMatteTop(0), "270"), "284");
    EXPECT_EQ(Leave(f.txtMatteBot(0), "284"), "263");
}

TEST_F(LineRules, AncAndWhiteFlagLinesKeepToTheStandardsLimits) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    Pick(f.cmbVideoMode, "NTSC");
    f.optLines(2).SetValue(true);
    // NTSC: ANC lines 10 to 20 (default 12); white flag on VITC mode 1's first line, 10 to 20 (14).
    struct Case {
        controls::TextBox* box;
        QString typed, left;
    };
    // 5 is raised to 10 and 99 cut to 20, while "x" and an empty box take the default. Indexes 0
    // and 1 cover both slots.
    const Case cases[] = {{&f.txtAncLine(0), "15", "15"},      {&f.txtAncLine(0), "5", "10"},
                          {&f.txtAncLine(1), "99", "20"},      {&f.txtAncLine(1), "x", "12"},
                          {&f.txtWhiteFlagLine1(0), "", "14"}, {&f.txtWhiteFlagLine1(1), "25", "20"}};
    for (const Case& c : cases)
        EXPECT_EQ(Leave(*c.box, c.typed), c.left) << c.box->objectName().toStdString() << " " << c.typed.toStdString();
}

} // namespace strovel::test
