#pragma once

#include <QString>

namespace strovel {

// The project operations of the File menu and the toolbar. None returns a result: a project is
// open when gsProjectFile is not "" and gdbProject is set. Every open passes through CloseProject.

// Creates a project from the master project under a name the user chooses (a file of that name is
// backed up first when the user agrees to replace it) and opens it as a new project.
void NewProject();
// Opens the file at `path`, or asks for one when `path` is ""; the project already open (or no
// choice) does nothing.
void OpenProject(const QString& path);
// Save Project As: copies the open project under a new name, makes the current user its owner and
// opens the copy.
void SaveProject();
// Closes the open project (saving the desktop first when Tools > Save Desktop on Exit is ticked and
// `saveDesktop` allows it): unloads its windows, closes its database and resets the main window. Every
// step runs. While capturing, capture ends first as Capture > Exit Capture ends it, its questions
// included (unless `endCapture` is false: the program is ending); when the operator keeps capturing,
// nothing is closed and the result is false.
bool CloseProject(bool saveDesktop = true, bool endCapture = true);
// Unloads the project's windows (configuration editor, VT rolls, event log, production, single
// take, colour decisions); the status windows stay.
void CloseAllChildren();

} // namespace strovel
