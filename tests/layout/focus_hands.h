#pragma once

// The operator's hands for the focus sweep: a click, a key, characters typed. Offscreen they are QTest's events to
// the widgets (a click first makes its window the active one, as a window manager does); on an X display
// (tests/on_x11.sh) they are the X server's own keyboard and pointer, driven through XTest, and each call returns
// once the program has had the keys or the click (their releases reached one of the program's windows) or a bound
// has passed.

#include <QChar>
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace strovel::test {

class Hands {
public:
    virtual ~Hands() = default;
    // A left click at a place of a widget.
    virtual void Click(QWidget* widget, QPoint at) = 0;
    // A key (with modifiers) to the window that has the keys.
    virtual void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) = 0;
    // Characters typed at once.
    virtual void Type(const QString& text) = 0;
    // Lets the program run until `done` holds, waking on its events; false when it stalled.
    bool Until(const std::function<bool()>& done);
    // Whether `done` comes within ms, the program running meanwhile: for what decides the sweep's next step.
    bool Within(const std::function<bool()>& done, int ms);
};

std::unique_ptr<Hands> OffscreenHands();
// The X server's keyboard and pointer; nullptr, with the reason, where this build or the server has no XTest.
std::unique_ptr<Hands> X11Hands(std::string& whyNot);

} // namespace strovel::test
