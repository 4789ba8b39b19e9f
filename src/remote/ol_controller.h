#pragma once

#include "remote/connections.h"
#include "remote/peer_allow_list.h"
#include "remote/remote_types.h"
#include "remote/variables.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QTcpServer;

namespace strovel {

// The remote-control endpoint. It listens for TCP peers (server modes) or connects to one
// (client mode), speaks the framed command protocol with typed parameters, keeps the host's
// registered variables and writes a trace file. Peers' commands reach the host as the signals
// Start, Parameter and Finish; the host answers with BeginCommand, AddParameter and EndCommand
// on the same connection id. Everything runs on the thread that owns the control.
//
// Failures reported to the host are thrown as OlControllerError (number, source, description).
// Only peers on the allow-list are accepted (by default the loopback address only).
class OLCONTROLLER_EXPORT OlController : public QObject, private remote::ConnectionsOwner {
    Q_OBJECT
    Q_PROPERTY(int Mode READ Mode WRITE SetMode)
    Q_PROPERTY(int RemotePort READ RemotePort WRITE SetRemotePort)
    Q_PROPERTY(QString RemoteAddress READ RemoteAddress WRITE SetRemoteAddress)
    Q_PROPERTY(QString LocalAddress READ LocalAddress WRITE SetLocalAddress)
    Q_PROPERTY(int LocalPort READ LocalPort WRITE SetLocalPort)
    Q_PROPERTY(int MonitorInterval READ MonitorInterval WRITE SetMonitorInterval)
    Q_PROPERTY(int TraceMode READ TraceMode WRITE SetTraceMode)
    Q_PROPERTY(QString TraceFile READ TraceFile WRITE SetTraceFile)
    Q_PROPERTY(int ConnectionCount READ ConnectionCount)
    Q_PROPERTY(QString AllowedPeers READ AllowedPeers WRITE SetAllowedPeers)

public:
    explicit OlController(QObject* parent = nullptr);
    ~OlController() override;

    // Outgoing commands on a connection; an id that names no connection does nothing.
    void BeginCommand(int connectId, int command);
    void AddParameter(int connectId, int id, const QVariant& value);
    void EndCommand(int connectId);

    // Client mode: opens the one connection and returns its id, 0 when nothing was done.
    int Connect();
    // Closes one connection, or every connection with -1.
    void Disconnect(int connectId = -1);
    // Server modes: listens on LocalAddress (every address when empty) and LocalPort.
    void Listen();
    void StopListen();

    void Register(int variableId, int dataType, bool buffered = false);
    void Unregister(int variableId);
    void Update(int variableId, const QVariant& value);

    int Mode() const { return mode_; }
    void SetMode(int mode);
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int port);
    QString RemoteAddress() const { return remoteAddress_; }
    void SetRemoteAddress(const QString& address);
    QString LocalAddress() const { return localAddress_; }
    void SetLocalAddress(const QString& address);
    int LocalPort() const { return localPort_; }
    void SetLocalPort(int port);
    int MonitorInterval() const { return monitorInterval_; }
    void SetMonitorInterval(int interval);
    int TraceMode() const { return traceMode_; }
    void SetTraceMode(int mode);
    QString TraceFile() const { return traceFile_; }
    void SetTraceFile(const QString& file);
    int ConnectionCount() const { return connections_->Count(); }

    // Peers the control accepts: addresses and CIDR ranges separated by commas, semicolons or
    // blanks. A peer outside the list is closed at once and traced. Not part of the saved
    // properties: the host sets it from its own settings.
    QString AllowedPeers() const { return allowedPeers_; }
    void SetAllowedPeers(const QString& peers);

    // The host's stored description of the control.
    void InitProperties();
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

signals:
    void Start(int connectId, int command);
    void Parameter(int connectId, int id, const QVariant& value);
    void Finish(int connectId);
    void Connected(int connectId);
    void Disconnected(int connectId);
    // A property the host should save has changed; the argument is its bag key.
    void PropertyChanged(const QString& name);

private:
    int GetVariableType(qint16 id) override;
    void OnAccept();
    void OnListenerError();
    void RelayConnected(qint16 id);
    qint16 NextConnectionId();
    bool ListenOnLocalEndpoint(long& error);

    qint16 connectionCounter_ = 0;
    int mode_ = ClientSingleConnection;
    int remotePort_ = 3000;
    QString remoteAddress_;
    QString localAddress_;
    int localPort_ = 3000;
    int monitorInterval_ = 500;
    int traceMode_ = TraceInfo;
    QString traceFile_ = QStringLiteral("OlController.log");
    QString allowedPeers_;
    remote::PeerAllowList allowList_;
    remote::Variables variables_;
    remote::Connections* connections_ = nullptr;
    QTcpServer* daeManager_ = nullptr;
};

} // namespace strovel
