// The device window: a serial unit's model and port, a network unit found by discovery, the
// edit's duplicate rule and the link fields each kind of row keeps.

#include "devices_fixture.h"

#include "platform/pump.h"
#include "support/layout_check.h"
#include "support/pump_until.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace strovel::test {

namespace {

class DeviceWindowTest : public DevicesTest {
protected:
    // Opens a new device's detail window from the options window's "+", switches it to the network,
    // lets `act` work it and closes it with Cancel.
    frmOptions& InNewNetworkDevice(std::function<void(frmDeviceDetail&)> act) {
        frmOptions& o = LoadOptions();
        prompts.answerWindow("frmDeviceDetail", [act](ModalWindow& window) {
            frmDeviceDetail& d = Detail(window);
            EXPECT_TRUE(d.optCommType(1).UserClick());
            act(d);
            EXPECT_TRUE(d.btnCancel.UserClick());
            return 0;
        });
        EXPECT_TRUE(o.Toolbar1.UserClickButton(1));
        return o;
    }
};

TEST(DeviceRules, PortEntriesKeepTheWholeComNumber) {
    const struct {
        const char* entry;
        int port;
    } cases[] = {{"COM12", 12}, {"COM1", 1}, {"COM2", 2}, {"None", 0}, {"COM", 0}, {"12", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PortOfEntry(c.entry), c.port) << c.entry;
        if (c.port != 0 || QString(c.entry) == "None") {
            EXPECT_EQ(PortEntryText(c.port), c.entry);
        }
    }
}

TEST(DeviceRules, GridTextsOfTheRows) {
    const struct {
        const char* name;
        const char* type;
        const char* resolution;
    } models[] = {{"DERO6250Z", "Glimmercast", "HD/SD"}, {"VIRI6140DU", "Encoder", "HD/SD"},
                  {"ZU6210", "Glimmercast", "HD"},       {"RA6120TR", "Encoder", "SD"},
                  {"7730TR", "Encoder", "SD"},           {"POGLE", "Aux", "----"},
                  {"Kodak TCS", "Aux", "----"},          {"Mystery", "Unknown", "SD"}};
    for (const auto& m : models) {
        const int16_t code = ModelCodeFromName(m.name);
        EXPECT_EQ(DeviceTypeText(DeviceTypeOfModel(code)), m.type) << m.name;
        EXPECT_EQ(ResolutionColumnText(code), m.resolution) << m.name;
    }
    EXPECT_EQ(DeviceTypeOfModel(ModelCodeFromName("Mystery")), 99);
    EXPECT_EQ(PortColumnText(0, 12, ""), "COM12");
    EXPECT_EQ(PortColumnText(0, 0, ""), "None");
    EXPECT_EQ(PortColumnText(1, 0, "3"), "Net ID - 3");
    EXPECT_EQ(PortColumnText(2, 0, ""), "Unknown");
}

TEST(DeviceRules, UnitsSortByModelThenIdentAsText) {
    auto unit = [](const char* model, const char* ident) {
        AnnouncedDevice d;
        d.modelName = model;
        d.systemIdent = ident;
        return d;
    };
    const auto sorted = SortedAnnouncements(
        {unit("VIRI6140DU", "2"), unit("VIRI6140DU", "10"), unit("DERO6250Z", "5"), unit("VIRI6140DU", "1")});
    QStringList texts;
    for (const auto& d : sorted)
        texts << AnnouncedEntryText(d);
    EXPECT_EQ(texts, QStringList({"DERO6250Z - 5", "VIRI6140DU - 1", "VIRI6140DU - 10", "VIRI6140DU - 2"}));
}

// The unit's address is data: the drawn window shows it as it stands.
TEST_F(DeviceWindowTest, TheUnitsAddressShowsAsItStands) {
    const int32_t id = AddDevice("ZI6140", 0, 12, false);
    frmOptions& o = LoadOptions();
    SelectRow(o, id);
    prompts.answerWindow("frmDeviceDetail", [](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        ShownForm shown(d);
        d.lblIPAddress.SetCaption("R&D 127.0.0.2");
        auto* label = shown.window()->findChild<QLabel*>("lblIPAddress");
        EXPECT_EQ(label ? label->text() : QString(), "R&D 127.0.0.2");
        EXPECT_TRUE(d.btnCancel.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.btnEdit.UserClick());
}

TEST_F(DeviceWindowTest, SerialPortIsStoredAndShownByItsWholeNumber) {
    const int32_t id = AddDevice("ZI6140", 0, 12, false);
    frmOptions& o = LoadOptions();
    SelectRow(o, id);
    prompts.answerWindow("frmDeviceDetail", [](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        EXPECT_EQ(d.Caption(), "Device Details");
        EXPECT_EQ(Items(d.cmbPorts), QStringList({"None", "COM1", "COM12"}));
        EXPECT_EQ(d.cmbPorts.Text(), "COM12");
        EXPECT_EQ(d.cmbDevices.Text(), "ZI6140");
        EXPECT_FALSE(d.chkActivate.Visible());
        EXPECT_FALSE(d.optCommType(1).Enabled()); // network communication is off
        Choose(d.cmbDevices, "RO6120TR");
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.btnEdit.UserClick());
    EXPECT_EQ(DeviceField(id, "Com Port").toInt(), 12);
    EXPECT_EQ(DeviceField(id, "Name").toString(), "RO6120TR");
    EXPECT_EQ(DeviceField(id, "Device").toInt(), 6);
    EXPECT_EQ(o.tdgDevices.CellText(0, 3), "COM12");

    // A new unit on COM12 keeps 12 as well.
    prompts.answerWindow("frmDeviceDetail", [](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        EXPECT_EQ(d.Caption(), "Add Device");
        EXPECT_TRUE(d.chkActivate.Visible());
        EXPECT_EQ(d.chkActivate.Value(), controls::vbChecked);
        Choose(d.cmbDevices, "ZU6210");
        Choose(d.cmbPorts, "COM12");
        EXPECT_TRUE(d.chkActivate.UserClick());
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.Toolbar1.UserClickButton(1));
    dao::Recordset added = gdbUser.OpenRecordset("SELECT * FROM Devices WHERE [Name] = 'ZU6210'", dao::dbOpenSnapshot);
    ASSERT_FALSE(added.Eof());
    EXPECT_EQ(added["Com Port"].toInt(), 12);
    EXPECT_EQ(added["Type"].toInt(), 1);
    EXPECT_FALSE(added["Active"].toBool());
}

TEST_F(DeviceWindowTest, EditRefusesAnotherRowsModelAndKeepsItsOwn) {
    AddDevice("ZI6140", 0, 1, false);
    const int32_t id = AddDevice("ZU6210", 0, 12, false);
    frmOptions& o = LoadOptions();
    SelectRow(o, id);
    prompts.answerWindow("frmDeviceDetail", [this](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        Choose(d.cmbDevices, "ZI6140");
        prompts.answerMsgDialog("OK", "Duplicate device already defined.");
        EXPECT_TRUE(d.btnOK.UserClick());
        EXPECT_TRUE(d.Visible()); // still open, nothing written
        // Keeping its own model is no duplicate; "None" asks first and No stores port 0.
        Choose(d.cmbDevices, "ZU6210");
        Choose(d.cmbPorts, "None");
        prompts.answerMsgDialog("No", "Do you want to defined a COM port for this device?");
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.btnEdit.UserClick());
    EXPECT_EQ(DeviceField(id, "Name").toString(), "ZU6210");
    EXPECT_EQ(DeviceField(id, "Com Port").toInt(), 0);
    EXPECT_EQ(o.tdgDevices.CellText(1, 3), "None");
}

TEST_F(DeviceWindowTest, SwitchingTheLinkKindClearsTheOtherKindsFields) {
    EnableDiscovery();
    const int32_t id = AddDevice("VIRI6140DU", 1, 0, false, "1", "127.0.0.2");
    frmOptions& o = LoadOptions();
    SelectRow(o, id);
    // Network to serial: the address and ident go.
    prompts.answerWindow("frmDeviceDetail", [](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        EXPECT_EQ(d.optCommType(1).Value(), true);
        EXPECT_TRUE(d.cmbUdpDevices.Visible());
        EXPECT_FALSE(d.cmbDevices.Visible());
        EXPECT_TRUE(d.optCommType(0).UserClick());
        EXPECT_TRUE(d.cmbPorts.Visible());
        Choose(d.cmbPorts, "COM1");
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.btnEdit.UserClick());
    EXPECT_EQ(DeviceField(id, "CommType").toInt(), 0);
    EXPECT_EQ(DeviceField(id, "Com Port").toInt(), 1);
    EXPECT_EQ(DeviceField(id, "IP Address").toString(), "");
    EXPECT_EQ(DeviceField(id, "Ident").toString(), "");

    // Serial to network: the unit found takes the row, its port goes.
    SelectRow(o, id);
    prompts.answerWindow("frmDeviceDetail", [](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        EXPECT_TRUE(d.optCommType(1).UserClick());
        EXPECT_FALSE(d.btnOK.Enabled());
        EXPECT_TRUE(WaitUntil([] { return giAnnouncedCount == 1; }));
        d.tmrAnnounce.Tick();
        EXPECT_EQ(d.cmbUdpDevices.Text(), "VIRI6140DU - 1");
        EXPECT_EQ(d.lblIPAddress.Caption(), "127.0.0.2");
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.btnEdit.UserClick());
    EXPECT_EQ(DeviceField(id, "CommType").toInt(), 1);
    EXPECT_EQ(DeviceField(id, "Com Port").toInt(), 0);
    EXPECT_EQ(DeviceField(id, "IP Address").toString(), "127.0.0.2");
    EXPECT_EQ(DeviceField(id, "Ident").toString(), "1");
    EXPECT_EQ(o.tdgDevices.CellText(0, 3), "Net ID - 1");
}

TEST_F(DeviceWindowTest, DiscoveryListsEachUnitOnceInOrderAndAddsTheChosenOne) {
    EnableDiscovery();
    frmOptions& o = LoadOptions();
    prompts.answerWindow("frmDeviceDetail", [this](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        EXPECT_TRUE(d.optCommType(1).Enabled());
        EXPECT_TRUE(d.optCommType(1).UserClick());
        EXPECT_EQ(d.cmbUdpDevices.Text(), "Detecting...");
        EXPECT_FALSE(d.btnDetect.Enabled());
        // The request, as the unit on the address it went to received it.
        EXPECT_TRUE(WaitUntil([this] { return !glimmercast.discoveryReceived().empty(); }));
        EXPECT_EQ(glimmercast.discoveryReceived().front().toHex(' '),
                  "00 00 d1 5c 01 09 31 00 00 00 00 00 00 00 00 00 00 00");
        // Units on other addresses: one heard twice, one address with two idents.
        Announce("127.0.0.3", 9, '2');
        Announce("127.0.0.3", 9, '2');
        Announce("127.0.0.4", 9, ':');
        Announce("127.0.0.4", 8, '3');
        EXPECT_TRUE(WaitUntil([] { return giAnnouncedCount == 4; }));
        PumpEvents();
        d.tmrAnnounce.Tick();
        EXPECT_EQ(Items(d.cmbUdpDevices),
                  QStringList({"DERO6250Z - 3", "VIRI6140DU - 1", "VIRI6140DU - 10", "VIRI6140DU - 2"}));
        // The model the list preselects: the first of its units in list order.
        EXPECT_EQ(d.cmbUdpDevices.Text(), "VIRI6140DU - 1");
        EXPECT_TRUE(d.btnDetect.Enabled());
        Choose(d.cmbUdpDevices, "VIRI6140DU - 10");
        EXPECT_EQ(d.lblIPAddress.Caption(), "127.0.0.4");
        EXPECT_TRUE(d.btnOK.UserClick());
        return 0;
    });
    EXPECT_TRUE(o.Toolbar1.UserClickButton(1));
    dao::Recordset added = gdbUser.OpenRecordset("SELECT * FROM Devices", dao::dbOpenSnapshot);
    ASSERT_FALSE(added.Eof());
    EXPECT_EQ(added["Name"].toString(), "VIRI6140DU");
    EXPECT_EQ(added["Ident"].toString(), "10");
    EXPECT_EQ(added["IP Address"].toString(), "127.0.0.4");
    EXPECT_EQ(added["CommType"].toInt(), 1);
    EXPECT_EQ(added["Com Port"].toInt(), 0);
    EXPECT_TRUE(added["Active"].toBool()); // "Activate Device" was ticked
}

// With the loopback settings of the README (LocalIP 127.0.0.1, SubnetMask 255.0.0.0) the request
// goes to 127.255.255.255, and the emulated unit at 127.0.0.2 answers it from its own address.
// Disabled in this program's list: the discovery request goes to the loopback broadcast address on the
// fixed port, where tests running beside it hear and answer it too. CTest runs it alone, by name.
TEST_F(DeviceWindowTest, DISABLED_DetectFindsTheEmulatedUnitWithTheLoopbackSettings) {
    EnableDiscovery("255.0.0.0");
    InNewNetworkDevice([this](frmDeviceDetail& d) {
        EXPECT_TRUE(WaitUntil([] { return giAnnouncedCount == 1; }));
        EXPECT_EQ(glimmercast.discoveryReceived().size(), 1u);
        d.tmrAnnounce.Tick();
        EXPECT_EQ(Items(d.cmbUdpDevices), QStringList({"VIRI6140DU - 1"}));
        EXPECT_EQ(d.lblIPAddress.Caption(), "127.0.0.2");
    });
}

// The discovered-unit list shows its entries whole: a unit with a two-character ident, and the
// texts while detecting and when nothing answered.
TEST_F(DeviceWindowTest, DiscoveredUnitListShowsItsEntriesWhole) {
    EnableDiscovery();
    gsDiscoveryBroadcastAddress = "127.0.0.9";
    InNewNetworkDevice([](frmDeviceDetail& d) {
        ShownForm shown(d);
        auto* list = shown.window()->findChild<QComboBox*>("cmbUdpDevices");
        ASSERT_NE(list, nullptr);
        for (const char* text :
             {"Detecting...", "None Found...", "VIRI6140DU - 1", "VIRI6140DU - 10", "DERO6250Z - 10"}) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            EXPECT_GE(field.width(), list->fontMetrics().horizontalAdvance(text)) << text;
        }
    });
}

TEST_F(DeviceWindowTest, DiscoveryWithoutAnswerEndsAtNoneFoundAndKeepsOkDisabled) {
    EnableDiscovery();
    gsDiscoveryBroadcastAddress = "127.0.0.9";
    frmOptions& o = InNewNetworkDevice([](frmDeviceDetail& d) {
        d.tmrAnnounce.Tick();
        EXPECT_EQ(Items(d.cmbUdpDevices), QStringList({"None Found..."}));
        EXPECT_FALSE(d.cmbUdpDevices.Enabled());
        EXPECT_FALSE(d.btnOK.Enabled());
        EXPECT_TRUE(d.btnDetect.Enabled());
        EXPECT_EQ(d.lblIPAddress.Caption(), "");
    });
    EXPECT_EQ(o.Devices().RecordCount(), 0);
}

} // namespace

} // namespace strovel::test
