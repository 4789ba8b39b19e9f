#pragma once

// Value rules of the configuration record that need no window: the signed time-code offsets,
// the video-mode family of the current unit and the system default names.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

namespace strovel {

// The stored text of an offset box and its sign box: the box's text unless the sign is "-", then
// the time code of the negated frame count at the rate (without drop frame), wrapped into the day.
QString StoredOffset(const QString& sign, const QString& text, int16_t rate);

// How a stored offset is shown: later than "12:00:00:00" it is negative (sign "-" and the
// complement); otherwise no sign and the text as stored.
struct ShownOffset {
    QString sign;
    QString text;
};
ShownOffset OffsetToShow(const QString& stored, int16_t rate);

// The video modes of the stored configurations that fit a unit, by its hardware ID and the HD flag;
// the library window, its chooser and the new-project window share this rule.
QStringList VideoModeFamily(int hardwareId, bool hdResolution);
// The condition "[Video Mode] IN (?, ...)" of the family, with its values as parameters.
struct FamilyCondition {
    QString condition;
    QVariantList params;
};
FamilyCondition VideoModeFamilyCondition(int hardwareId, bool hdResolution);
// The library window's caption for the unit (without the read-only mark).
QString FamilyCaption(int hardwareId, bool hdResolution);

// The unit a slot of the editor speaks to: "Encoder" for slot 0, else "Glimmercast".
QString SlotUnitName(int slot);

// A system default configuration: its name, trimmed of blanks and in upper case, begins with
// "SYSTEM DEFAULT".
bool IsSystemDefaultName(const QString& name);

} // namespace strovel
