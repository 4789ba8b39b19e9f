#pragma once

#include <QString>

namespace strovel {

// A user ID has 1 to 8 characters.
inline constexpr int giUSER_ID_MAX_LENGTH = 8;

// The form in which IDs are stored and compared: trimmed and in upper case.
QString NormaliseUserID(const QString& text);

// Whether a (normalised) ID may be stored: 1 to 8 characters, each an ASCII letter, a digit or "_".
// The ID names the user's INI file, so nothing that could leave the program folder is accepted.
bool IsValidUserID(const QString& userId);

// The user INI of a logged-in user: the program folder's "<ID>.INI". Empty for an ID that
// IsValidUserID refuses, so that no path is ever built from it.
QString UserIniFileFor(const QString& userId);

// The user INI used before anyone logs in, and for an ID that cannot name a file.
QString DefaultUserIniFile();

} // namespace strovel
