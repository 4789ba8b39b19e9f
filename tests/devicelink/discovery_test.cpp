/*
 * Exercises the UDP discovery protocol and the start of a network link on loopback addresses. The
 * simulated unit also plays a second computer, which sends datagrams to the program and records
 * the answers. In a datagram, byte 4 is the type: 0 announces a device, 1 pings, 3 challenges
 * another computer, 4 answers the challenge, 5 asks for the owner and 6 replies to that. Byte 5 is
 * the kind, 9 for slot 0 and 8 for slot 1. The later tests go on to InitializeComm, which asks for
 * the owner before it claims the unit.
 */
#include <gtest/gtest.h>

#include "device_table.h"
#include "devicelink/discovery.h"
#include "devicelink/link_events.h"
#include "devicelink/link_init.h"
#include "network_fixture.h"
#include "platform/ini.h"
#include "platform/pump.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Takes int so that values above 127 can be written plainly; each is cut to its low byte.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// A datagram of the given length from the magic, type and kind on, with bytes set.
QByteArray Datagram(int length, int type, int kind, std::initializer_list<std::pair<int, int>> set = {}) {
    QByteArray d(length, '\0');
    d.replace(0, 4, Bytes({0, 0, 0xD1, 0x5C}));
    d[4] = char(type);
    d[5] = char(kind);
    d[6] = '1';
    // Applied last, so that a pair can replace the preset byte 6, as {6, 0x3A} does.
    for (auto [i, v] : set)
        d[i] = char(v);
    return d;
}

class DiscoveryTest : public NetworkUnitTest {
protected:
    // The second computer sends the datagram to the program, which takes it in.
    void Receive(const QByteArray& datagram) {
        unit.sendFromPeer(datagram, "127.0.0.1", giDiscoveryPort);
        // A failed assertion leaves only this helper; the calling test goes on and fails on its
        // own checks.
        ASSERT_TRUE(host->announce.waitForDatagram(2000));
        udpAnnounce_Receive();
    }
    // What the second computer received after `before` datagrams.
    QByteArray PeerReceived(size_t index) {
        // Waits for the datagram with this index. If it does not come, an empty array is returned,
        // so the caller's comparison fails without an access past the end.
        EXPECT_TRUE(WaitUntil([&] { return unit.peerReceived().size() > index; }));
        const auto received = unit.peerReceived();
        return index < received.size() ? received[index] : QByteArray();
    }
};

} // namespace

