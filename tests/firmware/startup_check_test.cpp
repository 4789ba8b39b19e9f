#include "shell/startup_fixture.h"

#include "firmware/install.h"
#include "shell/main_window_hooks.h"

namespace strovel::test {
namespace {

// The start reaches the check once the unit is confirmed in the Select state: the RA6120TR's
// firmware of 17 December 2003 is older than its minimum, and No lets the start go on to broadcast.
TEST_F(StartupTest, StartChecksTheUnitsFirmware) {
    PrepareLinkedStart();
    unit.setFirmwareVersion(1, "HS6120  " + QByteArray("\x00\x01\x02", 3) + "A" + QByteArray("\x03\x12\x17", 3));
    InstallFirmwareWindows();
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("No", "The firmware version of the RA6120 needs");
    EXPECT_EQ(RunMain(), -1);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);
    EXPECT_TRUE(LogText().contains("RA6120 Firmware: HS6120 build 0102"));
    gCheckFirmwareVersions = nullptr;
}

} // namespace
} // namespace strovel::test
