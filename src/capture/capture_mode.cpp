/*
 * Switches capture mode on and off and holds the checks around it. ToggleCaptureMode reads the
 * Capture button, which has already changed, and runs start or stop; start refuses by releasing
 * the button, and calls EnableForCapture(false) once every check has passed. EnableForCapture sets
 * windows, hardware and gbCaptureModeOn together, so each way out of capture mode has to go
 * through it. Triggers can arrive while stop waits for its answer, and askingToStop keeps them
 * accepted until then. InstallCapture connects all this to the decoder, the menus and the hooks.
 */
#include "capture/capture_daily.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "capture/capture_store.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/device_models.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "events/event_steps.h"
#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "livestatus/capture_interface.h"
#include "livestatus/frmstatus.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/sound_events.h"
#include "shell/startup.h"
#include "shell/window_hooks.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

// Set by stop for just as long as its message box is open. The engine's CaptureModeOn,
// StartCaptureEvent and ShowEndOfDailyRoll depend on it.
bool askingToStop = false;
// The daily roll ended while the question of a stop was open: its message is shown after the answer.
bool endOfRollHeld = false;

controls::ToolbarButton& captureButton() {
    return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton);
}

// Moves the button and nothing else: windows, hardware and gbCaptureModeOn stay as they are. Code
// that ends a running capture must also call EnableForCapture(true) or ToggleCaptureMode.
void release() {
    captureButton().SetValue(controls::tbrUnpressed);
}

void send(const DeviceCommand& c, uint8_t length = 0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0) {
    SendMessageBytesNoACK(c.bAddr, c.bID, c.bCmd, c.name(), length, b1, b2, b3, 0, 0, 0, 0, 0);
}

uint8_t slateModeCode() {
    // The mode is chosen by its description, separately for each device, and the table turns it
    // into the byte the hardware takes.
    return LookupByte(gdbSystem, "Virtual Slate Modes", "Description", "Code",
                      ConfigDetail().cmbVirtualSlateMode(giCurrentDevice).Text());
}

void presetTag(uint8_t reg, const QString& tag) {
    // A tag of 12AB00F4 goes out as 12, AB, 00 and F4. An empty or shorter tag sends nothing and
    // leaves the register as it was.
    if (tag.size() == 8) PresetTimeCode(0xA8, reg, tag.mid(0, 2), tag.mid(2, 2), tag.mid(4, 2), tag.mid(6, 2));
}

// Before either direction: the capture unit must be the current one.
bool captureUnitCurrent() {
    MainWindowControls& w = frmMDI();
    // With one unit held there is nothing to choose, so a switch is offered just when both buttons
    // carry a tag other than zero. The result of ChangeCurrentDevice then decides whether the
    // start goes on.
    const bool bothHeld = vb::Val(w.btnDevices(0).Tag()) != 0 && vb::Val(w.btnDevices(1).Tag()) != 0;
    if (!bothHeld || IsCaptureDevice(giCurrentDevice)) return true;
    return ChangeCurrentDevice(QStringLiteral("capturing"));
}

// The production window's sound roll against its audio tracks; False refuses the start.
bool soundRollChecked() {
    if (!gaFormOpen[kFormProdSingle]) return true;
    ProductionMetaData& prod = frmProdSingle();
    const QString roll = prod.txtField(3).Text().trimmed();
    bool anyTrack = false;
    for (int t = 1; t <= 4; ++t)
        anyTrack = anyTrack || prod.chkATrack(t).Value() == 1;
    // MOS means a take without sound, so a roll with that name needs no tracks.
    if (!roll.isEmpty() && roll != QLatin1String("MOS") && !anyTrack) {
        if (MsgDialog(QStringLiteral("You have entered a sound roll but have not enabled any audio tracks\r\n"
                                     "Do you wish to enable some audio tracks now?"),
                      308, QStringLiteral("Data Validation Error")) == vbYes) {
            // Yes refuses the start and puts the focus on the first track box. Any other answer
            // goes on with the roll as entered.
            TrySetFocus(prod.chkATrack(1));
            return false;
        }
    } else if (roll.isEmpty() && anyTrack) {
        // Here both answers let the start go on; Yes clears all four track boxes first.
        if (MsgDialog(QStringLiteral("You have not entered a sound roll but have checked audio tracks\r\n"
                                     " Do you wish to uncheck audio tracks now?"),
                      308, QStringLiteral("Data Validation Error")) == vbYes)
            for (int t = 1; t <= 4; ++t)
                prod.chkATrack(t).SetValue(0);
    }
    return true;
}

