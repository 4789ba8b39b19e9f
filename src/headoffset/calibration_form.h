#pragma once

// What the learning wizards and the adjust windows share: their caption, the offset box's text,
// the status query and the cancel results.

#include <QString>
#include <functional>

#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_windows.h"

namespace strovel::controls {
class Form;
class MaskEdBox;
class TextBox;
class Timer;
class UpDown;
} // namespace strovel::controls

namespace strovel::headoffset {

// The results a calibration window leaves in its Tag on Cancel.
inline const QString kKeyKodeCancel = QStringLiteral("-1");
inline const QString kFilmTCCancel = QStringLiteral("-255");

// "<title> - <gauge description>, <rate description>", each part trimmed; a gauge or rate not found
// leaves its part empty.
QString CalibrationWindowCaption(const QString& title, const HeadOffsetRow& row);

// The row's stored offset of the kind: [ARRI Offset] for ARRI, [AATON Offset] for Matrix.
double FilmTCOffsetOf(const HeadOffsetRow& row, FilmTCKind kind);

// The offset as the box shows it: a whole number, or the number as it is stored.
QString OffsetText(double offset);
// Puts a text into a masked offset box, padded with the prompt character to the mask's length;
// a text the mask refuses leaves the box as it was (false).
bool FillOffsetBox(controls::MaskEdBox& box, const QString& text);

// Binds the arrows to an offset box: they follow the box's number (within their range, sending
// nothing) and step from it, `write` putting their value into the box; `changed` runs on every change
// of the box.
void BindOffsetArrows(controls::TextBox& box, controls::UpDown& arrows, std::function<void(const QString&)> write,
                      std::function<void()> changed);

// Centres a calibration window on the screen.
void CenterOnScreen(controls::Form& form);

// Switches a poll timer off and on again, so that its next tick comes a full interval later.
void RestartTimer(controls::Timer& timer);

// Runs each step, going on past a step that fails (the calibration windows report nothing of
// their own).
void RunSteps(std::initializer_list<std::function<void()>> steps);

} // namespace strovel::headoffset
