// Accepting, refusing, connecting out and closing connections over real TCP on loopback.
#include "platform/pump.h"
#include "remote/connection_ids.h"
#include "remote/peer_allow_list.h"
#include "remote_fixture.h"
#include "support/pump_until.h"

#include <QTcpServer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace strovel::test {

using LinkTest = RemoteTest;

// The allow list is replaced while the control is already listening, so it has to take effect for
// the next connection without a new Listen.
TEST_F(LinkTest, PeerOutsideTheAllowListIsClosedAtOnceAndTraced) {
    control->SetAllowedPeers(QStringLiteral("10.1.2.0/24"));
    TestPeer refused;
    bool reached = false;
    // The signal is recorded because Open returns only the state it finds at the end. A connection
    // that came up and was closed again already reads as unconnected by then.
    QObject::connect(&refused.Socket(), &QAbstractSocket::connected, [&] { reached = true; });
    refused.Open(port); // the close may come before the connection is seen as up
    EXPECT_TRUE(refused.WaitClosed());
    EXPECT_TRUE(reached);
    EXPECT_TRUE(WaitForTrace(QStringLiteral("W OlController::daeManager_Accept:connection from 127.0.0.1:")));
    EXPECT_EQ(CountTrace("refused, not an allowed peer"), 1);
    EXPECT_EQ(control->ConnectionCount(), 0);
    EXPECT_TRUE(events.isEmpty());

    // A refused peer takes no connection id.
    control->SetAllowedPeers(QStringLiteral("192.168.0.0/16, 127.0.0.0/8"));
    AddPeer();
    EXPECT_EQ(events, QStringList({"Connected 1"}));
}

TEST(PeerAllowListTest, MatchesAddressesAndRanges) {
    struct Case {
        const char* list;
        const char* peer;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "::ffff:127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"192.168.10.0/24; 10.0.0.5", "192.168.10.77", true},
        {"192.168.10.0/24; 10.0.0.5", "192.168.11.1", false},
        {"192.168.10.0/24 10.0.0.5", "10.0.0.5", true},
        {"::1", "::1", true},
        {"fd00::/8", "fd12::7", true},
        {"", "127.0.0.1", false},
        {"not-an-address, 300.1.1.1", "127.0.0.1", false},
    };
    for (const Case& c : cases) {
        remote::PeerAllowList list;
        list.Set(QString::fromLatin1(c.list));
        EXPECT_EQ(list.Allows(QHostAddress(QString::fromLatin1(c.peer))), c.allowed) << c.list << " / " << c.peer;
    }
    remote::PeerAllowList list;
    // Set returns the entries it could not use, in list order, and does not report the valid one
    // between them. The last is rejected because an IPv4 prefix has at most 32 bits, not 40.
    EXPECT_EQ(list.Set(QStringLiteral("not-an-address, 127.0.0.1, 10.0.0.0/40")),
              QStringList({"not-an-address", "10.0.0.0/40"}));
}

// The search starts just after the id given first, goes from 32767 back to 1 and skips ids the
// callback reports as used. From 32766 with 32767 and 1 taken, the result is 2. A result of 0
// means that no id is free, so 0 cannot serve as an id.
TEST(ConnectionIdTest, IdsWrapPastTheOnesInUse) {
    const auto none = [](qint16) { return false; };
    EXPECT_EQ(remote::NextFreeConnectionId(0, none), 1);
    EXPECT_EQ(remote::NextFreeConnectionId(41, none), 42);
    EXPECT_EQ(remote::NextFreeConnectionId(32767, none), 1);
    EXPECT_EQ(remote::NextFreeConnectionId(32767, [](qint16 id) { return id <= 2; }), 3);
    EXPECT_EQ(remote::NextFreeConnectionId(32766, [](qint16 id) { return id == 32767 || id == 1; }), 2);
    EXPECT_EQ(remote::NextFreeConnectionId(5, [](qint16) { return true; }), 0);
}

TEST_F(LinkTest, ListenOnAPortInUseReportsAnotherProgram) {
    OlController other;
    other.SetMode(ServerMultiConnection);
    other.SetLocalAddress(QStringLiteral("127.0.0.1"));
    // The fixture's control has been listening on this port since SetUp, which makes the second
    // Listen collide.
    other.SetLocalPort(port);
    try {
        other.Listen();
        FAIL() << "listening on a port in use succeeded";
    } catch (const OlControllerError& e) {
        EXPECT_EQ(e.number(), ConnectionInUse);
        EXPECT_EQ(e.description(), QStringLiteral("Another program is using this socket"));
        EXPECT_EQ(e.source(), QStringLiteral("OlController"));
    }
    // The second control was given no trace settings, yet its line lands in the fixture's file,
    // because the trace file and level are shared by the controls in the process.
    EXPECT_EQ(CountTrace("E OlController::Listen:Listen failed daemon error 10048"), 1);
}

