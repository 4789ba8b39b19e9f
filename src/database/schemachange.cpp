/*
 * Gives the conversions their backup copy and their changes to tables and fields. Each schema
 * change reads the current definition first and returns False when there is nothing to do, so
 * False covers both "no change needed" and "failed"; the error report tells the two apart.
 * Exceptions end in the function that met them, and nothing here undoes an earlier change.
 */
#include "database/schemachange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/errors.h"
#include "foundation/textutil.h"
#include "platform/error.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");

// The table's field of exactly this name, or nullptr.
const dao::Field* ExactField(const dao::TableDef& table, const QString& name) {
    // The pointer leads into the given table definition and must not outlive it; the callers here
    // only test it for nullptr.
    for (const dao::Field& field : table.Fields)
        if (field.Name == name) return &field;
    return nullptr;
}

} // namespace

QString BackupFileName(const QString& path, int number) {
    return FileNameOfPath(path, true) + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')) + u'_' +
           FileExtension(path) + QStringLiteral(".bak");
}

QString MakeBackup(const QString& path) {
    try {
        const QString folder = FolderOfPath(path);
        // The first gap is taken: with 000 and 002 present the next copy becomes 001, so the
        // numbers do not show the age of the backups.
        for (int number = 0; number <= 999; ++number) {
            const QString name = BackupFileName(path, number);
            if (QFileInfo::exists(folder + name)) continue;
            // QFile::copy reports failure by its result and does not overwrite an existing file.
            // Throwing here brings the failure to the handler below, which reports it.
            if (!QFile::copy(path, folder + name))
                throw StrovelError(75, QStringLiteral("Path/File access error"), kModule);
            return name;
        }
        return QString();
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error making backup file of ") + path, QString(), kModule,
                    QStringLiteral("MakeBackup"), error);
        return QString();
    }
}

bool AddTable(dao::Database& db, const QString& table) {
    try {
        for (const QString& name : db.TableNames())
            if (name == table) return false;
        dao::TableDef definition;
        definition.Name = table;
        // DAO does not append a table without fields, so a placeholder field goes in with the new
        // table.
        definition.Fields.push_back(dao::CreateField(QStringLiteral("Dummy"), dao::dbText, 2));
        db.AppendTable(definition);
        return true;
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error adding new table ") + table, QString(), kModule, QStringLiteral("AddTable"),
                    error);
        return false;
    }
}

bool AddField(dao::Database& db, const QString& table, const QString& field, int type, int size, bool allowZeroLength,
              int attributes) {
    try {
        if (ExactField(db.TableDefs(table), field)) return false;
        // Code 16 is this module's own and is not passed on to DAO: the field is created as a
        // Long, and the attribute set below makes it count.
        dao::Field definition = dao::CreateField(field, type == kAutoNumberFieldType ? dao::dbLong : type, size);
        // The caller's attributes are set first because the AutoNumber case then replaces them,
        // whereas a text field keeps them.
        definition.Attributes = attributes;
        if (type == dao::dbText)
            definition.AllowZeroLength = allowZeroLength;
        else if (type == kAutoNumberFieldType)
            definition.Attributes = dao::dbAutoIncrField;
        db.AppendField(table, definition);
        return true;
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error adding new field ") + field, QString(), kModule, QStringLiteral("AddField"),
                    error);
        return false;
    }
}

bool ModifyFieldName(dao::Database& db, const QString& table, const QString& oldName, const QString& newName,
                     bool report) {
    try {
        if (ExactField(db.TableDefs(table), oldName)) {
            db.RenameField(table, oldName, newName);
            return true;
        }
        // Raised inside the try on purpose, so a missing field is reported by the same handler as
        // a failed rename. Without the flag both end in a silent False.
        if (report) dao::Raise(dao::errItemNotFound);
        return false;
    } catch (const std::exception& error) {
        if (report)
            ReportError(QStringLiteral("Error modifying field name ") + oldName, QString(), kModule,
                        QStringLiteral("ModifyFieldName"), error);
        return false;
    }
}

bool DeleteField(dao::Database& db, const QString& table, const QString& field) {
    try {
        if (!ExactField(db.TableDefs(table), field)) return false;
        db.DeleteField(table, field);
        return true;
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error deleting field ") + field, QString(), kModule, QStringLiteral("DeleteField"),
                    error);
        return false;
    }
}

} // namespace strovel
