#include "config_fixture.h"
#include "configuration/config_page_rules.h"

namespace strovel::test {

// Puts back the model globals these tests change.
struct ModelGuard {
    ModelGuard() : hd(gbHDResolution), dlo(ga6210DLOOption) {}
    ~ModelGuard() {
        gbHDResolution = hd;
        ga6210DLOOption = dlo;
    }
    bool hd;
    decltype(ga6210DLOOption) dlo;
};

TEST(PageRules, EffectiveHardwareId) {
    struct Case {
        int id;
        bool hd;
        int effective;
    };
    const Case cases[] = {{1280, true, 256},  {1280, false, 1024},    {2560, true, 512},      {2560, false, 2048},
                          {517, false, 512},  {8197, true, 8192},     {0x6800, true, 0x6800}, {256, false, 256},
                          {4096, true, 4096}, {0x4500, false, 0x4500}};
    for (const Case& c : cases)
        EXPECT_EQ(EffectiveHardwareId(c.id, c.hd), c.effective) << c.id << " " << c.hd;
}

class PageRulesTest : public ConfigTest {
protected:
    ModelGuard guard;
};

TEST_F(PageRulesTest, HideControlsByModelAndCaptureDevice) {
    struct Case {
        int hw0, hw1;
        bool hd, glimmercastCaptures;
        // Encoder: No Video In, ANC, VITC boxes, override, parameters, Capture page.
        bool noVideo0, anc0, vitc0, override0, params0, capture0;
        // Glimmercast: No Video In, Capture page, DownConverter page.
        bool noVideo1, capture1, downConverter1;
    };
    const Case cases[] = {
        {256, 512, false, true, false, true, false, false, true, false, true, true, true},
        {1024, 2048, false, false, false, true, true, false, true, true, true, false, true},
        {1280, 2560, true, false, false, true, false, false, true, true, true, false, true},
        {1280, 2560, false, true, false, true, true, false, true, false, true, true, true},
        {4096, 8197, false, true, false, false, true, true, false, false, true, true, true},
        {0x4100, 0x6800, false, true, false, true, true, true, true, false, true, true, false},
        {0x4500, 0x6800, true, false, true, true, true, true, true, true, true, false, true},
        {0x6800, 0x4100, false, false, true, true, true, true, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        gaHardwareID = {int16_t(c.hw0), int16_t(c.hw1)};
        gbHDResolution = c.hd;
        ga6210DLOOption[1] = c.glimmercastCaptures;
        frmConfigDetail& f = ConfigDetail();
        f.SSTab1(1).SetTabEnabled(2, false);
        f.rules.HideControls(0);
        f.rules.HideControls(1);
        const QString at = QString("%1/%2 hd %3").arg(c.hw0).arg(c.hw1).arg(c.hd);
        EXPECT_EQ(f.fraNoVideoIn(0).Visible(), c.noVideo0) << at.toStdString();
        EXPECT_EQ(f.fraAnc(0).Visible(), c.anc0) << at.toStdString();
        for (auto* box : {&f.chkEnableVITC(0), &f.chkShow2ndLineNumber(0), &f.chkLIneNumberSync(0)})
            EXPECT_EQ(box->Visible(), c.vitc0) << at.toStdString();
        EXPECT_EQ(f.chkOverride.Visible(), c.override0) << at.toStdString();
        EXPECT_EQ(f.btnParameters.Visible(), c.params0) << at.toStdString();
        EXPECT_EQ(f.SSTab1(0).TabEnabled(3), c.capture0) << at.toStdString();
        EXPECT_EQ(f.fraNoVideoIn(1).Visible(), c.noVideo1) << at.toStdString();
        EXPECT_EQ(f.SSTab1(1).TabEnabled(2), c.capture1) << at.toStdString();
        EXPECT_EQ(f.SSTab1(1).TabEnabled(4), c.downConverter1) << at.toStdString();
        ReleaseConfigDetail();
    }
}

// Puts back the limits of the numeric boxes.
struct LimitGuard {
    LimitGuard()
        : ink{giInkDelayAdvanceMin, giInkDelayAdvanceMax, giInkDelayAdvanceDefault}, play{giKKJamPlayMin,
                                                                                          giKKJamPlayMax,
                                                                                          giKKJamPlayDefault} {}
    ~LimitGuard() {
        giInkDelayAdvanceMin = ink[0], giInkDelayAdvanceMax = ink[1], giInkDelayAdvanceDefault = ink[2];
        giKKJamPlayMin = play[0], giKKJamPlayMax = play[1], giKKJamPlayDefault = play[2];
    }
    int16_t ink[3], play[3];
};

TEST_F(PageRulesTest, NumericBoxesClampSelectAndRound) {
    LimitGuard limits;
    InitConfigConstants();
    // The shipped limits: play window 0..99 (default 2), start delay and end advance 0..99 (default 0).
    ASSERT_EQ(giKKJamPlayMax, 99);
    frmConfigDetail& f = ConfigDetail();
    f.cmbFilmGauge.AddItem("35mm 4 Perf");
    f.cmbFilmGauge.AddItem("35mm 3 Perf");
    auto leave = [](controls::TextBox& box, const QString& typed) {
        box.SetText(typed);
        box.LostFocus();
        return box.Text();
    };
    struct Case {
        controls::TextBox* box;
        int gauge;
        QString typed, left;
    };
    const Case cases[] = {
        {&f.txtPlayWindow, 0, "", "2"},     {&f.txtPlayWindow, 0, "abc", "2"},  {&f.txtPlayWindow, 0, "07", "2"},
        {&f.txtPlayWindow, 0, "+5", "2"},   {&f.txtPlayWindow, 0, "1.5", "2"},  {&f.txtPlayWindow, 0, " 12 ", "12"},
        {&f.txtPlayWindow, 0, "-5", "0"},   {&f.txtPlayWindow, 0, "500", "99"}, {&f.txtTCPlayWindow, 0, "500", "99"},
        {&f.txtTCPlayWindow, 0, "x", "2"},  {&f.txtInkDelay(0), 1, "7", "9"},   {&f.txtInkAdvance(0), 1, "8", "9"},
        {&f.txtInkDelay(0), 1, "99", "99"}, {&f.txtInkDelay(0), 0, "7", "7"},   {&f.txtInkDelay(1), 1, "0", "1"},
        {&f.txtInkAdvance(1), 1, "0", "0"}, {&f.txtInkDelay(1), 1, "7", "7"},
    };
    for (const Case& c : cases) {
        f.cmbFilmGauge.SetListIndex(c.gauge);
        EXPECT_EQ(leave(*c.box, c.typed), c.left)
            << c.box->Name().toStdString() << " '" << c.typed.toStdString() << "'";
    }
    // Above the maximum, the 3-perf rounding still raises to the next cycle.
    giInkDelayAdvanceMax = 8;
    f.cmbFilmGauge.SetListIndex(1);
    EXPECT_EQ(leave(f.txtInkDelay(0), "8"), "9");
    // Entering a box selects its whole text.
    f.txtMinEventSize(1).SetText("12");
    f.txtMinEventSize(1).GotFocus();
    EXPECT_EQ(f.txtMinEventSize(1).SelStart(), 0);
    EXPECT_EQ(f.txtMinEventSize(1).SelLength(), f.txtMinEventSize(1).MaxLength());
}

} // namespace strovel::test
