/*
 * Works out over UDP whether this computer may take a network unit, and sets or releases its
 * ownership by an acknowledged command. GetStrovelOwner queries the unit, then challenges the
 * computer named as owner or, without a reply, pings the unit. Each step sends a datagram and lets
 * events run in AwaitAnswer, while udpAnnounce_Receive checks and routes what arrives into
 * gtOwnerReply, gtChallenge or the gaAnnounced table. The two sides meet in this shared state, so
 * it must be reset before a send and read after the wait.
 */
#include "devicelink/discovery.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/local_address.h"
#include "devicelink/send_engine.h"
#include "devicelink/trace_text.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/udpsocket.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

#include <QHostAddress>

namespace strovel {

namespace {

// The explicit length is needed because the first bytes are zero: built as a plain C string, the
// array would be empty.
const QByteArray kMagic("\x00\x00\xD1\x5C", 4);
const QString kReceiver = QStringLiteral("frmMDI");
const QString kReceive = QStringLiteral("udpAnnounce_Receive");
const QString kCrLf = QStringLiteral("\r\n");

// The address an owner query went to: only that unit's ownership response counts.
QString gsOwnerQueryIP;

uint8_t At(const QByteArray& d, int i) {
    return static_cast<uint8_t>(d[i]);
}

QString AddressText(const QHostAddress& address) {
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : address.toString();
}

QString DottedFrom(const QByteArray& d, int first) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(At(d, first))
        .arg(At(d, first + 1))
        .arg(At(d, first + 2))
        .arg(At(d, first + 3));
}

UdpSocket& Announce() {
    UdpSocket* socket = Host().UdpAnnounce();
    if (!socket) throw StrovelError(9, QStringLiteral("Subscript out of range"), kReceiver);
    return *socket;
}

void SendDiscovery(const QByteArray& datagram, const QString& to) {
    if (!Announce().send(datagram, QHostAddress(to), giDiscoveryPort))
        throw StrovelError(10054, QStringLiteral("Datagram could not be sent"), kReceiver);
}

void TraceSend(const QByteArray& datagram, int count, const QString& label) {
    Host().Trace(HexTraceLine(QStringLiteral("> ") + TraceTime(), datagram.left(count)) + label);
}

void TraceLine(const QString& text) {
    Host().Trace(QStringLiteral("> ") + TraceTime() + text);
}

// Runs the answer timer for ms and lets events run until its tick or an answer stops it.
void AwaitAnswer(int ms) {
    // The timer's enabled state doubles as the waiting flag: the tick and StopAwaiting clear it.
    // Neither says whether an answer came, so the caller must look at the shared reply variables
    // afterwards.
    controls::Timer& timer = frmMDI().tmrAnnounceResponse;
    timer.SetEnabled(false);
    timer.SetInterval(ms);
    timer.SetEnabled(true);
    // Bounded also when nothing switches the timer off.
    WaitUntil([&timer] { return !timer.Enabled(); }, ms + 2000);
    timer.SetEnabled(false);
}

void StopAwaiting() {
    frmMDI().tmrAnnounceResponse.SetEnabled(false);
}

void ComPortModeBox() {
    Host().MsgDialog(Host().DeviceButtonTip(giCurrentDevice) + QStringLiteral(" is currently in Com Port Mode") +
                         kCrLf + kCrLf +
                         QStringLiteral("Please enable Network Communications on this device and try again"),
                     vbExclamation, QStringLiteral("Communications error"));
}

// Owner ports 0 to 8 mark COM port mode. The default -1 of an announcement without owner fields
// lies outside the range, so that unit counts as being in network mode.
bool IsSerialModePort(int32_t port) {
    return port >= 0 && port <= 8;
}

// The log entry is written in either case, the box shown only with gbShowWarnings on. The advice
// depends on whether logText contains "IP", so changing that wording can change the advice.
void ConflictWarning(const QString& logText, const QString& boxText, const QString& model, const QString& ip) {
    Host().LogWarning(kReceiver, kReceive, logText + ip);
    if (gbShowWarnings)
        Host().MsgDialog(boxText + model + QStringLiteral(" at ") + ip + QStringLiteral(".\n\n") +
                             (logText.contains(QLatin1String("IP"))
                                  ? QStringLiteral("Please set unique System IP "
                                                   "addresses for each device on "
                                                   "the network.")
                                  : QStringLiteral("Please set unique System Idents "
                                                   "for each device on the network.")),
                         vbCritical, QStringLiteral("Network Error"));
}

// Keeps one entry per pair of address and System Ident, so a repeated announcement replaces the
// older owner data. When the table is full, new units are dropped but known ones are still
// updated.
void StoreAnnouncement(const AnnouncedDevice& device) {
    if (gbAnnounceBusy) return;
    gbAnnounceBusy = true;
    int index = 0;
    while (index < giAnnouncedCount && !(gaAnnounced[index].deviceIP.trimmed() == device.deviceIP.trimmed() &&
                                         gaAnnounced[index].systemIdent.trimmed() == device.systemIdent.trimmed()))
        ++index;
    if (index < giAnnouncedCount) {
        gaAnnounced[index] = device;
    } else if (giAnnouncedCount < kMaxAnnounced) {
        gaAnnounced[giAnnouncedCount++] = device;
    }
    gbAnnounceBusy = false;
}

// Announcements go into the table, while an ownership response goes to gtOwnerReply and ends the
// wait. A unit that flags a conflict is reported and goes no further, so it counts neither as a
// ping reply nor as an owner answer.
void ReceiveUnitDatagram(const QByteArray& d, const QString& sender, uint8_t type) {
    LinkHost& host = Host();
    host.LogAll(kReceiver, kReceive,
                QStringLiteral("Message type is: giDISCOVER_TYPE_BROADCAST, giDISCOVER_TYPE_OWNERSHIP_RESPONSE"));
    // Must come before the conflict tests: it turns away datagrams under 18 bytes, and byte 17 is
    // read below.
    std::optional<AnnouncedDevice> read = ReadAnnouncement(d, sender);
    if (!read) return;
    AnnouncedDevice device = *read;
    const QString model = device.modelName;
    const QString ident = device.systemIdent;
    if (At(d, 6) & 0x80) {
        ConflictWarning(QStringLiteral("Strovel has detected an System Ident conflict at "),
                        QStringLiteral("Strovel has detected an System Ident conflict with the "), model,
                        device.deviceIP);
        return;
    }
    if (At(d, 17) & 0x07) {
        ConflictWarning(QStringLiteral("Strovel has detected an IP conflict at "),
                        QStringLiteral("Strovel has detected an IP Address conflict with the "), model,
                        device.deviceIP);
        return;
    }
    const QString owner =
        device.ownerIP + QStringLiteral(" on port ") + QString::number(device.ownerPort) + QStringLiteral(")");
    if (type == giDISCOVER_TYPE_OWNERSHIP_RESPONSE) {
        host.LogAll(kReceiver, kReceive, QStringLiteral("Ownership Reply from ") + model + QStringLiteral("-") + ident);
        TraceLine(QStringLiteral(" Ownership Reply from ") + model + QStringLiteral("-") + ident +
                  QStringLiteral(" at ") + device.deviceIP + QStringLiteral(" (") + owner);
        // Only the queried unit answers its owner query.
        if (gsOwnerQueryIP.isEmpty() || sender != gsOwnerQueryIP) return;
        // Set before the assignment, because gtOwnerReply is replaced as a whole and takes its
        // flag from this copy.
        device.reply = true;
        gtOwnerReply = device;
        StopAwaiting();
        return;
    }
    host.LogAll(kReceiver, kReceive,
                QStringLiteral("Receive Discovery Broadcast (") + model + QStringLiteral("-") + ident +
                    QStringLiteral(", ") + device.deviceIP + QStringLiteral(")"));
    TraceLine(QStringLiteral(" Receive Discovery Broadcast (") + model + QStringLiteral("-") + ident +
              QStringLiteral(", ") + device.deviceIP + QStringLiteral(", Owner: ") + owner);
    StoreAnnouncement(device);
}

// Tells another computer whether this one has the unit at bytes 6 to 9 in a slot. The datagram is
// taken by value because it is edited and sent back: byte 4 becomes the response type and byte 10
// the answer, 0 for yes and 2 for no.
void AnswerChallenge(QByteArray d, const QString& sender) {
    Host().LogAll(kReceiver, kReceive, QStringLiteral("Message type is: giDISCOVER_TYPE_CHALLENGE"));
    // A broadcast challenge can come back to its sender, which would otherwise claim the unit
    // against itself.
    if (sender == gsLocalIP) return;
    if (d.size() < 11) return;
    const QString address = DottedFrom(d, 6);
    const uint8_t kind = At(d, 5);
    // The reverse of SlotDeviceKind, so the two must change together; kind and address both have
    // to match.
    const bool ours = (kind == 8 && address == gaDeviceIP[1]) || (kind == 9 && address == gaDeviceIP[0]);
    d[10] = static_cast<char>(ours ? 0 : 2);
    d[4] = static_cast<char>(giDISCOVER_TYPE_CHALLENGE_RESPONSE);
    TraceLine(QStringLiteral(" Receive Strovel Challenge (") + address + QStringLiteral(") Reply: ") +
              HexByte(At(d, 10)));
    SendDiscovery(d, sender);
}

// Accepts only a response that names the unit of the current challenge; one about another unit is
// traced and the wait goes on.
void TakeChallengeResponse(const QByteArray& d) {
    Host().LogAll(kReceiver, kReceive, QStringLiteral("Message type is: giDISCOVER_TYPE_CHALLENGE_RESPONSE"));
    if (d.size() < 11) return;
    const QString address = DottedFrom(d, 6);
    const uint8_t code = At(d, 10);
    TraceLine(QStringLiteral(" Receive Strovel Challenge Response (") + address + QStringLiteral("), ") +
              QString::number(code));
    if (address.trimmed() == gtChallenge.ip.trimmed()) {
        gtChallenge.reply = code;
        gtChallenge.response = true;
        StopAwaiting();
    }
}

} // namespace

