// The framed protocol over real TCP: a test peer sends hand-assembled bytes.
#include "platform/pump.h"
#include "remote_fixture.h"
#include "support/pump_until.h"

#include <QRegularExpression>

namespace strovel::test {

using ProtocolTest = RemoteTest;

TEST_F(ProtocolTest, GetVariablesIsAnsweredWithTheRegisteredStringsInRequestOrder) {
    control->Register(1, StringType);
    control->Register(2, StringType);
    served = {{1, QStringLiteral("OK")}, {2, QStringLiteral("1.2")}};
    TestPeer& peer = AddPeer();

    // A message is a command byte, a four-byte length with the low byte first, then the
    // parameters: two bytes of id, four of value length and the value. The length counts the whole
    // message, here 5 + 6 + 6 = 17, or 0x11. The reply comes to 5 + 8 + 9 = 22, or 0x16.
    peer.Send(Hex("01 11 00 00 00 01 00 00 00 00 00 02 00 00 00 00 00"));
    EXPECT_EQ(peer.Receive(22).toHex(' '), Hex("02 16 00 00 00 01 00 02 00 00 00 4F 4B 02 00 03 00 00 00 31 2E 32")
                                               .toHex(' '));
    // A request carries no values, so each Parameter event has an empty one, already of the
    // registered type.
    EXPECT_EQ(events, QStringList({"Connected 1", "Start 1 1", "Parameter 1 1 QString ", "Parameter 1 2 QString ",
                                   "Finish 1"}));
}

TEST_F(ProtocolTest, ReplyFollowsRequestOrderAndDropsUnregisteredIds) {
    control->Register(1, StringType);
    control->Register(2, StringType);
    served = {{1, QStringLiteral("OK")}, {2, QStringLiteral("1.2")}};
    TestPeer& peer = AddPeer();

    // Ids 2, 99 (not registered) and 1.
    peer.Send(Hex("01 17 00 00 00 02 00 00 00 00 00 63 00 00 00 00 00 01 00 00 00 00 00"));
    // No Parameter event is raised for id 99, so the host adds nothing for it. The other two are
    // answered in the order asked, not by number.
    EXPECT_EQ(peer.Receive(22).toHex(' '), Hex("02 16 00 00 00 02 00 03 00 00 00 31 2E 32 01 00 02 00 00 00 4F 4B")
                                               .toHex(' '));
    EXPECT_EQ(CountTrace("X ProcessCommand::ParseVariable:variable id [99] not registered"), 1);
}

TEST_F(ProtocolTest, EmptyGetVariablesIsAnsweredWithAnEmptySetVariables) {
    TestPeer& peer = AddPeer();
    peer.Send(Hex("01 05 00 00 00"));
    // Start and Finish are raised even without parameters, so the host still opens and ends its
    // reply. The result is a bare header of 5 bytes.
    EXPECT_EQ(peer.Receive(5), Hex("02 05 00 00 00"));
    EXPECT_EQ(events, QStringList({"Connected 1", "Start 1 1", "Finish 1"}));
}

TEST_F(ProtocolTest, SetVariablesRaisesTheValuesByRegisteredType) {
    control->Register(0x21, IntegerType);
    control->Register(0x22, LongType);
    control->Register(0x23, BooleanType);
    control->Register(0x24, ByteArrayType);
    control->Register(0x25, StringType);
    control->Register(0x26, ByteArrayType);
    QList<QVariant> values;
    // The values are collected on their own because `events` keeps only their text, which would
    // hide the exact type.
    QObject::connect(control.get(), &OlController::Parameter,
                     [&](int, int, const QVariant& value) { values.append(value); });
    TestPeer& peer = AddPeer();

    // The four typed values, then an empty string and an empty byte array (which is Null).
    peer.Send(Hex("02 34 00 00 00 21 00 02 00 00 00 07 00 22 00 04 00 00 00 A0 86 01 00 23 00 02 00 00 00 FF FF"
                  " 24 00 03 00 00 00 01 02 03 25 00 00 00 00 00 26 00 00 00 00 00"));
    ASSERT_TRUE(WaitUntil([&] { return events.contains("Finish 1"); }));
    // This must stop the test on a mismatch, as the lines below index the list.
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[0], QVariant::fromValue<qint16>(7));
    // A0 86 01 00 is 0x000186A0 with the low byte first, which is 100000.
    EXPECT_EQ(values[1], QVariant::fromValue<qint32>(100000));
    EXPECT_EQ(values[2], QVariant(true));
    EXPECT_EQ(values[3], QVariant(Hex("01 02 03")));
    EXPECT_EQ(values[4], QVariant(QString()));
    // An empty byte array arrives as an invalid value, whereas the empty string above is still a
    // string.
    EXPECT_FALSE(values[5].isValid());
    EXPECT_EQ(events.first(2), QStringList({"Connected 1", "Start 1 2"}));
    EXPECT_EQ(peer.Socket().bytesAvailable(), 0); // a set is never answered
}

