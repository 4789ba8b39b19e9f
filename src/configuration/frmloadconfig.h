#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// Chooses the name of a stored configuration that fits the current unit; the result is the tag
// ("" when nothing was chosen).
class frmLoadConfig : public controls::Form {
public:
    frmLoadConfig();

    static constexpr char kName[] = "frmLoadConfig";

    controls::Label lblConfigName{*this, "lblConfigName"};
    controls::ComboBox cmbConfigName{*this, "cmbConfigName"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

private:
    void FormLoad();
};

} // namespace strovel
