#pragma once

// Reading the Encoder's reply to "Sense Head Offset Stats" and "Sense TC Head Offset Stats", and
// the arithmetic the learning wizards apply to a reading.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace strovel::headoffset {

// The window that reads a reply; each has its own gate, texts and error reading.
enum class StatsReader { KeyKodeWizard, KeyKodeAdjust, FilmTCWizard, FilmTCAdjust, KeyKodeTest, FilmTCTest };

// What the polling windows show in place of their readings while the unit gives no reply.
inline const QString kNoReply = QStringLiteral("No reply");

// One reply as a window shows it. An invalid reply changes nothing on the screen.
struct HeadOffsetReading {
    bool valid = false;
    int jamReason = 0; // byte 1
    QString state;     // the telecine state text (empty for the test windows)
    bool reading = false;
    int error = 0;     // the signed error, byte 3
    QString errorText; // blank outside the reading state (the test windows always show it)
    QString perfText;  // perf offset, perf or phase; blank outside the reading state
    int scanTrack = 0; // byte 4, signed
    QChar pulldown;    // frame zero pulldown letter, '?' for none
    bool pulldownUnderlined = false;
};

// The reading of the reply's data bytes; `gauge` is the row's film gauge identifier.
HeadOffsetReading ReadHeadOffsetStats(const QByteArray& reply, StatsReader reader, const QString& gauge,
                                      bool video1080p24);

// The stopped check before the measuring step: true when the wizard may go on. No reply, or one too
// short to hold byte 7, counts as no answer and lets it go on.
bool StoppedCheckPasses(const QByteArray& reply);

// KeyKode Learn: the new offset from the box's offset, the error byte, the perf label's number
// and the target perf, clamped to 200..7000. A marker (no reading) changes nothing but the clamp.
int KeyKodeLearnOffset(int offset, int errorByte, int perf, int targetPerf);
// The KeyKode suggestion: 40 times the signed error plus the perf shortfall.
int KeyKodeSuggestion(int error, int perf, int targetPerf);
// The reference preset of the KeyKode wizard: the frames text preset from the reference frame's
// frames and chosen perf (3-perf film counts 21 frames further for perf 2 and 42 for perf 3), and the
// perf whose target perf offset applies (on 3-perf film it turns with the feet).
QString KeyKodeReferenceFrames(const QString& gauge, int frames, int perf);
int KeyKodeTargetPerf(const QString& gauge, int feet, int perf);
// The film time-code suggestion from the error and phase: -(Int((20 - phase) / 4) + 10 * error - 5).
int FilmTCSuggestion(int error, int phase);
// Film time-code Learn: the new offset from the box's offset, the error and phase captions'
// numbers (0 for a caption that is no number), clamped to -127..127.
int FilmTCLearnOffset(int offset, int error, int phase);
// The number a caption begins with (leading blanks skipped), 0 when none: "?" and " > Maximum" give 0.
int CaptionNumber(const QString& caption);

} // namespace strovel::headoffset
