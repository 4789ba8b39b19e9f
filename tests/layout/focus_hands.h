#pragma once

// The operator's hands for the focus sweep: a click, a key, a character typed. Offscreen they are QTest's events to
// the widgets (a click first makes its window the active one, as a window manager does); on an X display (tests/on_x11.sh)
// they go through the window system with xdotool, and each call returns once the program has had the key or the
// click (its release reached one of the program's windows) or a bound has passed.

#include <QChar>
#include <QPoint>
#include <Qt>
#include <functional>
#include <memory>

class QWidget;

namespace strovel::test {

class Hands {
public:
    virtual ~Hands() = default;
    // A left click at a place of a widget.
    virtual void Click(QWidget* widget, QPoint at) = 0;
    // A key (with modifiers) to the window that has the keys.
    virtual void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) = 0;
    // One character typed.
    virtual void Type(QChar c) = 0;
    // Waits (within a bound) until `done` holds; false when it did not.
    bool Until(const std::function<bool()>& done, int ms = 3000);
};

std::unique_ptr<Hands> OffscreenHands();
std::unique_ptr<Hands> X11Hands();

} // namespace strovel::test