bool IsNetworkDeviceKind(int16_t kind) {
    return kind == 8 || kind == 9;
}

QString NetworkModelName(int16_t kind) {
    if (kind == 8) return QStringLiteral("DERO6250Z");
    if (kind == 9) return QStringLiteral("VIRI6140DU");
    return QString();
}

// Bytes just after the digit 9 carry two-digit idents: 60 gives 60 - 48 = 12. Byte 57 stays "9"
// and byte 65 stays "A".
QString SystemIdentText(uint8_t byte) {
    if (byte >= 58 && byte <= 64) return QString::number(byte - 48);
    return QString(QChar(byte));
}

uint8_t SlotDeviceKind(int slot) {
    return slot == 0 ? 9 : 8;
}

// Bytes after the character '1' at index 6 stay zero. The length must be at least 7 for the fixed
// fields to fit.
QByteArray DiscoveryDatagram(uint8_t type, uint8_t kind, int length) {
    QByteArray d(length, '\0');
    d.replace(0, 4, kMagic);
    d[4] = static_cast<char>(type);
    d[5] = static_cast<char>(kind);
    d[6] = '1';
    return d;
}

QByteArray ChallengeDatagram(uint8_t kind, const QString& unitAddress) {
    QByteArray d(18, '\0');
    d.replace(0, 4, kMagic);
    d[4] = static_cast<char>(giDISCOVER_TYPE_CHALLENGE);
    d[5] = static_cast<char>(kind);
    const QStringList parts = unitAddress.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        d[6 + i] = static_cast<char>(static_cast<uint8_t>(vb::Val(parts[i])));
    return d;
}

