#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// Selects the whole text of a box (as entering it does).
inline void SelectWholeText(controls::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

// Moves the focus to a control when it can take it (a window not on screen yet cannot).
inline void TrySetFocus(controls::Control& control) {
    if (control.CanFocus()) control.SetFocus();
}

} // namespace strovel
