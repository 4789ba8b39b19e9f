/*
 * Passes reads and writes of settings to the INI layer and lets no exception out: a read that
 * throws gives an empty text, not the caller's default.
 */
#include "foundation/settings.h"

#include "platform/ini.h"

namespace strovel {

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue, const QString& iniPath) {
    try {
        return ini::ReadValue(iniPath, section, key, defaultValue);
    } catch (...) {
        return QString();
    }
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& iniPath) {
    try {
        ini::WriteValue(iniPath, section, key, value);
    } catch (...) {
        // The original's profile write was not checked either.
    }
}

} // namespace strovel
