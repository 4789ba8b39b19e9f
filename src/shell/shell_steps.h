#pragma once

// Small pieces that the project operations and the project information window share.

#include "foundation/skip_on_error.h"
#include <exception>

#include "platform/dao/dao.h"

namespace strovel {

// The open project's one [Project] row, opened for changing: a new row when the table has none.
dao::Recordset EditProjectRow();

} // namespace strovel
