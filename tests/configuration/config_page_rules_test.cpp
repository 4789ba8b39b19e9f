/*
 * Runs the editor's page rules over tables of hardware IDs, and checks its numeric boxes, focus,
 * help topics and Ctrl+D key. The rules read gaHardwareID, gbHDResolution and ga6210DLOOption, so
 * each case sets these before it calls HideControls or Activate. Slot 0 is the Encoder and slot 1
 * the Glimmercast. The tables use a new form for each case and release it at the end.
 */
#include "config_fixture.h"
#include "configuration/config_page_rules.h"

namespace strovel::test {

TEST(PageRules, EffectiveHardwareId) {
    struct Case {
        int id;
        bool hd;
        int effective;
    };
    // 1280 is 1024 + 256: HD takes 256, SD takes 1024. 2560 splits the same way into 512 and 2048,
    // and 517 drops its low 5 to give 512. 0x4500 contains the same bits as 1280 (0x500) but stays
    // whole, so testing single bits is not enough.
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
        // Switched off first, so that a Capture page found enabled was enabled by HideControls. In
        // the table it follows glimmercastCaptures in every row.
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
        // Off in one row only: 0x6800 in SD with the Glimmercast capturing. The other 0x6800 row,
        // in HD without capture, keeps the page.
        EXPECT_EQ(f.SSTab1(1).TabEnabled(4), c.downConverter1) << at.toStdString();
        // The next case gets a new form, so nothing hidden or disabled here carries over.
        ReleaseConfigDetail();
    }
}

// Puts back the limits of the numeric boxes.
struct LimitGuard {
    // Both arrays hold minimum, maximum and default in this order, and the destructor relies on
    // it.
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
    // Declared before InitConfigConstants, so it holds the limits from before the test and puts
    // them back even when an ASSERT leaves early.
    LimitGuard limits;
    InitConfigConstants();
    // The shipped limits: play window 0..99 (default 2), start delay and end advance 0..99 (default 0).
    ASSERT_EQ(giKKJamPlayMax, 99);
    frmConfigDetail& f = ConfigDetail();
    // The order of these two items gives the index in `gauge`: 0 is 4 perf, 1 is 3 perf.
    f.cmbFilmGauge.AddItem("35 mm 4 perf");
    f.cmbFilmGauge.AddItem("35 mm 3 perf");
    // Calls LostFocus directly, since the text is corrected when the box is left and not while it
    // is typed.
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
    // "07", "+5" and "1.5" do not count as numbers and give the default 2; " 12 " is trimmed, and
    // -5 is a number that clamps to 0. With 3 perf, txtInkDelay(0) goes up to a multiple of 3, so
    // 7 becomes 9 and 99 stays, while txtInkDelay(1) turns 0 into 1 and keeps 7. With 4 perf, 7
    // stays as typed.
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
    // 8 passes the maximum of 8 and is then rounded up to 9, so the limit is applied before the
    // rounding and not again after it.
    EXPECT_EQ(leave(f.txtInkDelay(0), "8"), "9");
    // Each box takes at most 4 characters, and entering it selects its whole text.
    f.txtMinEventSize(1).SetText("12");
    f.txtMinEventSize(1).GotFocus();
    EXPECT_EQ(f.txtMinEventSize(1).SelStart(), 0);
    EXPECT_EQ(f.txtMinEventSize(1).SelLength(), 2);
    for (const Case& c : cases)
        EXPECT_EQ(c.box->MaxLength(), 4) << c.box->Name().toStdString();
}

} // namespace strovel::test

