/*
 * Checks the configuration download at two levels. The first tests call the helpers that turn
 * values into message bytes and decode replies, with no unit involved. The later ones open the
 * editor, start an emulated unit, choose its video standard reply, run SendConfiguration and then
 * compare what the unit or the host recorded with the expected commands. They also look at the
 * globals, tag and message boxes a download leaves behind. Since the recorded commands pile up
 * across downloads, a test that sends more than once empties the records in between.
 */
#include "download_fixture.h"

#include "configuration/config_values.h"
#include "configuration/download_bytes.h"
#include "devicelink/message_builders.h"
#include "platform/error.h"
#include "platform/pump.h"
#include "remote/ol_controller.h"
#include "remote/remote_types.h"
#include "shell/remote_link.h"
#include "support/remote_listen.h"
#include "support/pump_until.h"

#include <QTcpSocket>

namespace strovel::test {

namespace {

// Upper-case pairs with blanks between them, so a failed comparison shows which byte differs.
QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The first lines of a download: everything before the character windows.
QStringList FirstPhases(const QStringList& sent) {
    QStringList lines;
    for (const QString& line : sent) {
        // The marker line itself is left out; a list without it comes back whole.
        if (line.contains("Select Char Gen Style")) break;
        lines << line;
    }
    return lines;
}

} // namespace

TEST(DownloadBytes, ComputedDataBytes) {
    // Parameter values go out as four bytes, lowest first: 300 is 0x12C and becomes 2C 01 00 00,
    // and -1 fills all four bytes with FF.
    EXPECT_EQ(Hex(ParameterValueBytes(0x10203)), "03 02 01 00");
    EXPECT_EQ(Hex(ParameterValueBytes(-1)), "FF FF FF FF");
    EXPECT_EQ(Hex(ParameterValueBytes(300)), "2C 01 00 00");
    EXPECT_EQ(ParameterMessageName(1, 12), "Preset System Parameter  1- 12");
    EXPECT_EQ(Hex(NoVideoInData(-1)), "0C 00 FF FF FF FF");
    EXPECT_EQ(Hex(NoVideoInData(12)), "0C 00 0C 00 00 00");
    // The two texts are sent as numbers: 42 is the single byte 2A, while 1037 is 0x40D and goes
    // out as 04 0D, high byte first, the reverse of the parameter values above.
    EXPECT_EQ(Hex(MatteData(16, 1, 0, "42", "1037")), "19 00 2A 04 0D");
    const LutSwitches none{};
    // With the same switches and output name, the fifth byte is 01 for 0x4100 and 00 for 512, so
    // the hardware matters here. In the third check switches 0, 3 and 5 are on, which gives 1 + 8
    // + 32 = 0x29 in the third byte.
    EXPECT_EQ(Hex(LutSwitchData(none, 0x4100, "HDSDI 4:4:4 RGB FULL")), "21 01 00 00 01 00");
    EXPECT_EQ(Hex(LutSwitchData(none, 512, "HDSDI 4:4:4 RGB FULL")), "21 01 00 00 00 00");
    EXPECT_EQ(Hex(LutSwitchData({true, false, false, true, false, true}, 0x4100, "HDSDI")), "21 01 29 00 00 00");
    EXPECT_EQ(AudioAttributeByte(false, 25), 4);
    EXPECT_EQ(AudioAttributeByte(true, 30), 7);
    EXPECT_EQ(AudioAttributeByte(false, 24), 2);
    EXPECT_EQ(AudioAttributeByte(true, 29), 1);
    // A negative offset goes out as the day less the offset.
    const QString minusOne = StoredOffset("-", "00:00:01:00", 25);
    // One second before midnight is 23:59:59:00, and the last four bytes carry it from frames to
    // hours, each pair of decimal digits kept as two hex digits. The call to mid(6) has no length,
    // so the seconds argument still has the frames attached; its byte must be 59 all the same.
    EXPECT_EQ(Hex(TimeCodeData(0xA7, 39, minusOne.left(2), minusOne.mid(3, 2), minusOne.mid(6), minusOne.right(2))),
              "27 00 59 59 23");
    // Values that do not fit their byte raise, so their command is skipped.
    EXPECT_THROW(MatteData(250, 2, 2, "1", "1"), StrovelError);
    EXPECT_THROW(BoxByte("256"), StrovelError);
    // Only a number out of range raises: text that is no number gives 0. A result of 12 for 12.5
    // fits both cutting off the fraction and rounding a half to the even number.
    EXPECT_EQ(BoxByte("12.5"), 12);
    EXPECT_EQ(BoxByte("abc"), 0);
}

TEST(DownloadBytes, AcknowledgeWaitsAndVideoStandardReplies) {
    // The limit is that of a signed 16-bit value, 32767: 1638 * 20 = 32760 still fits, but 1639 *
    // 20 = 32780 does not.
    EXPECT_EQ(ScaledAckWait(300, 20), 6000);
    EXPECT_EQ(ScaledAckWait(1638, 20), 32760);
    EXPECT_EQ(ScaledAckWait(1639, 20), 1639); // the product passes 16 bits: unchanged
    {
        ScopedValue<int16_t> wait(giAckTimeout, 300);
        {
            // The wait is 300 * 10 = 3000 only while this object lives. The inner braces end its
            // life before the next check, which expects 300 again.
            RaisedAckWait raised(300, 10);
            EXPECT_EQ(giAckTimeout, 3000);
        }
        EXPECT_EQ(giAckTimeout, 300);
    }
    struct Case {
        QByteArray reply;
        bool fixed, tellsOutput, outputHD;
        int sensed;
    };
    // The length of the reply decides how it is read. Two bytes are combined, so 05 40 gives 0x45
    // and is not fixed, although 40 alone is. Only the four-byte replies tell the output, and
    // there a last byte of 1 means HD. An empty reply gives 0 and no flags.
    const Case cases[] = {
        {QByteArray(), false, false, false, 0},
        {QByteArray("\x05", 1), false, false, false, 5},
        {QByteArray("\x40", 1), true, false, false, 0x40},
        {QByteArray("\x05\x40", 2), false, false, false, 0x45},
        {QByteArray("\x85\x00\x00\x01", 4), true, true, true, 0x85},
        {QByteArray("\x05\x00\x00\x00", 4), false, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.reply).toStdString());
        const SensedStandard s = DecodeSensedStandard(c.reply);
        EXPECT_EQ(s.fixed, c.fixed);
        EXPECT_EQ(s.tellsOutput, c.tellsOutput);
        EXPECT_EQ(s.outputHD, c.outputHD);
        EXPECT_EQ(s.sensed, c.sensed);
    }
    // With 2 as the last argument, 5 becomes 0x45, the value the two-byte reply 05 40 decodes to
    // above; with 1 or 4 it stays 5, so the configured and the sensed standard can be compared.
    EXPECT_EQ(ConfiguredStandard(5, false, 1), 5);
    EXPECT_EQ(ConfiguredStandard(5, false, 2), 0x45);
    EXPECT_EQ(ConfiguredStandard(5, true, 4), 5);
}

