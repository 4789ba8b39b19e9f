#pragma once

#include <exception>

namespace strovel {

// Runs one step of a procedure whose steps may each fail on their own, without a message, while
// the procedure goes on with the next (loads that copy a row into many controls, list refills).
template <class F> void TryStep(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Whether the main window's Capture toolbar button is down (capture mode).
bool CaptureModeOn();

} // namespace strovel
