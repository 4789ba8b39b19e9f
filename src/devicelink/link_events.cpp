/*
 * Keeps the device link running by reacting to serial data, datagrams from the units and ticks of
 * the watchdog timer. The handlers branch on giCommState and giPendingCommand: broadcast data is
 * decoded, data on a dead link brings it back, and a tick selects the unit again. A restart runs
 * SendSelect, SenseCharOnOff and SendBroadcasting in that order, with GetHWOptions before the last
 * when a tick revives a dead link. LinkEvents connects the handlers to their sources and
 * disconnects them when it is destroyed.
 */
#include "devicelink/link_events.h"

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/device_selection.h"
#include "devicelink/discovery.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/local_address.h"
#include "devicelink/trace_text.h"
#include "foundation/formsopen.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"

#include <QHostAddress>

namespace strovel {

namespace {

struct LineEvent {
    int16_t code;
    const char* tag;
    const char* trace; // nullptr: no trace line
};

// comEvReceive and comEventRxOver are missing because OnComm handles them before it gets to this
// table. A code without a row is dropped by ReportLineEvent.
constexpr LineEvent kLineEvents[] = {
    {comEventBreak, " [SB]", " [Sig Brk] "},  {comEventFrame, " [FRM]", "[Frm Err] "},
    {comEventOverrun, " [PO]", "[Prt Ovr] "}, {comEventRxParity, " [RXP]", "[Rx Par Err] "},
    {comEventTxFull, " [TXF]", "[Tx Full] "}, {comEventDCB, " [DCB]", "[Err DCB] "},
    {comEvSend, " [SND]", nullptr},           {comEvCTS, " [CTS]", "[EvCTS] "},
    {comEvDSR, " [DSR]", "[EvDSR] "},         {comEvCD, " [CD]", "[EvCD] "},
    {comEvRing, " [RNG]", "[Ring] "},         {comEvEOF, " [EOF]", "[EOF] "},
};

// Relies on the four codes being consecutive, from comEvCTS = 3 to comEvRing = 6; comEvEOF = 7
// falls outside.
bool IsModemLineEvent(int16_t code) {
    return code >= comEvCTS && code <= comEvRing;
}

void ClearSerialInput(SerialPort& port) {
    if (port.portOpen()) port.clearInput();
}

// The unit reports another model than the device row names: its stream is stopped.
void CheckReportedModel() {
    if (gaHardwareID[giCurrentDevice] != giDeviceCode) SendSelect();
}

// Data from the unit while the link is down brings the link back, without hardware sensing.
void RecoverFromData() {
    // The steps are not guarded one by one: an exception skips the rest and ends in the receive
    // handler that called.
    SendSelect();
    SenseCharOnOff();
    SendBroadcasting();
    // Lets waiting events run first, so that the test below sees the state the link has really
    // settled in.
    PumpEvents();
    if (giCommState == giCOMM_BROADCAST) OfferReapplyConfiguration(true);
}

void ReceiveSerialData(SerialPort& port) {
    switch (giCommState) {
    case giCOMM_BROADCAST:
        if (giPendingCommand == 0) {
            ProcessBroadcast();
            CheckReportedModel();
        } else if (giPendingCommand == 0x23) {
            // Input that arrives during command 0x23 is thrown away; with any other command
            // pending it stays in the buffer untouched.
            port.clearInput();
        }
        break;
    case giCOMM_SELECT:
        port.clearInput();
        break;
    case giCOMM_PROGRAM:
    case giCOMM_UPGRADE: {
        const int length = port.inputLen();
        // A length of 0 reads the whole buffer at once; the former length is put back for later
        // reads. The bytes are taken out even when no terminal hook is installed.
        port.setInputLen(0);
        const QByteArray text = port.input();
        port.setInputLen(length);
        if (gfnAppendTerminalText) gfnAppendTerminalText(text);
        break;
    }
    case giCOMM_NOCOMM:
        // The bytes only show that the unit is sending, so they are dropped undecoded. During a
        // download the recovery is held back.
        port.clearInput();
        if (!gbDownloading) RecoverFromData();
        break;
    default:
        break;
    }
}

void ReportLineEvent(SerialPort& port, int16_t code) {
    LinkHost& host = Host();
    MainWindowControls& w = frmMDI();
    const LineEvent* event = nullptr;
    for (const LineEvent& e : kLineEvents)
        if (e.code == code) event = &e;
    if (!event) return;
    w.panText.SetText(w.panText.Text() + QLatin1String(event->tag));
    // Only modem line events count towards the limit. Starting from 0, the 31st one opens the
    // message, and the reset makes the next message wait for another 31.
    if (IsModemLineEvent(code)) ++w.m_iHandshakeEvents;
    if (w.m_iHandshakeEvents > 30) {
        host.MsgDialog(QStringLiteral("The Handshake lines on your Comm port appear to be floating.  Please check "
                                      "that you have wired the cable with the handshake lines connected to a known "
                                      "voltage level."),
                       vbExclamation, QString());
        w.m_iHandshakeEvents = 0;
    }
    if (!host.TraceOn()) return;
    // comEvSend has a null trace text in the table, so its line is built here from the number of
    // bytes still waiting.
    if (code == comEvSend)
        host.Trace(
            QStringLiteral("[EvSend] Send Buffer = %1 is less than Send Threshold (0)").arg(port.outBufferCount()));
    else
        host.Trace(QLatin1String(event->trace));
}

} // namespace

void ProcessBroadcast() {
    // An installed decoder takes over the whole job, watchdog included. Without one, the watchdog
    // is restarted only when a packet was really read, so a silent unit lets it run out.
    if (gfnProcessBroadcast) {
        gfnProcessBroadcast();
        return;
    }
    if (GetBroadcastPacket()) StartLinkWatchdog();
}

void OnComm(int16_t code) {
    try {
        SerialPort* port = Host().Comm1();
        if (!port) return;
        MainWindowControls& w = frmMDI();
        // Replaces the panel's text with the byte count; the event tags are appended to it
        // afterwards, so this has to come first.
        w.panText.SetText(QString::number(port->inBufferCount()));
        if (code == comEvReceive) {
            ReceiveSerialData(*port);
            return;
        }
        if (code == comEventRxOver) {
            if (Host().CaptureButtonPressed())
                Host().MsgDialog(QStringLiteral("Receive buffer overflow has occurred.  Events may have been lost.\n\n"
                                                "You may wish to terminate other programs or processes before "
                                                "proceeding"),
                                 vbCritical, QString());
            else
                w.panText.SetText(w.panText.Text() + QStringLiteral(" [RXO]"));
            // Done after the message is closed, so that bytes which arrived while it was open are
            // dropped as well.
            ClearSerialInput(*port);
            return;
        }
        ReportLineEvent(*port, code);
    } catch (const std::exception&) {
        // Receive events go on past any failure.
    }
}

void DeviceSocketReceive(int index) {
    try {
        UdpSocket* socket = Host().UdpDevice(index);
        if (!socket) return;
        frmMDI().panText.SetText(QString::number(socket->localPort()) + QStringLiteral(", ") + TraceTime());
        if (giCommState == giCOMM_BROADCAST) {
            if (giPendingCommand == 0) {
                ProcessBroadcast();
                CheckReportedModel();
            } else if (giPendingCommand == 0x23) {
                WaitForUdpReply(index);
            }
        } else if (giCommState == giCOMM_NOCOMM) {
            // The datagram has to be read here to learn its sender; if a download or command 0x21
            // then holds the recovery back, it is simply dropped.
            QByteArray datagram;
            QHostAddress from;
            if (!socket->read(datagram, &from)) return;
            bool ok = false;
            // Turns an IPv4-mapped IPv6 sender into plain IPv4, so that its text can be compared
            // in dotted form. ok is false for a sender with no IPv4 form.
            const QHostAddress sender(from.toIPv4Address(&ok));
            // Only the unit itself starts the recovery; any other host is ignored.
            if (!ok || !IsFromDeviceIP(index, datagram, sender.toString())) return;
            if (!gbDownloading && giPendingCommand != 0x21) RecoverFromData();
        }
    } catch (const std::exception&) {
    }
}

void DeviceSocketError(int, int, const QString&) {}

void Timer1_Timer() {
    LinkHost& host = Host();
    host.Trace(QStringLiteral("* ") + TraceTime() + QStringLiteral(" - Timer1_Timer()"));
    // Each step has its own guard, so a failing step does not keep the later ones from running.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    auto clearInput = [&host] {
        if (gaCommType[giCurrentDevice] != kCommSerial) return;
        if (SerialPort* port = host.Comm1()) ClearSerialInput(*port);
    };
    switch (giCommState) {
    case giCOMM_BROADCAST:
        // With command 0x21 pending, the tick only repeats the select and leaves the restart of
        // broadcasting out.
        if (giPendingCommand == 0x21) {
            step(SendSelect);
            break;
        }
        step(SendSelect);
        // SendSelect reports through giCommState: the following steps make sense only once the
        // unit has reached the select state.
        if (giCommState == giCOMM_SELECT) {
            step(SenseCharOnOff);
            step(SendBroadcasting);
        }
        break;
    case giCOMM_NOCOMM:
        step(clearInput);
        step(SendSelect);
        if (giCommState == giCOMM_SELECT) {
            step(SenseCharOnOff);
            // Sensing takes place between select and broadcasting; RecoverFromData leaves it out.
            step(GetHWOptions);
            step(SendBroadcasting);
        }
        PumpEvents();
        if (giCommState == giCOMM_BROADCAST) step([] { OfferReapplyConfiguration(false); });
        break;
    case giCOMM_LOCAL_FROM_SELECT:
    case giCOMM_LOCAL: {
        // Remembered before SendSelect, which can change giCommState. Both local states run the
        // same steps, but only giCOMM_LOCAL leads to the question.
        const bool fromLocal = giCommState == giCOMM_LOCAL;
        step(clearInput);
        step(SendSelect);
        step(SenseCharOnOff);
        step(SendBroadcasting);
        PumpEvents();
        if (fromLocal && giCommState == giCOMM_BROADCAST) step([] { OfferReapplyConfiguration(false); });
        break;
    }
    default:
        break;
    }
}

