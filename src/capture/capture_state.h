#pragma once

// The pending event of capture mode and the event log's capture labels, as the capture engine
// keeps them. The event log window shows the labels; until it holds them itself they live here.

#include <QString>
#include <cstdint>
#include <functional>

namespace strovel {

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

// What capture shows and reads on the event log window.
struct CaptureLogView {
    // The chosen VT roll ("" or "   ALL" when none is chosen).
    QString vtRoll;
    // The current daily record is the take being captured.
    bool bDailyEventFound = false;
    // The warning label pair (caption "WARNING: ") and the event-id label.
    bool warningVisible = false;
    QString warningText;
    QString eventId;
    // The In-point labels of the capture panel.
    QString inVideoTC, inAudioTC, inKeyKode, inInk;
    // The last sound event played by capture.
    QString lastSound;
    // Refreshes the event grid after a row was stored (the window sets it).
    std::function<void()> refreshGrid;
};

CaptureLogView& CaptureLog();

} // namespace strovel
