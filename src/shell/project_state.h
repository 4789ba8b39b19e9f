#pragma once

// State of the open project and daily-roll file that the shell keeps and other parts read. The
// paths and database handles themselves are in database/dbfiles.h (gsProjectFile, gdbProject,
// gsDailyFile, gdbDaily).

#include <QString>

namespace strovel {

// The default folder of project files (program INI [Directories] ProjectDir), set at start-up.
inline QString gsProjectDir;

// True while NewProject opens the freshly copied file: the project information window and the
// configuration editor offer the new project's default configuration.
inline bool gbNewProject = false;
// The configuration chosen for a new project in the project information window ("" on Cancel).
inline QString gsNewProjectConfig;
// Set by the configuration download when it sent the open project's configuration; cleared on close.
inline bool gbProjectConfigSent = false;
// What the configuration editor shows: the open project's own configuration, not a system
// configuration being added.
inline bool gbProjectConfig = false;
inline bool gbAddConfig = false;

// The open project's [Project Tag] (four upper-case hexadecimal digits) and owner ([User ID]).
inline QString gsProjectTag;
inline QString gsProjectOwner;

// The main window's caption without a project, and the kind word of the project dialogs.
inline const QString kProgramTitle = QStringLiteral("Tessan Strovel");
// File filters of project and daily-roll files.
inline const QString kProjectFilter = QStringLiteral("Tessan Project (*.tsn)|*.tsn|All Files (*.*)|*.*");
inline const QString kDailyFilter = QStringLiteral("Tessan Daily File (*.dly)|*.dly|All Files (*.*)|*.*");

} // namespace strovel
