#pragma once

// Dead keys and compose sequences (the locale's compose table) composed where a key is delivered, in the control that
// takes it: where the desktop names no input method, the program composes typed keys itself (input_method.h).

#include <qpa/qwindowsysteminterface_p.h>

#include <memory>

namespace strovel::controls {

class KeyComposer {
public:
    KeyComposer();
    ~KeyComposer();
    KeyComposer(const KeyComposer&) = delete;
    KeyComposer& operator=(const KeyComposer&) = delete;

    // Feeds a key about to be delivered. False: the key is part of a sequence not yet complete (a dead key) and is
    // not delivered. A key that completes a sequence becomes the composed letter. Keys for a control that takes no
    // text input, releases and keys outside any sequence go on as typed.
    bool Deliverable(QWindowSystemInterfacePrivate::KeyEvent& key);

private:
    struct Table;
    std::unique_ptr<Table> table_;
};

} // namespace strovel::controls
