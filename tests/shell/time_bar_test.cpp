#include <QFile>
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "shell/main_window_controls.h"
#include "shell/time_bar.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

// Puts the display options back to their state before the first reading.
struct DisplayOptionsGuard {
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
        std::vector<int> lefts;
        std::vector<bool> shown;
    };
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
        DisplayOptionsGuard reset;
        gsUserIniFile = folders.programFile("User.INI");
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
    EXPECT_EQ(w.lblKeyKode(3).ForeColor(), 0xFF0000u);
    EXPECT_EQ(w.linKKPerf(2).BackColor(), 0xFF0000u);
    EXPECT_EQ(w.linInkPerf(3).BackColor(), 0x8000u);
    EXPECT_EQ(w.lblInk(0).ForeColor(), 0x8000u);
}
