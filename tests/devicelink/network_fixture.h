#pragma once

#include <QRandomGenerator>

#include "link_fixture.h"

namespace strovel::test {

// The program on 127.0.0.1, the unit on 127.0.0.2 (its device port and its discovery socket)
// and a second computer running the program on 127.0.0.3; the challenge that would go to the
// subnet goes to the second computer. Port numbers are the field's unless taken.
class NetworkUnitTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        uint16_t port = 47000, discovery = 49000;
        bool bound = false;
        for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
            if (attempt) {
                port = static_cast<uint16_t>(20000 + QRandomGenerator::global()->bounded(20000));
                discovery = static_cast<uint16_t>(port + 1);
            }
            bound = host->sockets[0].bind(QHostAddress("127.0.0.1"), port) &&
                    host->announce.bind(QHostAddress("127.0.0.1"), discovery) &&
                    unit.openUdp("127.0.0.2", port, "127.0.0.1") && unit.openDiscovery("127.0.0.2", discovery) &&
                    unit.openPeerComputer("127.0.0.3", discovery);
            host->sockets[0].close();
            if (!bound) host->announce.close();
        }
        ASSERT_TRUE(bound);
        gaDevicePort[0] = port;
        giDiscoveryPort = discovery;
        gsLocalIP = "127.0.0.1";
        gsSubnetMask = "255.0.0.0";
        gsChallengeBroadcastAddress = "127.0.0.3";
        unit.setHardwareIdHigh(0x45);
        unit.start();
    }

    // The unit's device link open on slot 0, as the link initialisation leaves it.
    void OpenDeviceSocket() {
        ASSERT_TRUE(host->sockets[0].bind(QHostAddress("127.0.0.1"), gaDevicePort[0]));
        gaCommType[0] = kCommNetwork;
        gaDeviceIP[0] = "127.0.0.2";
        gaNetLinkOpen[0] = true;
    }
};

} // namespace strovel::test
