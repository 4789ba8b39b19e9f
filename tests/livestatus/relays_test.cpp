/*
 * Checks what the DLO and TCS relays make of a broadcast packet, first as bare frames and then
 * over a serial line. For the line tests, a row in the Devices table names a COM port, the INI
 * maps that port to a pseudo-terminal, and the Initialize functions open it. RelayPacket then
 * writes and the test reads the other end. Both relays use the one DLOComm control, so only one
 * can hold it at a time.
 */
#include <QFile>

#include "devicelink/port_scan.h"
#include "foundation/commtrace.h"
#include "livestatus/relays.h"
#include "livestatus_fixture.h"
#include "shell/main_window_controls.h"

using namespace strovel;

namespace {

using P = BroadcastPacket;

// Trigger 6, counter 34 56, KeyKode 02 13 / 12 34 56, feet 12 34, frames 15, video 10:20:30:15.
const BroadcastPacket kStop =
    test::Packet({{5, 6},     {41, 0x56}, {42, 0x34}, {43, 0x12}, {24, 0x02}, {23, 0x13}, {22, 0x12}, {21, 0x34},
                  {20, 0x56}, {19, 0x12}, {18, 0x34}, {17, 0x15}, {10, 0x10}, {9, 0x20},  {8, 0x30},  {7, 0x15},
                  {28, 0x01}, {27, 0x02}, {26, 0x03}, {25, 0x04}, {33, 0xA1}, {32, 0xB2}, {31, 0xC3}, {30, 0xD4}});

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(RelayFrames, DloShortAndLongForm) {
    // After 01, the id and the length 0F come 15 data bytes, their sum and 17. KeyKode and time
    // code keep their packed digits, but feet 12 34 become the binary 1234 = 04 D2 and frames 15
    // become 0F. The data adds up to 0x29B, of which the low byte 9B is sent.
    EXPECT_EQ(DLOFrame(kStop, 0x15, 0x0F), Hex("01 15 0F 06 34 56 02 13 12 34 56 04 D2 0F 10 20 30 15 9B 17"));
    // The long form adds audio time code and user bits: 3 + 23 data bytes + 2 = 28. The length
    // byte is still the 0F passed in, not the real count.
    const QByteArray longForm = DLOFrame(kStop, 0x16, 0x0F);
    ASSERT_EQ(longForm.size(), 28);
    EXPECT_EQ(longForm.mid(0, 3), Hex("01 16 0F"));
    EXPECT_EQ(longForm.mid(18, 8), Hex("01 02 03 04 A1 B2 C3 D4"));
    // The sum covers the data only, leaving out the three leading bytes.
    int sum = 0;
    for (int i = 3; i < 26; ++i)
        sum += uint8_t(longForm[i]);
    EXPECT_EQ(uint8_t(longForm[26]), sum & 0xFF);
    EXPECT_EQ(longForm[27], 0x17);
    // Feet 99 99 give 27 0F; 00 05 give 00 05.
    EXPECT_EQ(DLOFrame(test::Packet({{19, 0x99}, {18, 0x99}}), 0x15, 0x0F).mid(11, 2), Hex("27 0F"));
    EXPECT_EQ(DLOFrame(test::Packet({{19, 0x00}, {18, 0x05}}), 0x15, 0x0F).mid(11, 2), Hex("00 05"));
}

TEST(RelayFrames, SettingsBoxText) {
    EXPECT_EQ(CommSettingsText(true, "DLO", 3, 9600, 0),
              "Return Code OK\r\nDLO Port    3\r\nBaud Rate   9600\r\nParity      None\r\n");
    EXPECT_EQ(CommSettingsText(false, "TCS", 2, 9600, 2),
              "Return Code Error\r\nTCS Port    2\r\nBaud Rate   9600\r\nParity      Even\r\n");
    // A parity number without a name leaves the field empty but keeps the line.
    EXPECT_TRUE(CommSettingsText(true, "TCS", 2, 9600, 7).endsWith("Parity      \r\n"));
}

TEST(RelayFrames, TcsMessage) {
    const BroadcastPacket packet =
        test::Packet({{24, 0x02}, {23, 0x13}, {22, 0x12}, {21, 0x34}, {20, 0x56}, {19, 0x07}, {18, 0x89}});
    // The digits after "j" are bytes 24 down to 18 as packed, so feet 07 89 stay "0789", unlike
    // the binary feet of the DLO frame.
    EXPECT_EQ(TCSMessage(packet), QByteArray("j0213123456078900\r\n"));
    EXPECT_EQ(TCSMessage(test::Packet({{24, 0x99}, {19, 0x12}, {18, 0x65}})), QByteArray("j9900000000126500\r\n"));
}

class RelayTest : public test::LiveStatusTest {
protected:
    void SetUp() override {
        LiveStatusTest::SetUp();
        // Device rows with port 3 thereby open the pseudo-terminal.
        WriteIni("Serial Ports", "COM3", pty.device, gsIniFile);
        // Stands for a port scan that found COM1 and COM3; a row naming another port is refused.
        gsCommPorts = {1, 3};
        gbDLOComm = gbTCSComm = false;
    }
    void TearDown() override {
        // The port control belongs to the shared window, so it is closed here or the next test
        // would find it in use.
        frmMDI().DLOComm.setPortOpen(false);
        gbDLOComm = gbTCSComm = false;
        gsCommPorts.clear();
        LiveStatusTest::TearDown();
    }
    // The relay step for a packet, as the decoder runs it.
    void Relay(const BroadcastPacket& packet) {
        gaBroadcast = packet;
        RelayPacket(packet);
    }
    test::Pty pty;
};

TEST_F(RelayTest, DloRelayWritesTheShortFrameOnTelecineStopOnly) {
    AddDevice(20, true, 3);
    EXPECT_TRUE(InitializeDLOComm());
    EXPECT_TRUE(gbDLOComm);
    EXPECT_EQ(frmMDI().DLOComm.settings(), "9600,n,8,1");
    BroadcastPacket breakPacket = kStop;
    // The break is relayed first. If it were sent, the 20 bytes read below would start with its
    // frame, with type 03 in place of 06.
    breakPacket.bytes[P::kType] = 3;
    Relay(breakPacket);
    Relay(kStop);
    EXPECT_EQ(pty.read(20), Hex("01 15 0F 06 34 56 02 13 12 34 56 04 D2 0F 10 20 30 15 9B 17"));
    EXPECT_TRUE(pty.drain().isEmpty());
}

TEST_F(RelayTest, DloIdSelectsTheLongFormWithTheConfiguredLength) {
    // The text is taken as hex: "16" gives the id byte 0x16 and with it the 28-byte form.
    WriteIni("Communications", "DLOID", "16", gsIniFile);
    AddDevice(20, true, 3);
    ASSERT_TRUE(InitializeDLOComm());
    Relay(kStop);
    const QByteArray frame = pty.read(28);
    ASSERT_EQ(frame.size(), 28);
    EXPECT_EQ(frame.left(3), Hex("01 16 0F"));
}

TEST_F(RelayTest, TcsControllerAloneGetsItsOwnLineSettings) {
    AddDevice(21, true, 3);
    EXPECT_FALSE(InitializeDLOComm());
    EXPECT_FALSE(gbDLOComm);
    ASSERT_TRUE(InitializeTCSComm());
    EXPECT_EQ(frmMDI().DLOComm.settings(), "9600,e,7,1");

    // Types 6 and 3 are sent whatever byte 44 holds. Without a trigger, byte 44 decides: 1 and 4
    // are sent, 0 and 5 are not.
    const struct {
        int type;
        uint8_t reason;
        bool sent;
    } cases[] = {{6, 0, true}, {3, 0, true}, {0, 1, true}, {0, 4, true}, {0, 5, false}, {0, 0, false}};
    for (const auto& c : cases) {
        Relay(test::Packet({{5, uint8_t(c.type)}, {44, c.reason}, {24, 0x02}, {19, 0x12}, {18, 0x65}}));
        // Draining for a fixed time catches an unwanted message as well as a missing one.
        EXPECT_EQ(pty.drain(150), c.sent ? QByteArray("j0200000000126500\r\n") : QByteArray()) << c.type;
    }
}

TEST_F(RelayTest, RowsThatLeaveTheRelayOff) {
    AddDevice(20, false, 3); // inactive
    EXPECT_FALSE(InitializeDLOComm());
    // Clears the inactive row, so the second half depends on the two new rows alone.
    gdbUser.Execute("DELETE * FROM [Devices]");
    AddDevice(20, true, 0); // no port: off without a message, and the TCS row can take the port
    AddDevice(21, true, 3);
    EXPECT_FALSE(InitializeDLOComm());
    EXPECT_TRUE(InitializeTCSComm());
    EXPECT_TRUE(prompts.asked().empty());
}

TEST_F(RelayTest, PortsTheScanDidNotFindAreRefused) {
    AddDevice(20, true, 13); // "13" is no port of the scan, though "1" and "3" are
    prompts.answerMsgDialog("OK", "Invalid DLO Comm port COM13 has been selected.");
    EXPECT_FALSE(InitializeDLOComm());
    EXPECT_FALSE(gbDLOComm);
}

TEST_F(RelayTest, PortHeldByTheOtherRelayIsReported) {
    // Both rows name COM3, so whichever relay opens first keeps the other out.
    AddDevice(20, true, 3);
    AddDevice(21, true, 3);
    ASSERT_TRUE(InitializeDLOComm());
    prompts.answerMsgDialog("OK", "Invalid TCS port selected:  COM3");
    EXPECT_FALSE(InitializeTCSComm());
    EXPECT_FALSE(gbTCSComm);
}

TEST_F(RelayTest, ShowCommShowsTheSettingsAndTcsEchoesThem) {
    WriteIni("Communications", "ShowComm", "true", gsIniFile);
    AddDevice(21, true, 3);
    // A pseudo-terminal may refuse the parity: the box then says "Error" and what the port holds.
    prompts.answerMsgDialog("OK", "TCS Port    3\r\nBaud Rate   ");
    ASSERT_TRUE(InitializeTCSComm());
    // Asks for more than the text holds, so the read lasts the full 300 ms and collects the whole
    // echo.
    const QByteArray echoed = pty.read(200, 300);
    EXPECT_TRUE(echoed.startsWith("Return Code ")) << echoed.toStdString();
    EXPECT_TRUE(echoed.contains("\r\nTCS Port    3\r\nBaud Rate   ")) << echoed.toStdString();
    // The port must be free again, or the second start would fail for that reason. "yes" does not
    // count as "true", so no answer is queued.
    frmMDI().DLOComm.setPortOpen(false);
    WriteIni("Communications", "ShowComm", "yes", gsIniFile);
    EXPECT_TRUE(InitializeTCSComm()); // no box
}

TEST_F(RelayTest, DloFrameTraceLine) {
    AddDevice(20, true, 3);
    ASSERT_TRUE(InitializeDLOComm());
    // The trace depends on this menu item being enabled as well as on a log existing.
    frmMDI().mnuToolsDbgComm.SetEnabled(true);
    CreateDebugLog(16);
    Relay(kStop);
    pty.read(20);
    bool found = false;
    // Only the start and end of a line are compared, so whatever stands between "> DLO " and the
    // frame is left open.
    for (const QString& line : *gaDebugLog)
        if (line.startsWith("> DLO ") && line.endsWith("  01 15 0F 06 34 56 02 13 12 34 56 04 D2 0F 10 20 30 15 9B 17"))
            found = true;
    EXPECT_TRUE(found);
}

} // namespace
