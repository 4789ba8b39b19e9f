/*
 * Finds connections by walking the list for a decimal key, so id 7 is stored and looked up as "7",
 * and keeps keys unique by that same search before anything is created.
 */
#include "remote/connections.h"

#include "remote/connection.h"

#include <QPointer>

namespace strovel::remote {

Connection* Connections::Add(qint16 index) {
    const QString key = QString::number(index);
    if (Exists(key))
        throw OlControllerError(kErrDuplicateKey,
                                QStringLiteral("This key is already associated with an element of this collection"));
    auto* connection = new Connection(this);
    connection->SetKey(key);
    connection->SetParent(this);
    entries_.append(connection);
    return connection;
}

Connection* Connections::Find(const QString& key) const {
    for (Connection* connection : entries_) {
        if (connection->Key() == key)
            return connection;
    }
    return nullptr;
}

void Connections::Remove(const QString& key) {
    Connection* connection = Find(key);
    if (!connection)
        return;
    entries_.removeOne(connection);
    connection->deleteLater();
}

// The entry goes before the signal, so a handler already sees the lower Count() and may reuse the
// id.
void Connections::ConnectionClosed(qint16 connectId) {
    Remove(QString::number(connectId));
    emit Disconnected(connectId);
}

void Connections::TearDownAll() {
    QList<QPointer<Connection>> all;
    for (Connection* connection : entries_)
        all.append(connection);
    // A QPointer turns null if a handler run by an earlier TearDown destroys a later connection.
    for (const QPointer<Connection>& connection : all) {
        if (connection)
            connection->TearDown();
    }
    parent_ = nullptr;
}

} // namespace strovel::remote
