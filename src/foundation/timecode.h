#pragma once

// SMPTE time code arithmetic: time code text <-> frame counts at 24, 25 and 30 frames per second,
// with drop frame at 30; the 24-hour wrap, durations, and the checks of typed time codes and user bits.

#include <QString>
#include <QStringView>
#include <cstdint>

#include "foundation/validation.h"

namespace strovel {

inline constexpr char modTimeFunctions[] = "modTimeFunctions";

// Frames since 00:00:00:00 at a rate.
using FrameCount = int32_t;

// Frames in one day at the rate: 2,589,408 at 30 drop frame; 0 for a rate other than 24, 25 or 30.
FrameCount FramesPerDay(int16_t rate, bool dropFrame);

// Reads a time code by position (separators are ignored); a frames field that is no number gives 0.
FrameCount TimeCodeToFrames(QStringView timeCode, int16_t rate, bool dropFrame);

// Writes a count as HH:MM:SS:FF, or HH;MM;SS;FF when the drop-frame flag is set. The count is
// wrapped into the day first. A rate other than 24, 25 or 30 gives all fields 00.
QString FramesToTimeCode(FrameCount frames, int16_t rate, bool dropFrame = false);
// The same into a fixed buffer of eleven characters (no terminator), for the hot paths.
void FramesToTimeCode(FrameCount frames, int16_t rate, bool dropFrame, char (&out)[11]);

// Wraps a count into the day, writes it back into the argument and returns it. A rate other than
// 24, 25 or 30 leaves the count unchanged.
FrameCount WrapFrames(FrameCount& frames, int16_t rate, bool dropFrame);

// Number of drop-frame labels skipped before a nominal count at 30 frames per second.
FrameCount DropFrameCount(FrameCount nominal);

// From the In frame up to (not including) the Out frame; an Out before the In crosses midnight.
QString TimeCodeDuration(QStringView inCode, QStringView outCode, int16_t rate, bool dropFrame = false);

// Pure checks: the normalised text (empty when refused) and the refusal message.
CodeCheck CheckTimeCode(QStringView text, int16_t rate, bool dropFrame);
CodeCheck CheckUserBits(QStringView text);

// The checks of a typed time code and user bits; a refusal is shown to the operator. A refused
// time code gives empty text, refused user bits "00 00 00 00".
QString ValidateTimeCode(QStringView text, int16_t rate, bool dropFrame);
QString ValidateUserBits(QStringView text);

} // namespace strovel