TEST_F(DiscoveryTest, ReceiverTakesAnnouncementsByAddressAndIdent) {
    struct Row {
        const char* what;
        QByteArray datagram;
        // The list is kept from row to row, so the rows depend on their order and a rejected
        // datagram must leave the count as it was.
        int count;      // entries after it
        const char* ip; // of the entry at count - 1
        const char* ident;
        int32_t ownerPort;
    };
    const Row rows[] = {
        {"bad magic", Datagram(27, 0, 9).replace(2, 1, "\x00"), 0, "", "", 0},
        {"unknown kind", Datagram(27, 0, 7), 0, "", "", 0},
        {"18 bytes: sender's network", Datagram(18, 0, 9, {{9, 20}}), 1, "127.0.0.20", "1", -1},
        {"same address and ident replaces", Datagram(21, 0, 9, {{9, 20}, {18, 127}}), 1, "127.0.0.20", "1", -1},
        {"ident 0x3A adds", Datagram(27, 0, 8, {{6, 0x3A}, {9, 20}, {18, 127}, {25, 0xB7}, {26, 0x98}}), 2,
         "127.0.0.20", "10", 47000},
        {"19 bytes too short", Datagram(19, 0, 9, {{9, 30}}), 2, "", "", 0},
        {"24 bytes too short", Datagram(24, 0, 9, {{9, 30}}), 2, "", "", 0},
        {"type 1 answered by nothing", Datagram(18, 1, 9), 2, "", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Receive(row.datagram);
        EXPECT_EQ(giAnnouncedCount, row.count);
        if (*row.ip) {
            const AnnouncedDevice& d = gaAnnounced[row.count - 1];
            EXPECT_EQ(d.deviceIP, row.ip);
            EXPECT_EQ(d.systemIdent, row.ident);
            EXPECT_EQ(d.ownerPort, row.ownerPort);
            // A port of -1 marks an owner that was not announced; the owner's address is then the
            // broadcast address.
            if (row.ownerPort < 0) {
                EXPECT_EQ(d.ownerIP, "255.255.255.255");
            }
        }
    }
    EXPECT_EQ(gaAnnounced[1].modelName, "DERO6250Z");
    EXPECT_TRUE(unit.peerReceived().empty());
}

TEST_F(DiscoveryTest, ConflictsAreToldAndNotStored) {
    prompts.answerMsgDialog("OK", "System Ident conflict with the VIRI6140DU at 127.0.0.9.\n\nPlease set unique System "
                                  "Idents");
    // 0xB1 is the ident '1' (0x31) with the high bit set, and that bit reports the ident conflict.
    // An address conflict is reported by 4 in byte 17 instead.
    Receive(Datagram(18, 0, 9, {{6, 0xB1}, {9, 9}}));
    prompts.answerMsgDialog("OK", "IP Address conflict with the VIRI6140DU at 127.0.0.9.");
    Receive(Datagram(18, 0, 9, {{9, 9}, {17, 4}}));
    // Turning warnings off silences the box only; the announcement is still kept out of the list.
    gbShowWarnings = false;
    Receive(Datagram(18, 0, 9, {{9, 9}, {17, 1}}));
    EXPECT_EQ(giAnnouncedCount, 0);
}

TEST_F(DiscoveryTest, ChallengesOfOtherComputersAreAnswered) {
    gaDeviceIP = {"127.0.0.2", "127.0.0.5"};
    struct Row {
        int kind;
        std::initializer_list<int> address;
        int reply;
    };
    const Row rows[] = {{9, {127, 0, 0, 2}, 0}, {8, {127, 0, 0, 5}, 0}, {8, {127, 0, 0, 2}, 2}, {9, {10, 0, 0, 2}, 2}};
    size_t answered = 0;
    for (const Row& row : rows) {
        QByteArray challenge = Datagram(18, 3, row.kind);
        challenge.replace(6, 4, Bytes(row.address));
        Receive(challenge);
        // An answer is the challenge itself with the type changed to 4 and the result in byte 10.
        QByteArray expected = challenge;
        expected[4] = 4;
        expected[10] = char(row.reply);
        EXPECT_EQ(PeerReceived(answered++), expected);
    }
    // The program's own challenge, heard back from the subnet, is not answered.
    gsLocalIP = "127.0.0.3";
    Receive(Datagram(18, 3, 9, {{6, 127}, {9, 2}}));
    // Gives a wrongly sent answer the chance to arrive before the count is compared.
    PumpEvents();
    EXPECT_EQ(unit.peerReceived().size(), answered);
}

TEST_F(DiscoveryTest, OwnerQueryChallengeAndPing) {
    OpenDeviceSocket();
    LinkEvents events;
    struct Row {
        const char* what;
        const char* owner;
        uint16_t ownerPort;
        int peerReply; // -1 silent
        bool mayTake;
        const char* box;
        size_t challenges;
    };
    // A unit that is free or already owned by this computer needs no challenge, and owner port 0
    // refuses at once. Otherwise the owning computer is asked: 0 refuses after one challenge,
    // while 2 or silence leads to a second challenge before the unit may be taken. Another code,
    // such as 5, allows it after one.
    const Row rows[] = {
        {"free unit", "0.0.0.0", 47000, -1, true, nullptr, 0},
        {"owned by this computer", "127.0.0.1", 47000, -1, true, nullptr, 0},
        {"serial mode", "0.0.0.0", 0, -1, false, "ZI6140 on COM1 is currently in Com Port Mode", 0},
        {"other computer uses it", "127.0.0.3", 47000, 0, false,
         "The Strovel at IP address 127.0.0.3 is currently communicating with the ZI6140 on COM1", 1},
        {"other computer lets it go", "127.0.0.3", 47000, 2, true, nullptr, 2},
        {"other computer silent", "127.0.0.3", 47000, -1, true, nullptr, 2},
        {"other reply code", "127.0.0.3", 47000, 5, true, nullptr, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        unit.setOwner(row.owner, row.ownerPort);
        unit.setPeerChallengeReply(row.peerReply);
        // The second computer's record grows over the rows, so only the increase belongs to this
        // one.
        const size_t before = unit.peerReceived().size();
        if (row.box) prompts.answerMsgDialog("OK", row.box);
        EXPECT_EQ(GetStrovelOwner(0), row.mayTake);
        EXPECT_EQ(prompts.unanswered(), 0u);
        const auto received = unit.peerReceived();
        ASSERT_EQ(received.size() - before, row.challenges);
        if (row.challenges) {
            // The challenge names the slot's kind even before the unit's hardware is known.
            EXPECT_EQ(received.back(), Datagram(18, 3, 9, {{6, 127}, {7, 0}, {8, 0}, {9, 2}}));
        }
    }
    const QByteArray query = unit.discoveryReceived().front();
    EXPECT_EQ(query, Datagram(42, 5, 9));
    EXPECT_GE(host->countTrace(" ... (GetStrovelOwner of 127.0.0.2)"), 1);
}

TEST_F(DiscoveryTest, PingAndAForeignOwnershipResponse) {
    OpenDeviceSocket();
    // An ownership response from another address than the unit's does not count; without an
    // answer of its own the unit is pinged twice.
    LinkEvents events;
    unit.setDiscoveryAnswers(false);
    // Sent before the query and taken in only while its answer is awaited.
    unit.sendFromPeer(Datagram(27, 6, 9, {{9, 2}, {18, 127}, {25, 0xB7}, {26, 0x98}}), "127.0.0.1", giDiscoveryPort);
    // Without a valid answer the owner stays unknown, and an unknown owner counts as a refusal.
    EXPECT_FALSE(GetStrovelOwner(0));
    EXPECT_EQ(host->countTrace(" Ping to 127.0.0.2 timed out - attempt to reestablish communications"), 2);
    EXPECT_TRUE(host->announce.isBound());

    unit.setDiscoveryAnswers(true);
    unit.setOwner("0.0.0.0", 47000);
    EXPECT_TRUE(PingDevice(0));
    EXPECT_EQ(unit.discoveryReceived().back(), Datagram(11, 1, 9));
    // Port 3 is read as Com Port Mode just as port 0 is. The unit does answer the ping, but it
    // cannot be used over the network, so the result is false.
    unit.setOwner("0.0.0.0", 3);
    prompts.answerMsgDialog("OK", "is currently in Com Port Mode");
    EXPECT_FALSE(PingDevice(0));
    EXPECT_EQ(host->countTrace(" Received Ping Reply from 127.0.0.2 - is in COM port mode"), 1);
}

namespace {

// Adds a device row at the simulated unit's address and names its ID in the program's ini, which
// is how InitializeComm learns which unit to open. A single retry keeps the failing attempts
// short.
class NetworkInitTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        gbReportCommErrors = false;
        giRetryMax = 1;
        unitId = devices.Add("VIRI6140DU", 13, 1, 0, "127.0.0.2");
        ini::WriteValue(host->programIni, "Communications", "Device", QString::number(unitId));
    }
    // InitializeComm changes the device button on the main window, which outlives the fixture's
    // own data.
    void TearDown() override {
        frmMDI().btnDevices(0).SetTag("0");
        frmMDI().btnDevices(0).SetValue(0);
        DiscoveryTest::TearDown();
    }
    DeviceTable devices{folders.programFile("TsanUser.mdb")};
    int32_t unitId = 0;
};

} // namespace

