/*
 * Opens the library list and the project editor through the main window's hooks, and the chooser
 * directly, and checks that each builds a screen window with a known control in it. The callbacks
 * for the two modal windows are queued before the hooks run; each checks its form and hides it, so
 * that the hook can return.
 */
#include "config_fixture.h"

#include "configuration/config_install.h"
#include "configuration/frmloadconfig.h"
#include "platform/controls/view.h"
#include "shell/main_window_hooks.h"

namespace strovel::test {

// The windows are reached through the hooks the main window's menu items run, and each builds
// its screen window.
class ConfigMenus : public ConfigTest {
protected:
    ConfigMenus() { InstallConfigurationWindows(); }
    // The hooks are globals and outlive the fixture, so they are emptied for the tests that
    // follow.
    ~ConfigMenus() override {
        gConfigDetailWindow = {};
        gConfigurationListWindow = nullptr;
    }
    // Finds the control by object name; a member of a control array has its index after an
    // underscore, as in chkStartEvent_31.
    static void ExpectScreenWindow(controls::Form& form, const QString& control) {
        controls::FormView view(form, true);
        EXPECT_NE(view.widget(), nullptr);
        EXPECT_NE(view.find(control), nullptr) << control.toStdString();
    }
};

TEST_F(ConfigMenus, LibraryEditorAndChooserOpenFromTheirMenuItems) {
    gaHardwareID = {4096, 4096};
    prompts.answerWindow(frmConfig::kName, [](ModalWindow& w) {
        auto* library = static_cast<frmConfig*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(library->Caption(), "NTSC/PAL System Configurations");
        ExpectScreenWindow(*library, "tdgConfig");
        library->Hide();
        return 0;
    });
    ASSERT_TRUE(static_cast<bool>(gConfigurationListWindow));
    gConfigurationListWindow();

    OpenProject(kPal);
    prompts.answerWindow(frmConfigDetail::kName, [](ModalWindow& w) {
        auto* editor = static_cast<frmConfigDetail*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(editor->Caption(), "Project Configuration - Job");
        ExpectScreenWindow(*editor, "chkStartEvent_31");
        editor->Hide();
        return 0;
    });
    ASSERT_TRUE(static_cast<bool>(gConfigDetailWindow.show));
    // Set before the hook runs, so that the editor shows the project's configuration.
    gbProjectConfig = true;
    gConfigDetailWindow.show();
    // Hiding the editor does not unload it: the flag stays set until unload() below.
    EXPECT_TRUE(gaFormOpen[kFormConfigDetail]);

    frmLoadConfig chooser;
    chooser.LoadForm();
    ExpectScreenWindow(chooser, "cmbConfigName");
    gConfigDetailWindow.unload();
    EXPECT_FALSE(gaFormOpen[kFormConfigDetail]);
}

} // namespace strovel::test