namespace strovel::test {

class Activation : public ConfigTest {
protected:
    // Enables both device pages whatever the hardware has left on, so that a test can go to either
    // one.
    frmConfigDetail& Open() {
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
        f.tabDevices.SetTabEnabled(0, true);
        f.tabDevices.SetTabEnabled(1, true);
        return f;
    }
    ModelGuard models;
};

TEST_F(Activation, FramesByHardwareId) {
    struct Case {
        int hw;
        bool hd;
        // Slot 0 as the Encoder and slot 1 as the Glimmercast take the same ID.
        bool lut, anc, ancDel, reference, ancEnabled, monAncShown, sdiOut0, downConverter;
    };
    // 1280 repeats the results of the 256 row in HD and of the 1024 row in SD, in line with
    // EffectiveHardwareId.
    const Case cases[] = {
        {256, true, false, true, false, true, true, false, false, false},
        {1024, false, false, false, false, false, true, true, true, false},
        {1280, false, false, false, false, false, true, true, true, false},
        {1280, true, false, true, false, true, true, false, false, false},
        {0x4100, true, true, true, true, true, true, true, true, false},
        {0x4500, false, false, false, false, false, true, true, true, false},
        {4096, true, false, false, false, true, false, true, false, false},
        {8197, false, false, false, false, false, false, true, false, true},
        {0x6800, true, false, false, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        gaHardwareID = {int16_t(c.hw), int16_t(c.hw)};
        gbHDResolution = c.hd;
        frmConfigDetail& f = Open();
        f.Activate();
        const std::string at = std::to_string(c.hw) + (c.hd ? " HD" : " SD");
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(f.fraLUT(slot).Visible(), c.lut) << at;
            EXPECT_EQ(f.fraAnc(slot).Visible(), c.anc) << at;
            EXPECT_EQ(f.fraAncDel(slot).Visible(), c.ancDel) << at;
            EXPECT_EQ(f.fraReference(slot).Visible(), c.reference) << at;
            EXPECT_EQ(f.chkAnc(slot).Enabled(), c.ancEnabled) << at;
            EXPECT_EQ(f.txtAncLine(slot).Enabled(), c.ancEnabled) << at;
            EXPECT_EQ(f.chkMonAncEnc(slot).Visible(), c.monAncShown) << at;
        }
        EXPECT_EQ(f.fraSDIProgOut(0).Visible(), c.sdiOut0) << at;
        // The second output frame belongs to the down converter and comes and goes with the
        // processing and filter frames. In the table these show for 8197 and 0x6800.
        EXPECT_EQ(f.fraSDIProgOut(1).Visible(), c.downConverter) << at;
        EXPECT_EQ(f.fraProcessing.Visible(), c.downConverter) << at;
        EXPECT_EQ(f.fraFilter.Visible(), c.downConverter) << at;
        ReleaseConfigDetail();
        // The hardware ID changes with the next case, so the library is built again as well, after
        // its editor is gone.
        library.reset();
    }
}

TEST_F(Activation, ShownPageCaptureRowsAndStandardBox) {
    gaHardwareID = {4096, 8197};
    // Current while the editor loads, then changed to 0 before Activate, so that the remembered
    // unit and the current one differ.
    giCurrentDevice = 1;
    frmConfigDetail& f = Open();
    ga6210DLOOption[1] = true; // the Glimmercast captures
    giCurrentDevice = 0;
    f.Activate();
    // The first showing opens the page of the unit that was current when loading began.
    EXPECT_EQ(f.tabDevices.Tab(), 1);
    EXPECT_FALSE(f.mbLoading);
    EXPECT_TRUE(f.cmbAudTCRate(1).Visible());
    EXPECT_FALSE(f.cmbVidTCRate(1).Visible());
    EXPECT_EQ(f.ActiveControl(), &f.btnOK);
    // From the second showing on, the page follows giCurrentDevice, now 0.
    f.Activate();
    EXPECT_EQ(f.tabDevices.Tab(), 0);
    // Both device pages on: the standard is chosen on the Encoder's page.
    EXPECT_TRUE(f.cmbVideoMode.Enabled());
    EXPECT_FALSE(f.cmbInputVideoStd.Enabled());
    // Without the Encoder's page the standard has to be chosen on the Glimmercast's page, so the
    // input box becomes enabled.
    f.tabDevices.SetTabEnabled(0, false);
    f.Activate();
    EXPECT_TRUE(f.cmbInputVideoStd.Enabled());
    // The matte and CDL boxes follow [Misc Options].
    gdbSystem.Execute("UPDATE [Misc Options] SET [Ignore1] = True WHERE [Description] = 'Letterbox Mask'");
    // The options are read at each Activate, so the change shows without opening the editor again.
    f.Activate();
    EXPECT_TRUE(f.fraMatte(0).Visible());
    EXPECT_FALSE(f.fraMatte(1).Visible());
    EXPECT_TRUE(f.chkCDLAnc(0).Visible());
}

TEST_F(Activation, PageFocusHelpTopicsAndDefaultButton) {
    for (const bool project : {true, false}) {
        frmConfigDetail& f = Open();
        gbProjectConfig = project;
        struct Case {
            int slot, page;
            QString focus;
            int help;
        };
        const Case cases[] = {
            {0, 0, "cmbVideoTime_0", 65},   {0, 1, "cmbLTCTime_0", 66},     {0, 2, "cmbFilmGauge", 67},
            {0, 3, "cmbCaptureMode_0", 68}, {0, 4, "cmbTelecineSetup", 69}, {0, 5, "tdgWindows_0", 70},
            {1, 0, "cmbVideoTime_1", 65},   {1, 1, "cmbLTCTime_1", 66},     {1, 2, "cmbCaptureMode_1", 68},
            {1, 3, "tdgWindows_1", 70},
        };
        for (const Case& c : cases) {
            // Goes to another page first, because choosing the page already shown would be no
            // change and might run no rule.
            f.SSTab1(c.slot).SetTab(c.page == 0 ? 1 : 0);
            f.SSTab1(c.slot).SetTab(c.page);
            const std::string at = std::to_string(c.slot) + "/" + std::to_string(c.page);
            ASSERT_TRUE(f.ActiveControl()) << at;
            EXPECT_EQ(f.ActiveControl()->objectName(), c.focus) << at;
            // The library's topics lie 7 above the project's, so the windows page has 70 for a
            // project and 77 for the library.
            EXPECT_EQ(f.SSTab1(c.slot).HelpContextID(), project ? c.help : c.help + 7) << at;
            // Edit is the default button only on the windows page, which is page 5 in slot 0 and
            // page 3 in slot 1.
            EXPECT_EQ(f.btnEdit(c.slot).Default(), c.page == (c.slot == 0 ? 5 : 3)) << at;
        }
        // The Video and DownConverter pages move no focus and keep the topic.
        f.SSTab1(1).SetTab(4);
        // The last case left slot 1 on its windows page, so that page's focus and topic must still
        // stand.
        EXPECT_EQ(f.ActiveControl()->objectName(), "tdgWindows_1");
        EXPECT_EQ(f.SSTab1(1).HelpContextID(), project ? 70 : 77);
        // A device page runs the rule of its section page.
        f.SSTab1(1).SetTab(2);
        f.SSTab1(0).SetTab(1);
        // No section page changes here. The focus has to go to the page each device was left on: 2
        // for slot 1, 1 for slot 0.
        f.tabDevices.SetTab(1);
        EXPECT_EQ(f.ActiveControl()->objectName(), "cmbCaptureMode_1");
        f.tabDevices.SetTab(0);
        EXPECT_EQ(f.ActiveControl()->objectName(), "cmbLTCTime_0");
        ReleaseConfigDetail();
        library.reset();
    }
}

TEST_F(Activation, CtrlDDumpsTheCommunicationTrace) {
    frmConfigDetail& f = Open();
    int dumps = 0;
    // Copies the menu's handler before it is replaced; `menu` comes first because `before` reads
    // it. The guard is declared after `dumps`, so the handler that refers to the counter is gone
    // before the counter is.
    struct MenuGuard {
        controls::Menu& menu = frmMDI().mnuToolsDbgComm;
        std::function<void()> before = menu.Click;
        ~MenuGuard() { menu.Click = before; }
    } guard;
    guard.menu.Click = [&dumps] { ++dumps; };
    // Ctrl+D arrives as character 4, D being the fourth letter. The plain "d" sent afterwards must
    // not count, so one dump is expected.
    int16_t key = 4;
    f.txtMinEventSize(0).SetFocus();
    // The key goes to a text box and not to the form, so the shortcut has to work while a control
    // has the focus.
    f.txtMinEventSize(0).UserKeyPress(key);
    key = 'd';
    f.txtMinEventSize(0).UserKeyPress(key);
    EXPECT_EQ(dumps, 1);
}

} // namespace strovel::test
