#pragma once

#include "platform/controls/controls.h"

#include <cstdint>

namespace strovel {

class frmSecurity;

// The user editor: one user's ID, name, password and permission boxes. Shown modally by the user
// list (gbAddNew tells add from edit); OK when editing saves through the list's SaveUser.
class frmSecurityDetail : public controls::Form {
public:
    explicit frmSecurityDetail(frmSecurity& list);

    controls::Label lblUserID{*this, "lblUserID"};
    controls::TextBox txtUserID{*this, "txtUserID"};
    controls::Label lblName{*this, "lblName"};
    controls::TextBox txtName{*this, "txtName"};
    controls::Frame fraPassword{*this, "fraPassword"};
    controls::Label lblNewPassword{*this, "lblNewPassword", &fraPassword};
    controls::TextBox txtNewPassword{*this, "txtNewPassword", &fraPassword};
    controls::Label lblConfirmPassword{*this, "lblConfirmPassword", &fraPassword};
    controls::TextBox txtConfirmPassword{*this, "txtConfirmPassword", &fraPassword};
    controls::Frame fraPermissions{*this, "fraPermissions"};
    controls::CheckBox chkAdministrator{*this, "chkAdministrator", &fraPermissions};
    controls::CheckBox chkSystemConfigs{*this, "chkSystemConfigs", &fraPermissions};
    controls::CheckBox chkTelecineSetups{*this, "chkTelecineSetups", &fraPermissions};
    controls::CheckBox chkProjectConfigs{*this, "chkProjectConfigs", &fraPermissions};
    controls::CheckBox chkProjectOwner{*this, "chkProjectOwner", &fraPermissions};
    controls::CheckBox chkEditEvents{*this, "chkEditEvents", &fraPermissions};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    // The text that stands in the new-password box for "leave the stored password as it is".
    static inline const QString kPasswordPlaceholder = QStringLiteral("7k5m9p6q");

    // The editor's working state, read by SaveUser and by the list after the editor returns.
    QString openingId;
    QString openingNewPassword;
    bool passwordChanges = false;
    int16_t permission = 0;
    QString result; // "1" OK, "2" Cancel

private:
    void Form_Load();
    void btnOK_Click();
    void txtUserID_Change();

    frmSecurity& list_;
};

} // namespace strovel
