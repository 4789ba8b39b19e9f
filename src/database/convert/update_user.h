#pragma once

// The conversion of the user database (TsanUser.mdb, open as gdbUser) from an earlier release, which the start
// runs once the system database has passed its check.

#include <QString>
#include <memory>
#include <vector>

#include "database/convert/conversion.h"

namespace strovel {

// True when the user database is at the current version on return: it was, or it has been converted (after the
// user agreed and a backup was made) and committed; its character windows are checked either way. False when
// the user declined or the conversion failed (reported; the file holds what it held before).
bool Update_TSANUSER();

// The ladder of the user database's version steps; the steps that describe their change leave the text in
// `history`.
std::vector<ConversionStep> UserConversionSteps(const std::shared_ptr<QString>& history);

} // namespace strovel
