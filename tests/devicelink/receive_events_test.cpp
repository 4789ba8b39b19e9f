/*
 * Raises port-control event codes by calling OnComm directly and checks the effect on the status
 * bar, the trace, the prompts, the port's input and the link state. An emulated serial unit
 * supplies the bytes; they must be in the port before the receive event, so the tests call Waiting
 * first and OnComm second. The link state is held in globals that the tests assign themselves, and
 * the same event is handled differently according to them.
 */
#include <gtest/gtest.h>

#include "devicelink/link_events.h"
#include "devicelink/link_states.h"
#include "link_fixture.h"
#include "platform/pump.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class ReceiveEventsTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
        // The two start out equal; DataByLinkState later changes gaHardwareID[0] alone to get a
        // model mismatch.
        gaHardwareID[0] = 16640;
        giDeviceCode = 16640;
        giRetryMax = 1;
    }
    // Bytes from the unit waiting in the port.
    void Waiting(const QByteArray& bytes) {
        unit.sendRaw(bytes);
        // A failed assertion returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(host->port.waitForBytes(static_cast<int>(bytes.size()), 2000));
    }
    MainWindowControls& w = frmMDI();
};

} // namespace

TEST_F(ReceiveEventsTest, LineAndModemEventsMarkTheStatusBar) {
    // Qt reports no line or modem events; the codes are raised here as the port control would.
    struct Row {
        int16_t code;
        const char* tag;
        const char* trace;
    };
    const Row rows[] = {
        {comEventBreak, " [SB]", " [Sig Brk] "},
        {comEventFrame, " [FRM]", "[Frm Err] "},
        {comEventOverrun, " [PO]", "[Prt Ovr] "},
        {comEventRxParity, " [RXP]", "[Rx Par Err] "},
        {comEventTxFull, " [TXF]", "[Tx Full] "},
        {comEventDCB, " [DCB]", "[Err DCB] "},
        {comEvSend, " [SND]", "[EvSend] Send Buffer = 0 is less than Send Threshold (0)"},
        {comEvCTS, " [CTS]", "[EvCTS] "},
        {comEvEOF, " [EOF]", "[EOF] "},
    };
    for (const Row& row : rows) {
        OnComm(row.code);
        // The tag replaces the one from the row before and is not added to it.
        EXPECT_EQ(w.panText.Text(), QStringLiteral("0") + row.tag);
        EXPECT_EQ(host->trace.back(), row.trace);
    }
    EXPECT_EQ(w.m_iHandshakeEvents, 1);
}

TEST_F(ReceiveEventsTest, FloatingHandshakeLinesAreToldOnce) {
    prompts.answerMsgDialog("OK", "The Handshake lines on your Comm port appear to be floating.");
    const int16_t codes[] = {comEvCTS, comEvDSR, comEvCD, comEvRing};
    // The 31 events go through the four codes in turn and share one count, which is back at 0
    // after the last. The 30 that follow bring no second box: 61 events, one prompt.
    for (int i = 0; i < 31; ++i)
        OnComm(codes[i % 4]);
    EXPECT_EQ(w.m_iHandshakeEvents, 0);
    for (int i = 0; i < 30; ++i)
        OnComm(comEvDSR);
    EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST_F(ReceiveEventsTest, ReceiveOverflowEmptiesTheInput) {
    Waiting("abc");
    OnComm(comEventRxOver);
    EXPECT_TRUE(w.panText.Text().endsWith(" [RXO]"));
    EXPECT_EQ(host->port.inBufferCount(), 0);
    host->captureOn = true;
    Waiting("abc");
    // With capture on, the box comes up inside OnComm, so its answer has to be queued before the
    // call.
    prompts.answerMsgDialog("OK", "Receive buffer overflow has occurred.  Events may have been lost.\n\n");
    OnComm(comEventRxOver);
    EXPECT_EQ(host->port.inBufferCount(), 0);
}

TEST_F(ReceiveEventsTest, DataByLinkState) {
    QByteArray terminal;
    ScopedValue<std::function<void(const QByteArray&)>> pane(gfnAppendTerminalText,
                                                             [&](const QByteArray& text) { terminal += text; });
    giCommState = giCOMM_PROGRAM;
    Waiting("Erasing...");
    OnComm(comEvReceive);
    EXPECT_EQ(terminal, "Erasing...");

    giCommState = giCOMM_SELECT;
    Waiting("xyz");
    OnComm(comEvReceive);
    EXPECT_EQ(host->port.inBufferCount(), 0);

    // Broadcast with "Select" pending: the bytes stay for the acknowledge wait.
    giCommState = giCOMM_BROADCAST;
    giPendingCommand = 0x21;
    Waiting("xyz");
    OnComm(comEvReceive);
    EXPECT_EQ(host->port.inBufferCount(), 3);
    EXPECT_TRUE(unit.commands().empty());
    host->port.clearInput();

    // A packet reporting another model than the device row names stops the stream.
    giPendingCommand = 0;
    host->port.setInputLen(53);
    gaHardwareID[0] = 2048;
    int decoded = 0;
    ScopedValue<std::function<void()>> decoder(gfnProcessBroadcast, [&] { ++decoded; });
    Waiting(unit.serialPacket());
    OnComm(comEvReceive);
    // The mismatching packet still reaches the decoder once; the single 0x21 is the Select that
    // goes with leaving the broadcast state.
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(unit.commandCount(0x21), 1);
    EXPECT_EQ(giCommState, giCOMM_SELECT);
}

TEST_F(ReceiveEventsTest, BroadcastPacketsLeaveAHeldWatchdogOff) {
    giCommState = giCOMM_BROADCAST;
    host->port.setInputLen(53);
    for (int holds : {1, 0}) {
        SCOPED_TRACE(holds);
        giWatchdogHolds = holds;
        // Switched off before each packet, so finding it on is the packet's doing: with one hold
        // it stays off, with none it runs again.
        w.Timer1.SetEnabled(false);
        Waiting(unit.serialPacket());
        OnComm(comEvReceive);
        EXPECT_EQ(w.Timer1.Enabled(), holds == 0);
    }
}
