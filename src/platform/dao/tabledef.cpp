/*
 * Reads and changes the table definitions of an SQLite database through TableDef, Field and Index
 * values, which are copies: editing one changes nothing until a Database method takes it back. The
 * methods check names first, then run their SQL inside SchemaStep, so a failed change is undone as
 * a whole. What ALTER TABLE can do is done directly. A primary key added or removed, a required
 * field without a default and a changed field definition go through Rebuild, which copies the rows
 * into a new table that takes the old one's place. AlterField gets there through RedefineTable,
 * which also keeps the AutoNumber counter.
 */
#include "platform/dao/tabledef.h"

#include "platform/dao/database.h"
#include "platform/dao/engine.h"
#include "platform/dao/errors.h"
#include "platform/dao/sqltranslate.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace strovel::dao {

using detail::WorkspaceImpl;

namespace {

// Compares without regard to case and returns the first match, or null when there is none. The
// pointer leads into the vector, so it lasts only while the vector is unchanged.
template <typename Item> const Item* Named(const std::vector<Item>& items, const QString& name) {
    for (const Item& item : items)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

// A default value as the original wrote it ("text", 0, True) in SQLite's form.
QString DefaultSql(const QString& value) {
    // TranslateSql works on a bare expression too, and an empty context is enough because no table
    // is named: "text" becomes 'text' and True becomes 1. Numbers and quoted texts go in as they
    // are; anything else, such as Date(), is put in parentheses, which SQLite requires around an
    // expression used as a default.
    const QString sql = TranslateSql(value, {}, TranslateContext{}).sql.trimmed();
    bool number = false;
    sql.toDouble(&number);
    return number || (sql.startsWith('\'') && sql.endsWith('\'')) ? sql : "(" + sql + ")";
}

const Index* PrimaryOf(const TableDef& table) {
    for (const Index& index : table.Indexes)
        if (index.Primary) return &index;
    return nullptr;
}

// True when the table's primary key is one AutoNumber field, which is then the rowid itself.
bool RowidKey(const TableDef& table, const Field& field) {
    // A key of two fields does not qualify even if one of them is an AutoNumber; ColumnSql then
    // declares that field as an ordinary COUNTER column.
    const Index* primary = PrimaryOf(table);
    return primary && primary->Fields.size() == 1 && primary->Fields[0].compare(field.Name, Qt::CaseInsensitive) == 0 &&
           (field.Attributes & dbAutoIncrField);
}

QString ColumnSql(const TableDef& table, const Field& field) {
    // SQLite makes a column the rowid only when its type is exactly INTEGER with PRIMARY KEY, and
    // AUTOINCREMENT keeps it from giving out the number of a deleted row again. The field's
    // required mark and default are not written in this case.
    if (RowidKey(table, field)) return QuoteName(field.Name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    QString sql = QuoteName(field.Name) + " " +
                  ((field.Attributes & dbAutoIncrField)
                       ? QString("COUNTER")
                       : DeclaredType(static_cast<FieldType>(field.Type), field.Size, field.AllowZeroLength));
    if (field.Required) sql += " NOT NULL";
    if (!field.DefaultValue.isEmpty()) sql += " DEFAULT " + DefaultSql(field.DefaultValue);
    return sql;
}

QString QuotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QuoteName(name);
    return quoted.join(", ");
}

QString CreateTableSql(const QString& schema, const QString& name, const TableDef& table) {
    QStringList parts;
    QStringList seen;
    for (const Field& field : table.Fields) {
        if (seen.contains(field.Name, Qt::CaseInsensitive)) Raise(errFieldDefinedTwice);
        seen << field.Name;
        parts << ColumnSql(table, field);
    }
    const Index* primary = PrimaryOf(table);
    // ColumnSql has already written a one-field AutoNumber key into its column, and SQLite refuses
    // a second primary key. The other indexes are not part of this statement; callers create them
    // with CreateIndexSql once the table exists.
    if (primary && !(primary->Fields.size() == 1 && RowidKey(table, *Named(table.Fields, primary->Fields[0]))))
        parts << "PRIMARY KEY (" + QuotedList(primary->Fields) + ")";
    return "CREATE TABLE " + schema + "." + QuoteName(name) + " (" + parts.join(", ") + ")";
}

// SQLite wants index names unique within a schema, not just within a table, so the table's name
// goes in front: ByDate on Orders is stored as "Orders|ByDate". All values go in with one arg
// call, so a name that contains %4 is not filled in a second time.
QString CreateIndexSql(const QString& schema, const QString& table, const Index& index) {
    return QString("CREATE %1INDEX %2.%3 ON %4 (%5)")
        .arg(index.Unique ? "UNIQUE " : "", schema, QuoteName(table + "|" + index.Name), QuoteName(table),
             QuotedList(index.Fields));
}

// Builds a definition that Rebuild can write back. The name SQLite stores an index under is not
// carried over, so the indexes of a rebuilt table get names of the table|index form.
TableDef FromInfo(const TableInfo& info) {
    TableDef table;
    table.Name = info.name;
    for (size_t i = 0; i < info.columns.size(); ++i) {
        const ColumnInfo& column = info.columns[i];
        Field field;
        field.Name = column.name;
        field.Type = column.type;
        field.Size = column.size;
        field.AllowZeroLength = column.allowZeroLength;
        field.Required = column.required;
        field.Attributes = column.autoIncrement ? dbAutoIncrField : 0;
        // This is already SQL. When the definition is written again it passes through DefaultSql
        // once more, which leaves 5 or 'O''Brien' unchanged.
        field.DefaultValue = column.defaultSql;
        field.OrdinalPosition = static_cast<int>(i);
        table.Fields.push_back(field);
    }
    for (const IndexInfo& info : info.indexes)
        table.Indexes.push_back({info.name, info.fields, info.primary, info.unique});
    return table;
}

// Runs a schema change as one step: all of it or nothing.
template <typename Work> void SchemaStep(WorkspaceImpl& ws, Work work) {
    // A savepoint also works inside a transaction that is already open. The work must throw to
    // report a failure: the exception is what undoes the step, and it is passed on to the caller.
    ws.PrepareSchemaChange();
    ws.Exec("SAVEPOINT schema_change");
    try {
        work();
        ws.Exec("RELEASE schema_change");
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to follow.
        // SchemaChanged is called on both ways out, NoteChange only after success.
        ws.Exec("ROLLBACK TO schema_change");
        ws.Exec("RELEASE schema_change");
        ws.SchemaChanged();
        throw;
    }
    ws.SchemaChanged();
    ws.NoteChange();
}

// A field whose stored values are converted as its table is made anew: its old and new definitions.
struct Conversion {
    ColumnInfo from;
    ColumnInfo to;
};
using Conversions = std::map<QString, Conversion>; // by field name in lower case

// The engine's view of a field definition, for converting values to it.
ColumnInfo ColumnOf(const Field& field) {
    ColumnInfo column;
    column.name = field.Name;
    column.type = static_cast<FieldType>(field.Type);
    // A size left on a field of another type is dropped; 0 stands for no limit, as NeedsConversion
    // reads it.
    column.size = field.Type == dbText ? field.Size : 0;
    column.allowZeroLength = field.AllowZeroLength;
    column.required = field.Required;
    column.autoIncrement = (field.Attributes & dbAutoIncrField) != 0;
    return column;
}

// Whether a field's stored values must pass through its new definition: not when the field stays text and only
// grows or drops a rule, since a stored text that met the old rules is stored alike under the new ones.
bool NeedsConversion(const ColumnInfo& from, const ColumnInfo& to) {
    if (from.type != to.type) return true;
    // For types other than text and memo, a change of either rule in either direction sends the
    // values through the new definition.
    if (from.type != dbText && from.type != dbMemo)
        return from.allowZeroLength != to.allowZeroLength || from.required != to.required;
    // A size of 0 or less means no limit, so text going from 50 to 20 or from no limit to 20 is
    // narrower, and from 20 to 50 is not. Even without that, a rule newly imposed means that each
    // value must be looked at.
    const bool narrower = from.type == dbText && to.size > 0 && (from.size <= 0 || to.size < from.size);
    return narrower || (from.allowZeroLength && !to.allowZeroLength) || (!from.required && to.required);
}

// One stored value under a new definition; a value it refuses raises with the table, field and row named.
QVariant Converted(const Conversion& conversion, QVariant value, const QString& table, qint64 rowid) {
    const ColumnInfo& to = conversion.to;
    // The checks here raise inside the try, so they leave with the place added just as a refusal
    // from ToStored does. The error number is kept for callers that test it.
    try {
        // An empty text is no number or date, and an unset Yes/No mark no date: both become Null there.
        if (to.type != dbText && to.type != dbMemo && value.typeId() == QMetaType::QString &&
            value.toString().isEmpty())
            value = QVariant();
        // A mark that is set has no date to turn into, so it is refused instead of being lost.
        if (to.type == dbDate && conversion.from.type == dbBoolean && !value.isNull()) {
            if (value.toBool()) Raise(errConversion);
            value = QVariant();
        }
        // Tested after the steps above because they can turn a value into Null: an empty text
        // going into a required number field raises errRequired here.
        if (value.isNull() && to.required) Raise(errRequired, to.name);
        return ToStored(to, value);
    } catch (const StrovelError& e) {
        throw StrovelError(e.number(),
                           e.description() + QString(" (table [%1], field [%2], row %3)").arg(table, to.name).arg(rowid),
                           e.source());
    }
}

// The AutoNumber counter of a table (the highest number ever given), or -1 when it has none.
qint64 CounterOf(WorkspaceImpl& ws, const QString& schema, const QString& table) {
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so before that there is
    // nothing to read from.
    if (!ws.HasTable(schema, "sqlite_sequence")) return -1;
    detail::Statement read(ws.db(), "SELECT seq FROM " + schema + ".sqlite_sequence WHERE name = ?");
    read.Bind({table});
    return read.Step() ? sqlite3_column_int64(read.get(), 0) : -1;
}

// Makes the table anew with a changed definition (what ALTER TABLE cannot do), keeping its rows and their order.
// Fields listed in `conversions` have their values converted row by row; the others are copied as stored.
void Rebuild(WorkspaceImpl& ws, const QString& schema, const TableInfo& old, const TableDef& wanted,
             const Conversions& conversions = {}) {
    // Rebuild has to run inside SchemaStep: between the DROP and the RENAME below, the rows exist
    // under the temporary name alone.
    const QString temporary = old.name + "_strovel_rebuild";
    ws.Exec(CreateTableSql(schema, temporary, wanted));
    QStringList common;
    bool keyFromRows = false;
    for (const Field& field : wanted.Fields) {
        // A field the old table lacks is left out of the copy and takes its default or Null. If it
        // is required and has no default, SQLite refuses the insert as soon as there is a row to
        // copy.
        if (old.FindColumn(field.Name) < 0) continue;
        common << field.Name;
        keyFromRows = keyFromRows || RowidKey(wanted, field);
    }
    const QString columns = QuotedList(common);
    // When the AutoNumber field is the key, copying it sets the rowid, and naming rowid as well
    // would set one column twice. Otherwise the rowid is copied by name, which keeps the rows in
    // their stored order.
    const QString rowid = keyFromRows ? QString() : QString("rowid, ");
    const QString target = schema + "." + QuoteName(temporary);
    if (conversions.empty()) {
        ws.Exec("INSERT INTO " + target + " (" + rowid + columns + ") SELECT " + rowid + columns + " FROM " + schema +
                "." + QuoteName(old.name));
    } else {
        detail::Statement read(ws.db(), "SELECT rowid, " + columns + " FROM " + schema + "." + QuoteName(old.name) +
                                            " ORDER BY rowid");
        // Two common fields need two markers when one of them is the rowid key, and the fields
        // then start at marker 1. Otherwise there are three: marker 1 takes the rowid and the
        // fields start at 2.
        QStringList marks(common.size() + (keyFromRows ? 0 : 1), QStringLiteral("?"));
        detail::Statement write(ws.db(), "INSERT INTO " + target + " (" + rowid + columns + ") VALUES (" +
                                             marks.join(", ") + ")");
        // The conversion of each common field, looked up once; the others are copied as SQLite holds them.
        std::vector<const Conversion*> converting;
        for (const QString& name : common) {
            const auto conversion = conversions.find(name.toLower());
            converting.push_back(conversion == conversions.end() ? nullptr : &conversion->second);
        }
        const int first = keyFromRows ? 1 : 2;
        while (read.Step()) {
            // The rowid is column 0 of the SELECT in both cases, so field i is read from column i
            // + 1. It also serves to name the row in an error.
            const qint64 row = sqlite3_column_int64(read.get(), 0);
            if (!keyFromRows) sqlite3_bind_int64(write.get(), 1, row);
            for (int i = 0; i < common.size(); ++i) {
                const Conversion* conversion = converting[size_t(i)];
                // Handed over as SQLite's own value, without passing through a QVariant, so
                // nothing is reformatted on the way.
                if (!conversion)
                    sqlite3_bind_value(write.get(), first + i, sqlite3_column_value(read.get(), i + 1));
                else
                    BindValue(write.get(), first + i,
                              Converted(*conversion, ReadValue(read.get(), i + 1, conversion->from.type, true),
                                        old.name, row));
            }
            write.Step();
            write.Reset();
        }
    }
    // Dropping the old table frees its name for the rename and removes its indexes, whose names
    // the new ones take again; this order matters. It also removes the table's row in
    // sqlite_sequence, so an AutoNumber counter falls back to the highest number copied unless the
    // caller restores it, as RedefineTable does.
    ws.Exec("DROP TABLE " + schema + "." + QuoteName(old.name));
    ws.Exec("ALTER TABLE " + target + " RENAME TO " + QuoteName(old.name));
    for (const Index& index : wanted.Indexes)
        if (!index.Primary) ws.Exec(CreateIndexSql(schema, old.name, index));
}

} // namespace

// Raises errItemNotFound for an unknown name, so ask HasField first when the field may be absent.
// The reference leads into this TableDef and must not outlive it.
const Field& TableDef::field(const QString& name) const {
    const Field* found = Named(Fields, name);
    if (!found) Raise(errItemNotFound);
    return *found;
}

// Same rule as for fields: an unknown name raises, and HasIndex asks without raising.
const Index& TableDef::index(const QString& name) const {
    const Index* found = Named(Indexes, name);
    if (!found) Raise(errItemNotFound);
    return *found;
}

bool TableDef::HasField(const QString& name) const {
    return Named(Fields, name) != nullptr;
}

bool TableDef::HasIndex(const QString& name) const {
    return Named(Indexes, name) != nullptr;
}

Field CreateField(const QString& name, int type, int size) {
    Field field;
    field.Name = name;
    field.Type = type;
    // Text without a positive size gets 50; for other types the size passed in is ignored.
    field.Size = type == dbText ? (size > 0 ? size : 50) : 0;
    return field;
}

Index CreateIndex(const QString& name, const QStringList& fields, bool primary, bool unique) {
    // A primary index is unique whatever the last argument says.
    return Index{name, fields, primary, unique || primary};
}

TableDef Database::TableDefs(const QString& name) const {
    detail::DatabaseImpl& db = Open();
    if (!db.ws->HasTable(db.schema, name)) Raise(errItemNotFound);
    return FromInfo(db.ws->Table(db.schema, name));
}

void Database::AppendTable(const TableDef& table) {
    detail::DatabaseImpl& db = Writable();
    if (db.ws->HasTable(db.schema, table.Name)) Raise(errTableExists, table.Name);
    if (table.Fields.empty()) Raise(errNoFields);
    SchemaStep(*db.ws, [&] {
        // The table has to exist before its indexes can be made. The primary key is already part
        // of CREATE TABLE, so it is passed over in the loop.
        db.ws->Exec(CreateTableSql(db.schema, table.Name, table));
        for (const Index& index : table.Indexes)
            if (!index.Primary) db.ws->Exec(CreateIndexSql(db.schema, table.Name, index));
    });
}

void Database::DeleteTable(const QString& name) {
    detail::DatabaseImpl& db = Writable();
    if (!db.ws->HasTable(db.schema, name)) Raise(errItemNotFound);
    // SQLite drops the table's indexes along with it, so they need no statements of their own.
    SchemaStep(*db.ws, [&] { db.ws->Exec("DROP TABLE " + db.schema + "." + QuoteName(name)); });
}

void Database::RenameTable(const QString& name, const QString& newName) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, name);
    // A new name that differs only in case finds the table itself, which this check does not count
    // as taken.
    if (db.ws->HasTable(db.schema, newName) && newName.compare(name, Qt::CaseInsensitive) != 0)
        Raise(errTableExists, newName);
    SchemaStep(*db.ws, [&] {
        db.ws->Exec("ALTER TABLE " + db.schema + "." + QuoteName(old.name) + " RENAME TO " + QuoteName(newName));
        // Index names carry their table's name, so they follow it.
        for (const IndexInfo& index : old.indexes) {
            // The primary key belongs to the table itself, and an index whose stored name has no |
            // does not carry the table's name, so neither needs to follow the rename.
            if (index.primary || index.sqlName.isEmpty() || !index.sqlName.contains('|')) continue;
            // SQLite has no statement to rename an index, so after Orders becomes Sales,
            // "Orders|ByDate" is dropped and made again as "Sales|ByDate".
            db.ws->Exec("DROP INDEX " + db.schema + "." + QuoteName(index.sqlName));
            db.ws->Exec(CreateIndexSql(db.schema, newName, {index.name, index.fields, false, index.unique}));
        }
    });
}

