#pragma once

#include <QString>

namespace strovel {

// The log level text of the start: [General] LogLevel of an existing program INI (default "10");
// without one the two characters after "LogLevel=" on the command line (any case), else " 10".
QString StartLogLevelText(bool programIniExists, const QString& commandLine);

// Creates a missing program INI with its section headers and default keys; the log level in effect
// is stored as a whole number. An existing file is left alone. Errors while the file is written
// reach the caller.
void CreateProgramIni(const QString& path, int logLevel);
// Creates a missing user INI ("User.INI") the same way.
void CreateUserIni(const QString& path);

// A folder setting made usable: trimmed; empty stays empty; a leading ".\" or "./" becomes the
// program folder; a "/" is added at the end.
QString NormaliseFolderSetting(const QString& value, const QString& programFolder);

} // namespace strovel
