/*
 * Ties one TCP socket to one CommandProcessor: received bytes go through the parser and come back
 * as sink calls, which are passed to parent_ under the connection's number. Connect and TearDown
 * wait by running the event loop until the socket's reports change connected_ or tcpError_, so
 * other handlers can run in the middle of them. Closing, aborting and socket errors meet in
 * NotifyClosed, which tells the parent once. TearDown comes last, since it cuts the ties to the
 * processor and the parent.
 */
#include "remote/connection.h"

#include "remote/connections.h"
#include "remote/trace_log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace strovel::remote {

namespace {

const QString kModule = QStringLiteral("Connection");
constexpr int kConnectWaitMs = 5000;
constexpr int kCloseWaitMs = 4000;
constexpr int kAbortWaitMs = 1000;

const QString kStateNames[6] = {QStringLiteral("closed"), QStringLiteral("connecting"), QStringLiteral("connected"),
                                QStringLiteral("closing"), QString(), QString()};

// Waits for the condition while the socket's reports keep arriving; bounded by the time given.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick; // wakes the wait below at least every few milliseconds
    tick.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Writes hexadecimal without padding and a colon after each byte: the bytes 0 and 255 give
// "[0:FF:]".
QString Dump(const char* data, qint64 count) {
    QString text = QStringLiteral("[");
    for (qint64 i = 0; i < count; ++i)
        text += QString::number(static_cast<unsigned char>(data[i]), 16).toUpper() + QLatin1Char(':');
    return text + QLatin1Char(']');
}

} // namespace

Connection::Connection(QObject* owner) : QObject(owner) {
    WriteDumpLine(kModule, QStringLiteral("Class_Initialize"), QStringLiteral("creating dependant objects"));
    processor_.SetParent(this);
    // Gives Connect a socket to work with from the start; a later Attach, as for an accepted one,
    // replaces it.
    Attach(new QTcpSocket(this));
}

Connection::~Connection() {
    WriteDumpLine(kModule, QStringLiteral("Class_Terminate"), QStringLiteral("destroying connection ") + key_);
    if (tcp_ && tcp_->state() == QAbstractSocket::ClosingState) {
        // Let a socket that is still sending its last bytes finish on its own, within a bound.
        QTcpSocket* socket = tcp_;
        // Cut first, so that no later report of the socket reaches an object that is being
        // destroyed.
        socket->disconnect(this);
        // As a child the socket would be deleted together with this object; without a parent it
        // lives on and has to delete itself.
        socket->setParent(nullptr);
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the call is dropped when the socket was deleted
        // earlier.
        QTimer::singleShot(kCloseWaitMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void Connection::Attach(QTcpSocket* socket) {
    if (tcp_)
        tcp_->deleteLater();
    tcp_ = socket;
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QIODevice::readyRead, this, &Connection::OnReceive);
    connect(socket, &QAbstractSocket::stateChanged, this, &Connection::OnState);
    connect(socket, &QAbstractSocket::errorOccurred, this, &Connection::OnError);
    connect(socket, &QIODevice::bytesWritten, this, &Connection::OnSent);
}

void Connection::Announce() {
    // The accepted socket is connected already; report the change it made before we held it.
    OnState(tcp_->state());
    // Bytes that arrived before Attach connected readyRead raised no signal here, so they are
    // fetched by hand.
    if (tcp_->bytesAvailable() > 0)
        OnReceive();
}

qint16 Connection::ConnectId() const { return static_cast<qint16>(key_.toInt()); }

// The result indexes kStateNames and has to stay within 0 to 5. Name lookup and connecting share
// 1; 2, connected, is the one value with which messages are sent and bytes parsed.
int Connection::SocketState() const {
    if (!tcp_)
        return 0;
    switch (tcp_->state()) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return 1;
    case QAbstractSocket::ConnectedState:
        return 2;
    case QAbstractSocket::ClosingState:
        return 3;
    case QAbstractSocket::BoundState:
        return 4;
    case QAbstractSocket::ListeningState:
        return 5;
    }
    return 0;
}

QString Connection::ErrorText(long number) {
    switch (number) {
    case 10048: return QStringLiteral("remote address/port in use");
    case 10049: return QStringLiteral("remote address not available");
    case 10050: return QStringLiteral("network is down");
    case 10051: return QStringLiteral("network is unreachable");
    case 10055: return QStringLiteral("no buffer space for this connection");
    case 10060: return QStringLiteral("timeout reached");
    case 10061: return QStringLiteral("connection refused by remote target");
    case 10093: return QStringLiteral("nonnection not initialized");
    case 11001: return QStringLiteral("no such host");
    case 11002: return QStringLiteral("try again");
    case 11004: return QStringLiteral("no Data");
    case 11103: return QStringLiteral("connection aborted, resources released");
    case 12001: return QStringLiteral("remote address/name invalid");
    case 12002: return QStringLiteral("remote port out of bounds");
    case 12011: return QStringLiteral("connection busy");
    default: return QStringLiteral("generic error %1 from socket").arg(number);
    }
}

// Turns Qt's errors into the numbers that ErrorText takes. 10054 and the fallback 10053 have no
// text of their own there and come out as the generic one.
long Connection::SocketErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 12001;
    case QAbstractSocket::TemporaryError: return 11002;
    default: return 10053;
    }
}

