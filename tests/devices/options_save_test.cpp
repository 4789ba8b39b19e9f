// Saving the options: the units reconnected one after the other and sent the system parameters
// their hardware takes, the INI keys and the [General] row written, and a unit that cannot be
// reached stopping the save.

#include "devices_fixture.h"

namespace strovel::test {

namespace {

class OptionsSaveTest : public DevicesTest {
protected:
    OptionsSaveTest() {
        gdbUser.Execute("DELETE * FROM [System Parameters]");
        const int rows[][3] = {{0, 10, 100}, {1, 31, 1}, {5, 12, -1}, {15, 3, 300},
                               {25, 1, 2},   {25, 32, 7}, {28, 1, 1},  {29, 1, 1}};
        for (const auto& r : rows)
            gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Value]) VALUES (?, ?, ?)",
                            {r[0], r[1], r[2]});
        gdbUser.Execute("UPDATE [General] SET [Resolution] = 0, [AutoVideoStd] = 1");
        gbShowWarnings = false;
        // The scan reaches the Glimmercast's COM12.
        ini::WriteValue(gsIniFile, "Communications", "Ports", "12");
    }

    // The parameter messages sent, each as its acknowledge wait and its name.
    QStringList ParameterSends() const {
        QStringList sends;
        for (const QString& line : Sent()) {
            const int at = line.indexOf("Preset System Parameter ");
            // The video standard's own parameter goes out under the download's name ("0- 0").
            if (at < 0 || line.mid(at + 24).startsWith("0- ")) continue;
            sends << line.section(' ', 0, 0) + ' ' + line.mid(at + 24).section(" to ", 0, 0).trimmed();
        }
        return sends;
    }
    QString Ini(const char* key) { return ini::ReadValue(gsIniFile, "Communications", key, "<none>"); }
};

TEST_F(OptionsSaveTest, ApplyReconnectsEachUnitAndSendsTheParametersItsHardwareTakes) {
    const struct {
        const char* encoder;
        uint8_t high;
        bool withGlimmercast;
        QStringList sends;
    } cases[] = {
        // 1024 leaves out classes 15 and 28 and the pin parameter 25-32; the Glimmercast (0x6800)
        // classes 1, 5, 25 and 29. Class 0 parameter 10 waits ten times as long.
        {"RA6120TR", 0x04, true, {"10000 0-10", "1000 1-31", "1000 5-12", "1000 25-1", "1000 29-1",
                                  "10000 0-10", "1000 15-3", "1000 28-1"}},
        {"VIRI6140DU", 0x45, false, {"10000 0-10", "1000 1-31", "1000 5-12", "1000 15-3", "1000 28-1", "1000 29-1"}},
        {"7730TR", 0x10, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoder);
        gdbUser.Execute("DELETE * FROM [Devices]");
        const int32_t encoderId = AddDevice(c.encoder, 0, 1, true);
        const int32_t glimmercastId = c.withGlimmercast ? AddDevice("DERO6250Z", 0, 12, true) : 0;
        UnitEmulator encoder, glimmer;
        MapPort(1, encoder);
        MapPort(12, glimmer);
        encoder.setHardwareIdHigh(c.high);
        glimmer.setHardwareIdHigh(0x68);
        encoder.start();
        glimmer.start();
        frmOptions& o = LoadOptions();
        o.txtFacilityName.SetText("Studio b");
        ClearSent();

        EXPECT_TRUE(o.btnApply.UserClick());

        EXPECT_EQ(ParameterSends(), c.sends);
        EXPECT_EQ(giAckTimeout, 1000);
        EXPECT_FALSE(o.btnApply.Enabled());
        EXPECT_TRUE(o.btnOK.Visible());
        EXPECT_FALSE(o.prgProgress.Visible());
        EXPECT_EQ(Ini("SDEncoder"), QString::number(encoderId));
        EXPECT_EQ(Ini("SDGlimmercast"), QString::number(glimmercastId));
        EXPECT_EQ(Ini("Device"), QString::number(c.withGlimmercast ? glimmercastId : encoderId));
        EXPECT_EQ(Ini("HDEncoder"), "<none>");
        dao::Recordset general = gdbUser.OpenRecordset("General", dao::dbOpenTable);
        EXPECT_EQ(general["Facility Name"].toString(), "STUDIO B");
        EXPECT_EQ(general["Resolution"].toInt(), 0);
        EXPECT_EQ(general["AutoVideoStd"].toInt(), 1);
        general.Close();
        EXPECT_FALSE(gbHDResolution);
        EXPECT_EQ(frmMDI().panRes.Text(), "SD");
        EXPECT_EQ(ini::ReadValue(gsUserIniFile, "DisplayOptions", "DisplayVideoTC", ""), "False");

        options.reset();
        host->port.setPortOpen(false);
        encoder.stop();
        glimmer.stop();
    }
}

