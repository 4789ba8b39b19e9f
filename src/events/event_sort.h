#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace strovel {

// The grid's columns and the sortable ones (0 to 29; any other number sorts as column 1).
inline constexpr int kEventColumns = 43;
inline constexpr int kSortableEventColumns = 30;

// The ORDER BY text of a sort column and direction ("[VT Roll],[Event Number]", "[Scene]  DESC,[Take] DESC").
// Reports and the ALE export reuse it as it stands.
QString EventSortText(int column, bool ascending);

// The INI values of the stored sort, read as the program always read them: the column is the number
// its text begins with (0 without one), rounded half to even; outside the 16-bit range it gives
// nothing. The direction is "True" or "False" in any case or a number (0 false); other texts give
// nothing. Nothing means "keep the value you have".
std::optional<int16_t> SortColumnFromIni(const QString& text);
std::optional<bool> TruthFromIni(const QString& text);

} // namespace strovel
