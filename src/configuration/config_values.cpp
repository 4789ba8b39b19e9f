/*
 * Turns the values of a configuration record into what is stored, shown or queried; no function
 * keeps state. StoredOffset and OffsetToShow are opposite steps that negate the same frame count,
 * so both must get the same rate or the offset changes on its way back. VideoModeFamily chooses
 * the modes by hardware, and VideoModeFamilyCondition makes its SQL from that choice.
 */
#include "configuration/config_values.h"

#include "foundation/timecode.h"
#include "platform/vb.h"

namespace strovel {

using namespace vb;

QString StoredOffset(const QString& sign, const QString& text, int16_t rate) {
    if (sign != QLatin1String("-")) return text;
    return FramesToTimeCode(-TimeCodeToFrames(text, rate, false), rate, false);
}

ShownOffset OffsetToShow(const QString& stored, int16_t rate) {
    // Comparing text gives time order only because each field has two digits. Exactly 12:00:00:00
    // still counts as positive. At 30 frames, "-" with 00:00:01:00 is stored as 23:59:59:00 and
    // comes back here as "-" with 00:00:01:00.
    if (QString::compare(stored, QLatin1String("12:00:00:00"), Qt::CaseSensitive) > 0)
        return {QStringLiteral("-"), FramesToTimeCode(-TimeCodeToFrames(stored, rate, false), rate, false)};
    return {QString(), stored};
}

QString SlotUnitName(int slot) {
    return slot == 0 ? QStringLiteral("Encoder") : QStringLiteral("Glimmercast");
}

QStringList VideoModeFamily(int hardwareId, bool hdResolution) {
    const int h = hardwareId;
    if (h == 4096) return {"NTSC", "PAL"};
    // The HD flag decides only for 1280, 0x4500 and 0x6800. 1024 and 2048 get the
    // standard-definition list even with the flag set, and an ID not named here gets the HD list
    // even without it.
    if (h != 1024 && h != 2048 && ((h != 1280 && h != 0x4500 && h != 0x6800) || hdResolution))
        return {"1080p/24", "1080p/23.98", "1080i/60", "1080i/59.94", "1080i/50", "720p/59.94", "720p/60"};
    return {"525i/60", "525i/59.94", "625i/50"};
}

FamilyCondition VideoModeFamilyCondition(int hardwareId, bool hdResolution) {
    FamilyCondition out;
    QStringList marks;
    for (const QString& mode : VideoModeFamily(hardwareId, hdResolution)) {
        marks << "?";
        out.params << mode;
    }
    out.condition = "[Video Mode] IN (" + marks.join(", ") + ")";
    return out;
}

QString FamilyCaption(int hardwareId, bool hdResolution) {
    if (hdResolution) return QStringLiteral("High Definition System Configurations");
    if (hardwareId == 4096) return QStringLiteral("NTSC/PAL System Configurations");
    return QStringLiteral("Standard Definition System Configurations");
}

bool IsSystemDefaultName(const QString& name) {
    return Left(Trim(name).toUpper(), 14) == QLatin1String("SYSTEM DEFAULT");
}

} // namespace strovel
