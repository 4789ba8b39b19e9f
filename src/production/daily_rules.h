#pragma once

// The daily roll's rules that need no window: the sort clause of a grid column, the remembered
// sort order, the texts sent to the unit's character windows, the renumbering answer and the
// audio track digits.

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace strovel {

// The grid columns of the daily list: caption and field, in order (the index is the sort column).
struct DailyColumn {
    const char* caption;
    const char* field;
};
extern const std::array<DailyColumn, 18> kDailyColumns;
// The texts of [Daily].[Action] 0, 1 and 2.
extern const std::array<const char*, 3> kDailyActions;

// The ORDER BY clause of a sort column (0 to 17) and direction; "" for any other column.
QString DailySortClause(int column, bool ascending);

// The remembered sort order ([Desktop] "DailySortOrderColumn" and "DailySortOrderAscending" of
// the user INI); a value that does not convert leaves its variable as it was.
void ReadDailySortOrder(const QString& userIni, int& column, bool& ascending);

// The texts that a record's move sends to the character windows, in order: (window, text).
// `field` reads a field of the record (Null is a null QVariant).
struct DailyUnitView {
    int16_t hardwareId = 0;
    bool encoderCamera = false;     // the Encoder's "Append Camera to Take #"
    bool glimmercastCamera = false; // the Glimmercast's box
    bool fieldOn = false;           // the current unit's text window shows the comment
};
std::vector<std::pair<int16_t, QString>> DailyWindowTexts(const std::function<QVariant(const QString&)>& field,
                                                          const DailyUnitView& unit);

// The starting value of a renumbering answer, or nothing when the answer is refused (its leading
// number is 0 and it is not "0"). An empty answer gives nothing too; the caller tells the two apart.
std::optional<double> RenumberStartValue(const QString& answer);

// The digits of the ticked tracks 1 to 4, ascending ("134").
QString AudioTrackDigits(const std::array<bool, 4>& ticked);

} // namespace strovel
