#pragma once

// What the set-codes dialog works out before it presets the Encoder's codes.

#include <QString>
#include <cstdint>

namespace strovel {

// The frames of a KeyKode or ink number as the unit takes them with the perf: perf 2 adds 21, perf 3 (or
// any value but 0, 1 and 2) adds 42, written as a plain number; perfs 0 and 1 keep the two-digit text.
QString PerfFramesText(const QString& frames, int16_t perf);

// The KeyKode prefix sent in a legacy KeyKode mode, built from the edge-style digit: "7" keeps the last
// three characters of the prefix, "6" two, "5" one; any other digit none.
QString LegacyPresetPrefix(const QString& prefix, const QString& edgeDigit);

// The video time code derived from the audio time code (24 fps video, 30 fps audio): the frame number f
// becomes (f / 5) x 4. An empty `video` carries the refusal in `error`.
struct VideoFromAudio {
    QString video;
    QString error;
};
VideoFromAudio VideoTimeCodeFromAudio(const QString& audio, bool audioDropFrame);

} // namespace strovel
