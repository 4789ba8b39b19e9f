/*
 * Adds, changes and deletes rows of an updatable recordset. AddNew or Edit fills an edit buffer
 * with one value per recordset column and clears the dirty flags, SetField changes single entries,
 * and Update turns the buffer into one INSERT or UPDATE; CancelUpdate leaves the edit without
 * writing. Delete needs no edit and takes effect at once on the current row. After a write the
 * shared keyset is adjusted or marked stale, the cached row is dropped and the workspace is told
 * which row changed.
 */
#include <QDateTime>
#include <sqlite3.h>

#include "platform/dao/cursor.h"
#include "platform/dao/errors.h"
#include "platform/dao/sqltranslate.h"

namespace strovel::dao::detail {
namespace {

// A stored value as a recordset shows it: Yes/No as bool, whole numbers as int, dates as QDateTime.
QVariant Presented(FieldType type, const QVariant& stored) {
    // Tested first because a Null converted to a number would read as 0, and so as False in a
    // Yes/No field.
    if (stored.isNull()) return QVariant();
    switch (type) {
    case dbBoolean:
        return QVariant(stored.toLongLong() != 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        return QVariant(static_cast<int>(stored.toLongLong()));
    case dbDate:
        return QDateTime::fromString(stored.toString(), "yyyy-MM-ddTHH:mm:ss");
    default:
        return stored;
    }
}

QString Target(const Source& src) {
    return src.schema + "." + QuoteName(src.table);
}

} // namespace

void Cursor::CheckWritable() const {
    CheckOpen();
    if (!src->updatable) Raise(errReadOnly);
}

// Builds one entry per recordset column in the same order, so that AddNew can copy the list as its
// buffer. Columns that cannot be written get Null. The flag is set last, so a default that raises
// leaves the list to be rebuilt by the next call.
void Cursor::ReadDefaults() {
    if (src->defaultsRead) return;
    src->defaults.clear();
    for (const ResultColumn& column : src->columns) {
        QVariant value;
        if (column.tableColumn >= 0) {
            const ColumnInfo& info = src->tableInfo.columns[column.tableColumn];
            if (!info.defaultSql.isEmpty()) {
                Statement evaluate(ws().db(), "SELECT " + info.defaultSql);
                if (evaluate.Step()) value = Presented(info.type, ReadValue(evaluate.get(), 0, info.type, false));
            } else if (info.type == dbBoolean) {
                value = false; // a Yes/No field is never Null
            }
        }
        src->defaults << value;
    }
    src->defaultsRead = true;
}

void Cursor::AddNew() {
    CheckWritable();
    ReadDefaults();
    buffer = src->defaults;
    dirty.assign(src->columns.size(), false);
    autoValues_.clear();
    // The AutoNumber is given at once, as the original engine gives it, and stored with the row.
    const TableInfo& table = src->tableInfo;
    if (!src->autoNumbersRead) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const ColumnInfo& info = table.columns[c];
            if (!info.autoIncrement) continue;
            QString sql;
            if (info.rowidAlias) {
                // Takes the larger of the highest rowid and the recorded sequence, plus 1: with
                // highest row 7 and sequence 9, the new row gets 10. Each part falls back to 0
                // because SQLite's two-argument max is Null when either argument is; an empty
                // table without a sequence entry starts at 1.
                sql = "SELECT max(coalesce((SELECT max(rowid) FROM " + Target(*src) + "), 0)";
                // SQLite creates this table only with the first AUTOINCREMENT table, and naming it
                // before then would make the statement fail to prepare.
                if (ws().HasTable(src->schema, "sqlite_sequence"))
                    sql += ", coalesce((SELECT seq FROM " + src->schema + ".sqlite_sequence WHERE name = ?), 0)";
                sql += ") + 1";
            } else {
                sql = "SELECT coalesce(max(" + QuoteName(info.name) + "), 0) + 1 FROM " + Target(*src);
            }
            src->autoNumbers.emplace_back(static_cast<int>(c), sql);
        }
        src->autoNumbersRead = true;
    }
    for (const auto& [c, sql] : src->autoNumbers) {
        Statement& next = Cached(sql);
        next.Reset();
        if (sql.contains('?')) next.Bind({table.name});
        next.Step();
        const qint64 value = sqlite3_column_int64(next.get(), 0);
        // Ends the read, so the cached statement does not hold it open while the row is being
        // edited.
        next.Reset();
        autoValues_.emplace_back(c, value);
        // Shows the number in the buffer when the recordset has the column. The dirty flag stays
        // false, since Update stores the number from autoValues_, with or without such a column.
        for (size_t i = 0; i < src->columns.size(); ++i)
            if (src->columns[i].tableColumn == c) buffer[static_cast<int>(i)] = static_cast<int>(value);
    }
    editMode = dbEditAdd;
}

void Cursor::Edit() {
    CheckWritable();
    buffer = Row();
    dirty.assign(src->columns.size(), false);
    editMode = dbEditInProgress;
}

