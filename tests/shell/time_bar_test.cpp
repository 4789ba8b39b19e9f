/*
 * Checks how the display options in a user's INI shape the time bar: which readouts show, where
 * they stand and in what colours. DisplayOptions reads the section into globals and RebuildTimeBar
 * applies these to the controls of frmMDI, so the tests call them in that order. The last test
 * lays a view over the same controls and measures the Qt widgets. The globals outlive a test, and
 * a guard resets them.
 */
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "platform/controls/view.h"
#include "shell/main_window_controls.h"
#include "shell/time_bar.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

// Puts the display options back to their state before the first reading.
struct DisplayOptionsGuard {
    // An option text that cannot be read leaves its global as it was, so a value from an earlier
    // case would otherwise carry over into the next result.
    ~DisplayOptionsGuard() {
        for (bool* b : {&gbDisplayVideoTC, &gbDisplayAudioTC, &gbDisplayKeyKode, &gbDisplayInk, &gbDisplayVideoUserBits,
                        &gbDisplayAudioUserBits, &gbDisplayLeftJustify})
            *b = false;
        for (int32_t* c : {&glColorVideoTC, &glColorAudioTC, &glColorKeyKode, &glColorInk})
            *c = 0;
        gsUserIniFile.clear();
    }
};

class TimeBarTest : public test::FolderTest {
protected:
    void SetUp() override { gsUserIniFile = folders.programFile("User.INI"); }
    void Option(const char* key, const char* value) { WriteIni("DisplayOptions", key, value, gsUserIniFile); }
    // In the order of the default layout from left to right, which the expected lists below share.
    std::vector<int> Lefts() {
        MainWindowControls& w = frmMDI();
        return {w.panVideo.Left(), w.panU1.Left(), w.panKeyKode.Left(),
                w.panAudio.Left(), w.panU3.Left(), w.panInk.Left()};
    }
    DisplayOptionsGuard guard;
};

} // namespace

TEST_F(TimeBarTest, PlacesTheShownReadouts) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> options;
        // Left empty where a case checks visibility only.
        std::vector<int> lefts;
        std::vector<bool> shown;
    };
    // With audio hidden the readouts after it close the gap: U3 moves from 7554 to 5904 and ink
    // from 9204 to 7554, while the hidden panel keeps its 5904. With DisplayLeftJustify off the
    // gap stays. Numbers count as Booleans too: 0 hides ink and -1 shows KeyKode.
    const Case cases[] = {
        {{}, {4, 1654, 3304, 5904, 7554, 9204}, {true, true, true, true, true, true}},
        {{{"DisplayAudioTC", "False"}}, {4, 1654, 3304, 5904, 5904, 7554}, {true, true, true, false, true, true}},
        {{{"DisplayAudioTC", "False"}, {"DisplayLeftJustify", "False"}},
         {4, 1654, 3304, 5904, 7554, 9204},
         {true, true, true, false, true, true}},
        // Not a Boolean text: the global keeps its first-start False.
        {{{"DisplayVideoTC", "yes"}}, {}, {false, true, true, true, true, true}},
        {{{"DisplayInk", "0"}, {"DisplayKeyKode", "-1"}}, {}, {true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        // Resets at the end of each pass and clears the INI name as well, so the name is set again
        // below.
        DisplayOptionsGuard reset;
        gsUserIniFile = folders.programFile("User.INI");
        // Options of the previous case must not remain; without the file the defaults apply.
        QFile::remove(gsUserIniFile);
        for (const auto& [key, value] : c.options)
            Option(key, value);
        DisplayOptions();
        RebuildTimeBar();
        MainWindowControls& w = frmMDI();
        const std::vector<bool> shown{w.panVideo.Visible(), w.panU1.Visible(), w.panKeyKode.Visible(),
                                      w.panAudio.Visible(), w.panU3.Visible(), w.panInk.Visible()};
        EXPECT_EQ(shown, c.shown) << (c.options.empty() ? "defaults" : c.options[0].first);
        if (!c.lefts.empty()) {
            EXPECT_EQ(Lefts(), c.lefts) << (c.options.empty() ? "defaults" : c.options[0].first);
        }
    }
}

TEST_F(TimeBarTest, ColoursFollowTheirReadouts) {
    Option("ColorAudioTC", "abc");
    DisplayOptions();
    EXPECT_EQ(glColorAudioTC, 0) << "an unreadable colour keeps the global";
    Option("ColorAudioTC", "255");
    DisplayOptions();
    RebuildTimeBar();
    MainWindowControls& w = frmMDI();
    EXPECT_EQ(w.lblVideoTC(4).ForeColor(), 0u);
    EXPECT_EQ(w.lblU3(2).ForeColor(), 255u) << "audio user bits take the audio time code's colour";
    EXPECT_EQ(w.lblAudioTC(6).ForeColor(), 255u);
    // A missing key differs from an unreadable one: it gives the default colour, although the
    // global was 0. The colour goes to the digits and to the marks beside them.
    EXPECT_EQ(w.lblKeyKode(3).ForeColor(), 0xFF0000u);
    EXPECT_EQ(w.linKKPerf(2).BackColor(), 0xFF0000u);
    EXPECT_EQ(w.linInkPerf(3).BackColor(), 0x8000u);
    EXPECT_EQ(w.lblInk(0).ForeColor(), 0x8000u);
}

// On screen the digits are in the bar's 13.5-point font, each whole within its frame, and the titles are
// centred over them.
TEST_F(TimeBarTest, DigitsInTheirLargeFontUnderCentredTitles) {
    MainWindowControls& w = frmMDI();
    controls::FormView view(w);
    for (controls::Frame* frame : {&w.panVideo, &w.panU1, &w.panKeyKode, &w.panAudio, &w.panU3, &w.panInk}) {
        auto* box = view.find<QGroupBox>(frame->objectName());
        ASSERT_NE(box, nullptr) << frame->Name().toStdString();
        // The mask drops the vertical flags, which the alignment may also carry.
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << frame->Name().toStdString();
    }
    for (controls::ControlArray<controls::Label>* labels :
         {&w.lblVideoTC, &w.lblU1, &w.lblKeyKode, &w.lblAudioTC, &w.lblU3, &w.lblInk})
        labels->ForEach([&](controls::Label& label) {
            auto* shown = view.find<QLabel>(label.objectName());
            // Leaves the lambda for this label only; the remaining labels are still checked.
            ASSERT_NE(shown, nullptr) << label.objectName().toStdString();
            EXPECT_DOUBLE_EQ(shown->font().pointSizeF(), 13.5) << label.objectName().toStdString();
            const QFontMetrics metrics(shown->font());
            EXPECT_GE(shown->width(), metrics.horizontalAdvance(label.Caption())) << label.objectName().toStdString();
            EXPECT_GE(shown->height(), metrics.height()) << label.objectName().toStdString();
            // A widget's geometry is in its parent's coordinates, and the parent's rect starts at
            // 0,0, so the two can be compared directly.
            const QRect frame = shown->parentWidget()->rect();
            EXPECT_TRUE(frame.contains(shown->geometry()))
                << label.objectName().toStdString() << " at " << shown->geometry().x() << "," << shown->geometry().y()
                << " " << shown->width() << "x" << shown->height() << " in " << frame.width() << "x" << frame.height();
        });
}
