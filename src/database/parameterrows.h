#pragma once

// Bringing the user's parameter, head-offset and operating-mode rows in step with the system
// database of a new release (module modConvert). The first three work on gdbUser and gdbSystem,
// report their own failure ("Error ..." with the module and their name) and return False; changes
// made before a failure stay unless the caller rolls its transaction back.

#include <QString>

#include "platform/dao/dao.h"

namespace strovel {

// Gives every telecine setup each head-offset template (head-offset ID and video standard) it
// lacks; rows the setup already has keep their learned offsets.
bool AddNewHeadOffsets();

// Moves the user's system parameters that the system database retires into the user's
// [Deleted Parameters] (an entry already listed there takes the current description and value),
// then adds the system parameters the user lacks with their default values.
bool AddNewSysParameters();

// Moves the telecine parameters of every setup that the system database retires into the
// user's [Deleted Telecine Parameters].
bool DeleteCineParameters();

// Replaces the old operating-mode texts (exact, letter case counts) in [Operating Mode] from the
// recordset's current row to its end. Errors pass to the caller.
void RenameOperatingModes(dao::Recordset& configurations);

} // namespace strovel
