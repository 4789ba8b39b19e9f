// The options window's device tab: the resolution list from the defined units, the device rules
// on a change of resolution, one active unit of each kind, and the rows' computed columns.

#include "devices_fixture.h"

namespace strovel::test {

namespace {

// Each test fills the [Devices] table with AddDevice, opens the options window over it with
// LoadOptions and drives its controls as a user would. The rows must be in place before
// LoadOptions. options holds the window, so a loop that opens it again for the next case resets it
// first.
class OptionsDevicesTest : public DevicesTest {
protected:
    // Call this before LoadOptions, which picks the resolution shown from the stored number: 0
    // shows Standard Definition, 1 High Definition where the list offers it. The UPDATE has no
    // WHERE clause, so it sets every row of [General].
    void SetStoredResolution(int resolution) {
        gdbUser.Execute("UPDATE [General] SET [Resolution] = ?", {resolution});
    }
};

TEST_F(OptionsDevicesTest, ResolutionListFollowsTheDefinedModels) {
    const struct {
        const char* name;
        std::vector<const char*> models;
        QStringList offered;
    } cases[] = {
        {"codes 1 to 3", {"7730TR", "RA6120TR"}, {"Standard Definition"}},
        {"codes 6 to 11", {"RO6120TR", "ZU6210", "ZI6140"}, {"High Definition"}},
        {"a model of both", {"DERO6250Z"}, {"Standard Definition", "High Definition"}},
        {"auxiliary rows only", {"POGLE", "Kodak TCS"}, {"None Supported"}},
        {"no rows", {}, {"None Supported"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case would add their own resolutions to the list.
        gdbUser.Execute("DELETE * FROM [Devices]");
        for (const char* model : c.models)
            AddDevice(model, 0, 1, false);
        // 1 asks for High Definition, so the case with only 7730TR and RA6120TR has to fall back
        // to its sole entry, Standard Definition.
        SetStoredResolution(1);
        frmOptions& o = LoadOptions();
        EXPECT_EQ(Items(o.cmbResolution), c.offered);
        // A stored resolution the list does not offer gives way to the first entry.
        EXPECT_EQ(o.cmbResolution.Text(), c.offered.contains("High Definition") ? "High Definition" : c.offered[0]);
        // Without an Encoder or Glimmercast the window cannot be closed with OK. The General tab
        // is selected first so that the jump back to the Devices tab shows.
        if (c.offered[0] == "None Supported") {
            prompts.answerMsgDialog("OK", "There are no Encoder or Glimmercast devices defined.");
            EXPECT_TRUE(o.SSTab1.UserSelectTab(frmOptions::kGeneralTab));
            EXPECT_TRUE(o.btnOK.UserClick());
            EXPECT_TRUE(o.Loaded());
            EXPECT_EQ(o.SSTab1.Tab(), frmOptions::kDevicesTab);
            // The auxiliary rows could be deleted, so the "nothing to delete" message is due only
            // where the table is empty.
            if (c.models.empty()) {
                prompts.answerMsgDialog("OK", "There are no devices to delete");
                EXPECT_TRUE(o.Toolbar1.UserClickButton(2));
            }
        }
        options.reset();
    }
}

// Both cases start in Standard Definition with RA6120TR active and change to High Definition,
// which drops that unit. With VIRI6140DU active an Encoder remains and RO6120TR stays off; without
// it, the HDEncoder key brings RO6120TR back. POGLE is auxiliary and stays active in both.
TEST_F(OptionsDevicesTest, ChangingResolutionDeactivatesUnsupportedUnitsAndRestoresRemembered) {
    struct Case {
        const char* name;
        bool withNetworkEncoder;
        QStringList activeAfter;
    };
    const Case cases[] = {
        // Code 13 suits both resolutions and stays the Encoder: the remembered one is not needed.
        {"with an Encoder that suits both", true, {"VIRI6140DU", "POGLE"}},
        {"without", false, {"POGLE", "RO6120TR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdbUser.Execute("DELETE * FROM [Devices]");
        AddDevice("RA6120TR", 0, 1, true);
        // The rows go straight into the table, so two Encoders can start out active together,
        // which the window itself would ask about.
        if (c.withNetworkEncoder) AddDevice("VIRI6140DU", 0, 12, true);
        AddDevice("POGLE", 0, 1, true);
        const int32_t hdEncoder = AddDevice("RO6120TR", 0, 12, false);
        // The key holds the row's id in [Devices], not the model name, so it has to be written
        // after AddDevice has returned the id.
        ini::WriteValue(gsIniFile, "Communications", "HDEncoder", QString::number(hdEncoder));
        SetStoredResolution(0);
        frmOptions& o = LoadOptions();
        ASSERT_EQ(o.cmbResolution.Text(), "Standard Definition");
        // Apply is switched off by hand, so finding it enabled afterwards proves that the change
        // of resolution switched it on.
        o.btnApply.SetEnabled(false);
        EXPECT_TRUE(Choose(o.cmbResolution, "High Definition"));
        EXPECT_EQ(ActiveNames(), c.activeAfter);
        EXPECT_TRUE(o.btnApply.Enabled());
        options.reset();
    }
}

TEST_F(OptionsDevicesTest, ASecondEncoderAsksAndYesReleasesTheNetworkUnit) {
    StartNetworkUnit(0, 0x4500);
    gsLocalIP = "127.0.0.1";
    const int32_t network = AddDevice("VIRI6140DU", 1, 0, true, "1", "127.0.0.2");
    const int32_t serial = AddDevice("ZI6140", 0, 1, false);
    SetStoredResolution(1);
    frmOptions& o = LoadOptions();
    SelectRow(o, serial);
    EXPECT_EQ(o.btnActivate.Caption(), "Acti&vate");
    const QString question = "You may only have one Encoder device active at a time.";
    // No must leave both the table and the unit alone: VIRI6140DU stays active and no 0xE0 command
    // goes out.
    prompts.answerMsgDialog("No", question);
    EXPECT_TRUE(o.btnActivate.UserClick());
    EXPECT_EQ(ActiveNames(), QStringList({"VIRI6140DU"}));
    EXPECT_EQ(unit.commandCount(0xE0), 0);

    prompts.answerMsgDialog("Yes", question);
    EXPECT_TRUE(o.btnActivate.UserClick());
    EXPECT_EQ(ActiveNames(), QStringList({"ZI6140"}));
    EXPECT_EQ(o.btnActivate.Caption(), "Deacti&vate");
    // The count is asserted because the next lines read the last command, which must exist and be
    // the release.
    ASSERT_EQ(unit.commandCount(0xE0), 1);
    // The release names no computer: address 0.0.0.0 and the slot's port.
    const QByteArray release = unit.commands().back().data;
    EXPECT_EQ(release.left(5).toHex(' '), "00 00 00 00 00");
    // The port comes high byte first: 47000 is 0xB798 and travels as b7 98. The casts matter where
    // char is signed, since 0x98 would otherwise widen to a negative number and spoil the result.
    EXPECT_EQ((uint8_t(release[5]) << 8) | uint8_t(release[6]), gaDevicePort[0]);
    EXPECT_EQ(DeviceField(network, "Active").toBool(), false);
}

TEST_F(OptionsDevicesTest, ColumnsShowTypeResolutionPortAndActive) {
    AddDevice("ZI6140", 0, 12, true);
    // Port 0 on a serial unit means no port is assigned and shows as None. A network unit shows
    // its network ID, here the "3" passed to AddDevice, in place of a COM number.
    AddDevice("ZU6210", 0, 0, false);
    AddDevice("DERO6250Z", 1, 0, false, "3", "127.0.0.5");
    AddDevice("POGLE", 0, 2, false);
    frmOptions& o = LoadOptions();
    QStringList rows;
    for (int row = 0; row < o.tdgDevices.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < 5; ++col)
            cells << o.tdgDevices.CellText(row, col);
        rows << cells.join('|');
    }
    EXPECT_EQ(rows, QStringList({"ZI6140|Encoder|HD|COM12|Yes", "ZU6210|Glimmercast|HD|None|No",
                                 "DERO6250Z|Glimmercast|HD/SD|Net ID - 3|No", "POGLE|Aux|----|COM2|No"}));
}

TEST_F(OptionsDevicesTest, AddingAModelThatIsDefinedIsRefused) {
    AddDevice("ZI6140", 0, 1, false);
    frmOptions& o = LoadOptions();
    // The answer is registered before the toolbar click, because the click opens the window
    // modally and returns only after it has closed.
    prompts.answerWindow("frmDeviceDetail", [this](ModalWindow& window) {
        frmDeviceDetail& d = Detail(window);
        Choose(d.cmbDevices, "ZI6140");
        // The stored unit is on COM1 and the new one on COM12, so the refusal rests on the model
        // alone.
        Choose(d.cmbPorts, "COM12");
        EXPECT_TRUE(d.btnOK.UserClick());
        prompts.answerMsgDialog("OK", "Duplicate Device Already Defined.");
        return 0;
    });
    EXPECT_TRUE(o.Toolbar1.UserClickButton(1));
    EXPECT_EQ(o.Devices().RecordCount(), 1);
    // A refused add must not leave a transaction open on gwsMain, or later changes would fall
    // inside it.
    EXPECT_EQ(gwsMain.TransactionLevel(), 0);
}

} // namespace

} // namespace strovel::test
