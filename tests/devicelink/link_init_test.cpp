/*
 * Checks how the serial link is brought up from the INI file and the device table, and which line
 * settings a hardware id gets. The tests that call InitializeComm write the "Device" key and a
 * table row, script the dialogs they expect, and then look at its result and the link state. The
 * dialogs have to be scripted first, since they are answered while the call runs.
 */
#include <gtest/gtest.h>

#include "device_table.h"
#include "devicelink/link_init.h"
#include "devicelink/port_scan.h"
#include "link_fixture.h"
#include "platform/ini.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class LinkInitTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        gbReportCommErrors = false;
        giRetryMax = 1;
    }
    // The main window outlives the test and the reset of the link globals does not touch the
    // button tags, so they are put back here.
    void TearDown() override {
        frmMDI().btnDevices(0).SetTag("0");
        frmMDI().btnDevices(1).SetTag("0");
        LinkTest::TearDown();
    }
    void Ini(const QString& key, const QString& value) {
        ini::WriteValue(host->programIni, "Communications", key, value);
    }
    // The serial unit on COM1 (mapped to the pseudo-terminal), not yet opened by the program.
    void SerialUnitOnCom1() {
        ASSERT_TRUE(unit.openSerial());
        ini::WriteValue(host->programIni, "Serial Ports", "COM1", unit.serialDevice());
        unit.start();
    }
    void ExpectReport(const QString& text) { prompts.answerMsgDialog("OK", text); }

    DeviceTable devices{folders.programFile("TsanUser.mdb")};
    // The base fixture's reset empties this list before the members here are built, so these
    // values hold during the test. Port 7 is not among them, which is what gets it replaced by
    // COM1.
    ScopedValue<QList<int>> ports{gsCommPorts, {1, 3, 4}};
};

} // namespace

TEST_F(LinkInitTest, RowsThatCannotBeOpenedAreReported) {
    struct Row {
        const char* name;
        QVariant commType;
        const char* device; // INI "Device"; empty: the row added
        std::vector<const char*> boxes;
        bool noComm;
    };
    const Row rows[] = {
        {"ZI6140", 0, "999", {"Invalid Device has been selected.", "Error Initializing communications."}, true},
        {"ZI6140", QVariant(), "", {"is null."}, true},
        {"ZI6140", 2, "", {"Invalid communications type (2) for Encoder"}, false},
        {"DERO6250Z", 2, "", {"Invalid communications type (2) for Glimmercast"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.boxes.front());
        const int32_t id = devices.Add(row.name, row.name == QString("ZI6140") ? 11 : 14, row.commType, 1);
        Ini("Device", *row.device ? QString(row.device) : QString::number(id));
        for (const char* box : row.boxes)
            ExpectReport(box);
        host->states.clear();
        // Put back to Select for each row, so that NoComm can only come from this call. A bad
        // communications type fails too, yet leaves the state alone.
        giCommState = giCOMM_SELECT;
        EXPECT_FALSE(InitializeComm());
        EXPECT_EQ(giCommState, row.noComm ? giCOMM_NOCOMM : giCOMM_SELECT);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    EXPECT_EQ(prompts.asked()[0].title, "Port Error");
}

TEST_F(LinkInitTest, SerialPortReplacedAndLineSettingsByModel) {
    SerialUnitOnCom1();
    const int32_t glimmercast = devices.Add("DERO6250Z", 14, 0, 7);
    Ini("Device", QString::number(glimmercast));
    // Both slots start as network, so the checks show that only the current slot, 1, is turned to
    // serial.
    gaCommType = {kCommNetwork, kCommNetwork};
    prompts.answerMsgDialog("OK", "Invalid Comm port has been selected.  COM1 has been selected.");
    giCurrentDevice = 1;
    EXPECT_TRUE(InitializeComm());
    EXPECT_EQ(host->port.commPort(), 1);
    EXPECT_EQ(host->port.settings(), "57600,n,8,1");
    EXPECT_EQ(gaCommType[1], kCommSerial);
    EXPECT_EQ(gaCommType[0], kCommNetwork);
    EXPECT_EQ(giCommState, giCOMM_SELECT);
    EXPECT_EQ(giDeviceCode, 0x6800);
    EXPECT_EQ(unit.commandCount(0x21), 1);
    EXPECT_EQ(unit.commandCount(0x35), 1);

    struct Setting {
        int32_t hardwareId;
        const char* key;
        const char* value; // nullptr: key absent
        const char* settings;
    };
    // In order: a key is absent until its first row with a value writes it.
    const Setting table[] = {
        {4096, "7730 Baud", nullptr, "38400,e,8,1"},       {4096, "7730 Baud", "57", "57600,n,8,1"},
        {4096, "7730 Baud", "057", "38400,e,8,1"},         {0x4100, "ZI6140 Baud", nullptr, "57600,n,8,1"},
        {0x4100, "ZI6140 Baud", "115", "115200,n,8,1"},    {0x6800, "DERO6250Z Baud", "38", "57600,n,8,1"},
        {0x6800, "DERO6250Z Baud", "115", "115200,n,8,1"}, {2048, "ZI6140 Baud", "115", "57600,n,8,1"},
    };
    // Values are matched as text: "57" gives 57600 without parity, while "057" falls back to 38400
    // with even parity. Id 2048 gets 57600 although "ZI6140 Baud" says 115.
    for (const Setting& s : table) {
        if (s.value) Ini(s.key, s.value);
        EXPECT_EQ(LineSettingsFor(s.hardwareId), s.settings) << s.key << " " << (s.value ? s.value : "-");
    }
}

// Port 3 is in the list of ports, so it is not replaced; the failure comes from opening the path
// it is mapped to.
TEST_F(LinkInitTest, PortThatCannotOpenIsReported) {
    ini::WriteValue(host->programIni, "Serial Ports", "COM3", folders.programFile("no-such-port"));
    Ini("Device", QString::number(devices.Add("ZI6140", 11, 0, 3)));
    ExpectReport("Unable to open communications port COM3");
    EXPECT_FALSE(InitializeComm());
    EXPECT_EQ(giCommState, giCOMM_NOCOMM);
}
