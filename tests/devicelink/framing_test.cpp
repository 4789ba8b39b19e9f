/*
 * Pins down the bytes of outgoing messages and the checks on incoming ones. A serial frame is 02,
 * a length, two header bytes, the command, the data and a checksum; a datagram starts with 00 and
 * has neither length nor checksum. BuildMessage picks between them by the slot's link type. Number
 * and trace formatting are checked at the end.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "devicelink/broadcast_packet.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/trace_text.h"
#include "link_fixture.h"
#include "platform/error.h"

using namespace strovel;
using namespace strovel::test;

namespace {
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

using Framing = LinkGlobalsTest;
} // namespace

TEST_F(Framing, SerialFramesOfTheStateCommands) {
    // The length counts the header, command and data, here 3. The checksum brings the sum of
    // everything after the 02 to a multiple of 256: 03 + 0F + 00 + 21 is 33, and 100 - 33 is CD,
    // all in hex.
    EXPECT_EQ(BuildMessageCOM(15, 0, 0x21, {}), Hex("02030F0021CD"));
    EXPECT_EQ(BuildMessageCOM(15, 0, 0x22, {}), Hex("02030F0022CC"));
    EXPECT_EQ(BuildMessageCOM(15, 0, 0x20, Hex("FF0000")), Hex("02060F0020FF0000CC"));
    // Header and length summing to a multiple of 256 give the checksum 0, not 256.
    EXPECT_EQ(BuildMessageCOM(15, 0, 0xEE, {}), Hex("02030F00EE00"));
}

TEST_F(Framing, DatagramsHaveMarkerAndNoChecksum) {
    EXPECT_EQ(BuildMessageNET(15, 0, 0x21, {}), Hex("000F0021"));
    EXPECT_EQ(BuildMessageNET(15, 0, 0x22, {}), Hex("000F0022"));
    EXPECT_EQ(BuildMessageNET(15, 0, 0x20, Hex("FF0000")), Hex("000F0020FF0000"));
}

TEST_F(Framing, BuildMessageFollowsTheSlotsLink) {
    gaCommType = {kCommSerial, kCommNetwork};
    EXPECT_EQ(BuildMessage(15, 0, 0x21, {}, 0), Hex("02030F0021CD"));
    EXPECT_EQ(BuildMessage(15, 0, 0x21, {}, 1), Hex("000F0021"));
}

TEST_F(Framing, LongestSerialDataAndOneByteTooMany) {
    // 252 data bytes plus 3 make 255, the most a length byte holds; one more must throw, not wrap
    // round to 0.
    const QByteArray frame = BuildMessageCOM(1, 5, 0x2C, QByteArray(252, 'A'));
    EXPECT_EQ(static_cast<uint8_t>(frame[1]), 255);
    EXPECT_TRUE(ValidateReplyChecksum(frame));
    EXPECT_THROW(BuildMessageCOM(1, 5, 0x2C, QByteArray(253, 'A')), StrovelError);
}

TEST_F(Framing, ReplyChecksumCatchesAnyChangedByte) {
    const QByteArray frame = BuildMessageCOM(2, 8, 0x28, QByteArray("\x0EHELLO", 6));
    ASSERT_TRUE(ValidateReplyChecksum(frame));
    // Starts at 1 because the leading 02 is not part of the sum.
    for (int i = 1; i < frame.size(); ++i) {
        QByteArray changed = frame;
        changed[i] = static_cast<char>(changed[i] + 1);
        EXPECT_FALSE(ValidateReplyChecksum(changed)) << "byte " << i;
    }
}

TEST_F(Framing, PacketChecksumTracesABadSum) {
    class TraceHost : public LinkHost {
    public:
        bool TraceOn() override { return true; }
        void Trace(const QString& line) override { lines << line; }
        QStringList lines;
    } host;
    ScopedLinkHost installed(&host);
    // 47 data bytes and 6 framing bytes make the 53 that the check is given.
    const QByteArray frame = BuildMessageCOM(15, 0, 0xBB, QByteArray(47, '\x11'));
    std::copy(frame.begin(), frame.end(), gaBroadcast.bytes.begin());
    EXPECT_TRUE(ValidatePacketChecksum(53));
    gaBroadcast.bytes[BroadcastPacket::kChecksum] ^= 0x01;
    EXPECT_FALSE(ValidatePacketChecksum(53));
    // One line in total also shows that the good packet was not traced.
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_TRUE(host.lines[0].endsWith(" BAD CKSUM "));
}

TEST_F(Framing, BcdAndTwoDigitTexts) {
    struct Case {
        int16_t n;
        // Keeps the last two decimal digits and drops the sign: 123 gives 0x23 and -45 gives 0x45.
        uint8_t bcd;
    } cases[] = {{45, 0x45}, {7, 0x07}, {9, 0x09}, {99, 0x99}, {123, 0x23}, {-45, 0x45}, {100, 0x00}};
    for (const auto& c : cases)
        EXPECT_EQ(IntToBCD(c.n), c.bcd) << c.n;
    BuildTwoDigitTable();
    EXPECT_EQ(TwoDigitText(59), "59");
    // The texts end at 59, so 60 gives "00".
    EXPECT_EQ(TwoDigitText(60), "00");
    EXPECT_EQ(TwoDigitText(-5), "05");
    EXPECT_EQ(TwoDigitText(0), "00");
}

TEST(TraceText, BytesStandInOneColumn) {
    // The label is padded to 11 characters and a space, so the bytes start in the same column for
    // short and long times.
    EXPECT_EQ(HexTraceLine("> 1.00", QByteArray("\x02\x03", 2)), "> 1.00      02 03");
    EXPECT_EQ(HexTraceLine("< 45,296.12", QByteArray("\x04", 1)), "< 45,296.12 04");
    EXPECT_EQ(HexSpaced(QByteArray("\x0A\xFF", 2)), "0A FF");
}
