/*
 * Sends a query and waits for the unit's data, over the serial port or a UDP socket as gaCommType
 * says for the slot. Each of up to giRetryMax attempts clears old input, sends, and reads until a
 * reply, a refusal or the end of the answer time. Most failures end in one of the four helpers,
 * which return an empty array and involve the user only while gbReportCommErrors is set. All but
 * Refused then clear that flag, so later failures stay quiet until it is set again.
 */
#include "devicelink/query_sender.h"

#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/send_engine.h"
#include "devicelink/send_support.h"
#include "devicelink/trace_text.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalBlocker>

namespace strovel {

using namespace sendsupport;

namespace {

QByteArray Refused(const QString& name) {
    if (gbReportCommErrors) {
        if (gbShowWarnings) ShowRefusedBox(name, false);
        ReleaseCaptureButton();
    }
    if (Tracing())
        Host().Trace(QStringLiteral("< ") + TraceTime() +
                     (Verbose() ? QStringLiteral(" 05 ... NAK") : QStringLiteral(" 05")));
    return {};
}

// A query made with reporting off only leaves a trace: the local state is not entered and no box
// appears.
QByteArray Local(const QString& name) {
    if (gbReportCommErrors) {
        EnterLocalState();
        if (gbShowWarnings) ShowLocalBox(name, kBoxFlags);
        gbReportCommErrors = false;
        ReleaseCaptureButton();
    }
    TraceLocal();
    return {};
}

QByteArray TimedOut(const QString& name) {
    if (gbReportCommErrors) {
        // The flag is cleared before the box opens, so a query that fails while the box is showing
        // stays quiet.
        gbReportCommErrors = false;
        if (gbShowWarnings) ShowTimedOutBox(name);
    }
    if (Tracing())
        Host().Trace(Verbose() ? TraceTime() + QStringLiteral(" (%1) message has timed out.").arg(name)
                               : QStringLiteral("Message has timed out."));
    return {};
}

// The link drops to giCOMM_NOCOMM only when the failure is reported; a quiet query leaves the
// state as it was.
QByteArray Failed(const QString& name, const std::exception& error) {
    if (gbReportCommErrors) {
        ReportSendError(name, error);
        Host().NewCommState(giCOMM_NOCOMM);
        gbReportCommErrors = false;
    }
    return {};
}

} // namespace

QByteArray SendMessageWaitForReply(const QByteArray& sMessage, const QString& sMsgName, int iDevice) {
    try {
        // Any negative device number stands for the current device.
        const int slot = iDevice < 0 ? giCurrentDevice : iDevice;
        if (slot >= kDeviceSlots)
            throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("modMessages"));
        const int type = gaCommType[slot];
        // The serial route works on the host's Comm1 and so takes no slot.
        if (type == kCommSerial) return SendMessageWaitForMessage(sMessage, sMsgName);
        if (type == kCommNetwork) return SendMessageWaitForMessageNET(sMessage, sMsgName, slot);
        ReportInvalidCommType(type, slot);
        return {};
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error sending message"), kCommErrorTitle, QString(), QString(), e);
        return {};
    }
}

