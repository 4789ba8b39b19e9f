#pragma once

#include <QHostAddress>
#include <QRandomGenerator>

#include "devicelink/link_state.h"
#include "platform/udpsocket.h"
#include "support/unit_emulator.h"

namespace strovel::test {

// Makes the emulator the network unit of a slot: the program's socket on 127.0.0.1 and the unit on
// 127.0.0.2 with one port number, as in the field (47000, or another free one when test programs
// run side by side). False when no port number could be bound.
inline bool OpenNetworkUnit(UdpSocket& socket, UnitEmulator& unit, int slot = 0) {
    uint16_t port = 47000;
    bool bound = false;
    for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
        if (attempt) port = static_cast<uint16_t>(40000 + QRandomGenerator::global()->bounded(20000));
        bound = socket.bind(QHostAddress("127.0.0.1"), port) && unit.openUdp("127.0.0.2", port, "127.0.0.1");
        if (!bound) socket.close();
    }
    if (!bound) return false;
    gaCommType[slot] = kCommNetwork;
    gaDeviceIP[slot] = "127.0.0.2";
    gaDevicePort[slot] = port;
    gaNetLinkOpen[slot] = true;
    return true;
}

} // namespace strovel::test