std::optional<AnnouncedDevice> ReadAnnouncement(const QByteArray& d, const QString& sender) {
    const int n = static_cast<int>(d.size());
    // Bytes up to 17 always; bytes 18 to 20 once there are more than 18; the owner's address
    // and port (21 to 26) once there are more than 21.
    if (n < 18 || n == 19 || n == 20 || (n > 21 && n < 27)) return std::nullopt;
    AnnouncedDevice device;
    device.systemIdent = SystemIdentText(At(d, 6));
    if (n <= 18) {
        device.deviceIP = sender.left(sender.lastIndexOf(QLatin1Char('.')) + 1) + QString::number(At(d, 9));
    } else {
        device.deviceIP = QStringLiteral("%1.%2.%3.%4").arg(At(d, 18)).arg(At(d, 19)).arg(At(d, 20)).arg(At(d, 9));
    }
    device.modelName = NetworkModelName(At(d, 5));
    if (n > 21) {
        device.ownerIP = DottedFrom(d, 21);
        device.ownerPort = At(d, 25) * 256 + At(d, 26);
    }
    return device;
}

// A stored value decides at once, and any text other than TRUE, in whatever letter case, means
// off. With no adapter, False is stored without asking. If an error interrupts the rest, enabled
// is returned as it stood, so a yes already given still counts.
bool CheckIfNetEnabled() {
    LinkHost& host = Host();
    const QString section = QStringLiteral("Communications");
    const QString key = QStringLiteral("NetEnabled");
    bool enabled = false;
    try {
        const QString value = host.ReadProgramIni(section, key, QString());
        if (!value.isEmpty()) return value.toUpper() == QLatin1String("TRUE");
        QList<AdapterAddress> list;
        if (LocalIpAddresses(list) == 0) {
            host.WriteProgramIni(section, key, QStringLiteral("False"));
            return false;
        }
        const int answer = host.MsgDialog(
            QStringLiteral("Strovel has detected that your computer has a Network Interface card.") + kCrLf + kCrLf +
                QStringLiteral("Do you want to enable network communications to any network capable hardware "
                               "devices you have?"),
            324, QStringLiteral("NetWork Communications"));
        enabled = (answer & 0x7F) == vbYes;
        host.WriteProgramIni(section, key, enabled ? QStringLiteral("True") : QStringLiteral("False"));
        if (enabled) getLocalIP();
    } catch (const std::exception& e) {
        host.ReportError(QStringLiteral("Error checking Network Interfaces."), QString(), QStringLiteral("modComm"),
                         QStringLiteral("CheckIfNetEnabled"), e);
    }
    return enabled;
}

