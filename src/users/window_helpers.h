#pragma once

#include "foundation/formposition.h"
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

// Centres a window on the screen.
inline void CenterWindow(controls::Form& form) {
    const QPoint topLeft = CenteredTopLeft(form.Width(), form.Height(), std::nullopt, ScreenTwips());
    form.Move(topLeft.x(), topLeft.y());
}

} // namespace strovel
