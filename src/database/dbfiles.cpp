/*
 * Joins the program folder with five fixed file names and keeps the results in shared path
 * strings; no file is opened here.
 */
#include "database/dbfiles.h"

#include <QDir>

namespace strovel {

void SetDatabasePaths(const QString& programFolder) {
    const QDir folder(programFolder);
    gsSystemDBPath = folder.filePath(kSystemDBFile);
    gsUserDBPath = folder.filePath(kUserDBFile);
    gsUserMasterDBPath = folder.filePath(kUserMasterDBFile);
    gsMasterProjectPath = folder.filePath(kMasterProjectFile);
    gsMasterDailyPath = folder.filePath(kMasterDailyFile);
}

} // namespace strovel
