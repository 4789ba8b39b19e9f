#pragma once

// Writes imported rows into the open daily roll through the Daily Roll window's list, numbering
// them after the row before each in the window's order. The whole import is one transaction; a
// value the daily roll refuses costs only that field.

#include "production/import_rules.h"

#include <QVariant>
#include <optional>
#include <vector>

namespace strovel {

class frmProduction;

// The event number of a new row (CheckEventNumber): after the row before it, or after the last
// number this import wrote when that row's number is 0 or less. `before` is nothing when the list
// held no row, Null when that row has no number; a row without a number stops the numbering and
// the mapped text's number is used.
double NextEventNumber(const std::optional<QVariant>& before, double lastWritten, const QString& mapped);

struct ImportOutcome {
    // Rows written; when a row could not be added at all the import stops there (its 1-based
    // index in `stoppedAt`, the engine's error in `error`) and the rows before it stay.
    int written = 0;
    int stoppedAt = 0;
    QString error;
};

// Adds one daily row per file row at the end of the window's list; no row reaches the unit's
// character windows while they are written. Then the window shows the list again from its first
// take still to do, where capture goes on. `lastEventNumber` carries the last number written.
ImportOutcome WriteImportRows(frmProduction& window, const std::vector<QStringList>& rows,
                              const ImportMapping& mapping, double& lastEventNumber);

} // namespace strovel
