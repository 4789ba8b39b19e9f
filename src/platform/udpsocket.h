#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

namespace strovel {

// A UDP socket control bound to one local address and port. Reads never wait: a read with
// nothing waiting gives nothing at once. When a peer is set, datagrams from any other
// address are read away and dropped, so only the unit's datagrams reach the caller.
class UdpSocket : public QObject {
    Q_OBJECT
public:
    explicit UdpSocket(QObject* parent = nullptr);

    // Binds to the local address and port; false (with errorNumber/errorText set) when it cannot.
    bool bind(const QHostAddress& local, quint16 port);
    void close();
    bool isBound() const { return socket_.state() == QAbstractSocket::BoundState; }
    QHostAddress localAddress() const { return socket_.localAddress(); }
    quint16 localPort() const { return socket_.localPort(); }

    // The only address datagrams are taken from; a null address takes every sender.
    void setPeer(const QHostAddress& peer) {
        peer_ = peer;
        acceptNone_ = false;
    }
    // Takes no datagram from anyone until a peer is set again.
    void acceptNone() {
        peer_ = QHostAddress();
        acceptNone_ = true;
    }
    QHostAddress peer() const { return peer_; }

    // Reads the next waiting datagram; false at once when none waits (or it came from elsewhere).
    bool read(QByteArray& datagram, QHostAddress* sender = nullptr);
    // Waits at most ms milliseconds for a datagram to wait; never lets other events run.
    bool waitForDatagram(int ms);
    // Drops every datagram waiting.
    void drain();
    // Sends one datagram; false when it could not be handed to the network.
    bool send(const QByteArray& datagram, const QHostAddress& to, quint16 port);

    // Appends every datagram sent and read to the file (empty: no trace), each on a new line
    // after "Sent: " or "Recv: ", as hexadecimal bytes with the peer's address and port.
    void setTraceFile(const QString& path) { traceFile_ = path; }

    int errorNumber() const { return errorNumber_; }
    QString errorText() const { return errorText_; }

signals:
    // A datagram waits (raised from the event loop).
    void received();

private:
    QUdpSocket socket_;
    void Trace(const char* mark, const QByteArray& datagram, const QHostAddress& address, quint16 port);

    QHostAddress peer_;
    bool acceptNone_ = false;
    QString traceFile_;
    int errorNumber_ = 0;
    QString errorText_;
};

} // namespace strovel
