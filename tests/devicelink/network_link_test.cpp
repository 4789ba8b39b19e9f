#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "devicelink/broadcast_packet.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/query_sender.h"
#include "devicelink/send_engine.h"
#include "link_fixture.h"
#include "platform/pump.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

bool Send(const DeviceCommand& c, bool force = false) {
    return SendMessageWaitforACK(BuildMessage(c.bAddr, c.bID, c.bCmd, {}), c.name(), force);
}

class NetworkLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartNetworkUnit();
    }
};

} // namespace

TEST_F(NetworkLinkTest, CommandIsAcknowledged) {
    EXPECT_TRUE(Send(kSelect, true));
    ASSERT_EQ(unit.commandCount(0x21), 1);
    EXPECT_EQ(host->countTrace("00 0F 00 21"), 1);
}

TEST_F(NetworkLinkTest, VerboseTraceNamesTheUnitsAddress) {
    host->verbose = true;
    EXPECT_TRUE(Send(kSelect, true));
    EXPECT_EQ(host->countTrace("00 0F 00 21 ... Select to 127.0.0.2"), 1);
}

TEST_F(NetworkLinkTest, NakThenAckOnTheRetry) {
    unit.nakNext(1);
    EXPECT_TRUE(Send(kGeneratorTimeHold));
    EXPECT_EQ(unit.commandCount(0x30), 2);
    EXPECT_EQ(host->countTrace("Message has NOT been acknowleged - retry 1"), 1);
}

TEST_F(NetworkLinkTest, RefusalShowsTheUdpBox) {
    unit.setAnswer(UnitEmulator::Answer::Nak);
    ExpectBox("(Generator Time Hold) message has NOT been acknowledged by ZI6140 on COM1");
    EXPECT_FALSE(Send(kGeneratorTimeHold));
}

TEST_F(NetworkLinkTest, SilenceGivesOneBoxPerLoss) {
    SilenceUnit();
    ExpectBox("message has timed out");
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_EQ(unit.commandCount(0x21), 4);
}

TEST_F(NetworkLinkTest, LocalReplyFromBroadcastEntersLocal) {
    giCommState = giCOMM_BROADCAST;
    unit.setAnswer(UnitEmulator::Answer::Local);
    ExpectBox("is under local control");
    EXPECT_FALSE(Send(kCharGenWindowsOff));
    EXPECT_EQ(giCommState, giCOMM_LOCAL);
}

TEST_F(NetworkLinkTest, QueryReplyIgnoresTheAcknowledge) {
    unit.setNoiseBeforeReply(true);
    unit.setVideoStandard(0x47);
    const QByteArray reply = SendMessageWaitForReply(BuildMessage(15, 0, 0x34, {}), kSenseVideoStandard.name());
    EXPECT_EQ(reply, QByteArray(1, '\x47'));
}

TEST_F(NetworkLinkTest, DatagramsFromAnotherAddressAreIgnored) {
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.3"), 0));
    const QByteArray packet = unit.datagramPacket();
    stranger.writeDatagram(packet, QHostAddress("127.0.0.1"), gaDevicePort[0]);
    ASSERT_TRUE(host->sockets[0].waitForDatagram(1000));
    EXPECT_FALSE(GetBroadcastPacket());

    // An acknowledge from elsewhere does not count either.
    SilenceUnit();
    gbReportCommErrors = false;
    giRetryMax = 1;
    stranger.writeDatagram(QByteArray("\x00\x04", 2), QHostAddress("127.0.0.1"), gaDevicePort[0]);
    EXPECT_FALSE(Send(kSelect, true));
}

TEST_F(NetworkLinkTest, StreamArrivesAsPackets) {
    unit.setPacketType(12);
    unit.setFrameRate(50);
    unit.setStreaming(true);
    ASSERT_TRUE(WaitUntil([] { return GetBroadcastPacket(); }));
    EXPECT_EQ(gaBroadcast.type(), 12);
    EXPECT_EQ(gaBroadcast.at(BroadcastPacket::kChecksum), 0);
    EXPECT_EQ(gaBroadcast.toByteArray().left(52), unit.serialPacket().left(52));
}

// The program is held up past its answer time just after the unit has answered: the answer that came in is
// taken, and the message is not sent again.
TEST_F(NetworkLinkTest, AnAnswerInWhileTheProgramWasHeldUpIsTaken) {
    UdpSocket& socket = host->sockets[0];
    bool held = false;
    const AnswerWaitsServed heldUp([&] {
        if (std::exchange(held, false)) {
            unit.holdAnswers(false);
            EXPECT_TRUE(socket.waitForDatagram(10000));
            QThread::msleep(giAckTimeout + 100);
        }
        return false;
    });
    giAckTimeout = 100;
    unit.holdAnswers(held = true);
    EXPECT_TRUE(Send(kCharGenWindowsOn));
    unit.setVideoStandard(0x47);
    unit.holdAnswers(held = true);
    EXPECT_EQ(SendMessageWaitForReply(BuildMessage(15, 0, 0x34, {}), kSenseVideoStandard.name()),
              QByteArray(1, '\x47'));
    ASSERT_TRUE(unit.waitForCommands(2, 10000));
    EXPECT_EQ(unit.commandCount(kCharGenWindowsOn.bCmd), 1);
    EXPECT_EQ(unit.commandCount(0x34), 1);
    EXPECT_EQ(host->countTrace("retry"), 0);
}

// A window that serves the answer waits lets its events run inside them also on a network unit, yet
// the socket's receive handler never takes the acknowledge or the reply: they are the senders'. A
// serve that ends the wait ends it at once, after one send and without the time-out box. The unit
// answers only once the wait has been served, so that each answer comes while the wait serves.
TEST_F(NetworkLinkTest, ServedAnswerWaitsKeepTheReceiveHandlerOffTheSocket) {
    UdpSocket& socket = host->sockets[0];
    int taken = 0;
    QObject handler; // its end disconnects the handler
    QObject::connect(&socket, &UdpSocket::received, &handler, [&] {
        QByteArray datagram;
        while (socket.read(datagram))
            ++taken;
    });
    int served = 0;
    {
        const AnswerWaitsServed serving([&] {
            ++served;
            unit.holdAnswers(false);
            PumpEvents();
            return false;
        });
        unit.holdAnswers(true);
        EXPECT_TRUE(Send(kCharGenWindowsOn));
        const int servedForTheAcknowledge = served;
        unit.setVideoStandard(0x47);
        unit.holdAnswers(true);
        EXPECT_EQ(SendMessageWaitForReply(BuildMessage(15, 0, 0x34, {}), kSenseVideoStandard.name()),
                  QByteArray(1, '\x47'));
        EXPECT_GT(servedForTheAcknowledge, 0);
        EXPECT_GT(served, servedForTheAcknowledge);
    }
    EXPECT_EQ(taken, 0);

    unit.setAnswer(UnitEmulator::Answer::Silent);
    giAckTimeout = 3000;
    {
        const AnswerWaitsServed cancelled([] {
            PumpEvents();
            return true;
        });
        EXPECT_FALSE(Send(kPresetKKPlayWindow));
        EXPECT_TRUE(SendMessageWaitForReply(BuildMessage(15, 0, 0x34, {}), kSenseVideoStandard.name()).isEmpty());
    }
    ASSERT_TRUE(unit.waitForCommands(4));
    EXPECT_EQ(unit.commandCount(0x44), 1);
    EXPECT_EQ(unit.commandCount(0x34), 2);
    EXPECT_TRUE(prompts.asked().empty());
}