TEST_F(ProtocolTest, MessageSplitIntoSingleByteWritesParsesAsOne) {
    control->Register(0x22, LongType);
    control->Register(0x25, StringType);
    TestPeer& peer = AddPeer();
    // Two messages follow each other without a gap: a set of 0x18 = 24 bytes and an empty request
    // of 5. The parser must find the border itself. Text is one byte per character, with E9 and 80
    // standing for é and € as in Windows-1252.
    const QByteArray message = Hex("02 18 00 00 00 22 00 04 00 00 00 A0 86 01 00 25 00 03 00 00 00 41 E9 80"
                                   " 01 05 00 00 00");
    const QString received = QStringLiteral("Received on connection 1[");
    for (int i = 0; i < message.size(); ++i) {
        peer.Send(message.mid(i, 1));
        // The trace has one such line per receive: wait until this byte was a receive of its own.
        ASSERT_TRUE(WaitUntil([&] { return CountTrace(received) == i + 1; })) << "byte " << i;
    }
    EXPECT_EQ(CountTrace(received), message.size());
    // The only answer belongs to the second message, since the set gets none.
    EXPECT_EQ(peer.Receive(5), Hex("02 05 00 00 00"));
    EXPECT_EQ(events, QStringList({"Connected 1", "Start 1 2", "Parameter 1 34 int 100000",
                                   QString::fromUtf8("Parameter 1 37 QString A\u00E9\u20AC"), "Finish 1", "Start 1 1",
                                   "Finish 1"}));
}

TEST_F(ProtocolTest, StreamFaultClosesOnlyThatConnection) {
    struct Case {
        const char* name;
        const char* bytes;
        const char* trace;
    };
    // The first message claims 0x140B = 5131 bytes, enough for its value of 5000, so only the
    // limit of 4096 stops it, before any of the value arrives. The second has 3 bytes left where 5
    // are announced. The third has 3 bytes after its header, too few for the 6 that introduce a
    // parameter.
    const Case cases[] = {
        {"value above 4096 bytes", "02 0B 14 00 00 24 00 88 13 00 00", "value length 5000 of id 36 above 4096"},
        {"value past its message", "02 0E 00 00 00 24 00 05 00 00 00 01 02 03", "parameter id 36 runs past"},
        {"header past its message", "02 08 00 00 00 24 00 00", "3 bytes left in the message"},
    };
    control->Register(0x24, ByteArrayType);
    TestPeer& steady = AddPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steady peer holds id 1, so the three faulty ones get 2, 3 and 4 in turn, which the
        // Disconnected events confirm at the end.
        TestPeer& faulty = AddPeer();
        faulty.Send(Hex(c.bytes));
        EXPECT_TRUE(faulty.WaitClosed());
        EXPECT_TRUE(WaitForTrace(QStringLiteral("E Connection::tcpConnections_Receive:Closing connection")));
        EXPECT_EQ(CountTrace(c.trace), 1);
        EXPECT_EQ(control->ConnectionCount(), 1);
    }
    // The first connection must still parse and answer after its neighbours were closed.
    steady.Send(Hex("01 05 00 00 00"));
    EXPECT_EQ(steady.Receive(5), Hex("02 05 00 00 00"));
    EXPECT_EQ(events.filter("Disconnected"), QStringList({"Disconnected 2", "Disconnected 3", "Disconnected 4"}));
}

