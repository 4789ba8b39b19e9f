#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// The start-up picture with the program's version. Shown modeless without owner while start-up runs
// (no OK button then, as the program INI is not known yet) and modally from the daily-roll import
// window's "&About" (with its OK button).
class frmSplash : public controls::Form {
public:
    controls::Label Image1{*this, "Image1"};
    controls::Label lblVersion{*this, "lblVersion"};
    controls::CommandButton btnOK{*this, "btnOK"};

    frmSplash();

private:
    void Form_Load();
};

} // namespace strovel
