#pragma once

// A small dialog for the drawn tests of the control layer: a name box with its label, a check box, and the OK
// (default), Cancel (cancel) and Hold buttons in a row below. Leaving the name box logs it and refuses an
// apostrophe (a message, then the focus back); the check box and the first two buttons log their clicks. A test
// gives other handlers where it needs them.

#include "platform/controls/controls.h"
#include "platform/prompts.h"

#include <QStringList>

namespace strovel::test {

class frmDialog : public controls::Form {
public:
    controls::Label lblName{*this, "lblName"};
    controls::TextBox txtName{*this, "txtName"};
    controls::CheckBox chkKeep{*this, "chkKeep"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::CommandButton btnHold{*this, "btnHold"};
    QStringList log;

    explicit frmDialog(const QString& name = "frmDialog") : Form(name, controls::FormKind::Dialog) {
        lblName.SetCaption("Name:");
        lblName.Move(120, 120, 900, 255);
        txtName.Move(1080, 120, 2400, 315);
        chkKeep.Move(1080, 540, 2400, 315);
        chkKeep.SetCaption("&Keep");
        btnOK.Move(1080, 960, 900, 375);
        btnOK.SetCaption("&OK");
        btnOK.SetDefault(true);
        btnCancel.Move(2040, 960, 900, 375);
        btnCancel.SetCaption("Cancel");
        btnCancel.SetCancel(true);
        btnHold.Move(3000, 960, 900, 375);
        btnHold.SetCaption("Hold");
        Move(0, 0, 4200, 1800);
        txtName.LostFocus = [this] {
            log.push_back("left " + txtName.Text());
            if (!txtName.Text().contains('\'')) return;
            Prompts().messageBox("No apostrophes.", vbExclamation, "Check");
            txtName.SetFocus();
        };
        chkKeep.Click = [this] { log.push_back("keep"); };
        btnOK.Click = [this] { log.push_back("OK"); };
        btnCancel.Click = [this] { log.push_back("Cancel"); };
    }
};

} // namespace strovel::test
