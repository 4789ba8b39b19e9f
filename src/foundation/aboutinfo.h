#pragma once

// What the splash window and the about box tell: the program's version, the versions of the system
// database and of the KeyKode manufacturer database, and the start of the system-information program.

#include <QString>

#include "platform/dao/dao.h"

namespace strovel {

// The product title shown in captions.
inline const QString gsPRODUCT_TITLE = QStringLiteral("Tessan Strovel");

// The program's name: the caption of a message without a title, the program INI's name ("Strovel.ini")
// and the first word of the log's command-line and end lines.
QString ExecutableName();

// "major.minor.revision" with the revision as three digits (3.2.005).
QString ProgramVersionText(int major, int minor, int revision);
// The running program's version in that form.
QString ProgramVersionText();

// [Database Version] of the last [General] row in the order of its index PrimaryKey.
// Errors pass to the caller.
QString SystemDatabaseVersion(dao::Database& systemDb);

// [Database Version] of the last [General] row, in stored order, of the KeyKode manufacturer database at
// the path, opened read-only in the workspace and closed again. Errors pass to the caller.
QString KeyKodeDatabaseVersion(dao::Workspace& workspace, const QString& path);

// The about box's three version lines.
QString AboutVersionLines(const QString& programVersion, const QString& systemVersion, const QString& kkidVersion);

// Starts the system-information program named in the registry; when there is none, or it cannot be
// started, logs why (module `module`) and tells the user "System Information Is Unavailable At This Time".
void StartSysInfo(const QString& module);

} // namespace strovel
