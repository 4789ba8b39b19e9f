#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// The Debug Logging window: choose the log level, or open the log in the text editor.
class frmSetLogLevel : public controls::Form {
public:
    controls::Label lblLogLevel{*this, "lblLogLevel"};
    controls::ComboBox cmbNewLog{*this, "cmbNewLog"};
    controls::CommandButton btnView{*this, "btnView"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    frmSetLogLevel();

private:
    void Form_Load();
    void btnOK_Click();
    void btnView_Click();

    int16_t levelAtLoad_ = 0;
};

} // namespace strovel