TEST(DownloadPhaseTable, TenPhasesInOrderWithTheirSlots) {
    const auto& phases = DownloadPhases();
    ASSERT_EQ(phases.size(), 10u);
    QStringList captions;
    for (const auto& p : phases)
        captions << p.caption;
    // The order is part of the contract: PhaseSlotsFollowTheUnit picks phases by their position in
    // this table, so moving one here changes what is checked there. The third phase has an empty
    // caption.
    EXPECT_EQ(captions, QStringList({"Sending Video Mode and Parameters ...", "Disconnecting Remote Clients ...", "",
                                     "Sending Codes ...", "Sending Outputs ...", "Sending Film Data ...",
                                     "Sending Capture Info ...", "Sending Telecine Info ...", "Sending Windows ...",
                                     "Configuring Interface ..."}));
}

// Adds nothing to its base; it gives the tests of whole downloads a suite name of their own.
class DownloadRunTest : public DownloadTest {};

TEST_F(DownloadRunTest, PhaseSlotsFollowTheUnit) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    const auto& phases = DownloadPhases();
    DownloadRun encoder{f, 0, 300}, glimmercast{f, 1, 300};
    for (size_t i : {0u, 2u, 3u, 4u, 6u, 8u, 9u}) {
        EXPECT_TRUE(phases[i].runsFor(encoder)) << i;
        EXPECT_TRUE(phases[i].runsFor(glimmercast)) << i;
    }
    // Film data (5) and telecine info (7) belong to the Encoder in slot 0 alone. Phase 1 is in
    // neither loop because it depends on a remote peer and not on the slot.
    for (size_t i : {5u, 7u}) {
        EXPECT_TRUE(phases[i].runsFor(encoder)) << i;
        EXPECT_FALSE(phases[i].runsFor(glimmercast)) << i;
    }
    EXPECT_FALSE(phases[1].runsFor(encoder)); // no remote peer
}

