#pragma once

#include "foundation/skip_on_error.h"
#include <utility>

namespace strovel {

// Whether the main window's Capture toolbar button is down (capture mode).
bool CaptureModeOn();
// The operator answered capture's "Stop capturing events?" with Cancel (go on capturing), also when
// capture ended by itself while the question was open; set by each stop, read by whoever asked for it.
inline bool gbCaptureStopDeclined = false;

} // namespace strovel