void Database::AppendField(const QString& table, const Field& field) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table);
    if (old.FindColumn(field.Name) >= 0) Raise(errFieldDefinedTwice);
    const QString target = db.schema + "." + QuoteName(old.name);
    SchemaStep(*db.ws, [&] {
        if (field.Required && field.DefaultValue.isEmpty()) {
            // SQLite adds no NOT NULL column without a default; the table is made anew instead.
            TableDef wanted = FromInfo(old);
            wanted.Fields.push_back(field);
            Rebuild(*db.ws, db.schema, old, wanted);
            return;
        }
        // The empty TableDef has no primary index, so an AutoNumber field is declared COUNTER here
        // and not as the rowid key, which ALTER TABLE cannot add.
        db.ws->Exec("ALTER TABLE " + target + " ADD COLUMN " + ColumnSql(TableDef{}, field));
        if (field.Attributes & dbAutoIncrField) {
            // Existing rows are numbered in stored order, as the original numbered them.
            db.ws->Exec("UPDATE " + target + " SET " + QuoteName(field.Name) + " = (SELECT count(*) FROM " + target +
                        " AS numbered WHERE numbered.rowid <= " + QuoteName(old.name) + ".rowid)");
        }
    });
}

void Database::DeleteField(const QString& table, const QString& field) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table);
    const int column = old.FindColumn(field);
    if (column < 0) Raise(errItemNotFound);
    // SQLite refuses to drop an indexed column; checking here first gives the caller
    // errFieldInIndex and starts no schema step.
    for (const IndexInfo& index : old.indexes)
        if (index.fields.contains(old.columns[column].name, Qt::CaseInsensitive)) Raise(errFieldInIndex);
    SchemaStep(*db.ws, [&] {
        db.ws->Exec("ALTER TABLE " + db.schema + "." + QuoteName(old.name) + " DROP COLUMN " +
                    QuoteName(old.columns[column].name));
    });
}

