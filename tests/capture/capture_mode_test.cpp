/*
 * Checks how capture mode starts and stops and how the windows follow it. ToggleCaptureMode takes
 * the state of the toolbar's capture button as the request, so a test presses or releases the
 * button first and then toggles. A refused start releases the button again, and a cancelled stop
 * presses it again. EnableForCapture is also called directly, where true means normal mode and
 * false capture mode. These settings are global, so they are reset between rows and after each
 * test.
 */
#include "capture_fixture.h"

#include "shell/startup.h"

#include <functional>

namespace strovel::test {
namespace {

class CaptureModeTest : public CaptureTest {
protected:
    CaptureModeTest() { giCommState = giCOMM_BROADCAST; }
    // Returns to normal mode, because a test may end while capturing, as the last one does. The
    // warning flag is set again because the "don't show again" answer clears it. CaptureTest's own
    // cleanup follows.
    ~CaptureModeTest() override {
        giCommState = giCOMM_NOCOMM;
        gbShowAbortCaptureWarnings = true;
        EnableForCapture(true);
    }
    static bool pressed() {
        return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == controls::tbrPressed;
    }
    // Changes the button alone; capture does not react until ToggleCaptureMode is called.
    static void press(bool down) {
        frmMDI()
            .Toolbar1.Buttons(MainWindowControls::kCaptureButton)
            .SetValue(down ? controls::tbrPressed : controls::tbrUnpressed);
    }
};

TEST_F(CaptureModeTest, StartRefusalsLeaveCaptureOff) {
    auto& prod = frmProdSingle();
    const struct {
        const char* name;
        // A std::function because one row's lambda captures the test object, which a plain
        // function pointer could not hold.
        std::function<void(ScriptedPrompts&)> arrange;
        // The expected outcome, which the button, the capture flag and the capture menu must all
        // show.
        bool started;
    } rows[] = {
        {"sound roll MOS without tracks", [](ScriptedPrompts&) { frmProdSingle().txtField(3).SetText("MOS"); }, true},
        {"sound roll without tracks, Yes",
         [](ScriptedPrompts& p) {
             frmProdSingle().txtField(3).SetText("s2");
             // Yes to this question refuses the start, and No goes ahead without tracks. In the
             // row for tracks without a sound roll, Yes unticks the tracks and the start goes
             // ahead.
             p.answerMsgDialog("Yes", "You have entered a sound roll but have not enabled any audio tracks");
         },
         false},
        {"sound roll without tracks, No",
         [](ScriptedPrompts& p) {
             frmProdSingle().txtField(3).SetText("S1");
             p.answerMsgDialog("No", "You have entered a sound roll");
         },
         true},
        {"tracks without sound roll, Yes unticks them",
         [](ScriptedPrompts& p) {
             frmProdSingle().chkATrack(2).SetValue(1);
             p.answerMsgDialog("Yes", "You have not entered a sound roll but have checked audio tracks");
         },
         true},
        {"configuration not sent",
         [](ScriptedPrompts& p) {
             gbProjectConfigSent = false;
             // Without a unit the "Select" before the question loses the link.
             p.answerMsgDialog("OK", "Communications has been lost.");
             p.answerMsgDialog("No", "Project configuration has not been sent to the hardware.");
         },
         false},
        {"no link",
         [](ScriptedPrompts& p) {
             giCommState = giCOMM_NOCOMM;
             // Two messages are expected in this order, the lost link first and then the refusal.
             p.answerMsgDialog("OK", "Communications has been lost.");
             p.answerMsgDialog("OK", "Communications have not been established.");
         },
         false},
        {"VT roll list on all rolls",
         [this](ScriptedPrompts& p) {
             // Entry 0 lists the events of all rolls and names no single one to capture to, so the
             // start is refused. The other rows use entry 1.
             log().cmbVTRoll.SetListIndex(0);
             p.answerMsgDialog("OK", "You must choose a VT Roll before you can begin capturing data.");
         },
         false},
        {"daily roll required but none open",
         [](ScriptedPrompts& p) {
             ConfigDetail().chkStartEvent(9).SetValue(1);
             p.answerMsgDialog("OK", "You must open a Daily Roll before you can begin capturing data in this mode.");
         },
         false},
    };
    for (const auto& r : rows) {
        // Each row begins with settings under which capture can start, so that its outcome depends
        // on what arrange changes and not on the row before.
        prod.txtField(3).SetText("");
        for (int t = 1; t <= 4; ++t)
            prod.chkATrack(t).SetValue(0);
        gbProjectConfigSent = true;
        giCommState = giCOMM_BROADCAST;
        log().cmbVTRoll.SetListIndex(1);
        ConfigDetail().chkStartEvent(9).SetValue(0);
        giCurrentDevice = 0;
        // Runs after the reset, which would otherwise wipe out its changes, and before the toggle,
        // which needs the scripted answers.
        r.arrange(prompts);
        press(true);
        ToggleCaptureMode();
        EXPECT_EQ(pressed(), r.started) << r.name;
        EXPECT_EQ(gbCaptureModeOn, r.started) << r.name;
        EXPECT_EQ(frmMDI().mnuCapture.Visible(), r.started) << r.name;
        // A start that succeeded is stopped again, so the next row also toggles from normal mode.
        if (r.started) {
            press(false);
            ToggleCaptureMode();
            EXPECT_FALSE(gbCaptureModeOn) << r.name;
        }
    }
    EXPECT_EQ(prod.chkATrack(2).Value(), 0);
}

TEST_F(CaptureModeTest, StopAsksAboutAPendingEventAndReportsWarnings) {
    press(true);
    ToggleCaptureMode();
    ASSERT_TRUE(gbCaptureModeOn);
    // The trigger code, time code and counter are set before the event starts; that event is then
    // the pending one the stop asks about.
    trigger(1, "01:00:00:00", 1000);
    StartCaptureEvent();
    // Cancel keeps capturing.
    prompts.answerMsgDialog("Cancel", "You have an event end pending.  Stop capturing events?");
    // The button is up when the toggle runs, so finding it pressed afterwards shows that Cancel
    // put it back.
    press(false);
    ToggleCaptureMode();
    EXPECT_TRUE(pressed());
    EXPECT_TRUE(gbCaptureModeOn);
    // "Don't show this message again" and OK stop; the warnings of the run are told first.
    log().lblWarning.SetVisible(true);
    // The last argument ticks the box that hides this message in future, which is why
    // gbShowAbortCaptureWarnings is false afterwards.
    prompts.answerMsgDialog("OK", "You have an event end pending.", true);
    prompts.answerMsgDialog("OK", "You have received warnings during the capture of one or more events.");
    press(false);
    ToggleCaptureMode();
    EXPECT_FALSE(gbCaptureModeOn);
    EXPECT_FALSE(gbShowAbortCaptureWarnings);
    // The warning label was made visible by hand above to call up the second message; stopping
    // hides it again.
    EXPECT_FALSE(log().lblWarning.Visible());
    EXPECT_FALSE(gbCapturePending);
}

TEST_F(CaptureModeTest, WindowsFollowCaptureMode) {
    auto& cfg = ConfigDetail();
    // Box 13 is Frame Grab, which must be ticked for the Grab button and its menu entry to appear
    // in capture mode.
    cfg.chkEndEvent(13).SetValue(1);
    cfg.chkCaptureKK(0).SetValue(1);
    MainWindowControls& w = frmMDI();
    // Capture mode comes first and normal mode second, so the second pass shows that the changes
    // of the first are undone.
    const struct { bool normal; } rows[] = {{false}, {true}};
    for (const auto& r : rows) {
        EnableForCapture(r.normal);
        EXPECT_EQ(gbCaptureModeOn, !r.normal);
        EXPECT_EQ(w.mnuFile.Visible(), r.normal);
        EXPECT_EQ(w.mnuToolsCapture.Enabled(), r.normal);
        EXPECT_EQ(w.mnuCapture.Visible(), !r.normal);
        EXPECT_EQ(w.mnuCaptureGrab.Visible(), !r.normal);
        EXPECT_EQ(log().btnGrab.Visible(), !r.normal);
        EXPECT_EQ(log().Frame1.Visible(), !r.normal);
        EXPECT_EQ(log().cmbVTRoll.Enabled(), r.normal);
        // Unlike the checks above, these two labels are expected to be the same in both modes.
        EXPECT_TRUE(log().Label1(2).Visible());
        EXPECT_FALSE(log().Label1(3).Visible());
        // Compares whether the panel is red with the mode, so the colour used in normal mode is
        // left open.
        EXPECT_EQ(w.panCapture.BackColor() == controls::vbRed, !r.normal);
        EXPECT_EQ(w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).Image(),
                  MainWindowControls::ImageList1(r.normal ? 10 : 11));
    }
    // Without Frame Grab in the capture map the Grab button stays hidden in capture mode too.
    cfg.chkEndEvent(13).SetValue(0);
    // The loop ended in normal mode, so this call enters capture mode afresh with the box cleared.
    EnableForCapture(false);
    EXPECT_FALSE(log().btnGrab.Visible());
    EXPECT_FALSE(w.mnuCaptureGrab.Visible());
}

} // namespace
} // namespace strovel::test
