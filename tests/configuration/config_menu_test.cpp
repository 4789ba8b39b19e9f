#include "config_fixture.h"

#include "configuration/config_install.h"
#include "configuration/frmloadconfig.h"
#include "platform/controls/view.h"
#include "shell/frmmdi.h"
#include "shell/main_window_hooks.h"

namespace strovel::test {

// The windows are reached from the main window's menu and each builds its screen window.
class ConfigMenus : public ConfigTest {
protected:
    ConfigMenus() {
        InstallMainWindowHandlers();
        InstallConfigurationWindows();
        frmMDI().SetVisible(true);
    }
    ~ConfigMenus() override {
        gConfigDetailWindow = {};
        gConfigurationListWindow = nullptr;
        frmMDI().SetVisible(false);
    }
    static void ExpectScreenWindow(controls::Form& form, const QString& control) {
        controls::FormView view(form, true);
        EXPECT_NE(view.widget(), nullptr);
        EXPECT_NE(view.find(control), nullptr) << control.toStdString();
    }
};

TEST_F(ConfigMenus, LibraryEditorAndChooserOpenFromTheirMenuItems) {
    gaHardwareID = {4096, 4096};
    frmMDI().EnableProjectMenus(false);
    prompts.answerWindow(frmConfig::kName, [](ModalWindow& w) {
        auto* library = static_cast<frmConfig*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(library->Caption(), "NTSC/PAL System Configurations");
        ExpectScreenWindow(*library, "tdgConfig");
        library->Hide();
        return 0;
    });
    EXPECT_TRUE(frmMDI().mnuEditConfigurationList.UserClick());

    OpenProject(kPal);
    prompts.answerWindow(frmConfigDetail::kName, [](ModalWindow& w) {
        auto* editor = static_cast<frmConfigDetail*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(editor->Caption(), "Project Configuration - Job");
        ExpectScreenWindow(*editor, "chkStartEvent_31");
        editor->Hide();
        return 0;
    });
    ASSERT_TRUE(static_cast<bool>(gConfigDetailWindow.show));
    gbProjectConfig = true;
    gConfigDetailWindow.show();
    EXPECT_TRUE(gaFormOpen[kFormConfigDetail]);

    frmLoadConfig chooser;
    chooser.LoadForm();
    ExpectScreenWindow(chooser, "cmbConfigName");
    gConfigDetailWindow.unload();
    EXPECT_FALSE(gaFormOpen[kFormConfigDetail]);
}

} // namespace strovel::test
