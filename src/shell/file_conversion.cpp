#include "shell/file_conversion.h"

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "database/versions.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");

// The version check that stands in for a conversion: true for a file at (or above) the version.
bool CheckCurrentVersion(const QString& path, const QString& current, const QString& what, const QString& procedure,
                         bool checkWindows) {
    dao::Database db;
    try {
        db = gwsMain.OpenDatabase(path);
        dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
        const QString version = NormalizeVersion(general[QStringLiteral("Database Version")]);
        general.Close();
        if (IsOlderVersion(version, current)) {
            db.Close();
            LogWarning(kModule, procedure,
                       path + QStringLiteral(" Ver: ") + version + QStringLiteral(" not converted"));
            MsgDialog(what + QStringLiteral(" (") + path + QStringLiteral(") is of version ") + version +
                          QStringLiteral(" and needs to be converted to the latest version, which this release "
                                         "of the program cannot do."),
                      vbExclamation, QStringLiteral("Warning"));
            return false;
        }
        const bool usable = !checkWindows || CheckWindows(db, true);
        db.Close();
        return usable;
    } catch (const std::exception& e) {
        if (db.IsOpen()) db.Close();
        ReportError(QStringLiteral("Error converting file ") + path + QStringLiteral("."), QString(), kModule,
                    procedure, e);
        return false;
    }
}

} // namespace

bool ConvertProjectFile(const QString& path) {
    if (gUpdateProject) return gUpdateProject(path);
    return CheckCurrentVersion(path, kProjectDBVersion, QStringLiteral("Project file"),
                               QStringLiteral("Update_PROJECT"), true);
}

bool ConvertDailyFile(const QString& path) {
    if (gUpdateDaily) return gUpdateDaily(path);
    return CheckCurrentVersion(path, kDailyDBVersion, QStringLiteral("Daily roll file"), QStringLiteral("Update_DAILY"),
                               false);
}

} // namespace strovel