// Each unit's first phases byte for byte, with the acknowledge wait of each message.
TEST_F(DownloadRunTest, FirstPhasesOfEachUnitByteForByte) {
    struct Case {
        int slot;
        int16_t hardwareId;
        const char* golden;
    };
    for (const Case& c :
         {Case{0, 0x4100, "download_encoder_4100.txt"}, Case{1, 0x6800, "download_glimmercast_6800.txt"}}) {
        SCOPED_TRACE(c.golden);
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
        // The table is emptied and filled with known rows so that the golden files do not depend
        // on what the master database holds. 66051 is 0x10203, which together with -1 and 300
        // repeats the values whose bytes ComputedDataBytes checks.
        gdbUser.Execute("DELETE * FROM [System Parameters]");
        gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Description], [Value]) VALUES "
                        "(0, 10, 'Ten', 66051), (1, 12, 'Twelve', -1), (1, 31, 'Metadata', 1), (15, 0, 'Pin', 300), "
                        "(25, 32, 'Ref', 2), (29, 1, 'Class 29', 5)");
        StartNetworkUnit(c.slot, c.hardwareId);
        // This reply lets the download run on past the query, unlike the 0 and 0x3F replies in
        // EarlyEnds.
        unit.setVideoStandardReply(QByteArray(1, char(0x80)));
        giAckTimeout = 300;
        gbProdMetaData = false;
        InitProgress(f, 140, 0, "Saving Configuration ...");
        SendConfiguration(f, int16_t(c.slot));
        EXPECT_EQ(FirstPhases(Sent()).join('\n').toStdString(), Golden(c.golden).join('\n').toStdString());
        // The wait is a global shared by later messages, so it must be back at its starting value
        // whatever waits this download used.
        EXPECT_EQ(giAckTimeout, 300);
        EXPECT_FALSE(gbDownloading);
        EXPECT_FALSE(gbDownloadError);
        EXPECT_EQ(f.Tag(), "1");
        EXPECT_EQ(f.msLoadedConfigName, f.txtConfigName.Text());
        EXPECT_LE(f.prgProgress.Value(), 140);
        // The 'Metadata' row is there in both cases and the flag starts false, so the difference
        // comes from the unit and not from the table.
        EXPECT_EQ(gbProdMetaData, c.hardwareId == 0x4100);
        StopProgress(f);
        EXPECT_TRUE(f.btnApply.Visible() && f.btnOK.Visible() && f.btnCancel.Visible());
        EXPECT_FALSE(f.prgProgress.Visible());
        // Both cases share one emulator and one host, so the unit is stopped, the socket closed
        // and the records emptied before the next case starts.
        unit.stop();
        unit.clearCommands();
        host->sockets[c.slot].close();
        host->sentLines.clear();
        ReleaseConfigDetail();
    }
}

// A value that does not convert skips only its own command.
TEST_F(DownloadRunTest, UnconvertibleValueSkipsOnlyItsCommand) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    StartNetworkUnit(0, 0x4100);
    unit.setVideoStandardReply(QByteArray(1, char(0x80)));
    f.fraMatte(0).SetVisible(true);
    SendConfiguration(f, 0);
    const QStringList whole = Sent();
    ClearSent();
    // 70000 fits neither one byte (255) nor two (65535), so the matte message cannot be built. The
    // first run, with the frame visible, proved that the command is otherwise sent.
    f.txtMatteTop(0).SetText("70000");
    SendConfiguration(f, 0);
    const QStringList skipped = Sent();
    EXPECT_EQ(whole.filter("Preset Matte Control").size(), 1);
    EXPECT_EQ(skipped.filter("Preset Matte Control").size(), 0);
    // Exactly one line fewer shows that the commands after the skipped one still went out.
    EXPECT_EQ(skipped.size(), whole.size() - 1);
    EXPECT_FALSE(gbDownloadError);
}

