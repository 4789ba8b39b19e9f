// The window driver works a drawn window as the operator does: keys and clicks reach the models.
#include "platform/controls/controls.h"
#include "support/drawn_dialog.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// The dialog as the tests of the driver use it: OK logs the name and closes, Cancel closes.
class frmDriven : public frmDialog {
public:
    frmDriven() : frmDialog("frmDriven") {
        btnOK.Click = [this] {
            log.push_back("OK " + txtName.Text());
            Hide();
        };
        btnCancel.Click = [this] {
            log.push_back("Cancel");
            Hide();
        };
    }
};

TEST(WindowDriver, TypesTabsAndClicksOnAModelessWindow) {
    OnScreen screen;
    frmDriven f;
    WindowDriver w(f);
    w.click("txtName").type("Reel 1");
    EXPECT_EQ(f.txtName.Text(), "Reel 1");
    EXPECT_EQ(w.focused(), "txtName");
    w.tab();
    EXPECT_EQ(w.focused(), "chkKeep");
    EXPECT_EQ(f.log, QStringList{"left Reel 1"});
    w.key(Qt::Key_Space);
    EXPECT_EQ(f.chkKeep.Value(), vbChecked);
    f.txtName.SetEnabled(false);
    EXPECT_FALSE(w.enabled("txtName"));
    EXPECT_EQ(w.text("lblName"), "Name:");
    w.click("btnOK");
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(w.visible("btnOK"));
    f.UnloadForm();
}

TEST(WindowDriver, DrivesAModalWindowUntilTheOperatorClosesIt) {
    OnScreen screen;
    ScriptedPrompts prompts;
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> operate;
        const char* closed;
    } cases[] = {
        {"Enter", [](WindowDriver& w) { w.type("ab").enter(); }, "OK ab"},
        {"Esc", [](WindowDriver& w) { w.type("ab").esc(); }, "Cancel"},
        {"click", [](WindowDriver& w) { w.type("ab").click("btnCancel"); }, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmDriven f;
        prompts.answerWindow("frmDriven", [&](ModalWindow& window) {
            return DriveModal(window, [&](WindowDriver& w) {
                EXPECT_EQ(w.focused(), "txtName");
                c.operate(w);
            });
        });
        f.Show(vbModal);
        EXPECT_NE(std::find(f.log.begin(), f.log.end(), c.closed), f.log.end());
    }
}

} // namespace
