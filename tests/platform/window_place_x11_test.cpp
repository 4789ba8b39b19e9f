// A window's place on an X11 display, with a window manager and without one: the window stands where the program put
// it (its frame's top left at Left and Top) and stays there, and a place the window system gives it is what the form
// holds, without the window being moved again. tests/on_x11.sh starts the display and runs this.
#include "platform/controls/controls.h"
#include "platform/pump.h"
#include "platform/controls/view.h"
#include "support/window_driver.h"
#include "support/x11_windows.h"
#include "support/pump_until.h"

#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

class frmPlaced : public Form {
public:
    TextBox txtValue{*this, "txtValue"};

    frmPlaced() : Form("frmPlaced") {
        SetCaption("Placed");
        txtValue.Move(120, 120, 2400, 315);
        Move(3000, 1500, 4500, 3000);
    }
};

// The window's place as the window system reports it (its frame's top left) and the form's, in pixels.
QRect Reported(const QWidget* window) { return QRect(window->x(), window->y(), window->width(), window->height()); }
QRect Held(const Form& form) {
    return QRect(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()), TwipsToPixelsX(form.Width()),
                 TwipsToPixelsY(form.Height()));
}

// Waits until the window has kept one place for a while, and returns it.
QRect Settled(const QWidget* window) {
    QRect last = Reported(window);
    for (int calm = 0, i = 0; calm < 5 && i < 100; ++i) {
        RunEventsFor(100);
        const QRect now = Reported(window);
        calm = now == last ? calm + 1 : 0;
        last = now;
    }
    return last;
}

TEST(WindowPlaceOnX11, DISABLED_AWindowStandsWhereItsFormPutsItAndTheFormFollowsWhereTheWindowSystemPutsIt) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmPlaced f;
    WindowDriver w(f);
    QWidget* window = w.window();
    ASSERT_TRUE(WaitUntil([window] { return Viewable(window); }));

    // Shown: the frame at the form's Left and Top, and the form's place unchanged.
    const QRect shown = Settled(window);
    EXPECT_EQ(shown.topLeft(), QPoint(TwipsToPixelsX(3000), TwipsToPixelsY(1500)));
    EXPECT_EQ(f.Left(), 3000);
    EXPECT_EQ(f.Top(), 1500);

    // Moved and sized by the window system: the form holds that place and the window stays in it.
    const QString id = QString::number(window->winId());
    ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", "--sync", id, "400", "250"}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"windowsize", "--sync", id, "350", "220"}), 0);
    const QRect moved = Settled(window);
    EXPECT_EQ(Held(f), moved);
    EXPECT_EQ(moved.size(), QSize(350, 220));

    // Moved by the program while shown: the frame goes to the new place.
    f.Move(1500, 900);
    const QRect put = Settled(window);
    EXPECT_EQ(put.topLeft(), QPoint(TwipsToPixelsX(1500), TwipsToPixelsY(900)));
    EXPECT_EQ(Held(f), put);
}

} // namespace
