/*
 * Feeds hand-built byte streams and datagrams to the broadcast reader and checks which packet ends
 * up in the global gaBroadcast. Packet() and Packets() number the packets in their frame-counter
 * byte, mark() reads that byte back from gaBroadcast, and TraceHost collects the trace lines that
 * tell what the reader dropped or skipped. A later successful call overwrites gaBroadcast, so a
 * test looks at it right after the call it judges.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "devicelink/broadcast_packet.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "link_fixture.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// A serial packet of the type, its frame-counter byte marked so packets can be told apart.
QByteArray Packet(uint8_t type, uint8_t mark = 0) {
    // These 47 bytes follow the header 02 32 0F 00 BB, whose second byte is a length: 0F 00 BB and
    // 47 bytes make 50, or 0x32. With the checksum a packet has 53 bytes.
    QByteArray data(47, '\0');
    data[0] = static_cast<char>(type);
    // BroadcastPacket offsets count from the start of the whole packet, so the five header bytes
    // come off to index the payload.
    data[BroadcastPacket::kFrameCounter - 5] = static_cast<char>(mark);
    return BuildMessageCOM(15, 0, 0xBB, data);
}

// Marks run from 1 to count, so a mark is the packet's place in the stream; after 255 they would
// wrap to 0.
QByteArray Packets(int count, uint8_t type = 0) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += Packet(type, static_cast<uint8_t>(i + 1));
    return bytes;
}

class TraceHost : public LinkHost {
public:
    bool TraceOn() override { return true; }
    void Trace(const QString& line) override { lines << line; }
    bool has(const QString& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); });
    }
    QStringList lines;
};

class ReaderTest : public LinkGlobalsTest {
protected:
    uint8_t mark() const { return gaBroadcast.at(BroadcastPacket::kFrameCounter); }
    // Must stay declared before installed, which is given its address, so that the host is
    // destroyed last.
    TraceHost host;
    ScopedLinkHost installed{&host};
};

} // namespace

TEST(BroadcastPacketLayout, OffsetsAreZeroBased) {
    const QByteArray packet = Packet(7, 9);
    ASSERT_EQ(packet.size(), BroadcastPacket::kSize);
    EXPECT_EQ(packet.left(5), gsBroadcastHeader);
    EXPECT_EQ(static_cast<uint8_t>(packet[BroadcastPacket::kType]), 7);
    EXPECT_EQ(static_cast<uint8_t>(packet[BroadcastPacket::kFrameCounter]), 9);
}

TEST_F(ReaderTest, CleanStreamGivesOnePacketPerCall) {
    BufferSource source(Packets(1));
    EXPECT_TRUE(ReadSerialBroadcastPacket(source, false));
    EXPECT_EQ(gaBroadcast.toByteArray(), Packet(0, 1));
    EXPECT_TRUE(host.has("Loop: 1\r\n02320F00BB 0000 0000000000 "));
    EXPECT_FALSE(ReadSerialBroadcastPacket(source, false));
}

TEST_F(ReaderTest, ResynchronisesOnTheHeaderAfterGarbage) {
    BufferSource source(QByteArray(20, '\x55') + Packets(1));
    EXPECT_TRUE(ReadSerialBroadcastPacket(source, false));
    EXPECT_EQ(mark(), 1);
    // Start counts from 1, so after 20 bytes of 55 the header is found at 21.
    EXPECT_TRUE(host.has("Start: 21 Loop: 1 Discarded: 55 55"));
}

TEST_F(ReaderTest, KeepsAHeaderCutByTheEndOfTheRead) {
    // 50 bytes of noise, then the packet: the first read ends with 02 32 0F.
    BufferSource source(QByteArray(50, '\x11') + Packets(1));
    EXPECT_TRUE(ReadSerialBroadcastPacket(source, false));
    EXPECT_EQ(mark(), 1);
    EXPECT_TRUE(host.has("Start = 0, Loop: 1 Discarded: 11"));
}

TEST_F(ReaderTest, SkipsThreeStaleTimePacketsButNoTriggers) {
    BufferSource stale(Packets(5));
    EXPECT_TRUE(ReadSerialBroadcastPacket(stale, false));
    EXPECT_EQ(mark(), 4);
    EXPECT_TRUE(host.has("Bytes ignored"));

    BufferSource triggers(Packets(5, 12));
    EXPECT_TRUE(ReadSerialBroadcastPacket(triggers, false));
    EXPECT_EQ(mark(), 1);
}

TEST_F(ReaderTest, ErrorAndTextPacketsAreNeverHandedOver) {
    QByteArray text = Packet(BroadcastPacket::kTypeText);
    BufferSource source(Packet(BroadcastPacket::kTypeError) + text + Packet(3, 7));
    EXPECT_TRUE(ReadSerialBroadcastPacket(source, false));
    EXPECT_EQ(gaBroadcast.type(), 3);
    EXPECT_TRUE(host.has("Error Packet ignored"));

    BufferSource only(Packet(BroadcastPacket::kTypeText));
    EXPECT_FALSE(ReadSerialBroadcastPacket(only, false));
}

TEST_F(ReaderTest, FloodIsThrownAwayOnlyOutsideCapture) {
    BufferSource idle(Packets(70));
    EXPECT_FALSE(ReadSerialBroadcastPacket(idle, false));
    EXPECT_EQ(idle.waiting(), 0);
    EXPECT_TRUE(host.has("Bytes discarded"));

    BufferSource capturing(Packets(70));
    EXPECT_TRUE(ReadSerialBroadcastPacket(capturing, true));
    // The stream of 70 * 53 = 3710 bytes is kept during capture, but the ten oldest packets are
    // still passed over and the eleventh is handed over.
    EXPECT_EQ(mark(), 11);
}

TEST_F(ReaderTest, BadChecksumIsDropped) {
    QByteArray bad = Packet(5, 1);
    // Both packets have the same type, so only the mark shows that the second one was taken.
    bad[BroadcastPacket::kChecksum] = static_cast<char>(bad[BroadcastPacket::kChecksum] + 1);
    BufferSource source(bad + Packet(5, 2));
    EXPECT_TRUE(ReadSerialBroadcastPacket(source, false));
    EXPECT_EQ(mark(), 2);
    EXPECT_TRUE(host.has("BAD CKSUM"));
}

TEST_F(ReaderTest, DatagramsBecomeTheSerialLayout) {
    const QByteArray serial = Packet(0, 5);
    // A datagram has one leading byte in place of the first two serial bytes and carries no
    // checksum: 1 + 50 = 51 bytes.
    const QByteArray datagram = QByteArray(1, '\0') + serial.mid(2, 50);
    ASSERT_EQ(datagram.size(), BroadcastPacket::kDatagramSize);
    EXPECT_TRUE(TakeBroadcastDatagram(datagram));
    EXPECT_EQ(gaBroadcast.toByteArray().left(52), serial.left(52));
    EXPECT_EQ(gaBroadcast.at(BroadcastPacket::kChecksum), 0);

    QByteArray text = datagram;
    // The serial offset less the two bytes cut off, plus the one put in front: type offset 5
    // becomes 4.
    text[1 + BroadcastPacket::kType - 2] = static_cast<char>(BroadcastPacket::kTypeText);
    EXPECT_FALSE(TakeBroadcastDatagram(text));
    EXPECT_FALSE(TakeBroadcastDatagram(QByteArray("\x00\x04", 2)));
    EXPECT_FALSE(TakeBroadcastDatagram(datagram + "x"));
    // 51 + 256 bytes: its length does not fit the length byte of the serial layout.
    EXPECT_FALSE(TakeBroadcastDatagram(datagram + QByteArray(256, '\0')));
    EXPECT_FALSE(TakeBroadcastDatagram(datagram.left(50)));
}
