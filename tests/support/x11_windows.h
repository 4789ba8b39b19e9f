#pragma once

// What the X server and a window manager say about the program's windows, for the tests that run on an X display
// (tests/on_x11.sh): the window properties a window manager reads and sets, the stacking it keeps and the window that
// has the keyboard focus. Off X11 (offscreen) every call answers "none".

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace strovel::test {

using XWindow = uint32_t;

// Whether the program's display is an X server.
bool OnX11();
// Why keys and clicks cannot be sent to the drawn windows here (no X display, or no xdotool); empty when they can.
std::string WhyNoTyping();
// Whether the X11 tests must run here (CI sets STROVEL_X11_TESTS_REQUIRED): what they need missing fails them.
bool X11TestsRequired();

// Skips the test where keys and clicks cannot be sent to the drawn windows, or fails it where the X11 tests are
// required.
#define REQUIRE_TYPING()                                                                                            \
    do {                                                                                                            \
        if (const std::string why = ::strovel::test::WhyNoTyping(); !why.empty()) {                                 \
            if (::strovel::test::X11TestsRequired()) FAIL() << why << " (the X11 tests are required here)";         \
            GTEST_SKIP() << why;                                                                                    \
        }                                                                                                           \
    } while (0)
XWindow RootWindow();
// An atom by name (0 off X11).
uint32_t Atom(const char* name);
// The windows a window property lists (none when it is not set).
std::vector<XWindow> WindowsOf(XWindow window, uint32_t property);
// The X window of a top-level widget (0 when it has none).
XWindow XWindowOf(const QWidget* window);
// Whether a top-level widget's X window is mapped and viewable (off X11: whether it is visible), so that a click at it
// reaches it.
bool Viewable(const QWidget* window);
// Whether a top-level widget's X window is viewable and stands where the program takes it to be (a window manager's
// move of it has reached the program), so that a click at a place the program names lands there.
bool PlacedAsShown(const QWidget* window);
// The window that has the keyboard focus as the X server says (0: none, 1: the pointer's window).
XWindow InputFocus();
// The top-level widget of the program whose X window is `window`, or nullptr.
QWidget* ProgramWindowOf(XWindow window);
// Whether a window manager stacks the windows: tests/on_x11.sh says so, and it has to manage the screen. A window
// mapped while the manager still starts may stay unmanaged: a probe window is shown until the manager takes one.
bool WindowManaged();
// The program's managed windows bottom to top, as the window manager stacks them (_NET_CLIENT_LIST_STACKING),
// each as `name` names it.
template <class Name> QStringList Stacking(Name name);
std::vector<QWidget*> StackedProgramWindows();

template <class Name> QStringList Stacking(Name name) {
    QStringList names;
    for (QWidget* window : StackedProgramWindows())
        names << name(window);
    return names;
}

} // namespace strovel::test
