#pragma once

#include <QString>

namespace strovel {

// Brings a project file (or the master project) or a daily-roll file to the current layout before
// it is used: the conversion's hook when it is installed, otherwise a check that accepts a file at
// the current version (a project file then gets its character-window check) and refuses an older
// one with a message. True when the file may be used; the file is closed again in every case.
bool ConvertProjectFile(const QString& path);
bool ConvertDailyFile(const QString& path);

} // namespace strovel