// A silent unit is pinged, and after the socket is bound again it is pinged once more, so a
// refusal then takes about 300 + 600 + 600 = 1500 ms. An exception is reported and counts as a
// refusal.
bool GetStrovelOwner(int16_t slot) {
    LinkHost& host = Host();
    try {
        const QString unit = gaDeviceIP.at(slot);
        const QByteArray query = DiscoveryDatagram(giDISCOVER_TYPE_OWNER_QUERY, SlotDeviceKind(slot), 42);
        TraceSend(query, 8, QStringLiteral(" ... (GetStrovelOwner of ") + unit + QStringLiteral(")"));
        // The flag and the awaited address must be set before the send: the answer is handled
        // during the wait and ignored unless its sender equals gsOwnerQueryIP.
        gtOwnerReply.reply = false;
        gsOwnerQueryIP = unit;
        SendDiscovery(query, unit);
        AwaitAnswer(300);
        gsOwnerQueryIP.clear();

        if (gtOwnerReply.reply) {
            const QString owner = gtOwnerReply.ownerIP.trimmed();
            if (owner == QLatin1String("0.0.0.0") || owner == gsLocalIP) {
                if (IsSerialModePort(gtOwnerReply.ownerPort)) {
                    ComPortModeBox();
                    host.Trace(TraceTime() + unit + QStringLiteral(" is in COM port mode"));
                    return false;
                }
                return true;
            }
            // Only the answer 0 blocks the takeover. An owner that stays silent, for instance
            // because it is switched off, leads to -1 and the unit may be taken.
            if (ChallengeStrovelOwner(slot, unit, owner) == 0) {
                host.MsgDialog(QStringLiteral("The Strovel at IP address ") + owner +
                                   QStringLiteral(" is currently communicating with the ") +
                                   host.DeviceButtonTip(giCurrentDevice),
                               vbExclamation, QStringLiteral("Communications error"));
                return false;
            }
            return true;
        }
        if (PingDevice(slot)) return true;
        UdpSocket& socket = Announce();
        socket.close();
        socket.bind(QHostAddress(gsLocalIP), giDiscoveryPort);
        return PingDevice(slot);
    } catch (const std::exception& e) {
        gsOwnerQueryIP.clear();
        host.ReportError(QStringLiteral("Error Getting Strovel Owner"), QString(), QStringLiteral("modComm"),
                         QStringLiteral("GetStrovelOwner"), e);
        return false;
    }
}

