/*
 * Turns a text list of peers into address ranges and tests a peer against them. Set replaces the
 * ranges that Allows reads, and with no range stored nobody is allowed.
 */
#include "remote/peer_allow_list.h"

#include <QRegularExpression>

namespace strovel::remote {

QHostAddress PeerAllowList::Normalized(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QStringList PeerAllowList::Set(const QString& text) {
    ranges_.clear();
    QStringList refused;
    const QStringList entries = text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        QPair<QHostAddress, int> range;
        if (entry.contains(QLatin1Char('/'))) {
            range = QHostAddress::parseSubnet(entry);
        } else {
            const QHostAddress address = Normalized(QHostAddress(entry));
            range = {address, address.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
        }
        // parseSubnet reports a failure as a null address with length -1, and an unreadable single
        // address is null as well.
        if (range.first.isNull() || range.second < 0) {
            refused.append(entry);
            continue;
        }
        ranges_.append(range);
    }
    return refused;
}

bool PeerAllowList::Allows(const QHostAddress& peer) const {
    const QHostAddress address = Normalized(peer);
    for (const auto& range : ranges_) {
        if (address.isInSubnet(range.first, range.second))
            return true;
    }
    return false;
}

} // namespace strovel::remote
