/*
 * Drives the remote link over real TCP connections on loopback and checks what a peer can read
 * from the main window and what it can set. The fixture registers the link's variables, starts
 * listening and gives the labels and one panel known captions; a test then writes frames through a
 * plain socket and compares the answer byte for byte. Sets are followed further, into the shared
 * metadata, the production record and the ANC command that the unit emulator receives. The link,
 * the main window and the production form outlive a test, so whatever is changed there has to be
 * put back.
 */
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

#include "foundation/formsopen.h"
#include "livestatus/live_install.h"
#include "livestatus/live_state.h"
#include "livestatus/remote_host.h"
#include "production/prod_metadata.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/remote_link.h"
#include "support/remote_listen.h"
#include "unit_fixture.h"
#include "support/pump_until.h"

using namespace strovel;
using controls::vbGreen;
using controls::vbRed;

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// In these tests code 1 asks for values and carries empty parameters, while code 2 carries values,
// either as the answer to a read or as a set sent by the peer.
QByteArray Command(int code, const std::vector<std::pair<int, QByteArray>>& parameters) {
    return test::RemoteFrame(code, parameters);
}

// The code packs three facts into one byte: 1 for enabled, 2 for visible, and the colour in the
// high half, 0x10 for red, 0x20 for green and 0x30 for yellow. Green, visible and enabled gives 32
// + 2 + 1 = 35. The near-green 0x00FE00 matches no colour and adds nothing.
TEST(RemoteValues, PanelStatusCode) {
    MainWindowControls& w = frmMDI();
    struct Case {
        controls::OleColor color;
        bool visible, enabled;
        int code;
    } cases[] = {{controls::vbYellow, true, true, 51},
                 {vbGreen, true, true, 35},
                 {vbRed, true, false, 18},
                 {0x00FE00, false, false, 0},
                 {vbGreen, false, true, 33}};
    for (const Case& c : cases) {
        w.panDLO.SetForeColor(c.color);
        w.panDLO.SetVisible(c.visible);
        w.panDLO.SetEnabled(c.enabled);
        EXPECT_EQ(PanelStatusCode(w.panDLO), c.code);
    }
    w.panDLO.SetForeColor(vbGreen);
    w.panDLO.SetVisible(true);
    // The payload is the two id bytes followed by the text exactly as given: both blanks around
    // "ab" survive as 20, so any trimming has to happen before this call.
    EXPECT_EQ(AncData(0x21, 0x02, " ab "), Hex("21 02 20 61 62 20"));
    // Neither pulldown panel visible: the request's own value.
    w.pan24.SetVisible(false);
    w.pan30.SetVisible(false);
    EXPECT_EQ(RemoteReadValue(39, QStringLiteral("asked")).toString(), "asked");
}

