#pragma once

// The conversions of project and daily-roll files (module modConvert), and the device-table repair the user
// database's conversion calls.

#include <QString>
#include <vector>

#include "database/convert/conversion.h"

namespace strovel {

// [Audio Tracks] as the conversions create it: the master's width, which holds the four digits "1234".
inline constexpr int kAudioTracksSize = 50;

// Brings a project file (or the master project) to the current layout, asking first; true when it may be used.
bool Update_PROJECT(const QString& path);
// The same for a daily-roll file (or the master daily file).
bool Update_DAILY(const QString& path);

// The ladders, for the conversions and their tests.
std::vector<ConversionStep> ProjectConversionSteps();
std::vector<ConversionStep> DailyConversionSteps();

// Repairs [Devices] of gdbUser inside its caller's transaction: drops rows without a serial port and gives the
// rows of four known model names their model code (and three of them their active flag). Errors reach the caller.
void FixDevices();

// Installs the conversions into the shell: the user database's at start-up, the project and daily-roll ones before
// it opens or copies such a file.
void InstallFileConversions();

} // namespace strovel