void OfferReapplyConfiguration(bool honourWarnings) {
    // The caption is reset even when no question follows, because the configuration in the unit is
    // uncertain after a lost link.
    gsConfigCaption = QStringLiteral("? ? ?");
    if (gaFormOpen[kFormStatus] && gfnShowStatusConfigCaption) gfnShowStatusConfigCaption(gsConfigCaption);
    MainWindowControls& w = frmMDI();
    // Events can still arrive while the dialog is open; the flag keeps a second recovery from
    // opening another one on top.
    if (gsProjectFile.isEmpty() || w.m_bAskingReapply) return;
    w.m_bAskingReapply = true;
    if (!honourWarnings || gbShowWarnings) {
        const int answer = Host().MsgDialog(
            QStringLiteral("Communications have been re-established.  Hardware parameters may have changed.\n\n"
                           "Do you wish to reapply your configuration at this time?"),
            52, QStringLiteral("Communications"));
        if (answer == vbYes) {
            // Drops what piled up in the port while the question was open, before the
            // configuration window starts.
            if (SerialPort* port = Host().Comm1()) ClearSerialInput(*port);
            RunWindowHook(gfnShowProjectConfiguration, QStringLiteral("ShowProjectConfiguration"),
                          QStringLiteral("frmMDI"), QStringLiteral("OfferReapplyConfiguration"));
        }
    }
    w.m_bAskingReapply = false;
}