void Cursor::SetField(int column, const QVariant& value) {
    CheckOpen();
    if (column < 0 || column >= static_cast<int>(src->columns.size())) Raise(errItemNotFound);
    if (editMode == dbEditNone) Raise(errUpdateWithoutEdit);
    const int tableColumn = src->columns[column].tableColumn;
    if (tableColumn < 0) Raise(errFieldNotUpdatable);
    const ColumnInfo& info = src->tableInfo.columns[tableColumn];
    if (info.autoIncrement) Raise(errFieldNotUpdatable);
    // Converted to the stored form and back, so a read during the edit shows the value as a
    // fetched row would.
    buffer[column] = Presented(info.type, ToStored(info, value));
    dirty[column] = true;
}

void Cursor::Update() {
    CheckOpen();
    if (editMode == dbEditNone) Raise(errUpdateWithoutEdit);
    const TableInfo& table = src->tableInfo;
    // A new row is checked in every required column, an edited one only in the fields that were
    // set. A failure here leaves the edit open, so the caller can set the field and call Update
    // again.
    for (size_t i = 0; i < src->columns.size(); ++i) {
        const int c = src->columns[i].tableColumn;
        if (c >= 0 && table.columns[c].required && !table.columns[c].autoIncrement &&
            buffer[static_cast<int>(i)].isNull() && (editMode == dbEditAdd || dirty[i]))
            Raise(errRequired, table.columns[c].name);
    }
    // The columns this write stores; the statement for that set of columns is prepared once and reused.
    std::vector<int> included;
    included.reserve(src->columns.size());
    for (size_t i = 0; i < src->columns.size(); ++i) {
        const int c = src->columns[i].tableColumn;
        // A field set to Null in a new row is still named in the INSERT; left out, it would take
        // the table's default.
        if (c >= 0 && !table.columns[c].autoIncrement &&
            (dirty[i] || (editMode == dbEditAdd && !buffer[static_cast<int>(i)].isNull())))
            included.push_back(static_cast<int>(i));
    }
    // The column positions are in ascending order, so the same set always gives the same key,
    // whatever order the fields were set in. The edit mode in front keeps an INSERT and an UPDATE
    // of the same columns apart.
    QByteArray key(reinterpret_cast<const char*>(included.data()), static_cast<int>(included.size() * sizeof(int)));
    key.prepend(static_cast<char>(editMode));
    auto found = writes_.find(key);
    if (found == writes_.end()) {
        QStringList names;
        for (int i : included)
            names << QuoteName(table.columns[src->columns[i].tableColumn].name);
        QString sql;
        if (editMode == dbEditAdd) {
            for (const auto& [c, value] : autoValues_)
                names << QuoteName(table.columns[c].name);
            sql = names.isEmpty() ? "INSERT INTO " + Target(*src) + " DEFAULT VALUES"
                                  : "INSERT INTO " + Target(*src) + " (" + names.join(", ") + ") VALUES (" +
                                        QStringList(names.size(), "?").join(", ") + ")";
        } else if (!names.isEmpty()) {
            // For columns A and B the join gives SET "A" = ?, "B" = ? WHERE rowid = ?.
            sql = "UPDATE " + Target(*src) + " SET " + names.join(" = ?, ") + " = ? WHERE rowid = ?";
        }
        // An edit that set no field gets a null entry: nothing is executed, yet the steps after
        // the write still run.
        found = writes_.insert(key, sql.isEmpty() ? nullptr : std::make_shared<Statement>(ws().db(), sql));
    }
    qint64 id = current;
    if (Statement* write = found.value().get()) {
        write->Reset();
        // SQLite counts marks from 1. Values must follow the order of the names: the included
        // columns, then the AutoNumbers or the rowid.
        int mark = 1;
        for (int i : included)
            BindValue(write->get(), mark++, buffer[i]);
        if (editMode == dbEditAdd)
            for (const auto& [c, value] : autoValues_)
                BindValue(write->get(), mark++, value);
        else
            BindValue(write->get(), mark++, current);
        write->Step();
        write->Reset();
    }
    if (editMode == dbEditAdd) {
        // Must be read before anything else inserts on this connection.
        id = sqlite3_last_insert_rowid(ws().db());
        if (src->tableKind && !keys->order.isEmpty())
            keys->stale = true; // the new row takes its place in index order
        else if (keys->built)
            keys->Append(id);
    } else if (src->tableKind && !keys->order.isEmpty() && !included.empty()) {
        // A written field may belong to the index and move the row.
        keys->stale = true;
    }
    ws().NoteRowWrite(src->schema + "." + src->table, id);
    // The cursor stays on its current row; an added row is reached through this id.
    lastModified = id;
    hasLastModified = true;
    editMode = dbEditNone;
    rowValid = false;
}

void Cursor::CancelUpdate() {
    CheckOpen();
    if (editMode == dbEditNone) Raise(errUpdateWithoutEdit);
    editMode = dbEditNone;
}

void Cursor::Delete() {
    CheckWritable();
    Row();
    // Taken before the DELETE, while the row can still be found in the keyset.
    const int at = Position();
    Statement& remove = Cached("DELETE FROM " + Target(*src) + " WHERE rowid = ?");
    remove.Reset();
    remove.Bind({current});
    remove.Step();
    remove.Reset();
    keys->Remove(current, at);
    pos = at;
    // Read after Remove, so that pos counts as computed for the changed keyset.
    seenVersion = keys->version;
    deleted = true;
    editMode = dbEditNone;
    rowValid = false;
    ws().NoteRowWrite(src->schema + "." + src->table, current);
}

} // namespace strovel::dao::detail
