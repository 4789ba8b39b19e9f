#pragma once

// Helpers the version steps share.

#include <QString>
#include <QVariant>

#include "database/schemachange.h"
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

} // namespace strovel::convert