// The port and sockets are fetched from Host() once, so the intended host must be installed before
// this object is created.
LinkEvents::LinkEvents() {
    MainWindowControls& w = frmMDI();
    w.Timer1.TimerEvent = Timer1_Timer;
    w.tmrAnnounceResponse.TimerEvent = tmrAnnounceResponse_Timer;
    w.btnDevices.On(&controls::CheckBox::Click, [](int index) { btnDevices_Click(index); });
    LinkHost& host = Host();
    if (SerialPort* port = host.Comm1())
        connections_.push_back(QObject::connect(port, &SerialPort::received, [] { OnComm(comEvReceive); }));
    for (int slot = 0; slot < kDeviceSlots; ++slot)
        if (UdpSocket* socket = host.UdpDevice(slot))
            connections_.push_back(
                QObject::connect(socket, &UdpSocket::received, [slot] { DeviceSocketReceive(slot); }));
    if (UdpSocket* socket = host.UdpAnnounce())
        connections_.push_back(QObject::connect(socket, &UdpSocket::received, [] { udpAnnounce_Receive(); }));
}

LinkEvents::~LinkEvents() {
    // The main window must still exist at this point, since its timers and buttons are reset
    // below.
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    MainWindowControls& w = frmMDI();
    w.Timer1.TimerEvent = nullptr;
    w.tmrAnnounceResponse.TimerEvent = nullptr;
    w.btnDevices.On(&controls::CheckBox::Click, [](int) {});
}

} // namespace strovel
