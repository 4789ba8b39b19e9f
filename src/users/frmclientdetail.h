#pragma once

#include "platform/controls/controls.h"

namespace strovel {

class frmClient;

// The client editor: one client's name, default configuration and contact data. Shown modally by
// the client list (gbAddNew tells add from edit); OK when editing saves through SaveClient.
class frmClientDetail : public controls::Form {
public:
    explicit frmClientDetail(frmClient& list);

    controls::Label lblName{*this, "lblName"};
    controls::TextBox txtName{*this, "txtName"};
    controls::Label lblConfigName{*this, "lblConfigName"};
    controls::ComboBox cmbConfigName{*this, "cmbConfigName"};
    controls::Label lblContact{*this, "lblContact"};
    controls::TextBox txtContact{*this, "txtContact"};
    controls::Label lblAddress{*this, "lblAddress"};
    controls::TextBox txtAddress{*this, "txtAddress"};
    controls::Label lblPhone{*this, "lblPhone"};
    controls::TextBox txtPhone{*this, "txtPhone"};
    controls::Label lblFax{*this, "lblFax"};
    controls::TextBox txtFax{*this, "txtFax"};
    controls::Label lblComments{*this, "lblComments"};
    controls::TextBox txtComments{*this, "txtComments"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    QString result; // "1" OK, "2" Cancel

private:
    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();
    void SelectConfiguration(const QString& name);
    // Says so and returns true when the name holds an apostrophe.
    bool RefuseApostrophe();

    frmClient& list_;
};

} // namespace strovel
