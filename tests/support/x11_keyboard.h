#pragma once

// A keyboard layout on the tests' X display for the life of a test: the layout set with setxkbmap, and every key
// symbol the test types that the display's keymap still lacks put on a key of its own (a key code no key uses), as
// the layout puts it on its keys. An X server that does not take the layout (this project's Xvfb keeps its US map
// whatever setxkbmap asks) still has the layout's dead keys and letters on keys then: xdotool presses them as they
// are, where it would otherwise map a spare key to each for that press only, and the program, reading the map
// changed after the press, could find nothing there. The US map comes back at the end. Off X11 it does nothing.

#include <QString>
#include <QStringList>
#include <vector>

namespace strovel::test {

class KeyboardLayout {
public:
    // `layout` as setxkbmap names it ("fr", "se"); `symbols` the key symbols typed, by their X names
    // ("dead_circumflex", "aring", "EuroSign").
    KeyboardLayout(const QString& layout, const QStringList& symbols);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Every symbol has a key and the program has read the changed map.
    bool Ready() const { return ready_; }

private:
    std::vector<unsigned char> taken_;
    bool ready_ = false;
};

} // namespace strovel::test
