/*
 * Delivers one broadcast packet per call into gaBroadcast, from a serial stream or a network
 * datagram depending on the current device. The serial path moves a 53-byte window along the
 * stream until the header stands at its start, drops outdated time packets when input piles up,
 * and checks the checksum. The network path rebuilds the same 53-byte layout from a shorter
 * datagram. Both store through StorePacket, which also writes the trace, and both return False for
 * error and text packets although these are stored; a False result therefore does not mean
 * gaBroadcast is unchanged.
 */
#include "devicelink/broadcast_reader.h"

#include "devicelink/broadcast_packet.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/trace_text.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

#include <QHostAddress>

namespace strovel {

namespace {

// A type 0 packet is skipped only while more bytes than this are waiting behind it; the larger
// limit below marks a backlog that is cleared or skipped faster.
constexpr int kStaleWaiting = 42;
constexpr int kFloodWaiting = 3000;

class SerialSource : public PacketSource {
public:
    explicit SerialSource(SerialPort& port) : port_(port) {}
    int waiting() override { return port_.inBufferCount(); }
    QByteArray read(int n) override {
        // The length has to be set first, because input() itself takes no count.
        port_.setInputLen(n);
        return port_.input();
    }
    void clear() override { port_.clearInput(); }
    int lastEvent() override { return port_.commEvent(); }

private:
    SerialPort& port_;
};

// Tells where the hex trace gets a blank. The byte number counts from 1, so 5 is the end of the
// header, not the type byte.
bool BlankAfter(int type, int byte) {
    if (type == 208 || type == 209) return byte == 5 || byte == 7 || byte == 11 || (byte >= 12 && byte % 4 == 3);
    // Type 225 is left out here and falls through to the field layout used for time packets.
    if ((type >= 224 && type <= 227 && type != 225) || type == BroadcastPacket::kTypeError)
        return byte == 5 || byte == 7 || (byte >= 8 && byte % 4 == 3);
    switch (byte) {
    case 5:
    case 7:
    case 12:
    case 16:
    case 25:
    case 30:
    case 34:
    case 41:
    case 44:
    case 48:
    case 52:
        return true;
    default:
        return false;
    }
}

// Stores the packet in gaBroadcast and, with the trace on, writes its trace entry.
void StorePacket(const char* w, int loop) {
    const int type = static_cast<uint8_t>(w[BroadcastPacket::kType]);
    const bool trace = Host().TraceOn();
    QString line;
    if (type == BroadcastPacket::kTypeText) {
        // A text packet: header bytes in hex, then its text up to the first NUL.
        for (int i = 0; i < BroadcastPacket::kSize; ++i) {
            const uint8_t b = static_cast<uint8_t>(w[i]);
            gaBroadcast.bytes[i] = b;
            // These seven bytes are handled before the NUL test because the header itself contains
            // a 00, which would otherwise end the copy at once.
            if (i < 7) {
                line += HexByte(b);
                if (i == 4 || i == 6) line += QLatin1Char(' ');
            } else if (b == 0) {
                // Copying stops at the first NUL, so the bytes behind it in gaBroadcast still come
                // from an earlier packet and are not part of the text.
                break;
            } else if (b >= 33 && b <= 126) {
                line += QLatin1Char(static_cast<char>(b));
            }
        }
    } else {
        std::copy(w, w + BroadcastPacket::kSize, gaBroadcast.bytes.begin());
        // The packet is already stored at this point; without a trace the hex text is not built.
        if (!trace) return;
        line.reserve(168);
        for (int i = 1; i <= BroadcastPacket::kSize; ++i) {
            line += HexByte(static_cast<uint8_t>(w[i - 1]));
            if (BlankAfter(type, i)) line += QLatin1Char(' ');
        }
    }
    if (!trace) return;
    line = line.trimmed();
    if (type == 208 || type == 209)
        line += QStringLiteral("  ... KeyKode Status Packet");
    else if (type == 224 || type == 226 || type == 227)
        line += QStringLiteral("  ... Metadata Packet");
    else if (type == BroadcastPacket::kTypeError)
        line += QStringLiteral("  ... Error Packet ignored");
    Host().Trace(QStringLiteral("< ") + TraceTime() + QStringLiteral(" Loop: ") + QString::number(loop) +
                 QStringLiteral("\r\n") + line);
}

} // namespace

bool GetBroadcastPacket() {
    // Every device type other than serial takes the network path.
    if (gaCommType[giCurrentDevice] != kCommSerial) return GetBroadcastPacketNET();
    return GetBroadcastPacketCOM();
}

bool GetBroadcastPacketCOM() {
    Host().LogAll(QStringLiteral("modComm"), QStringLiteral("GetBroadcastPacketCOM"), QString());
    try {
        SerialSource source(*Host().Comm1());
        return ReadSerialBroadcastPacket(source, Host().CaptureButtonPressed());
    } catch (const std::exception&) {
        return false;
    }
}

// Each pass either returns or leaves in carry the bytes worth keeping, and the end of the loop
// fills them up to a full window again. The skip counters live for one call only, so each call may
// skip afresh.
bool ReadSerialBroadcastPacket(PacketSource& source, bool captureOn) {
    constexpr int kSize = BroadcastPacket::kSize;
    int loop = 0;
    int skipped = 0;
    int skipLimit = 3;
    const bool trace = Host().TraceOn();
    if (source.lastEvent() == SerialPort::kCommEventRxOver && trace) Host().Trace(QStringLiteral("Rx Overflow "));

    QByteArray w = source.read(kSize);
    QByteArray carry;
    for (;;) {
        ++loop;
        // A full window starts with nothing to keep. Otherwise the bytes carried in from the last
        // pass would be put in front of the next packet after an aligned one was skipped or
        // rejected.
        if (w.size() == kSize) carry.clear();
        if (w.size() < kSize) {
            // A short first read is kept whole: after 20 bytes, 33 more are needed.
            carry = w;
        } else {
            const qsizetype p = w.indexOf(gsBroadcastHeader);
            if (p == 0) {
                const int type = static_cast<uint8_t>(w[BroadcastPacket::kType]);
                bool skip = false;
                if (type == BroadcastPacket::kTypeTimeStatus) {
                    const int waiting = source.waiting();
                    if (waiting > kStaleWaiting) {
                        // With capture off, a backlog of more than 3000 bytes is thrown away and
                        // the call gives up. With capture on it is worked through packet by
                        // packet, so that packets of other types in it are still delivered.
                        if (waiting > kFloodWaiting && !captureOn) {
                            source.clear();
                            if (trace)
                                Host().Trace(QStringLiteral("< %1 Loop: %2  %3 Bytes discarded")
                                                 .arg(TraceTime())
                                                 .arg(loop)
                                                 .arg(waiting));
                            return false;
                        }
                        // With 500 bytes waiting, up to three time packets are dropped and the
                        // next one is delivered; with capture on and 4000 waiting, up to ten are.
                        skipLimit = waiting > kFloodWaiting ? 10 : 3;
                        if (skipped < skipLimit) {
                            ++skipped;
                            skip = true;
                            if (trace)
                                Host().Trace(QStringLiteral("< %1 Loop: %2 %3 Bytes ignored")
                                                 .arg(TraceTime())
                                                 .arg(loop)
                                                 .arg(w.size()));
                        }
                    }
                }
                if (!skip) {
                    // Skipped packets do not get here, so they leave gaBroadcast alone.
                    StorePacket(w.constData(), loop);
                    if (type >= BroadcastPacket::kTypeError) {
                        // Error and text packets are not returned, but they use up one of the
                        // allowed skips, so fewer time packets are dropped after them.
                        if (skipped < skipLimit) ++skipped;
                    } else if (ValidatePacketChecksum(kSize)) {
                        return true;
                    }
                }
            } else if (p > 0) {
                // With the header at position 10, 43 bytes are kept and 10 more complete the
                // packet, which then starts at 0 on the next pass.
                carry = w.mid(p);
                if (trace)
                    Host().Trace(QStringLiteral("< %1 Start: %2 Loop: %3 Discarded: %4")
                                     .arg(TraceTime())
                                     .arg(p + 1)
                                     .arg(loop)
                                     .arg(HexSpaced(w.left(p))));
            } else {
                // The header may be cut by the end of the read: keep a start byte among the last four.
                const qsizetype q = w.indexOf('\x02', kSize - 4);
                // A header that starts in the last four bytes cannot be found whole. With the
                // start byte at 51, two bytes are kept and 51 are still needed; without one, the
                // next window is read entirely new.
                carry = q >= 0 ? w.mid(q) : QByteArray();
                if (trace)
                    Host().Trace(QStringLiteral("< %1 Start = 0, Loop: %2 Discarded: %3")
                                     .arg(TraceTime())
                                     .arg(loop)
                                     .arg(HexSpaced(q >= 0 ? w.left(q) : w)));
            }
        }
        const int need = kSize - static_cast<int>(carry.size());
        // The call does not wait for more input. The carried bytes are local and end with it, and
        // the next call finds its place again by searching for the header.
        if (source.waiting() < need) return false;
        w = carry + source.read(need);
    }
}

bool TakeBroadcastDatagram(const QByteArray& datagram) {
    constexpr int kSize = BroadcastPacket::kSize;
    // Only a datagram of a packet's exact length is one: the length byte below would wrap for
    // longer ones (307 bytes would pass as 51).
    if (datagram.size() != BroadcastPacket::kDatagramSize) return false;
    // 02, the length, the datagram from its second byte on, and 00 for the checksum.
    char w[kSize] = {};
    const int body = static_cast<int>(datagram.size()) - 1;
    w[0] = '\x02';
    // The accepted 51 bytes give a body of 50, which is 0x32, the length byte that the header
    // comparison below expects.
    w[1] = static_cast<char>(body);
    // The 50 bytes fill positions 2 to 51. The datagram's own first byte is not looked at, as the
    // start byte and length take its place.
    std::copy(datagram.constData() + 1, datagram.constData() + 1 + body, w + 2);
    if (!QByteArray::fromRawData(w, kSize).startsWith(gsBroadcastHeader)) return false;
    StorePacket(w, 1);
    // No checksum is tested on this path, since the last byte was filled in here and not received.
    return gaBroadcast.type() < BroadcastPacket::kTypeError;
}

bool GetBroadcastPacketNET() {
    Host().LogAll(QStringLiteral("modComm"), QStringLiteral("GetBroadcastPacketNET"), QString());
    try {
        UdpSocket* socket = Host().UdpDevice(giCurrentDevice);
        if (!socket) return false;
        QByteArray datagram;
        QHostAddress sender;
        if (!socket->read(datagram, &sender)) return false;
        // The address is compared after the read, so a datagram from another sender is used up and
        // the call returns False. The tolerant comparison lets an IPv4 address match its
        // IPv6-mapped form.
        if (!sender.isEqual(QHostAddress(gaDeviceIP[giCurrentDevice]), QHostAddress::TolerantConversion)) return false;
        return TakeBroadcastDatagram(datagram);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace strovel
