#pragma once

// The colour-decision windows share one arrangement of their four frames: Slope, Offset and Power
// with R, G and B fields side by side, then Saturation with its one field.

#include "platform/controls/controls.h"

#include <array>

namespace strovel {

// Places the frames from (left, top), one under the other every `step` twips, with their captions,
// and the fields 1 to 10 (number boxes) with the labels 1 to 9 inside them; gives the top of the Saturation frame.
int LayOutCDLFrames(const std::array<controls::Frame*, 4>& frames, controls::ControlArray<controls::Label>& labels,
                    controls::ControlArray<controls::TextBox>& fields, int left, int top, int step);

} // namespace strovel