QByteArray SendMessageWaitForMessage(const QByteArray& sMessage, const QString& sMsgName) {
    try {
        SerialPort* port = Host().Comm1();
        if (!port || !port->portOpen()) {
            TraceNotSent(sMessage, sMsgName, false);
            return {};
        }
        port->setRThreshold(1);
        port->setInputLen(1);
        int lastEvaluated = -1;
        // The wait owns the port: the receive handler stays off it until the reply is in.
        const ReceivedHeld held(port);
        QElapsedTimer sinceServed;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            // Leftover bytes are dropped before each send, so that a late answer to an earlier
            // attempt is not read as the answer to this one.
            const int waiting = port->inBufferCount();
            if (waiting > 0 && Tracing()) Host().Trace(QStringLiteral(" %1 bytes discarded. ").arg(waiting));
            port->clearInput();
            port->output(sMessage);
            TraceSent(sMessage, sMsgName, false, giCurrentDevice);

            const AnswerTime time(giAckTimeout);
            for (;;) {
                // The clock is read before the input, and the attempt ends only if the input is
                // then empty, so bytes that came in at the last moment are still evaluated.
                const bool timeUp = time.Up();
                port->setInputLen(1);
                const QByteArray b = port->input();
                if (b.isEmpty()) {
                    if (timeUp) break;
                    // Ending the wait from outside returns empty at once, with no retry, box or
                    // time-out trace.
                    if (AnswerWaitEnded(sinceServed)) return {};
                    port->waitForInput(time.Slice());
                    continue;
                }
                const uint8_t byte = static_cast<uint8_t>(b[0]);
                lastEvaluated = byte;
                if (byte == 0x02) {
                    // A frame is 0x02, a length, that many bytes and a checksum. Length 5 means
                    // three header bytes and two data bytes, 8 bytes in all, of which the two at
                    // offset 5 are returned.
                    if (!port->waitForBytes(2, time.Remaining()))
                        throw StrovelError(1100, QStringLiteral("No byte count returned"),
                                           QStringLiteral("SendMessageWaitForMessage"));
                    const QByteArray len = port->input();
                    const int length = static_cast<uint8_t>(len[0]);
                    if (!port->waitForBytes(length + 1, time.Remaining())) return {};
                    port->setInputLen(length + 1);
                    const QByteArray frame = b + len + port->input();
                    port->setInputLen(1);
                    TraceReceived(frame);
                    // The three header bytes must match the query's; another frame is skipped and
                    // the wait goes on. The minimum of 6 also rules out lengths below 3, which
                    // would make length - 3 negative.
                    if (frame.size() >= 6 && sMessage.size() >= 5 && frame.mid(2, 3) == sMessage.mid(2, 3) &&
                        ValidateReplyChecksum(frame))
                        return frame.mid(5, length - 3);
                } else if (byte == giREPLY_NAK) {
                    // Before the last attempt a NAK does not resend at once: reading continues
                    // until the answer time is up, and the next attempt follows.
                    if (WaitForBufferEnd() && attempt == giRetryMax) return Refused(sMsgName);
                } else if (byte == giREPLY_LOCAL) {
                    return Local(sMsgName);
                }
            }
            if (attempt < giRetryMax) TraceRetry(lastEvaluated == giREPLY_NAK, sMsgName, attempt, false);
        }
        return TimedOut(sMsgName);
    } catch (const std::exception& e) {
        return Failed(sMsgName, e);
    }
}

// Follows the same attempt loop as the serial route, but a whole reply arrives as one datagram, so
// nothing has to be assembled.
QByteArray SendMessageWaitForMessageNET(const QByteArray& sMessage, const QString& sMsgName, int iDevice) {
    try {
        const int slot = iDevice < 0 ? giCurrentDevice : iDevice;
        if (!gaNetLinkOpen.at(slot)) {
            TraceNotSent(sMessage, sMsgName, true);
            return {};
        }
        UdpSocket* socket = Host().UdpDevice(slot);
        if (!socket) throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("modMessages"));
        const QHostAddress unit(gaDeviceIP[slot]);
        int lastEvaluated = -1;
        // The wait owns the socket: no receive handler that runs while it is served takes the reply.
        const QSignalBlocker held(socket);
        QElapsedTimer sinceServed;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            // Datagrams still queued from an earlier exchange would otherwise be taken for this
            // query's reply.
            socket->drain();
            if (!socket->send(sMessage, unit, gaDevicePort[slot]))
                throw StrovelError(10054, QStringLiteral("Datagram could not be sent"), QStringLiteral("modMessages"));
            TraceSent(sMessage, sMsgName, true, slot);

            const AnswerTime time(giAckTimeout);
            for (;;) {
                const bool timeUp = time.Up();
                QByteArray datagram;
                QHostAddress sender;
                if (!socket->read(datagram, &sender)) {
                    if (timeUp) break;
                    if (AnswerWaitEnded(sinceServed)) return {};
                    socket->waitForDatagram(time.Slice());
                    continue;
                }
                // Datagrams from other senders are ignored, as are those too short to hold the
                // reply code at offset 1. The tolerant comparison lets an IPv4-mapped IPv6 sender
                // match the unit's IPv4 address.
                if (!sender.isEqual(unit, QHostAddress::TolerantConversion) || datagram.size() < 2) continue;
                const uint8_t reply = static_cast<uint8_t>(datagram[1]);
                lastEvaluated = reply;
                // An ACK only confirms receipt; the data follows in a datagram of its own, so the
                // wait continues.
                if (reply == giREPLY_ACK) continue;
                if (reply == giREPLY_NAK) {
                    if (attempt == giRetryMax) return Refused(sMsgName);
                    continue;
                }
                if (reply == giREPLY_LOCAL) return Local(sMsgName);
                TraceReceived(datagram);
                // Any other code counts as the reply. The first four bytes are cut off, so a
                // 10-byte datagram returns 6, and one of four bytes or fewer returns empty, just
                // like a failure.
                return datagram.mid(4);
            }
            if (attempt < giRetryMax) TraceRetry(lastEvaluated == giREPLY_NAK, sMsgName, attempt, false);
        }
        return TimedOut(sMsgName);
    } catch (const std::exception& e) {
        return Failed(sMsgName, e);
    }
}

} // namespace strovel
