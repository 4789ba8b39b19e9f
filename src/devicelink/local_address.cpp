/*
 * Settles which local IPv4 address and subnet mask the network link uses, and holds the helpers
 * for dotted addresses and device replies. getLocalIP starts from the program INI, checks the pair
 * against the computer's adapters, and keeps it, replaces it or clears it before writing it back.
 * The result lives in gsLocalIP and gsSubnetMask, where an empty address means networking is off.
 * Both validity checks build on DottedNumbers, while the reply helpers at the end use the per-slot
 * address and link flag set when a network link is opened.
 */
#include "devicelink/local_address.h"

#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/udpsocket.h"
#include "platform/vb.h"

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <cmath>
#include <optional>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modComm");
const QString kCrLf = QStringLiteral("\r\n");

// The four numbers of a dotted text (the fourth is the whole rest after the third dot), each
// the whole part of its decimal value; nothing for fewer than three dots or a part that is
// not a number.
std::optional<std::array<double, 4>> DottedNumbers(const QString& text) {
    std::array<double, 4> numbers{};
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last part runs to the end of the text, so "1.2.3.4.5" leaves "4.5", which is cut to
        // 4 and accepted. "1.2.3" fails on its third part, where no dot follows.
        const qsizetype dot = i < 3 ? text.indexOf(QLatin1Char('.'), from) : text.size();
        if (dot < 0) return std::nullopt;
        bool ok = false;
        // Blanks around a part are allowed; an empty part is not a number and fails the whole
        // text.
        const double value = text.mid(from, dot - from).trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
        numbers[i] = std::trunc(value);
        from = dot + 1;
    }
    return numbers;
}

// Tests the double itself, so callers can reject a huge value before casting to int. A NaN fails
// both comparisons and is rejected too.
bool InByteRange(double n) {
    return n >= 0 && n <= 255;
}

// A LocalIP on the loopback network reaches units on other loopback addresses.
bool IsLoopback(const QString& address) {
    const QHostAddress host(address);
    return !host.isNull() && host.isLoopback();
}

} // namespace

QList<AdapterAddress> SystemAdapterAddresses() {
    QList<AdapterAddress> list;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        const auto flags = adapter.flags();
        // Adapters that are down and loopback adapters are left out; getLocalIP accepts a loopback
        // setting separately.
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            // The checks and the broadcast calculation work on four dotted numbers, so only IPv4
            // entries are of use.
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
            list.append({entry.ip().toString(), entry.netmask().toString()});
        }
    }
    return list;
}

int16_t LocalIpAddresses(QList<AdapterAddress>& list) {
    Host().LogInfo(kModule, QStringLiteral("LocalIpAddresses"), QString());
    // A function set in gfnAdapterAddresses replaces the system's own list. Either list is then
    // cut to kMaxAdapterAddresses; a shorter one is passed on whole.
    const QList<AdapterAddress> all = gfnAdapterAddresses ? gfnAdapterAddresses() : SystemAdapterAddresses();
    list = all.mid(0, kMaxAdapterAddresses);
    return static_cast<int16_t>(list.size());
}

void getLocalIP() {
    LinkHost& host = Host();
    const QString procedure = QStringLiteral("getLocalIP");
    const QString section = QStringLiteral("Communications");
    host.LogDebug(kModule, procedure, QString());
    gsLocalIP = host.ReadProgramIni(section, QStringLiteral("LocalIP"), QString());
    gsSubnetMask = host.ReadProgramIni(section, QStringLiteral("SubnetMask"), QString());

    QList<AdapterAddress> list;
    const int n = LocalIpAddresses(list);
    QString choices;
    bool registered = false;
    for (int i = 0; i < n; ++i) {
        // Numbered from 1 for the operator, so answer 2 stands for list[1].
        choices += QString::number(i + 1) + QStringLiteral(") ") + list[i].address + kCrLf;
        if (gsLocalIP == list[i].address) registered = true;
    }
    // The system list has no loopback adapters, so without this a configured loopback address
    // would be reported as unregistered and replaced.
    if (!registered && IsLoopback(gsLocalIP)) registered = true;

    if (!gsLocalIP.isEmpty() && !registered) {
        host.MsgDialog(QStringLiteral("Strovel's current IP setting (") + gsLocalIP +
                           QStringLiteral(") is not an IP address registered to your computer.") + kCrLf + kCrLf +
                           QStringLiteral("Strovel will attempt to find a valid IP address"),
                       vbInformation, QStringLiteral("Network Error"));
        host.LogError(kModule, procedure,
                      QStringLiteral("Strovel's current IP setting (") + gsLocalIP +
                          QStringLiteral(") is not registered to your computer."));
    }

    // All three must hold for the INI pair to stay. An empty address also fails here, but without
    // the box above, which is only for an address that was set.
    const bool keep = IsValidSubnetMask(gsSubnetMask) && IsValidIPAddress(gsLocalIP) && registered;
    if (!keep) {
        // Address and mask are cleared together, so no mask is left without its address.
        auto disable = [] {
            gsLocalIP.clear();
            gsSubnetMask.clear();
        };
        if (n == 0) {
            const QString text =
                QStringLiteral("No IP addresses are registered to your computer, network support is disabled.");
            host.MsgDialog(text, vbInformation, QStringLiteral("Network Communications"));
            host.LogError(kModule, procedure, text);
            disable();
        } else {
            // A single address is taken without asking; the question below comes only with
            // several.
            int chosen = 1;
            if (n > 1) {
                host.LogDebug(kModule, procedure, QStringLiteral("found multiple IPs, select which one to use"));
                const QString prompt =
                    QStringLiteral("Multiple IP addresses were found. Which would you like to use?") + kCrLf + kCrLf +
                    TrimCharacters(choices, kCrLf);
                // Ask until the answer names an entry; an answer below 1 is asked again as well.
                for (;;) {
                    const QString answer =
                        Prompts().inputBox(prompt, QStringLiteral("Select IP address"), QStringLiteral("1"));
                    // Cancelling the box and clearing its text both give an empty answer, and both
                    // mean no address; 0 marks that choice.
                    if (answer.isEmpty()) {
                        chosen = 0;
                        break;
                    }
                    // The leading number is rounded half to even: "2.5" picks entry 2, "1.5" also
                    // picks 2, and "0.5" becomes 0 and is asked again.
                    const double value = vb::RoundHalfEven(vb::Val(answer));
                    if (value >= 1 && value <= n) {
                        chosen = static_cast<int>(value);
                        break;
                    }
                }
            }
            if (chosen == 0) {
                host.MsgDialog(QStringLiteral("No valid IP address selected") + kCrLf +
                                   QStringLiteral("Network Communications will be disabled ") + kCrLf +
                                   QStringLiteral("You can re-enable network commmunications by editing the "
                                                  "Strovel.ini file."),
                               vbInformation, QStringLiteral("Network Communications"));
                host.LogDebug(kModule, procedure,
                              QStringLiteral("No valid IP address selected, Network Communications disabled "));
                disable();
            } else {
                const AdapterAddress& entry = list[chosen - 1];
                gsLocalIP = entry.address;
                gsSubnetMask = entry.mask;
                host.MsgDialog(QStringLiteral("Using IP address ") + entry.address + kCrLf +
                                   QStringLiteral("With subnet mask ") + entry.mask,
                               vbInformation, QStringLiteral("Network Communications"));
                host.LogDebug(kModule, procedure,
                              QStringLiteral("Using IP address ") + entry.address +
                                  QStringLiteral(", With subnet mask ") + entry.mask);
            }
        }
    }
    // Written whatever the outcome, so a cleared pair replaces the old one in the INI. With an
    // empty address, InitializeCommNET calls this function again at its next start.
    host.WriteProgramIni(section, QStringLiteral("LocalIP"), gsLocalIP);
    host.WriteProgramIni(section, QStringLiteral("SubnetMask"), gsSubnetMask);
}