// Every try of the fifth acknowledged command refused: nothing acknowledged goes out after it, one
// communication box, then the one problem message; the next download sends everything.
TEST_F(DownloadRunTest, FailurePartWayIsToldOnceAndTheNextDownloadSendsAll) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    StartNetworkUnit(0, 0x4100);
    unit.setVideoStandardReply(QByteArray(1, char(0x80)));
    giRetryMax = 2;
    // An undisturbed download gives the number of commands that the last one in this test has to
    // reach again.
    SendConfiguration(f, 0);
    const int whole = int(unit.commands().size());
    ClearSent();

    unit.refuseAcknowledged(5);
    prompts.answerMsgDialog("OK", "message has NOT been acknowledged");
    prompts.answerMsgDialog("OK", "Strovel experienced problems downloading your configuration. Resend the config to "
                                  "confirm your settings.");
    SendConfiguration(f, 0);
    EXPECT_EQ(prompts.unanswered(), 0u);
    const auto sent = unit.commands();
    // The query, then four acknowledged commands, then the fifth twice (both tries).
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(sent[0].cmd, 0x34);
    // One query, four acknowledged commands and two tries of the fifth make 1 + 4 + 2 = 7; an
    // eighth would mean the download went on after the failure.
    EXPECT_EQ(sent.size(), 7u);
    // A retry repeats the same data.
    EXPECT_EQ(sent[5].data, sent[6].data);
    EXPECT_FALSE(gbDownloading);
    // The error flag is down again once the problem has been told, so it does not carry over into
    // the next download.
    EXPECT_FALSE(gbDownloadError);

    ClearSent();
    unit.refuseAcknowledged(0);
    SendConfiguration(f, 0);
    EXPECT_EQ(int(unit.commands().size()), whole);
}

// The download's early ends: nothing after the point where it ends, the tag "1" all the same.
TEST_F(DownloadRunTest, EarlyEnds) {
    struct Case {
        const char* name;
        int slot;
        int16_t commState;
        bool unitSilent;
        QByteArray reply;
        std::vector<std::pair<QString, QString>> boxes; // button, text
        size_t queries;                                 // "Sense Video Standard" received by the unit
    };
    // Replies of 0 and 0x3F end the download right after the query, the first without a box. The
    // four-byte reply 80 00 00 00 says the output is not HD, which leads to the question about
    // changing it.
    const Case cases[] = {
        {"NoComm, Select not answered",
         0,
         giCOMM_NOCOMM,
         true,
         {},
         {{"OK", "(Select) message has timed out."},
          {"OK", "Communications have not been established."},
          {"OK", "Strovel experienced problems downloading your configuration."}},
         0},
        {"reply byte 0", 0, giCOMM_SELECT, false, QByteArray(1, 0), {}, 1},
        {"automatic mode conflict, Encoder",
         0,
         giCOMM_SELECT,
         false,
         QByteArray(1, 0x3F),
         {{"OK", "The Encoder is in auto video standard mode and the Encoder's current video standard conflicts"}},
         1},
        {"automatic mode conflict, Glimmercast",
         1,
         giCOMM_SELECT,
         false,
         QByteArray(1, 0x3F),
         {{"OK", "The Glimmercast in auto video standard mode and the Glimmercast's current"}},
         1},
        {"HD output question answered No",
         1,
         giCOMM_SELECT,
         false,
         QByteArray("\x80\x00\x00\x00", 4),
         {{"No", "The Glimmercast output will be changed to High Definition."}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gsProjectFile.clear();
        OpenProject(kNtsc);
        frmConfigDetail& f = OpenProjectEditor();
        // Set to the opposite of what is expected, like the tag "2" below, so the checks after the
        // download show that even one that ends early sets both.
        gbProjectConfigSent = false;
        f.mbCloseOnOK = false;
        // The HD output question needs an HD output chosen for the Glimmercast; the new entry is
        // the last in the list, hence ListCount() - 1.
        f.cmbOutputVideoType(1).AddItem("HDSDI 4:2:2");
        f.cmbOutputVideoType(1).SetListIndex(f.cmbOutputVideoType(1).ListCount() - 1);
        StartNetworkUnit(c.slot, c.slot == 0 ? 0x4100 : 0x6800);
        giCommState = c.commState;
        if (c.unitSilent) {
            // The silent unit makes "Select" time out, and the short wait keeps that from holding
            // up the test.
            unit.setAnswer(UnitEmulator::Answer::Silent);
            giAckTimeout = 150;
        }
        unit.setVideoStandardReply(c.reply);
        for (const auto& [button, text] : c.boxes)
            prompts.answerMsgDialog(button, text);
        f.SetTag("2");
        SendConfiguration(f, int16_t(c.slot));
        EXPECT_EQ(prompts.unanswered(), 0u);
        // Nothing but "Select" and the query before the end.
        size_t queries = 0;
        for (const auto& command : unit.commands()) {
            // 0x21 is "Select" and 0x34 the video standard query; any other command means the
            // download went past its end.
            EXPECT_TRUE(command.cmd == 0x21 || command.cmd == 0x34) << int(command.cmd);
            queries += command.cmd == 0x34 ? 1 : 0;
        }
        EXPECT_EQ(queries, c.queries);
        EXPECT_TRUE(gbProjectConfigSent);
        EXPECT_EQ(f.Tag(), "1");
        EXPECT_FALSE(f.mbCloseOnOK); // project mode stays open
        unit.stop();
        unit.clearCommands();
        unit.setAnswer(UnitEmulator::Answer::Ack);
        host->sockets[c.slot].close();
        ReleaseConfigDetail();
        gdbProject.Close();
    }
}

// In NoComm the download sends "Select" first and goes on when the unit answers.
TEST_F(DownloadRunTest, SelectFirstOnlyInNoComm) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    StartNetworkUnit(0, 0x4100);
    unit.setVideoStandardReply(QByteArray(1, char(0x80)));
    giCommState = giCOMM_NOCOMM;
    SendConfiguration(f, 0);
    auto sent = unit.commands();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, 0x21);
    EXPECT_EQ(sent[1].cmd, 0x34);
    unit.clearCommands();
    // The state is not set again here: the "Select" answered in the first download must have ended
    // NoComm, so this one starts with the query.
    SendConfiguration(f, 0);
    sent = unit.commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].cmd, 0x34);
}

} // namespace strovel::test

