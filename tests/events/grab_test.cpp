/*
 * Clicks the Grab button of an event log and checks that the serial unit receives one command,
 * 0x74 without data.
 */
#include "events/frmevents.h"

#include "../devicelink/link_fixture.h"

namespace strovel {
namespace {

class GrabTest : public test::LinkTest {};

TEST_F(GrabTest, GrabSendsOneMessageWithoutWaiting) {
    StartSerialUnit();
    frmEvents log;
    log.Frame1.SetVisible(true);
    EXPECT_TRUE(log.btnGrab.UserClick());
    // Waiting first keeps the count below from running before the command arrives.
    ASSERT_TRUE(unit.waitForCommands(1));
    const auto commands = unit.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].addr, 1);
    EXPECT_EQ(commands[0].id, 5);
    EXPECT_EQ(commands[0].cmd, 0x74);
    EXPECT_TRUE(commands[0].data.isEmpty());
}

} // namespace
} // namespace strovel