// The [Event Number] of the event log's last row in its order, "0" without rows.
void lastEventNumber(frmEvents& log) {
    // The value stays 0 when the log is empty, closed or unreadable, or when its last row has no
    // number, so the next number is still defined. The search leaves the log on its last row.
    gsLastEventNumber = QStringLiteral("0");
    SkipOnError([&] {
        dao::Recordset& rs = log.Events();
        if (!rs.IsOpen() || rs.RecordCount() == 0) return;
        log.dbEvents.MoveLast();
        const QVariant number = rs[QStringLiteral("Event Number")];
        if (!number.isNull()) gsLastEventNumber = QString::number(number.toLongLong());
    });
}

bool dailyRollRequired() {
    // Row 9 is Ink Daily In: when it may start an event, the In and Out points come from the daily
    // roll, so one must be open.
    return giCurrentDevice == 0 && ConfigDetail().chkStartEvent(9).Value() == 1;
}

// The checks run from the cheapest obstacle to the daily roll, and each refusal releases the
// button before its message appears. No trigger is accepted until EnableForCapture(false), so
// values it relies on, such as the last event number, have to be set above that call.
void start() {
    ClearCaptureEvent();
    // One attempt is made to bring the link up; the start is refused if broadcasting has still not
    // begun.
    if (giCommState == giCOMM_NOCOMM) {
        SendSelect();
        SendBroadcasting();
        if (giCommState != giCOMM_BROADCAST) {
            release();
            MsgDialog(QStringLiteral("Communications have not been established."), 48);
            return;
        }
    }
    frmEvents& log = CaptureEventLog();
    // Index 0 counts as no choice, just like -1 for an empty selection.
    if (log.cmbVTRoll.ListIndex() < 1) {
        release();
        MsgDialog(QStringLiteral("You must choose a VT Roll before you can begin capturing data."), 48);
        log.Show();
        TrySetFocus(log.cmbVTRoll);
        return;
    }
    if (dailyRollRequired()) {
        if (!gaFormOpen[kFormProduction] || gsDailyFile.isEmpty()) {
            release();
            MsgDialog(QStringLiteral("You must open a Daily Roll before you can begin capturing data in this mode."),
                      48);
            return;
        }
        if (!gfnValidateDailyInOut()) {
            release();
            return;
        }
    }
    if (dao::Recordset* daily = CaptureDailyRecordset()) {
        if (daily->Eof()) {
            release();
            MsgDialog(QStringLiteral("End of Daily Roll has been reached.  Capture cannot be started."), 48);
            return;
        }
        SkipOnError([&] {
            // An empty Action is taken as the take to capture: only Skip or Done move on.
            const QVariant action = (*daily)[QStringLiteral("Action")];
            // The record found here is captured first, so one already skipped or done has to be
            // left behind. Otherwise the flag is set at once, which lets StartCaptureEvent read
            // the Sound Roll and Camera Roll marks from it.
            if ((!action.isNull() && action.toInt() == 1) || (*daily)[QStringLiteral("Done")].toBool())
                MoveToNextDailyRecord();
            else
                log.bDailyEventFound = true;
        });
    }
    SkipOnError([&] { log.tdgEvents.SelBookmarksClear(); });
    const int id = gaHardwareID[giCurrentDevice];
    // Placeholder rows are skipped for two kinds of hardware, one of them just while production
    // metadata is in use. An error is reported by the call itself and does not stop the start.
    if (!(id == 0x4100 && gbProdMetaData) && id != 4096) CheckForTagEvents();
    // Has to precede the first trigger, because the event numbers in warnings are counted on from
    // this value.
    lastEventNumber(log);
    // Only now are triggers captured: every check that could refuse the start has passed.
    if (CaptureModeOn()) EnableForCapture(false);
    if (dailyRollRequired()) PresetDailyFootFrames();
    if (gaFormOpen[kFormEvents]) TrySetFocus(log.tdgEvents);
    // The priority the operator chose for capturing (raising it needs privileges).
    SetProcessPriority(ReadIni("General", "CapturePriority", "Normal", gsIniFile));
    ShowHourglass();
    AddDummyEvent();
    RestoreNormalPointer();
}

