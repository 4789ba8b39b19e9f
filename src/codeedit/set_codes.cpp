/*
 * Text conversions that build new strings from the codes and leave their arguments unchanged.
 */
#include "codeedit/set_codes.h"

namespace strovel {

QString PerfFramesText(const QString& frames, int16_t perf) {
    if (perf == 0 || perf == 1) return frames;
    // Perf 2 turns "05" into "26"; text that isn't a number counts as 0.
    return QString::number(frames.trimmed().toInt() + (perf == 2 ? 21 : 42));
}

QString LegacyPresetPrefix(const QString& prefix, const QString& edgeDigit) {
    // Each branch pads to eight characters, provided the prefix is long enough.
    if (edgeDigit == QLatin1String("7")) return QStringLiteral("??000") + prefix.right(3);
    if (edgeDigit == QLatin1String("6")) return QStringLiteral("??0000") + prefix.right(2);
    if (edgeDigit == QLatin1String("5")) return QStringLiteral("??00000") + prefix.right(1);
    return QStringLiteral("??000000");
}

VideoFromAudio VideoTimeCodeFromAudio(const QString& audio, bool audioDropFrame) {
    if (audioDropFrame) return {{}, QStringLiteral("Video Time code can not be converted from Drop Frame Audio Time Code")};
    const int f = audio.right(2).toInt();
    if (f % 5 != 0)
        return {{}, QStringLiteral("Video Time code can not be converted unless Audio Time Code is divisible by 5")};
    // Audio "01:00:00:05" keeps its first nine characters and gets 5 / 5 * 4 = 4, padded:
    // "01:00:00:04".
    return {audio.left(9) + QStringLiteral("%1").arg(f / 5 * 4, 2, 10, QLatin1Char('0')), {}};
}

} // namespace strovel
