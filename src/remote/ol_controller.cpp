/*
 * Joins the host to its TCP connections. A socket accepted in OnAccept or opened by Connect
 * becomes an entry in connections_, whose signals are traced and raised again for the host.
 * Outgoing calls go the other way, from an id to its Connection, and an unknown id ends the call
 * there. Both routes share one id counter, and mode_ decides which is open: Connect works only in
 * client mode, Listen only outside it. Connect and Listen report failure by throwing, while a peer
 * that cannot be accepted is only traced.
 */
#include "remote/ol_controller.h"

#include "remote/connection.h"
#include "remote/connection_ids.h"
#include "remote/trace_log.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace strovel {

using namespace remote;

namespace {

const QString kModule = QStringLiteral("OlController");
constexpr int kListenBacklog = 256;

// Picks the letter by thresholds, not by exact match, so a level above TraceInfo and up to
// TraceDebug gives "D" and anything higher gives "X".
void Trace(qint16 level, const QString& procedure, const QString& text) {
    static const QString letters[] = {QStringLiteral("E"), QStringLiteral("W"), QStringLiteral("I"),
                                      QStringLiteral("D"), QStringLiteral("X")};
    const int index = level <= TraceError ? 0 : level <= TraceWarning ? 1 : level <= TraceInfo ? 2
                                                : level <= TraceDebug ? 3 : 4;
    WriteTraceLine(level, letters[index], kModule, procedure, text);
}

} // namespace

OlController::OlController(QObject* parent) : QObject(parent) {
    const QString procedure = QStringLiteral("UserControl_Initialize");
    Trace(TraceDebug, procedure, QStringLiteral("declaring variables and data types"));
    Trace(TraceDump, procedure, QStringLiteral("creating variable collection"));
    Trace(TraceDump, procedure, QStringLiteral("creating connections collection"));
    connections_ = new Connections(this);
    connections_->SetParent(this);
    connect(connections_, &Connections::Connected, this, &OlController::RelayConnected);
    // The relays write their trace line before they emit, so it stands ahead of whatever the
    // host's handler causes to be traced in turn.
    connect(connections_, &Connections::Disconnected, this, [this](qint16 id) {
        Trace(TraceInfo, QStringLiteral("Control"), QStringLiteral("Connection [%1] closed").arg(id));
        emit Disconnected(id);
    });
    connect(connections_, &Connections::Start, this, [this](qint16 id, int command) {
        Trace(TraceDebug, QStringLiteral("m_Connections_Start"),
              QStringLiteral("Command %1 started  on connection %2").arg(command).arg(id));
        emit Start(id, command);
    });
    connect(connections_, &Connections::Parameter, this, [this](qint16 id, qint16 variableId, const QVariant& value) {
        Trace(TraceDebug, QStringLiteral("m_Connections_Parameter"),
              QStringLiteral("Parameter id=%1 on connection %2").arg(variableId).arg(id));
        emit Parameter(id, variableId, value);
    });
    connect(connections_, &Connections::Finish, this, [this](qint16 id) {
        Trace(TraceDebug, QStringLiteral("m_Connections_Finish"),
              QStringLiteral("Command finished on connection %1").arg(id));
        emit Finish(id);
    });
    Trace(TraceDump, procedure, QStringLiteral("creating dartsock daemon instance"));
    daeManager_ = new QTcpServer(this);
    // Room in the kernel's queue for a burst of peers connecting at once (Qt's default holds 50): a
    // connect the queue cannot hold would wait for the kernel's retry, a second or more.
    daeManager_->setListenBacklogSize(kListenBacklog);
    connect(daeManager_, &QTcpServer::newConnection, this, &OlController::OnAccept);
    connect(daeManager_, &QTcpServer::acceptError, this, &OlController::OnListenerError);
    // The text serves the AllowedPeers property and the parsed list serves OnAccept, so the two
    // have to be changed together.
    allowedPeers_ = QStringLiteral("127.0.0.1");
    allowList_.Set(allowedPeers_);
    Trace(TraceDump, procedure, QStringLiteral("finished initialize"));
}

// Tears down here because QObject deletes its children only after variables_ and the other members
// are gone. An exception leaving a destructor would end the program, so whatever is thrown stops
// here.
OlController::~OlController() {
    Trace(TraceDump, QStringLiteral("UserControl_Terminate"), QStringLiteral("tearing down connections"));
    try {
        connections_->TearDownAll();
    } catch (...) {
    }
}

int OlController::GetVariableType(qint16 id) { return variables_.Item(id).DataType; }

