#pragma once

// The steps of the start that its two halves share.

#include <cstdint>
#include <functional>

namespace strovel {

class frmSplash;

// Runs one step of the start: an unexpected error is reported ("Unexpected error ErrMain") and the
// start goes on with the next step.
void RunStartStep(const std::function<void()>& step);

// Environment, log, settings files, databases, login, database checks and the warning switches.
void StartUp(frmSplash& splash);
// Main window, menu ticks, recent list, trace ring, tables, device link and the first broadcast.
void StartMainWindow(frmSplash& splash);
// The link part of the start: port scan (ending the program without any way to reach a unit),
// current device, link or the options window, firmware check, "Select", front-panel settings.
void StartDeviceLink();
// Broadcast block 0 and "Broadcasting": the unit's stream starts.
void StartBroadcast();
// The number N of the trace ring (N + 1 entries) for the free physical memory and swap in bytes
// (negative when unknown): a 256th of their sum, at most 16384.
int32_t DebugRingEntries(double availPhysical, double availVirtual);
// Releases the single-instance lock (the end of the program).
void ReleaseInstanceLock();

} // namespace strovel
