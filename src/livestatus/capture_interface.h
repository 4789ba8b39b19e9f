#pragma once

#include <QString>
#include <cstdint>
#include <functional>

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

// One row of the current configuration's capture map (index: the trigger code, + 30 for the
// Glimmercast) and the Encoder's daily capture settings, as the configuration editor holds them.
struct CaptureMapRow {
    bool start = false;
    bool end = false;
    bool startNext = false;
};
struct DailyCaptureSettings {
    QString captureMode; // the Encoder's capture mode name
    QString inkDelay;    // the Encoder's Start Delay in feet
};
// Set by the configuration editor; while unset the map is empty and no trigger is passed on.
inline std::function<CaptureMapRow(int index)> gfnCaptureMapRow;
inline std::function<DailyCaptureSettings()> gfnDailyCaptureSettings;

} // namespace strovel
