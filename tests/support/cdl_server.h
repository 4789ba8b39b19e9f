#pragma once

#include "foundation/settings.h"
#include "shell/cdl_request.h"
#include "shell/main_window_controls.h"
#include "support/pump_until.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace strovel::test {

// A colour-decision server on 127.0.0.2 and the main window's udpCDL open on 127.0.0.1 with the
// same port, the program INI naming the server; everything put back when it goes.
class CDLServer {
public:
    // False when no free port could be had.
    bool open() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            port = quint16(20000 + QRandomGenerator::global()->bounded(30000));
            if (!server.bind(QHostAddress("127.0.0.2"), port)) continue;
            if (frmMDI().udpCDL.bind(QHostAddress("127.0.0.1"), port)) {
                frmMDI().bCDLPortOpen = true;
                WriteIni("Communications", "CDL RemoteIP", "127.0.0.2", gsIniFile);
                WriteIni("Communications", "CDL Port", QString::number(port), gsIniFile);
                SetCDLPeerFromSettings();
                return true;
            }
            server.close();
        }
        return false;
    }
    ~CDLServer() {
        frmMDI().udpCDL.close();
        frmMDI().udpCDL.setPeer(QHostAddress());
        frmMDI().bCDLPortOpen = false;
    }

    // The requests that reached the server once at least `atLeast` have (or that stalled), as text.
    QStringList requests(int atLeast = 1) {
        QStringList got;
        PumpUntil(
            [&] {
                while (server.hasPendingDatagrams())
                    got << QString::fromLatin1(server.receiveDatagram().data());
                return got.size() >= atLeast;
            });
        return got;
    }
    // A reply from the server, or from another address of the loopback network.
    void reply(const QByteArray& datagram, const char* from = nullptr) {
        if (!from) {
            server.writeDatagram(datagram, QHostAddress("127.0.0.1"), port);
            return;
        }
        QUdpSocket other;
        other.bind(QHostAddress(QLatin1String(from)), 0);
        other.writeDatagram(datagram, QHostAddress("127.0.0.1"), port);
        other.waitForBytesWritten(1000);
    }

    QUdpSocket server;
    quint16 port = 0;
};

} // namespace strovel::test
