/*
 * Drives the switch between two devices against an emulated serial unit and checks the commands
 * sent, the device buttons, the stored choice and the prompts. The order in SetUp() matters: the
 * emulator's port goes into the ini file and the devices into the table before InitializeComm()
 * starts the link. Both devices share one port, so the single emulator stands for either, and the
 * hardware id it reports decides whether a switch succeeds. The last test needs no link and runs
 * the choice of video standard over a table of inputs.
 */
#include <gtest/gtest.h>

#include "device_table.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_events.h"
#include "devicelink/link_init.h"
#include "devicelink/link_states.h"
#include "devicelink/port_scan.h"
#include "link_fixture.h"
#include "platform/ini.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class DeviceSelectionTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        gbReportCommErrors = false;
        giRetryMax = 1;
        ASSERT_TRUE(unit.openSerial());
        ini::WriteValue(host->programIni, "Serial Ports", "COM1", unit.serialDevice());
        unit.start();
        encoder = devices.Add("ZI6140", 11, 0, 1);
        glimmercast = devices.Add("DERO6250Z", 14, 0, 1);
        // The same key that a switch rewrites later; here it makes the encoder the current device
        // at the start.
        ini::WriteValue(host->programIni, "Communications", "Device", QString::number(encoder));
        ASSERT_TRUE(InitializeComm());
        // Drops the commands of the initialisation, so a test can count its own from index 0.
        unit.clearCommands();
    }
    void TearDown() override {
        for (int slot : {0, 1}) {
            // The buttons are reached through frmMDI() and not owned by the fixture, while a
            // handler may refer to a test's locals, as the one counting presses does. It is
            // removed first so that the resets below can't run it.
            frmMDI().btnDevices(slot).Click = nullptr;
            frmMDI().btnDevices(slot).SetValue(0);
            frmMDI().btnDevices(slot).SetTag("0");
        }
        LinkTest::TearDown();
    }
    std::vector<int> Commands() {
        std::vector<int> out;
        for (const auto& c : unit.commands())
            out.push_back(c.cmd);
        return out;
    }

    DeviceTable devices{folders.programFile("TsanUser.mdb")};
    ScopedValue<QList<int>> ports{gsCommPorts, {1}};
    ScopedValue<QString> project{gsProjectFile, QString()};
    int32_t encoder = 0, glimmercast = 0;
};

} // namespace

TEST_F(DeviceSelectionTest, ButtonSwitchesToTheOtherUnit) {
    LinkEvents events;
    MainWindowControls& w = frmMDI();
    ASSERT_EQ(w.btnDevices(0).Value(), 1);
    ASSERT_EQ(w.btnDevices(1).Tag(), QString::number(glimmercast));
    unit.setHardwareIdHigh(0x68);
    // The unit has its windows off while the toolbar button is set to pressed, so the checks at
    // the end show that the switch brings the button in line with the unit.
    unit.setCharWindowsOn(false);
    w.Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).SetValue(controls::tbrPressed);
    ASSERT_TRUE(w.btnDevices(1).UserClick());
    const std::vector<int> sent = Commands();
    // Guards the indexes below: the first four and the last two commands are checked, and what
    // comes between is left open.
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[0], 0x21); // the old unit stops its stream
    EXPECT_EQ(sent[1], 0x21);
    EXPECT_EQ(sent[2], 0x35);
    EXPECT_EQ(sent[3], 0x34);
    EXPECT_EQ(sent[sent.size() - 2], 0x32);
    EXPECT_EQ(sent.back(), 0x22);
    EXPECT_EQ(giCurrentDevice, 1);
    EXPECT_EQ(giDeviceID, glimmercast);
    EXPECT_EQ(w.btnDevices(0).Value(), 0);
    EXPECT_EQ(ini::ReadValue(host->programIni, "Communications", "Device", ""), QString::number(glimmercast));
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);
    EXPECT_EQ(w.Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).Value(), controls::tbrUnpressed);
    EXPECT_EQ(w.Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton).Image(),
              MainWindowControls::ImageList1(15));

    // Releasing the pressed button presses it again and sends nothing.
    unit.clearCommands();
    ASSERT_TRUE(w.btnDevices(1).UserClick());
    EXPECT_EQ(w.btnDevices(1).Value(), 1);
    EXPECT_TRUE(unit.commands().empty());
}

