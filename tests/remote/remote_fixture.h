#pragma once

#include "remote/ol_controller.h"
#include "support/temp_folders.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpSocket>
#include <memory>

namespace strovel::test {

// Bytes from hexadecimal text such as "01 11 00 00 00".
QByteArray Hex(const char* text);

// A TCP port on 127.0.0.1 that nobody listens on right now.
quint16 FreePort();

// A peer written for the tests: it sends hand-assembled bytes and collects what comes back.
class TestPeer {
public:
    // Connects to the port and waits until the connection is up; false when it never was.
    bool Open(quint16 port);
    void Send(const QByteArray& bytes);
    // Waits until at least `count` bytes have arrived; returns everything received so far.
    QByteArray Receive(int count);
    // Waits until the control has closed this peer's connection.
    bool WaitClosed();
    QTcpSocket& Socket() { return socket_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

// A control listening on 127.0.0.1 as a multi-connection server, with a small host that answers
// GetVariables with the values in `served` (per connection, as the program's host must), and a
// record of every event the control raised.
class RemoteTest : public FolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects a new peer and waits until the control has announced it.
    TestPeer& AddPeer();
    QStringList TraceLines() const;
    // Waits until the trace holds a line containing the text.
    bool WaitForTrace(const QString& text) const;
    int CountTrace(const QString& text) const;

    std::unique_ptr<OlController> control;
    quint16 port = 0;
    QString tracePath;
    QStringList events;
    QHash<int, QVariant> served;
    std::vector<std::unique_ptr<TestPeer>> peers;

private:
    QHash<int, int> command_;
};

} // namespace strovel::test
