// A window that opens takes the keys at its first control in tab order that can take them: typed keys land where the
// operator sees the window.
#include "platform/controls/controls.h"
#include "platform/pump.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// A box hidden first in tab order and a button that takes no focus while disabled before the boxes, as the colour
// window has them.
class frmFields : public Form {
public:
    TextBox txtHidden{*this, "txtHidden"};
    CommandButton btnGet{*this, "btnGet"};
    TextBox txtFirst{*this, "txtFirst"};
    TextBox txtSecond{*this, "txtSecond"};
    Label lblNote{*this, "lblNote"};

    explicit frmFields(const QString& name, FormKind kind) : Form(name, kind) {
        SetCaption(name);
        Move(0, 0, 4800, 2400);
        txtHidden.Move(120, 1800, 900, 315);
        txtHidden.SetVisible(false);
        btnGet.Move(3000, 1200, 1260, 345);
        btnGet.SetCaption("Get");
        btnGet.SetEnabled(false);
        btnGet.SetTabIndex(0);
        txtFirst.Move(120, 120, 1500, 315);
        txtSecond.Move(120, 600, 1500, 315);
        lblNote.Move(120, 1200, 1500, 315);
    }
};

// Types into whatever has the keys, as the operator's keyboard does: the focused control, else the active window.
void TypeAtTheFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (focus) QTest::keyClick(focus, c.toLatin1());
    }
}

// Opened by a menu key with keys typed at once, each kind of window has them in its first control in tab order that
// can take them (or in the one its Activate focuses).
TEST(WindowHandOver, AWindowThatOpensFocusesItsFirstControlInTabOrderThatCanTakeIt) {
    OnScreen screen;
    ScriptedPrompts prompts;
    Form frmMain("frmMain", FormKind::MdiParent);
    Menu mnuWindow{frmMain, "mnuWindow", "&Window"};
    Menu mnuWindowOpen{frmMain, "mnuWindowOpen", "&Open", &mnuWindow};
    mnuWindowOpen.SetShortcut("F4");
    frmMain.Move(0, 0, 12000, 9000);
    WindowDriver main(frmMain);
    for (const FormKind kind : {FormKind::MdiChild, FormKind::Window, FormKind::Dialog}) {
        for (const bool activateFocuses : {false, true}) {
            SCOPED_TRACE(QString("kind %1%2").arg(int(kind)).arg(activateFocuses ? ", its Activate focuses" : "")
                             .toStdString());
            frmFields f("frmFields", kind);
            if (activateFocuses) f.Activate = [&f] { f.txtSecond.SetFocus(); };
            const TextBox& expected = activateFocuses ? f.txtSecond : f.txtFirst;
            if (kind == FormKind::Dialog) {
                prompts.answerWindow("frmFields", [&](ModalWindow& window) {
                    return DriveModal(window, [&](WindowDriver& d) {
                        EXPECT_EQ(d.focused().toStdString(), expected.objectName().toStdString());
                        d.type("1.25").esc();
                    });
                });
                f.btnGet.SetCancel(true);
                f.btnGet.SetEnabled(true);
                f.btnGet.SetTabIndex(5);
                f.btnGet.Click = [&f] { f.Hide(); };
                mnuWindowOpen.Click = [&f] { f.Show(vbModal); };
                main.key(Qt::Key_F4);
            } else {
                mnuWindowOpen.Click = [&f] { f.Show(); };
                main.key(Qt::Key_F4);
                TypeAtTheFocus("1.25");
                WaitUntil([&] { return expected.Text().size() >= 4; });
                EXPECT_EQ(f.ActiveControl(), &expected);
            }
            EXPECT_EQ(expected.Text().toStdString(), "1.25");
            f.UnloadForm();
            main.window()->activateWindow();
            WaitUntil([&] { return main.window()->isActiveWindow(); });
        }
    }
    frmMain.UnloadForm();
}

// Alt+F4 closes a window as its close box does, also on a desktop where no window manager takes the key (a window
// without a Cancel is closed so), and its QueryUnload may refuse.
TEST(WindowHandOver, AltF4ClosesAWindowAsItsCloseBoxDoes) {
    OnScreen screen;
    ScriptedPrompts prompts;
    for (const FormKind kind : {FormKind::Window, FormKind::Dialog}) {
        SCOPED_TRACE(kind == FormKind::Dialog ? "a modal window" : "a window of its own");
        frmFields f("frmFields", kind);
        std::vector<int> modes;
        bool refuse = true;
        f.QueryUnload = [&](bool& cancel, int mode) {
            modes.push_back(mode);
            cancel = refuse;
        };
        const auto closeByKey = [&](WindowDriver& d) {
            d.click("txtFirst").key(Qt::Key_F4, Qt::AltModifier);
            EXPECT_TRUE(f.Visible()) << "its QueryUnload refused";
            refuse = false;
            d.key(Qt::Key_F4, Qt::AltModifier);
        };
        if (kind == FormKind::Dialog) {
            prompts.answerWindow("frmFields", [&](ModalWindow& window) { return DriveModal(window, closeByKey); });
            f.Show(vbModal);
        } else {
            f.Show();
            WindowDriver d(f);
            closeByKey(d);
        }
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(modes, (std::vector<int>{vbFormControlMenu, vbFormControlMenu}));
        f.UnloadForm();
    }
}

} // namespace
