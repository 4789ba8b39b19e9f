#pragma once

// The clicks made on the program's windows that the X server has still to hand over. A window manager takes a click
// on a window first (to make it active and raise it) and then lets it go on to the program; keys typed meanwhile come
// straight on, so a slow window manager would have them act before the click made before them. Each click comes
// twice: at once from the device that made it, which Qt does not act on, and from the pointer that device moves,
// which Qt acts on and which the window manager holds back. The first tells that a click is coming, and its time.

#include <QElapsedTimer>
#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace strovel::controls {

// The press or release of a button as XInput 2 reports it: from the device that made it, or from the pointer it moves.
struct ButtonEvent {
    bool press = false;
    uint32_t time = 0;
    uint32_t button = 0;
    bool fromDevice = false;
};
// The XInput extension's code on a connection (0: none).
uint8_t XInputCode(xcb_connection_t* connection);
// The button event an event read from the X server is, if it is one.
std::optional<ButtonEvent> ReadButton(const void* event, uint8_t xinput);

class ClicksComing {
public:
    explicit ClicksComing(xcb_connection_t* connection);

    // An event read from the X server: the press or release of a click, from the device that made it, is coming.
    void Read(const void* event);
    // The press or release of this time has been handed over.
    void HandedOver(unsigned long time);
    // Whether a click made before this time is still to come.
    bool Before(unsigned long time) const;
    bool Any() const { return !coming_.empty(); }
    // The clicks read this long ago or longer are not coming (a window manager kept them: a click of its own).
    void ForgetOlderThan(int ms);
    // How long until the click read first is this old (0: none is coming).
    int MsUntilOldest(int ms) const;

private:
    struct Coming {
        uint32_t time = 0;
        QElapsedTimer read;
    };
    // The XInput extension's code (0: none or off X11).
    uint8_t xinput_ = 0;
    std::vector<Coming> coming_;
};

} // namespace strovel::controls
