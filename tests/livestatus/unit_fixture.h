#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "livestatus_fixture.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "support/network_unit.h"
#include "support/pump_until.h"
#include "support/unit_emulator.h"

namespace strovel::test {

// The program's serial port on the unit emulator's pseudo-terminal, or its socket of slot 0 for the
// emulator on 127.0.0.2, through a link host that keeps the rest of the main window.
class UnitHost : public LinkHost {
public:
    bool TraceOn() override { return false; }
    SerialPort* Comm1() override { return &port; }
    UdpSocket* UdpDevice(int slot) override { return slot == 0 ? &socket : nullptr; }
    bool CaptureButtonPressed() override { return captureOn; }
    bool captureOn = false;
    SerialPort port;
    UdpSocket socket;
};

class UnitTest : public LiveStatusTest {
protected:
    void SetUp() override {
        LiveStatusTest::SetUp();
        SetLinkHost(&host);
        giCommState = giCOMM_BROADCAST;
        giPendingCommand = 0;
        giAckTimeout = 1000;
        giRetryMax = 2;
        giCurrentDevice = 0;
        gaCommType = {kCommSerial, kCommSerial};
        if (network)
            ASSERT_TRUE(OpenNetworkUnit(host.socket, unit));
        else
            OpenSerialUnit();
        unit.start();
    }
    void TearDown() override {
        unit.stop();
        host.port.setPortOpen(false);
        host.socket.close();
        SetLinkHost(nullptr);
        giCommState = giCOMM_NOCOMM;
        gaCommType = {kCommSerial, kCommSerial};
        gaDeviceIP = {QString(), QString()};
        gaNetLinkOpen = {false, false};
        gaDevicePort = {47000, 47001};
        LiveStatusTest::TearDown();
    }
    void OpenSerialUnit() {
        ASSERT_TRUE(unit.openSerial());
        host.port.setDeviceName(unit.serialDevice());
        ASSERT_TRUE(host.port.setSettings("57600,n,8,1"));
        host.port.setPortOpen(true);
    }
    // Pumps events until the condition holds; false when it stalled.
    template <class F> static bool WaitFor(F condition) { return PumpUntil(condition); }
    // The data of the commands received with this header.
    std::vector<QByteArray> Received(uint8_t addr, uint8_t id, uint8_t cmd) const {
        std::vector<QByteArray> out;
        for (const auto& c : unit.commands())
            if (c.addr == addr && c.id == id && c.cmd == cmd) out.push_back(c.data);
        return out;
    }

    // Set before SetUp: the unit is a network unit instead of a serial one.
    bool network = false;
    UnitHost host;
    UnitEmulator unit;
};

} // namespace strovel::test
