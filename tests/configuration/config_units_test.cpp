#include "config_fixture.h"

#include "../devicelink/device_table.h"
#include "../devicelink/link_fixture.h"
#include "devicelink/link_events.h"
#include "platform/ini.h"
#include "support/scoped_value.h"

namespace strovel::test {

// The editor over two emulated units: the Encoder on a pseudo-terminal mapped to COM1 and the
// Glimmercast on UDP at 127.0.0.2 (its device and discovery ports are the field's unless taken).
class ConfigUnits : public ConfigTest {
protected:
    ConfigUnits() {
        host.programIni = gsIniFile;
        host.userIni = gsUserIniFile;
        giAckTimeout = 1000;
        giRetryMax = 1;
        gdbUser.Execute("DELETE * FROM [Devices]");
        EXPECT_TRUE(encoder.openSerial());
        ini::WriteValue(gsIniFile, "Serial Ports", "COM1", encoder.serialDevice());
        encoder.start();
    }
    ~ConfigUnits() override {
        encoder.stop();
        glimmercast.stop();
        host.port.setPortOpen(false);
        for (int slot : {0, 1}) {
            frmMDI().btnDevices(slot).SetValue(0);
            frmMDI().btnDevices(slot).SetToolTipText(QString());
        }
    }

    int32_t AddDevice(const QString& name, int16_t code, int commType, int16_t port, const QString& ip = {}) {
        return AddDeviceRow(name, code, code, commType, port, ip);
    }
    // The main window's device buttons as the link leaves them: ids in the tags, units in the tips.
    void Buttons(int32_t encoderId, int32_t glimmercastId) {
        frmMDI().btnDevices(0).SetTag(QString::number(encoderId));
        frmMDI().btnDevices(1).SetTag(QString::number(glimmercastId));
        frmMDI().InitializeCommDevices();
    }
    // The Glimmercast on UDP, answering its discovery queries; false when no ports could be bound.
    void StartNetworkGlimmercast(bool answers) {
        uint16_t port = 47001, discovery = 49000;
        bool bound = false;
        for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
            if (attempt) {
                port = static_cast<uint16_t>(20000 + QRandomGenerator::global()->bounded(20000));
                discovery = static_cast<uint16_t>(port + 1);
            }
            bound = host.announce.bind(QHostAddress("127.0.0.1"), discovery) &&
                    glimmercast.openUdp("127.0.0.2", port, "127.0.0.1") &&
                    glimmercast.openDiscovery("127.0.0.2", discovery);
            if (!bound) host.announce.close();
        }
        ASSERT_TRUE(bound);
        gaDevicePort[1] = port;
        giDiscoveryPort = discovery;
        gsLocalIP = "127.0.0.1";
        gsSubnetMask = "255.0.0.0";
        glimmercast.setDiscoveryKind(8);
        glimmercast.setHardwareIdHigh(0x68);
        if (!answers) {
            glimmercast.setDiscoveryAnswers(false);
            glimmercast.setAnswer(UnitEmulator::Answer::Silent);
        }
        glimmercast.start();
    }
    // The next prompt is a message box with the text; OK runs `then` first (the operator's act).
    void ExpectBox(const QString& text, std::function<void()> then = {}) {
        prompts.answerWindow("frmMsgDialog", [text, then](ModalWindow& window) {
            EXPECT_TRUE(window.promptText().contains(text)) << window.promptText().toStdString();
            if (then) then();
            return 1;
        });
    }
    static QByteArray SentTo(const UnitEmulator& unit, uint8_t cmd) {
        for (const auto& c : unit.commands())
            if (c.addr == 2 && c.id == 8 && c.cmd == cmd) return c.data;
        return QByteArray("<none>");
    }

    LinkGlobalsReset linkReset;
    RecordingHost host;
    ScopedLinkHost installed{&host};
    LinkEvents events;
    ScopedValue<QList<int>> ports{gsCommPorts, {1}};
    UnitEmulator encoder, glimmercast;
};