class RemoteTest : public test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        InstallRemoteHost();
        OlController& control = RemoteLink().control();
        // TearDown unregisters from the same list, so the shared controller carries no ids over
        // into the next test.
        for (int id : MainWindowRemoteVariables())
            control.Register(id, StringType, false);
        listening = test::ListenOnLoopback(control);
        ASSERT_TRUE(listening);
        MainWindowControls& w = frmMDI();
        const char* video[] = {"10", "20", "30", "15"};
        // A read joins the four captions of a row without separators, so 10, 20, 30 and 15 must
        // come back as "10203015".
        for (int i = 0; i < 4; ++i) {
            w.lblVideoTC(i).SetCaption(video[i]);
            w.lblAudioTC(i).SetCaption(QStringLiteral("0%1").arg(i));
            w.lblU1(i).SetCaption("AB");
            w.lblU3(i).SetCaption("0F");
        }
        // The expected replies hold four captions only; a read that also took in this fifth label
        // would end in a semicolon and fail.
        w.lblVideoTC(4).SetCaption(";");
        w.panDef.SetText("Config");
        w.panDef.SetForeColor(vbRed);
        w.panDef.SetEnabled(true);
        w.panDef.SetVisible(true);
    }
    void TearDown() override {
        OlController& control = RemoteLink().control();
        // The controller outlives the fixture, so the connections and the listening port must be
        // gone before the next SetUp listens again.
        control.Disconnect();
        control.StopListen();
        for (int id : MainWindowRemoteVariables())
            control.Unregister(id);
        RemoteLink().OnStart = nullptr;
        RemoteLink().OnParameter = nullptr;
        RemoteLink().OnFinish = nullptr;
        RemoteLink().OnConnected = nullptr;
        RemoteLink().OnDisconnected = nullptr;
        sRemoteMetaData = {};
        UnitTest::TearDown();
    }
    std::unique_ptr<QTcpSocket> Peer() {
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost("127.0.0.1", quint16(RemoteLink().control().LocalPort()));
        EXPECT_TRUE(WaitFor([&] { return peer->state() == QAbstractSocket::ConnectedState; }));
        return peer;
    }
    // TCP may deliver a reply in pieces, so the bytes are gathered over several rounds of the
    // event loop. If the wait stalls, the partial reply is returned and the caller's comparison
    // shows how far it got.
    static QByteArray ReadReply(QTcpSocket& peer, int size) {
        QByteArray reply;
        WaitFor([&] {
            reply += peer.readAll();
            return reply.size() >= size;
        });
        return reply;
    }
    bool listening = false;
};

// The answer keeps the order of the request. Parameter 33 is a panel: one status byte, here 0x10
// red + 2 visible + 1 enabled = 0x13, then its text.
TEST_F(RemoteTest, PeerReadsTheTimeBarAndPanels) {
    auto peer = Peer();
    peer->write(Command(1, {{0x1101, {}}, {0x1102, {}}, {0x1103, {}}, {0x1104, {}}, {33, {}}}));
    const QByteArray expected = Command(2, {{0x1101, "10203015"},
                                            {0x1102, "ABABABAB"},
                                            {0x1103, "00010203"},
                                            {0x1104, "0F0F0F0F"},
                                            {33, QByteArray("\x13") + "Config"}});
    EXPECT_EQ(ReadReply(*peer, int(expected.size())), expected);
    EXPECT_TRUE(frmMDI().panRemote.Enabled());
    EXPECT_EQ(frmMDI().panRemote.ToolTipText(), "1 Connections");
}

// The setter's frame is cut after 7 bytes and the reader's whole request goes in between. A
// receive buffer shared by both connections would join the two and spoil both commands.
TEST_F(RemoteTest, InterleavedPeersKeepTheirOwnCommands) {
    auto setter = Peer();
    auto reader = Peer();
    const QByteArray set = Command(2, {{0x3101, " scene 12 "}});
    setter->write(set.left(7)); // its code and part of its parameter
    test::RunEventsFor(100);
    reader->write(Command(1, {{0x1101, {}}}));
    const QByteArray expected = Command(2, {{0x1101, "10203015"}});
    EXPECT_EQ(ReadReply(*reader, int(expected.size())), expected);
    setter->write(set.mid(7));
    // The blanks around " scene 12 " are trimmed and the letters raised before the text is stored,
    // and the same cleaned text goes out as ANC data.
    ASSERT_TRUE(WaitFor([] { return sRemoteMetaData[0] == "SCENE 12"; }));
    // The set reaches the Encoder as ANC data, and the setter gets no answer.
    ASSERT_TRUE(unit.waitForCommands(1));
    EXPECT_EQ(Received(1, 5, 0xAE).at(0), Hex("31 01") + "SCENE 12");
    EXPECT_TRUE(setter->readAll().isEmpty());
    // One peer leaves: the panel stays lit and its tool tip keeps the count.
    setter->disconnectFromHost();
    WaitFor([] { return RemoteLink().control().ConnectionCount() == 1; });
    EXPECT_TRUE(frmMDI().panRemote.Enabled());
    EXPECT_EQ(frmMDI().panRemote.ToolTipText(), "2 Connections");
}

