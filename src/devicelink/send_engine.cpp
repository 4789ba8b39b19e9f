#include "devicelink/send_engine.h"

#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/send_support.h"
#include "devicelink/trace_text.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

#include <QElapsedTimer>
#include <QHostAddress>

namespace strovel {

using namespace sendsupport;

namespace {

constexpr int kSilenceMs = 20;
constexpr int kMaxDrain = 106;

// The acknowledged senders refuse while a running download has already failed.
bool RefusedByState(bool bForce) {
    if (gbDownloading && gbDownloadError) return true;
    return !bForce && giCommState == giCOMM_NOCOMM;
}

// Runs the acknowledge-wait hook when it is set and its interval has passed; true when it ends the wait.
bool AckWaitCancelled(SerialPort& port, QElapsedTimer& sinceHook) {
    if (!gfnAckWaitCancelled || (sinceHook.isValid() && sinceHook.elapsed() < kSilenceMs)) return false;
    sinceHook.start();
    const int threshold = port.rThreshold();
    port.setRThreshold(0);
    const bool cancelled = gfnAckWaitCancelled();
    port.setRThreshold(threshold);
    return cancelled;
}

void NoteDownloadFailure() {
    if (gbDownloading) gbDownloadError = true;
}

bool HandleRefusal(const QString& name, bool udp) {
    if (gbShowWarnings && gbReportCommErrors) {
        ShowRefusedBox(name, udp);
        ReleaseCaptureButton();
        gbReportCommErrors = false;
    }
    NoteDownloadFailure();
    TraceRefused(name);
    return false;
}

bool HandleLocal(const QString& name) {
    if (gbReportCommErrors) {
        EnterLocalState();
        Host().LogInfo(QStringLiteral("modMessages"), QStringLiteral("SendMessageWaitforACKCOM"),
                       Host().DeviceButtonTip(giCurrentDevice) + QStringLiteral(" is under local control"));
        if (gbShowWarnings && Host().ReadUserIni(QStringLiteral("General"), QStringLiteral("ShowLocalControlWarnings"),
                                                 QStringLiteral("True")) == QLatin1String("True")) {
            const int result = ShowLocalBox(name, kBoxFlags | 128);
            if (result & 128)
                Host().WriteUserIni(QStringLiteral("General"), QStringLiteral("ShowLocalControlWarnings"),
                                    QStringLiteral("False"));
        }
        gbReportCommErrors = false;
        ReleaseCaptureButton();
    }
    NoteDownloadFailure();
    TraceLocal();
    return false;
}

bool HandleTimeout(const QString& name) {
    NoteDownloadFailure();
    if (gbReportCommErrors) {
        gbReportCommErrors = false;
        if (gbShowWarnings) ShowTimedOutBox(name);
    }
    TraceTimedOut(name);
    return false;
}

bool HandleEngineError(const QString& name, const std::exception& error) {
    if (gbReportCommErrors) {
        gbReportCommErrors = false;
        ReportSendError(name, error);
    }
    NoteDownloadFailure();
    return false;
}

int Remaining(const QElapsedTimer& timer, int limit) {
    return std::max(0, limit - static_cast<int>(timer.elapsed()));
}

SerialPort& Port() {
    SerialPort* port = Host().Comm1();
    if (!port) throw StrovelError(8018, QStringLiteral("No serial port"), QStringLiteral("modMessages"));
    return *port;
}

UdpSocket& Socket(int slot) {
    UdpSocket* socket = Host().UdpDevice(slot);
    if (!socket) throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("modMessages"));
    return *socket;
}

int SlotOf(int iDevice) {
    const int slot = iDevice < 0 ? giCurrentDevice : iDevice;
    if (slot >= kDeviceSlots)
        throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("modMessages"));
    return slot;
}

} // namespace

bool WaitForBufferEnd() {
    try {
        SerialPort& port = Port();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kSilenceMs) {
            if (port.waitForInput(Remaining(timer, kSilenceMs))) return false;
        }
        return true;
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error waiting for buffer end"), kCommErrorTitle, QString(), QString(), e);
        return false;
    }
}

bool SendMessageWaitforACK(const QByteArray& sMessage, const QString& sMsgName, bool bForce, int iDevice) {
    try {
        const int slot = SlotOf(iDevice);
        const int type = gaCommType[slot];
        if (type == kCommSerial) return SendMessageWaitforACKCOM(sMessage, sMsgName, bForce);
        if (type == kCommNetwork) return SendMessageWaitforACKNET(sMessage, sMsgName, bForce, slot);
        ReportInvalidCommType(type, slot);
        return false;
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error sending message"), kCommErrorTitle, QString(), QString(), e);
        return false;
    }
}

