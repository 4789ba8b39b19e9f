#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "configuration/download_fixture.h"
#include "devicelink/link_events.h"
#include "events/frmevents.h"
#include "livestatus/capture_interface.h"
#include "livestatus/process_broadcast.h"
#include "shell/daily_files.h"
#include "shell/window_hooks.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"

namespace strovel::test {
namespace {

// A fresh install's road to the first event: a project made with the shipped configuration that
// fits the unit emulator (a standard-definition Encoder sensing 525i/59.94, as `scripts/run
// --emulator` starts it), a VT roll, the configuration sent as it stands, then Capture and the
// emulator's trigger codes.
class FirstCaptureTest : public DownloadTest {
protected:
    FirstCaptureTest() {
        events = std::make_unique<LinkEvents>();
        gfnProcessBroadcast = DecodeBroadcast;
        InstallCapture();
    }
    ~FirstCaptureTest() override {
        ClearCaptureEvent();
        UnloadEventLogWindow();
        InstallCapture(false);
        gfnProcessBroadcast = nullptr;
        events.reset();
        gbCaptureModeOn = false;
        gsLastEventNumber = "0";
        gsProjectTag.clear();
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
        giCommState = giCOMM_NOCOMM;
    }

    long eventCount() { return gdbProject.OpenRecordset("SELECT * FROM [Events]", dao::dbOpenSnapshot).RecordCount(); }

    std::unique_ptr<LinkEvents> events;
};

TEST_F(FirstCaptureTest, ShippedConfigurationSentThenCaptureStoresEvents) {
    const auto ids = SerialUnitsOnCom1({{"RA6120TR", 2}});
    unit.setHardwareIdHigh(0x04);
    unit.setVideoStandard(2);
    OpenProject("System Default SD60I BiPhase Test Config");
    gdbProject.Execute("DELETE FROM [VT Rolls]");
    gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES ('VT1', 'VT1')");
    gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = 1");
    gsProjectTag = "1A2B";
    frmMDI().btnDevices(0).SetTag(QString::number(ids[0]));
    frmMDI().btnDevices(0).SetToolTipText("RA6120TR on COM 1");

    // Project > "Project Configuration ...", then OK: saved and sent, no box; the link streams again.
    ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    prompts.answerWindow("frmConfigDetail", [](ModalWindow&) {
        EXPECT_TRUE(ConfigDetail().btnOK.UserClick());
        return 0;
    });
    ShowProjectConfiguration();
    ASSERT_EQ(prompts.asked().size(), 1u) << prompts.asked().back().text.toStdString();
    EXPECT_EQ(ConfigDetail().Tag(), "1");
    EXPECT_TRUE(gbProjectConfigSent);
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);

    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    host->captureOn = true; // the link reads the button through its host
    ToggleCaptureMode();
    EXPECT_EQ(prompts.asked().size(), 1u);
    ASSERT_TRUE(Capture().CaptureModeOn());

    // Lock Entry starts an event and Lock Exit ends it: the shipped capture map, no edits.
    // The emulator's codes run one video frame a packet; the event lasts longer than the minimum size.
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    unit.queueTriggers({1});
    ASSERT_TRUE(PumpUntil([] { return gbCapturePending; }));
    // Two seconds of the time bar's video code later (more than the minimum event size).
    auto seconds = [] { return frmMDI().lblVideoTC(2).Caption().toInt(); };
    const int in = seconds();
    ASSERT_TRUE(PumpUntil([&] { return (seconds() - in + 60) % 60 >= 2; }));
    unit.queueTriggers({5});
    ASSERT_TRUE(PumpUntil([&] { return !gbCapturePending && eventCount() == 1; }));
    EXPECT_EQ(prompts.asked().size(), 1u);
    auto row = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
    EXPECT_EQ(row["VT Roll"].toString(), "VT1");
    EXPECT_GT(row["Video Frames"].toInt(), 12);
    row.Close();
    // The emulator's audio code runs locked to its video code, so audio and video durations agree.
    EXPECT_FALSE(CaptureEventLog().lblWarningText.Caption().contains("Audio"))
        << CaptureEventLog().lblWarningText.Caption().toStdString();
    unit.setStreaming(false);
}

} // namespace
} // namespace strovel::test
