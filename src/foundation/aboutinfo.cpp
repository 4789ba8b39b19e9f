/*
 * Collects version texts from build constants and two databases, and starts an external
 * information program found through the registry. The database functions share LastVersion, which
 * reads the last row and closes the recordset it was given. They let errors through to the caller,
 * whereas StartSysInfo turns every failure into one message to the user.
 */
#include "foundation/aboutinfo.h"

#include <QFileInfo>
#include <QProcess>

#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/regvalues.h"
#include "platform/prompts.h"
#include "strovel_version.h"

namespace strovel {

QString ExecutableName() {
    return QStringLiteral("Strovel");
}

namespace {

// A registry value as text: a text as it is, a number as upper-case hexadecimal; "" when the key or the
// value is missing.
QString RegistryText(RegistryRoot root, const QString& keyPath, const QString& valueName) {
    QVariant value;
    if (!QueryValue(root, keyPath, valueName, value) || !value.isValid()) return QString();
    // The cast to unsigned keeps a minus sign out of the text: 31 becomes "1F" and -1 becomes
    // "FFFFFFFF".
    if (value.typeId() == QMetaType::Int) return QString::number(uint32_t(value.toInt()), 16).toUpper();
    return value.toString();
}

QString LastVersion(dao::Recordset& rs) {
    rs.MoveLast();
    const QString version = rs[QStringLiteral("Database Version")].toString();
    rs.Close();
    return version;
}

} // namespace

QString ProgramVersionText(int major, int minor, int revision) {
    // The field width of 3 only pads: revision 5 gives "005", while 1234 would keep its four
    // digits.
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision, 3, 10, QLatin1Char('0'));
}

QString ProgramVersionText() {
    return ProgramVersionText(STROVEL_VERSION_MAJOR, STROVEL_VERSION_MINOR, STROVEL_VERSION_PATCH);
}

QString SystemDatabaseVersion(dao::Database& systemDb) {
    dao::Recordset rs = systemDb.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
    // The index has to be set before LastVersion moves to the last row, since it decides which row
    // that is. The database itself stays open for the caller.
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    return LastVersion(rs);
}

QString KeyKodeDatabaseVersion(dao::Workspace& workspace, const QString& path) {
    dao::Database db = workspace.OpenDatabase(path, false, true);
    try {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
        const QString version = LastVersion(rs);
        db.Close();
        return version;
    } catch (...) {
        db.Close();
        throw;
    }
}

QString AboutVersionLines(const QString& programVersion, const QString& systemVersion, const QString& kkidVersion) {
    return QStringLiteral("Release ") + programVersion + QStringLiteral("\nTsanSys Version: ") + systemVersion +
           QStringLiteral("\nKKID Version: ") + kkidVersion;
}

void StartSysInfo(const QString& module) {
    const QString procedure = QStringLiteral("StartSysInfo");
    LogInfo(module, procedure, QString());
    try {
        // The full path is tried first. The folder entry is consulted only when that one is empty,
        // and its file must exist before it is used.
        QString program = RegistryText(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                       QStringLiteral("PATH"));
        if (program.isEmpty()) {
            const QString folder =
                RegistryText(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                             QStringLiteral("MSINFO"));
            if (folder.isEmpty()) {
                LogError(module, procedure, QStringLiteral("System Information Registry Entry Can Not Be Found"));
            } else if (QFileInfo(folder + QStringLiteral("/MSINFO32.EXE")).isFile()) {
                program = folder + QStringLiteral("/MSINFO32.EXE");
            } else {
                LogError(module, procedure, QStringLiteral("System Information File Can Not Be Found"));
            }
        }
        // A successful start is the only way past the message below; an empty path, a failed start
        // and an exception all reach it.
        if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
    } catch (const std::exception&) {
    }
    MsgDialog(QStringLiteral("System Information Is Unavailable At This Time"), vbOKOnly);
}

} // namespace strovel
