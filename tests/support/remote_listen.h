#pragma once

#include <QRandomGenerator>
#include <exception>

#include "remote/ol_controller.h"
#include "remote/remote_types.h"

namespace strovel::test {

// The remote control as a multi-connection server on 127.0.0.1 for loopback peers, listening on a
// port that is free (other test programs may hold some); false when none could be had.
inline bool ListenOnLoopback(OlController& control) {
    control.SetMode(ServerMultiConnection);
    control.SetLocalAddress("127.0.0.1");
    control.SetAllowedPeers("127.0.0.1");
    for (int attempt = 0; attempt < 20; ++attempt) {
        control.SetLocalPort(20000 + QRandomGenerator::global()->bounded(30000));
        try {
            control.Listen();
            return true;
        } catch (const std::exception&) {
        }
    }
    return false;
}

} // namespace strovel::test
