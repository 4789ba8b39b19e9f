/*
 * Moves the link between the states held in giCommState and keeps the main window and its watchdog
 * timer in step. The three senders transmit a state command, wait for the acknowledgement and pass
 * the outcome to the host's NewCommState. The NewCommState here stops the watchdog, records the
 * state, colours the "Comm" panel and, on a loss, runs LinkLost. Restarts go through
 * StartLinkWatchdog, which obeys the count in giWatchdogHolds that WatchdogHold raises and lowers.
 */
#include "devicelink/link_states.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/send_engine.h"
#include "devicelink/trace_text.h"
#include "foundation/textutil.h"
#include "platform/pump.h"
#include "platform/serial.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modComm");

// Defined by exclusion: the NoComm state, both local states and any unknown value count as a loss.
bool IsLinkLoss(int16_t state) {
    return state != giCOMM_SELECT && state != giCOMM_BROADCAST && state != giCOMM_PROGRAM && state != giCOMM_UPGRADE;
}

void ShowComm(const QString& text, controls::OleColor colour) {
    MainWindowControls& w = frmMDI();
    w.panComm1.SetText(text);
    w.panComm1.SetForeColor(colour);
}

// Does nothing without an open serial port, so it may also be called on a network link.
void ClearSerialInput() {
    SerialPort* port = Host().Comm1();
    if (port && port->portOpen()) port->clearInput();
}

// The steps of every entry into a link-loss state.
void LinkLost() {
    LinkHost& host = Host();
    // Further failures raise no box until NewCommState sets this again on entering Broadcast.
    gbReportCommErrors = false;
    MainWindowControls& w = frmMDI();
    for (controls::TextBox* panel : {&w.panVRdr, &w.panKK, &w.panDLO, &w.panLock, &w.panVGen, &w.panFrame, &w.panRes,
                                     &w.panANCR, &w.panLRdr, &w.panJam})
        panel->SetEnabled(false);
    w.pan24.SetVisible(false);
    w.pan30.SetVisible(false);
    w.panDef.SetText(QStringLiteral("Video"));
    w.panDef.SetEnabled(false);
    gbVideo525 = gbVideo625 = gbVideo1080p24 = gbVideo1080i60 = gbVideo1080i50 = false;

    // Capture ends here without talking to the unit that was lost.
    if (host.CaptureButtonPressed()) {
        // The button is released before the box is shown, so the capture state is already ended
        // while the operator reads it. The gfn hooks may be unset, hence the test before each
        // call.
        host.CaptureButtonUp();
        ClearSerialInput();
        if (gfnEnableForCapture) gfnEnableForCapture(true);
        if (gfnClearCaptureEvent) gfnClearCaptureEvent();
        host.MsgDialog(QStringLiteral("Communications has been lost.  Events may have been lost.\n"
                                      "Capture mode has been terminated."),
                       16, QString());
        if (gfnClearEventLogWarning) gfnClearEventLogWarning();
    }
}

} // namespace

QString CommStateText(int16_t state) {
    switch (state) {
    case giCOMM_SELECT:
        return QStringLiteral("Select State");
    case giCOMM_BROADCAST:
        return QStringLiteral("Broadcast State");
    case giCOMM_PROGRAM:
        return QStringLiteral("Program State");
    case giCOMM_UPGRADE:
        return QStringLiteral("Upgrade State");
    case giCOMM_NOCOMM:
        return QStringLiteral("NoComm State");
    case giCOMM_LOCAL_FROM_SELECT:
        return QStringLiteral("LocalFromSelect State");
    case giCOMM_LOCAL:
        return QStringLiteral("Local State");
    default:
        return QStringLiteral("Unknown State");
    }
}

// Switching off first makes a running timer begin its interval anew. While a hold is counted the
// timer stays off, even if it was running before the call.
void StartLinkWatchdog() {
    controls::Timer& watchdog = frmMDI().Timer1;
    watchdog.SetEnabled(false);
    if (giWatchdogHolds <= 0) watchdog.SetEnabled(true);
}

// The timer's state is read in the initialiser, before the body stops it; read later it would be
// false every time.
WatchdogHold::WatchdogHold() : wasOn_(frmMDI().Timer1.Enabled()) {
    ++giWatchdogHolds;
    frmMDI().Timer1.SetEnabled(false);
}

