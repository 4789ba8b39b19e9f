/*
 * Checks the byte transports under the link: a serial port opened on the emulator's pseudo
 * terminal, a UDP socket on loopback addresses, the mapping from COM numbers to device names, and
 * the scan for available ports. One test turns to the emulator itself and reads a run of its
 * packets back through the serial port to check their running codes.
 */
#include <gtest/gtest.h>

#include "devicelink/port_scan.h"
#include "link_fixture.h"
#include "platform/error.h"
#include "platform/ini.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "support/temp_folders.h"
#include "support/unit_emulator.h"

using namespace strovel;

TEST(SerialTransport, ComPortsMapThroughTheProgramIni) {
    test::TempFolders folders;
    const QString ini = folders.programFile("Strovel.ini");
    ini::WriteValue(ini, "Serial Ports", "COM12", "/dev/pts/9");
    EXPECT_EQ(SerialPort::DeviceForPort(12, ini), "/dev/pts/9");
    // A port without an entry falls back to /dev/ttyS with a number one lower: 1 gives ttyS0 and 3
    // gives ttyS2.
    EXPECT_EQ(SerialPort::DeviceForPort(1, ini), "/dev/ttyS0");
    EXPECT_EQ(SerialPort::DeviceForPort(3, QString()), "/dev/ttyS2");
}

TEST(SerialTransport, SettingsTextAndOpening) {
    SerialPort port;
    EXPECT_TRUE(port.setSettings("57600,n,8,1"));
    EXPECT_TRUE(port.setSettings("9600,e,7,1"));
    // Text that is refused leaves the last accepted settings in force.
    EXPECT_FALSE(port.setSettings("fast"));
    EXPECT_EQ(port.settings(), "9600,e,7,1");
    port.setDeviceName("/dev/does-not-exist");
    EXPECT_THROW(port.setPortOpen(true), StrovelError);
    EXPECT_FALSE(port.portOpen());
}

TEST(SerialTransport, BytesWaitReadAndClearOnAPseudoTerminal) {
    test::UnitEmulator unit;
    ASSERT_TRUE(unit.openSerial());
    SerialPort port;
    port.setDeviceName(unit.serialDevice());
    port.setPortOpen(true);
    unit.sendRaw("abcdef");
    ASSERT_TRUE(port.waitForBytes(6, 2000));
    EXPECT_EQ(port.inBufferCount(), 6);
    // The input length caps one read: 4 of the 6 bytes are taken, and clearInput drops the other
    // 2.
    port.setInputLen(4);
    EXPECT_EQ(port.input(), "abcd");
    port.clearInput();
    EXPECT_EQ(port.inBufferCount(), 0);
    EXPECT_FALSE(port.waitForInput(20));
}

TEST(UnitEmulatorStream, TimeCodeStepsOneFramePerPacket) {
    test::UnitEmulator unit;
    ASSERT_TRUE(unit.openSerial());
    SerialPort port;
    port.setDeviceName(unit.serialDevice());
    port.setPortOpen(true);
    unit.setFrameRate(30);
    unit.setRunningCodes(true);
    unit.setStreaming(true);
    unit.start();
    constexpr int kPackets = 40; // over a second boundary at 30 frames a second
    ASSERT_TRUE(port.waitForBytes(53 * kPackets, 10000));
    unit.stop();
    // The unit may have sent more than 40 packets before it stopped; the cap keeps the read to the
    // 2120 bytes examined.
    port.setInputLen(53 * kPackets);
    const QByteArray bytes = port.input();
    const auto bcd = [](char b) { return (uint8_t(b) >> 4) * 10 + (uint8_t(b) & 0x0F); };
    int previous = -1;
    std::vector<int> counters;
    for (int n = 0; n < kPackets; ++n) {
        const QByteArray packet = bytes.mid(53 * n, 53);
        ASSERT_EQ(packet.left(2), QByteArray("\x02\x32", 2)) << n;
        // Bytes 7 to 10 hold frames, seconds, minutes and hours in BCD. 01:00:00:00 is frame
        // 108000, and packet 30 must read 01:00:01:00, frame 108030.
        const int frames = ((bcd(packet[10]) * 60 + bcd(packet[9])) * 60 + bcd(packet[8])) * 30 + bcd(packet[7]);
        // A 24-bit counter, low byte first.
        const int counter = uint8_t(packet[41]) | uint8_t(packet[42]) << 8 | uint8_t(packet[43]) << 16;
        if (n == 0) {
            EXPECT_EQ(frames, 3600 * 30) << "01:00:00:00";
        } else {
            EXPECT_EQ(frames, previous + 1) << "packet " << n;
        }
        // The sum alone would not show a missed carry: 01:00:00:30 also comes to 108030.
        EXPECT_LT(bcd(packet[7]), 30);
        previous = frames;
        counters.push_back(counter);
    }
    // The film counter: four film frames in every five video frames.
    for (size_t n = 5; n < counters.size(); ++n)
        EXPECT_EQ(counters[n] - counters[n - 5], 4) << "packet " << n;
}

TEST(UdpTransport, ReadReturnsAtOnceAndTakesOnlyThePeer) {
    UdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress("127.0.0.1"), 0));
    QByteArray datagram;
    EXPECT_FALSE(socket.read(datagram));
    // The peer is an address without a port. Three loopback addresses play the program, the unit
    // and a stranger, and port 0 lets the system choose free ports.
    socket.setPeer(QHostAddress("127.0.0.2"));
    UdpSocket other, unitSocket;
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.3"), 0));
    ASSERT_TRUE(unitSocket.bind(QHostAddress("127.0.0.2"), 0));
    other.send("stranger", QHostAddress("127.0.0.1"), socket.localPort());
    ASSERT_TRUE(socket.waitForDatagram(1000));
    // The stranger's datagram has arrived, yet read does not hand it out, and it does not keep the
    // unit's later one from being read.
    EXPECT_FALSE(socket.read(datagram));
    unitSocket.send("unit", QHostAddress("127.0.0.1"), socket.localPort());
    ASSERT_TRUE(socket.waitForDatagram(1000));
    QHostAddress sender;
    EXPECT_TRUE(socket.read(datagram, &sender));
    EXPECT_EQ(datagram, "unit");
    EXPECT_EQ(sender, QHostAddress("127.0.0.2"));
}

using SerialPortScan = test::LinkTest;

TEST_F(SerialPortScan, PortsAreKeptAsNumbers) {
    test::UnitEmulator one, twelve;
    ASSERT_TRUE(one.openSerial());
    ASSERT_TRUE(twelve.openSerial());
    ini::WriteValue(host->programIni, "Communications", "Ports", "12");
    // Every number first gets a device that does not exist, so serial ports of the machine running
    // the test cannot turn up. The loop writes COM1 and COM12 too, so the emulators' entries must
    // come after it.
    for (int n = 1; n <= 12; ++n)
        ini::WriteValue(host->programIni, "Serial Ports", QString("COM%1").arg(n), "/dev/strovel-no-port");
    ini::WriteValue(host->programIni, "Serial Ports", "COM1", one.serialDevice());
    ini::WriteValue(host->programIni, "Serial Ports", "COM12", twelve.serialDevice());
    gsCommPorts = ListAvailableComPorts();
    EXPECT_EQ(gsCommPorts, QList<int>({1, 12}));
    EXPECT_FALSE(host->port.portOpen());
    EXPECT_TRUE(IsCommPortAvailable(12));
    // A search in the text "1,12" would find a 2; a list of numbers does not.
    EXPECT_FALSE(IsCommPortAvailable(2));
}
