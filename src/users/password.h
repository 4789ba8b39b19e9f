#pragma once

#include <QString>

namespace strovel {

// Passwords are case-insensitive, blanks around them do not count and every password box takes
// at most this many characters.
inline constexpr int giPASSWORD_MAX_LENGTH = 16;

// The text that stands for a user's password: the user ID joined with the password box's text
// cut to the box size, trimmed and in upper case. Renaming a user therefore needs a new password.
QString PasswordText(const QString& userId, const QString& password);

// The stored form of a password: an Argon2id hash string (libsodium crypto_pwhash_str) of
// PasswordText. A fresh random salt makes every call differ; check it with VerifyPassword.
// Throws StrovelError when hashing fails (out of memory).
QString HashPassword(const QString& userId, const QString& password);

// Whether a stored value is a hash string of this scheme; any other (an older release's password) never
// verifies.
bool IsPasswordHash(const QString& stored);

// Whether a stored hash is that of this user's password. A stored value that is not a hash
// string (empty, or from an older scheme) never matches.
bool VerifyPassword(const QString& storedHash, const QString& userId, const QString& password);

} // namespace strovel
