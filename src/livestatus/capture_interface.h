#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// An event has its In point and waits for its Out trigger (set and cleared by capture).
inline bool gbCapturePending = false;

// What the broadcast decoder needs of the capture engine. The engine installs its own; until
// then capture mode is the Capture button's state and the calls do nothing.
class CaptureEngine {
public:
    virtual ~CaptureEngine() = default;
    // Capture mode is on (the Capture toolbar button is down).
    virtual bool CaptureModeOn();
    // Latches the In point of a new event.
    virtual void StartCaptureEvent();
    // Closes the pending event on the trigger code; false asks to end capture mode.
    virtual bool AddCaptureEvent(int16_t code);
    // True gives the window back to normal use, False sets it up for capture.
    virtual void EnableForCapture(bool normal);
    // The next daily record's Capture In ink footage ("" when there is none).
    virtual QString GetNextDailyCaptureIn();
};

CaptureEngine& Capture();
// Installs an engine (not owned); null puts the plain one back.
void SetCaptureEngine(CaptureEngine* engine);

} // namespace strovel
