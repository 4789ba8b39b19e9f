#pragma once

#include <QList>

namespace strovel {

// The serial ports the scan could open, in ascending order. Kept as numbers, so that port 1
// and port 12 never stand for each other.
inline QList<int> gsCommPorts;

// Opens and closes COM 1 to the program INI's [Communications] "Ports" (default 4) on the serial
// port control and returns the numbers of those that opened. The port is left closed.
QList<int> ListAvailableComPorts();
// Whether the scan found the port.
bool IsCommPortAvailable(int port);

} // namespace strovel
