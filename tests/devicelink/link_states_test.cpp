/*
 * Checks what a change of link state does to the main window, the timers and the port, and how the
 * state commands move between states. NewCommState is called directly for the effects of a state,
 * while SendSelect, SendBroadcasting and SendProgramming reach it through a unit that answers or
 * stays silent. The unit and the open port come from the set-up, so a test that needs silence
 * turns the answers off itself.
 */
#include <gtest/gtest.h>

#include "devicelink/link_states.h"
#include "link_fixture.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;
using controls::OleColor;

namespace {

class LinkStatesTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
    }
    MainWindowControls& w = frmMDI();
};

} // namespace

TEST_F(LinkStatesTest, EachStateSetsItsPanelWatchdogAndReporting) {
    struct Row {
        int16_t state;
        const char* panel;
        OleColor colour;
        // True for the states that count as a lost link: NoComm, both Local states and a number
        // that is no known state. They switch the reader panel off, hide pan24 and clear the video
        // flag.
        bool lost;
        const char* text;
    };
    const Row rows[] = {
        {giCOMM_SELECT, "Comm", controls::vbYellow, false, "Select State"},
        {giCOMM_BROADCAST, "Comm", controls::vbGreen, false, "Broadcast State"},
        {giCOMM_PROGRAM, "Comm", controls::vbYellow, false, "Program State"},
        {giCOMM_UPGRADE, "Comm", controls::vbYellow, false, "Upgrade State"},
        {giCOMM_NOCOMM, "Comm", controls::vbRed, true, "NoComm State"},
        {giCOMM_LOCAL_FROM_SELECT, "Local", controls::vbYellow, true, "LocalFromSelect State"},
        {giCOMM_LOCAL, "Local", controls::vbYellow, true, "Local State"},
        {7, "Comm", controls::vbRed, true, "Unknown State"},
    };
    host->verbose = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The controls and flags are given values that a lost link must change, so a row cannot
        // pass on what the row before it left behind.
        w.panVRdr.SetEnabled(true);
        w.pan24.SetVisible(true);
        w.panDef.SetText("Config");
        w.KKMissingTimer.SetEnabled(true);
        gbVideo625 = true;
        giPendingCommand = 0x21;
        // Reporting starts off for the lost states and on for the others; the checks for the lost
        // states and Broadcast expect it there afterwards.
        gbReportCommErrors = !row.lost;
        NewCommState(row.state);
        EXPECT_EQ(giCommState, row.state);
        EXPECT_EQ(giPendingCommand, 0);
        EXPECT_EQ(w.panComm1.Text(), row.panel);
        EXPECT_EQ(w.panComm1.ForeColor(), row.colour);
        // Timer1 is not set by the loop, so Program, coming after Broadcast, also shows that the
        // watchdog is stopped again.
        const bool watchdog = row.lost || row.state == giCOMM_BROADCAST;
        EXPECT_EQ(w.Timer1.Enabled(), watchdog);
        EXPECT_EQ(w.KKMissingTimer.Enabled(), row.state == giCOMM_BROADCAST);
        EXPECT_EQ(w.panVRdr.Enabled(), !row.lost);
        EXPECT_EQ(w.pan24.Visible(), !row.lost);
        EXPECT_EQ(w.panDef.Text(), row.lost ? "Video" : "Config");
        EXPECT_EQ(gbVideo625, !row.lost);
        if (row.state == giCOMM_BROADCAST) {
            EXPECT_TRUE(gbReportCommErrors);
            // The receive threshold and the read length have to agree, so that a receive is
            // signalled when a full block of 53 bytes can be read.
            EXPECT_EQ(host->port.rThreshold(), 53);
            EXPECT_EQ(host->port.inputLen(), 53);
        }
        if (row.lost) {
            EXPECT_FALSE(gbReportCommErrors);
        }
        EXPECT_TRUE(host->trace.back().startsWith("* ")) << host->trace.back().toStdString();
        EXPECT_TRUE(host->trace.back().endsWith(QStringLiteral(" Change to ") + row.text));
    }
    host->verbose = false;
    NewCommState(giCOMM_SELECT);
    EXPECT_EQ(host->trace.back(), "* Change to Select State");
}