// The connection is looked up only to trace its peer. If the id has already left the collection,
// the address is blank but Connected is still raised.
void OlController::RelayConnected(qint16 id) {
    QString peer;
    if (Connection* connection = connections_->Find(QString::number(id))) {
        const QTcpSocket* tcp = connection->Tcp();
        peer = QStringLiteral("%1:%2").arg(PeerAllowList::Normalized(tcp->peerAddress()).toString()).arg(tcp->peerPort());
    }
    const QString direction = mode_ == ClientSingleConnection ? QStringLiteral("to") : QStringLiteral("from");
    Trace(TraceInfo, QStringLiteral("Control"), QStringLiteral("Connection [%1] established %2 %3").arg(id).arg(direction, peer));
    emit Connected(id);
}

// Continues from the last id given out, so a closed connection's id is not reused at once: after
// 5, with 6 still in use, the next is 7, and after 32767 the search restarts at 1. When no id is
// free it throws before the counter changes.
qint16 OlController::NextConnectionId() {
    const qint16 id = NextFreeConnectionId(
        connectionCounter_, [this](qint16 candidate) { return connections_->Exists(QString::number(candidate)); });
    if (id == 0)
        throw OverflowError();
    connectionCounter_ = id;
    return id;
}

// The id is looked up as the full int, so 70000 matches no key instead of wrapping round to
// connection 4464. Only the command is narrowed, after the trace has recorded it as given.
void OlController::BeginCommand(int connectId, int command) {
    Connection* connection = connections_->Find(QString::number(connectId));
    if (!connection)
        return;
    Trace(TraceDebug, QStringLiteral("BeginCommand"),
          QStringLiteral("Command %1 sent on connection %2").arg(command).arg(connectId));
    connection->BeginCommand(NarrowTo16(command));
}

// ValueText only shapes the trace line; the connection receives the QVariant itself.
void OlController::AddParameter(int connectId, int id, const QVariant& value) {
    Connection* connection = connections_->Find(QString::number(connectId));
    if (!connection)
        return;
    Trace(TraceDebug, QStringLiteral("AddParameter"),
          QStringLiteral("Parameter id=%1 val=%2 sent on connection %3").arg(id).arg(ValueText(value)).arg(connectId));
    connection->AddParameter(NarrowTo16(id), value);
}

void OlController::EndCommand(int connectId) {
    Connection* connection = connections_->Find(QString::number(connectId));
    if (!connection)
        return;
    Trace(TraceDebug, QStringLiteral("EndCommand"), QStringLiteral("Command finish sent on connection %1").arg(connectId));
    connection->EndCommand();
}

// Returns 0 outside client mode or while a connection exists; real ids start at 1, so 0 cannot be
// mistaken for one. A failure keeps its error number, but its description is replaced by one
// naming the remote address.
int OlController::Connect() {
    if (mode_ != ClientSingleConnection || connections_->Count() > 0)
        return 0;
    const QString procedure = QStringLiteral("Connect");
    const QString failure = QStringLiteral("unable to connect to ") + remoteAddress_;
    Trace(TraceDump, procedure, QStringLiteral("creating new connection"));
    qint16 id = 0;
    try {
        id = NextConnectionId();
    } catch (const OlControllerError& e) {
        throw OlControllerError(e.number(), failure);
    }
    Connection* connection = nullptr;
    try {
        connection = connections_->Add(id);
        Trace(TraceInfo, procedure, QStringLiteral("Connecting to %1:%2").arg(remoteAddress_).arg(remotePort_));
        // Every TCP port is reachable: the port is not narrowed to 16 signed bits.
        if (remotePort_ < 0 || remotePort_ > 65535)
            throw OverflowError();
        connection->Connect(remoteAddress_, remotePort_, QString(), QStringLiteral("0"));
    } catch (const OlControllerError& e) {
        // Null when Add itself threw. Otherwise the failed connection must leave the collection,
        // or the Count() test at the top would turn away the next Connect.
        if (connection)
            connection->TearDown();
        throw OlControllerError(e.number(), failure);
    }
    Trace(TraceDebug, procedure, QStringLiteral("Connected to %1:%2").arg(remoteAddress_).arg(remotePort_));
    return id;
}

void OlController::Disconnect(int connectId) {
    const QString procedure = QStringLiteral("Disconnect");
    if (connectId == -1) {
        Trace(TraceInfo, procedure, QStringLiteral("Disconnecting all clients"));
        // The count is taken once, so three connections mean at most three turns even if a handler
        // adds more meanwhile. Each turn takes the first entry because TearDown removes it, and
        // the null test covers handlers that emptied the list early.
        for (int n = connections_->Count(); n > 0; --n) {
            if (Connection* first = connections_->First())
                first->TearDown();
        }
        return;
    }
    if (Connection* connection = connections_->Find(QString::number(connectId))) {
        Trace(TraceInfo, procedure, QStringLiteral("Disconnecting client [%1]").arg(connectId));
        connection->TearDown();
    }
}

