#pragma once

#include "foundation/skip_on_error.h"
#include <utility>

namespace strovel {

// Whether the main window's Capture toolbar button is down (capture mode).
bool CaptureModeOn();

} // namespace strovel
