#pragma once

// Character windows of stored configurations kept in step with the configurations and with the
// system database's template windows (module modConvert). Named configurations live in the user
// database ([Configurations], [Character Windows]); a project file holds its own ([Configuration],
// [Character Windows]). Windows travel between files through the system database's staging table
// [Character Windows Temp]. Their changes belong to the transaction the caller has open on gwsMain,
// or are stored at once; AddConfig keeps its own part apart (a savepoint inside the caller's
// transaction, or a transaction of its own), so that a copy that fails half-way is taken back whole.

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/dao/dao.h"

namespace strovel {

// Copies a stored configuration (mode 0, user database only): its row under the new name and its
// windows of both devices. Mode 1 gives a configuration a device-1 row copied from its (first)
// device-0 row and device-1 copies of its device-0 windows; with no project given it works on the
// user database, else on the project file. A new name that already exists (mode 0), a name with no
// row (mode 1) or an empty source name changes nothing and gives True. False after a reported
// failure: a missing source, or a copy that failed, which leaves nothing of the copy behind.
bool AddConfig(const QString& newName, const QString& sourceName, int16_t mode,
               dao::Database project = dao::Database());

// Renames a stored configuration of the user database: the first row of the old name and every
// window of the old name. Errors pass to the caller.
void RenameConfig(const QString& oldName, const QString& newName);

// Gives every stored configuration of the database each template window it lacks; for a database
// converted from before 0003.0000.0038 or 0003.0001.0061 (gsDBVersion) it also refreshes the group
// flags, and the CDL flag and symbol length, of the windows it has. The project flag picks the
// configuration table. False after a reported failure.
bool AddNewWindows(dao::Database db, bool project);

// The template copy: adds to the windows table a copy of the current template row, column by
// column position, owned by the configuration; `adjust` may change the new row before it is stored.
void AddTemplateWindow(dao::Recordset& windows, dao::Recordset& templates, const QVariant& configName,
                       const std::function<void(dao::Recordset&)>& adjust = {});

// Drops and creates the index "First" ([Config Name], [Name], [Device]) of the database's windows.
void RecreateFirstIndex(dao::Database& db);

} // namespace strovel
