#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace strovel {

// What the Debug Logging window offers and does, apart from its controls.

// The list texts of the six levels in ascending order (" 0: Messages" … "20: All").
QStringList LogLevelListTexts();

// The entry selected for a level: the first whose level is at or above it; " 1: Errors" for a
// negative level; -1 (none) above 20.
int LogLevelListIndex(int16_t level);

// OK: the level is the number at the start of the text (an empty text gives 0). When it differs
// from the level at loading, it becomes the current level, goes into the program INI [General]
// LogLevel and an M line records the change. Raises "Overflow" for a number beyond 16 bits.
// Says whether the level changed.
bool ApplyLogLevelChoice(const QString& listText, int16_t levelAtLoad);

} // namespace strovel
