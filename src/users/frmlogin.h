#pragma once

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"
#include "users/login.h"

namespace strovel {

// The login window: the start-up login and the project-owner override login. The caller loads
// it, sets request.mode (and for the override empties the ID box and sets the caption), shows it
// modally and reads request.result afterwards.
class frmLogin : public controls::Form {
public:
    explicit frmLogin(dao::Database userDb);

    controls::Label lblUserID{*this, "lblUserID"};
    controls::TextBox txtUserID{*this, "txtUserID"};
    controls::Label lblPassword{*this, "lblPassword"};
    controls::TextBox txtPassword{*this, "txtPassword"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    LoginRequest request;

private:
    void Form_Load();
    void Form_Activate();
    void btnOK_Click();
    void btnCancel_Click();

    dao::Database userDb_;
};

} // namespace strovel
