#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// Moves the focus to a control when it can take it (a window not on screen yet cannot).
inline void TrySetFocus(controls::Control& control) {
    if (control.CanFocus()) control.SetFocus();
}

} // namespace strovel