void Connection::EndCommand() {
    const QString procedure = QStringLiteral("EndCommand");
    const QByteArray message = processor_.EndCommand();
    // Without a connection the finished message is dropped, and a failed write ends in the log
    // alone; neither reaches the caller as an error.
    if (SocketState() != 2)
        return;
    if (tcp_->write(message) < 0) {
        WriteErrorLine(kModule, procedure,
                       QStringLiteral("Error during send ") + ErrorText(SocketErrorNumber(tcp_->error())));
        return;
    }
    // The socket has taken the bytes but may still hold them; OnSent logs their actual transfer.
    WriteDumpLine(kModule, procedure,
                  QStringLiteral("Transmitted on connection %1[%2bytes]").arg(key_).arg(message.size()));
}

void Connection::OnReceive() {
    const QString procedure = QStringLiteral("tcpConnections_Receive");
    // The chunks need not match messages: the parser keeps a half-read field between calls, so a
    // message may span several reads or share one.
    char buffer[CommandProcessor::kBufferSize];
    while (tcp_ && tcp_->bytesAvailable() > 0) {
        const qint64 count = tcp_->read(buffer, sizeof buffer);
        if (count <= 0)
            return;
        WriteDumpLine(kModule, procedure, QStringLiteral("Received on connection %1[%2bytes]").arg(key_).arg(count));
        WriteDumpLine(kModule, procedure, Dump(buffer, count));
        if (SocketState() != 2) {
            WriteDumpLine(kModule, procedure, QStringLiteral("ignoring anymore recieved data, connection closing"));
            // Keeps reading, so that the socket is emptied although nothing is parsed any more.
            continue;
        }
        // False means that the stream faulted or the parser lost its parent, and the rest cannot
        // be used in either case.
        if (!processor_.ParseStream(buffer, count))
            return;
    }
}

void Connection::ProcessorStreamFault(const QString& reason) {
    // The stream cannot be followed past this point: end this connection only.
    WriteErrorLine(kModule, QStringLiteral("tcpConnections_Receive"),
                   QStringLiteral("Closing connection %1, %2").arg(key_, reason));
    // Drops the socket without waiting; the state change this raises leads through OnState to the
    // close report.
    if (tcp_)
        tcp_->abort();
}

void Connection::OnState(QAbstractSocket::SocketState) {
    // Asks the socket itself instead of using the argument, so the log and the tests below work
    // with the numbers of SocketState.
    const int state = SocketState();
    WriteDumpLine(kModule, QStringLiteral("Tcp_State"),
                  QStringLiteral("State change tcp(%1) to %2").arg(key_, kStateNames[state]));
    const bool wasConnected = connected_;
    connected_ = state == 2;
    // What the parent's handlers throw stops here, as Qt does not support exceptions leaving a
    // slot.
    try {
        if (state == 2 && parent_)
            parent_->RaiseConnected(ConnectId());
        else if (state == 3 || (state == 0 && wasConnected)) // an abort skips the closing state
            NotifyClosed();
    } catch (...) {
    }
}

void Connection::OnError(QAbstractSocket::SocketError error) {
    const long number = SocketErrorNumber(error);
    WriteDumpLine(kModule, QStringLiteral("m_Tcp_Error"), QStringLiteral("Error raised from tcp %1").arg(number));
    // Ends the waits in Connect and TearDown, and stays set until the next Connect.
    tcpError_ = number;
    // A peer that closes its end is not a failure: the closing state that follows reports it.
    if (connected_ && error != QAbstractSocket::RemoteHostClosedError) {
        try {
            NotifyClosed();
        } catch (...) {
        }
    }
}

void Connection::OnSent() {
    WriteDumpLine(kModule, QStringLiteral("Tcp_Send"), QStringLiteral("Data sent from connection ") + key_);
}

void Connection::NotifyClosed() {
    if (closeNotified_ || !parent_)
        return;
    // Marked before the call, so that a handler which leads back here, for instance through
    // TearDown, does not announce the close twice.
    closeNotified_ = true;
    parent_->ConnectionClosed(ConnectId());
}

