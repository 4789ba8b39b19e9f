#pragma once

#include <QString>

namespace strovel {

// The program folder: STROVEL_PROGRAM_DIR when set, else the executable's folder.
// It holds the program INI, the user INI and the database files, and must be writable.
QString ProgramFolder();

// The base of the application-data folders (the original's common application-data folder).
QString AppDataBaseFolder();

// Twips per screen pixel: 1440 per inch at the screen's logical dpi (15 at 96 dpi).
double TwipsPerPixelX();
double TwipsPerPixelY();

} // namespace strovel
