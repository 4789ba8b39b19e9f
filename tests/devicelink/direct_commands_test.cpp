/*
 * Runs the menu and toolbar commands that talk to the Encoder directly, against a simulated serial
 * unit that records what it receives. A test sets the link globals and main window controls a
 * command looks at, scripts the message box it may raise, calls it, then compares the recorded
 * command codes and the state left on the window. The usual sequence is 0x21 to stop the stream,
 * the command itself, and 0x22 to start the stream again. The unit's record grows until it is
 * cleared, so table-driven tests clear it before each row.
 */
#include <gtest/gtest.h>

#include "devicelink/direct_commands.h"
#include "devicelink/link_states.h"
#include "link_fixture.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;
using controls::tbrPressed;
using controls::tbrUnpressed;

namespace {

// Starts each test with the Encoder as the current device: its button is down and its hardware ID
// is 0x4100, the ZI6140.
class DirectCommandsTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
        gbReportCommErrors = false;
        gaHardwareID[0] = 0x4100;
        giDeviceCode = 0x4100;
        w.btnDevices(0).SetValue(1);
    }
    // The main window does not belong to the fixture, so the values, tags and enabled state
    // changed on it are put back by hand for the next test.
    void TearDown() override {
        w.btnDevices(0).SetValue(0);
        for (int b : {MainWindowControls::kRunHoldButton, MainWindowControls::kCharacterWindowsButton}) {
            w.Toolbar1.Buttons(b).SetValue(tbrUnpressed);
            w.Toolbar1.Buttons(b).SetTag(QString());
        }
        w.mnuToolsUpgrade.SetTag(QString());
        w.panRes.SetEnabled(true);
        LinkTest::TearDown();
    }
    // Reduces the record to its command codes, so that a whole sequence, order included, can be
    // compared at once.
    std::vector<int> Commands() const {
        std::vector<int> out;
        for (const auto& c : unit.commands())
            out.push_back(c.cmd);
        return out;
    }
    controls::ToolbarButton& Button(int index) { return w.Toolbar1.Buttons(index); }

    MainWindowControls& w = frmMDI();
};

} // namespace

