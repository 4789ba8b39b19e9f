#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// The getting-started prompt that start-up shows after it made the user database from its master copy.
class frmStartHelp : public controls::Form {
public:
    controls::Label Image1{*this, "Image1"};
    controls::Label Label1{*this, "Label1"};
    controls::CheckBox chkLastTime{*this, "chkLastTime"};
    controls::CommandButton btnShowHelp{*this, "btnShowHelp"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    frmStartHelp();

private:
    // Ticked "Don't show this message again": the prompt is not asked for again.
    void RememberChoice();
};

// Start-up's last step: when the program INI [General] GettingStartedHelp reads "YES" in any case, shows the
// prompt modally over the owner. Says whether it was shown.
bool ShowGettingStartedIfAsked(controls::Form* owner);

// Start-up made the user database from its master copy: the prompt is shown at the end of start-up.
void AskForGettingStartedHelp();

} // namespace strovel
