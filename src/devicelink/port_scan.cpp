/*
 * Finds usable COM ports by trying to open each number on the program's serial control, which is
 * therefore closed first and left on the last number tried.
 */
#include "devicelink/port_scan.h"

#include "devicelink/link_host.h"
#include "platform/serial.h"
#include "platform/vb.h"

namespace strovel {

QList<int> ListAvailableComPorts() {
    QList<int> found;
    SerialPort* port = Host().Comm1();
    if (!port) return found;
    const int highest = static_cast<int>(
        vb::Val(Host().ReadProgramIni(QStringLiteral("Communications"), QStringLiteral("Ports"), QStringLiteral("4"))));
    port->setPortOpen(false);
    for (int n = 1; n <= highest; ++n) {
        port->setCommPort(n, Host().ProgramIniFile());
        try {
            port->setPortOpen(true);
            port->setPortOpen(false);
            found.append(n);
        } catch (const std::exception&) {
            // A port that cannot be opened is left out.
        }
    }
    return found;
}

// Looks only in gsCommPorts, which the scan above returns a list for but does not fill itself.
bool IsCommPortAvailable(int port) {
    return gsCommPorts.contains(port);
}

} // namespace strovel