TEST_F(OptionsSaveTest, AnEncoderThatCannotBeReachedStopsTheSaveBeforeTheGlimmercast) {
    AddDevice("RA6120TR", 0, 1, true);
    AddDevice("DERO6250Z", 0, 12, true);
    MapPort(1, unit);
    MapPort(12, glimmercast);
    unit.setAnswer(UnitEmulator::Answer::Silent);
    unit.start();
    glimmercast.start();
    giAckTimeout = 100;
    frmOptions& o = LoadOptions();
    o.SSTab1.SetTab(frmOptions::kHardwareTab);
    prompts.answerMsgDialog("OK", "Strovel can not connect to the ");
    EXPECT_TRUE(o.btnApply.UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(glimmercast.commands().size(), 0u);
    EXPECT_EQ(o.SSTab1.Tab(), frmOptions::kDevicesTab);
    EXPECT_TRUE(o.btnApply.Enabled());
    EXPECT_TRUE(o.btnOK.Visible());
    EXPECT_TRUE(o.btnCancel.Visible());
    EXPECT_FALSE(o.lblStatus.Visible());
    // The display options were not applied.
    EXPECT_EQ(ini::ReadValue(gsUserIniFile, "DisplayOptions", "DisplayVideoTC", "<none>"), "<none>");
}

TEST_F(OptionsSaveTest, ApplyReconnectsANetworkEncoderAndSendsItsParametersOverTheNetwork) {
    // The unit answers on 127.0.0.2 at the device port and on the discovery port, as in the field.
    uint16_t port = 47000, discovery = 49000;
    bool bound = false;
    for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
        if (attempt) {
            port = static_cast<uint16_t>(20000 + QRandomGenerator::global()->bounded(20000));
            discovery = static_cast<uint16_t>(port + 1);
        }
        bound = host->announce.bind(QHostAddress("127.0.0.1"), discovery) &&
                unit.openUdp("127.0.0.2", port, "127.0.0.1") && unit.openDiscovery("127.0.0.2", discovery);
        if (!bound) host->announce.close();
    }
    ASSERT_TRUE(bound);
    gaDevicePort[0] = port;
    giDiscoveryPort = discovery;
    gsLocalIP = "127.0.0.1";
    gsSubnetMask = "255.0.0.0";
    receiving = QObject::connect(&host->announce, &UdpSocket::received, [] { udpAnnounce_Receive(); });
    const int32_t id = AddDevice("VIRI6140DU", kCommNetwork, 0, true, "1", "127.0.0.2");
    unit.setHardwareIdHigh(0x45);
    unit.start();
    frmOptions& o = LoadOptions();
    o.txtFacilityName.SetText("Studio n");
    ClearSent();

    EXPECT_TRUE(o.btnApply.UserClick());

    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(Ini("SDEncoder"), QString::number(id));
    EXPECT_TRUE(gaNetLinkOpen[0]);
    EXPECT_EQ(gaCommType[0], kCommNetwork);
    EXPECT_EQ(gaHardwareID[0], 0x4500);
    EXPECT_EQ(ParameterSends(), QStringList({"10000 0-10", "1000 1-31", "1000 5-12", "1000 15-3", "1000 28-1",
                                             "1000 29-1"}));
    // The unit was taken over the network first and every parameter reached it there.
    const auto commands = unit.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().cmd, 0xE0);
    EXPECT_EQ(unit.commandCount(0xC0), 6);
    EXPECT_FALSE(o.btnApply.Enabled());
    EXPECT_FALSE(o.prgProgress.Visible());
}

// A unit that stops answering during the resend is named with what it acknowledged, and Apply stays
// on so that the parameters can be sent again.
TEST_F(OptionsSaveTest, AResendThatAUnitStopsAnsweringNamesTheUnitAndKeepsApply) {
    AddDevice("RA6120TR", 0, 1, true);
    AddDevice("DERO6250Z", 0, 12, true);
    MapPort(1, unit);
    MapPort(12, glimmercast);
    unit.setHardwareIdHigh(0x04);
    glimmercast.setHardwareIdHigh(0x68);
    unit.start();
    glimmercast.start();
    giAckTimeout = 200;
    frmOptions& o = LoadOptions();
    // A first save finds where the Glimmercast's last parameter comes. Window texts sent after a
    // save can reach the unit ahead of the next one's commands, so the silence starts at the last
    // parameter or earlier: the message names the unit short of its three parameters either way.
    o.txtFacilityName.SetText("Studio a");
    glimmercast.clearCommands();
    ASSERT_TRUE(o.btnApply.UserClick());
    const auto first = glimmercast.commands();
    int last = -1;
    for (int i = 0; i < int(first.size()); ++i)
        if (first[size_t(i)].cmd == 0xC0) last = i;
    ASSERT_GT(last, 0);

    glimmercast.clearCommands();
    glimmercast.setFault(UnitEmulator::Answer::Silent, last + 1);
    o.txtFacilityName.SetText("Studio b");
    prompts.answerMsgDialog("OK", "These units did not acknowledge all of their parameters:\n\n" +
                                      frmMDI().btnDevices(1).ToolTipText() + ": ");
    EXPECT_TRUE(o.btnApply.UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_GT(glimmercast.commandCount(0xC0), 0) << "the resend reached the parameters";
    EXPECT_TRUE(std::any_of(prompts.asked().begin(), prompts.asked().end(), [](const AskedPrompt& p) {
        return QRegularExpression(": [0-2] of 3 parameters acknowledged\\.").match(p.text).hasMatch();
    }));
    EXPECT_TRUE(o.btnApply.Enabled());
    EXPECT_TRUE(o.btnOK.Visible());
    EXPECT_TRUE(frmMDI().btnDevices(1).ToolTipText().contains("DERO6250Z"));
}

TEST_F(OptionsSaveTest, ProgressBeyondItsMaximumSaysSoAndStaysFull) {
    frmOptions& o = LoadOptions();
    o.InitProgress(2, 0, "Working");
    EXPECT_FALSE(o.btnOK.Visible());
    o.IncProgress("");
    EXPECT_EQ(o.lblStatus.Caption(), "Working");
    o.IncProgress("Step");
    prompts.answerMsgDialog("OK", "Exceeded Maximum Progress Value");
    o.IncProgress("More");
    EXPECT_EQ(o.prgProgress.Value(), 2);
    o.StopProgress();
    EXPECT_TRUE(o.btnOK.Visible() && o.btnCancel.Visible() && o.btnApply.Visible());
    EXPECT_FALSE(o.prgProgress.Visible());
}

} // namespace

} // namespace strovel::test
