#pragma once

namespace strovel {

// Daily-roll files: at most one open (gsDailyFile, gdbDaily), independent of the project. New and
// Open ask for the file in the folder of program INI [Directories] DailyDir, close the open file
// first and remember the chosen file's folder there.
void NewDailyFile();
void OpenDailyFile();
// Every step runs: the file closed, the production windows unloaded, the daily menu items off.
void CloseDailyFile();
// The daily-roll production window on the open daily-roll file, else the single-take one.
void ShowProductionWindow();

// The open project's configuration in the configuration editor, shown modally between "Select"
// and "Broadcasting", so the unit's stream and capture stop while it is open.
void ShowProjectConfiguration();

} // namespace strovel
