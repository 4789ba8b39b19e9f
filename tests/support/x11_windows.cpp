#include "support/x11_windows.h"

#include "support/pump_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace strovel::test {

xcb_connection_t* X11() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(X11())).data->root;
}

xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(X11(), xcb_intern_atom(X11(), 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

std::vector<xcb_window_t> WindowsOf(xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        X11(), xcb_get_property(X11(), 0, window, property, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    std::vector<xcb_window_t> windows;
    if (reply) {
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        windows.assign(data, data + xcb_get_property_value_length(reply) / 4);
        free(reply);
    }
    return windows;
}

bool WindowManaged() {
    if (!X11() || qEnvironmentVariableIsEmpty("STROVEL_TEST_WINDOW_MANAGER")) return false;
    static const bool managing = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QWidget probe;
            probe.resize(20, 20);
            probe.show();
            const auto managed = [&probe] {
                const std::vector<xcb_window_t> clients = WindowsOf(RootWindow(), Atom("_NET_CLIENT_LIST"));
                return std::find(clients.begin(), clients.end(), xcb_window_t(probe.winId())) != clients.end();
            };
            if (PumpUntil(managed, 1000)) return true;
        }
        return false;
    }();
    EXPECT_TRUE(managing) << "no window manager manages the screen";
    return managing;
}

QString Stacking() {
    const std::vector<xcb_window_t> order = WindowsOf(RootWindow(), Atom("_NET_CLIENT_LIST_STACKING"));
    QStringList names;
    for (xcb_window_t window : order)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->internalWinId() && xcb_window_t(top->internalWinId()) == window)
                names << top->objectName();
    return names.join(' ');
}

QString StackingAfterAWhile(const QString& expected) {
    if (!WindowManaged()) return expected;
    PumpUntil([&] { return Stacking() == expected; }, 3000);
    return Stacking();
}

} // namespace strovel::test
