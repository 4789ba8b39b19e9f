#pragma once

// The event-code editor's working model: the In and Out points of an event's video and audio time
// codes, KeyKode and ink numbers, their frame counts and durations, and the sync steps that keep
// them aligned. The window (frmTimeEdit) shows this model in its boxes and labels; every calculation
// of the editor is a function here, so that it runs and is tested without a window.
//
// Counts are the working store: a slide or a "+"/"-" step takes a point's position from its count and
// writes the box from it, never the other way round.

#include "foundation/timecode.h"

#include <QString>
#include <cstdint>

namespace strovel {

// The sync step: iVideoStep video frames last as long as iFilmStep film frames and iAudioStep
// audio frames. iKKStep is iFilmStep, negative for the gauge whose KeyKode counts down.
struct SyncSteps {
    int16_t iVideoStep = 0;
    int16_t iFilmStep = 0;
    int16_t iKKStep = 0;
    int16_t iAudioStep = 0;
    // 24 fps video from a film rate other than 24 on a gauge other than "FG665P": the editor tells
    // the operator once per opening.
    bool invalidTransferRate = false;
};

inline constexpr char kGaugeDoubleRate[] = "FG665P"; // film frames twice per video frame
inline constexpr char kGaugeCountsDown[] = "FG354R"; // KeyKode counts down along the film
inline constexpr char kInvalidTransferRate[] = "Invalid Film Transfer Rate for 24 Frame per second video.";

// The steps for a video rate, film rate, the event's Comments, the gauge's Film Gauge ID and the
// audio time-code rate. A video rate other than 24, 25 or 30 leaves every step 0.
SyncSteps ComputeSyncSteps(int16_t videoRate, double filmRate, const QString& comments, const QString& gaugeId,
                           int16_t audioRate);

// One time-code row (video or audio).
struct TimeCodeRow {
    int16_t rate = 30;
    bool drop = false;
    QString in;  // box texts
    QString out;
    FrameCount framesIn = 0; // counts of the points
    FrameCount framesOut = 0;
    FrameCount frames = 0; // Out - In wrapped into one day
    QString duration = QStringLiteral("00:00:00:00");
};

// One point of a film row: a KeyKode point (prefix, key+frames box, perf) or an ink point (prefix,
// feet+frames box, perf and the 10,000-foot cycle digit that leads its count).
struct FilmPoint {
    QString prefix;
    QString box;
    QString lead = QStringLiteral("1");
    int16_t perf = 1;
    // Film frames from count zero: beyond 32 bits on gauges with many frames a key and a high prefix.
    int64_t count = 0;
};

struct FilmGauge {
    int16_t perfsPerKey = 0;
    int16_t perfsPerFrame = 0;
    int16_t perfsPerFoot = 0;
};

struct FilmRow {
    explicit FilmRow(bool keyKode) : keyKode(keyKode) {}
    bool keyKode;
    FilmPoint in;
    FilmPoint out;
    int64_t frames = 0; // the row's length in film frames
    QString ff;         // the length as key (feet) + frames; empty while the length is negative
    int16_t perfZero = 0; // perf at count zero of the 3-perf cycle
    FilmPoint& point(bool outPoint) { return outPoint ? out : in; }
    const FilmPoint& point(bool outPoint) const { return outPoint ? out : in; }
};

struct EventCodes {
    TimeCodeRow video;
    TimeCodeRow audio;
    FilmRow kk{true};
    FilmRow ink{false};
    FilmGauge gauge;
    SyncSteps steps;
    bool legacyKeyKode = false;
    // The Enable boxes, and the use of each code as last confirmed.
    bool audioOn = false, kkOn = false, inkOn = false;
    bool audioEnabled = false, kkEnabled = false, inkEnabled = false;
    // The frame counter at In and Out, and as loaded from the event.
    int32_t absIn = 0, absOut = 0;
    int32_t absInLoaded = 0, absOutLoaded = 0;
    // The KeyKode counts the frame counter follows: as loaded, less the changes of a corrected prefix.
    // Only a row loaded enabled moves the counter (a row switched on here had no film position to move).
    bool kkLoaded = false;
    int64_t kkFramesInLoaded = 0, kkFramesOutLoaded = 0;

