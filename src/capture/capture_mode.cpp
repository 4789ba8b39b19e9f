#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "capture/capture_store.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "platform/prompts.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/sound_events.h"
#include "shell/startup.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

controls::ToolbarButton& captureButton() {
    return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton);
}

bool buttonDown() {
    return captureButton().Value() == controls::tbrPressed;
}

void release() {
    captureButton().SetValue(controls::tbrUnpressed);
}

void send(const DeviceCommand& c, uint8_t length = 0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0) {
    SendMessageBytes(c.bAddr, c.bID, c.bCmd, c.name(), length, b1, b2, b3, 0, 0, 0, 0, 0);
}

uint8_t slateModeCode() {
    return LookupByte(gdbSystem, "Virtual Slate Modes", "Description", "Code",
                      ConfigDetail().cmbVirtualSlateMode(giCurrentDevice).Text());
}

void presetTag(uint8_t reg, const QString& tag) {
    if (tag.size() == 8) PresetTimeCode(0xA8, reg, tag.mid(0, 2), tag.mid(2, 2), tag.mid(4, 2), tag.mid(6, 2));
}

// The production window's sound roll against its audio tracks; False refuses the start.
bool soundRollChecked() {
    if (!gaFormOpen[kFormProdSingle]) return true;
    ProductionMetaData& prod = frmProdSingle();
    const QString roll = prod.txtField(3).Text().trimmed();
    bool anyTrack = false;
    for (int t = 1; t <= 4; ++t)
        anyTrack = anyTrack || prod.chkATrack(t).Value() == 1;
    if (!roll.isEmpty() && roll != QLatin1String("MOS") && !anyTrack) {
        if (MsgDialog(QStringLiteral("You have entered a sound roll but have not enabled any audio tracks\r\n"
                                     "Do you wish to enable some audio tracks now?"),
                      308, QStringLiteral("Data Validation Error")) == vbYes) {
            prod.chkATrack(1).SetFocus();
            return false;
        }
    } else if (roll.isEmpty() && anyTrack) {
        if (MsgDialog(QStringLiteral("You have not entered a sound roll but have checked audio tracks\r\n"
                                     " Do you wish to uncheck audio tracks now?"),
                      308, QStringLiteral("Data Validation Error")) == vbYes)
            for (int t = 1; t <= 4; ++t)
                prod.chkATrack(t).SetValue(0);
    }
    return true;
}

void lastEventNumber() {
    gsLastEventNumber = QStringLiteral("0");
    try {
        dao::Recordset rs = gdbProject.OpenRecordset(
            "SELECT TOP 1 [Event Number] FROM [Events] WHERE [VT Roll] = ? ORDER BY [Event Number] DESC",
            dao::dbOpenSnapshot, 0, {CaptureLog().vtRoll});
        if (!rs.Eof()) gsLastEventNumber = QString::number(rs["Event Number"].toLongLong());
    } catch (const std::exception&) {
    }
}

void start() {
    ClearCaptureEvent();
    if (giCommState == giCOMM_NOCOMM) {
        send(kSelect);
        send(kBroadcasting);
        if (giCommState != giCOMM_BROADCAST) {
            release();
            MsgDialog(QStringLiteral("Communications have not been established."), 48);
            return;
        }
    }
    const QString vtRoll = CaptureLog().vtRoll;
    if (vtRoll.isEmpty() || vtRoll == QLatin1String("   ALL")) {
        release();
        MsgDialog(QStringLiteral("You must choose a VT Roll before you can begin capturing data."), 48);
        RunWindowHook(gEventsWindow.show, "frmEvents", "frmMDI", "ToggleCaptureMode");
        return;
    }
    const int id = gaHardwareID[giCurrentDevice];
    if (!(id == 0x4100 && gbProdMetaData) && id != 4096) CheckForTagEvents();
    lastEventNumber();
    if (!buttonDown()) return;
    EnableForCapture(false);
    // Capture mode is on: raise the priority the operator chose for it.
    SetProcessPriority(ReadIni("General", "CapturePriority", "Normal", gsIniFile));
}