TEST_F(LinkTest, IdsCountUpAndDisconnectClosesOneOrAll) {
    AddPeer();
    // The reference stays valid while further peers are added: the vector holds pointers, so its
    // growth does not move the peers themselves.
    TestPeer& second = AddPeer();
    AddPeer();
    control->Disconnect(2);
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_EQ(control->ConnectionCount(), 2);
    // Id 2 is free again, but the new peer gets 4, since numbering goes on from the last id handed
    // out.
    AddPeer();
    // A negative id matches no connection and must not be taken for the call without an argument,
    // which closes them all. The count stays at 3.
    control->Disconnect(-2);
    EXPECT_EQ(control->ConnectionCount(), 3);
    control->Disconnect();
    EXPECT_EQ(control->ConnectionCount(), 0);
    EXPECT_EQ(events, QStringList({"Connected 1", "Connected 2", "Connected 3", "Disconnected 2", "Connected 4",
                                   "Disconnected 1", "Disconnected 3", "Disconnected 4"}));
}

TEST_F(LinkTest, PeerClosingItsEndIsReportedOnce) {
    TestPeer& peer = AddPeer();
    peer.Socket().disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return control->ConnectionCount() == 0; }));
    // Events run once more after the count has reached zero, so that a second Disconnected would
    // show up in the list.
    PumpEvents();
    EXPECT_EQ(events, QStringList({"Connected 1", "Disconnected 1"}));
}

// The listener is stopped before the mode changes, then started again on the same port.
TEST_F(LinkTest, SingleConnectionServerStopsListeningAfterItsConnection) {
    control->Disconnect();
    control->StopListen();
    control->SetMode(ServerSingleConnection);
    control->Listen();
    AddPeer();
    TestPeer late;
    // Two outcomes are accepted: the late peer cannot connect at all, or it connects but the
    // control does not count it within 300 ms. When Open fails, the wait is skipped.
    EXPECT_FALSE(late.Open(port) && ComesWithin([&] { return control->ConnectionCount() == 2; }, 300));
    EXPECT_EQ(control->ConnectionCount(), 1);
}

TEST_F(LinkTest, ClientConnectsOutAndReportsFailures) {
    // The fixture's control ends first, which leaves the client as the only control writing to the
    // shared trace file.
    control.reset();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QStringList seen; // outlives the control, which reports its last connection closing as it ends
    OlController client;
    client.ReadProperties({{"TraceMode", TraceDebug}, {"TraceFile", tracePath}});
    client.Register(0x25, StringType);
    QObject::connect(&client, &OlController::Connected,
                     [&](int id) { seen << QStringLiteral("Connected %1").arg(id); });
    QObject::connect(&client, &OlController::Parameter, [&](int id, int variable, const QVariant& value) {
        seen << QStringLiteral("Parameter %1 %2 %3").arg(id).arg(variable).arg(value.toString());
    });
    QObject::connect(&client, &OlController::Disconnected,
                     [&](int id) { seen << QStringLiteral("Disconnected %1").arg(id); });
    client.SetRemoteAddress(QStringLiteral("127.0.0.1"));
    client.SetRemotePort(server.serverPort());

    // Connect returns the new connection's id, and 0 when it makes none.
    EXPECT_EQ(client.Connect(), 1);
    EXPECT_EQ(client.Connect(), 0); // one connection at most
    ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* unit = server.nextPendingConnection();
    // The length 0E is 14 and counts the whole message: 5 bytes of header, 2 of id (0x25 is 37), 4
    // of value length and the 3 characters "OK!".
    unit->write(Hex("02 0E 00 00 00 25 00 03 00 00 00 4F 4B 21"));
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }));
    client.Disconnect();
    EXPECT_EQ(seen, QStringList({"Connected 1", "Parameter 1 37 OK!", "Disconnected 1"}));
    EXPECT_EQ(CountTrace("I OlController::Control:Connection [1] established to 127.0.0.1:"), 1);

    // Nobody listens on the next port: the error comes as soon as the refusal does.
    const quint16 closedPort = FreePort();
    // The closed port is set only now, after Disconnect, so the next Connect is not turned down
    // for an existing connection.
    client.SetRemotePort(closedPort);
    try {
        // The failure comes back as an exception from Connect itself, so no event loop wait is
        // needed here.
        client.Connect();
        FAIL() << "connect to a closed port succeeded";
    } catch (const OlControllerError& e) {
        EXPECT_EQ(e.number(), ConnectionFailed);
        EXPECT_EQ(e.description(), QStringLiteral("unable to connect to 127.0.0.1"));
    }
    EXPECT_EQ(client.ConnectionCount(), 0);
    bool found = false;
    // Skipping the 14-character time column allows the whole line to be compared. CountTrace would
    // also accept a line with more text around it.
    for (const QString& line : TraceLines())
        found = found || line.mid(14) == QStringLiteral("E Connection::Connect:Error during connect - tcp error 10061");
    EXPECT_TRUE(found);

    // The failed attempt used id 2.
    client.SetRemotePort(server.serverPort());
    // The earlier Connect that returned 0 used up no id, otherwise this one would be higher.
    EXPECT_EQ(client.Connect(), 3);
}