TEST_F(DeviceSelectionTest, AnotherModelAnsweringIsToldOnce) {
    LinkEvents events;
    // With 0x41 the emulator answers as the ZI6140 although the other device is selected; the test
    // above uses 0x68 for a matching answer.
    unit.setHardwareIdHigh(0x41);
    prompts.answerMsgDialog("OK", "Strovel appears to be communicating with another device ZI6140.\r\n"
                                  "The device selected DERO6250Z is not responding.\nMake sure that it is connected "
                                  "properly");
    ASSERT_TRUE(frmMDI().btnDevices(1).UserClick());
    EXPECT_EQ(giCommState, giCOMM_NOCOMM);
    EXPECT_FALSE(gbReportNoResponse);
    // 0x22 is the command that ends a successful switch, so it must not be sent here.
    EXPECT_EQ(unit.commandCount(0x22), 0);
    // The next check of the same initialisation stays silent.
    NewCommState(giCOMM_SELECT);
    EXPECT_FALSE(CheckCommDevice());
}

TEST_F(DeviceSelectionTest, ChangeCurrentDeviceAsksFirst) {
    int pressed = 0;
    // Puts a counter in place of the click handler, so pressed shows how often the button was
    // clicked.
    frmMDI().btnDevices(1).Click = [&] { ++pressed; };
    prompts.answerMsgDialog("No", "Glimmercast communications must be enabled before capturing.\r\n\r\n"
                                  "Do you want to activate the Glimmercast communications now?");
    EXPECT_FALSE(ChangeCurrentDevice("capturing"));
    prompts.answerMsgDialog("Yes", "before capturing", true);
    EXPECT_TRUE(ChangeCurrentDevice("capturing"));
    EXPECT_FALSE(gbShowChangeDeviceWarnings);
    EXPECT_EQ(pressed, 1);
    frmMDI().btnDevices(1).SetValue(0);
    // Without the warning the other button is pressed at once.
    EXPECT_TRUE(ChangeCurrentDevice("capturing"));
    // The reset to 0 and the call after it together add two clicks, which takes the count from 1
    // to 3.
    EXPECT_EQ(pressed, 3);
}

TEST(VideoStandard, ChoiceBySensedStandardResolutionAndProject) {
    const ProjectVideo none;
    const ProjectVideo hdProject{true, "HDSDI 4:4:4", "SDI 4:2:2", "1080i/50"};
    const ProjectVideo sdProject{true, "SDI 4:2:2", "Composite", "PAL"};
    struct Row {
        const char* what;
        int sensed;
        bool hd;
        const ProjectVideo& project;
        int slot;
        // Decimal, with the model in the high byte: 26624 is 0x6800 and 16640 is 0x4100.
        int32_t hardwareId;
        bool given;
        const char* in;
        const char* inType;
        const char* out;
        const char* outType;
        bool longerAck;
    };
    // Where no standards are given, all four texts stay empty. The blank before each digit is part
    // of the expected text. In the SD project row the project's Composite output still gives SDI
    // 4:2:2.
    const Row rows[] = {
        {"HD sensed HD", 4, true, none, 0, 17664, false, "", "", "", "", false},
        {"HD sensed 720p", 8, true, none, 0, 17664, false, "", "", "", "", false},
        {"HD project", 1, true, hdProject, 0, 17664, true, " 5", "HDSDI 4:4:4", " 0", "SDI 4:2:2", true},
        {"HD no project slot 0", 6, true, none, 0, 17664, true, " 4", "HDSDI 4:2:2", " 4", "HDSDI 4:2:2", true},
        {"HD no project slot 1", 2, true, none, 1, 26624, true, " 5", "HDSDI 4:2:2", " 2", "SDI 4:2:2", true},
        {"SD sensed SD", 1, false, none, 0, 16640, false, "", "", "", "", false},
        {"SD sensed 3", 3, false, none, 0, 16640, true, " 6", "SDI 4:2:2", " 6", "SDI 4:2:2", true},
        {"SD sensed 5", 5, false, none, 0, 16640, true, " 7", "SDI 4:2:2", " 7", "SDI 4:2:2", true},
        {"SD project", 4, false, sdProject, 1, 26624, true, " 2", "SDI 4:2:2", " 2", "SDI 4:2:2", true},
        {"SD reader keeps the wait", 3, false, none, 0, 4096, true, " 6", "SDI 4:2:2", " 6", "SDI 4:2:2", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const VideoStandardChoice c = ChooseVideoStandard(row.sensed, row.hd, row.project, row.slot, row.hardwareId);
        EXPECT_EQ(c.standardsGiven, row.given);
        EXPECT_EQ(c.inputStandard, row.in);
        EXPECT_EQ(c.inputType, row.inType);
        EXPECT_EQ(c.outputStandard, row.out);
        EXPECT_EQ(c.outputType, row.outType);
        EXPECT_EQ(c.longerAck, row.longerAck);
    }
    // The wait is 20 times the given one, so 300 gives 6000; 2000 would give 40000 and is held at
    // 32767, the largest signed 16-bit integer.
    EXPECT_EQ(LongerAckTimeout(300), 6000);
    EXPECT_EQ(LongerAckTimeout(1638), 32760);
    EXPECT_EQ(LongerAckTimeout(2000), 32767);
}
