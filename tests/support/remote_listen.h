#pragma once

#include <QRandomGenerator>
#include <QByteArray>
#include <exception>
#include <utility>
#include <vector>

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

// A command in the remote link's wire format: code, total length (4 bytes), then for each
// parameter its id (2), value length (4) and value.
inline QByteArray RemoteFrame(int code, const std::vector<std::pair<int, QByteArray>>& parameters) {
    QByteArray body;
    for (const auto& [id, value] : parameters) {
        body.append(char(id & 0xFF)).append(char(id >> 8));
        const int n = int(value.size());
        body.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append(char(0)).append(char(0));
        body += value;
    }
    const int total = int(body.size()) + 5;
    QByteArray out(1, char(code));
    out.append(char(total & 0xFF)).append(char((total >> 8) & 0xFF)).append(char(0)).append(char(0));
    return out + body;
}

} // namespace strovel::test