TEST_F(ProtocolTest, InterleavedPeersKeepTheirOwnCommands) {
    control->Register(1, StringType);
    control->Register(0x25, StringType);
    served = {{1, QStringLiteral("OK")}};
    TestPeer& a = AddPeer();
    TestPeer& b = AddPeer();

    // A starts a set and stops inside its value; B asks for id 1; A finishes its set.
    const QByteArray set = Hex("02 0E 00 00 00 25 00 03 00 00 00 41 42 43");
    // Nine bytes are the header, the id and half of the four-byte value length. The control must
    // keep this partial state for the connection while it serves the other one.
    a.Send(set.left(9));
    // Start is raised from the header alone. Waiting for it makes sure the control has read A's
    // first part before B sends.
    ASSERT_TRUE(WaitUntil([&] { return events.contains("Start 1 2"); }));
    b.Send(Hex("01 0B 00 00 00 01 00 00 00 00 00"));
    EXPECT_EQ(b.Receive(13), Hex("02 0D 00 00 00 01 00 02 00 00 00 4F 4B"));
    a.Send(set.mid(9));
    ASSERT_TRUE(WaitUntil([&] { return events.contains("Finish 1"); }));

    // The whole of command 2 lies between A's Start and A's Parameter, and the value ABC is
    // intact. The filter drops the Connected lines.
    EXPECT_EQ(events.filter(QRegularExpression("^(Start|Parameter|Finish)")),
              QStringList({"Start 1 2", "Start 2 1", "Parameter 2 1 QString ", "Finish 2", "Parameter 1 37 QString ABC",
                           "Finish 1"}));
    EXPECT_EQ(a.Socket().bytesAvailable(), 0);

    // Ending the control closes both and says so for each.
    control.reset();
    // The trace file can still be read after the control is gone, so the lines written during its
    // destruction can be counted.
    EXPECT_EQ(CountTrace("tearing down connections"), 1);
    EXPECT_EQ(CountTrace("I OlController::Control:Connection [1] closed"), 1);
    EXPECT_EQ(CountTrace("I OlController::Control:Connection [2] closed"), 1);
    EXPECT_TRUE(a.WaitClosed());
    EXPECT_TRUE(b.WaitClosed());
}

TEST_F(ProtocolTest, OutgoingParameterBeyondTheBuildBufferIsRefusedWhole) {
    TestPeer& peer = AddPeer();
    control->BeginCommand(1, SetVariables);
    // 5 bytes of header, 6 of parameter header and 4085 of value make 4096.
    control->AddParameter(1, 1, QByteArray(4085, 'x')); // fills the 4096 bytes exactly
    try {
        // Even a value without content needs 6 bytes for its id and length, and none are left.
        control->AddParameter(1, 2, QVariant());
        FAIL() << "a parameter past the build buffer was taken";
    } catch (const OlControllerError& e) {
        EXPECT_EQ(e.number(), kErrSubscriptOutOfRange);
    }
    // The refused parameter must leave the buffer untouched, so the command can still be ended and
    // sent with the first one.
    control->EndCommand(1);
    const QByteArray sent = peer.Receive(4096);
    ASSERT_EQ(sent.size(), 4096);
    // Both lengths have the low byte first: 00 10 00 00 is 4096 for the message, and F5 0F 00 00
    // is 4085 for the value.
    EXPECT_EQ(sent.left(11), Hex("02 00 10 00 00 01 00 F5 0F 00 00"));
}

} // namespace strovel::test
