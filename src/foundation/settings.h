#pragma once

#include <QString>

namespace strovel {

// The program INI (the program folder and the executable's name with ".ini") and the user INI
// (the program folder and "User.INI", after login the user ID with ".INI"); set by the start-up
// and the login, passed by every reader and writer of settings.
inline QString gsIniFile;
inline QString gsUserIniFile;

// The value of the key, or the default when the file, the section or the key is missing; a
// value longer than 1023 characters comes back cut. Never fails towards the caller.
QString ReadIni(const QString& section, const QString& key, const QString& defaultValue, const QString& iniPath);

// Writes the value, creating file, section and key as needed. Reports nothing.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& iniPath);

} // namespace strovel
