#pragma once

// Statements over the character windows of a configuration. Whole rows are copied with an
// explicit column list, so the copy matches columns by name as the original engine did (SQLite
// would match them by position). Every outside value is a bound parameter.

#include <QString>
#include <functional>

#include "platform/dao/dao.h"

namespace strovel {

// "[Config Name], [Number], ..." of the [Character Windows] table of the database.
QString WindowColumns(dao::Database& db);

// Copies the rows of `sourceTable` in the file at `sourcePath` that meet `condition` (after WHERE,
// "" for all; it takes `params`) into `targetTable` of `target`.
void CopyWindowRows(dao::Database& target, const QString& targetTable, const QString& sourceTable,
                    const QString& sourcePath, const QString& condition, const QVariantList& params);

// Replaces a slot's rows of the system database's staging table by the [Character Windows] rows of
// the file that meet the condition, in one transaction of the workspace; `inside` runs in it too.
// On failure everything is rolled back and the error passes to the caller.
void RestageSlot(dao::Workspace& ws, dao::Database& system, int16_t slot, const QString& sourcePath,
                 const QString& condition, const QVariantList& params, const std::function<void()>& inside = {});

// The query of a slot's window list: the core windows and those of the ticked groups that exist
// on the slot's unit, in [Order]; hardware 4096 lists only windows below 15. The slot is the
// statement's one parameter.
QString WindowListQuery(int slot, int hardwareId, bool film, bool production, bool fieldProduction, bool cdl);

} // namespace strovel
