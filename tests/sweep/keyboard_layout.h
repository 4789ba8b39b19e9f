#pragma once

// The keyboard layout of the display the tests type on (setxkbmap), for the life of the guard: a layout with dead
// keys, so that what is typed includes letters a dead key makes.

#include <QString>

namespace strovel::test {

class KeyboardLayout {
public:
    explicit KeyboardLayout(const QString& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    // Empty when the layout is set; else why not.
    const QString& Failure() const { return failure_; }

private:
    QString previous_;
    QString failure_;
};

} // namespace strovel::test
