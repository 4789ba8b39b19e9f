#pragma once

// Dead keys and compose sequences are composed where a key is delivered, not where the window system hands it to Qt:
// in the order typed, in the window that takes the key, also for keys held while a window comes up. Qt's own compose
// input context composes as keys are read, before they are held, and sends the composed letter at once to whatever
// control has the focus then (ahead of the keys typed before it, or into the window that was going); the program
// therefore starts without it (UseComposeAtDelivery, before the application is made) and composes here.

#include <qpa/qwindowsysteminterface_p.h>

#include <memory>

namespace strovel::controls {

// Sets the program to start without a platform input context (before QApplication is constructed).
void UseComposeAtDelivery();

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
