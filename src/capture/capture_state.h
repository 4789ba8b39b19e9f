#pragma once

// The pending event of capture mode, the capture-mode flag and the event log window that shows
// them.

#include <QString>
#include <cstdint>

namespace strovel {

class frmEvents;

// The In point latched by StartCaptureEvent (empty while no event is pending).
inline QString gsInVideoTC;
inline QString gsInVideoUserBits;
inline QString gsInAudioTC;
inline QString gsInAudioUserBits;
inline QString gsInKKPrefix;
inline QString gsInKeyKode;
inline QString gsInInkPrefix;
inline QString gsInInk;
inline QString gsKKPerfAtIn;
inline QString gsInkPerfAtIn;
inline int32_t glInAbsFrame = 0;
// "In: " / "Out: " followed by the trigger's name.
inline QString gsInStatus;
inline QString gsOutStatus;
// The [Event Number] of the last stored event ("0" when there is none).
inline QString gsLastEventNumber = QStringLiteral("0");
// The second data byte of "Preset Capture Mode" (set by the configuration download).
inline uint8_t gbyCaptureMode = 0;
// Capture mode is on: set once every check of a start has passed, cleared by every end. Triggers
// are handed to capture only while it is set and the Capture button is down.
inline bool gbCaptureModeOn = false;
// The sound event capture played last ("StartGrab", "EndGrab", "CaptureWarning").
inline QString gsLastCaptureSound;

// The event log window that capture writes to, loaded when it is closed.
frmEvents& CaptureEventLog();

} // namespace strovel