// The form counts as open only through its flag in gaFormOpen. Id 0x2104 is trimmed and raised to
// capitals, whereas 0x2102 keeps its blanks and its case.
TEST_F(RemoteTest, SetsRefusedOrAppliedToTheProductionRecord) {
    gaFormOpen[kFormProdSingle] = true;
    RemoteApplySet(0x2104, QStringLiteral(" a12 "));
    EXPECT_EQ(frmProdSingle().txtField(2).Text(), "A12");
    RemoteApplySet(0x2102, QStringLiteral(" ab "));
    EXPECT_EQ(frmProdSingle().sSyncMark, " ab ");
    // The camera roll went to its character window first, then the sync mark as ANC data.
    ASSERT_TRUE(unit.waitForCommands(2));
    EXPECT_EQ(Received(1, 5, 0xAE).at(0), Hex("21 02 20 61 62 20"));
    // With this flag on, a metadata set is dropped: nothing is stored, and nothing is sent either,
    // because the next ANC command found below is already the one for 0x3106.
    gbProdMetaData = true;
    RemoteApplySet(0x3101, QStringLiteral("x"));
    EXPECT_EQ(sRemoteMetaData[0], "");
    gbProdMetaData = false;
    // An empty value is still sent, as the two id bytes with no text behind them.
    RemoteApplySet(0x3106, QString());
    ASSERT_TRUE(unit.waitForCommands(3));
    EXPECT_EQ(Received(1, 5, 0xAE).at(1), Hex("31 06"));
    gaFormOpen[kFormProdSingle] = false;
    frmProdSingle().ClearFields();
}

// With slot 1 current, each set brings up its own question. Answering No stores nothing, and three
// sets must give exactly three dialogs, so one refusal does not silence the next.
TEST_F(RemoteTest, GlimmercastCurrentAsksOncePerParameter) {
    giCurrentDevice = 1;
    gbShowWarnings = true;
    test::ScriptedPrompts prompts;
    for (int i = 0; i < 3; ++i)
        prompts.answerMsgDialog("No", "Encoder communications must be active");
    for (int i = 0; i < 3; ++i)
        RemoteApplySet(0x3101 + i, QStringLiteral("x"));
    EXPECT_EQ(sRemoteMetaData[0], "");
    EXPECT_EQ(prompts.asked().size(), 3u);
    giCurrentDevice = 0;
}

} // namespace

namespace {

// The link's port held by another program: switching the link on names the link and the port and
// how to switch it off, and leaves it off; with the port free again it listens.
TEST_F(RemoteTest, TakenPortIsNamedWithTheWayToSwitchTheLinkOff) {
    OlController& control = RemoteLink().control();
    // The link has to release the port before the other server can bind it. The number is read
    // after the stop, so the test relies on LocalPort still giving it then.
    control.StopListen();
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.1"), quint16(control.LocalPort())));
    MainWindowControls& w = frmMDI();
    // The old check mark is captured before the next line changes it, and the guard restores it
    // even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&w, was = w.mnuToolsRemote.Checked()] { w.mnuToolsRemote.SetChecked(was); });
    w.mnuToolsRemote.SetChecked(false);
    prompts.answerMsgDialog("OK",
                            QStringLiteral("The remote link could not listen on TCP port %1").arg(control.LocalPort()));
    mnuToolsRemote_Click();
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_TRUE(prompts.asked().back().text.contains("Tools > Activate Remote Link"))
        << prompts.asked().back().text.toStdString();
    EXPECT_FALSE(w.mnuToolsRemote.Checked());
    // The second click has no scripted answer: with the port released it must listen without a
    // message and leave the item checked.
    other.close();
    mnuToolsRemote_Click();
    EXPECT_TRUE(w.mnuToolsRemote.Checked());
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
