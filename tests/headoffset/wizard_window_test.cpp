#include <gtest/gtest.h>

#include "configuration/config_globals.h"
#include "headoffset/frmhowizard.h"
#include "headoffset/frmtchowizard.h"
#include "calibration_fixture.h"
#include "support/window_driver.h"

using namespace strovel;
using namespace strovel::test;
using namespace strovel::headoffset;

namespace {
using WizardTest = CalibrationWindowTest;
constexpr int kStep2 = WizardWindow::kStep2, kStep3 = WizardWindow::kStep3, kStep4 = WizardWindow::kStep4;
} // namespace

// The film time-code wizard's load on a unit other than 4096, byte for byte: filling its box sends
// the stored offset after the common steps, and the sequence closes with it again.
TEST_F(WizardTest, ArriLoadOn1024SendsItsOffsetBetweenTheSteps) {
    gaHardwareID[0] = 1024;
    frmTCHOWizard f(Row(3000, -5, 7), FilmTCKind::ARRI);
    f.LoadForm();
    const QStringList expected{"20:FF8000", "85:01",   "86:01",   "87:03",   "88:03",   "A3:0A0A00000000",
                               "A0:2002",   "6F:FB",   "A0:220A", "47:90",   "A0:240C", "A0:3722",
                               "A0:3123",   "A0:3220", "A0:3324", "6F:FB"};
    EXPECT_EQ(Received(0, expected.size()), expected);
    EXPECT_EQ(f.Caption(), "ARRI TC Head Offset Learn - 35 mm 4 perf, 24 frames per second (60i)");
    EXPECT_EQ(gsConfigCaption, "ARRI TC Offset Learn");
    EXPECT_TRUE(f.Label1(1).Caption().startsWith("On a piece of film that has ARRI timecode recorded"));
    f.UnloadForm();
}

// The KeyKode wizard's load sends the stored offset twice (its box, then the closing command).
TEST_F(WizardTest, KeyKodeLoadSendsTheStoredOffsetTwiceAndNeverZero) {
    frmHOWizard f(Row(3000));
    f.LoadForm();
    const QStringList expected{"85:01",   "86:01",   "87:03",   "88:00",   "A3:0A0A00000000", "A0:2002", "A0:240C",
                               "A0:3220", "A0:3324", "A0:3020", "A0:3124", "4B:B80B",         "4B:B80B"};
    EXPECT_EQ(Received(0, expected.size()), expected);
    EXPECT_EQ(f.Caption(), "KeyKode Head Offset Learning - 35 mm 4 perf, 24 frames per second (60i)");
    EXPECT_EQ(gsConfigCaption, "Head Offset Learn");
    EXPECT_EQ(f.cmbPerf.ListCount(), 4);
    f.UnloadForm();
}

// Through the hook, all five pages: the stopped check refuses a running telecine, then lets a stopped
// one through; Step 4 presets the counter from the reference frame and polls; Learn applies the
// reading; Step 5 enables Finished, which Esc presses after going back to Step 4 (polling stays off).
TEST_F(WizardTest, KeyKodeLearnThroughAllPagesHandsBackTheLearnedOffset) {
    unit.setHeadOffsetReplies(0x38, {Reading(0, 0), Stopped(), Reading(2, 5)});
    prompts.answerWindow("frmHOWizard", [&](ModalWindow& window) {
        auto& f = static_cast<frmHOWizard&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(f.tabWizard.Tab(), 0);
        EXPECT_FALSE(f.btnPrevious.Enabled());
        EXPECT_FALSE(f.imgFilm(kStep2).Visible());
        EXPECT_TRUE(f.btnNext.UserClick());
        EXPECT_TRUE(f.imgFilm(kStep2).Visible());
        EXPECT_TRUE(f.Label1(9).Visible());
        EXPECT_TRUE(f.btnNext.UserClick()); // refused: the telecine runs
        EXPECT_EQ(f.tabWizard.Tab(), kStep2);
        EXPECT_TRUE(f.btnNext.UserClick());
        EXPECT_EQ(f.tabWizard.Tab(), kStep3);
        EXPECT_EQ(f.ActiveControl(), &f.medFrameNumber);
        f.medFrameNumber.SetText("0042+07");
        f.cmbPerf.UserSelect(2);
        const size_t before = unit.commands().size();
        EXPECT_TRUE(f.btnNext.UserClick());
        const QStringList preset = Received(before, 2);
        EXPECT_TRUE(preset.value(0).startsWith("A5:074200")) << preset.join(' ').toStdString();
        EXPECT_EQ(f.lblKKError.Caption(), "2");
        EXPECT_EQ(f.lblKKPerf.Caption(), "5");
        EXPECT_EQ(f.lblTargetPerf.Caption(), "0");
        EXPECT_EQ(f.lblAdjustby.Caption(), "75");
        EXPECT_FALSE(f.btnNext.Enabled());
        EXPECT_TRUE(f.Timer1.Running());
        EXPECT_EQ(f.Label1(7).Caption(), "00 01 02 00 00 05 00 01 05");
        EXPECT_TRUE(f.btnLearn.UserClick()); // 3000 - 5 + 80
        EXPECT_EQ(f.txtHeadOffset.Text(), "3075");
        EXPECT_TRUE(f.btnNext.Enabled());
        EXPECT_TRUE(f.btnNext.UserClick());
        EXPECT_TRUE(f.btnOK.Enabled());
        EXPECT_TRUE(f.btnPrevious.UserClick());
        EXPECT_FALSE(f.Timer1.Running());
        EXPECT_TRUE(f.btnNext.Enabled());
        EXPECT_TRUE(f.PressEscape());
        return 0;
    });
    prompts.answerMsgDialog("OK", "Telecine must be stopped before proceeding.");
    EXPECT_EQ(gKeyKodeWizard(owner, Row(3000), FilmTCKind::ARRI), "3075");
    EXPECT_EQ(Sent(0x4B), (QStringList{"B80B", "B80B", "030C", "030C"}));
    EXPECT_EQ(gsConfigCaption, "Head Offset Learn");
}