namespace strovel::test {

// A real peer of the main window's remote control is dropped before the system parameters, and the
// control listens again at the end when "Activate Remote Link" is ticked; with no peer it is told
// to listen all the same.
TEST_F(DownloadRunTest, RemotePeersDroppedAndListeningAfterwards) {
    OlController& control = RemoteLink().control();
    const bool listening = ListenOnLoopback(control);
    ASSERT_TRUE(listening);
    // The control belongs to the main window and outlives this test. A destructor puts it back
    // even when a failed ASSERT leaves the function early.
    struct ControlReset {
        ~ControlReset() {
            RemoteLink().control().Disconnect();
            RemoteLink().control().StopListen();
        }
    } reset;
    // The port is read at each call, so a peer made after the control has listened again uses its
    // current port.
    auto peer = [] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost("127.0.0.1", quint16(RemoteLink().control().LocalPort()));
        return socket;
    };
    auto first = peer();
    // The peer must be counted before the download starts, or the disconnecting phase would have
    // nothing to do.
    ASSERT_TRUE(WaitUntil([&] { return RemoteLink().control().ConnectionCount() == 1; }));

    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    StartNetworkUnit(0, 0x4100);
    unit.setVideoStandardReply(QByteArray(1, char(0x80)));
    frmMDI().mnuToolsRemote.SetChecked(true);
    SendConfiguration(f, 0);
    EXPECT_EQ(control.ConnectionCount(), 0);
    EXPECT_TRUE(host->captions.contains("Disconnecting Remote Clients ..."));
    // The client learns of the disconnection only as its own events are handled, so its state is
    // waited for.
    EXPECT_TRUE(WaitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));
    auto second = peer();
    EXPECT_TRUE(WaitUntil([&] { return RemoteLink().control().ConnectionCount() == 1; }));

    // No peer, not listening: the end step still tells the control to listen.
    control.Disconnect();
    // With listening stopped here, the third peer can connect only if the download itself started
    // it again.
    control.StopListen();
    host->captions.clear();
    SendConfiguration(f, 0);
    EXPECT_FALSE(host->captions.contains("Disconnecting Remote Clients ..."));
    auto third = peer();
    EXPECT_TRUE(WaitUntil([&] { return RemoteLink().control().ConnectionCount() == 1; }));
}

} // namespace strovel::test
