/*
 * Gives callers the project row ready for changes and replaces database files by copying.
 */
#include "shell/shell_steps.h"

#include "database/dbfiles.h"
#include "platform/error.h"

#include <QFile>

namespace strovel {

dao::Recordset EditProjectRow() {
    dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("Project"), dao::dbOpenDynaset);
    if (rs.Eof())
        rs.AddNew();
    else
        rs.Edit();
    // The row is still in edit or add mode; the caller has to set its fields and call Update, or
    // the changes are lost.
    return rs;
}

void CopyDatabaseFile(const QString& source, const QString& target, const QString& procedure) {
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    if (QFile::exists(target) && !QFile::remove(target))
        throw StrovelError(70, QStringLiteral("Permission denied: ") + target, procedure);
    if (!QFile::copy(source, target))
        throw StrovelError(75, QStringLiteral("Path/File access error: ") + target, procedure);
    // A copy takes over the source's permissions, and a read-only master would otherwise give a
    // read-only project.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace strovel