    TimeCodeRow& timeRow(bool audioRow) { return audioRow ? audio : video; }
    FilmRow& filmRow(bool inkRow) { return inkRow ? ink : kk; }
    const FilmRow& filmRow(bool inkRow) const { return inkRow ? ink : kk; }
};

// --- Time-code rows ---

// Counts, length and duration from the row's boxes.
void RecalcTimeRow(TimeCodeRow& row);
// Length and duration from the counts and boxes (the counts stay).
void RecalcTimeLength(TimeCodeRow& row);
// A typed point confirmed: false (nothing changed) when the check refused it and showed its message;
// else the box takes the normalised code and the row is counted again.
bool ConfirmTimeCode(TimeCodeRow& row, bool outPoint);
// "+" or "-" on a point: its count moves by the step, stopping at 0 going down (not wrapped going up),
// and its box shows the count's code.
void StepTimeCode(TimeCodeRow& row, bool outPoint, int step);
// The drop-frame box changed: both boxes re-checked in the new mode and the row counted again.
void SetTimeRowDropFrame(TimeCodeRow& row, bool drop);

// The edit masks of a time code and of feet and frames.
inline const QString kTimeMask = QStringLiteral("##:##:##:##");
inline const QString kFilmMask = QStringLiteral("####+##");

// Whether a text has the form of a box's mask: its length, and a digit in every "#" place.
bool FitsCodeForm(const QString& text, const QString& mask);
// Whether both points of a row hold a code (a stored code refused at loading leaves its box without one).
bool HasCodes(const TimeCodeRow& row);
bool HasCodes(const FilmRow& row);

// --- Film rows ---

// The film-frame count of a point from its boxes (the prefix outside legacy KeyKode, the cycle digit
// for ink). Gauge values of 0 are reported by the footage arithmetic and give 0.
int64_t FilmCount(const EventCodes& m, const FilmRow& row, const FilmPoint& p);
// The row's length and its key (feet) + frames text from the two counts; none without both codes.
void RecalcFilmLength(EventCodes& m, FilmRow& row);
// The perf at count zero from a point and its perf.
void SetPerfZeroFrom(EventCodes& m, FilmRow& row, bool outPoint);
// Puts a point at a count: box, KeyKode prefix (outside legacy mode) or ink cycle digit, and perf.
// A count below zero has no code: false, and the point is left as it was.
bool PlaceFilmPoint(EventCodes& m, FilmRow& row, bool outPoint, int64_t count);
// A perf chosen for a point. By the operator, it re-bases the perf at zero and moves the other point
// by the same number of frames so that the length stays; by the program it only recounts the point.
void PickPerf(EventCodes& m, FilmRow& row, bool outPoint, int16_t perf, bool byOperator);
// A feet+frames box left: checked for its perf and counted again (ink: both cycle digits re-derived).
void LeaveFilmBox(EventCodes& m, FilmRow& row, bool outPoint);
// A prefix box left: padded and the point counted again. A corrected KeyKode prefix is no film movement:
// the frame counter does not follow the count it changes.
void LeaveFilmPrefix(EventCodes& m, FilmRow& row, bool outPoint);
// "+" or "-" in a feet+frames box: the point moves one film step, stopping at 0 going down.
void StepFilmPoint(EventCodes& m, FilmRow& row, bool outPoint, int direction);
// Cycle digit of the ink Out point: "2" when its box sorts below the In box (it passed 9999 feet).
QString InkOutLead(const QString& inBox, const QString& outBox);

// --- Sliding ---

// The slide buttons 0 to 11: 0/1 all In points earlier/later, 2/3 all Out points, 4/5 video, 6/7 audio,
// 8/9 KeyKode, 10/11 ink. Buttons 0 to 3 move audio, KeyKode and ink only while their Enable box is on.
void SlidePoints(EventCodes& m, int index);

// The KeyKode counts as the event was loaded, which the frame counter follows from; a row loaded without
// both its codes has no film position for the counter to follow.
void KeepLoadedCounts(EventCodes& m);

// --- Validation on OK ---

// Checks the codes against each other and the sync steps before they are accepted: refuses a negative
// video duration, offers to correct a video Out that is no A frame and Out points whose durations do
// not match the video's, asks to confirm each code switched on or off, and moves the frame counter by
// the KeyKode's change since loading. True when every check passed; False when the operator declined
// (corrections made by earlier steps stay).
bool ValidateCodes(EventCodes& m);

} // namespace strovel