void Database::RenameField(const QString& table, const QString& field, const QString& newName) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table);
    const int column = old.FindColumn(field);
    if (column < 0) Raise(errItemNotFound);
    const int existing = old.FindColumn(newName);
    // Finding the same column again means that the new name differs only in case, which passes.
    if (existing >= 0 && existing != column) Raise(errFieldDefinedTwice);
    SchemaStep(*db.ws, [&] {
        // SQLite changes the column's name inside the indexes itself, and stored index names do
        // not contain field names, so no index has to be made again as in RenameTable.
        db.ws->Exec("ALTER TABLE " + db.schema + "." + QuoteName(old.name) + " RENAME COLUMN " +
                    QuoteName(old.columns[column].name) + " TO " + QuoteName(newName));
    });
}

void Database::AppendIndex(const QString& table, const Index& index) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table);
    if (old.FindIndex(index.Name)) Raise(errIndexExists, index.Name);
    if (index.Fields.isEmpty()) Raise(errNoFields);
    for (const QString& field : index.Fields)
        if (old.FindColumn(field) < 0) Raise(errItemNotFound);
    if (index.Primary) {
        for (const IndexInfo& existing : old.indexes)
            if (existing.primary) Raise(errPrimaryKeyExists);
        // ALTER TABLE cannot add a primary key, so the table is made anew with one. If the key is
        // a single AutoNumber field, its values become the rowids. A key value that occurs twice
        // makes the copy fail, and the step is undone.
        TableDef wanted = FromInfo(old);
        wanted.Indexes.push_back(index);
        SchemaStep(*db.ws, [&] { Rebuild(*db.ws, db.schema, old, wanted); });
        return;
    }
    // With a unique index, SQLite refuses the statement if stored rows already repeat a value.
    SchemaStep(*db.ws, [&] { db.ws->Exec(CreateIndexSql(db.schema, old.name, index)); });
}

