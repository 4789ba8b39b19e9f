#pragma once

namespace strovel {

// Installs the head-offset calibration windows (the learning wizards and the adjust windows) as the
// table windows' hooks.
void InstallCalibrationWindows();

} // namespace strovel
