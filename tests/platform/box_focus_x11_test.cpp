// The focus coming back to a window on an X11 display, with a window manager and without one: the box that kept
// the window's focus has its text selected again, so the key typed replaces it. tests/on_x11.sh starts the display
// and runs this; elsewhere it is skipped.
#include "platform/controls/controls.h"
#include "platform/pump.h"
#include "support/window_driver.h"
#include "support/x11_windows.h"
#include "support/pump_until.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// A window with a box that selects its whole text on entry.
class frmBox : public Form {
public:
    TextBox txtOther{*this, "txtOther"};
    TextBox txtValue{*this, "txtValue"};

    frmBox(const QString& name, int left) : Form(name) {
        SetCaption(name);
        txtOther.Move(120, 120, 2400, 315);
        txtValue.Move(120, 600, 2400, 315);
        Move(left, 0, 3000, 1500);
        txtValue.SetText("1.0000");
        txtValue.GotFocus = [this] {
            txtValue.SetSelStart(0);
            txtValue.SetSelLength(int(txtValue.Text().size()));
        };
    }
};

bool XdoTool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// A click at a place of a widget, as the operator's mouse gives it.
bool ClickOn(QWidget* widget, QPoint at) {
    if (!WaitUntil([widget] { return PlacedAsShown(widget->window()); })) return false;
    const QPoint global = widget->mapToGlobal(at);
    return XdoTool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

bool HasFocus(QWidget* window) {
    return WaitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

TEST(BoxFocusOnX11, DISABLED_TheBoxOfAWindowMadeActiveAgainHasItsTextSelected) {
    REQUIRE_TYPING();
    const bool windowManager = !qEnvironmentVariableIsEmpty("STROVEL_TEST_WINDOW_MANAGER");
    OnScreen screen;
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "a click back into the box" : "the window activated by the window system");
        frmBox f("frmBox", 0);
        frmBox other("frmOther", 4500);
        WindowDriver w(f);
        WindowDriver o(other);
        QWidget* window = w.window();
        QWidget* otherWindow = o.window();
        // The window shown last comes to the front (a window manager puts it there on its own time): the click goes
        // to the other window once that is done.
        ASSERT_TRUE(HasFocus(otherWindow));
        ASSERT_TRUE(ClickOn(w.widget("txtValue"), QPoint(20, 8)));
        ASSERT_TRUE(HasFocus(window));
        ASSERT_TRUE(XdoTool({"type", "3"}));
        ASSERT_TRUE(WaitUntil([&f] { return f.txtValue.Text() == "3"; })) << f.txtValue.Text().toStdString();
        // Another window made active, then this one again with the box focused.
        ASSERT_TRUE(ClickOn(o.widget("txtOther"), QPoint(20, 8)));
        ASSERT_TRUE(HasFocus(otherWindow));
        if (byClick) {
            ASSERT_TRUE(ClickOn(w.widget("txtValue"), QPoint(40, 8)));
        } else {
            const QString id = QString::number(window->winId());
            ASSERT_TRUE(XdoTool({windowManager ? "windowactivate" : "windowfocus", "--sync", id}));
        }
        ASSERT_TRUE(HasFocus(window));
        EXPECT_EQ(w.focused(), "txtValue");
        ASSERT_TRUE(XdoTool({"type", "4"}));
        EXPECT_TRUE(WaitUntil([&f] { return f.txtValue.Text() != "3"; }));
        EXPECT_EQ(f.txtValue.Text(), "4");
        other.UnloadForm();
        f.UnloadForm();
    }
}

} // namespace
