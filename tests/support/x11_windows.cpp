/*
 * Asks the X server, over Qt's own connection, how the program's windows really stand: mapped,
 * placed, focused, stacked. Each query waits for its reply, frees it, and takes a missing reply as
 * zero, empty or false. Window lists are read from properties of the root window and matched to
 * widgets by native id. Without an X connection the queries give zero or nothing, while Viewable
 * and PlacedAsShown fall back on Qt's visibility.
 */
#include "support/x11_windows.h"

#include "support/pump_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace strovel::test {

namespace {

// Qt owns the connection, so callers must not close it. It is null before the application object
// exists.
xcb_connection_t* X11() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool OnX11() {
    return X11() != nullptr;
}

// An empty result means that typing can be tested.
std::string WhyNoTyping() {
    if (QGuiApplication::platformName() != "xcb") return "needs an X11 display";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) return "needs xdotool";
    return {};
}

// Set but empty counts as unset, while any other value, even "0", makes the tests required.
bool X11TestsRequired() {
    return !qEnvironmentVariableIsEmpty("STROVEL_X11_TESTS_REQUIRED");
}

XWindow RootWindow() {
    return X11() ? xcb_setup_roots_iterator(xcb_get_setup(X11())).data->root : 0;
}

uint32_t Atom(const char* name) {
    if (!X11()) return 0;
    // The 1 asks for an existing atom without creating it; a name nobody has registered gives 0,
    // which WindowsOf turns into an empty list.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(X11(), xcb_intern_atom(X11(), 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

std::vector<XWindow> WindowsOf(XWindow window, uint32_t property) {
    std::vector<XWindow> windows;
    if (!X11() || !property) return windows;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        X11(), xcb_get_property(X11(), 0, window, property, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (reply) {
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        // The length is in bytes and a window id takes 4, so 12 bytes are 3 windows. The request
        // reads at most 1024 of them.
        windows.assign(data, data + xcb_get_property_value_length(reply) / 4);
        free(reply);
    }
    return windows;
}

// internalWinId() doesn't create a native window, as winId() would, so asking leaves the widget
// unchanged.
XWindow XWindowOf(const QWidget* window) {
    return window && window->internalWinId() ? XWindow(window->internalWinId()) : 0;
}

bool Viewable(const QWidget* window) {
    if (!window || !window->isVisible()) return false;
    const XWindow id = XWindowOf(window);
    if (!X11() || !id) return true;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(X11(), xcb_get_window_attributes(X11(), id), nullptr);
    // Viewable means that the window and all its ancestors are mapped, which can come later than
    // Qt's isVisible().
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

bool PlacedAsShown(const QWidget* window) {
    if (!Viewable(window)) return false;
    const XWindow id = XWindowOf(window);
    if (!X11() || !id) return true;
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(X11(), xcb_translate_coordinates(X11(), id, RootWindow(), 0, 0), nullptr);
    // The server's position of the window's corner must equal Qt's; they differ while a move has
    // not yet reached the program.
    const bool placed = reply && QPoint(reply->dst_x, reply->dst_y) == window->mapToGlobal(QPoint(0, 0));
    free(reply);
    return placed;
}

XWindow InputFocus() {
    if (!X11()) return 0;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(X11(), xcb_get_input_focus(X11()), nullptr);
    const XWindow focus = reply ? reply->focus : 0;
    free(reply);
    return focus;
}

QWidget* ProgramWindowOf(XWindow window) {
    // Widgets without a native window have id 0 as well, so a zero must not get as far as the
    // comparison.
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (XWindowOf(top) == window) return top;
    return nullptr;
}

bool WindowManaged() {
    if (!X11() || qEnvironmentVariableIsEmpty("STROVEL_TEST_WINDOW_MANAGER")) return false;
    // Found out once per process and kept, whether true or false. Each round shows a new probe for
    // up to a second, and rounds start until 20 seconds have passed.
    static const bool managing = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QWidget probe;
            probe.resize(20, 20);
            probe.show();
            const auto managed = [&probe] {
                // The atom is looked up on each try, as it may not exist until a window manager
                // has started.
                const std::vector<XWindow> clients = WindowsOf(RootWindow(), Atom("_NET_CLIENT_LIST"));
                return std::find(clients.begin(), clients.end(), XWindowOf(&probe)) != clients.end();
            };
            if (ComesWithin(managed, 1000)) return true;
        }
        return false;
    }();
    return managing;
}

// The list runs from bottom to top, so the last entry is the topmost; windows of other programs
// are left out.
std::vector<QWidget*> StackedProgramWindows() {
    std::vector<QWidget*> windows;
    for (XWindow window : WindowsOf(RootWindow(), Atom("_NET_CLIENT_LIST_STACKING")))
        if (QWidget* top = ProgramWindowOf(window); top && top->isVisible()) windows.push_back(top);
    return windows;
}

} // namespace strovel::test
