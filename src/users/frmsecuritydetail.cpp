/*
 * Edits one user's ID, name, password and permissions in a modal dialog opened by the user list.
 * Form_Load notes the opening ID and the opening content of the password box, and OK compares the
 * boxes with them to decide whether the password changes. OK leaves its decisions in
 * passwordChanges and permission, where the list's SaveUser picks them up. An existing user is
 * saved from within OK while the dialog is open; for a new one OK only sets result to "1" and the
 * list saves afterwards.
 */
#include "users/frmsecuritydetail.h"

#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "users/editor_rules.h"
#include "users/frmsecurity.h"
#include "users/password.h"
#include "users/user_id.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmSecurityDetail");

// Gives the check box value for a permission flag; IsTicked goes the other way.
int Ticked(bool on) {
    return on ? controls::vbChecked : controls::vbUnchecked;
}
// Only vbChecked counts as set, so a greyed box would read as not ticked.
bool IsTicked(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}
} // namespace

frmSecurityDetail::frmSecurityDetail(frmSecurity& list) : Form(kModule, controls::FormKind::Dialog), list_(list) {
    SetCaption(QStringLiteral("User Details"));
    SetWidth(5200);
    SetHeight(5000);
    lblUserID.SetCaption(QStringLiteral("User ID:"));
    txtUserID.SetMaxLength(giUSER_ID_MAX_LENGTH);
    lblName.SetCaption(QStringLiteral("Name:"));
    txtName.SetMaxLength(40);
    fraPassword.SetCaption(QStringLiteral("Password"));
    lblNewPassword.SetCaption(QStringLiteral("New Password:"));
    lblConfirmPassword.SetCaption(QStringLiteral("Confirm New Password:"));
    // Both boxes share one limit, so a password that fits the first can also be confirmed in full.
    txtNewPassword.SetMaxLength(giPASSWORD_MAX_LENGTH);
    txtConfirmPassword.SetMaxLength(giPASSWORD_MAX_LENGTH);
    txtNewPassword.SetPasswordChar(QStringLiteral("*"));
    txtConfirmPassword.SetPasswordChar(QStringLiteral("*"));
    fraPermissions.SetCaption(QStringLiteral("Permissions"));
    chkAdministrator.SetCaption(QStringLiteral("Administrator:"));
    chkSystemConfigs.SetCaption(QStringLiteral("System Configs:"));
    chkTelecineSetups.SetCaption(QStringLiteral("Telecine Setups:"));
    chkProjectConfigs.SetCaption(QStringLiteral("Project Configs:"));
    chkProjectOwner.SetCaption(QStringLiteral("Project Owner:"));
    chkEditEvents.SetCaption(QStringLiteral("Edit Event Data:"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    // Stays off until txtUserID_Change finds more than blanks in the ID box.
    btnOK.SetEnabled(false);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);

    // Each handler keeps its own copy of the pointer, since the loop variable does not outlive the
    // loop.
    for (controls::TextBox* box : {&txtUserID, &txtName, &txtNewPassword, &txtConfirmPassword})
        box->GotFocus = [box] { SelectAllText(*box); };
    Load = [this] { Form_Load(); };
    txtUserID.Change = [this] { txtUserID_Change(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] {
        // For a new user, "2" ends the list's add loop without a save.
        result = QStringLiteral("2");
        Hide();
    };
}

void frmSecurityDetail::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        if (gbAddNew) {
            SetCaption(QStringLiteral("Add User"));
            // The box starts empty, so any OK counts as a new password.
            openingNewPassword = kPasswordPlaceholder;
        } else {
            SetCaption(QStringLiteral("Edit User"));
            dao::Recordset& rs = list_.Users();
            txtName.SetText(rs["Name"].toString());
            txtUserID.SetText(rs["User ID"].toString());
            // Read back from the box and not from the record, so OK later compares with exactly
            // what the box held at the start.
            openingId = txtUserID.Text();
            permission = static_cast<int16_t>(rs["Permission"].toInt());
            const PermissionBoxes boxes = PermissionBoxesOf(permission);
            // The administrator's own box is ticked and locked whatever the stored bits say, so
            // saving this user writes the right back.
            if (openingId.trimmed().compare(gsADMIN_USER_ID, Qt::CaseInsensitive) == 0) {
                chkAdministrator.SetValue(controls::vbChecked);
                chkAdministrator.SetEnabled(false);
            } else {
                chkAdministrator.SetValue(Ticked(boxes.administrator));
            }
            // These five boxes follow the stored bits for every user, the administrator included,
            // and stay changeable.
            chkSystemConfigs.SetValue(Ticked(boxes.systemConfigs));
            chkTelecineSetups.SetValue(Ticked(boxes.telecineSetups));
            chkProjectConfigs.SetValue(Ticked(boxes.projectConfigs));
            chkProjectOwner.SetValue(Ticked(boxes.projectOwner));
            chkEditEvents.SetValue(Ticked(boxes.editEvents));
            // The box and openingNewPassword get the same constant, so an untouched box compares
            // equal and the stored password stays.
            txtNewPassword.SetText(kPasswordPlaceholder);
            openingNewPassword = kPasswordPlaceholder;
            // An empty confirmation does not get in the way of an untouched password, because
            // CheckPasswordEdit returns Keep before it looks at this box.
            txtConfirmPassword.SetText(QString());
        }
        CenterOverForm(*this, list_);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), kModule, QStringLiteral("Form_load"),
                    e);
    }
}

