#pragma once

// A keyboard layout on the tests' X display for the life of a test: the layout set with setxkbmap, and every key
// symbol the test types that the layout has on no key (or only at a level xdotool may not reach, such as AltGr's)
// put on a key of its own, a key code no key uses. xdotool then presses each as it is, where it would otherwise map a
// spare key to it for that press only, and the program, reading the map changed after the press, could find nothing
// there. The US map comes back at the end. The display must outlive its clients (Xvfb -noreset, as tests/on_x11.sh
// starts it), or the layout goes with the last one. Off X11 it does nothing.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace strovel::test {

// The tests' X display repeats no key held down. Tests type through xdotool, whose keys are pressed and released at
// once; on a busy machine xdotool can be held up between a press and its release past the repeat delay, and the
// display would then type the key again and again. Off X11 it does nothing.
void NoKeyRepeat();

// Runs xdotool with these arguments without waiting for it, once the xdotool this started before has ended: two at
// once could press a key that the other still holds down, and the display, repeating no key, drops that press.
void TypeInTurn(const QStringList& xdotoolArguments);

// Whether a wait of `ms` begun at `clock` is over: its time has run out and nothing typed still waits in the program
// (held for a window, behind a click, or for the input method's answer, which a busy machine can keep for seconds),
// or 15 s more have passed.
bool TypedWaitOver(const QElapsedTimer& clock, int ms);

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
