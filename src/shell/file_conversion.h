#pragma once

#include <QString>

namespace strovel {

// Brings a project file (or the master project) or a daily-roll file to the current layout before it is used,
// through the conversions installed in gUpdateProject and gUpdateDaily (nothing to do while none is installed).
// True when the file may be used; the file is closed again in every case.
bool ConvertProjectFile(const QString& path);
bool ConvertDailyFile(const QString& path);

} // namespace strovel
