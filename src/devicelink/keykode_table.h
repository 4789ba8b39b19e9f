#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace strovel {

// The KeyKode ID table: five manufacturer columns of 100 two-letter prefixes (manufacturer
// letter and film letter), indexed [column][id].
inline std::array<std::array<QString, 100>, 5> gaKKID;

// One record of [KeyKode IDs]: the manufacturer text and the film letters of ids 0 to 99.
struct KeyKodeIdRecord {
    QString manufacturer;
    std::array<QString, 100> codes;
};

// Fills gaKKID from KKID.MDB in the program folder, opened in the main workspace. A failure is
// reported ("Error initializing KeyKode ID array."); the entries filled so far stay.
void InitKKIDArray();
// Fills gaKKID from the records in stored order (at most the first six are used).
void FillKKIDArray(const std::vector<KeyKodeIdRecord>& records);

// The entry of the format code's column for the id, "??" for a format code without a column;
// an id outside 0 to 99 raises StrovelError.
QString KeyKodeIdPrefix(int16_t formatCode, int16_t id);
// The entry's last character, "?" for an unknown format code or an id outside 0 to 99.
QString KeyKodeIdLetter(int16_t formatCode, int16_t id);
// The column of a manufacturer letter (any case); unknown letters give 4.
int KeyKodeColumnOfManufacturer(const QString& letter);
// The first id whose entry in the manufacturer's column starts with the manufacturer letter
// and ends with the film letter; 0 when none does.
int16_t KeyKodeIdOfPrefix(const QString& manufacturer, const QString& film);

// The text and the label styling of a jam reason.
struct JamReasonStyle {
    QString text;
    uint32_t foreColor;
    uint32_t backColor;
    bool bold;
};

// The jam reason of a KeyKode jam. `difference` is the text of the status window's difference
// tag (read only for reason 9; raises StrovelError when it is no number); `lockPanelEnabled`
// sets the threshold (0 when enabled, else 30).
JamReasonStyle KeyKodeJamReasonText(int16_t reason, bool kkJamManual, const QString& difference, bool lockPanelEnabled);
JamReasonStyle FilmTCJamReasonText(int16_t reason, const QString& difference, bool lockPanelEnabled);

} // namespace strovel