// Asks the recorded owner first, then broadcasts, which also reaches a computer using the unit
// from another address. Answer 2 means the unit is not in use there and counts as no claim. Total
// silence takes about 600 ms.
int16_t ChallengeStrovelOwner(int16_t slot, const QString& unitAddress, const QString& ownerAddress) {
    // The kind follows the slot, as in the owner query: the unit's sensed hardware ID is not
    // known yet at the first network start.
    const QByteArray challenge = ChallengeDatagram(SlotDeviceKind(slot), unitAddress);
    gtChallenge.ip = unitAddress;
    gtChallenge.response = false;
    SendDiscovery(challenge, ownerAddress);
    TraceSend(challenge, 10,
              QStringLiteral(" ... (ChallengeStrovelOwner of ") + gaDeviceIP.at(slot) + QStringLiteral(" )"));
    AwaitAnswer(300);
    if (gtChallenge.response && gtChallenge.reply != 2) return gtChallenge.reply;

    gtChallenge.response = false;
    const QString broadcast = gsChallengeBroadcastAddress.isEmpty() ? GetBroadcastAddress(gsLocalIP, gsSubnetMask)
                                                                    : gsChallengeBroadcastAddress;
    SendDiscovery(challenge, broadcast);
    TraceSend(challenge, 10, QStringLiteral(" ... (Broadcast ChallengeStrovelOwner)"));
    AwaitAnswer(300);
    if (gtChallenge.response && gtChallenge.reply != 2) return gtChallenge.reply;
    return -1;
}

bool PingDevice(int16_t slot) {
    LinkHost& host = Host();
    try {
        const QString unit = gaDeviceIP.at(slot);
        const QByteArray ping = DiscoveryDatagram(giDISCOVER_TYPE_REQUEST, SlotDeviceKind(slot), 11);
        TraceSend(ping, 8, QStringLiteral(" ... (PingDevice ") + unit + QStringLiteral(" )"));
        // Empties the shared table so that only announcements heard from here on count as replies.
        giAnnouncedCount = 0;
        SendDiscovery(ping, unit);
        // Storing an announcement does not stop the timer, so a ping normally takes the full 600
        // ms even when the unit answers at once.
        AwaitAnswer(600);
        if (giAnnouncedCount == 0) {
            TraceLine(QStringLiteral(" Ping to ") + unit +
                      QStringLiteral(" timed out - attempt to reestablish communications"));
            return false;
        }
        for (int i = 0; i < giAnnouncedCount; ++i) {
            if (gaAnnounced[i].deviceIP.trimmed() != unit) continue;
            if (!IsSerialModePort(gaAnnounced[i].ownerPort)) {
                TraceLine(QStringLiteral(" Received Ping Reply from ") + unit);
                return true;
            }
            ComPortModeBox();
            TraceLine(QStringLiteral(" Received Ping Reply from ") + unit + QStringLiteral(" - is in COM port mode"));
            return false;
        }
        return false;
    } catch (const std::exception& e) {
        host.ReportError(QStringLiteral("Error Sending Ping to Device"), QString(), QStringLiteral("modComm"),
                         QStringLiteral("PingDevice"), e);
        return false;
    }
}

