#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace strovel {

// The local IPv4 address and subnet mask every UDP socket binds to ("" : networking disabled),
// and whether network communication is enabled at all.
inline QString gsLocalIP;
inline QString gsSubnetMask;
inline bool gbNetEnabled = false;

// One IPv4 address of the computer's network adapters.
struct AdapterAddress {
    QString address;
    QString mask;
};

// The most adapter addresses offered.
inline constexpr int kMaxAdapterAddresses = 10;

// The computer's IPv4 addresses of adapters that are up, loopback left out. Tests install
// their own list; unset, the operating system is asked.
inline std::function<QList<AdapterAddress>()> gfnAdapterAddresses;
QList<AdapterAddress> SystemAdapterAddresses();

// Fills the list with at most ten addresses and returns their number.
int16_t LocalIpAddresses(QList<AdapterAddress>& list);

// Settles gsLocalIP and gsSubnetMask from the program INI and the adapters (asking the user to
// choose when there are several) and writes both back.
void getLocalIP();

// Dotted checks; a part that is not a number makes either false.
bool IsValidIPAddress(const QString& text);
bool IsValidSubnetMask(const QString& text);
// The directed broadcast address; raises StrovelError for a text that is not a dotted address.
QString GetBroadcastAddress(const QString& address, const QString& mask);
// Whether the sender is the slot's unit.
bool IsFromDeviceIP(int slot, const QByteArray& data, const QString& sender);
// Reads and drops what waits in the slot's unit socket; true once it is empty.
bool WaitForUdpReply(int slot);

} // namespace strovel
