#pragma once

// Helpers the version steps share.

#include <QDir>
#include <QString>
#include <QVariant>

#include "database/schemachange.h"
#include "foundation/logging.h"
#include "platform/paths.h"
#include "platform/dao/dao.h"

namespace strovel::convert {

// One pass over a table in stored order: each row is edited, given its values by `set` and saved, changed or not.
template <typename Set> void EditEveryRow(dao::Database& db, const QString& table, Set set) {
    dao::Recordset rows = db.OpenRecordset(table, dao::dbOpenTable);
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        set(rows);
        rows.Update();
    }
    rows.Close();
}

// The same pass that edits and saves only the rows `change` returns true for.
template <typename Change> void EditRowsWhere(dao::Database& db, const QString& table, Change change) {
    dao::Recordset rows = db.OpenRecordset(table, dao::dbOpenTable);
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        if (change(rows))
            rows.Update();
        else
            rows.CancelUpdate();
    }
    rows.Close();
}

// Edits the first row of a table (stored order) and saves it; a table without rows raises.
template <typename Set> void EditFirstRow(dao::Database& db, const QString& table, Set set) {
    dao::Recordset rows = db.OpenRecordset(table, dao::dbOpenTable);
    if (rows.Eof()) dao::Raise(dao::errNoCurrentRecord);
    rows.Edit();
    set(rows);
    rows.Update();
    rows.Close();
}

inline bool AddText(dao::Database& db, const QString& table, const QString& field, int size) {
    return AddField(db, table, field, kTextFieldType, size);
}

// A field's value compared with a literal exactly (letter case counts); Null equals nothing.
inline bool Is(const QVariant& value, const char* literal) {
    return !value.isNull() && value.toString() == QLatin1String(literal);
}

// A Yes/No, number or text field as a whole number (Null as 0).
inline int Number(const QVariant& value) {
    return value.isNull() ? 0 : value.toInt();
}

// Gives a text field a new size: the field is renamed, made anew and given back its values (each row, or only
// the first), and the renamed one dropped. A table without the field is left alone.
inline void ResizeText(dao::Database& db, const QString& table, const QString& field, int size,
                       bool firstRowOnly = false) {
    const QString old = QStringLiteral("Old ") + field;
    if (!ModifyFieldName(db, table, field, old, false)) return;
    AddText(db, table, field, size);
    const auto copy = [&](dao::Recordset& row) { row.SetField(field, row[old]); };
    if (firstRowOnly)
        EditFirstRow(db, table, copy);
    else
        EditEveryRow(db, table, copy);
    DeleteField(db, table, old);
}

// The downconverter's parameter folder: the HDZ folder of the program folder, ending in "/". A path longer than
// the field's `size` characters cannot be stored: the field gets "" and the log a W line.
inline QString HdzParameterFolder(int size, const QString& procedure) {
    const QString folder = QDir(ProgramFolder()).filePath(QStringLiteral("HDZ")) + u'/';
    if (folder.size() <= size) return folder;
    LogWarning(QStringLiteral("modConvert"), procedure,
               QStringLiteral("The program folder is too long for [HDZ Parameter File], which is left empty: ") +
                   folder);
    return QString("");
}

} // namespace strovel::convert