// The KeyKode wizard's reading of the error byte and its suggestion (target perf 3, perf 5 unless
// given): markers show "?" or the way back, 128 is a plain value, Next follows the suggestion.
TEST_F(WizardTest, KeyKodeSuggestionAndNextByReading) {
    frmHOWizard f(Row(3000));
    f.LoadForm();
    f.lblTargetPerf.SetCaption("3");
    const struct {
        int error, perf;
        const char *shownError, *shownPerf, *suggestion;
        bool nextAfter; // Next before each reading is off
    } cases[] = {
        {126, 5, "?", "?", "", false},
        {130, 5, "?", "?", "", false},
        {127, 5, " > Maximum", "?", "Go back to previous screen", false},
        {129, 5, " > -Maximum", "?", "Go back to previous screen", false},
        {128, 5, "128", "5", "5118", false},
        {0, 3, "0", "3", "", true},
        {254, 3, "-2", "3", "-80", true},
        {0, 8, "0", "8", "-5", true},
        {0, 0x3E, "0", "62", "-59", true},
        {0, 1, "0", "1", "2", true},
        {1, 38, "1", "38", "5", false},
    };
    for (const auto& c : cases) {
        f.btnNext.SetEnabled(false);
        f.lblAdjustby.SetCaption("");
        unit.setHeadOffsetReplies(0x38, {Reading(c.error, c.perf)});
        f.Poll();
        EXPECT_EQ(f.lblKKError.Caption(), c.shownError) << c.error;
        EXPECT_EQ(f.lblKKPerf.Caption(), c.shownPerf) << c.error;
        EXPECT_EQ(f.lblAdjustby.Visible() ? f.lblAdjustby.Caption() : QString(), c.suggestion) << c.error;
        EXPECT_EQ(f.btnNext.Enabled(), c.nextAfter) << c.error << " " << c.perf;
        EXPECT_EQ(f.miKKError, c.error);
    }
    // Learn without a reading only clamps and sends the offset again.
    unit.setHeadOffsetReplies(0x38, {Reading(126, 5)});
    f.Poll();
    const int sent = unit.commandCount(0x4B);
    f.btnLearn.UserClick();
    EXPECT_EQ(f.txtHeadOffset.Text(), "3000");
    EXPECT_EQ(unit.commandCount(0x4B), sent + 1);
    f.UnloadForm();
}

// Every change of the KeyKode wizard's box is sent: typing sends each value on the way.
TEST_F(WizardTest, KeyKodeTypingSendsEveryValue) {
    frmHOWizard f(Row(0));
    f.LoadForm();
    f.txtHeadOffset.SetText("");
    unit.clearCommands();
    for (const char c : QByteArray("3456"))
        f.txtHeadOffset.UserType(c);
    EXPECT_EQ(Received(0, 4), (QStringList{"4B:0300", "4B:2200", "4B:5901", "4B:800D"}));
    f.UnloadForm();
}