void frmSecurityDetail::txtUserID_Change() {
    // Blanks alone do not enable OK; which characters are allowed is tested only when OK is
    // pressed.
    btnOK.SetEnabled(!txtUserID.Text().trimmed().isEmpty());
}

void frmSecurityDetail::btnOK_Click() {
    try {
        // The ID names the user's settings file, so only letters, digits and "_" are taken.
        if (!IsValidUserID(NormaliseUserID(txtUserID.Text()))) {
            MsgDialog(QStringLiteral("A user ID may contain only letters, digits and \"_\"."), vbExclamation,
                      QStringLiteral("Data Validation Error"));
            TrySetFocus(txtUserID);
            return;
        }
        // The ID goes in as typed, not normalised: "BOB" retyped as "bob" with the placeholder
        // left in place gives IdChangedNoNewPassword, and the user has to enter a password again.
        switch (CheckPasswordEdit(txtUserID.Text(), openingId, txtNewPassword.Text(), openingNewPassword,
                                  txtConfirmPassword.Text())) {
        case PasswordEdit::IdChangedNoNewPassword:
            MsgDialog(QStringLiteral("UserID has changed.  Please re-enter the new password and confirm it."));
            TrySetFocus(txtNewPassword);
            return;
        case PasswordEdit::ConfirmationFailed:
            MsgDialog(QStringLiteral("Password confirmation has failed.  Please re-enter the new password."));
            TrySetFocus(txtNewPassword);
            return;
        case PasswordEdit::ChangeToBlank:
            // No is the default button, so Enter alone does not set a blank password.
            if (MsgDialog(QStringLiteral("New password is blank.  Do you want a blank password?"),
                          vbYesNo + vbInformation + vbDefaultButton2, Caption()) != vbYes) {
                TrySetFocus(txtNewPassword);
                return;
            }
            passwordChanges = true;
            break;
        case PasswordEdit::Change:
            passwordChanges = true;
            break;
        case PasswordEdit::Keep:
            // Set explicitly, since an earlier OK whose save failed may have left it true.
            passwordChanges = false;
            break;
        }
        // The value is built from the ticks alone; the permission read in Form_Load is replaced,
        // not merged.
        PermissionBoxes boxes;
        boxes.administrator = IsTicked(chkAdministrator);
        boxes.systemConfigs = IsTicked(chkSystemConfigs);
        boxes.telecineSetups = IsTicked(chkTelecineSetups);
        boxes.projectConfigs = IsTicked(chkProjectConfigs);
        boxes.projectOwner = IsTicked(chkProjectOwner);
        boxes.editEvents = IsTicked(chkEditEvents);
        // Has to be set before SaveUser runs, which reads it from this dialog and not from the
        // boxes.
        permission = PermissionValue(boxes);
        // A failed save keeps the editor open with what was typed (the list has reported the error).
        if (!gbAddNew && !list_.SaveUser(false)) return;
        // For an existing user this is reached only after a successful save; for a new one it asks
        // the list to save.
        result = QStringLiteral("1");
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving."), QString(), kModule, QStringLiteral("btnOK_click"), e);
        // An exception closes the dialog as cancelled, so the add loop does not go on to save.
        result = QStringLiteral("2");
        Hide();
    }
}

} // namespace strovel