void Database::DeleteIndex(const QString& table, const QString& name) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table);
    const IndexInfo* index = old.FindIndex(name);
    if (!index) Raise(errItemNotFound);
    if (index->primary) {
        // The key is part of the table's declaration, so taking it away needs a rebuild too. A
        // field that was the rowid key becomes a COUNTER column and keeps its values.
        TableDef wanted = FromInfo(old);
        std::erase_if(wanted.Indexes, [](const Index& each) { return each.Primary; });
        for (Field& field : wanted.Fields)
            if (field.Attributes & dbAutoIncrField) field.Type = dbLong;
        SchemaStep(*db.ws, [&] { Rebuild(*db.ws, db.schema, old, wanted); });
        return;
    }
    // The stored name is used and not one built from table and index, since it need not have the
    // table|index form.
    const QString sqlName = index->sqlName;
    SchemaStep(*db.ws, [&] { db.ws->Exec("DROP INDEX " + db.schema + "." + QuoteName(sqlName)); });
}

} // namespace strovel::dao

namespace strovel::dao {

void Database::RedefineTable(const TableDef& table) {
    detail::DatabaseImpl& db = Writable();
    const TableInfo old = db.ws->Table(db.schema, table.Name);
    // This method can change types, sizes, rules, defaults, field order and indexes, but not the
    // set of fields. Equal counts, each name found in the old table and no name given twice
    // together prove that old and new fields match one to one.
    if (table.Fields.size() != old.columns.size()) Raise(errItemNotFound);
    TableDef wanted = table;
    wanted.Name = old.name;
    Conversions conversions;
    QStringList named;
    for (const Field& field : wanted.Fields) {
        const int column = old.FindColumn(field.Name);
        if (column < 0 || named.contains(field.Name, Qt::CaseInsensitive)) Raise(errItemNotFound);
        named << field.Name;
        const ColumnInfo& from = old.columns[column];
        const ColumnInfo to = ColumnOf(field);
        // Values are converted where the type or a rule changes (a shorter text, a field now required).
        if (NeedsConversion(from, to)) conversions[field.Name.toLower()] = {from, to};
    }
    SchemaStep(*db.ws, [&] {
        // Read before Rebuild, whose DROP TABLE removes the stored counter.
        const qint64 counter = CounterOf(*db.ws, db.schema, old.name);
        Rebuild(*db.ws, db.schema, old, wanted, conversions);
        if (counter >= 0) {
            // With rows up to 8 and a counter of 12, the copy leaves the counter at 8, and 9 would
            // be given out a second time. Taking the larger value puts it back to 12, so the next
            // number is 13.
            detail::Statement keep(db.ws->db(), "UPDATE " + db.schema +
                                                    ".sqlite_sequence SET seq = max(seq, ?) WHERE name = ?");
            keep.Bind({counter, old.name});
            keep.Step();
        }
    });
}

// The given field replaces the old definition as a whole, so whatever it leaves unset is lost: an
// empty DefaultValue removes the default. The position alone is kept from the old one. The name
// serves to find the field, so a rename has to go through RenameField.
void Database::AlterField(const QString& table, const Field& field) {
    TableDef wanted = TableDefs(table);
    auto current = std::find_if(wanted.Fields.begin(), wanted.Fields.end(), [&](const Field& each) {
        return each.Name.compare(field.Name, Qt::CaseInsensitive) == 0;
    });
    if (current == wanted.Fields.end()) Raise(errItemNotFound);
    const int position = current->OrdinalPosition;
    *current = field;
    current->OrdinalPosition = position;
    RedefineTable(wanted);
}

} // namespace strovel::dao