// Returns only when connected and throws ConnectionFailed or ConnectionTimeout otherwise. It can
// hold the caller for about five seconds, during which events go on being handled.
void Connection::Connect(const QString& remoteAddress, int remotePort, const QString& localAddress,
                         const QString& localPort) {
    const QString procedure = QStringLiteral("Connect");
    tcpError_ = 0;
    long callError = 0;
    // Checked before the cast to quint16 below, where 65536 would become 0. With a local address
    // given, an empty local port reads as 0, which lets the system choose one.
    if (remotePort <= 0 || remotePort > 65535)
        callError = 12002;
    else if (!localAddress.isEmpty() && !tcp_->bind(QHostAddress(localAddress), qMax(0, localPort.toInt())))
        callError = SocketErrorNumber(tcp_->error());
    if (callError != 0) {
        WriteErrorLine(kModule, procedure, QStringLiteral("Error during connect,  ") + ErrorText(callError));
        throw OlControllerError(ConnectionFailed, QStringLiteral("Connection error %1").arg(tcpError_));
    }
    // Only starts the attempt; its outcome arrives through OnState or OnError during the wait.
    tcp_->connectToHost(remoteAddress, static_cast<quint16>(remotePort));
    WriteDebugLine(kModule, procedure,
                   QStringLiteral("%1:%2 connecting to remote %3:%4")
                       .arg(tcp_->localAddress().toString())
                       .arg(tcp_->localPort())
                       .arg(remoteAddress)
                       .arg(remotePort));
    PumpUntil([this] { return connected_ || tcpError_ != 0; }, kConnectWaitMs);
    // Looked at before tcpError_, so an established connection counts even if an error was noted
    // on the way.
    if (connected_)
        return;
    if (tcpError_ != 0) {
        WriteErrorLine(kModule, procedure, QStringLiteral("Error during connect - tcp error %1").arg(tcpError_));
        throw OlControllerError(ConnectionFailed, QStringLiteral("Connection error %1").arg(tcpError_));
    }
    WriteErrorLine(kModule, procedure, QStringLiteral("Error during connect - timeout reached"));
    throw OlControllerError(ConnectionTimeout, QStringLiteral("Connection timeout"));
}

void Connection::Disconnect() {
    WriteDebugLine(kModule, QStringLiteral("Disconnect"), QStringLiteral("Closing socket for connection ") + key_);
    // Bytes still waiting are sent first, so the socket may be closing for a while after this
    // returns; TearDown adds the wait for that.
    if (tcp_)
        tcp_->disconnectFromHost();
    WriteDumpLine(kModule, QStringLiteral("Disconnect"), QStringLiteral("Connection closed"));
}

// Ends the connection in stages: an orderly close with up to four seconds to complete, then an
// abort with one more second for its reports, then the release from the parent.
void Connection::TearDown() {
    const QString procedure = QStringLiteral("TearDown");
    WriteDumpLine(kModule, procedure, QStringLiteral("tearing down connection ") + key_);
    if (connected_) {
        Disconnect();
        WriteDebugLine(kModule, procedure, QStringLiteral("Waiting for socket close"));
        const auto closed = [this] { return !connected_ || tcpError_ != 0; };
        if (!PumpUntil(closed, kCloseWaitMs)) {
            WriteWarningLine(kModule, procedure, QStringLiteral("Close past timeout, aborting connection"));
            if (tcp_)
                tcp_->abort();
            WriteDebugLine(kModule, procedure, QStringLiteral("processing any outstanding data"));
            PumpUntil(closed, kAbortWaitMs);
        }
        try {
            // Covers a close that no socket report has announced; after an earlier announcement it
            // does nothing.
            NotifyClosed();
        } catch (...) {
        }
    } else if (tcp_ && tcp_->state() != QAbstractSocket::UnconnectedState) {
        // A connect still under way must not complete into a connection that is gone.
        tcp_->abort();
    }
    // Bytes that still arrive are no longer parsed, since ParseStream stops without a parent.
    processor_.SetParent(nullptr);
    if (parent_)
        parent_->Remove(key_);
    // From here on the sink methods find no parent and pass nothing on.
    parent_ = nullptr;
}

// Without a parent each id counts as unregistered, an error ParseVariable already answers by
// skipping the parameter.
int Connection::GetVariableType(qint16 id) {
    if (!parent_ || !parent_->Parent())
        throw OlControllerError(VariableNotFound, QStringLiteral("Variable %1 not registered").arg(id));
    return parent_->Parent()->GetVariableType(id);
}

void Connection::ProcessorStart(int command) {
    try {
        if (parent_)
            parent_->RaiseStart(ConnectId(), command);
    } catch (...) {
    }
}

// A handler's exception must not get through: ParseVariable would miss its EndParameter call,
// leaving the parser in WaitValue with the value not taken off remaining_. The cast loses nothing,
// as ids above 32767 never come this far.
void Connection::ProcessorParameter(int id, const QVariant& value) {
    try {
        if (parent_)
            parent_->RaiseParameter(ConnectId(), static_cast<qint16>(id), value);
    } catch (...) {
    }
}

void Connection::ProcessorFinish() {
    try {
        if (parent_)
            parent_->RaiseFinish(ConnectId());
    } catch (...) {
    }
}

} // namespace strovel::remote
