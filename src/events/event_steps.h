#pragma once

#include "foundation/skip_on_error.h"
#include <exception>
#include <utility>

namespace strovel {

// Runs one step of a procedure whose steps may each fail on their own, without a message, while
// the procedure goes on with the next (loads that copy a row into many controls, list refills).
template <class F> void TryStep(F&& step) {
    SkipOnError(std::forward<F>(step));
}

// Whether the main window's Capture toolbar button is down (capture mode).
bool CaptureModeOn();

} // namespace strovel