void stop() {
    gbCaptureStopDeclined = false;
    // A latched In video code means that an event is waiting for its end. Without one, or with
    // either warning switched off, capture stops without asking.
    if (gbShowWarnings && gbShowAbortCaptureWarnings && !gsInVideoTC.isEmpty()) {
        int answer = 0;
        {
            askingToStop = true;
            // The flag must fall even if the message box throws, otherwise triggers would be
            // accepted with the button up.
            const auto asked = qScopeGuard([] { askingToStop = false; });
            answer = MsgDialog(QStringLiteral("You have an event end pending.  Stop capturing events?"), 433,
                               QStringLiteral("Confirmation"));
        }
        // Bit 128 of the answer asks not to be shown the question again. An answer of 130 is thus
        // vbCancel, 2, with that bit: the question is switched off and the stop is still declined.
        if (answer & 128) gbShowAbortCaptureWarnings = false;
        // Cancel is the operator's "go on", also when capture has ended meanwhile.
        gbCaptureStopDeclined = (answer & ~128) == vbCancel;
        // askingToStop is already False here, so this call shows the message and also clears the
        // held flag.
        if (endOfRollHeld) ShowEndOfDailyRoll();
        // An event captured meanwhile may have ended capture itself (the end of the daily roll).
        if (!gbCaptureModeOn) return;
        if (gbCaptureStopDeclined) {
            // Capture mode was never left while the question was open, so pressing the button
            // again is all that is needed to go on.
            captureButton().SetValue(controls::tbrPressed);
            return;
        }
    }
    frmEvents& log = CaptureEventLog();
    // Has to be asked before ToggleCaptureMode hides the labels, as their visibility is the record
    // that a warning occurred.
    if (log.lblWarning.Visible())
        MsgDialog(QStringLiteral("You have received warnings during the capture of one or more events.\n\n"
                                 "Check the Comments field for each captured event for more details."),
                  48, QStringLiteral("Warning"));
    ClearCaptureEvent();
    EnableForCapture(true);
    if (gaFormOpen[kFormEvents]) TrySetFocus(log.tdgEvents);
}

// Passes the decoder's calls on to the free functions of the same names, which need the strovel::
// prefix here to keep the members from calling themselves.
class Engine : public CaptureEngine {
public:
    // The button alone is not enough: during the checks of a start it is pressed while
    // gbCaptureModeOn is still False, and triggers must not be taken yet. During the question of a
    // stop it is the other way round, and askingToStop stands in for the button.
    bool CaptureModeOn() override { return gbCaptureModeOn && (CaptureEngine::CaptureModeOn() || askingToStop); }
    void StartCaptureEvent() override { strovel::StartCaptureEvent(); }
    bool AddCaptureEvent(int16_t code) override { return strovel::AddCaptureEvent(code); }
    void EnableForCapture(bool normal) override { strovel::EnableForCapture(normal); }
    QString GetNextDailyCaptureIn() override { return strovel::GetNextDailyCaptureIn(); }
};

void setToolbarButtons(controls::Toolbar& toolbar, std::initializer_list<int> buttons, bool enabled) {
    // Each button is guarded by itself, so one that cannot be set does not keep the following ones
    // from their state.
    for (int i : buttons)
        SkipOnError([&] { toolbar.Buttons(i).SetEnabled(enabled); });
}

