#include "capture_fixture.h"

#include "devicelink/link_events.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "events/frmevents.h"
#include "livestatus/capture_interface.h"
#include "livestatus/process_broadcast.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "production/prod_metadata.h"
#include "support/network_unit.h"
#include "support/pump_until.h"
#include "support/unit_emulator.h"

#include <memory>

namespace strovel::test {
namespace {

// The program's serial port on the emulator's pseudo-terminal and its socket of slot 0 for the
// emulator on 127.0.0.2; the rest is the main window's.
class PortHost : public LinkHost {
public:
    bool TraceOn() override { return false; }
    SerialPort* Comm1() override { return &port; }
    UdpSocket* UdpDevice(int slot) override { return slot == 0 ? &socket : nullptr; }
    SerialPort port;
    UdpSocket socket;
};

// The project of CaptureTest with its Encoder streaming 30 fps video over a pseudo-terminal, or as
// datagrams from 127.0.0.2 (the parameter), code 1 starting and code 5 ending events.
class CaptureLinkTest : public CaptureTest, public ::testing::WithParamInterface<bool> {
protected:
    CaptureLinkTest() {
        giDeviceCode = 0x4500;
        ConfigDetail().chkStartEvent(1).SetValue(1);
        ConfigDetail().chkEndEvent(5).SetValue(1);
        SetLinkHost(&host);
        giCommState = giCOMM_BROADCAST;
        giAckTimeout = 1000;
        gaCommType = {kCommSerial, kCommSerial};
        if (GetParam())
            EXPECT_TRUE(OpenNetworkUnit(host.socket, unit));
        else
            openSerialUnit();
        unit.setHardwareIdHigh(0x45);
        // 30 fps interlaced video, as the status bytes report it.
        unit.setPacketByte(48, 0x08 | 0x10 | 0x01);
        unit.setPacketByte(49, 0x01 | 0x10);
        at("01:00:00:00", 1000);
        unit.setFrameRate(60);
        unit.start();
        events = std::make_unique<LinkEvents>();
        gfnProcessBroadcast = DecodeBroadcast;
        InstallCapture();
    }
    ~CaptureLinkTest() override {
        InstallCapture(false);
        gfnProcessBroadcast = nullptr;
        events.reset();
        unit.stop();
        host.port.setPortOpen(false);
        host.socket.close();
        SetLinkHost(nullptr);
        giCommState = giCOMM_NOCOMM;
        giDeviceCode = 0;
        gaCommType = {kCommSerial, kCommSerial};
        gaDeviceIP = {QString(), QString()};
        gaNetLinkOpen = {false, false};
        gaDevicePort = {47000, 47001};
    }

    void openSerialUnit() {
        EXPECT_TRUE(unit.openSerial());
        host.port.setDeviceName(unit.serialDevice());
        EXPECT_TRUE(host.port.setSettings("57600,n,8,1"));
        host.port.setRThreshold(1);
        host.port.setPortOpen(true);
    }

    // The time code and frame counter the unit streams from now on.
    void at(const QString& videoTC, int counter) {
        const QStringList parts = videoTC.split(':');
        for (int i = 0; i < 4; ++i)
            unit.setPacketByte(7 + i, uint8_t(parts[3 - i].toInt(nullptr, 16)));
        for (int i = 0; i < 3; ++i)
            unit.setPacketByte(41 + i, uint8_t(counter >> (8 * i)));
    }
    // The serial frames of the commands the unit received with this command byte (datagrams shown as
    // the same frames).
    QStringList frames(uint8_t cmd) const {
        QStringList out;
        for (const auto& c : unit.commands())
            if (c.cmd == cmd) out << QString::fromLatin1(UnitEmulator::Frame(c.addr, c.id, c.cmd, c.data).toHex(' '));
        return out;
    }
    PortHost host;
    UnitEmulator unit;
    std::unique_ptr<LinkEvents> events;
};

TEST_P(CaptureLinkTest, EmulatorTriggersBecomeOneStoredEvent) {
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    // A pressed button alone captures nothing: the start's checks come first.
    EXPECT_FALSE(Capture().CaptureModeOn());
    ToggleCaptureMode();
    ASSERT_TRUE(Capture().CaptureModeOn());
    // The start ends with the capture mode (after the cleared foot-and-frame events, the next tag and the slate).
    ASSERT_TRUE(PumpUntil([&] { return frames(0x26).size() == 1; }));
    EXPECT_EQ(frames(0xA8), QStringList({"02 08 01 05 a8 13 01 00 2b 1a f1"}));
    unit.clearCommands();

    unit.setStreaming(true);
    unit.queueTriggers({1});
    ASSERT_TRUE(PumpUntil([&] { return gbCapturePending && frames(0xA8).size() == 1; }));
    EXPECT_EQ(frames(0x26), QStringList({"02 06 02 08 26 04 00 01 c5"}));
    EXPECT_EQ(frames(0xA8), QStringList({"02 08 01 05 a8 13 02 00 2b 1a f0"}));
    unit.clearCommands();

    at("01:00:00:10", 1008);
    unit.queueTriggers({5});
    ASSERT_TRUE(PumpUntil([&] { return !gbCapturePending && eventCount() == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return frames(0x26).size() == 1; }));
    EXPECT_EQ(frames(0x26), QStringList({"02 06 02 08 26 04 00 00 c6"}));
    expectLockEntryToLockExit();
    EXPECT_EQ(CaptureEventLog().Events().RecordCount(), 1);

    unit.setStreaming(false);
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    ToggleCaptureMode();
    EXPECT_FALSE(gbCaptureModeOn);
}

INSTANTIATE_TEST_SUITE_P(Transports, CaptureLinkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udp" : "Serial"; });

} // namespace
} // namespace strovel::test
