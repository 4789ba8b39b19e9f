#pragma once

#include <QString>

namespace strovel {

// What the OK button of the user editor makes of its ID and password boxes.
enum class PasswordEdit {
    Keep,                   // the stored password stays
    Change,                 // store the new password
    ChangeToBlank,          // store a blank password, once the user confirms it
    IdChangedNoNewPassword, // a new ID needs a new password (the ID is part of the hash)
    ConfirmationFailed,
};

// idBox and openingId are compared exactly as typed (so a retyped ID in lower case counts as a
// change); the new-password box still holding its opening content (the placeholder) keeps the
// stored password. New password and confirmation are compared in upper case.
PasswordEdit CheckPasswordEdit(const QString& idBox, const QString& openingId, const QString& newPassword,
                               const QString& openingNewPassword, const QString& confirmPassword);

// Client names may not hold an apostrophe.
inline bool ClientNameHasApostrophe(const QString& name) {
    return name.contains(QLatin1Char('\''));
}

} // namespace strovel
