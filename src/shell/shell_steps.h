#pragma once

// Small pieces that the project operations and the project information window share.

#include "foundation/skip_on_error.h"
#include <QString>
#include <exception>

#include "platform/dao/dao.h"

namespace strovel {

// The open project's one [Project] row, opened for changing: a new row when the table has none.
dao::Recordset EditProjectRow();

// Copies a database file (a master or an open project) over `target`, replacing it, and makes the copy
// writable by its owner; raises a file error naming `target` when it cannot.
void CopyDatabaseFile(const QString& source, const QString& target, const QString& procedure);

} // namespace strovel
