/*
 * Builds the password change dialog and carries out the change when OK is clicked. The click
 * handler normalises the three boxes, reads the user's row afresh and checks the current password
 * against the stored hash before it looks at the new entries and stores a new hash. An unknown
 * user or a wrong current password closes the dialog, while a mismatch or a declined blank
 * password leaves it open for another try.
 */
#include "users/frmsetpassword.h"

#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "users/password.h"
#include "users/user_store.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmSetPassword");
}

frmSetPassword::frmSetPassword(dao::Database userDb)
    : Form(kModule, controls::FormKind::Dialog), userDb_(std::move(userDb)) {
    SetWidth(4600);
    SetHeight(2400);
    lblCurrentPassword.SetCaption(QStringLiteral("Current Password:"));
    lblNewPassword.SetCaption(QStringLiteral("New Password:"));
    lblConfirmPassword.SetCaption(QStringLiteral("Confirm New Password:"));
    for (controls::TextBox* box : {&txtCurrentPassword, &txtNewPassword, &txtConfirmPassword}) {
        box->SetMaxLength(giPASSWORD_MAX_LENGTH);
        box->SetPasswordChar(QStringLiteral("*"));
        // The pointer is captured by value because the loop variable is gone by the time the event
        // fires; the boxes live as long as the form.
        box->GotFocus = [box] { SelectAllText(*box); };
    }
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);

    Load = [this] { Form_Load(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { UnloadForm(); };
}

void frmSetPassword::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    CenterForm(*this);
    SetCaption(QStringLiteral("Change Password - ") + gsUserID);
}

void frmSetPassword::btnOK_Click() {
    try {
        // Normalising first makes the comparison below ignore case and outer blanks: " abc" and
        // "ABC " both become "ABC". A box of blanks becomes empty and so reaches the blank
        // password question.
        for (controls::TextBox* box : {&txtCurrentPassword, &txtNewPassword, &txtConfirmPassword})
            box->SetText(box->Text().trimmed().toUpper());

        const std::optional<UserRecord> user = FindUser(userDb_, gsUserID);
        if (!user) {
            MsgDialog(QStringLiteral("Invalid User ID.  Password has not been changed."), vbExclamation, Caption());
            UnloadForm();
            return;
        }
        if (!VerifyPassword(user->password, gsUserID, txtCurrentPassword.Text())) {
            MsgDialog(QStringLiteral("Password is invalid."), vbExclamation, Caption());
            UnloadForm();
            return;
        }
        if (txtNewPassword.Text() != txtConfirmPassword.Text()) {
            MsgDialog(QStringLiteral("New password not confirmed.  Please re-enter."), vbExclamation, Caption());
            TrySetFocus(txtNewPassword);
            return;
        }
        // The second button, No, is the default, so pressing Enter by habit does not clear the
        // password.
        if (txtNewPassword.Text().isEmpty() &&
            MsgDialog(QStringLiteral("New password will be cleared.  Do you want a blank password?"),
                      vbYesNo + vbInformation + vbDefaultButton2, Caption()) != vbYes) {
            TrySetFocus(txtNewPassword);
            return;
        }
        // The ID is part of the hashed text, so it must be the same gsUserID that VerifyPassword
        // is given above.
        StorePasswordHash(userDb_, gsUserID, HashPassword(gsUserID, txtNewPassword.Text()));
        MsgDialog(QStringLiteral("Password has been changed successfully."), vbInformation, Caption());
        UnloadForm();
    } catch (const std::exception& e) {
        // A failed lookup, hash or store is reported with the dialog still open, since UnloadForm
        // has not been reached.
        ReportError(QStringLiteral("Unexpected error ErrBtnOK"), QString(), QString(), QString(), e);
    }
}

} // namespace strovel
