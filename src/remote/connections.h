#pragma once

#include "remote/remote_types.h"

#include <QList>
#include <QObject>
#include <QVariant>

namespace strovel::remote {

class Connection;

// What the collection's owner gives the connections: the registered type of a variable id.
class ConnectionsOwner {
public:
    virtual ~ConnectionsOwner() = default;
    // Throws VariableNotFound for an id that is not registered.
    virtual int GetVariableType(qint16 id) = 0;
};

// The control's live connections keyed by the decimal text of their id, in the order they came.
// Every notification of every connection leaves it as one event carrying the connection id.
class OLCONTROLLER_EXPORT Connections : public QObject {
    Q_OBJECT

public:
    explicit Connections(QObject* owner = nullptr) : QObject(owner) {}

    ConnectionsOwner* Parent() const { return parent_; }
    void SetParent(ConnectionsOwner* parent) { parent_ = parent; }

    // Creates a connection with that id; an id in use fails with the duplicate-key error.
    Connection* Add(qint16 index);
    // The connection with that key, or nullptr.
    Connection* Find(const QString& key) const;
    bool Exists(const QString& key) const { return Find(key) != nullptr; }
    Connection* First() const { return entries_.isEmpty() ? nullptr : entries_.first(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    // Removes the connection with that key; an absent one is ignored. The connection object is
    // released once control returns to the event loop, so its own handlers may run on.
    void Remove(const QString& key);

    void RaiseStart(qint16 connectId, int command) { emit Start(connectId, command); }
    void RaiseParameter(qint16 connectId, qint16 id, const QVariant& value) { emit Parameter(connectId, id, value); }
    void RaiseFinish(qint16 connectId) { emit Finish(connectId); }
    void RaiseConnected(qint16 connectId) { emit Connected(connectId); }
    // Removes the connection (if still present) and raises Disconnected.
    void ConnectionClosed(qint16 connectId);

    // Tears every connection down, each once, although they leave the collection on the way.
    void TearDownAll();

signals:
    void Start(qint16 index, int command);
    void Parameter(qint16 index, qint16 id, const QVariant& value);
    void Finish(qint16 index);
    void Connected(qint16 index);
    void Disconnected(qint16 index);

private:
    ConnectionsOwner* parent_ = nullptr;
    QList<Connection*> entries_;
};

} // namespace strovel::remote