bool SetStrovelOwnership(int16_t slot, bool release) {
    try {
        const QString address = release ? QStringLiteral("0.0.0.0") : gsLocalIP;
        const QStringList parts = address.split(QLatin1Char('.'));
        if (parts.size() < 4) return false;
        QByteArray data(1, '\0');
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            // The fourth value takes all text after the third dot and drops a fraction, so
            // 10.0.0.4.5 sends 4 as its last octet.
            const double value = (i < 3 ? parts[i] : parts.mid(3).join(QLatin1Char('.'))).trimmed().toDouble(&ok);
            if (!ok || value < 0 || value >= 256) return false;
            data.append(static_cast<char>(static_cast<uint8_t>(value)));
        }
        const uint16_t port = gaDevicePort.at(slot);
        data.append(static_cast<char>(port >> 8));
        data.append(static_cast<char>(port & 0xFF));
        const DeviceCommand& command = release ? kReleaseOwnership : kSetOwnership;
        const QByteArray message = BuildMessage(command, data, slot);
        return SendMessageWaitforACK(message, command.name() + address + QStringLiteral(")"), true, slot);
    } catch (const std::exception&) {
        return false;
    }
}

// Also runs inside AwaitAnswer while a query is pending, which is how the waiting caller finds its
// answer in the shared variables.
void udpAnnounce_Receive() {
    LinkHost& host = Host();
    try {
        host.LogAll(kReceiver, kReceive, QStringLiteral("Receiving"));
        QByteArray d;
        QHostAddress from;
        if (!Announce().read(d, &from) || d.isEmpty()) return;
        const QString sender = AddressText(from);
        host.LogAll(kReceiver, kReceive, QStringLiteral("Bytes received = ") + QString::number(d.size()));
        // Type and kind sit at bytes 4 and 5, hence the minimum of six. Only this header is
        // checked here; each handler that reads further tests the length itself.
        if (d.size() < 6 || d.left(4) != kMagic || !IsNetworkDeviceKind(At(d, 5))) return;
        const uint8_t type = At(d, 4);
        switch (type) {
        case giDISCOVER_TYPE_BROADCAST:
        case giDISCOVER_TYPE_OWNERSHIP_RESPONSE:
            ReceiveUnitDatagram(d, sender, type);
            break;
        case giDISCOVER_TYPE_CHALLENGE:
            AnswerChallenge(d, sender);
            break;
        case giDISCOVER_TYPE_CHALLENGE_RESPONSE:
            TakeChallengeResponse(d);
            break;
        case giDISCOVER_TYPE_REQUEST:
            host.LogAll(kReceiver, kReceive, QStringLiteral("Message type is: giDISCOVER_TYPE_REQUEST"));
            TraceLine(QStringLiteral(" Receive Strovel Discovery Request from ") + sender);
            break;
        default:
            host.LogAll(kReceiver, kReceive, QStringLiteral("Message type is unknown"));
            host.Trace(QStringLiteral("* ") + TraceTime() +
                       QStringLiteral(" - Receive unknown Discovery message type ") + QString::number(type) +
                       QStringLiteral(" from ") + sender);
            break;
        }
    } catch (const std::exception&) {
        // A datagram that cannot be handled is dropped.
    }
}

// Ends the wait without touching the reply flags, which is how the sender recognises a timeout.
void tmrAnnounceResponse_Timer() {
    StopAwaiting();
}

} // namespace strovel