WatchdogHold::~WatchdogHold() {
    // The count is lowered first, or StartLinkWatchdog would still see this hold and leave the
    // timer off. With two nested holds the inner one goes from 2 to 1 and starts nothing; the
    // outer one reaches 0 and can restart the timer.
    --giWatchdogHolds;
    if (wasOn_ || giCommState == giCOMM_BROADCAST || IsLinkLoss(giCommState)) StartLinkWatchdog();
}

// hold_ is declared before served_, so it is built first and destroyed last: the watchdog can
// return only after the special answer waits have ended.
AnswerWaitsPainted::AnswerWaitsPainted()
    : served_([] {
          PaintOnly();
          return false;
      }) {}

void NewCommState(int16_t state) {
    LinkHost& host = Host();
    host.LogDebug(kModule, QStringLiteral("NewCommState"), QString::number(state));
    MainWindowControls& w = frmMDI();
    // Stopped before the delay, so that a link recovery cannot start while the state is changing.
    w.Timer1.SetEnabled(false);
    Delay(100);
    giPendingCommand = 0;
    giCommState = state;
    if (state != giCOMM_BROADCAST) w.KKMissingTimer.SetEnabled(false);

    if (state == giCOMM_BROADCAST) {
        if (SerialPort* port = host.Comm1()) {
            // With both values equal, a receive event comes once 53 bytes are waiting and one read
            // takes the same 53.
            port->setRThreshold(53);
            port->setInputLen(53);
        }
        ShowComm(QStringLiteral("Comm"), controls::vbGreen);
        gbReportCommErrors = true;
        StartLinkWatchdog();
    } else if (!IsLinkLoss(state)) {
        ShowComm(QStringLiteral("Comm"), controls::vbYellow);
    } else {
        // The local states differ from NoComm only in the panel's text and colour; the loss steps
        // and the watchdog restart are the same.
        const bool local = state == giCOMM_LOCAL_FROM_SELECT || state == giCOMM_LOCAL;
        ShowComm(local ? QStringLiteral("Local") : QStringLiteral("Comm"),
                 local ? controls::vbYellow : controls::vbRed);
        LinkLost();
        StartLinkWatchdog();
    }

    if (host.TraceOn()) {
        host.Trace(host.TraceVerbose()
                       ? QStringLiteral("* ") + TraceTime() + QStringLiteral(" Change to ") + CommStateText(state)
                       : QStringLiteral("* Change to ") + CommStateText(state));
    }
}

bool SendSelect() {
    try {
        giPendingCommand = kSelect.bCmd;
        if (SendMessageWaitforACK(BuildMessage(kSelect), kSelect.name(), true)) {
            // Leftover input is dropped and waiting events are handled before the new state is
            // entered.
            ClearSerialInput();
            PumpEvents();
            Host().NewCommState(giCOMM_SELECT);
            giPendingCommand = 0;
            return true;
        }
        // A local state entered during the exchange is kept, because InitializeCommCOM tests for
        // it after a false result; any other failure becomes NoComm.
        if (giCommState != giCOMM_LOCAL_FROM_SELECT && giCommState != giCOMM_LOCAL) Host().NewCommState(giCOMM_NOCOMM);
    } catch (const std::exception&) {
        // The state commands go on past any failure; the state tells the outcome.
    }
    return false;
}

void SendBroadcasting() {
    try {
        // Older serial bytes are cleared before the command goes out, so they are not there when
        // the answer is awaited.
        ClearSerialInput();
        if (gaCommType[giCurrentDevice] != kCommNetwork) PumpEvents();
        const bool acknowledged = SendMessageWaitforACK(BuildMessage(kBroadcasting), kBroadcasting.name(), true);
        Host().NewCommState(acknowledged ? giCOMM_BROADCAST : giCOMM_NOCOMM);
    } catch (const std::exception&) {
    }
}

// Unlike SendSelect and SendBroadcasting, this does not itself enter NoComm when the
// acknowledgement is missing.
void SendProgramming() {
    try {
        giPendingCommand = kProgramming.bCmd;
        const QByteArray data(1, gaHardwareID[giCurrentDevice] == 4096 ? '8' : 'W');
        if (SendMessageWaitforACK(BuildMessage(kProgramming, data), kProgramming.name(), true)) {
            PumpEvents();
            Host().NewCommState(giCOMM_PROGRAM);
            giPendingCommand = 0;
        }
    } catch (const std::exception&) {
    }
}

} // namespace strovel