bool SendMessageWaitforACKCOM(const QByteArray& sMessage, const QString& sMsgName, bool bForce) {
    try {
        SerialPort& port = Port();
        if (!port.portOpen()) {
            TraceNotSent(sMessage, sMsgName, false);
            return false;
        }
        if (RefusedByState(bForce)) return false;
        port.setRThreshold(1);
        port.setInputLen(1);
        const bool silenceForAck =
            sMsgName != QLatin1String("Programming") && sMsgName != QLatin1String("Broadcasting");
        int lastEvaluated = -1;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            const int waiting = port.inBufferCount();
            if (waiting > 0) {
                if (Tracing()) Host().Trace(QStringLiteral(" %1 bytes discarded ").arg(waiting));
            }
            port.clearInput();
            port.output(sMessage);
            TraceSent(sMessage, sMsgName, false, giCurrentDevice);

            QElapsedTimer timer;
            timer.start();
            QElapsedTimer sinceHook;
            while (timer.elapsed() < giAckTimeout) {
                QByteArray inHand = port.input();
                if (giCommState == giCOMM_BROADCAST && !inHand.isEmpty()) {
                    // Read the broadcast stream away; the last byte read is the one evaluated.
                    QByteArray discarded;
                    int further = 0;
                    while (further < kMaxDrain && port.inBufferCount() > 0) {
                        const QByteArray next = port.input();
                        if (next.isEmpty()) break;
                        discarded += inHand;
                        inHand = next;
                        ++further;
                    }
                    if (further > 1 && Tracing())
                        Host().Trace(QStringLiteral("< %1 %2 bytes discarded waiting for broadcasting: %3")
                                         .arg(TraceTime())
                                         .arg(further)
                                         .arg(HexSpaced(discarded)));
                }
                if (inHand.isEmpty()) {
                    if (AckWaitCancelled(port, sinceHook)) return false;
                    port.waitForInput(std::min(Remaining(timer, giAckTimeout), 5));
                    continue;
                }
                TraceReceived(inHand);
                const uint8_t reply = static_cast<uint8_t>(inHand[0]);
                lastEvaluated = reply;
                if (reply == giREPLY_ACK) {
                    if (!silenceForAck || WaitForBufferEnd()) return true;
                } else if (reply == giREPLY_NAK) {
                    if (WaitForBufferEnd() && attempt == giRetryMax) return HandleRefusal(sMsgName, false);
                } else if (reply == giREPLY_LOCAL) {
                    if (WaitForBufferEnd()) return HandleLocal(sMsgName);
                }
            }
            if (attempt < giRetryMax) TraceRetry(lastEvaluated == giREPLY_NAK, sMsgName, attempt, false);
        }
        return HandleTimeout(sMsgName);
    } catch (const std::exception& e) {
        return HandleEngineError(sMsgName, e);
    }
}

bool SendMessageWaitforACKNET(const QByteArray& sMessage, const QString& sMsgName, bool bForce, int iDevice) {
    try {
        const int slot = SlotOf(iDevice);
        if (!gaNetLinkOpen[slot]) {
            TraceNotSent(sMessage, sMsgName, true);
            return false;
        }
        if (RefusedByState(bForce)) return false;
        UdpSocket& socket = Socket(slot);
        const QHostAddress unit(gaDeviceIP[slot]);
        int lastEvaluated = -1;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            socket.drain();
            if (!socket.send(sMessage, unit, gaDevicePort[slot]))
                throw StrovelError(10054, QStringLiteral("Datagram could not be sent"), QStringLiteral("modMessages"));
            TraceSent(sMessage, sMsgName, true, slot);

            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < giAckTimeout) {
                QByteArray datagram;
                QHostAddress sender;
                if (!socket.read(datagram, &sender)) {
                    socket.waitForDatagram(std::min(Remaining(timer, giAckTimeout), 5));
                    continue;
                }
                if (!sender.isEqual(unit, QHostAddress::TolerantConversion) || datagram.size() != 2) continue;
                TraceReceived(datagram);
                const uint8_t reply = static_cast<uint8_t>(datagram[1]);
                lastEvaluated = reply;
                if (reply == giREPLY_ACK) return true;
                if (reply == giREPLY_NAK && attempt == giRetryMax) return HandleRefusal(sMsgName, true);
                if (reply == giREPLY_LOCAL) return HandleLocal(sMsgName);
            }
            if (attempt < giRetryMax) TraceRetry(lastEvaluated == giREPLY_NAK, sMsgName, attempt, true);
        }
        return HandleTimeout(sMsgName);
    } catch (const std::exception& e) {
        return HandleEngineError(sMsgName, e);
    }
}

bool SendMessageNoACK(const QByteArray& sMessage, const QString& sMsgName, int iDevice) {
    try {
        const int slot = SlotOf(iDevice);
        if (gaCommType[slot] == kCommSerial) return SendMessageNoACKCOM(sMessage, sMsgName);
        return SendMessageNoACKNET(sMessage, sMsgName, slot);
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error sending message"), kCommErrorTitle, QString(), QString(), e);
        return false;
    }
}

namespace {
bool HandleNoAckError(const QString& name, const std::exception& error) {
    if (gbReportCommErrors) {
        ReportSendError(name, error);
        Host().NewCommState(giCOMM_NOCOMM);
        gbReportCommErrors = false;
    }
    return false;
}
} // namespace

bool SendMessageNoACKCOM(const QByteArray& sMessage, const QString& sMsgName) {
    try {
        SerialPort& port = Port();
        if (!port.portOpen()) {
            TraceNotSent(sMessage, sMsgName, false);
            return false;
        }
        port.output(sMessage);
        TraceNoAck(sMessage, sMsgName, false, giCurrentDevice);
        return true;
    } catch (const std::exception& e) {
        return HandleNoAckError(sMsgName, e);
    }
}

bool SendMessageNoACKNET(const QByteArray& sMessage, const QString& sMsgName, int iDevice) {
    try {
        const int slot = SlotOf(iDevice);
        if (!gaNetLinkOpen[slot]) {
            TraceNotSent(sMessage, sMsgName, true);
            return false;
        }
        if (!Socket(slot).send(sMessage, QHostAddress(gaDeviceIP[slot]), gaDevicePort[slot]))
            throw StrovelError(10054, QStringLiteral("Datagram could not be sent"), QStringLiteral("modMessages"));
        TraceNoAck(sMessage, sMsgName, true, slot);
        return true;
    } catch (const std::exception& e) {
        return HandleNoAckError(sMsgName, e);
    }
}

} // namespace strovel
