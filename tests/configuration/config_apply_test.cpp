#include "download_fixture.h"

#include "shell/config_constants.h"
#include "support/window_driver.h"

namespace strovel::test {

class ApplyTest : public DownloadTest {
protected:
    // The library editor on the factory configuration, with the checks that depend on it passed; `units` attaches
    // the units it opens with.
    frmConfigDetail& Editor(const std::function<void()>& units = {}) {
        for (int slot : {0, 1})
            frmMDI().btnDevices(slot).SetTag("0");
        if (!copied) {
            frmConfigDetail& adding = OpenLibraryEditor(kNtsc, true);
            adding.txtConfigName.SetText(kMine);
            EXPECT_TRUE(adding.SaveBothSlots());
            ReleaseConfigDetail();
            copied = true;
        }
        if (units) units();
        frmConfigDetail& f = OpenLibraryEditor(kMine, false);
        f.lblHeadOffset.SetCaption("120");
        f.cmb24HzRef(0).SetEnabled(false);
        f.cmb24HzRef(1).SetEnabled(false);
        f.optLines(1).SetValue(true);
        return f;
    }
    void Unit(int slot, int32_t id, const QString& tip) {
        frmMDI().btnDevices(slot).SetTag(QString::number(id));
        frmMDI().btnDevices(slot).SetToolTipText(tip);
    }
    QString JamModeWithCode(int code) {
        auto rs = gdbSystem.OpenRecordset("SELECT [Description] FROM [KeyKode Jam Modes] WHERE [Code] = ?",
                                          dao::dbOpenSnapshot, 0, {code});
        return rs.Eof() ? QString() : rs[0].toString();
    }
    static inline const QString kMine = QStringLiteral("Mine");
    bool copied = false;
};

// Each refusal: its message, nothing saved and no unit contacted, and what it does to the close flag.
TEST_F(ApplyTest, RefusalsInOrder) {
    struct Case {
        const char* name;
        std::function<void(frmConfigDetail&)> setUp;
        const char* button;
        const char* text;
        bool closeAfter; // the close flag, set before the apply
    };
    const Case cases[] = {
        {"blank name", [](frmConfigDetail& f) { f.txtConfigName.SetText("   "); }, "OK",
         "Configuration name cannot be blank.", true},
        {"system default name", [](frmConfigDetail& f) { f.txtConfigName.SetText("  system defaults of mine"); }, "OK",
         "Configuration name cannot begin with the words 'System Default'.", true},
        {"KeyKode head offset",
         [this](frmConfigDetail& f) {
             Choose(f.cmbKeyKode(0), JamModeWithCode(2));
             f.lblHeadOffset.SetCaption("0");
         },
         "OK", "has not been set.\r\nConfiguration will not be saved.", false},
        {"VITC overlap",
         [](frmConfigDetail& f) {
             f.optLines(2).SetValue(true);
             f.txtVITC1_LineNum1(0).SetText("14");
             f.txtVITC2_LineNum1(0).SetText("14");
             f.chkLIneNumberSync(0).SetValue(controls::vbChecked);
         },
         "OK", "One or more VITC channels have been assigned to the same line of video.", true},
        {"Encoder 24 Hz pins",
         [](frmConfigDetail& f) {
             gaHardwareID[0] = 0x4100;
             gdbUser.Execute("DELETE * FROM [System Parameters] WHERE [Class] = 25");
             gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Value]) VALUES (25, 0, 0), "
                             "(25, 2, -13)"); // pin 3 is skipped by the walk's lockstep
             f.cmb24HzRef(0).SetEnabled(true);
             Choose(f.cmb24HzRef(0), "6 Hz Input Pin");
         },
         "Yes", "The Encoder 24 Hz Reference is set to '6 Hz Input Pin' and you have not", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmConfigDetail& f = Editor();
        Unit(0, 77, "ZI6140 on COM 1");
        c.setUp(f);
        const QVariant storedMode = Stored(gdbUser, "Configurations", kMine, 0, "Video Mode");
        int shown = -1;
        gfnShowUnitParameters = [&shown](int slot) { shown = slot; };
        f.mbCloseOnOK = true;
        prompts.answerMsgDialog(c.button, c.text);
        ApplyConfiguration(f);
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(f.mbCloseOnOK, c.closeAfter);
        EXPECT_TRUE(unit.commands().empty());
        EXPECT_TRUE(f.btnApply.Visible());
        EXPECT_EQ(Stored(gdbUser, "Configurations", kMine, 0, "Video Mode"), storedMode);
        if (QString(c.name) == "KeyKode head offset") {
            EXPECT_EQ(f.SSTab1(0).Tab(), 2);
        }
        if (QString(c.name) == "VITC overlap") {
            EXPECT_EQ(prompts.asked().back().title, "VITC Overlap Error");
            EXPECT_EQ(f.chkLIneNumberSync(0).Value(), controls::vbUnchecked);
            EXPECT_EQ(f.SSTab1(0).Tab(), 1);
        }
        EXPECT_EQ(shown, QString(c.name) == "Encoder 24 Hz pins" ? 0 : -1);
        ReleaseConfigDetail();
        gaHardwareID = {4096, 4096};
    }
}

