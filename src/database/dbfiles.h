#pragma once

// The database files of the system, their paths and the open databases.
//
//   TsanSys.mdb   the system database (lists, templates, limits, staging tables); at least
//                 "0003.0002.0004", never converted; the program writes only its version stamp,
//                 its staging tables and the index WindName of its [Character Windows]
//   TsanUser.mdb  the user database, made from TsanUsrM.mdb when missing; converted at start-up
//   TsanUsrM.mdb  master of the user database, only ever copied
//   MastProj.mdb  master project file, converted and copied for a new project and the report scratch
//   *.tsn         project files; tempproj.tsn is the report scratch file in the program folder
//   MastDly.mdb   master daily-roll file, converted and copied for a new daily roll
//   *.dly         daily-roll files
//   KKID.MDB      the KeyKode manufacturer table, read at start-up and shown in the about box

#include <QString>

#include "platform/dao/dao.h"

namespace strovel {

inline const QString kSystemDBFile = QStringLiteral("TsanSys.mdb");
inline const QString kUserDBFile = QStringLiteral("TsanUser.mdb");
inline const QString kUserMasterDBFile = QStringLiteral("TsanUsrM.mdb");
inline const QString kMasterProjectFile = QStringLiteral("MastProj.mdb");
inline const QString kMasterDailyFile = QStringLiteral("MastDly.mdb");
inline const QString kKeyKodeIDFile = QStringLiteral("KKID.MDB");
inline const QString kReportProjectFile = QStringLiteral("tempproj.tsn");

// Paths of the files in the program folder, formed once at start-up.
inline QString gsSystemDBPath;
inline QString gsUserDBPath;
inline QString gsUserMasterDBPath;
inline QString gsMasterProjectPath;
inline QString gsMasterDailyPath;
// The open project file and daily-roll file ("" while none is open).
inline QString gsProjectFile;
inline QString gsDailyFile;

// The workspace every database is opened in, and the open databases.
inline dao::Workspace gwsMain;
inline dao::Database gdbSystem;
inline dao::Database gdbUser;
inline dao::Database gdbProject;
inline dao::Database gdbDaily;

// Forms the paths of the program folder's files: the folder, a separator and the file name.
void SetDatabasePaths(const QString& programFolder);

} // namespace strovel