void stop() {
    if (gbShowWarnings && gbShowAbortCaptureWarnings && !gsInVideoTC.isEmpty()) {
        const int answer = MsgDialog(QStringLiteral("You have an event end pending.  Stop capturing events?"), 433,
                                     QStringLiteral("Confirmation"));
        if (answer & 128) gbShowAbortCaptureWarnings = false;
        if ((answer & ~128) == vbCancel) {
            captureButton().SetValue(controls::tbrPressed);
            return;
        }
    }
    if (CaptureLog().warningVisible)
        MsgDialog(QStringLiteral("You have received warnings during the capture of one or more events.\n\n"
                                 "Check the Comments field for each captured event for more details."),
                  48, QStringLiteral("Warning"));
    ClearCaptureEvent();
    EnableForCapture(true);
}

class Engine : public CaptureEngine {
public:
    void StartCaptureEvent() override { strovel::StartCaptureEvent(); }
    bool AddCaptureEvent(int16_t code) override { return strovel::AddCaptureEvent(code); }
    void EnableForCapture(bool normal) override { strovel::EnableForCapture(normal); }
};

} // namespace

void EnableForCapture(bool b) {
    MainWindowControls& w = frmMDI();
    w.mnuToolsCapture.SetEnabled(b);
    w.mnuCapture.SetVisible(!b);
    w.panTimeBar.SetEnabled(b);
    w.panStatus.SetEnabled(b);
    auto& cfg = ConfigDetail();
    const int slot = giCurrentDevice;
    const bool grab = !b && (cfg.chkStartEvent(slot == 0 ? 13 : 43).Value() == 1 ||
                             cfg.chkEndEvent(slot == 0 ? 13 : 43).Value() == 1);
    w.mnuCaptureGrab.SetVisible(grab);
    if (slot == 0) PresetEventFootFrames(QStringLiteral("FFFF+FF"), QStringLiteral("FFFF+FF"));
    const bool tags = gaHardwareID[slot] & 0x500;
    if (b) {
        send(kPresetCaptureMode, 3, 0, gbyCaptureMode, 0);
        send(kSelectSlateMode, 1, 0);
        send(kSelectSlateMode, 1, slateModeCode());
        captureButton().SetImage(QStringLiteral("10"));
        w.InitializeCommDevices();
        if (tags) presetTag(41, QStringLiteral("FABAFABA"));
        // Every end of capture mode gives the normal priority back.
        SetProcessPriority(QStringLiteral("Normal"));
    } else {
        w.btnDevices(0).SetEnabled(false);
        w.btnDevices(1).SetEnabled(false);
        if (tags) presetTag(19, LastPlaceholderTag(true));
        captureButton().SetImage(QStringLiteral("11"));
        send(kSelectSlateMode, 1, slateModeCode());
        send(kPresetCaptureMode, 3, 4, gbyCaptureMode, 0);
    }
}

void ToggleCaptureMode() {
    const bool pressed = buttonDown();
    if (pressed && !soundRollChecked()) {
        release();
        return;
    }
    // The configuration must have been sent before a start (a stop never needs it).
    if (pressed && !gbProjectConfigSent) {
        send(kSelect);
        release();
        if (MsgDialog(QStringLiteral("Project configuration has not been sent to the hardware.\n"
                                     "Capturing will NOT be enabled until you accept or apply your configuration.\n\n"
                                     "Open Project Configuration window?"),
                      52, QStringLiteral("Warning")) == vbYes)
            RunWindowHook(gConfigDetailWindow.show, "frmConfigDetail", "frmMDI", "ToggleCaptureMode");
        send(kSenseCharOnOff);
        send(kBroadcasting);
        return;
    }
    if (pressed)
        start();
    else
        stop();
    CaptureLogView& log = CaptureLog();
    log.warningVisible = false;
    log.eventId.clear();
}

void EndCaptureMode() {
    release();
    EnableForCapture(true);
    ClearCaptureEvent();
}

void InstallCapture(bool install) {
    static Engine engine;
    SetCaptureEngine(install ? &engine : nullptr);
    gfnToggleCaptureMode = install ? std::function<void()>(ToggleCaptureMode) : nullptr;
    gfnEndCaptureMode = install ? std::function<void()>(EndCaptureMode) : nullptr;
}

} // namespace strovel