// A user without the system-configuration right is not held to the name rules.
TEST_F(ApplyTest, NameRulesOnlyWithTheRight) {
    frmConfigDetail& f = Editor();
    glPermission = giPERM_PROJECT_CONFIGS;
    f.txtConfigName.SetText("System Default Copy");
    ApplyConfiguration(f);
    EXPECT_EQ(prompts.asked().size(), 0u);
    EXPECT_FALSE(f.prgProgress.Visible());
}

// Apply on an Encoder over the serial line: save, connect, slate preview off, the download, and
// the captions in order; the buttons come back.
TEST_F(ApplyTest, ApplySendsToTheEncoder) {
    const auto ids = SerialUnitsOnCom1({{"ZI6140", 11}});
    frmConfigDetail& f = Editor();
    Unit(0, ids[0], "ZI6140 on COM 1");
    Unit(1, 0, "No device connected");
    f.chkPreview(0).SetValue(controls::vbChecked);
    unit.clearCommands(); // ticking the preview sent its own slate mode
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    ASSERT_TRUE(f.btnApply.UserClick());
    EXPECT_EQ(prompts.asked().size(), 0u);
    EXPECT_EQ(f.Tag(), "1");
    EXPECT_EQ(f.chkPreview(0).Value(), controls::vbUnchecked);
    const auto sent = unit.commands();
    // The first such command from `from` on (the link check senses the standard before the slate).
    auto at = [&](uint8_t addr, uint8_t id, uint8_t cmd, size_t from = 0) {
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].addr == addr && sent[i].id == id && sent[i].cmd == cmd) return int(i);
        return -1;
    };
    const int slate = at(2, 8, 0x25);
    ASSERT_GE(slate, 0);
    const int sense = at(15, 0, 0x34, size_t(slate)), vitc = at(1, 5, 0x8A, size_t(slate));
    EXPECT_EQ(sent[slate].data, QByteArray(1, 0));
    EXPECT_LT(slate, sense);
    EXPECT_LT(sense, vitc);
    const QStringList captions = host->captions;
    auto order = [&captions](const QString& caption) { return captions.indexOf(caption); };
    EXPECT_GE(order("Connecting to Encoder ..."), 0) << captions.join(" | ").toStdString();
    EXPECT_LT(order("Connecting to Encoder ..."), order("Connected to device  0"));
    EXPECT_LT(order("Connected to device  0"), order("Sending Video Mode and Parameters ..."));
    EXPECT_LT(order("Sending Video Mode and Parameters ..."), order("Sending Codes ..."));
    EXPECT_LE(f.prgProgress.Value(), 140);
    EXPECT_TRUE(f.btnApply.Visible() && f.btnOK.Visible() && f.btnCancel.Visible());
    EXPECT_FALSE(f.prgProgress.Visible() || f.lblStatus.Visible());
    EXPECT_FALSE(gbAddConfig);
}

