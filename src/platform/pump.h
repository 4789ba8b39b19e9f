#pragma once

#include <functional>

namespace strovel {

// Lets pending events run once (the original's DoEvents).
void PumpEvents();

// Lets pending events run once but the operator's input and the sockets: the windows are painted, and what the
// operator makes meanwhile waits, in order, until events run again.
void PaintOnly();

// Pumps events until the condition holds or the time is up; says whether it held.
// Used for bounded waits; never a fixed sleep.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace strovel
