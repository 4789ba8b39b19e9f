#pragma once

// What the X server and a window manager say of the program's windows, for the tests that tests/on_x11.sh runs:
// the properties a window manager reads and writes, and the stacking it shows.

#include <QString>
#include <xcb/xcb.h>

#include <vector>

namespace strovel::test {

// The program's connection to the X server; nullptr on another platform.
xcb_connection_t* X11();
xcb_window_t RootWindow();
xcb_atom_t Atom(const char* name);
// The windows a window property lists (none when it is not set).
std::vector<xcb_window_t> WindowsOf(xcb_window_t window, xcb_atom_t property);
// Whether a window manager stacks the windows: tests/on_x11.sh says so, and it has to manage the screen. A window
// mapped while the manager still starts may stay unmanaged: a probe window is shown until the manager takes one.
bool WindowManaged();
// The managed windows of the program bottom to top, by name, as the window manager stacks them.
QString Stacking();
// The stacking a window manager shows, once it has caught up with what was mapped and closed: the expected
// text, or what it stays at. Without a window manager the stacking is not looked at.
QString StackingAfterAWhile(const QString& expected);

} // namespace strovel::test