TEST_F(DirectCommandsTest, RefusalsSendNothing) {
    struct Row {
        const char* what;
        void (*command)();
        // True means that the Encoder's button is up, which makes the Glimmercast current; it says
        // nothing about the link.
        bool encoderUp;
        int16_t state;
        // Copied to gbLoadFilm, where false counts as a running Telecine. The rows without a link
        // set it to true for the commands that check it, so that the link alone causes the
        // refusal.
        bool loadFilm;
        const char* box;
    };
    const Row rows[] = {
        {"grab KK on the Glimmercast", mnuToolsGrabKK_Click, true, giCOMM_SELECT, false,
         "KeyKode Grab cannot be done while the Strovel is communicating to Glimmercast"},
        {"grab KK without a link", mnuToolsGrabKK_Click, false, giCOMM_NOCOMM, false,
         "KeyKode Grab Operation cannot be done when Strovel is not communicating with the Encoder"},
        {"grab TC on the Glimmercast", mnuToolsGrabTC_Click, true, giCOMM_SELECT, false,
         "Film Timecode Grab cannot be done while the Strovel is communicating to Glimmercast"},
        {"grab TC without a link", mnuToolsGrabTC_Click, false, giCOMM_NOCOMM, false,
         "Film Timecode Grab Operation cannot be done when Strovel is not communicating with the Encoder"},
        {"load film without a link", mnuToolsLoadFilm_Click, false, giCOMM_NOCOMM, true,
         "Load Film Operation cannot be done when Strovel is not communicating with the Encoder"},
        {"load film while running", mnuToolsLoadFilm_Click, false, giCOMM_SELECT, false,
         "Load Film operation cannot be done while the Telecine is running"},
        {"codes without a link", SetCodesGate, false, giCOMM_NOCOMM, true,
         "Time codes cannot be set when Strovel is not communicating with the Encoder"},
        {"codes while running", SetCodesGate, false, giCOMM_SELECT, false,
         "Time codes cannot be set while the Telecine is running"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        w.btnDevices(0).SetValue(row.encoderUp ? 0 : 1);
        giCommState = row.state;
        gbLoadFilm = row.loadFilm;
        // The box opens inside the command, so its answer has to be waiting before the call.
        prompts.answerMsgDialog("OK", row.box);
        row.command();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(prompts.asked().back().title, "Broadcasting");
    }
    // The last row left the state at giCOMM_SELECT and the Encoder is current again, so only
    // hardware ID 2048 holds this grab back, and no box is scripted for it. The record was not
    // cleared during the test, so the final check covers the table's rows too.
    gaHardwareID[0] = 2048;
    w.btnDevices(0).SetValue(1);
    mnuToolsGrabKK_Click();
    EXPECT_TRUE(unit.commands().empty());
}

TEST_F(DirectCommandsTest, CommandsStopTheStreamSendAndRestartIt) {
    struct Row {
        const char* what;
        void (*command)();
        std::vector<int> sent;
    };
    const Row rows[] = {
        {"grab KK", mnuToolsGrabKK_Click, {0x21, 0xA8, 0xA5, 0x22}},
        {"grab TC", mnuToolsGrabTC_Click, {0x21, 0xA8, 0xA7, 0x22}},
        {"generator hold", ToggleGeneratorRunHold, {0x21, 0x30, 0x22}},
        {"load film", mnuToolsLoadFilm_Click, {0x21, 0x75, 0x61, 0x22}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        giCommState = giCOMM_SELECT;
        // Set again for each row, because load film is refused while this is false.
        gbLoadFilm = true;
        unit.clearCommands();
        row.command();
        EXPECT_EQ(Commands(), row.sent);
        // The closing 0x22 leaves the unit streaming, so the stream is turned off before the next
        // row begins.
        unit.setStreaming(false);
    }
    // The record still holds the last row, load film, whose third command is 0x61; it carries
    // three zero bytes.
    EXPECT_EQ(unit.commands()[2].data, QByteArray(3, '\0'));
    EXPECT_EQ(Button(MainWindowControls::kLoadFilmButton).Image(), MainWindowControls::ImageList1(23));
    EXPECT_TRUE(w.mnuToolsLoadFilm.Checked());
}

// The mode byte is kept as decimal text in the run/hold button's tag. A pressed button sets 0x40
// and a released one clears it, leaving the other bits alone: 0xC3 becomes 0x83, and 0x23 becomes
// 0x63. The new byte is both sent with 0x47 and written back to the tag, so the next change starts
// from it.
TEST_F(DirectCommandsTest, JamChangesBitSixOfTheModeByte) {
    struct Row {
        const char* what;
        void (*command)();
        int tag;
        int value;
        // During capture the stream must not be interrupted, so 0x47 goes out without 0x21 and
        // 0x22 around it.
        bool capture;
        std::vector<int> sent;
        int mode;
        int picture;
    };
    const Row rows[] = {
        {"ARRI up in capture", ToggleArriTCJam, 0xC3, tbrUnpressed, true, {0x47}, 0x83, 18},
        {"ARRI down", ToggleArriTCJam, 0x83, tbrPressed, false, {0x21, 0x47, 0x22}, 0xC3, 19},
        {"Matrix off", ToggleMatrixTCJam, 0x63, tbrUnpressed, false, {0x21, 0x47, 0x22}, 0x23, 20},
        {"Matrix on in capture", ToggleMatrixTCJam, 0x23, tbrPressed, true, {0x47}, 0x63, 21},
    };
    giCommState = giCOMM_BROADCAST;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        unit.clearCommands();
        host->captureOn = row.capture;
        Button(MainWindowControls::kRunHoldButton).SetTag(QString::number(row.tag));
        Button(MainWindowControls::kRunHoldButton).SetValue(row.value);
        row.command();
        if (row.capture) {
            // With nothing following the 0x47, the command can return before the unit has read it;
            // comparing at once would be a race.
            ASSERT_TRUE(unit.waitForCommands(1));
        }
        EXPECT_EQ(Commands(), row.sent);
        const auto commands = unit.commands();
        // The position of 0x47 depends on the row: first in capture, second behind 0x21 otherwise.
        const auto jam = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c.cmd == 0x47; });
        ASSERT_NE(jam, commands.end());
        EXPECT_EQ(jam->data, QByteArray(1, char(row.mode)));
        EXPECT_EQ(Button(MainWindowControls::kRunHoldButton).Tag(), QString::number(row.mode));
        EXPECT_EQ(Button(MainWindowControls::kRunHoldButton).Image(), MainWindowControls::ImageList1(row.picture));
        EXPECT_EQ(w.mnuToolsJamOn.Checked(), row.value == tbrPressed);
        unit.setStreaming(false);
    }
}