// The film time-code wizard: its suggestion (Next only ever enabled), the box that the first accepted
// poll disables, Learn's clamps, the arrows' sends that restart the poll, and the preset of register 34.
TEST_F(WizardTest, FilmTCSuggestionLearnAndPreset) {
    frmTCHOWizard f(Row(3000, 120, 0), FilmTCKind::ARRI);
    f.LoadForm();
    f.Show();
    f.tabWizard.SetTab(kStep3);
    f.medFrameNumber.SetText("15:41:22:00");
    unit.setHeadOffsetReplies(0x3A, {Reading(0, 20)});
    unit.clearCommands();
    f.tabWizard.SetTab(kStep4);
    EXPECT_EQ(Received(0, 2), (QStringList{"A7:2200224115", "3A:"}));
    EXPECT_FALSE(f.btnNext.Enabled());
    EXPECT_FALSE(f.txtHeadOffset.Enabled());
    EXPECT_TRUE(f.btnLearn.Enabled());

    const struct {
        int error, phaseByte;
        const char *shownError, *shownPhase, *suggestion;
        bool next;
    } cases[] = {
        {0, 20, "0", "0", "", false},          {0, 23, "0", "3", "", false},
        {0, 19, "0", "-1", "0", true},         {0, 28, "0", "8", "2", false},
        {1, 20, "1", "0", "-10", true},        {0x80, 20, "-128", "0", "1280", false},
        {0x7E, 20, "?", "?", "", false},       {0x82, 20, "?", "?", "", false},
        {0x7F, 20, " > Maximum", "?", "Go back to previous screen", false},
    };
    for (const auto& c : cases) {
        f.btnNext.SetEnabled(false);
        unit.setHeadOffsetReplies(0x3A, {Reading(c.error, c.phaseByte)});
        f.Poll();
        EXPECT_EQ(f.lblTCError.Caption(), c.shownError) << c.error << " " << c.phaseByte;
        EXPECT_EQ(f.lblTCPhase.Caption(), c.shownPhase) << c.error << " " << c.phaseByte;
        EXPECT_EQ(f.lblAdjustby.Visible() ? f.lblAdjustby.Caption() : QString(), c.suggestion) << c.phaseByte;
        EXPECT_EQ(f.btnNext.Enabled(), c.next) << c.error << " " << c.phaseByte;
    }

    const struct {
        int error;
        const char* box;
        const char* learned;
        QStringList sent;
    } learns[] = {{0xFE, "120", "127", {"7F", "7F"}}, {1, "-120", "-127", {"81", "81"}}, {0x7E, "5", "5", {"05"}}};
    for (const auto& l : learns) {
        f.txtHeadOffset.SetText(l.box);
        unit.setHeadOffsetReplies(0x3A, {Reading(l.error, 20)});
        f.Poll();
        unit.clearCommands();
        f.btnNext.SetEnabled(false);
        EXPECT_TRUE(f.btnLearn.UserClick());
        EXPECT_EQ(f.txtHeadOffset.Text(), l.learned);
        EXPECT_EQ(Sent(0x6F), l.sent) << l.box;
        EXPECT_TRUE(f.btnNext.Enabled());
        EXPECT_TRUE(f.Timer1.Running());
    }

    f.txtHeadOffset.SetText("3");
    unit.clearCommands();
    f.Timer1.SetEnabled(false);
    EXPECT_TRUE(f.updnHeadOffset.UserUp());
    EXPECT_EQ(Sent(0x6F), QStringList{"04"});
    EXPECT_EQ(f.lblTCError.Caption(), "?");
    EXPECT_TRUE(f.Timer1.Running());
    f.btnCancel.UserClick();
    EXPECT_EQ(f.Tag(), "-255");
    f.UnloadForm();
}

// Finished hands back only a KeyKode offset the table takes: 70000 is refused with the range and
// the wizard stays open; 7000 is handed back.
TEST_F(WizardTest, KeyKodeFinishedRefusesAnOffsetOutsideItsRange) {
    frmHOWizard f(Row(3000));
    f.LoadForm();
    f.Show();
    f.tabWizard.SetTab(WizardWindow::kStep5);
    f.txtHeadOffset.SetText("70000");
    prompts.answerMsgDialog("OK", "The KeyKode head offset must be a whole number from 0 to 7000.");
    EXPECT_TRUE(f.btnOK.UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Tag(), "-1");
    f.txtHeadOffset.SetText("7000");
    EXPECT_TRUE(f.btnOK.UserClick());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Tag(), "7000");
    f.UnloadForm();
}

