#pragma once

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

#include <functional>

namespace strovel::test {

// The road of a fresh install to its events: a project made with the shipped configuration that
// fits the unit emulator (a standard-definition Encoder sensing 525i/59.94, as `scripts/run
// --emulator` starts it), a VT roll, the configuration sent from the project's editor, then
// Capture and the emulator's trigger codes, decoded by the program's own broadcast path.
class LinkedCaptureTest : public DownloadTest {
protected:
    LinkedCaptureTest() {
        events = std::make_unique<LinkEvents>();
        gfnProcessBroadcast = DecodeBroadcast;
        InstallCapture();
    }
    ~LinkedCaptureTest() override {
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

    // The Encoder (RA6120TR on COM1) as the first device, the other units `addUnits` adds, the
    // project and its VT roll; Project > "Project Configuration ...", `edit`, then OK: saved and
    // sent, no box, the link streaming again.
    void sendProjectConfiguration(const std::function<void(frmConfigDetail&)>& edit = {},
                                  const std::function<void()>& addUnits = {}) {
        const auto ids = SerialUnitsOnCom1({{"RA6120TR", 2}});
        unit.setHardwareIdHigh(0x04);
        unit.setVideoStandard(2);
        if (addUnits) addUnits();
        OpenProject("System Default SD60I BiPhase Test Config");
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES ('VT1', 'VT1')");
        gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = 1");
        gsProjectTag = "1A2B";
        frmMDI().btnDevices(0).SetTag(QString::number(ids[0]));
        frmMDI().btnDevices(0).SetToolTipText("RA6120TR on COM 1");
        ScopedValue<LaterWindow> editor(gConfigDetailWindow, {ShowConfigurationEditor, UnloadConfigurationEditor});
        frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
        prompts.answerWindow("frmConfigDetail", [edit](ModalWindow&) {
            if (edit) edit(ConfigDetail());
            EXPECT_TRUE(ConfigDetail().btnOK.UserClick());
            return 0;
        });
        ShowProjectConfiguration();
        ASSERT_EQ(prompts.asked().size(), 1u) << prompts.asked().back().text.toStdString();
        EXPECT_EQ(ConfigDetail().Tag(), "1");
        ASSERT_TRUE(gbProjectConfigSent);
        ASSERT_EQ(giCurrentDevice, 0);
        ASSERT_EQ(giCommState, giCOMM_BROADCAST);
    }

    // Capture mode on, as the toolbar's Capture button does it.
    void startCapture() {
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
        host->captureOn = true; // the link reads the button through its host
        ToggleCaptureMode();
    }
    // Capture mode on with the emulator's codes running and its trigger 1 (Lock Entry) sent: an event is pending.
    void startEvent() {
        startCapture();
        ASSERT_TRUE(Capture().CaptureModeOn());
        unit.setRunningCodes(true);
        unit.setStreaming(true);
        unit.queueTriggers({1});
        ASSERT_TRUE(PumpUntil([] { return gbCapturePending; }));
    }
    // One event captured: started as startEvent does, ended by trigger 5 (Lock Exit) once the time bar's video code
    // has run two seconds on (longer than the minimum event size).
    void captureOneEvent() {
        const long before = eventCount();
        startEvent();
        if (HasFatalFailure()) return;
        auto seconds = [] { return frmMDI().lblVideoTC(2).Caption().toInt(); };
        const int in = seconds();
        ASSERT_TRUE(PumpUntil([&] { return (seconds() - in + 60) % 60 >= 2; }));
        unit.queueTriggers({5});
        ASSERT_TRUE(PumpUntil([&] { return !gbCapturePending && eventCount() == before + 1; }));
    }
    // Capture mode off, as the toolbar's Capture button released does it; warnings of the run are told then.
    void stopCapture() {
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
        host->captureOn = false;
        if (CaptureEventLog().lblWarning.Visible())
            prompts.answerMsgDialog("OK", "You have received warnings during the capture");
        ToggleCaptureMode();
        EXPECT_FALSE(gbCaptureModeOn);
    }

    std::unique_ptr<LinkEvents> events;
};

} // namespace strovel::test
