/*
 * Tests how a lost link is brought back, either by a tick of Timer1 or by data arriving while
 * there is no communication. Each test keeps a LinkEvents object alive, puts the link into a
 * state, and compares the exact order of command bytes the emulated unit received with the
 * expected recovery. The prompts and the final link state show whether the user was asked and
 * whether broadcasting resumed.
 */
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "devicelink/link_events.h"
#include "devicelink/link_states.h"
#include "link_fixture.h"
#include "platform/pump.h"
#include "support/scoped_value.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// The commands the unit received, as their command bytes.
std::vector<int> Commands(const UnitEmulator& unit) {
    std::vector<int> out;
    for (const auto& c : unit.commands())
        out.push_back(c.cmd);
    return out;
}

class WatchdogTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartSerialUnit();
        gaHardwareID[0] = 16640;
        giDeviceCode = 16640;
        giRetryMax = 1;
    }
    // Spans the whole test, so a test body can assign gsProjectFile without carrying the name over
    // into the next one.
    ScopedValue<QString> project{gsProjectFile, QString()};
};

const std::vector<int> kRecovery{0x21, 0x32, 0x22};
// The extra 0x35 is expected when a timer tick recovers from giCOMM_NOCOMM. Recovery from that
// state started by arriving data goes without it, as do the ticks from the local states.
const std::vector<int> kRecoveryWithSensing{0x21, 0x32, 0x35, 0x22};

} // namespace

TEST_F(WatchdogTest, StoppedStreamIsBroughtBackWithoutAQuestion) {
    LinkEvents events;
    gsProjectFile = "project.mdb";
    SendBroadcasting();
    ASSERT_EQ(giCommState, giCOMM_BROADCAST);
    // Good packets keep the watchdog from firing.
    frmMDI().Timer1.SetInterval(600);
    // 1500 ms covers two full intervals of 600 ms, so a watchdog that packets did not hold back
    // would have sent something. The one command allowed for is that of SendBroadcasting.
    ASSERT_FALSE(ComesWithin([&] { return unit.commands().size() > 1; }, 1500));
    unit.clearCommands();
    unit.setStreaming(false);
    ASSERT_TRUE(WaitUntil([&] { return unit.commands().size() >= 3; }));
    EXPECT_EQ(Commands(unit), kRecovery);
    EXPECT_EQ(giCommState, giCOMM_BROADCAST);
    EXPECT_GE(host->countTrace(" - Timer1_Timer()"), 1);
    frmMDI().Timer1.SetInterval(4000);
}

TEST_F(WatchdogTest, SilentUnitGetsOnlySelectEachTick) {
    LinkEvents events;
    SilenceUnit();
    // Keeps the unanswered Select from bringing up a time-out box.
    gbReportCommErrors = false;
    NewCommState(giCOMM_NOCOMM);
    for (int tick = 1; tick <= 2; ++tick) {
        frmMDI().Timer1.Tick();
        // The commands add up over the ticks: one 0x21 after the first, two after the second.
        // Without an acknowledge the recovery goes no further, and the timer stays on to try
        // again.
        EXPECT_EQ(Commands(unit), std::vector<int>(tick, 0x21));
        EXPECT_EQ(giCommState, giCOMM_NOCOMM);
        EXPECT_TRUE(frmMDI().Timer1.Enabled());
    }
}

TEST_F(WatchdogTest, RecoveryAsksOnlyFromNoCommAndLocalWithAProject) {
    struct Row {
        int16_t from;
        bool project;
        std::vector<int> sent;
        bool asks;
    };
    const Row rows[] = {
        {giCOMM_NOCOMM, true, kRecoveryWithSensing, true},
        {giCOMM_NOCOMM, false, kRecoveryWithSensing, false},
        {giCOMM_LOCAL, true, kRecovery, true},
        {giCOMM_LOCAL_FROM_SELECT, true, kRecovery, false},
    };
    int reapplied = 0;
    ScopedValue<std::function<void()>> configuration(gfnShowProjectConfiguration, [&] { ++reapplied; });
    ScopedValue<bool> warnings(gbShowWarnings, false); // the watchdog asks whatever the warnings say
    LinkEvents events;
    for (const Row& row : rows) {
        SCOPED_TRACE(CommStateText(row.from).toStdString());
        gsProjectFile = row.project ? "project.mdb" : "";
        NewCommState(row.from);
        // Cleared after the state change, so that only what the tick sends is compared.
        unit.clearCommands();
        if (row.asks) prompts.answerMsgDialog("Yes", "Do you wish to reapply your configuration at this time?");
        frmMDI().Timer1.Tick();
        EXPECT_EQ(Commands(unit), row.sent);
        EXPECT_EQ(giCommState, giCOMM_BROADCAST);
        // Shows that the box really came up in the rows that queued an answer.
        EXPECT_EQ(prompts.unanswered(), 0u);
        // Packets still coming in would start a recovery of their own once the next row sets
        // giCOMM_NOCOMM.
        unit.setStreaming(false);
    }
    // The first and third rows ask, and each Yes runs the configuration hook once.
    EXPECT_EQ(reapplied, 2);
}

TEST_F(WatchdogTest, SerialDataInNoCommRecoversUnlessDownloading) {
    LinkEvents events;
    NewCommState(giCOMM_NOCOMM);
    // One byte is enough to raise the receive event.
    host->port.setRThreshold(1);
    gbDownloading = true;
    unit.sendRaw(unit.serialPacket());
    ASSERT_FALSE(ComesWithin([&] { return !unit.commands().empty(); }, 500));
    gbDownloading = false;
    unit.sendRaw(unit.serialPacket());
    ASSERT_TRUE(WaitUntil([&] { return giCommState == giCOMM_BROADCAST; }));
    EXPECT_EQ(Commands(unit), kRecovery);
}

namespace {

class NetworkWatchdogTest : public WatchdogTest {
protected:
    void SetUp() override {
        // Calls LinkTest::SetUp directly, because WatchdogTest::SetUp would start a serial unit.
        LinkTest::SetUp();
        StartNetworkUnit();
        gaHardwareID[0] = 16640;
        giDeviceCode = 16640;
        giRetryMax = 1;
    }
};

} // namespace

TEST_F(NetworkWatchdogTest, OnlyTheUnitsDatagramStartsTheRecovery) {
    LinkEvents events;
    NewCommState(giCOMM_NOCOMM);
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.3"), 0));
    // The content is a valid packet of the unit and the port is the right one; only the sender's
    // address differs.
    stranger.writeDatagram(unit.datagramPacket(), QHostAddress("127.0.0.1"), gaDevicePort[0]);
    ASSERT_FALSE(ComesWithin([&] { return !unit.commands().empty(); }, 500));

    unit.sendRaw(unit.datagramPacket());
    ASSERT_TRUE(WaitUntil([&] { return giCommState == giCOMM_BROADCAST; }));
    EXPECT_EQ(Commands(unit), kRecovery);
}