TEST_F(NetworkInitTest, BindsTakesOwnershipSelectsAndSenses) {
    LinkEvents events;
    EXPECT_TRUE(InitializeComm());
    EXPECT_TRUE(gaNetLinkOpen[0]);
    EXPECT_EQ(gaCommType[0], kCommNetwork);
    EXPECT_EQ(gaDeviceIP[0], "127.0.0.2");
    EXPECT_EQ(giCommState, giCOMM_SELECT);
    EXPECT_EQ(giDeviceCode, 0x4500);
    EXPECT_EQ(gaHardwareID[0], 0x4500);
    EXPECT_EQ(unit.discoveryReceived().front(), Datagram(42, 5, 9));
    const auto commands = unit.commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].cmd, 0xE0);
    // The claim carries a zero byte, this computer's address and the slot's port with the high
    // byte first.
    EXPECT_EQ(commands[0].data, Bytes({0, 127, 0, 0, 1, gaDevicePort[0] >> 8, gaDevicePort[0] & 0xFF}));
    EXPECT_EQ(commands[1].cmd, 0x21);
    EXPECT_EQ(commands[2].cmd, 0x35);

    // The unit's address changed: the old unit is released before the new one is asked.
    devices.SetAddress(unitId, "127.0.0.4");
    unit.clearCommands();
    // Nothing answers at the new address, so the call fails. The old unit must still have been
    // released first, by the claim's layout with a zero address and the same port.
    EXPECT_FALSE(InitializeComm());
    ASSERT_FALSE(unit.commands().empty());
    EXPECT_EQ(unit.commands()[0].data, Bytes({0, 0, 0, 0, 0, gaDevicePort[0] >> 8, gaDevicePort[0] & 0xFF}));
    EXPECT_EQ(gaDeviceIP[0], "127.0.0.4");
}

TEST_F(NetworkInitTest, ReleaseOfTheGlimmercastSlot) {
    // Port 0 lets the system choose a free port, so the test cannot collide with another socket.
    ASSERT_TRUE(host->sockets[1].bind(QHostAddress("127.0.0.1"), 0));
    gaNetLinkOpen[1] = true;
    gaCommType[1] = kCommNetwork;
    gaDeviceIP[1] = "127.0.0.9";
    giAckTimeout = 100;
    EXPECT_FALSE(SetStrovelOwnership(1, true));
    // After the header 00 0F 00 E0 come a zero byte, the zero address of a release and port
    // 0xB799, which is 47001.
    EXPECT_EQ(host->countTrace("00 0F 00 E0 00 00 00 00 00 B7 99"), 1);
    // An address of three parts cannot be put into a claim. The call fails before sending, so the
    // number of E0 messages in the trace stays at 1.
    gsLocalIP = "127.0.0";
    EXPECT_FALSE(SetStrovelOwnership(1, false));
    EXPECT_EQ(host->countTrace("00 0F 00 E0"), 1);
}
