#pragma once

// Film footage arithmetic: KeyKode and ink footage <-> counts of film frames for a film gauge,
// including the 64-frame cycle of 3-perf film; checks of typed footage, prefix padding and offsets.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "foundation/validation.h"
#include "platform/dao/recordset.h"

namespace strovel {

// True while the configuration's KeyKode mode is a legacy one: the typed KeyKode prefix then stands
// apart from the key count. Written by the configuration store whenever a configuration is written.
inline bool gbLegacyKeyKode = false;

// Footage that carries no value.
inline constexpr char gsNO_FEET_FRAMES[] = "FFFF+FF";

// 3-perf cycle: start frame of a key by its count mod 3 and its own perf (footage -> film frames).
int ThreePerfKeyStart(int keyMod3, int16_t ownPerf);
// 3-perf cycle: the key (0, 1 or 2) holding a frame of the 64-frame cycle, by the perf at key zero.
int ThreePerfKeyIndex(int frameInCycle, int16_t perfAtKeyZero);
// 3-perf cycle: a frame's offset from the start of its key, by the perf at key zero.
int ThreePerfFrameInKey(int frameInCycle, int16_t perfAtKeyZero);

// The film-frame count of a footage, or the message of why it cannot be computed.
struct FilmFramesResult {
    double frames = 0;
    QString error;        // the message for the operator; empty when the count is good
    long errorNumber = 0; // the failure behind it: 11 division by zero, 6 overflow
};
FilmFramesResult ComputeFilmFrames(QStringView prefix, QStringView feet, QStringView frames, bool keyKode,
                                   int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot, int16_t perf);

// Film frames from key count zero of a KeyKode footage (prefix, feet, frames and the key's own perf)
// or, with keyKode false, an ink footage. Zero gauge values or a failed calculation are reported
// to the operator and give 0.
double FeetFramesToFilmFrames(QStringView prefix, QStringView feet, QStringView frames, bool keyKode,
                              int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot, int16_t perf);

// The absolute footage of a film-frame count: the key count in eight digits (KeyKode) or five (ink),
// "+" and two digits of frames; "Negative" below zero.
QString FilmFramesToFeetFrames(double count, bool keyKode, int16_t perfsPerKey, int16_t perfsPerFrame,
                               int16_t perfsPerFoot, int16_t perfAtKeyZero);
// The same into a fixed buffer, for the hot paths; returns the number of characters written (at most 11).
int FilmFramesToFeetFrames(double count, bool keyKode, int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot,
                           int16_t perfAtKeyZero, char (&out)[12]);

// Largest frame number within one key (or foot) of the gauge for a key of the given own perf.
int LargestFrameInKey(int16_t perf, int16_t perfsPer, int16_t perfsPerFrame);
// Pure check of typed footage: normalised text and, when the frames are too many, the message.
CodeCheck CheckFeetFrames(QStringView text, int16_t perf, int16_t perfsPer, int16_t perfsPerFrame);
// The checks of typed KeyKode and ink footage; too many frames are shown to the operator and give "00".
QString ValidateKeyKodeFeetFrames(QStringView text, int16_t perf, int16_t perfsPerKey, int16_t perfsPerFrame);
QString ValidateInkFeetFrames(QStringView text, int16_t perf, int16_t perfsPerFoot, int16_t perfsPerFrame);

QString PadKeyKodePrefix(QStringView text);
QString PadInkPrefix(QStringView text);

// Moves a footage by whole feet (modulo 10,000 feet), keeping its frames.
QString OffsetFeet(QStringView footage, int16_t offsetFeet);

// The current row of an [Events] record set, read by field name (a null QVariant is Null).
using EventRowFields = std::function<QVariant(const QString& fieldName)>;
bool HasKeyKode(const EventRowFields& row);
bool HasInkNumbers(const EventRowFields& row);
bool HasAudioTimeCode(const EventRowFields& row);
bool HasKeyKode(const dao::Recordset& events);
bool HasInkNumbers(const dao::Recordset& events);
bool HasAudioTimeCode(const dao::Recordset& events);

QString EmptyKeyKodePrefix(QStringView prefix, int edgeStyle);

} // namespace strovel