// The window state of capture mode (b False) or of normal use (b True).
void windowState(bool b) {
    MainWindowControls& w = frmMDI();
    // What could change the project, the configuration or the roll under a running event is locked
    // during capture; the Capture menu appears in its place.
    w.mnuFile.SetVisible(b);
    w.mnuEditClientList.SetEnabled(b);
    w.mnuView.SetVisible(b);
    for (controls::Menu* m :
         {&w.mnuToolsOptions, &w.mnuToolsSaveCurrentDesktop, &w.mnuToolsSaveDesktopOnExit, &w.mnuToolsRemote,
          &w.mnuToolsChangePassword, &w.mnuToolsCapture, &w.mnuToolsClean, &w.mnuToolsRemoveComments,
          &w.mnuProjectInformation, &w.mnuProjectConfiguration, &w.mnuProjectVTRoll})
        m->SetEnabled(b);
    w.mnuWindow.SetVisible(b);
    w.mnuCapture.SetVisible(!b);
    setToolbarButtons(w.Toolbar1, {3, 4, 6, 7, 9}, b);
    if (gbFreeRunning) setToolbarButtons(w.Toolbar1, {20}, b);
    w.panTimeBar.SetEnabled(b);
    w.panStatus.SetEnabled(b);
    if (b) {
        // Normal use has no colours of its own here: they are borrowed from the neighbouring user
        // panel.
        w.panCapture.SetBackColor(w.panUser.BackColor());
        w.panCapture.SetForeColor(w.panUser.ForeColor());
    } else {
        w.panCapture.SetBackColor(controls::vbRed);
        w.panCapture.SetForeColor(controls::vbWhite);
    }

    frmEvents& log = CaptureEventLog();
    log.btnEdit.SetEnabled(b);
    log.btnNumber.SetEnabled(b);
    setToolbarButtons(log.Toolbar1, {1, 2}, b);
    log.cmbVTRoll.SetEnabled(b);
    // The window may exist without being open, so both are tested before its controls are touched.
    if (frmVTRoll* rolls = VTRollWindow(); rolls && gaFormOpen[kFormVTRoll]) {
        rolls->btnEdit.SetEnabled(b);
        setToolbarButtons(rolls->Toolbar1, {1, 2}, b);
    }
    if (gaFormOpen[kFormStatus]) {
        EncoderStatusView().btnHelp.SetEnabled(b);
        EncoderStatusView().btnVersions.SetEnabled(b);
    }
    // The daily grid and its editing are locked while a roll is loaded, because capture moves
    // through the same records.
    if (frmProduction* daily = DailyRollWindow();
        daily && gaFormOpen[kFormProduction] && !gsDailyFile.trimmed().isEmpty()) {
        for (controls::Control* c : std::initializer_list<controls::Control*>{
                 &daily->btnEdit, &daily->btnNumber, &daily->btnReDo, &daily->dbDaily, &daily->tdgDaily})
            c->SetEnabled(b);
        setToolbarButtons(daily->Toolbar1, {1, 2}, b);
    }

    auto& cfg = ConfigDetail();
    const int slot = giCurrentDevice;
    // Frame Grab is code 13, and its row on device 1 lies 30 higher, as in slotKey.
    const int grabRow = slot == 0 ? 13 : 43;
    // Grab is offered during capture, and then only if a frame grab is set to start or to end an
    // event. The visibility of the button and of its menu entry follows from this line.
    log.btnGrab.SetEnabled(!b && (cfg.chkStartEvent(grabRow).Value() == 1 || cfg.chkEndEvent(grabRow).Value() == 1));
    if (slot == 0) PresetEventFootFrames(QStringLiteral("FFFF+FF"), QStringLiteral("FFFF+FF"));
    log.btnGrab.SetVisible(log.btnGrab.Enabled());
    w.mnuCaptureGrab.SetVisible(log.btnGrab.Enabled());
    log.Frame1.SetVisible(!b);
    log.Label1(2).SetVisible(cfg.chkCaptureKK(slot).Value() == 1);
    log.Label1(3).SetVisible(cfg.chkCaptureAudio(slot).Value() == 1);
    log.Label1(4).SetVisible(cfg.chkCaptureInk(slot).Value() == 1);
}

// Hides the event log's warning labels and empties its event id.
void clearLogWarning() {
    SkipOnError([] {
        frmEvents& log = CaptureEventLog();
        log.lblWarning.SetVisible(false);
        log.lblWarningText.SetVisible(false);
        log.lblEventId.SetCaption(QString());
    });
}

} // namespace

frmEvents& CaptureEventLog() {
    // Creates the window when there is none, so callers always get a log to write to, even if the
    // operator has closed it.
    if (frmEvents* log = EventLogWindow()) return *log;
    return OpenEventLogWindow();
}

// No row is added; the log is moved to its last row. An empty or closed log, or a failure, leaves
// the start unaffected.
void AddDummyEvent() {
    SkipOnError([] {
        frmEvents& log = CaptureEventLog();
        if (log.Events().IsOpen() && log.Events().RecordCount() > 0) log.dbEvents.MoveLast();
    });
}

