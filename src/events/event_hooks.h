#pragma once

// What the event log needs of other parts of the program (capture, the configuration editor,
// device switching, the code and colour-decision editors). Each is a hook; unset, the current
// configuration and device switching are read directly, the rest take a safe default.

#include <QString>
#include <cstdint>
#include <functional>

namespace strovel {

class frmEventDetail;

// The values of the current configuration that the event log, the editor and trimming read.
struct EventConfiguration {
    int16_t videoFrameRate = 30; // 24, 25 or 30
    int16_t audioTCRate = 30;    // 24, 25 or 30
    // Production metadata from the unit (hardware ID 0x4100): a new event takes the first
    // placeholder's tag without renewing it.
    bool prodMetaData = false;
    // The capture settings of the slot in use: which codes are captured, and whether capture
    // stimulus 13 starts or ends an event (the Grab button).
    bool captureAudio = false;
    bool captureKeyKode = false;
    bool captureInk = false;
    bool grabStartsOrEndsEvent = false;
    // The configuration editor's video mode, film gauge and film rate texts.
    QString videoMode;
    QString filmGauge;
    QString filmRate;
};

struct EventLogHooks {
    // The current configuration for a device slot; default: the configuration editor and its
    // globals (the values above while no configuration is loaded).
    std::function<EventConfiguration(int slot)> configuration;
    // Switches the current device to the slot after asking the user; true when it switched.
    // Default: the device link's ChangeCurrentDevice.
    std::function<bool(int slot, const QString& purpose)> changeCurrentDevice;
    // The code editor and the colour-decision editor, shown modally over the event editor; they
    // write their results into its labels and values. Default: the window shown by name through
    // the prompt service, which on screen says it is not available yet.
    std::function<void(frmEventDetail& editor)> showTimeEdit;
    std::function<void(frmEventDetail& editor)> showCDLEdit;
};
inline EventLogHooks gEventLogHooks;

// The hooks' results, with the defaults where a hook is unset.
EventConfiguration CurrentEventConfiguration(int slot);
bool ChangeCurrentDeviceForEvents(int slot, const QString& purpose);

} // namespace strovel
