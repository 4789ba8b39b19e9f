/*
 * Asks a configured server for colour decisions over the main window's UDP socket and controls
 * whose replies that socket takes. The address is read from the program INI at each call, so a
 * changed entry counts from the next request. sendCDLGet sets the accepted peer and then sends;
 * AskForCDLData stands in front of it to explain why nothing can be sent.
 */
#include "shell/cdl_request.h"

#include "devicelink/local_address.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "shell/main_window_controls.h"

#include <QHostAddress>

namespace strovel {

namespace {

const QString kSection = QStringLiteral("Communications");
const QString kSource = QStringLiteral("udpCDL");

// The failures the request reports, by the socket's error number.
constexpr long kInvalidAddress = 12002;
constexpr long kInvalidPort = 12003;
constexpr long kSendFailed = 10000;

// Trimmed, so an entry of blanks counts as no address.
QString RemoteAddressText() {
    return ReadIni(kSection, QStringLiteral("CDL RemoteIP"), QString(), gsIniFile).trimmed();
}

} // namespace

void SetCDLPeerFromSettings() {
    UdpSocket& socket = frmMDI().udpCDL;
    // QHostAddress reads only literal addresses and looks up no host names, so a name gives a null
    // address and shuts out all replies.
    const QHostAddress server(RemoteAddressText());
    if (server.isNull())
        socket.acceptNone();
    else
        socket.setPeer(server);
}

void AskForCDLData() {
    // Without an address no box appears; sendCDLGet then returns quietly.
    if (!gbNetEnabled && !frmMDI().bCDLPortOpen && !RemoteAddressText().isEmpty()) {
        MsgDialog(QStringLiteral("Colour decisions are fetched over the network, and networking is off: "
                                 "[Communications] NetEnabled in the program INI (Strovel.ini) is not True, or no "
                                 "local network address was found when Strovel started.\n\n"
                                 "Set NetEnabled=True and start Strovel again."),
                  vbInformation, QStringLiteral("ASC Colour Decisions"));
        return;
    }
    sendCDLGet();
}

void sendCDLGet() {
    MainWindowControls& w = frmMDI();
    const QString address = RemoteAddressText();
    // Closing the socket to replies here keeps a server set earlier from still being heard.
    if (address.isEmpty() || !w.bCDLPortOpen) {
        w.udpCDL.acceptNone();
        return;
    }
    try {
        const QHostAddress server(address);
        if (server.isNull()) {
            w.udpCDL.acceptNone();
            throw StrovelError(kInvalidAddress, QStringLiteral("Invalid remote address ") + address, kSource);
        }
        // Set before sending, so that a quick reply already finds its sender accepted.
        w.udpCDL.setPeer(server);
        const QString portText = ReadIni(kSection, QStringLiteral("CDL Port"), QStringLiteral("4331"), gsIniFile);
        bool number = false;
        const int port = portText.trimmed().toInt(&number);
        if (!number) throw StrovelError(kSendFailed, QStringLiteral("Port is not a number: ") + portText, kSource);
        // Checked before the cast to quint16, which would wrap: 70000 would become port 4464.
        if (port <= 0 || port > 65535)
            throw StrovelError(kInvalidPort, QStringLiteral("Invalid remote port ") + portText, kSource);
        if (!w.udpCDL.send(QByteArrayLiteral("GET"), server, quint16(port)))
            throw StrovelError(kSendFailed, QStringLiteral("The request could not be sent"), kSource);
    } catch (const StrovelError& e) {
        const QString message = e.number() == kInvalidAddress ? QStringLiteral("Invalid CDL Remote IP address.")
                                : e.number() == kInvalidPort  ? QStringLiteral("Invalid CDL Remote Port.")
                                                              : QStringLiteral("Error Sending CDL Rrequest.");
        ReportError(message, QString(), QString(), QString(), e);
    }
}

} // namespace strovel