// Checks form and range only; whether the address belongs to this computer is settled in
// getLocalIP.
bool IsValidIPAddress(const QString& text) {
    const auto numbers = DottedNumbers(text);
    if (!numbers) return false;
    for (double n : *numbers)
        if (!InByteRange(n)) return false;
    return true;
}

bool IsValidSubnetMask(const QString& text) {
    const auto numbers = DottedNumbers(text);
    if (!numbers) return false;
    for (double n : *numbers) {
        if (!InByteRange(n)) return false;
        const int b = static_cast<int>(n);
        // These are the byte values whose one bits all stand on the left, such as 240 = 11110000;
        // a value such as 160 = 10100000 is refused.
        if (b != 0 && b != 255 && b != 128 && b != 192 && b != 224 && b != 240 && b != 248 && b != 252 && b != 254)
            return false;
    }
    // Once a part is below 255 the next one must be 0. The parts 255, 255, 240, 0 pass; 255, 240,
    // 255, 0 fail, because 240 is followed by 255. With the byte test above, this keeps the ones
    // of the whole mask unbroken.
    for (int i = 0; i < 3; ++i)
        if ((*numbers)[i] != 255 && (*numbers)[i + 1] != 0) return false;
    return true;
}

QString GetBroadcastAddress(const QString& address, const QString& mask) {
    const QStringList a = address.split(QLatin1Char('.'));
    const QStringList m = mask.split(QLatin1Char('.'));
    // Too few parts raise an error; parts after the fourth are ignored.
    if (a.size() < 4 || m.size() < 4) throw StrovelError(9, QStringLiteral("Subscript out of range"), kModule);
    QStringList result;
    for (int i = 0; i < 4; ++i) {
        const double x = vb::Val(a[i]);
        const double y = vb::Val(m[i]);
        // Checked before the casts below, so the bit operations work on plain byte values.
        if (!InByteRange(x) || !InByteRange(y)) throw StrovelError(6, QStringLiteral("Overflow"), kModule);
        const int ab = static_cast<int>(x), mb = static_cast<int>(y);
        // Keeps the network bits and sets the host bits. For address byte 37 and mask byte 240
        // this is 32 | 15 = 47. The & 0xFF removes the high bits that ~ sets in an int.
        result << QString::number((ab & mb) | (~mb & 0xFF));
    }
    return result.join(QLatin1Char('.'));
}

// Compares the sender's text exactly with the slot's stored address; the datagram's content plays
// no part. A slot out of range gives false.
bool IsFromDeviceIP(int slot, const QByteArray&, const QString& sender) {
    return slot >= 0 && slot < kDeviceSlots && sender == gaDeviceIP[slot];
}

// Returns false at once for a slot out of range, a link that is not open or a missing socket,
// without waiting for the timeout.
bool WaitForUdpReply(int slot) {
    if (slot < 0 || slot >= kDeviceSlots || !gaNetLinkOpen[slot]) return false;
    UdpSocket* socket = Host().UdpDevice(slot);
    if (!socket) return false;
    QElapsedTimer timer;
    timer.start();
    // Polls without a pause until giAckTimeout, 300 ms by default, has passed. With a timeout of 0
    // no read is tried.
    while (timer.elapsed() < giAckTimeout) {
        QByteArray datagram;
        if (!socket->read(datagram)) return true;
    }
    return false;
}

} // namespace strovel
