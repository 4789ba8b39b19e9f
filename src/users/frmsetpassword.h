/*
 * Declares a modal dialog that takes its database when constructed and its user from the global
 * gsUserID, which must be set before the form loads because the caption shows it.
 */
#pragma once

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

namespace strovel {

// Lets the logged-in user change their own password; shown modally, loaded for one use.
class frmSetPassword : public controls::Form {
public:
    explicit frmSetPassword(dao::Database userDb);

    controls::Label lblCurrentPassword{*this, "lblCurrentPassword"};
    controls::TextBox txtCurrentPassword{*this, "txtCurrentPassword"};
    controls::Label lblNewPassword{*this, "lblNewPassword"};
    controls::TextBox txtNewPassword{*this, "txtNewPassword"};
    controls::Label lblConfirmPassword{*this, "lblConfirmPassword"};
    controls::TextBox txtConfirmPassword{*this, "txtConfirmPassword"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

private:
    void Form_Load();
    void btnOK_Click();

    // Held by the form itself, so the lookup and the store in btnOK_Click use the same database.
    dao::Database userDb_;
};

} // namespace strovel
