// Each modal window stands over the window it was opened from, so that the window system keeps a chain of
// dialogs in order above the main window: offscreen as Qt's transient parent; on an X server (tests/on_x11.sh)
// also as the WM_TRANSIENT_FOR the window manager reads, and, with a window manager, as the stacking order.
#include "platform/controls/controls.h"
#include "support/drawn_dialog.h"
#include "support/pump_until.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <memory>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// The name of the window a dialog stands over: on X11 as the window manager reads it (WM_TRANSIENT_FOR), else as
// Qt keeps it.
QString StandsOver(const WindowDriver& w) {
    if (!OnX11()) return w.standsOver();
    const std::vector<XWindow> over = WindowsOf(XWindow(w.window()->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    if (over.empty()) return QString();
    const QWidget* top = ProgramWindowOf(over.front());
    return top ? top->objectName() : QString("a window of no form");
}

// The managed windows of the program bottom to top, by name, as the window manager stacks them.
QString StackingNames() {
    return Stacking([](const QWidget* window) { return window->objectName(); }).join(' ');
}

// The stacking a window manager shows, once it has caught up with what was mapped and closed: the expected
// text, or what it stays at. Without a window manager the stacking is not looked at.
QString StackingAfterAWhile(const QString& expected) {
    if (!WindowManaged()) return expected;
    PumpUntil([&] { return StackingNames() == expected; });
    return StackingNames();
}

// A dialog of the chain: Hold opens the next window, Cancel closes it.
class frmLink : public frmDialog {
public:
    explicit frmLink(const QString& name) : frmDialog(name) {
        btnCancel.Click = [this] { Hide(); };
    }
};

TEST(ModalChain, EachModalWindowStandsOverTheWindowItCameFrom) {
    if (OnX11() && !qEnvironmentVariableIsEmpty("STROVEL_TEST_WINDOW_MANAGER")) {
        EXPECT_TRUE(WindowManaged()) << "no window manager manages the screen";
    }
    OnScreen screen;
    ScriptedPrompts prompts;
    frmDialog main("frmMain");
    main.Move(0, 0, 9000, 6000);
    WindowDriver driver(main);
    // Who opens whom, and which owner each names: a form shown from a modal window names that window's form
    // (which has no window of its own shown modeless) or the main window; a message box names the main window.
    struct Link {
        const char* name;
        Form* owner;
        bool messageBox;
    };
    std::vector<std::unique_ptr<frmLink>> forms;
    const std::vector<Link> links = {{"frmList", &main, false},
                                     {"frmSetup", nullptr, false}, // owner: the list's form
                                     {"frmParameter", &main, false},
                                     {"frmMessage", &main, true}};
    for (const Link& link : links) forms.push_back(std::make_unique<frmLink>(link.name));
    QStringList seen;
    for (size_t i = 0; i < forms.size(); ++i) {
        frmLink& form = *forms[i];
        form.SetMessageBox(links[i].messageBox);
        Form* owner = links[i].owner ? links[i].owner : forms[i - 1].get();
        (i == 0 ? main.btnHold : forms[i - 1]->btnHold).Click = [&form, owner] { form.Show(vbModal, owner); };
        // Each window in its turn: what it stands over, and the stacking while it is up and once the window it
        // opened has closed.
        prompts.answerWindow(links[i].name, [&, i](ModalWindow& window) {
            return DriveModal(window, [&, i](WindowDriver& w) {
                seen << QString(links[i].name) + " over " + StandsOver(w);
                QStringList chain{"frmMain"};
                for (size_t k = 0; k <= i; ++k) chain << links[k].name;
                EXPECT_EQ(StackingAfterAWhile(chain.join(' ')).toStdString(), chain.join(' ').toStdString());
                if (i + 1 < forms.size()) {
                    w.click("btnHold");
                    EXPECT_EQ(StackingAfterAWhile(chain.join(' ')).toStdString(), chain.join(' ').toStdString())
                        << "after the next closed";
                }
                w.click("btnCancel");
            });
        });
    }
    driver.click("btnHold");
    EXPECT_EQ(seen.join(", ").toStdString(),
              "frmList over frmMain, frmSetup over frmList, frmParameter over frmSetup, frmMessage over frmParameter");
    EXPECT_EQ(prompts.unanswered(), 0u);
    for (auto& form : forms) form->UnloadForm();
    main.UnloadForm();
}

} // namespace