// A poll without a reply takes the last reading, its suggestion and Learn away until the next
// reading comes.
TEST_F(WizardTest, APollWithoutAReplyShowsNoReplyAndDisablesLearn) {
    {
        frmHOWizard f(Row(3000));
        f.LoadForm();
        f.lblTargetPerf.SetCaption("3");
        unit.setHeadOffsetReplies(0x38, {Reading(1, 38), std::nullopt});
        f.Poll();
        ASSERT_TRUE(f.btnLearn.Enabled());
        ASSERT_TRUE(f.lblAdjustby.Visible());
        ASSERT_EQ(f.Label1(7).Caption(), "00 01 01 00 00 05 00 01 26");
        // The link tells of the first time-out only.
        prompts.answerMsgDialog("OK", "(Sense Head Offset Stats) message has timed out");
        f.Poll();
        EXPECT_EQ(f.lblTelecineStatus.Caption(), "No reply");
        EXPECT_EQ(f.lblKKError.Caption(), "");
        EXPECT_EQ(f.lblKKPerf.Caption(), "");
        EXPECT_FALSE(f.lblAdjustby.Visible());
        EXPECT_FALSE(f.btnLearn.Enabled());
        EXPECT_EQ(f.miKKError, 126);
        EXPECT_EQ(f.Label1(7).Caption(), "") << "the last reply's line goes with its readings";
        f.UnloadForm();
    }
    {
        frmTCHOWizard f(Row(3000, 5, 0), FilmTCKind::ARRI);
        f.LoadForm();
        unit.setHeadOffsetReplies(0x3A, {Reading(1, 20), std::nullopt});
        f.Poll();
        ASSERT_TRUE(f.btnLearn.Enabled());
        ASSERT_FALSE(f.Label1(7).Caption().isEmpty());
        f.Poll();
        EXPECT_EQ(f.lblTelecineStatus.Caption(), "No reply");
        EXPECT_EQ(f.lblTCError.Caption(), "");
        EXPECT_EQ(f.Label1(7).Caption(), "");
        EXPECT_FALSE(f.lblAdjustby.Visible());
        EXPECT_FALSE(f.btnLearn.Enabled());
        f.UnloadForm();
    }
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// A reference time code the check refused keeps Next on Step 3: nothing is preset.
TEST_F(WizardTest, FilmTCNextStaysOnStep3WhileTheReferenceIsRefused) {
    OnScreen screen;
    frmTCHOWizard f(Row(3000, 5, 0), FilmTCKind::ARRI);
    f.LoadForm();
    WindowDriver w(f);
    f.tabWizard.SetTab(kStep3);
    unit.clearCommands();
    prompts.answerMsgDialog("OK", "");
    w.click("medFrameNumber").type("99999999").click("btnNext");
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(f.tabWizard.Tab(), kStep3);
    EXPECT_EQ(unit.commandCount(0xA7), 0);
    unit.setHeadOffsetReplies(0x3A, {Reading(0, 20)});
    // The emptied box is no code: Next again stays without presetting 00:00:00:00.
    w.click("btnNext");
    EXPECT_EQ(f.tabWizard.Tab(), kStep3);
    EXPECT_EQ(unit.commandCount(0xA7), 0);
    // The refusal put the focus back into the box with its text selected: the code typed replaces it.
    EXPECT_EQ(w.focused(), "medFrameNumber");
    w.type("15412200").click("btnNext");
    EXPECT_EQ(f.tabWizard.Tab(), kStep4);
    EXPECT_EQ(Received(0, 2), (QStringList{"A7:2200224115", "3A:"}));
    f.btnCancel.UserClick();
    f.UnloadForm();
}

// A KeyKode reference frame the check refused on leaving the box is corrected there, and the Next
// that left it stays on Step 3 with the corrected text selected: nothing is preset until the
// operator has seen it.
TEST_F(WizardTest, KeyKodeNextStaysOnStep3WhileTheReferenceIsRefused) {
    OnScreen screen;
    frmHOWizard f(Row(3000));
    f.LoadForm();
    WindowDriver w(f);
    f.tabWizard.SetTab(kStep3);
    unit.clearCommands();
    unit.setHeadOffsetReplies(0x38, {Reading(0, 0)});
    prompts.answerMsgDialog("OK", "Maximum frames can only be 15.");
    w.click("medFrameNumber").type("012399").alt('N');
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(f.tabWizard.Tab(), kStep3);
    EXPECT_EQ(unit.commandCount(0xA5), 0);
    EXPECT_EQ(w.focused(), "medFrameNumber");
    EXPECT_EQ(w.selectedText("medFrameNumber"), "0123+00");
    w.type("012315").alt('N');
    EXPECT_EQ(f.tabWizard.Tab(), kStep4);
    EXPECT_TRUE(Received(0, 1).value(0).startsWith("A5:152301")) << Received(0, 1).join(' ').toStdString();
    f.btnCancel.UserClick();
    f.UnloadForm();
}
