/*
 * Sorts a press of OK in the user editor into one outcome by comparing texts, without touching any
 * stored data.
 */
#include "users/editor_rules.h"

namespace strovel {

PasswordEdit CheckPasswordEdit(const QString& idBox, const QString& openingId, const QString& newPassword,
                               const QString& openingNewPassword, const QString& confirmPassword) {
    const bool untouched = newPassword == openingNewPassword;
    if (idBox != openingId) {
        if (untouched) return PasswordEdit::IdChangedNoNewPassword;
    } else if (untouched) {
        return PasswordEdit::Keep;
    }
    // Reached only with a changed password box: "abc" confirmed by "ABC" passes.
    if (confirmPassword.toUpper() != newPassword.toUpper()) return PasswordEdit::ConfirmationFailed;
    return newPassword.isEmpty() ? PasswordEdit::ChangeToBlank : PasswordEdit::Change;
}

} // namespace strovel
