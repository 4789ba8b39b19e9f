#pragma once

// Small pieces that the project operations and the project information window share.

#include <exception>

#include "platform/dao/dao.h"

namespace strovel {

// Runs one step of a sequence whose failing steps are skipped: the next one runs and what the
// failed step would have set stays as it was.
template <class F> void SkipOnError(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The open project's one [Project] row, opened for changing: a new row when the table has none.
dao::Recordset EditProjectRow();

} // namespace strovel
