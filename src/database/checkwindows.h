#pragma once

// The character window check (module modConvert): brings the windows of every stored configuration
// of one database (the user database or a project file) in line with the system database's template
// windows and with the configurations themselves. It runs after a conversion's transaction has been
// committed and opens none of its own, so every change is stored at once.

#include "platform/dao/dao.h"

namespace strovel {

// Development mode: set by the start-up when the command line holds "DevMode". The check then goes
// on with its next step after a reported failure.
inline bool gbDevMode = false;

// Three passes with the progress window: adds the template windows a configuration lacks (only for
// the devices it has a configuration row for), refreshes [Ignore]/[Ignore1] of the windows it has
// and forces the length of windows 14, 23, 34 and 35 (40 on a 1080-line output standard, else 32),
// deletes duplicates; deletes windows that match no template; and, unless the program INI's
// [General] CheckWindows says otherwise, windows that belong to no configuration. One message tells
// the user when windows were added or deleted. The project flag picks [Configuration] over
// [Configurations]. False after a reported failure outside development mode.
bool CheckWindows(dao::Database db, bool project);

// The window length the check forces for a window number, or -1 for a window that keeps its own.
int ForcedWindowLength(int number, const QString& outputVideoStd);

} // namespace strovel
