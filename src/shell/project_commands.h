#pragma once

// What the main window's menus and toolbar ask of the projects and their windows.

#include <QString>

namespace strovel {

// Menu and toolbar actions that belong to the projects and their windows.
enum class ProjectCommand {
    New,
    Open,
    Close,
    SaveAs,
    NewDaily,
    OpenDaily,
    CloseDaily,
    ImportDaily,
    Information,
    Configuration,
    VTRolls,
    EventLog,
    Production,
    ColourDecisions,
    Options,
};
void RunProjectCommand(ProjectCommand command);
// A recent-project entry of the File menu (0 to 8).
void OpenRecentProject(int index);
// The Encoder status window: shown (brought to the front) or unloaded.
void ShowStatusWindow(bool show);

} // namespace strovel
