// The window driver works a drawn window as the operator does: keys and clicks reach the models.
#include "platform/controls/controls.h"
#include "support/drawn_dialog.h"
#include "support/scripted_prompts.h"
#include "support/timed_steps.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWindow>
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

// What a modal window's Activate saw: whether its window was on the screen by then.
QString ActivationSeen(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return "Activate over the drawn window";
    return "Activate before the window";
}

// A modal window is drawn before its first Activate runs, so that a question asked there shows over it;
// Load comes first, and the operator works the window once the question is answered.
TEST(WindowDriver, AModalWindowIsDrawnBeforeItsFirstActivateAsks) {
    OnScreen screen;
    ScriptedPrompts prompts;
    frmDriven f;
    std::vector<QString> seen;
    f.Load = [&] { seen.push_back("Load"); };
    f.Activate = [&] {
        seen.push_back(ActivationSeen("frmDriven"));
        if (seen.size() == 2) seen.push_back(Prompts().messageBox("Ready?", vbOKOnly, "Driven") == vbOK ? "OK" : "?");
    };
    prompts.answerWindow("frmDriven", [&](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            seen.push_back("operated");
            w.type("ab").enter();
        });
    });
    prompts.answerMessage(vbOK, "Ready?");
    f.Show(vbModal);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ((std::vector<QString>(seen.begin(), seen.begin() + 4)),
              (std::vector<QString>{"Load", "Activate over the drawn window", "OK", "operated"}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), QString("Activate before the window")), 0);
    EXPECT_EQ(f.log.back(), "OK ab");
}

// Without a screen the window counts as up when the script takes it: Activate runs after the window was
// asked for and before the script works it, however the script answers.
TEST(WindowDriver, WithoutAScreenTheScriptTakesTheWindowActivated) {
    ScriptedPrompts prompts;
    for (bool byResult : {false, true}) {
        SCOPED_TRACE(byResult);
        frmDriven f;
        std::vector<QString> seen;
        f.Load = [&] { seen.push_back("Load"); };
        f.Activate = [&] { seen.push_back(QString("Activate after %1 prompts").arg(prompts.asked().size())); };
        const size_t before = prompts.asked().size();
        if (byResult)
            prompts.answerWindow("frmDriven", 1);
        else
            prompts.answerWindow("frmDriven", [&](ModalWindow&) {
                seen.push_back("answered");
                return 1;
            });
        f.Show(vbModal);
        std::vector<QString> expected{"Load", QString("Activate after %1 prompts").arg(before + 1)};
        if (!byResult) expected.push_back("answered");
        EXPECT_EQ(seen, expected);
        f.UnloadForm();
    }
}

} // namespace

// A run of timed steps whose step does not come closes the modal window left up, wherever it was started, also one
// whose closing is refused: the run ends at once instead of waiting below its loop.
TEST(TimedSteps, AFailedStepEndsTheModalWindowLeftUpEvenOneThatRefusesToClose) {
    OnScreen screen;
    class Stubborn : public QDialog {
    protected:
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    Stubborn dialog;
    bool forced = false;
    // Only a safety net: the run must not need it.
    QTimer::singleShot(test::kStallMs, &dialog, [&] {
        forced = dialog.isVisible();
        dialog.reject();
    });
    Steps steps;
    steps.add(
        "the dialog is up", [] { return true; },
        [&dialog] { QTimer::singleShot(0, &dialog, [&dialog] { dialog.exec(); }); });
    steps.add("something that never comes", [] { return false; });
    EXPECT_EQ(steps.run(300).toStdString(), "something that never comes");
    EXPECT_FALSE(forced);
    EXPECT_FALSE(dialog.isVisible());
}
