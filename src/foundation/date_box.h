#pragma once

#include <QString>

#include "platform/controls/controls.h"

namespace strovel {

// The refusal of a typed text that is no date, naming the form to type dates in:
// "\"13/45/2024\" is not a valid date.\nPlease enter dates as mm/dd/yyyy."
QString NotADateMessage(const QString& typed);

// A date box's text checked as it is taken: an empty box takes no date; a date stays, six or eight digits being
// rewritten in the short date form. A text that is no date is refused with the message (title "Data Validation
// Error") and the focus goes back into the box, its text kept; false then.
bool DateBoxTaken(controls::TextBox& box);

} // namespace strovel