TEST_F(LinkStatesTest, LinkLossInCaptureEndsCaptureOnceWithOneBox) {
    int enabled = 0, cleared = 0, labels = 0;
    // A call with false adds 100, so a total of 1 means exactly one call, made with true; one call
    // of each kind would give 101.
    ScopedValue<std::function<void(bool)>> enable(gfnEnableForCapture, [&](bool on) { enabled += on ? 1 : 100; });
    ScopedValue<std::function<void()>> clear(gfnClearCaptureEvent, [&] { ++cleared; });
    ScopedValue<std::function<void()>> log(gfnClearEventLogWarning, [&] { ++labels; });
    bool toggled = false;
    ScopedValue<std::function<void()>> toggle(gfnToggleCaptureMode, [&] { toggled = true; });
    host->captureOn = true;
    unit.sendRaw(QByteArray(10, 'x'));
    // The bytes must have arrived before the state changes, or the empty buffer checked below
    // would prove nothing.
    ASSERT_TRUE(host->port.waitForBytes(10, 2000));
    prompts.answerMsgDialog("OK", "Communications has been lost.  Events may have been lost.\n"
                                  "Capture mode has been terminated.");
    NewCommState(giCOMM_NOCOMM);
    EXPECT_FALSE(host->captureOn);
    EXPECT_EQ(host->captureReleased, 1);
    EXPECT_EQ(host->port.inBufferCount(), 0);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(labels, 1);
    EXPECT_FALSE(toggled);
    // Entering a link-loss state again with capture off shows nothing.
    NewCommState(giCOMM_NOCOMM);
    EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST_F(LinkStatesTest, StateCommandsFollowTheAnswer) {
    EXPECT_TRUE(SendSelect());
    EXPECT_EQ(giCommState, giCOMM_SELECT);
    SendBroadcasting();
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);
    EXPECT_TRUE(SendSelect());
    EXPECT_EQ(giCommState, giCOMM_SELECT);

    // The short answer time and the low retry limit keep the failing sends below brief, and with
    // reporting off they need no scripted box.
    SilenceUnit();
    gbReportCommErrors = false;
    giRetryMax = 1;
    EXPECT_FALSE(SendSelect());
    EXPECT_EQ(giCommState, giCOMM_NOCOMM);
    // Without an answer a Local state is kept.
    NewCommState(giCOMM_LOCAL);
    EXPECT_FALSE(SendSelect());
    EXPECT_EQ(giCommState, giCOMM_LOCAL);
    // Unlike a failed Select, a failed Broadcast command does not keep the Local state.
    SendBroadcasting();
    EXPECT_EQ(giCommState, giCOMM_NOCOMM);
}

TEST_F(LinkStatesTest, ProgrammingCarriesTheModelsByte) {
    for (const auto& [hardwareId, data] : {std::pair{int16_t(4096), '8'}, std::pair{int16_t(16640), 'W'}}) {
        gaHardwareID[0] = hardwareId;
        // Cleared on each pass so that the first command in the list is the one this pass sent.
        unit.clearCommands();
        SendProgramming();
        ASSERT_EQ(unit.commands().size(), 1u);
        EXPECT_EQ(unit.commands()[0].data, QByteArray(1, data));
        EXPECT_EQ(giCommState, giCOMM_PROGRAM);
        EXPECT_EQ(giPendingCommand, 0);
    }
    SilenceUnit();
    gbReportCommErrors = false;
    giRetryMax = 1;
    SendProgramming();
    // An answered command leaves 0 here; an unanswered one stays pending. The state was already
    // Program from the loop and does not fall to NoComm.
    EXPECT_EQ(giPendingCommand, 0x23);
    EXPECT_EQ(giCommState, giCOMM_PROGRAM);
}
