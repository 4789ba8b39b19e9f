#pragma once

// The capture engine: the Capture button's start and stop, the In point of an event, the closing
// of an event and the row it stores in [Events], with the tag placeholders of [Dummy Events].

#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace strovel {

namespace dao {
class Recordset;
}

// The name of a trigger code ("Lock Entry", ..., "Event ID  4" for codes without a name).
QString GetIDText(int code);
// A tag placeholder row: its [Comments] contain "Dummy" (with case), or both video time codes are Null.
bool IsTagEvent(const dao::Recordset& rs);

// Video frames, film frames and audio frames that pass in the same time.
struct Cadence {
    int time = 0;
    int film = 0;
    int audio = 0;
    int direction = 0;        // film, negated when the KeyKode counts down
    bool rateWarning = false; // 24 fps video with a film rate the system cannot transfer
};
Cadence CaptureCadence(int slot, int videoRate, int audioRate, const QString& filmRateText, const QString& gaugeId);

// The tag of a placeholder row: the project tag and the last four upper-case hex digits of its [Event ID].
QString PlaceholderTag(qint64 eventId);
// Keeps two placeholder rows of the chosen VT roll at the top of [Dummy Events]; False after an
// error (reported).
bool CheckForTagEvents();
// Leaves the event list on its last row (the last step of a capture start).
void AddDummyEvent();
// Latches the In point of the trigger in the packet being handled.
void StartCaptureEvent();
// Drops the pending In point.
void ClearCaptureEvent();
// Closes the pending event on the trigger code; False when capture mode must end.
bool AddCaptureEvent(int16_t code);
// True gives the windows back to normal use, False sets them up for capture.
void EnableForCapture(bool normal);
// Acts on the Capture button's state: pressed starts capture mode, released stops it.
void ToggleCaptureMode();
// The question of a pending event end is open: the Capture button is already up, and capture goes on
// until the answer, so that no trigger that comes meanwhile is lost.
bool AskingToStopCapture();
// Every end of capture mode other than the toggle: button up, windows back, pending event dropped.
void EndCaptureMode();
// Tells that the daily roll's end halted capture; while the question of a stop is open the message
// waits for its answer.
void ShowEndOfDailyRoll();

// Installs the engine into the broadcast decoder, the menus and the link (InstallCapture(false)
// takes it out again).
void InstallCapture(bool install = true);

} // namespace strovel
