/*
 * Checks how a capture map, one small number per row, becomes that row's three check boxes and is
 * read back from them, and how picking a capture mode presets the rows and the ink delay and
 * advance boxes. The tests drive the real controls of the library editor, opened on the factory
 * configuration. Row numbers run on across the two slots: row 5 is stored under slot 0, while row
 * 44 drives the delay box of slot 1.
 */
#include "config_fixture.h"

namespace strovel::test {

class CapturePage : public ConfigTest {
protected:
    static void Pick(controls::ComboBox& list, const QString& item) {
        const int i = list.FindItem(item);
        // A missing item ends only this helper; the calling test records the failure and carries
        // on with the old selection.
        ASSERT_GE(i, 0) << item.toStdString();
        list.UserSelect(i);
    }
    // Ticked, enabled and shown state of a row's three boxes.
    static std::string Row(frmConfigDetail& f, int row) {
        std::string out;
        for (auto* boxes : {&f.chkStartEvent, &f.chkEndEvent, &f.chkStartNextEvent}) {
            const controls::CheckBox& b = (*boxes)(row);
            out += std::to_string(b.Value()) + (b.Enabled() ? "e" : "-") + (b.Visible() ? "v " : "- ");
        }
        return out;
    }
};

TEST_F(CapturePage, DecodedRowsEncodeBackWithoutTheUnusedBits) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    struct Case {
        int16_t stored, encoded;
        std::string row;
    };
    // The high hex digit tells which boxes are enabled and the low one which are ticked, with 4
    // for Start, 2 for End and 1 for Start Next. A box shows when either bit is set. So 0x46
    // enables Start and ticks Start and End. The 8 of each digit has no box, hence 0xFF encodes
    // back as 0x77.
    const Case cases[] = {{0, 0, "0-- 0-- 0-- "},
                          {0x04, 0x04, "1-v 0-- 0-- "},
                          {0x46, 0x46, "1ev 1-v 0-- "},
                          {0x7F, 0x77, "1ev 1ev 1ev "},
                          {0xFF, 0x77, "1ev 1ev 1ev "}};
    for (const Case& c : cases) {
        f.DecodeCaptureMap(5, c.stored);
        EXPECT_EQ(Row(f, 5), c.row) << c.stored;
        EXPECT_EQ(f.EncodeCaptureMap(5), c.encoded) << c.stored;
    }
}

TEST_F(CapturePage, ModesPresetEveryRowAndTheDelayBoxes) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    // Both begin at "0", so the checks below can tell that showing the delay raises it while
    // showing the advance does not.
    f.txtInkDelay(0).SetText("0");
    f.txtInkAdvance(0).SetText("0");
    Pick(f.cmbCaptureMode(0), "DAILY ROLL IN");
    EXPECT_EQ(Row(f, 1), "0-- 0-- 0-- ");
    EXPECT_EQ(Row(f, 5), "0-- 1-v 0-- ");
    EXPECT_EQ(Row(f, 9), "1-v 0-- 1-v ");
    EXPECT_EQ(f.EncodeCaptureMap(9), 5);
    // The start delay is brought into view and a "0" becomes "1"; the advance stays hidden.
    EXPECT_TRUE(f.txtInkDelay(0).Visible() && f.txtInkDelay(0).Enabled());
    EXPECT_TRUE(f.lblInkDelay(0).Visible() && f.lblInkDelayUnits(0).Visible());
    EXPECT_EQ(f.txtInkDelay(0).Text(), "1");
    EXPECT_FALSE(f.txtInkAdvance(0).Visible());
    Pick(f.cmbCaptureMode(0), "DAILY ROLL IN & OUT");
    EXPECT_TRUE(f.txtInkAdvance(0).Visible());
    EXPECT_EQ(f.txtInkAdvance(0).Text(), "0");
    Pick(f.cmbCaptureMode(0), "Lock Entry to Lock Exit");
    EXPECT_EQ(Row(f, 1), "1ev 0ev 0ev ");
    EXPECT_EQ(Row(f, 3), "0ev 0ev 1ev ");
    EXPECT_FALSE(f.txtInkDelay(0).Visible());
    EXPECT_FALSE(f.lblInkAdvance(0).Visible());
    // The Glimmercast's start delay: a Start Next box alone is enough.
    f.DecodeCaptureMap(44, 0x11);
    EXPECT_TRUE(f.txtInkDelay(1).Visible() && f.txtInkDelay(1).Enabled());
    // A Start box of a row without delay leaves the boxes alone.
    f.chkStartEvent(1).SetValue(controls::vbUnchecked);
    EXPECT_TRUE(f.txtInkDelay(1).Visible());
    EXPECT_FALSE(f.txtInkDelay(0).Visible());
}

TEST_F(CapturePage, PresetOnlyRowsAreNotStored) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, true);
    f.txtConfigName.SetText("Capture rows");
    Pick(f.cmbCaptureMode(0), "Lock Entry to Lock Exit");
    Pick(f.cmbCaptureMode(1), "Lock Entry to Lock Exit");
    ASSERT_EQ(Row(f, 12), "0ev 0ev 0ev ");
    f.chkStartEvent(12).SetValue(controls::vbChecked);
    f.chkStartEvent(33).SetValue(controls::vbChecked);
    f.chkEndEvent(5).SetValue(controls::vbUnchecked);
    ASSERT_TRUE(f.SaveBothSlots());
    // No tick is left in row 5, only the three enable bits: 0x40 + 0x20 + 0x10.
    EXPECT_EQ(Stored(gdbUser, "Configurations", "Capture rows", 0, "Capture Mode Lock Exit").toInt(), 0x70);
    EXPECT_EQ(Stored(gdbUser, "Configurations", "Capture rows", 1, "Capture Mode Lock Entry").toInt(), 0x74);
    // Reopening makes the checks below read the saved record, not boxes still holding the test's
    // clicks.
    ReleaseConfigDetail();
    frmConfigDetail& g = OpenLibraryEditor("Capture rows", false);
    EXPECT_EQ(g.EncodeCaptureMap(5), 0x70);
    // Rows 12 and 33 come back as the mode presets them.
    EXPECT_EQ(g.chkStartEvent(12).Value(), controls::vbUnchecked);
    EXPECT_EQ(g.chkStartEvent(33).Value(), controls::vbUnchecked);
}

TEST_F(CapturePage, ModeListOnAnotherPagePassesTheFocus) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    f.SSTab1(0).SetTab(3);
    f.cmbCaptureMode(0).SetFocus();
    EXPECT_EQ(f.ActiveControl(), &f.cmbCaptureMode(0));
    // Slot 1 now shows a different page from its mode list, so the focus lands on Apply instead.
    f.SSTab1(1).SetTab(0);
    f.cmbCaptureMode(1).SetFocus();
    EXPECT_EQ(f.ActiveControl(), &f.btnApply);
}

} // namespace strovel::test