// Listens on LocalPort, on LocalAddress when one is set; on failure gives the socket error number.
bool OlController::ListenOnLocalEndpoint(long& error) {
    // Text that is not an IP address gives a null QHostAddress, reported as 12001 like a port
    // outside 0 to 65535. This is tested before the close below, so bad settings leave a running
    // listener alone.
    const QHostAddress address = localAddress_.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(localAddress_);
    if (address.isNull() || localPort_ < 0 || localPort_ > 65535) {
        error = 12001;
        return false;
    }
    // QTcpServer refuses to listen while it is already listening. If the new attempt then fails,
    // the old endpoint is closed too.
    if (daeManager_->isListening())
        daeManager_->close();
    if (daeManager_->listen(address, static_cast<quint16>(localPort_)))
        return true;
    error = daeManager_->serverError() == QAbstractSocket::SocketAccessError
                ? 10013
                : Connection::SocketErrorNumber(daeManager_->serverError());
    return false;
}

void OlController::Listen() {
    if (mode_ == ClientSingleConnection)
        return;
    const QString procedure = QStringLiteral("Listen");
    Trace(TraceDebug, procedure, QStringLiteral("Listening on %1:%2").arg(localAddress_).arg(localPort_));
    long error = 0;
    if (ListenOnLocalEndpoint(error))
        return;
    Trace(TraceError, procedure, QStringLiteral("Listen failed daemon error %1").arg(error));
    // The trace above keeps the raw number, since several causes merge here: 10013, for example,
    // has no case and becomes ConnectionFailed with "Listen failed".
    switch (error) {
    case 10048:
        throw OlControllerError(ConnectionInUse, QStringLiteral("Another program is using this socket"));
    case 10050:
        throw OlControllerError(ConnectionFailed, QStringLiteral("Network is down"));
    case 10055:
        throw OlControllerError(OutOfResources, QStringLiteral("No resources to listen"));
    case 12001:
        throw OlControllerError(InvalidParameter, QStringLiteral("Invalid parameter"));
    default:
        throw OlControllerError(ConnectionFailed, QStringLiteral("Listen failed"));
    }
}

// Ends only the listening; connections already accepted stay open.
void OlController::StopListen() {
    // Closing a listener cannot fail here, so the busy and internal-error reports never arise.
    daeManager_->close();
}

void OlController::OnAccept() {
    const QString procedure = QStringLiteral("daeManager_Accept");
    // One signal may stand for several waiting peers, so the queue is drained. Listening is tested
    // again each turn because the single-connection branch below, or a host handler run by
    // Announce, may have closed the listener.
    while (daeManager_->isListening() && daeManager_->hasPendingConnections()) {
        Trace(TraceDump, procedure, QStringLiteral("connection requested"));
        QTcpSocket* pending = daeManager_->nextPendingConnection();
        if (!pending)
            return;
        const auto refuse = [pending] {
            pending->abort();
            pending->deleteLater();
        };
        const QString peer = PeerAllowList::Normalized(pending->peerAddress()).toString();
        // The allow-list comes before the slot test, so a peer outside it is refused for that
        // reason even when no slot is free.
        if (!allowList_.Allows(pending->peerAddress())) {
            Trace(TraceWarning, procedure,
                  QStringLiteral("connection from %1:%2 refused, not an allowed peer").arg(peer).arg(pending->peerPort()));
            refuse();
            continue;
        }
        // Client mode matches neither branch, so a peer still queued after a switch to it is
        // refused.
        if (!(mode_ == ServerMultiConnection || (mode_ == ServerSingleConnection && connections_->Count() == 0))) {
            Trace(TraceWarning, procedure, QStringLiteral("connection refused no slots available"));
            refuse();
            continue;
        }
        Connection* connection = nullptr;
        try {
            const qint16 id = NextConnectionId();
            Trace(TraceDebug, procedure, QStringLiteral("satisfying request with connection %1").arg(id));
            connection = connections_->Add(id);
            connection->Adopt(pending);
        } catch (const OlControllerError& e) {
            // A failure costs only this peer: its socket is dropped and the loop goes on to the
            // next one.
            Trace(TraceError, procedure, QStringLiteral("Error %1  %2").arg(e.number()).arg(e.description().left(30)));
            refuse();
            continue;
        }
        // A single-connection server stops listening once it has its connection; a multi-connection
        // server keeps listening on the same endpoint.
        if (mode_ == ServerSingleConnection)
            daeManager_->close();
        // Comes last because it raises Connected, and the host may answer at once with commands or
        // Disconnect on this id. The entry and the listener's state must be settled by then, and
        // nothing afterwards uses the pointer.
        connection->Announce();
    }
}

// Called from the server's signal, not from a host call that could catch an exception, so the
// error is only traced and the listener is left as it is.
void OlController::OnListenerError() {
    Trace(TraceError, QStringLiteral("daeManager_Error"),
          QStringLiteral("Error %1  %2")
              .arg(Connection::SocketErrorNumber(daeManager_->serverError()))
              .arg(daeManager_->errorString().left(30)));
}

} // namespace strovel