// The Glimmercast pin-1 compatibility warning does not refuse: Yes opens the unit's parameters
// and the apply goes on to save, connect and send.
TEST_F(ApplyTest, GlimmercastPinOneWarningDoesNotRefuse) {
    const auto ids = SerialUnitsOnCom1({{"ZU6210", 7}});
    unit.setHardwareIdHigh(0x02);
    frmConfigDetail& f = Editor();
    Unit(1, ids[0], "ZU6210 on COM 1");
    gaHardwareID[1] = 512;
    gdbUser.Execute("DELETE * FROM [System Parameters] WHERE [Class] = 15");
    gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Value]) VALUES (15, 0, 0), (15, 1, -13)");
    f.cmb24HzRef(1).SetEnabled(true);
    Choose(f.cmb24HzRef(1), "6 Hz Input Pin");
    int shown = -1;
    gfnShowUnitParameters = [&shown](int slot) { shown = slot; };
    f.mbCloseOnOK = false;
    f.SetTag("2");
    prompts.answerMsgDialog("Yes", "configured Input pin 1 to its default function of 'rising edge 6 Hz.'");
    ApplyConfiguration(f);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(f.mbCloseOnOK);
    EXPECT_EQ(f.Tag(), "1");
    bool slate = false, vitcMode = false;
    for (const auto& command : unit.commands()) {
        slate = slate || (command.cmd == 0x25 && command.addr == 2);
        vitcMode = vitcMode || command.cmd == 0x8A;
    }
    EXPECT_TRUE(slate);
    EXPECT_TRUE(vitcMode);
}

// Two units on one port: a failed link check asks once for the other unit; a second failure says
// the device was not found and that nothing is sent to it.
TEST_F(ApplyTest, SharedPortPromptsOnceThenGivesUp) {
    const auto ids = SerialUnitsOnCom1({{"ZI6140", 11}, {"DERO6250Z", 14}});
    frmConfigDetail& f = Editor();
    Unit(0, ids[0], "ZI6140 on COM 1");
    Unit(1, ids[1], "DERO6250Z on COM 1");
    ASSERT_TRUE(DevicesShareAPort());
    unit.setHardwareIdHigh(0x41); // the Encoder answers on the Glimmercast's turn
    prompts.answerMsgDialog("OK", "Please connect your GLIMMERCAST and then click OK.");
    prompts.answerMsgDialog("OK", "Expected device not found. Config will not be sent to that device.");
    prompts.answerMsgDialog("OK",
                            "Strovel could not connect to your Glimmercast. No configuration will be sent to that "
                            "device.");
    ApplyConfiguration(f);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_FALSE(f.prgProgress.Visible());
}

// Every shipped configuration, chosen for a project on a fresh install (no head offset learned)
// with an Encoder attached, passes the checks of Apply and OK as it stands, without a box, and the
// Glimmercast's output pair survives the editor and its save.
TEST_F(ApplyTest, ShippedConfigurationsPassTheChecks) {
    QStringList names;
    auto rs = gdbUser.OpenRecordset("SELECT [Name] FROM [Configurations] WHERE [Device] = 0 ORDER BY [Name]",
                                    dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        names << rs[0].toString();
    ASSERT_EQ(names.size(), 14);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        gaHardwareID = {0x0400, 4096};
        const QVariant outputType = Stored(gdbUser, "Configurations", name, 1, "Output Video Type");
        const QVariant outputStd = Stored(gdbUser, "Configurations", name, 1, "Output Video Std");
        OpenProject(name);
        frmConfigDetail& f = OpenProjectEditor();
        EXPECT_EQ(f.cmbOutputVideoType(1).Text(), outputType.toString());
        EXPECT_EQ(f.cmbOutputVideoStd(1).Text(), outputStd.toString());
        Unit(0, 77, "RA6120TR on COM 1"); // the head-offset check runs only with an Encoder
        EXPECT_EQ(f.lblHeadOffset.Caption(), "0");
        EXPECT_TRUE(ApplyChecksPass(f));
        EXPECT_TRUE(prompts.asked().empty());
        Unit(0, 0, QString());
        ASSERT_TRUE(f.SaveBothSlots());
        EXPECT_EQ(Stored(gdbProject, "Configuration", name, 1, "Output Video Type"), outputType);
        EXPECT_EQ(Stored(gdbProject, "Configuration", name, 1, "Output Video Std"), outputStd);
        ReleaseConfigDetail();
        gdbProject.Close();
    }
}

