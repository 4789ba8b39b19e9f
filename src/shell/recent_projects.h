#pragma once

#include <QString>
#include <array>

namespace strovel {

class MainWindowControls;

// The nine project files opened most recently, newest first; "" marks an empty slot. Kept in the
// user INI [Recent Projects] "Project0" to "Project8", read at start-up and written at exit.
inline constexpr int kRecentProjects = 9;
inline std::array<QString, kRecentProjects> gaRecentProjects;

// remove False: the open project (gsProjectFile) becomes entry 0, moving the entries above its
// old place (or all of them) down by one. remove True: the entry equal to `path` is taken out and
// the entries below it move up. Letter case counts. The File menu's entries follow.
void UpdateRecentProjectList(const QString& path, bool remove);

// Shows entry i in its File menu item ("&1  " and the path shortened to 40 characters), visible
// when it holds a path; the separator above the entries follows entry 0.
void RefreshRecentProjectEntry(MainWindowControls& w, int index);

// Start-up: reads the list from the user INI and refreshes every entry. Exit: writes it back.
void LoadRecentProjects();
void SaveRecentProjects();

} // namespace strovel
