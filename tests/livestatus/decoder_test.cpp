/*
 * Feeds broadcast packets to the live status decoder and checks what it leaves in the main
 * window's controls and the program's globals. Some packets go straight to DecodeBroadcastPacket;
 * others are streamed by an emulated unit and fetched by polling DecodeBroadcast until a condition
 * holds. The window and the globals outlive a single test, so SetUp gives them known values and
 * tests that change more put it back themselves. The last test hands the decoder a recording
 * capture engine to check the order of triggers when decoding is re-entered.
 */
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/broadcast_reader.h"
#include "foundation/formsopen.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "livestatus/process_broadcast.h"
#include "livestatus/status_section.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"
#include "unit_fixture.h"
#include "support/pump_until.h"

using namespace strovel;
using controls::vbGreen;
using controls::vbRed;

namespace {

using P = BroadcastPacket;

// Resets what the decoder writes, so each test starts from the main window's design state.
class DecoderTest : public test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        MainWindowControls& w = frmMDI();
        // The decoder leaves a hidden group alone until a trigger comes, so a group still hidden
        // from an earlier test would keep its old captions.
        for (controls::Frame* group : {&w.panVideo, &w.panU1, &w.panKeyKode, &w.panAudio, &w.panU3, &w.panInk})
            group->SetVisible(true);
        // Captions 0 to 3 hold the digits and 4 to 6 the separators. "--" can't be mistaken for
        // decoded digits.
        for (int i = 0; i < 4; ++i)
            w.lblVideoTC(i).SetCaption("--");
        for (int i = 4; i <= 6; ++i)
            w.lblVideoTC(i).SetCaption(":");
        gbVideoDropFrame = gbAudioDropFrame = false;
        // The high byte 0x41 is what most packets here carry at offset 6, so they raise no change
        // of hardware id.
        gaHardwareID = {0x4100, 0x4100};
        giDeviceCode = 0x4100;
        w.panDef.SetText("Video");
        w.panRes.SetText("HD");
        gbShowWarnings = true;
        giVideoFrameRate = 0;
    }
    void TearDown() override {
        frmMDI().KKMissingTimer.SetEnabled(false);
        giVideoFrameRate = giVideoTCRate = 0;
        giAudioTCRate = 30;
        UnitTest::TearDown();
    }
    // Decodes streamed packets until the condition holds.
    template <class F> bool DecodeUntil(F condition) {
        // Each round decodes before it tests, so the condition sees the newest state. The result
        // is false if it never held, which is why callers assert it.
        return WaitFor([&] {
            DecodeBroadcast();
            return condition();
        });
    }
    // The bytes are set before streaming is switched on, so the first packet already carries them.
    void Stream(std::initializer_list<std::pair<int, uint8_t>> bytes) {
        for (auto [offset, value] : bytes)
            unit.setPacketByte(offset, value);
        unit.setHardwareIdHigh(0x41);
        unit.setFrameRate(60);
        unit.setStreaming(true);
    }
    test::ScriptedPrompts prompts;
};

// The emulator streams the same packets over its pseudo-terminal and as datagrams from 127.0.0.2.
class DecoderStreamTest : public DecoderTest, public ::testing::WithParamInterface<bool> {
protected:
    // Set in the constructor because the transport must be chosen before SetUp runs.
    DecoderStreamTest() { network = GetParam(); }
};

