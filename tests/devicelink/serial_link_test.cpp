#include <QThread>
#include <gtest/gtest.h>

#include "devicelink/broadcast_packet.h"
#include "devicelink/broadcast_reader.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/query_sender.h"
#include "devicelink/send_engine.h"
#include "devicelink/serial_replies.h"
#include "link_fixture.h"
#include "platform/ini.h"
#include "platform/pump.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

QByteArray Message(const DeviceCommand& c, const QByteArray& data = {}) {
    return BuildMessage(c.bAddr, c.bID, c.bCmd, data);
}

bool Send(const DeviceCommand& c, bool force = false) {
    return SendMessageWaitforACK(Message(c), c.name(), force);
}

class SerialLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
    }
};

} // namespace

TEST_F(SerialLinkTest, CommandIsAcknowledgedAndTraced) {
    EXPECT_TRUE(Send(kSelect, true));
    ASSERT_EQ(unit.commandCount(0x21), 1);
    EXPECT_EQ(host->countTrace("02 03 0F 00 21 CD"), 1);
    EXPECT_EQ(countReceived("04"), 1);
}

TEST_F(SerialLinkTest, NakThenAckOnTheRetry) {
    unit.nakNext(1);
    EXPECT_TRUE(Send(kCharGenWindowsOn));
    EXPECT_EQ(unit.commandCount(0x22), 2);
    EXPECT_EQ(host->countTrace("! Message has NOT been acknowleged - retry 1"), 1);
}

