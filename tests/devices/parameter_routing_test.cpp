// Sending one message to the Encoder, the Glimmercast or both over their own links, the single
// serial link port moved and put back.

#include "devices_fixture.h"

namespace strovel::test {

namespace {

// The tests call SendParameter and SlotPortArgument directly, with no options or parameter window
// in between. The constructor marks the link as selected, because no test here goes through the
// program's own connecting steps.
class RoutingTest : public DevicesTest {
protected:
    RoutingTest() { giCommState = giCOMM_SELECT; }
};

TEST_F(RoutingTest, EachUnitGetsTheMessageOverItsLinkAndTheSerialPortGoesBack) {
    constexpr int kSerial = 0, kNetwork = 1;
    // Index 0 is the Encoder's slot and 1 the Glimmercast's. An argument of 0 means nothing is
    // sent to that unit; otherwise it is the COM number on a serial link, or just non-zero on a
    // network one. toEncoder and toGlimmercast count the 0xC0 commands each emulator should
    // receive.
    struct Case {
        const char* name;
        int16_t type0, type1;
        int arg0, arg1;
        bool startOpen;
        int toEncoder, toGlimmercast;
        const char* box; // the message expected, checked with the port as it stands then
    };
    const Case cases[] = {
        // COM1 is the Encoder's port, COM12 the Glimmercast's; the link starts on COM1.
        {"serial 1 and 12", kSerial, kSerial, 1, 12, true, 1, 1, nullptr},
        {"a closed port is moved, opened for the send, and closed again", kSerial, kSerial, 0, 12, false, 0, 1,
         nullptr},
        {"nothing to send leaves the port alone", kSerial, kSerial, 0, 0, false, 0, 0, nullptr},
        {"both on the network", kNetwork, kNetwork, 1, 1, true, 1, 1, nullptr},
        {"a network unit without an open link is left out", kNetwork, kNetwork, 1, 0, true, 1, 0, nullptr},
        {"serial Encoder, network Glimmercast", kSerial, kNetwork, 1, 1, true, 1, 1, nullptr},
        {"link kind 2 is refused, the other unit served", 2, kNetwork, 1, 1, true, 0, 1,
         "Invalid communications type (2) for 7"},
        {"an error half-way puts the port back before its message", kSerial, kSerial, 12, 13, true, 0, 1,
         "Unexpected error sending parameter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitEmulator encoder, glimmer;
        // The Encoder button's tag is what the refusal of link kind 2 names, hence "for 7" in that
        // case's message.
        frmMDI().btnDevices(0).SetTag("7");
        gaCommType = {c.type0, c.type1};
        // Cleared for each case, so that a link opened by the previous one does not count as open.
        gaNetLinkOpen = {false, false};
        if (c.type0 == kNetwork) {
            ASSERT_TRUE(OpenNetworkUnit(host->sockets[0], encoder, 0));
        }
        if (c.type1 == kNetwork) {
            ASSERT_TRUE(OpenNetworkUnit(host->sockets[1], glimmer, 1));
        }
        // The Encoder's pseudo-terminal is COM1, the Glimmercast's COM12: an error case sends the
        // Encoder's message to COM12 (the Glimmercast's terminal) first, then fails on COM13.
        MapPort(1, encoder);
        MapPort(12, glimmer);
        // Both emulators run in every case, even where one should get nothing, so a message sent
        // to the wrong unit is counted.
        encoder.start();
        glimmer.start();
        host->port.setCommPort(1, gsIniFile);
        ASSERT_TRUE(host->port.setSettings("57600,n,8,1"));
        if (c.startOpen) host->port.setPortOpen(true);
        if (c.box)
            prompts.answerWindow("frmMsgDialog", [this, &c](ModalWindow& window) {
                // The checks run while the message is still up. That proves the port was put back
                // before the box opened, and not merely by the time SendParameter returned.
                auto& dialog = static_cast<frmMsgDialog&>(window);
                EXPECT_TRUE(dialog.promptText().contains(c.box)) << dialog.promptText().toStdString();
                EXPECT_EQ(host->port.commPort(), 1);
                EXPECT_EQ(host->port.portOpen(), c.startOpen);
                EXPECT_TRUE(dialog.btn(1).UserClick());
                return 0;
            });

        // After the name come the length, 6, and the six data bytes: parameter 2, class 1, then
        // the value with its low byte first. 2c 01 00 00 is 0x0000012C, or 300.
        SendParameter(c.arg0, c.arg1, 15, 0, 0xC0, "Preset System Parameter 1-2", 6, 2, 1, 0x2C, 1, 0, 0);

        EXPECT_EQ(encoder.commandCount(0xC0), c.toEncoder);
        EXPECT_EQ(glimmer.commandCount(0xC0), c.toGlimmercast);
        // This unit is the loop's own pointer and hides the fixture's member of the same name.
        for (UnitEmulator* unit : {&encoder, &glimmer})
            for (const auto& command : unit->commands())
                if (command.cmd == 0xC0) {
                    EXPECT_EQ(command.data.toHex(' '), "02 01 2c 01 00 00");
                }
        EXPECT_EQ(host->port.commPort(), 1);
        EXPECT_EQ(host->port.portOpen(), c.startOpen);
        EXPECT_EQ(prompts.unanswered(), 0u);

        // The emulators are local to the loop, so the port and sockets are closed before they go
        // and the next case maps the ports afresh.
        host->port.setPortOpen(false);
        for (UdpSocket& socket : host->sockets)
            socket.close();
        encoder.stop();
        glimmer.stop();
    }
}

// The button's tag holds the id of a [Devices] row, and the port is read from that row. Both
// digits of 12 must survive, and a tag of "0" gives 0, which sends nothing.
TEST_F(RoutingTest, PortArgumentIsTheWholeComNumberOfTheButtonsRow) {
    const int32_t com12 = AddDevice("ZI6140", 0, 12, true);
    const int32_t com2 = AddDevice("ZU6210", 0, 2, true);
    gaCommType = {kCommSerial, kCommSerial};
    frmMDI().btnDevices(0).SetTag(QString::number(com12));
    frmMDI().btnDevices(1).SetTag(QString::number(com2));
    // The tool tip's last character would say 2.
    frmMDI().btnDevices(0).SetToolTipText("ZI6140 on COM12");
    EXPECT_EQ(SlotPortArgument(0), 12);
    EXPECT_EQ(SlotPortArgument(1), 2);
    frmMDI().btnDevices(0).SetTag("0");
    EXPECT_EQ(SlotPortArgument(0), 0);
    gaCommType = {kCommNetwork, kCommNetwork};
    gaNetLinkOpen = {true, false};
    // On a network link only gaNetLinkOpen decides. Slot 0 still has the tag "0" and gets a
    // non-zero argument, while slot 1 still has a valid row and gets 0.
    EXPECT_NE(SlotPortArgument(0), 0);
    EXPECT_EQ(SlotPortArgument(1), 0);
}

} // namespace

} // namespace strovel::test
