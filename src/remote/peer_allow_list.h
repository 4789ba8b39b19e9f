#pragma once

#include "remote/remote_types.h"

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>

namespace strovel::remote {

// The peers the control accepts: single addresses and CIDR ranges (IPv4 or IPv6), such as
// "127.0.0.1, 192.168.10.0/24, fd00::/8". An IPv4 peer seen through an IPv6 listener as
// ::ffff:a.b.c.d is matched as a.b.c.d.
class OLCONTROLLER_EXPORT PeerAllowList {
public:
    // Takes entries separated by commas, semicolons or blanks; returns the entries that are
    // neither an address nor a range (they allow nobody).
    QStringList Set(const QString& text);
    bool Allows(const QHostAddress& peer) const;
    static QHostAddress Normalized(const QHostAddress& address);

private:
    QList<QPair<QHostAddress, int>> ranges_;
};

} // namespace strovel::remote
