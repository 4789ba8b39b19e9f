#pragma once

#include "remote/command_processor.h"

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

namespace strovel::remote {

class Connections;

// One TCP connection of the control to one peer, accepted or connected out. It sends the
// commands its processor builds, feeds every received byte to the processor and reports the
// processor's notifications and the socket's changes to its collection with its connection id.
class OLCONTROLLER_EXPORT Connection : public QObject, public CommandSink {
    Q_OBJECT

public:
    explicit Connection(QObject* owner = nullptr);
    ~Connection() override;

    QString Key() const { return key_; }
    void SetKey(const QString& key) { key_ = key; }
    Connections* Parent() const { return parent_; }
    void SetParent(Connections* parent) { parent_ = parent; }
    bool Connected() const { return connected_; }
    QTcpSocket* Tcp() const { return tcp_; }
    long TcpError() const { return tcpError_; }

    // Takes over a socket the listener has accepted; Announce then reports it connected and
    // parses whatever it holds already.
    void Adopt(QTcpSocket* socket) { Attach(socket); }
    void Announce();

    void BeginCommand(qint16 command) { processor_.BeginCommand(command); }
    void AddParameter(qint16 id, const QVariant& value) { processor_.AddParam(id, value); }
    void EndCommand();

    // Connects to the peer and waits, pumping events, at most 5 seconds; throws ConnectionFailed
    // or ConnectionTimeout.
    void Connect(const QString& remoteAddress, int remotePort, const QString& localAddress,
                 const QString& localPort);
    void Disconnect();
    // Orderly end: closes a connected socket with bounded waits and leaves the collection.
    void TearDown();

    int GetVariableType(qint16 id) override;

    // The text of a socket error number as the trace writes it.
    static QString ErrorText(long number);
    // The socket error number that stands for a Qt socket error.
    static long SocketErrorNumber(QAbstractSocket::SocketError error);

private:
    void ProcessorStart(int command) override;
    void ProcessorParameter(int id, const QVariant& value) override;
    void ProcessorFinish() override;
    void ProcessorStreamFault(const QString& reason) override;

    void Attach(QTcpSocket* socket);
    void OnReceive();
    void OnState(QAbstractSocket::SocketState state);
    void OnError(QAbstractSocket::SocketError error);
    void OnSent();
    qint16 ConnectId() const;
    int SocketState() const;
    // Tells the collection this connection is gone; once per connection.
    void NotifyClosed();

    QString key_;
    Connections* parent_ = nullptr;
    bool connected_ = false;
    bool closeNotified_ = false;
    long tcpError_ = 0;
    CommandProcessor processor_;
    QPointer<QTcpSocket> tcp_;
};

} // namespace strovel::remote