namespace {

// Plain sockets that connect without waiting, closed when the test ends.
struct RawPeers {
    // Each descriptor is stored as soon as it is created, so the destructor also closes it when an
    // assertion leaves the test early.
    std::vector<int> fds;
    ~RawPeers() {
        for (int fd : fds)
            ::close(fd);
    }
};

} // namespace

// A burst of peers connecting at the same moment: the kernel's queue holds every one of them before
// the control accepts any, so none waits for a retry; then each is accepted and answered.
TEST_F(LinkTest, HundredPeersConnectingAtOnceAreAllAcceptedAndAnswered) {
    constexpr int kPeers = 100;
    // This peer is connected before the burst and is asked again at the end, to show that an
    // existing connection survives it. It is also the extra one in kPeers + 1.
    TestPeer& steady = AddPeer();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    RawPeers burst;
    for (int i = 0; i < kPeers; ++i) {
        // A non-blocking socket lets connect return at once, so all hundred attempts are under way
        // before any is waited for.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        burst.fds.push_back(fd);
        const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // On loopback a connect may finish immediately with 0. EINPROGRESS means that it is still
        // under way and poll will tell.
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << "connect " << i;
    }

    // The control's events do not run here: a connect completes only when the queue has room for it.
    std::vector<pollfd> waiting;
    for (int fd : burst.fds)
        waiting.push_back({fd, POLLOUT, 0});
    int connected = 0;
    // Thirty rounds of at most 100 ms bound the wait to about three seconds. WaitUntil is not
    // used, because it would run the control's events and empty the queue.
    for (int round = 0; round < 30 && !waiting.empty(); ++round) {
        ::poll(waiting.data(), waiting.size(), 100);
        std::vector<pollfd> still;
        for (const pollfd& p : waiting) {
            // Starting from -1 keeps a failed getsockopt from being read as a successful connect.
            int error = -1;
            socklen_t length = sizeof error;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            // POLLOUT is also set when a connect has failed, so the socket's error must be 0 as
            // well. A failed socket leaves the waiting list uncounted, and the check on the total
            // then shows it.
            if ((p.revents & POLLOUT) && error == 0)
                ++connected;
            else if (!(p.revents & (POLLERR | POLLHUP)))
                still.push_back({p.fd, POLLOUT, 0});
        }
        waiting = still;
    }
    EXPECT_EQ(connected, kPeers) << "connects left waiting for the kernel's retry";

    // The control accepts the queued connections only now, as this wait runs its events.
    ASSERT_TRUE(WaitUntil([&] { return control->ConnectionCount() == kPeers + 1; }));
    const QByteArray ask = Hex("01 05 00 00 00");
    // MSG_NOSIGNAL turns a write to a closed connection into an error the assertion reports,
    // instead of a signal that ends the test program.
    for (int fd : burst.fds)
        ASSERT_EQ(::send(fd, ask.constData(), ask.size(), MSG_NOSIGNAL), ask.size());
    std::vector<QByteArray> answers(kPeers);
    const bool answered = WaitUntil(
        [&] {
            // Each pass reads from every socket even after one is found incomplete, so answers may
            // arrive in any order and in pieces. With nothing to read, recv returns -1 and the
            // collected bytes stay as they are.
            bool all = true;
            for (int i = 0; i < kPeers; ++i) {
                char buffer[64];
                const ssize_t n = ::recv(burst.fds[i], buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0) answers[i].append(buffer, int(n));
                all = all && answers[i].size() >= 5;
            }
            return all;
        });
    EXPECT_TRUE(answered);
    for (const QByteArray& answer : answers)
        EXPECT_EQ(answer, Hex("02 05 00 00 00"));

    steady.Send(ask);
    EXPECT_EQ(steady.Receive(5), Hex("02 05 00 00 00"));
    EXPECT_EQ(control->ConnectionCount(), kPeers + 1);
}

} // namespace strovel::test
