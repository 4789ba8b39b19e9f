#pragma once

// The rules every imported row passes on its way from the file to the daily roll: which file column
// feeds which daily field, the cut of each value, the production date read in the chosen layout,
// and a scene and take held in one column split apart. No window is needed.

#include "production/import_format.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace strovel {

// The daily fields of the mapping lists, by list index (0 Event Number ... 13 Audio Tracks).
inline constexpr int kImportFieldCount = 14;
extern const std::array<const char*, kImportFieldCount> kImportFields;
inline constexpr int kImportEventNumber = 0;
inline constexpr int kImportDate = 5;
inline constexpr int kImportScene = 6;
inline constexpr int kImportTake = 7;
inline constexpr int kImportAudioTracks = 13;

// The date layouts of the "Date Format" list, in order.
extern const std::array<const char*, 12> kImportDateLayouts;
// The four entries of the join list for a kind of file.
QStringList SceneTakeJoinEntries(ImportKind kind);

// Removes blanks at both ends, then zeros at the start, always keeping the last character.
QString StripLeadingZeros(const QString& text);

// Splits one column holding scene and take by the join entry at `joinIndex` (0 "None" splits nothing):
// at the first separator for a delimited file, after the scene length for a Deva log.
void SplitSceneTake(ImportKind kind, int joinIndex, QString& scene, QString& take);

// The production date a value holds in the layout at `layout` (day or month first; a two-digit year
// falls in 1930 to 2029); Null when it holds no date in that layout.
QVariant ImportDate(const QString& value, int layout);

// What the window's lists select for one import.
struct ImportMapping {
    ImportKind kind = ImportKind::None;
    // The selected entry of each field list, by list index 0 to 12 (0 "Skip Item", n column n).
    std::array<int, kImportFieldCount - 1> entries{};
    // The Audio Tracks list: the column it selects (0 for none), else the text it yields.
    int audioColumn = 0;
    int audioEntry = 0;
    QString audioText;
    // The date layout's position, and the join entry while the join list is enabled (-1 when not).
    int dateLayout = 0;
    int joinIndex = -1;
};

// One row's values by list index, as the daily row takes them: texts cut as each field's rule says,
// the date as an ISO date text ("" for none). Entry 0 holds the mapped event number text.
using RollRecord = std::array<QString, kImportFieldCount>;
RollRecord BuildRollRecord(const QStringList& fields, const ImportMapping& mapping);

// Whether a field keeps the end of a longer value (the rolls, slate, inks and tracks) rather than its start.
bool ImportKeepsEnd(int k);

} // namespace strovel
