/*
 * Carries datagrams over one QUdpSocket, which must be bound before anything is read, awaited or
 * sent. Arrival is signalled through the event loop, while a caller that cannot return to it
 * blocks in poll and then reads. Datagrams that pass the sender filter, and those about to be
 * sent, go through the optional hex trace.
 */
#include "platform/udpsocket.h"

#include <QFile>
#include <QNetworkDatagram>

#include <poll.h>

namespace strovel {

UdpSocket::UdpSocket(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpSocket::received);
}

bool UdpSocket::bind(const QHostAddress& local, quint16 port) {
    // A bound socket must be released first, since QUdpSocket binds only from the unconnected
    // state.
    close();
    if (socket_.bind(local, port, QAbstractSocket::DontShareAddress)) {
        errorNumber_ = 0;
        errorText_.clear();
        return true;
    }
    errorNumber_ = static_cast<int>(socket_.error());
    errorText_ = socket_.errorString();
    return false;
}

void UdpSocket::close() {
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
}

bool UdpSocket::read(QByteArray& datagram, QHostAddress* sender) {
    datagram.clear();
    if (!isBound() || !socket_.hasPendingDatagrams()) return false;
    QNetworkDatagram d = socket_.receiveDatagram();
    if (!d.isValid()) return false;
    // The datagram has already left the queue here, so a refused one is lost and false does not
    // mean that the queue is empty.
    if (acceptNone_) return false;
    // Tolerant conversion lets an IPv4 peer match a sender reported in IPv4-mapped IPv6 form.
    if (!peer_.isNull() && !d.senderAddress().isEqual(peer_, QHostAddress::TolerantConversion)) return false;
    datagram = d.data();
    if (sender) *sender = d.senderAddress();
    Trace("Recv: ", datagram, d.senderAddress(), quint16(d.senderPort()));
    return true;
}

bool UdpSocket::waitForDatagram(int ms) {
    if (!isBound()) return false;
    if (socket_.hasPendingDatagrams()) return true;
    pollfd fd{static_cast<int>(socket_.socketDescriptor()), POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the clamp to 0; poll also wakes on
    // socket errors, so the queue is checked again.
    return ::poll(&fd, 1, std::max(ms, 0)) > 0 && socket_.hasPendingDatagrams();
}

void UdpSocket::drain() {
    while (isBound() && socket_.hasPendingDatagrams())
        socket_.receiveDatagram();
}

bool UdpSocket::send(const QByteArray& datagram, const QHostAddress& to, quint16 port) {
    if (!isBound()) return false;
    Trace("Sent: ", datagram, to, port);
    // A failed write gives -1, which matches no size; an empty datagram succeeds with 0.
    return socket_.writeDatagram(datagram, to, port) == datagram.size();
}

void UdpSocket::Trace(const char* mark, const QByteArray& datagram, const QHostAddress& address, quint16 port) {
    if (traceFile_.isEmpty()) return;
    QFile file(traceFile_);
    if (!file.open(QIODevice::Append)) return;
    file.write("\n");
    file.write(mark);
    file.write(datagram.toHex(' ').toUpper());
    file.write(QStringLiteral(" (%1:%2)").arg(address.toString()).arg(port).toUtf8());
}

} // namespace strovel