TEST_F(DirectCommandsTest, CharacterWindowsFollowTheirButton) {
    giCommState = giCOMM_BROADCAST;
    Button(MainWindowControls::kCharacterWindowsButton).SetValue(tbrPressed);
    // With the button pressed, the first call switches the windows off by sending 0. The second
    // sends 1 although the test does not touch the button in between, so the command itself keeps
    // the state it flips.
    mnuToolsCharOn_Click();
    ASSERT_TRUE(unit.waitForCommands(1));
    EXPECT_EQ(unit.commands()[0].addr, 2);
    EXPECT_EQ(unit.commands()[0].data, QByteArray(1, '\0'));
    EXPECT_FALSE(w.mnuToolsCharOn.Checked());
    EXPECT_EQ(Button(MainWindowControls::kCharacterWindowsButton).Image(), MainWindowControls::ImageList1(15));
    mnuToolsCharOn_Click();
    ASSERT_TRUE(unit.waitForCommands(2));
    EXPECT_EQ(unit.commands()[1].data, QByteArray(1, '\x01'));
    EXPECT_TRUE(w.mnuToolsCharOn.Checked());
}

TEST_F(DirectCommandsTest, SetCodesOpensTheDialogOrWaitsForTheEncoder) {
    int dialogs = 0;
    // Replaces the hook that shows the dialog with a counter for the length of the test, so no
    // real window opens.
    ScopedValue<std::function<void()>> dialog(gfnShowSetCodes, [&] { ++dialogs; });
    giCommState = giCOMM_BROADCAST;
    gbLoadFilm = true;
    // The text "Config" alone blocks the dialog here; with "Video" and the same link state it
    // opens, which brings the count to 1.
    w.panDef.SetText("Config");
    prompts.answerMsgDialog("OK", "Codes cannot be set until you send a configuration to the Encoder");
    mnuEditSetTimeCodes_Click();
    w.panDef.SetText("Video");
    mnuEditSetTimeCodes_Click();
    EXPECT_EQ(dialogs, 1);

    // The Glimmercast is current and the Encoder's link does not come up.
    w.btnDevices(0).SetValue(0);
    w.panRes.SetEnabled(false);
    w.mnuToolsOptions.SetEnabled(true);
    prompts.answerMsgDialog("OK", "Time codes cannot be set when Strovel is not communicating with the Encoder");
    mnuEditSetTimeCodes_Click();
    EXPECT_TRUE(w.mnuToolsOptions.Enabled());
    // The command moves from the Glimmercast to the Encoder before it finds the link missing, and
    // the Encoder stays selected after the refusal.
    EXPECT_EQ(w.btnDevices(0).Value(), 1);
    EXPECT_EQ(dialogs, 1);

    // The order of this list is the expected numbering, 1 to 8. The index separates labels that
    // share a name: KeyKode 0 is field 3 and KeyKode 2 is field 4, while Ink 0 and 1 are 7 and 8.
    const std::pair<CodeLabel, int> labels[] = {
        {CodeLabel::VideoTC, 0}, {CodeLabel::U1, 0}, {CodeLabel::KeyKode, 0}, {CodeLabel::KeyKode, 2},
        {CodeLabel::AudioTC, 0}, {CodeLabel::U3, 0}, {CodeLabel::Ink, 0},     {CodeLabel::Ink, 1}};
    int16_t field = 0;
    for (const auto& [label, index] : labels)
        EXPECT_EQ(EditFieldOf(label, index), ++field);
}

TEST_F(DirectCommandsTest, UpgradeAsksForNetworkUnitsOnASerialLink) {
    int transfers = 0, networkUpgrades = 0;
    ScopedValue<std::function<void()>> transfer(gfnShowFileTransfer, [&] { ++transfers; });
    ScopedValue<std::function<void()>> network(gfnShowNetworkUpgrade, [&] { ++networkUpgrades; });
    gaHardwareID[0] = 0x4500;
    // Cancelling the question opens neither dialog, yet the stream has already been stopped and
    // must be started again, hence 0x21 and 0x22 with nothing between them.
    prompts.answerMsgDialog("Cancel", "The ZI6140  can be updated using FTP over an Ethernet connection");
    mnuToolsUpgrade_Click();
    EXPECT_EQ(Commands(), (std::vector<int>{0x21, 0x22}));
    EXPECT_EQ(transfers + networkUpgrades, 0);

    unit.setStreaming(false);
    // This hardware ID goes straight to the file transfer without a question.
    gaHardwareID[0] = 2048;
    mnuToolsUpgrade_Click();
    EXPECT_EQ(transfers, 1);
    EXPECT_EQ(w.mnuToolsUpgrade.Tag(), "Upgrade");
    unit.setStreaming(false);
    // Upgrade and upload open the same transfer dialog; the tag on mnuToolsUpgrade is what tells
    // them apart.
    mnuToolsUpLoad_Click();
    EXPECT_EQ(transfers, 2);
    EXPECT_EQ(w.mnuToolsUpgrade.Tag(), "Upload");
}
