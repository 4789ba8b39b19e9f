// The control's properties, the bag the host saves them in, and its registry of variables.
#include "remote/ol_controller.h"

#include "remote/trace_log.h"

namespace strovel {

using namespace remote;

namespace {

const QString kModule = QStringLiteral("OlController");

// Indexed directly by the VariableTypes value, so the order must follow that enum: 0 gives
// "Integer", 4 gives "Byte Array". Register checks the range before it indexes.
const QString kTypeNames[] = {QStringLiteral("Integer"), QStringLiteral("Long"), QStringLiteral("String"),
                              QStringLiteral("Boolean"), QStringLiteral("Byte Array")};

// The saved keys in the order they are written, with the default the bag compares against.
struct BagKey {
    const char* key;
    QVariant defaultValue;
};

// The list is built on the first call and shared by later ones. Its defaults must agree with those
// in InitProperties and ReadProperties, because a value equal to its default is not saved at all.
const QList<BagKey>& BagKeys() {
    static const QList<BagKey> keys = {
        {"ReceiveBufferSize", 4096}, {"RemotePort", 3000},     {"RemoteAddress", QString()},
        {"SendBufferSize", 4096},    {"LocalAddress", QString()}, {"LocalPort", 3000},
        {"Mode", 0},                 {"TraceMode", 10},        {"TraceFile", QStringLiteral("OlController.log")},
        {"MonitorInterval", 500},
    };
    return keys;
}

// A missing key gives the default. A present key comes back in whatever type the host stored, and
// the caller's toInt or toString converts it; text that is no number becomes 0.
QVariant BagValue(const QVariantMap& bag, const char* key, const QVariant& defaultValue) {
    return bag.value(QLatin1String(key), defaultValue);
}

} // namespace

void OlController::SetMode(int mode) {
    // The mode stays fixed while a connection exists. The call then returns quietly, without an
    // error or PropertyChanged, so a host that needs to know must read the mode back.
    if (connections_->Count() > 0)
        return;
    mode_ = mode;
    emit PropertyChanged(QStringLiteral("Mode"));
}

void OlController::SetRemotePort(int port) {
    remotePort_ = port;
    emit PropertyChanged(QStringLiteral("RemotePort"));
}

void OlController::SetRemoteAddress(const QString& address) {
    remoteAddress_ = address;
    emit PropertyChanged(QStringLiteral("RemoteAddress"));
}

void OlController::SetLocalAddress(const QString& address) {
    localAddress_ = address;
    emit PropertyChanged(QStringLiteral("LocalAddress"));
}

void OlController::SetLocalPort(int port) {
    localPort_ = port;
    emit PropertyChanged(QStringLiteral("LocalPort"));
}

void OlController::SetMonitorInterval(int interval) {
    monitorInterval_ = interval;
    emit PropertyChanged(QStringLiteral("MonitorInterval"));
}

void OlController::SetTraceMode(int mode) {
    traceMode_ = mode;
    // The threshold goes into the thread's trace settings and so reaches beyond this control. A
    // mode outside -32768 to 32767 ends here with the overflow error and no signal is sent.
    SetTraceLevel(NarrowTo16(mode));
    emit PropertyChanged(QStringLiteral("TraceMode"));
}

void OlController::SetTraceFile(const QString& file) {
    traceFile_ = file;
    // The qualifier is needed: an unqualified call would find this member function again and
    // recurse without end.
    remote::SetTraceFile(file);
    emit PropertyChanged(QStringLiteral("TraceFile"));
}

void OlController::SetAllowedPeers(const QString& peers) {
    allowedPeers_ = peers;
    // Set replaces the whole list and runs once, before the loop; the loop then walks the entries
    // it refused. A bad entry costs one warning line each, while the good ones beside it take
    // effect.
    for (const QString& entry : allowList_.Set(peers))
        WriteWarningLine(kModule, QStringLiteral("AllowedPeers"),
                         QStringLiteral("entry [%1] is neither an address nor a range, ignored").arg(entry));
}

// Most fields are assigned directly and raise no PropertyChanged. The two trace values go through
// their setters because they must also reach the trace log.
void OlController::InitProperties() {
    remotePort_ = 3000;
    remoteAddress_.clear();
    localAddress_.clear();
    localPort_ = 3000;
    mode_ = ClientSingleConnection;
    SetTraceMode(TraceInfo);
    SetTraceFile(QStringLiteral("OlController.log"));
    monitorInterval_ = 500;
}

// An absent key means "default", since WriteProperties leaves such values out: a RemotePort of
// 3000 is not in the bag and comes back as 3000 from the default given here. Assigning mode_
// directly bypasses the connection check of SetMode.
void OlController::ReadProperties(const QVariantMap& bag) {
    remotePort_ = BagValue(bag, "RemotePort", 3000).toInt();
    remoteAddress_ = BagValue(bag, "RemoteAddress", QString()).toString();
    localAddress_ = BagValue(bag, "LocalAddress", QString()).toString();
    localPort_ = BagValue(bag, "LocalPort", 3000).toInt();
    mode_ = BagValue(bag, "Mode", 0).toInt();
    SetTraceMode(BagValue(bag, "TraceMode", 10).toInt());
    SetTraceFile(BagValue(bag, "TraceFile", QStringLiteral("OlController.log")).toString());
    monitorInterval_ = BagValue(bag, "MonitorInterval", 500).toInt();
}

QVariantMap OlController::WriteProperties() const {
    // Both buffer sizes are written as the constant 0. That differs from their default of 4096, so
    // they end up in every bag; ReadProperties does not look at them.
    const QVariantMap values = {
        {QStringLiteral("ReceiveBufferSize"), 0}, {QStringLiteral("RemotePort"), remotePort_},
        {QStringLiteral("RemoteAddress"), remoteAddress_}, {QStringLiteral("SendBufferSize"), 0},
        {QStringLiteral("LocalAddress"), localAddress_}, {QStringLiteral("LocalPort"), localPort_},
        {QStringLiteral("Mode"), mode_}, {QStringLiteral("TraceMode"), traceMode_},
        {QStringLiteral("TraceFile"), traceFile_}, {QStringLiteral("MonitorInterval"), monitorInterval_},
    };
    // The bag keeps a key only when its value differs from the default.
    QVariantMap bag;
    for (const BagKey& key : BagKeys()) {
        const QVariant value = values.value(QLatin1String(key.key));
        // With a LocalPort of 3000 the key is left out, with 3001 it is stored. An empty address
        // equals the QString() default and is left out too.
        if (value != key.defaultValue)
            bag.insert(QLatin1String(key.key), value);
    }
    return bag;
}

void OlController::Register(int variableId, int dataType, bool buffered) {
    if (dataType < IntegerType || dataType > ByteArrayType)
        throw SubscriptError();
    const qint16 id = NarrowTo16(variableId);
    WriteDebugLine(kModule, QStringLiteral("Register"),
                   QStringLiteral("variable [%1] registered as %2").arg(id).arg(kTypeNames[dataType]));
    // Registering an id again changes its entry in place: it keeps its position and its stored
    // Value. Calling Add for it would throw the duplicate-key error.
    Variable& entry = variables_.Exists(id) ? variables_.Item(id) : variables_.Add(id);
    entry.DataType = static_cast<qint16>(dataType);
    entry.ReadOnly = false;
    entry.Buffered = buffered;
}

void OlController::Unregister(int variableId) {
    const qint16 id = NarrowTo16(variableId);
    // An unknown id is logged and otherwise ignored here; without this check Remove would throw
    // VariableNotFound to the host.
    if (!variables_.Exists(id)) {
        WriteErrorLine(kModule, QStringLiteral("Unregister"), QStringLiteral("Variable %1 not registered").arg(id));
        return;
    }
    variables_.Remove(id);
    WriteDebugLine(kModule, QStringLiteral("Unregister"), QStringLiteral("variable [%1] no longer available").arg(id));
}

void OlController::Update(int variableId, const QVariant& value) {
    const qint16 id = NarrowTo16(variableId);
    // Item throws for an unregistered id, and the next check throws for an unbuffered one, so a
    // refused update leaves the stored value as it was.
    Variable& entry = variables_.Item(id);
    if (!entry.Buffered)
        throw OlControllerError(VariableNotBuffered, QStringLiteral("Variable %1 not buffered").arg(id));
    WriteDebugLine(kModule, QStringLiteral("Update"), QStringLiteral("Variable [%1] = %2").arg(id).arg(ValueText(value)));
    entry.Value = value;
}

} // namespace strovel