TEST_F(SerialLinkTest, SilenceUntilTheRetryLimitShowsOneBox) {
    SilenceUnit();
    ExpectBox("(Preset KK Play Window) message has timed out.");
    gbDownloading = true;
    EXPECT_FALSE(Send(kPresetKKPlayWindow));
    EXPECT_EQ(unit.commandCount(0x44), 2);
    EXPECT_FALSE(gbReportCommErrors);
    EXPECT_TRUE(gbDownloadError);
    EXPECT_EQ(host->countTrace("! Message has timed out - retry 1"), 1);
    EXPECT_EQ(host->countTrace("! Message has timed out - no more retries."), 1);

    // The download has failed: later acknowledged sends go nowhere, and no second box shows.
    EXPECT_FALSE(Send(kPresetKKPlayWindow));
    EXPECT_EQ(unit.commandCount(0x44), 2);
    EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST_F(SerialLinkTest, DownloadErrorFlagRefusesOnlyDuringADownload) {
    // A flag left over from an earlier download does not block sends outside a download.
    gbDownloadError = true;
    EXPECT_TRUE(Send(kGeneratorTimeRun));
    gbDownloading = true;
    EXPECT_FALSE(Send(kGeneratorTimeRun));
    EXPECT_EQ(unit.commandCount(0x31), 1);
}

TEST_F(SerialLinkTest, LocalReplyEntersLocalAndEndsCapture) {
    unit.setAnswer(UnitEmulator::Answer::Local);
    host->captureOn = true;
    // Entering the Local state ends capture with its own box, before the local-control box.
    prompts.answerMsgDialog("OK", "Capture mode has been terminated.");
    ExpectBox("ZI6140 on COM1 is under local control.  (Select) message has NOT been acknowledged.", true);
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_EQ(giCommState, giCOMM_LOCAL_FROM_SELECT);
    EXPECT_FALSE(host->captureOn);
    EXPECT_EQ(host->captureReleased, 1);
    EXPECT_EQ(host->countTrace("< "), 2); // the reply byte and the local line

    EXPECT_EQ(ini::ReadValue(host->userIni, "General", "ShowLocalControlWarnings", ""), "False");

    // A second LOCAL reply: no box and the state stays.
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_EQ(giCommState, giCOMM_LOCAL_FROM_SELECT);
    EXPECT_EQ(host->states.size(), 1u);
}

TEST_F(SerialLinkTest, RefusalOnTheLastTryEndsCaptureWithTheButton) {
    unit.setAnswer(UnitEmulator::Answer::Nak);
    host->captureOn = true;
    ExpectBox("(Preset Film Delay) message has NOT been acknowledged.");
    EXPECT_FALSE(Send(kPresetFilmDelay));
    EXPECT_EQ(unit.commandCount(0x80), 2);
    EXPECT_EQ(host->captureEnded, 1);
    EXPECT_FALSE(host->captureOn);
    EXPECT_FALSE(gbReportCommErrors);
}

TEST_F(SerialLinkTest, AckFollowedByAByteIsNotTakenExceptForBroadcasting) {
    unit.setTrailingByteAfterAck(true);
    giRetryMax = 1;
    gbReportCommErrors = false;
    EXPECT_FALSE(Send(kEnableWhiteFlag));
    EXPECT_TRUE(Send(kBroadcasting, true));
}

TEST_F(SerialLinkTest, NoCommRefusesUnforcedSends) {
    giCommState = giCOMM_NOCOMM;
    EXPECT_FALSE(Send(kGeneratorTimeHold));
    EXPECT_TRUE(Send(kSelect, true));
    EXPECT_EQ(unit.commandCount(0x30), 0);
    EXPECT_EQ(unit.commandCount(0x21), 1);
}

TEST_F(SerialLinkTest, RetryMaxZeroSendsNothing) {
    giRetryMax = 0;
    ExpectBox("message has timed out");
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_FALSE(unit.waitForCommands(1, 50));
}

TEST_F(SerialLinkTest, ClosedPortSendsNothing) {
    host->port.setPortOpen(false);
    EXPECT_FALSE(Send(kSelect, true));
    EXPECT_EQ(host->countTrace("message not sent - COM port closed."), 1);
    EXPECT_TRUE(gbReportCommErrors);
}

TEST_F(SerialLinkTest, QueryReplyIsFoundAmongStreamBytes) {
    unit.setHardwareIdHigh(0x45);
    unit.setOptions(0x81);
    unit.setNoiseBeforeReply(true);
    unit.setFrameRate(100);
    unit.setStreaming(true);
    ASSERT_TRUE(host->port.waitForBytes(200, 2000));
    const QByteArray reply =
        SendMessageWaitForReply(Message(kSenseHardwareIdAndOptions), kSenseHardwareIdAndOptions.name());
    EXPECT_EQ(reply, QByteArray("\x45\x81", 2));
}

TEST_F(SerialLinkTest, QueryAnswersAndTheirFailures) {
    const QByteArray version = SendMessageWaitForReply(Message(kSenseMainFirmwareVersion, QByteArray(1, '\0')),
                                                       kSenseMainFirmwareVersion.name());
    EXPECT_EQ(version.left(8), "V3.10.00");

    unit.setAnswer(UnitEmulator::Answer::Nak);
    ExpectBox("(Sense Video Standard) message has NOT been acknowledged.");
    ExpectBox("(Sense Video Standard) message has NOT been acknowledged.");
    // The refused box does not clear the report flag: two refusals give two boxes.
    EXPECT_TRUE(SendMessageWaitForReply(Message(kSenseVideoStandard), kSenseVideoStandard.name()).isEmpty());
    EXPECT_TRUE(SendMessageWaitForReply(Message(kSenseVideoStandard), kSenseVideoStandard.name()).isEmpty());
    EXPECT_TRUE(gbReportCommErrors);
}

TEST_F(SerialLinkTest, GenericSenderTakesTheCountOfDataBytes) {
    SendMessageBytes(1, 5, 0x61, "Preset absolute frames", 0, 1, 2, 3, 4, 5, 6, 7, 8);
    SendMessageBytes(1, 5, 0x61, "Preset absolute frames", 9, 1, 2, 3, 4, 5, 6, 7, 8);
    ASSERT_TRUE(unit.waitForCommands(2));
    const auto commands = unit.commands();
    EXPECT_TRUE(commands[0].data.isEmpty());
    EXPECT_EQ(commands[1].data, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
}

TEST_F(SerialLinkTest, StreamIsResynchronisedAfterGarbage) {
    unit.setPacketType(0);
    unit.setPacketByte(BroadcastPacket::kVideoTimeCode, 0x24);
    unit.sendRaw(QByteArray("\x13\x37\x02\x32\x99garbage", 12));
    unit.setFrameRate(50);
    unit.setStreaming(true);
    host->port.setInputLen(53);
    ASSERT_TRUE(WaitUntil([] { return GetBroadcastPacket(); }));
    EXPECT_EQ(gaBroadcast.at(BroadcastPacket::kVideoTimeCode), 0x24);
    EXPECT_EQ(gaBroadcast.toByteArray(), unit.serialPacket());
}

TEST_F(SerialLinkTest, StalePacketsAreSkippedFromTheLine) {
    unit.setPacketByte(BroadcastPacket::kFrameCounter, 1);
    unit.sendBurst(2);
    unit.setPacketByte(BroadcastPacket::kFrameCounter, 2);
    unit.sendBurst(2);
    ASSERT_TRUE(host->port.waitForBytes(4 * 53, 2000));
    EXPECT_TRUE(GetBroadcastPacketCOM());
    EXPECT_EQ(gaBroadcast.at(BroadcastPacket::kFrameCounter), 2);
    EXPECT_EQ(host->countTrace("Bytes ignored"), 3);
}

TEST_F(SerialLinkTest, BroadcastStreamIsDrainedBeforeTheAcknowledge) {
    // 60 stream bytes and then the acknowledge: the first byte read plus 60 more, the last evaluated.
    unit.setBytesBeforeAnswer(unit.serialPacket() + QByteArray(7, '\x11'));
    giCommState = giCOMM_BROADCAST;
    EXPECT_TRUE(Send(kSelect, true));
    EXPECT_EQ(host->countTrace(" 60 bytes discarded waiting for broadcasting: 02 32 0F 00 BB"), 1);
}

// A unit that streams on while it answers: packets come within 20 ms of each acknowledge, also
// straight after it in the stream read away in the Broadcast state. The acknowledge between two
// packets is taken; a stray byte after it still voids it.
TEST_F(SerialLinkTest, AcknowledgeBetweenStreamedPacketsIsTaken) {
    unit.setAnswerPause(false);
    unit.setFrameRate(250);
    unit.setStreaming(true);
    giRetryMax = 1;
    gbReportCommErrors = false;
    for (const int16_t state : {giCOMM_SELECT, giCOMM_BROADCAST}) {
        giCommState = state;
        EXPECT_TRUE(Send(kCharGenWindowsOn)) << state << "\n" << host->trace.join('\n').toStdString();
    }
    unit.setTrailingByteAfterAck(true);
    EXPECT_FALSE(Send(kCharGenWindowsOn));
}

// The emulator's reel: a stopped reel stands, and the presets the unit acknowledges set the codes
// of the packets it streams next (video and audio time codes, video and audio user bits); a
// running reel goes on from them.
TEST_F(SerialLinkTest, EmulatorStreamsThePresetCodes) {
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        ReelOptions reel;
        reel.stopped = stopped;
        unit.playReel(reel);
        unit.setStreaming(false);
        giCommState = giCOMM_SELECT;
        const struct {
            uint8_t cmd;
            QByteArray data;
        } presets[] = {{0xA7, QByteArray("\x20\x05\x04\x03\x02", 5)},
                       {0xA7, QByteArray("\x22\x10\x00\x30\x09", 5)},
                       {0xA8, QByteArray("\x21\x44\x33\x22\x11", 5)},
                       {0xA8, QByteArray("\x23\xDD\xCC\xBB\xAA", 5)}};
        for (const auto& p : presets)
            ASSERT_TRUE(SendMessageWaitforACK(BuildMessage(1, 5, p.cmd, p.data), "Preset"));
        host->port.setInputLen(0);
        host->port.clearInput();
        unit.setStreaming(true);
        ASSERT_TRUE(host->port.waitForBytes(3 * BroadcastPacket::kSize, 3000));
        unit.setStreaming(false);
        const QByteArray stream = host->port.input();
        // 02:03:04:05 is frame 221,525 of the day at 30 frames a second, 09:30:00:10 frame 1,026,010.
        const auto timeCode = [](const QByteArray& packet, int offset) {
            const auto number = [&](int i) {
                return (uint8_t(packet[offset + i]) >> 4) * 10 + (packet[offset + i] & 0x0F);
            };
            return number(0) + 30 * (number(1) + 60 * (number(2) + 60 * number(3)));
        };
        for (int i = 0; i < 3; ++i) {
            const QByteArray packet = stream.mid(i * BroadcastPacket::kSize, BroadcastPacket::kSize);
            ASSERT_TRUE(packet.startsWith(gsBroadcastHeader)) << i;
            const int step = stopped ? 0 : i;
            EXPECT_EQ(timeCode(packet, 7), 221525 + step) << i;
            EXPECT_EQ(timeCode(packet, 25), 1026010 + step) << i;
            EXPECT_EQ(packet.mid(12, 4), QByteArray("\x44\x33\x22\x11", 4)) << i;
            EXPECT_EQ(packet.mid(30, 4), QByteArray("\xDD\xCC\xBB\xAA", 4)) << i;
        }
    }
}

// The bytes of broadcast packets are told from the bytes between them: a header begun and broken
// off belongs to no packet, and a header may begin again at its own second byte.
// A window that serves the answer waits lets its events run inside them, yet the port's receive handler never takes
// the answer off the port: the acknowledge and the query's reply are the senders'. A serve that ends the wait ends
// it at once, after one send and without the time-out box.
TEST_F(SerialLinkTest, ServedAnswerWaitsKeepTheReceiveHandlerOffThePort) {
    QByteArray taken;
    QObject handler; // its end disconnects the handler
    QObject::connect(&host->port, &SerialPort::received, &handler, [&] { taken += host->port.input(); });
    // The unit answers while the window's events run.
    unit.setAnswer(UnitEmulator::Answer::Silent);
    QByteArray answer;
    {
        const AnswerWaitsServed serving([&] {
            if (!answer.isEmpty()) {
                unit.sendRaw(std::exchange(answer, QByteArray()));
                EXPECT_TRUE(WaitUntil([&] { return host->port.inBufferCount() > 0; }));
            }
            PumpEvents();
            return false;
        });
        answer = QByteArray(1, char(giREPLY_ACK));
        EXPECT_TRUE(Send(kCharGenWindowsOn));
        EXPECT_TRUE(answer.isEmpty());
        const DeviceCommand& query = kSenseVideoStandard;
        answer = UnitEmulator::Frame(query.bAddr, query.bID, query.bCmd, "\x07");
        EXPECT_EQ(SendMessageWaitForReply(Message(query), query.name()), "\x07");
        EXPECT_TRUE(answer.isEmpty());
    }
    EXPECT_TRUE(taken.isEmpty()) << taken.toHex().toStdString();

    giAckTimeout = 30000;
    {
        const AnswerWaitsServed cancelled([] {
            PumpEvents();
            return true;
        });
        EXPECT_FALSE(Send(kPresetKKPlayWindow));
        EXPECT_TRUE(SendMessageWaitForReply(Message(kSenseVideoStandard), kSenseVideoStandard.name()).isEmpty());
    }
    ASSERT_TRUE(unit.waitForCommands(4));
    EXPECT_EQ(unit.commandCount(0x44), 1);
    EXPECT_EQ(unit.commandCount(kSenseVideoStandard.bCmd), 2);
    EXPECT_TRUE(gbReportCommErrors);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_FALSE(gfnServeAnswerWait);
}

// The program is held up past its answer time just after the unit has answered: the answer that came in is
// taken, and the message is not sent again.
TEST_F(SerialLinkTest, AnAnswerInWhileTheProgramWasHeldUpIsTaken) {
    unit.setAnswer(UnitEmulator::Answer::Silent);
    giAckTimeout = 100;
    QByteArray answer;
    const AnswerWaitsServed heldUp([&] {
        if (!answer.isEmpty()) {
            unit.sendRaw(std::exchange(answer, QByteArray()));
            QThread::msleep(giAckTimeout + 100);
        }
        return false;
    });
    answer = QByteArray(1, char(giREPLY_ACK));
    EXPECT_TRUE(Send(kCharGenWindowsOn));
    const DeviceCommand& query = kSenseVideoStandard;
    answer = UnitEmulator::Frame(query.bAddr, query.bID, query.bCmd, "\x07");
    EXPECT_EQ(SendMessageWaitForReply(Message(query), query.name()), "\x07");
    ASSERT_TRUE(unit.waitForCommands(2, 10000));
    EXPECT_EQ(unit.commandCount(kCharGenWindowsOn.bCmd), 1);
    EXPECT_EQ(unit.commandCount(query.bCmd), 1);
    EXPECT_EQ(host->countTrace("retry"), 0);
}

TEST(PacketSorterTest, BytesOutsideThePackets) {
    const QByteArray header("\x02\x32\x0F\x00\xBB", 5);
    const QByteArray packet = header + QByteArray(47, '\x04') + QByteArray(1, '\x04');
    const struct {
        const char* name;
        QByteArray line;
        QByteArray outside;
    } cases[] = {
        {"answer after a packet", packet + '\x04', QByteArray(1, '\x04')},
        {"answer before a packet", '\x06' + packet, QByteArray(1, '\x06')},
        {"answer between packets", packet + '\x05' + packet, QByteArray(1, '\x05')},
        {"broken header", QByteArray("\x02\x32\x0F\x04", 4), QByteArray(1, '\x04')},
        {"header begun again", '\x02' + packet, QByteArray()},
        {"noise", QByteArray("\x11\x04\x00", 3), QByteArray("\x11\x04\x00", 3)},
    };
    for (const auto& c : cases) {
        PacketSorter sorter(header, BroadcastPacket::kSize);
        QByteArray outside;
        for (const char byte : c.line)
            if (sorter.Outside(static_cast<uint8_t>(byte))) outside += byte;
        EXPECT_EQ(outside.toHex(' '), c.outside.toHex(' ')) << c.name;
        EXPECT_FALSE(sorter.HeaderOpen()) << c.name;
    }
}