TEST_P(DecoderStreamTest, StreamFillsTheTimeBarAndPanels) {
    // Time code bytes run from frames up to hours: offsets 7, 8, 9 and 10 hold 15, 30, 20 and 10,
    // shown as 10:20:30:15.
    Stream({{6, 0x41},
            {7, 0x15},
            {8, 0x30},
            {9, 0x20},
            {10, 0x10},
            {15, 0x12},
            {28, 0x01},
            {48, 0x08 | 0x10 | 0x01},
            {49, 0x01 | 0x10}});
    MainWindowControls& w = frmMDI();
    // Waiting for the hours is enough, since the same packet fills the other captions and panels.
    ASSERT_TRUE(DecodeUntil([&] { return w.lblVideoTC(0).Caption() == "10"; }));
    EXPECT_EQ(w.lblVideoTC(1).Caption(), "20");
    EXPECT_EQ(w.lblVideoTC(2).Caption(), "30");
    EXPECT_EQ(w.lblVideoTC(3).Caption(), "15");
    EXPECT_EQ(w.lblU1(0).Caption(), "12");
    EXPECT_EQ(w.lblAudioTC(0).Caption(), "01");
    EXPECT_TRUE(w.pan24.Visible());
    EXPECT_TRUE(w.panDLO.Enabled());
    EXPECT_TRUE(w.panLock.Enabled());
    EXPECT_TRUE(w.panANCR.Enabled());
    EXPECT_EQ(w.panDef.Text(), "59 i");
    EXPECT_EQ(w.panComm1.ForeColor(), vbGreen);
    EXPECT_EQ(w.panRes.Text(), "HD");
    // SetUp left the rate at 0, so 30 can only come from decoding the "59 i" standard.
    EXPECT_EQ(giVideoFrameRate, 30);
}