void EnableForCapture(bool b) {
    // A window that fails to change must not keep the hardware from being switched, so errors end
    // here.
    SkipOnError([&] { windowState(b); });
    MainWindowControls& w = frmMDI();
    const bool tags = gaHardwareID[giCurrentDevice] & 0x500;
    if (b) {
        // Cleared before anything is sent, so a trigger arriving during the change is no longer
        // taken.
        gbCaptureModeOn = false;
        send(kPresetCaptureMode, 3, 0, gbyCaptureMode, 0);
        // The slate is first put into mode 0 and then into the configured mode again.
        send(kSelectSlateMode, 1, 0);
        send(kSelectSlateMode, 1, slateModeCode());
        captureButton().SetImage(MainWindowControls::ImageList1(10));
        SkipOnError([&] { w.InitializeCommDevices(); });
        if (tags) presetTag(41, QStringLiteral("FABAFABA"));
        // Every end of capture mode gives the normal priority back.
        SetProcessPriority(QStringLiteral("Normal"));
    } else {
        // The unit must not change during capture: the latched values and the configuration rows
        // are tied to giCurrentDevice.
        w.btnDevices(0).SetEnabled(false);
        w.btnDevices(1).SetEnabled(false);
        if (tags) presetTag(19, LastPlaceholderTag(true));
        captureButton().SetImage(MainWindowControls::ImageList1(11));
        send(kSelectSlateMode, 1, slateModeCode());
        send(kPresetCaptureMode, 3, 4, gbyCaptureMode, 0);
        // Set last, when the windows, the tag and the hardware are ready for the first trigger.
        gbCaptureModeOn = true;
    }
}

bool AskingToStopCapture() {
    return askingToStop;
}

void ToggleCaptureMode() {
    // The button has already changed when this runs, so pressed means that a start is wanted.
    // Refusals before start return early and leave the warning labels as they are.
    const bool pressed = CaptureModeOn();
    // The unit switch and the configuration check belong to a start: a stop always leaves capture mode.
    if (pressed && !captureUnitCurrent()) {
        release();
        return;
    }
    if (pressed && !soundRollChecked()) {
        release();
        return;
    }
    // The configuration must have been sent before a start (a stop never needs it).
    if (pressed && !gbProjectConfigSent) {
        // The link is put into select for the time of the dialogs and returned to broadcasting
        // below, whatever the answer. The button is released first, so the operator has to press
        // it again after applying the configuration.
        SendSelect();
        release();
        if (MsgDialog(QStringLiteral("Project configuration has not been sent to the hardware.\n"
                                     "Capturing will NOT be enabled until you accept or apply your configuration.\n\n"
                                     "Open Project Configuration window?"),
                      52, QStringLiteral("Warning")) == vbYes)
            RunWindowHook(gConfigDetailWindow.show, "frmConfigDetail", "frmMDI", "ToggleCaptureMode");
        SenseCharOnOff();
        SendBroadcasting();
        return;
    }
    if (pressed)
        start();
    else
        stop();
    clearLogWarning();
}

// Asks nothing and shows no summary of warnings, unlike stop, so a pending event is lost without a
// word. It can be called when the button is already up.
void EndCaptureMode() {
    release();
    EnableForCapture(true);
    ClearCaptureEvent();
}

void ShowEndOfDailyRoll() {
    // Assigned rather than just set, so that the second call from stop, after the answer, clears
    // the flag and shows the message.
    endOfRollHeld = askingToStop;
    if (endOfRollHeld) return;
    MsgDialog(QStringLiteral("End of daily roll reached.  Capture has been halted."), 64,
              QStringLiteral("Daily Roll Action"));
}

void InstallCapture(bool install) {
    // Static, because SetCaptureEngine is handed its address and the object has to outlive this
    // call.
    static Engine engine;
    SetCaptureEngine(install ? &engine : nullptr);
    gfnToggleCaptureMode = install ? std::function<void()>(ToggleCaptureMode) : nullptr;
    gfnEndCaptureMode = install ? std::function<void()>(EndCaptureMode) : nullptr;
    gfnClearCaptureEvent = install ? std::function<void()>(ClearCaptureEvent) : nullptr;
    gfnClearEventLogWarning = install ? std::function<void()>(clearLogWarning) : nullptr;
    MainWindowControls& w = frmMDI();
    if (!install) {
        w.mnuCaptureExit.Click = nullptr;
        w.mnuCaptureGrab.Click = nullptr;
        return;
    }
    w.mnuCaptureExit.Click = [] {
        // ToggleCaptureMode takes its direction from the button, so it must be up before the call,
        // or the menu entry would start capture in place of stopping it.
        release();
        ToggleCaptureMode();
    };
    // A failure of the Grab button is of no concern here.
    w.mnuCaptureGrab.Click = [] { SkipOnError([] { CaptureEventLog().btnGrab.SetValue(true); }); };
}

} // namespace strovel
