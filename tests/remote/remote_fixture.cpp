/*
 * Runs a real control and its test peers in one process and one event loop, so each wait also lets
 * the control work. SetUp starts the control on a free loopback port and records its events as
 * text. The same event handlers act as the host: a reply is opened on Start, filled on each
 * Parameter and sent on Finish. Tests then check three views of one exchange: the bytes a peer
 * received, the recorded events and the lines of the trace file.
 */
#include "remote_fixture.h"

#include "platform/pump.h"
#include "remote/trace_log.h"
#include "support/pump_until.h"

#include <QFile>
#include <QTcpServer>

namespace strovel::test {

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

quint16 FreePort() {
    QTcpServer probe;
    // Port 0 lets the system choose. The probe stops listening when the function returns, so the
    // number is free only for the moment and should be used soon.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool TestPeer::Open(quint16 port) {
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.connectToHost(QHostAddress::LocalHost, port);
    // Either outcome ends the wait, so a refused connection returns false at once instead of using
    // up the time limit.
    WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState ||
                              socket_.state() == QAbstractSocket::UnconnectedState; });
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TestPeer::Send(const QByteArray& bytes) {
    socket_.write(bytes);
    // Hands the bytes to the system now rather than at the next turn of the event loop.
    socket_.flush();
}

QByteArray TestPeer::Receive(int count) {
    WaitUntil(
        [&] {
            // Received bytes are never dropped, so `count` is a total since the peer connected:
            // after an answer of 5 bytes, waiting for 5 more takes Receive(10). If the wait gives
            // up, the result is shorter.
            received_ += socket_.readAll();
            return received_.size() >= count;
        });
    return received_;
}

bool TestPeer::WaitClosed() {
    return WaitUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
}

void RemoteTest::SetUp() {
    tracePath = folders.programFile(QStringLiteral("Remote.log"));
    control = std::make_unique<OlController>();
    control->ReadProperties({{"Mode", ServerMultiConnection}, {"TraceMode", TraceDump}, {"TraceFile", tracePath}});
    port = FreePort();
    control->SetLocalAddress(QStringLiteral("127.0.0.1"));
    control->SetLocalPort(port);
    control->Listen();

    OlController* c = control.get();
    QObject::connect(c, &OlController::Start, c, [this](int id, int command) {
        events << QStringLiteral("Start %1 %2").arg(id).arg(command);
        // The command is remembered per connection, because commands from several peers may
        // overlap.
        command_[id] = command;
        if (command == GetVariables)
            control->BeginCommand(id, SetVariables);
    });
    QObject::connect(c, &OlController::Parameter, c, [this](int id, int variable, const QVariant& value) {
        events << QStringLiteral("Parameter %1 %2 %3 %4").arg(id).arg(variable).arg(value.typeName(),
                                                                                   remote::ValueText(value));
        // Only a request is answered. An id missing from `served` gets the incoming value back.
        if (command_.value(id) == GetVariables)
            control->AddParameter(id, variable, served.value(variable, value));
    });
    QObject::connect(c, &OlController::Finish, c, [this](int id) {
        events << QStringLiteral("Finish %1").arg(id);
        if (command_.value(id) == GetVariables)
            control->EndCommand(id);
    });
    QObject::connect(c, &OlController::Connected, c, [this](int id) { events << QStringLiteral("Connected %1").arg(id); });
    QObject::connect(c, &OlController::Disconnected, c,
                     [this](int id) { events << QStringLiteral("Disconnected %1").arg(id); });
}

void RemoteTest::TearDown() {
    // Closing connections still raises Disconnected, whose handler writes to `events`, so the
    // control ends while the fixture is alive. The trace level is process-wide and is reset for
    // the next test.
    control.reset();
    peers.clear();
    remote::SetTraceLevel(0);
}

TestPeer& RemoteTest::AddPeer() {
    const int before = control->ConnectionCount();
    peers.push_back(std::make_unique<TestPeer>());
    TestPeer& peer = *peers.back();
    EXPECT_TRUE(peer.Open(port));
    // The peer's side can be up before the control has accepted it, so the control's own count
    // decides. This also keeps ids in the order of the calls.
    EXPECT_TRUE(WaitUntil([&] { return control->ConnectionCount() == before + 1; }));
    return peer;
}

QStringList RemoteTest::TraceLines() const {
    QFile file(tracePath);
    // A file not yet written, or removed by a test, counts as having no lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

int RemoteTest::CountTrace(const QString& text) const {
    int count = 0;
    // Reads the file afresh on each call and counts matching lines, not occurrences within a line.
    for (const QString& line : TraceLines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

bool RemoteTest::WaitForTrace(const QString& text) const {
    return WaitUntil([&] { return CountTrace(text) > 0; });
}

} // namespace strovel::test