INSTANTIATE_TEST_SUITE_P(Transports, DecoderStreamTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Serial"; });

TEST_F(DecoderTest, DropFrameSeparatorsFollowTheBitEvenAfterAHiddenGroup) {
    MainWindowControls& w = frmMDI();
    // Offset 5 is the trigger type, 0 for none; bit 0 of offset 11 is the drop frame flag.
    const auto decode = [&](uint8_t type, uint8_t flags) {
        gaBroadcast = test::Packet({{5, type}, {6, 0x41}, {11, flags}, {48, 0x02}, {49, 0x10}});
        DecodeBroadcastPacket(gaBroadcast);
    };
    decode(0, 1);
    EXPECT_EQ(w.lblVideoTC(4).Caption() + w.lblVideoTC(5).Caption() + w.lblVideoTC(6).Caption(), ";;;");
    EXPECT_TRUE(gbVideoDropFrame);
    // Puts the colons back while the group is still visible; otherwise the check on the hidden
    // group would find semicolons in either case.
    decode(0, 0);
    w.panVideo.SetVisible(false);
    decode(0, 1); // hidden: the separators stay
    EXPECT_EQ(w.lblVideoTC(4).Caption(), ":");
    // The flag is 1 in the hidden packet and in this one, so a decoder that rewrote the separators
    // only when the flag changed would leave the colons standing.
    decode(13, 1); // a trigger refreshes the hidden group, separators included
    EXPECT_EQ(w.lblVideoTC(5).Caption(), ";");
}

TEST_F(DecoderTest, HiddenGroupsWaitForTheNextTrigger) {
    MainWindowControls& w = frmMDI();
    w.panKeyKode.SetVisible(false);
    // Neither packet below yields 99 or perf 1, so these values show whether the group was
    // written.
    w.lblKeyKode(2).SetCaption("99");
    gsKKPerf = "1";
    gaBroadcast = test::Packet({{6, 0x41}, {16, 0x60}, {17, 0x07}});
    DecodeBroadcastPacket(gaBroadcast);
    EXPECT_EQ(w.lblKeyKode(2).Caption(), "99");
    EXPECT_EQ(gsKKPerf, "1");
    // The film bytes are the same as before; only type 13 is new. 0x60 reads as perf 3, so mark 3
    // lights and mark 1 goes out.
    gaBroadcast = test::Packet({{5, 13}, {6, 0x41}, {16, 0x60}, {17, 0x07}});
    DecodeBroadcastPacket(gaBroadcast);
    EXPECT_EQ(w.lblKeyKode(2).Caption(), "07");
    EXPECT_EQ(gsKKPerf, "3");
    EXPECT_TRUE(w.linKKPerf(3).Visible());
    EXPECT_FALSE(w.linKKPerf(1).Visible());
}

TEST_F(DecoderTest, ForeignHardwareIdIsRecorded) {
    frmMDI().panRes.SetText(""); // no resolution shown yet: no conflict to raise
    prompts.answerMsgDialog("OK", "resolution has changed");
    // 517 is 0x0205. A packet with 2 at offset 6 agrees with its high byte, so the full id stays;
    // one with 4 does not, and the id becomes 4 * 256 = 1024.
    giDeviceCode = 517;
    gaHardwareID[0] = 517;
    DecodeBroadcastPacket(test::Packet({{6, 2}}));
    EXPECT_EQ(gaHardwareID[0], 517);
    DecodeBroadcastPacket(test::Packet({{6, 4}}));
    EXPECT_EQ(gaHardwareID[0], 1024);
}

TEST_F(DecoderTest, ConfigWarningShowsOncePerEntry) {
    // One answer is queued for two equal packets, because the second must not ask again.
    prompts.answerMsgDialog("OK", "Device configuration may not be initialized.");
    const BroadcastPacket config = test::Packet({{6, 0x41}, {48, 0x02}, {49, 0x50}});
    DecodeBroadcastPacket(config);
    DecodeBroadcastPacket(config);
    EXPECT_EQ(frmMDI().panDef.Text(), "Config");
    EXPECT_EQ(frmMDI().panDef.ForeColor(), vbRed);
    // Leaving the config state arms the warning again, so the next config packet needs an answer
    // of its own.
    DecodeBroadcastPacket(test::Packet({{6, 0x41}, {49, 0x10}}));
    EXPECT_EQ(frmMDI().panDef.Text(), "59 i");
    prompts.answerMsgDialog("OK", "Device configuration may not be initialized.");
    DecodeBroadcastPacket(config);
}

TEST_F(DecoderTest, ResolutionConflictClosesTheProjectOnceAndOpensOptions) {
    // The hardware id from SetUp is a high definition one, so "SD" in this panel is what makes the
    // conflict.
    frmMDI().panRes.SetText("SD");
    gsProjectFile = "project.tsn";
    int options = 0;
    const auto savedOptions = gOptionsWindow.show;
    gOptionsWindow.show = [&] {
        ++options;
        // A packet decoded while the options window is up raises no second conflict.
        DecodeBroadcastPacket(test::Packet({{6, 0x41}}));
    };
    prompts.answerMsgDialog("OK", "but your Strovel project is in standard definition mode.");
    DecodeBroadcastPacket(test::Packet({{6, 0x41}}));
    // A second conflict raised from inside the hook would call the hook again and take the count
    // past 1.
    EXPECT_EQ(options, 1);
    EXPECT_EQ(frmMDI().panRes.Text(), "SD");
    gOptionsWindow.show = savedOptions;
    gsProjectFile.clear();
}

TEST_F(DecoderTest, KeyKodeAlarmRunsOnItsTimer) {
    MainWindowControls& w = frmMDI();
    w.KKMissingTimer.TimerEvent = KKMissingTimer_Timer;
    // The window outlives this test, so the handler is removed by a destructor, however the scope
    // is left.
    struct Uninstall {
        ~Uninstall() { frmMDI().KKMissingTimer.TimerEvent = nullptr; }
    } uninstall;
    // The tag holds the repeat interval in milliseconds: the alarm first waits 5000, and its first
    // tick switches to the 7000 given here.
    w.KKMissingTimer.SetTag("7000");
    const BroadcastPacket missing = test::Packet({{6, 0x41}, {49, 0x01}, {44, 6}});
    DecodeBroadcastPacket(missing);
    EXPECT_TRUE(w.KKMissingTimer.Enabled());
    EXPECT_EQ(w.KKMissingTimer.Interval(), 5000);
    EXPECT_EQ(w.panKK.ForeColor(), vbRed);
    w.KKMissingTimer.Tick();
    EXPECT_EQ(w.KKMissingTimer.Interval(), 7000);
    DecodeBroadcastPacket(missing); // a running alarm keeps its rhythm
    EXPECT_EQ(w.KKMissingTimer.Interval(), 7000);
    DecodeBroadcastPacket(test::Packet({{6, 0x41}, {49, 0x01}, {44, 6}, {50, 0x80}})); // film time code: no change
    EXPECT_TRUE(w.KKMissingTimer.Enabled());
    // Unlike the missing packet, this one has bit 0x04 of offset 48, KeyKode read. That ends the
    // alarm and turns the panel from red to green.
    DecodeBroadcastPacket(test::Packet({{6, 0x41}, {49, 0x00}, {44, 6}, {48, 0x04}}));
    EXPECT_FALSE(w.KKMissingTimer.Enabled());
    EXPECT_EQ(w.panKK.ForeColor(), vbGreen);
    EXPECT_TRUE(w.panKK.Enabled());
    // With the manual jam flag set, the same missing packet must not start the alarm.
    gbKKJamManual = true;
    DecodeBroadcastPacket(missing);
    EXPECT_FALSE(w.KKMissingTimer.Enabled());
    gbKKJamManual = false;
}

// A capture engine that records its calls; its End call waits on a box during which the stream goes on.
class RecordingCapture : public CaptureEngine {
public:
    bool CaptureModeOn() override { return true; }
    void StartCaptureEvent() override {
        // The type is read from gaBroadcast, not passed in, so the log shows which packet was
        // current at the moment of the call.
        calls << QStringLiteral("start %1").arg(gaBroadcast.type());
        gbCapturePending = true;
    }
    bool AddCaptureEvent(int16_t code) override {
        calls << QStringLiteral("add %1").arg(code);
        // Runs the nested decoding between the two log entries. If it replaced gaBroadcast,
        // "after" would show another type than "add".
        if (duringAdd) duringAdd();
        // Capture reads the trigger's bytes after its own wait.
        calls << QStringLiteral("after %1").arg(gaBroadcast.type());
        gbCapturePending = false;
        return true;
    }
    QStringList calls;
    std::function<void()> duringAdd;
};

TEST_F(DecoderTest, TriggersOfTheStreamReachCaptureAndNoneIsLostDuringItsWait) {
    RecordingCapture capture;
    SetCaptureEngine(&capture);
    // Trigger 1 both starts and ends an event, depending on gbCapturePending; trigger 5 ends one
    // and starts the next. Trigger 11 has no box ticked.
    ConfigDetail().chkStartEvent(1).SetValue(1);
    ConfigDetail().chkEndEvent(1).SetValue(1);
    ConfigDetail().chkEndEvent(5).SetValue(1);
    ConfigDetail().chkStartNextEvent(5).SetValue(1);
    gbCapturePending = false;
    // While the close waits, the unit sends a trigger of its own: decoded after the close, in order.
    capture.duringAdd = [&] {
        capture.duringAdd = nullptr;
        unit.queueTriggers({1});
        // Decodes for 300 ms, awaiting nothing.
        test::ComesWithin(
            [&] {
                DecodeBroadcast();
                return false;
            },
            300);
    };
    Stream({{6, 0x41}});
    unit.queueTriggers({11, 1, 5});
    ASSERT_TRUE(DecodeUntil([&] { return capture.calls.size() >= 6; }));
    // 11 does nothing, 1 starts and 5 closes. The 1 that arrives during that close is held back
    // until 5 has also started the next event, which it then ends.
    EXPECT_EQ(capture.calls, QStringList({"start 1", "add 5", "after 5", "start 5", "add 1", "after 1"}));
    // The engine is a local of this test, so the program must let go of it before it is destroyed.
    SetCaptureEngine(nullptr);
    ReleaseConfigDetail();
    gbCapturePending = false;
}

} // namespace
