// The main window's menus, toolbar and time bar driving the unit emulator after a whole start.
#include <gtest/gtest.h>

#include "codeedit/frmtimecode.h"
#include "configuration/config_globals.h"
#include "devicelink/direct_commands.h"
#include "livestatus/frmstatus.h"
#include "platform/pump.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"
#include "startup_fixture.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"
#include "support/pump_until.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class MainWindowLinkTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        PrepareLinkedStart();
        // The telecine stands still (status bit 2 of byte 50): codes may be set.
        unit.setPacketByte(50, 0x04);
        ASSERT_EQ(RunMain(), -1);
        ASSERT_EQ(giCommState, giCOMM_BROADCAST);
        ASSERT_TRUE(WaitUntil([] { return gbLoadFilm; }));
    }
    // The command numbers the unit received since the last clear.
    std::vector<int> Received() {
        std::vector<int> numbers;
        for (const auto& c : unit.commands())
            numbers.push_back(c.cmd);
        return numbers;
    }
    // Waits until the unit has the commands (the stream's restart is answered on its thread).
    void ExpectReceived(const std::vector<int>& expected, const char* what) {
        unit.waitForCommands(expected.size());
        EXPECT_EQ(Received(), expected) << what;
    }
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(MainWindowLinkTest, ToolbarButton20ActsByItsToolTip) {
    MainWindowControls& w = frmMDI();
    controls::ToolbarButton& button = w.Toolbar1.Buttons(MainWindowControls::kRunHoldButton);
    button.SetStyle(controls::tbrCheck);
    button.SetEnabled(true);
    struct Case {
        const char* tip;
        int tag;     // the film time-code mode byte
        int command; // what the unit gets between "Select" and "Broadcasting"
        uint8_t data;
        int picture;
    };
    const Case cases[] = {
        {"Run Hold", 0, 0x31, 0, 0},
        {"ARRI Time Code Jam", 0x80, 0x47, 0xC0, 19},
        {"Matrix Time Code Jam", 0x20, 0x47, 0x60, 21},
    };
    for (const Case& c : cases) {
        button.SetValue(controls::tbrUnpressed);
        button.SetToolTipText(QLatin1String(c.tip));
        button.SetTag(QString::number(c.tag));
        unit.clearCommands();
        ASSERT_TRUE(w.Toolbar1.UserClickButton(MainWindowControls::kRunHoldButton)) << c.tip;
        ExpectReceived({0x21, c.command, 0x22}, c.tip);
        const auto commands = unit.commands();
        if (c.data && commands.size() == 3) {
            EXPECT_EQ(uint8_t(commands[1].data.at(0)), c.data) << c.tip;
            EXPECT_EQ(button.Image(), MainWindowControls::ImageList1(c.picture)) << c.tip;
            EXPECT_TRUE(w.mnuToolsJamOn.Checked()) << c.tip;
        }
    }
    // Another tool tip does nothing.
    button.SetToolTipText("Something else");
    unit.clearCommands();
    w.Toolbar1.UserClickButton(MainWindowControls::kRunHoldButton);
    PumpEvents();
    EXPECT_TRUE(Received().empty());
}

TEST_F(MainWindowLinkTest, MenusAndCodeLabelsReachTheUnit) {
    MainWindowControls& w = frmMDI();
    // Character windows: the menu flips button 24 and the unit gets the state without a "Select".
    controls::ToolbarButton& chars = w.Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton);
    const int before = chars.Value();
    unit.clearCommands();
    ASSERT_TRUE(w.mnuToolsCharOn.UserClick());
    ASSERT_TRUE(unit.waitForCommands(1));
    const auto commands = unit.commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].addr, 2);
    EXPECT_EQ(commands[0].cmd, 0x22);
    EXPECT_EQ(commands[0].data, QByteArray(1, char(before ^ 1)));
    EXPECT_EQ(w.mnuToolsCharOn.Checked(), before == 0);

    // Telecine Setups stops the stream for its window and starts it again.
    int setups = 0;
    ScopedValue setupsHook(gTelecineSetupsWindow, WindowHook([&] { ++setups; }));
    unit.clearCommands();
    ASSERT_TRUE(w.mnuEditTelecineList.UserClick());
    EXPECT_EQ(setups, 1);
    ExpectReceived({0x21, 0x22}, "Telecine Setups");

    // A click on a code label opens the set-codes dialog on that code while the telecine stands.
    int setCodes = 0;
    ScopedValue setCodesHook(gfnShowSetCodes, std::function<void()>([&] { ++setCodes; }));
    giEditField = 0;
    ASSERT_TRUE(w.lblVideoTC(1).UserClick());
    EXPECT_EQ(giEditField, 1);
    EXPECT_EQ(setCodes, 1);
}

