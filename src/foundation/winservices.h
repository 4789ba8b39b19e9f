#pragma once

// Operating-system services the program calls by name (module "modCommon"): the system version text,
// starting a program and waiting for it, special folders, folder creation and test, and the folder
// picker (module "modWindowsCalls").

#include <QString>
#include <QStringList>
#include <cstdint>

namespace strovel {

namespace controls {
class Form;
}

// The system version text "platform.major.minor". Fixed at "2.6.2", so that start-up takes the common
// application-data folder as on the systems of that version and later.
QString GetWindowsVersion();

// Window styles of a started program (the platform shows the program as it chooses).
inline constexpr int vbHide = 0;
inline constexpr int vbNormalFocus = 1;

// Starts the program with its arguments (never through a shell), lets waiting events run once, then waits
// until it ends or `timeoutMs` passes (-1: no limit). A program that cannot start is reported as
// "Error starting task " and the command. A program still running at the time-out goes on running.
void RunAndWait(const QString& program, const QStringList& arguments, int windowStyle, int32_t timeoutMs);

// Special-folder numbers the program uses.
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_DRIVES = 17;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_COMMON_APPDATA = 35;

// The folder's path ending in "/", or "" for a number without a folder on this system.
QString GetSpecialFolder(int folder);

// Creates one folder (its parent must exist); a failure, an existing folder included, is reported as
// "Error creating folder " and the path.
void CreateFolder(const QString& path);

// Whether the folder exists.
bool FolderExists(const QString& path);

// The folder picker through the prompt service: opens at the initial folder, else at the root when that
// is an existing folder. An empty title gives "Select A Directory". Returns the chosen folder, "" when
// cancelled. The picker offers folders only, also when files are asked for.
QString BrowseForFolder(const QString& title, const QString& rootFolder, const QString& initialFolder,
                        controls::Form* owner = nullptr, bool includeFiles = false);

} // namespace strovel