TEST_F(ConfigUnits, BothUnitsAreSensedIntoTheirSlotsAndEditSelectsTheCharacterSize) {
    StartNetworkGlimmercast(true);
    const int32_t encoderId = AddDevice("ZI6140", 11, kCommSerial, 1);
    const int32_t glimmercastId = AddDevice("DERO6250Z", 14, kCommNetwork, 0, "127.0.0.2");
    Buttons(encoderId, glimmercastId);
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    EXPECT_EQ(gaHardwareID[0], 0x4100);
    EXPECT_EQ(gaHardwareID[1], 0x6800);
    EXPECT_TRUE(f.tabDevices.TabEnabled(0));
    EXPECT_TRUE(f.tabDevices.TabEnabled(1));
    EXPECT_EQ(ini::ReadValue(gsIniFile, "Communications", "Device", ""), QString::number(glimmercastId));
    EXPECT_GE(encoder.commandCount(0x21), 1) << "Select";
    EXPECT_GE(glimmercast.commandCount(0xE0), 1) << "ownership";
    EXPECT_GE(glimmercast.commandCount(0x21), 1);

    // Edit on a page switches the link to that slot's unit and selects its character size first.
    std::vector<int> shown;
    ScopedValue<std::function<void(frmConfigDetail&, int)>> detail{
        frmConfigDetail::ShowWindowDetail, [&shown](frmConfigDetail&, int slot) { shown.push_back(slot); }};
    for (int slot : {0, 1}) {
        UnitEmulator& unit = slot == 0 ? encoder : glimmercast;
        unit.clearCommands();
        f.cmbCharacterSize(slot).SetListIndex(f.cmbCharacterSize(slot).FindItem("Large"));
        ASSERT_TRUE(f.btnEdit(slot).UserClick());
        EXPECT_EQ(SentTo(unit, 0x20), QByteArray(1, 3)) << "slot " << slot;
        EXPECT_EQ(giAckTimeout, 1000) << "the tenfold wait ends with the message";
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));

    // Another model answering on the Glimmercast's own link is reported once, with no retry.
    ASSERT_TRUE(ConnectDevice(0));
    glimmercast.setHardwareIdHigh(0x41);
    ExpectBox("appears to be communicating with another device");
    ExpectBox("Select device could not be connected. All changes will be made offline.");
    ASSERT_TRUE(f.btnEdit(1).UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(ConfigUnits, AnAbsentUnitTakesItsOptionsFromTheRecord) {
    StartNetworkGlimmercast(false);
    giAckTimeout = 150;
    gdbUser.Execute("UPDATE [Configurations] SET [HWOptions] = ? WHERE [Name] = ? AND [Device] = 1", {0x6803, kNtsc});
    Buttons(AddDevice("ZI6140", 11, kCommSerial, 1), AddDevice("DERO6250Z", 14, kCommNetwork, 0, "127.0.0.2"));
    ExpectBox("Strovel could not connect to your Glimmercast. Device options will be taken from your project file.");
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(gaHardwareID[0], 0x4100);
    EXPECT_EQ(gaHWOptions[1], 0x6803);
    EXPECT_EQ(gaHardwareID[1], 0x6800);
    EXPECT_TRUE(f.tabDevices.TabEnabled(1));

    // Edit for the absent unit, once the Encoder is the partner again, says so and opens the
    // window editor without sending.
    std::vector<int> shown;
    ScopedValue<std::function<void(frmConfigDetail&, int)>> detail{
        frmConfigDetail::ShowWindowDetail, [&shown](frmConfigDetail&, int slot) { shown.push_back(slot); }};
    ASSERT_TRUE(f.btnEdit(0).UserClick());
    glimmercast.clearCommands();
    ExpectBox("Select device could not be connected. All changes will be made offline.");
    ASSERT_TRUE(f.btnEdit(1).UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(SentTo(glimmercast, 0x20), "<none>");
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

// Both units on one serial port: the Glimmercast's turn first finds the Encoder, the operator is
// asked to connect the Glimmercast, and the link step tries once more.
TEST_F(ConfigUnits, SharedPortRetriesOnceAfterTheOperatorConnectsTheOtherUnit) {
    struct Case {
        bool connected;
        std::vector<QString> boxes;
    };
    const QString samePort = "both of your devices are attached to the same comm port.\r\nPlease connect your "
                             "GLIMMERCAST and then click OK.";
    const Case cases[] = {
        {true, {samePort}},
        {false,
         {samePort, "Expected device not found. Config will not be loaded from that device.",
          "Strovel could not connect to your Glimmercast."}},
    };
    const int32_t encoderId = AddDevice("ZI6140", 11, kCommSerial, 1);
    const int32_t glimmercastId = AddDevice("DERO6250Z", 14, kCommSerial, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connected ? "connected" : "not connected");
        encoder.setHardwareIdHigh(0x41);
        Buttons(encoderId, glimmercastId);
        ASSERT_EQ(frmMDI().btnDevices(1).ToolTipText(), "DERO6250Z on COM 1");
        for (size_t i = 0; i < c.boxes.size(); ++i)
            ExpectBox(c.boxes[i], [this, i, &c] {
                if (i == 0 && c.connected) encoder.setHardwareIdHigh(0x68);
            });
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(gaHardwareID[0], 0x4100);
        EXPECT_EQ(gaHardwareID[1] == 0x6800, c.connected);
        EXPECT_TRUE(f.tabDevices.TabEnabled(1));
        ReleaseConfigDetail();
        library.reset();
    }
}

} // namespace strovel::test
