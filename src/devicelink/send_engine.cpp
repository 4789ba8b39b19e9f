/*
 * Sends built messages over the serial port or a UDP socket and, in the acknowledged senders,
 * waits for the unit's ACK, NAK or LOCAL reply, sending again when a try runs out.
 * SendMessageWaitforACK and SendMessageNoACK pick the link by the slot's type. The serial wait
 * sorts broadcast packets out of the stream and tests most replies for a following silence; the
 * network wait filters datagrams by sender and length. Failures end in the Handle functions, which
 * share gbReportCommErrors to limit repeated boxes and gbDownloadError to stop a download's later
 * messages.
 */
#include "devicelink/send_engine.h"

#include "devicelink/broadcast_packet.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/send_support.h"
#include "devicelink/serial_replies.h"
#include "devicelink/trace_text.h"
#include "platform/error.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalBlocker>
#include <utility>

namespace strovel {

using namespace sendsupport;

namespace {

constexpr int kSilenceMs = 20;
constexpr int kMaxDrain = 106;

// The acknowledged senders refuse while a running download has already failed.
bool RefusedByState(bool bForce) {
    // Tested before bForce, so even a forced message is turned away once the running download has
    // failed.
    if (gbDownloading && gbDownloadError) return true;
    return !bForce && giCommState == giCOMM_NOCOMM;
}

// Once set, the flag makes RefusedByState turn away further acknowledged messages for as long as
// the download runs and the flag stands.
void NoteDownloadFailure() {
    if (gbDownloading) gbDownloadError = true;
}

// The report flag is cleared here only along with a shown box; with warnings off it stays set,
// unlike in HandleTimeout, which clears it either way.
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

// The state change, the log entry and the box belong to the first report; while gbReportCommErrors
// is off, a further LOCAL reply is just traced and noted for the download.
bool HandleLocal(const QString& name) {
    if (gbReportCommErrors) {
        EnterLocalState();
        Host().LogInfo(QStringLiteral("modMessages"), QStringLiteral("SendMessageWaitforACKCOM"),
                       Host().DeviceButtonTip(giCurrentDevice) + QStringLiteral(" is under local control"));
        if (gbShowWarnings && Host().ReadUserIni(QStringLiteral("General"), QStringLiteral("ShowLocalControlWarnings"),
                                                 QStringLiteral("True")) == QLatin1String("True")) {
            // Bit 128 is added to the box flags (48 | 128 = 176); if it comes back in the result,
            // the setting is written as False and later LOCAL replies skip this box.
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
        // Cleared before the box opens, so a failure that happened while it is up would not open
        // another.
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

// Held at 0 once the limit has passed: with a limit of 20 and 23 ms gone it gives 0, not -3.
int Remaining(const QElapsedTimer& timer, int limit) {
    return std::max(0, limit - static_cast<int>(timer.elapsed()));
}

// Raises instead of returning null, so call it inside a try block; the senders turn the error into
// a false result.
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

// A negative device means the current one. A slot past the end raises here, before the per-slot
// arrays are indexed with it.
int SlotOf(int iDevice) {
    const int slot = iDevice < 0 ? giCurrentDevice : iDevice;
    if (slot >= kDeviceSlots)
        throw StrovelError(9, QStringLiteral("Subscript out of range"), QStringLiteral("modMessages"));
    return slot;
}

// Reads the next byte outside the broadcast packets, or nothing. In the Broadcast state the stream
// waiting is read away first (106 bytes at most) and the last byte outside its packets is the one
// evaluated.
QByteArray ReadOutsidePackets(SerialPort& port, PacketSorter& sorter) {
    QByteArray read = port.input();
    if (read.isEmpty()) return read;
    // Only the first byte is sorted, which is the whole read while the input length is 1, as
    // SendMessageWaitforACKCOM sets it.
    if (giCommState != giCOMM_BROADCAST) return sorter.Outside(static_cast<uint8_t>(read[0])) ? read : QByteArray();
    int further = 0;
    // The cap keeps a stream that does not pause from holding the loop.
    while (further < kMaxDrain && port.inBufferCount() > 0) {
        const QByteArray more = port.input();
        if (more.isEmpty()) break;
        read += more;
        ++further;
    }
    // Every byte must pass the sorter in order, because it tracks its place in a packet. With
    // outside bytes at indexes 0 and 7, last ends as 7 and the byte at 0 is dropped.
    qsizetype last = -1;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (sorter.Outside(static_cast<uint8_t>(read[i]))) last = i;
    if (further > 1 && Tracing()) {
        QByteArray discarded = read;
        // Leaves out the byte to be evaluated, or the final one if there is none, so the count
        // fits the bytes listed: with one byte a read and further at 4, five were read and four
        // are shown.
        discarded.remove(last < 0 ? read.size() - 1 : last, 1);
        Host().Trace(QStringLiteral("< %1 %2 bytes discarded waiting for broadcasting: %3")
                         .arg(TraceTime())
                         .arg(further)
                         .arg(HexSpaced(discarded)));
    }
    return last < 0 ? QByteArray() : read.mid(last, 1);
}

// The answer byte just read stands when nothing but broadcast packets follows it for 20 ms (a
// packet header begun as the time runs out is read on to its end). A byte outside the packets voids
// it and is handed back in `next`, to be evaluated in turn. The times bound the wait for the line,
// not the reading of what came in: the bytes in when they run out are judged too, and a packet they
// open is read on while its bytes are in, so a thread held up on a busy machine judges what the unit
// sent rather than how late it got round to reading it.
bool ReplyStands(SerialPort& port, PacketSorter& sorter, QByteArray& next) {
    // True when nothing came or the byte belongs to a packet; otherwise the byte goes into `next`
    // and the reply is void.
    const auto followerStands = [&] {
        const QByteArray byte = port.input();
        if (byte.isEmpty() || !sorter.Outside(static_cast<uint8_t>(byte[0]))) return true;
        next = byte;
        return false;
    };
    QElapsedTimer timer;
    timer.start();
    // A header still open at 20 ms extends the loop to 40 ms at most. Remaining gives 0 by then,
    // so the wait is raised to 1 ms to keep the loop from spinning.
    while (timer.elapsed() < kSilenceMs || (sorter.HeaderOpen() && timer.elapsed() < 2 * kSilenceMs)) {
        if (port.waitForInput(std::max(1, Remaining(timer, kSilenceMs))) && !followerStands()) return false;
    }
    // The count is taken once, so a steady stream cannot prolong the check: with 3 bytes in, three
    // are judged, and a fourth only if a header is open and the byte is already there.
    for (int in = port.inBufferCount(); in > 0 || (sorter.HeaderOpen() && port.inBufferCount() > 0); --in) {
        if (!followerStands()) return false;
    }
    // With a header left unfinished the reply does not stand, yet `next` is empty, so the caller
    // goes on reading until its time is up.
    return !sorter.HeaderOpen();
}

} // namespace

// The hook in force before is kept and put back by the destructor, so these objects can nest,
// provided they are destroyed in reverse order of creation.
AnswerWaitsServed::AnswerWaitsServed(std::function<bool()> serve)
    : previous_(std::exchange(gfnServeAnswerWait, std::move(serve))) {}

AnswerWaitsServed::~AnswerWaitsServed() {
    gfnServeAnswerWait = std::move(previous_);
}

bool WaitForBufferEnd() {
    try {
        SerialPort& port = Port();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kSilenceMs) {
            // A wait that ends early without input is repeated with what is left of the 20 ms, so
            // it does not pass for silence.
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
        // The serial sender gets no slot: it uses the one port, Comm1, and its trace goes by the
        // current device.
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
        // An ACK to these two messages counts at once; for any other name it must also pass
        // ReplyStands.
        const bool silenceForAck =
            sMsgName != QLatin1String("Programming") && sMsgName != QLatin1String("Broadcasting");
        // Kept across attempts and used just to word the retry trace; -1 means no reply has been
        // evaluated yet.
        int lastEvaluated = -1;
        // The wait owns the port: the receive handler stays off it until the answer is in.
        const ReceivedHeld held(&port);
        // One timer for all attempts, so a retry does not disturb the rhythm of the hook.
        QElapsedTimer sinceServed;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            const int waiting = port.inBufferCount();
            if (waiting > 0) {
                if (Tracing()) Host().Trace(QStringLiteral(" %1 bytes discarded ").arg(waiting));
            }
            // Drops what came in before this sending, so a late reply to an earlier one is not
            // taken as its answer. The sorter below is new for each attempt because this can cut a
            // packet in two.
            port.clearInput();
            port.output(sMessage);
            TraceSent(sMessage, sMsgName, false, giCurrentDevice);

            const AnswerTime time(giAckTimeout);
            // A unit may stream while it answers: its packets are told from the answer byte.
            PacketSorter sorter(gsBroadcastHeader, BroadcastPacket::kSize);
            QByteArray next; // a byte a silence test read, evaluated next
            for (;;) {
                // Taken before the read: if the clock were checked after an empty read, an answer
                // arriving between the two would be lost.
                const bool timeUp = time.Up();
                // A byte handed back by ReplyStands has already been through the sorter, so it is
                // evaluated directly.
                QByteArray inHand = std::exchange(next, QByteArray());
                if (inHand.isEmpty()) inHand = ReadOutsidePackets(port, sorter);
                if (inHand.isEmpty()) {
                    if (timeUp) break;
                    // The operator ended the wait: the download is marked failed, but no box is
                    // shown and no retry follows.
                    if (AnswerWaitEnded(sinceServed)) {
                        NoteDownloadFailure();
                        return false;
                    }
                    port.waitForInput(time.Slice());
                    continue;
                }
                TraceReceived(inHand);
                const uint8_t reply = static_cast<uint8_t>(inHand[0]);
                lastEvaluated = reply;
                if (reply == giREPLY_ACK) {
                    // If the ACK does not stand, the loop goes on. An ACK followed 5 ms later by a
                    // NAK leaves the NAK in `next`, and that is judged in the next round.
                    if (!silenceForAck || ReplyStands(port, sorter, next)) return true;
                } else if (reply == giREPLY_NAK) {
                    // A NAK before the last attempt does not cause an immediate resend: with
                    // giRetryMax at 3, the first two attempts still wait out their time, in which
                    // an ACK can yet arrive.
                    if (ReplyStands(port, sorter, next) && attempt == giRetryMax) return HandleRefusal(sMsgName, false);
                } else if (reply == giREPLY_LOCAL) {
                    if (ReplyStands(port, sorter, next)) return HandleLocal(sMsgName);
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
        // Resolved here too, since this function can be called directly with a negative device.
        const int slot = SlotOf(iDevice);
        if (!gaNetLinkOpen[slot]) {
            TraceNotSent(sMessage, sMsgName, true);
            return false;
        }
        if (RefusedByState(bForce)) return false;
        UdpSocket& socket = Socket(slot);
        const QHostAddress unit(gaDeviceIP[slot]);
        int lastEvaluated = -1;
        // The wait owns the socket: no receive handler that runs while it is served takes the answer.
        const QSignalBlocker held(&socket);
        QElapsedTimer sinceServed;
        for (int attempt = 1; attempt <= giRetryMax; ++attempt) {
            // Old datagrams are thrown away so that a late answer to an earlier message is not
            // taken for this one.
            socket.drain();
            // A failed send raises and so ends the whole call through HandleEngineError, without
            // using the remaining attempts.
            if (!socket.send(sMessage, unit, gaDevicePort[slot]))
                throw StrovelError(10054, QStringLiteral("Datagram could not be sent"), QStringLiteral("modMessages"));
            TraceSent(sMessage, sMsgName, true, slot);

            const AnswerTime time(giAckTimeout);
            for (;;) {
                const bool timeUp = time.Up();
                QByteArray datagram;
                QHostAddress sender;
                if (!socket.read(datagram, &sender)) {
                    if (timeUp) break;
                    if (AnswerWaitEnded(sinceServed)) {
                        NoteDownloadFailure();
                        return false;
                    }
                    socket.waitForDatagram(time.Slice());
                    continue;
                }
                // Strangers' datagrams and those of another length are skipped without restarting
                // the time. The tolerant comparison lets an IPv4 address match its IPv6-mapped
                // form. The reply code is the second of the two bytes.
                if (!sender.isEqual(unit, QHostAddress::TolerantConversion) || datagram.size() != 2) continue;
                TraceReceived(datagram);
                const uint8_t reply = static_cast<uint8_t>(datagram[1]);
                lastEvaluated = reply;
                // No silence test is needed here, as a datagram arrives whole and cannot be part
                // of a stream.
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
        // Any type other than serial goes to the network sender; unlike SendMessageWaitforACK, no
        // invalid type is reported.
        if (gaCommType[slot] == kCommSerial) return SendMessageNoACKCOM(sMessage, sMsgName);
        return SendMessageNoACKNET(sMessage, sMsgName, slot);
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error sending message"), kCommErrorTitle, QString(), QString(), e);
        return false;
    }
}

namespace {
// The first reported error also puts the link in the NoComm state, after which RefusedByState
// turns away acknowledged messages that are not forced. The download flag is left alone.
bool HandleNoAckError(const QString& name, const std::exception& error) {
    if (gbReportCommErrors) {
        ReportSendError(name, error);
        Host().NewCommState(giCOMM_NOCOMM);
        gbReportCommErrors = false;
    }
    return false;
}
} // namespace

// Checks just that the port is open: neither the NoComm state nor a failed download holds the
// message back.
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