TEST_F(MainWindowLinkTest, ModalWindowsGuardEachOthersMenuItems) {
    MainWindowControls& w = frmMDI();
    // Options disables Set Codes and Project Configuration while open; each gets back its state.
    w.mnuEditSetTimeCodes.SetEnabled(true);
    w.mnuProjectConfiguration.SetEnabled(false);
    std::pair<bool, bool> during{true, true};
    ScopedValue options(gOptionsWindow.show, WindowHook([&] {
                            during = {w.mnuEditSetTimeCodes.Enabled(), w.mnuProjectConfiguration.Enabled()};
                        }));
    ASSERT_TRUE(w.mnuToolsOptions.UserClick());
    EXPECT_EQ(during, std::make_pair(false, false));
    EXPECT_TRUE(w.mnuEditSetTimeCodes.Enabled());
    EXPECT_FALSE(w.mnuProjectConfiguration.Enabled());

    // The project configuration disables Options and Save Current Desktop the same way.
    w.mnuProjectConfiguration.SetEnabled(true);
    w.mnuToolsOptions.SetEnabled(true);
    w.mnuToolsSaveCurrentDesktop.SetEnabled(false);
    during = {true, true};
    ScopedValue detail(gConfigDetailWindow.show, WindowHook([&] {
                           during = {w.mnuToolsOptions.Enabled(), w.mnuToolsSaveCurrentDesktop.Enabled()};
                       }));
    ASSERT_TRUE(w.mnuProjectConfiguration.UserClick());
    EXPECT_EQ(during, std::make_pair(false, false));
    EXPECT_TRUE(w.mnuToolsOptions.Enabled());
    EXPECT_FALSE(w.mnuToolsSaveCurrentDesktop.Enabled());
    w.mnuProjectConfiguration.SetEnabled(false);

    // The configuration list gives the focus back to the shown main window without an error.
    int listShown = 0;
    ScopedValue list(gConfigurationListWindow, WindowHook([&] { ++listShown; }));
    ASSERT_TRUE(w.mnuEditConfigurationList.UserClick());
    EXPECT_EQ(listShown, 1);
}

namespace {

// The main window drawn on the offscreen screen after a whole start.
class MainWindowOnScreenTest : public MainWindowLinkTest {
protected:
    OnScreen screen;
};

} // namespace

// The time bar and the status window show what the unit sends as it stands: an "&" there is no access-key marker.
TEST_F(MainWindowOnScreenTest, TheTimeBarAndTheStatusWindowShowTheirAmpersands) {
    WindowDriver main(frmMDI());
    const std::pair<controls::Label*, QString> timeBar[] = {{&frmMDI().lblKeyKode(0), "lblKeyKode_0"},
                                                            {&frmMDI().lblInk(0), "lblInk_0"},
                                                            {&frmMDI().lblU1(0), "lblU1_0"}};
    for (const auto& [label, name] : timeBar) {
        label->SetCaption("K&J");
        EXPECT_EQ(main.text(name), "K&J") << name.toStdString();
    }
    frmStatus& status = EncoderStatusView();
    WindowDriver live(status);
    for (controls::Label* label : {&status.lblKKJam, &status.lblPulldown, &status.lblConfig}) {
        label->SetCaption("R&D");
        EXPECT_EQ(live.text(label->objectName()), "R&D") << label->objectName().toStdString();
    }
}

// A click on the time bar's video code opens the set-codes dialog below the time bar, on the clicked field.
TEST_F(MainWindowOnScreenTest, AClickOnATimeBarCodeOpensTheSetCodesDialogBelowIt) {
    WindowDriver main(frmMDI());
    QWidget* timeBar = main.widget("panTimeBar");
    ASSERT_NE(timeBar, nullptr);
    const int barBottom = timeBar->mapToGlobal(QPoint(0, timeBar->height())).y();
    QString focused;
    int dialogTop = -1;
    prompts.answerWindow("frmTimeCode", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            focused = w.focused();
            dialogTop = w.window()->frameGeometry().top();
            w.esc();
        });
    });
    ScopedValue setCodes(gfnShowSetCodes, std::function<void()>(ShowSetCodes));
    giEditField = 0;
    main.click("lblVideoTC_1");
    EXPECT_EQ(giEditField, 1);
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(focused, "medVideo");
    EXPECT_GE(dialogTop, barBottom);
}
