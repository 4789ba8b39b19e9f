#pragma once

#include "platform/controls/controls.h"

namespace strovel {

class frmVTRoll;

// The VT roll editor ("Add VT Roll", "Edit VT Roll"). Its Tag tells the list the result: "1" OK,
// "2" Cancel or a failed OK. Editing saves on OK through the list's SaveVTRoll; adding only collects.
class frmVTRollDetail : public controls::Form {
public:
    explicit frmVTRollDetail(frmVTRoll& list);

    controls::Label lblVTRoll{*this, "lblVTRoll"};
    controls::TextBox txtVTRoll{*this, "txtVTRoll"};
    controls::Label lblDescription{*this, "lblDescription"};
    controls::TextBox txtDescription{*this, "txtDescription"};
    controls::Label lblTransferDate{*this, "lblTransferDate"};
    controls::TextBox txtTransferDate{*this, "txtTransferDate"};
    controls::Label lblUserID{*this, "lblUserID"};
    controls::TextBox txtUserID{*this, "txtUserID"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

private:
    void Form_Load();
    void LoadVTRollFields();
    void ProposeVTRoll();
    void btnOK_Click();

    frmVTRoll& list_;
};

} // namespace strovel