// The number boxes of the Film and Capture pages select their whole text on every way in, as on Tab: a click into
// the middle of one and a value typed replace what it held, and what Apply stores and sends is the value typed.
TEST_F(ApplyTest, NumberBoxesClickedAndTypedIntoHoldWhatWasTyped) {
    std::vector<std::unique_ptr<ScopedValue<int16_t>>> limits;
    for (int16_t* limit : {&giKKJamPlayMin, &giKKJamPlayMax, &giKKJamPlayDefault, &giKKJamShuttleMin,
                           &giKKJamShuttleMax, &giKKJamShuttleDefault, &giKKNoReadMin, &giKKNoReadMax,
                           &giKKNoReadDefault, &giMinEventSizeMin, &giMinEventSizeMax, &giMinEventSizeDefault})
        limits.push_back(std::make_unique<ScopedValue<int16_t>>(*limit, *limit));
    InitConfigConstants();
    const auto ids = SerialUnitsOnCom1({{"ZI6140", 11}});
    frmConfigDetail& f = Editor([&] {
        Unit(0, ids[0], "ZI6140 on COM 1");
        Unit(1, 0, "No device connected");
    });
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    OnScreen screen;
    WindowDriver w(f);
    const auto page = [&f](const QString& caption) {
        for (int p = 0; p < f.SSTab1(0).Tabs(); ++p)
            if (f.SSTab1(0).TabCaption(p) == caption) f.SSTab1(0).SetTab(p);
    };
    struct Case {
        controls::TextBox* box;
        const char* page;
        const char* typed;
        const char* field;
        int message; // the "Preset" command that sends it, 0 for none
    };
    const Case cases[] = {{&f.txtPlayWindow, "Film", "5", "KK Play Window", 0x44},
                          {&f.txtShuttleWindow, "Film", "12", "KK Shuttle Window", 0x4E},
                          {&f.txtDropoutDelay, "Film", "4", "KK Dropout Delay", 0x54},
                          {&f.txtMinEventSize(0), "Capture", "15", "Minimum Event Size", 0}};
    for (const Case& c : cases) {
        const QString name = c.box->objectName();
        SCOPED_TRACE(name.toStdString());
        page(c.page);
        ASSERT_TRUE(w.visible(name));
        ASSERT_NE(c.box->Text(), c.typed);
        w.click("txtConfigName").click(name);
        ASSERT_EQ(w.focused(), name);
        w.type(c.typed);
        EXPECT_EQ(c.box->Text(), c.typed);
        w.click("txtConfigName");
        EXPECT_EQ(c.box->Text(), c.typed) << "on leaving";
    }
    unit.clearCommands();
    w.click("btnApply");
    EXPECT_EQ(f.Tag(), "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(Stored(gdbUser, "Configurations", kMine, 0, c.field).toString(), c.typed);
        if (!c.message) continue;
        QByteArray sent;
        for (const UnitEmulator::Command& command : unit.commands())
            if (command.addr == 1 && command.id == 5 && command.cmd == c.message) sent = command.data;
        EXPECT_EQ(sent, QByteArray(1, char(QString(c.typed).toInt())));
    }
}

TEST(ApplyPorts, ToolTipsTellWhetherUnitsSharePort) {
    struct Case {
        const char* tip0;
        const char* tip1;
        bool shared;
    };
    const Case cases[] = {
        {"ZI6140 on COM 1", "DERO6250Z on COM 2", false},
        {"ZI6140 on COM 1", "DERO6250Z on COM 1", true},
        {"ZI6140 NET ID-01", "DERO6250Z NET ID-02", false},
        {"ZI6140 NET ID-07", "DERO6250Z on COM 7", true},
    };
    for (const Case& c : cases) {
        frmMDI().btnDevices(0).SetToolTipText(c.tip0);
        frmMDI().btnDevices(1).SetToolTipText(c.tip1);
        EXPECT_EQ(DevicesShareAPort(), c.shared) << c.tip0 << " / " << c.tip1;
    }
    frmMDI().btnDevices(0).SetToolTipText(QString());
    frmMDI().btnDevices(1).SetToolTipText(QString());
}

} // namespace strovel::test
