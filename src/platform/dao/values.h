#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace strovel::dao {

// Field type codes, numbered as the original engine numbers them (AddField passes these codes).
enum FieldType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field attribute bits.
enum FieldAttribute : int {
    dbAutoIncrField = 16,
};

// What the layer knows of one column of a stored table.
struct ColumnInfo {
    QString name;
    FieldType type = dbText;
    int size = 0;                // characters for Text; 0 for the other types
    bool allowZeroLength = true; // Text and Memo only
    bool required = false;       // NOT NULL
    bool autoIncrement = false;  // AutoNumber: the rowid alias or a COUNTER column
    bool rowidAlias = false;     // INTEGER PRIMARY KEY: the value is the row's rowid
    QString defaultSql;          // DEFAULT clause as written in the schema, "" when none
};

// One index of a stored table as the engine reports it ("PrimaryKey" for the primary key).
struct IndexInfo {
    QString name;
    QString sqlName; // the SQLite index name ("Table|Name"); empty for the primary key
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    int FindColumn(const QString& name) const; // -1 when absent; names compare without regard to case
    const IndexInfo* FindIndex(const QString& name) const;
};

// The declared SQL type of a field, in the form the database files use.
QString DeclaredType(FieldType type, int size, bool allowZeroLength);
// Reads a declared type back (TEXT(50), TEXTNZ(50), BIT, ...) into the column's type, size and zero-length flag.
void ParseDeclaredType(const QString& declared, ColumnInfo& column);

// Converts a value for storing into a column: enforces size, zero-length, range and type; throws the engine's
// errors. The result is what gets bound.
QVariant ToStored(const ColumnInfo& column, const QVariant& value);

// Binds one value (null QVariant = NULL; bool as 1/0; dates as ISO text).
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Reads one result column; a declared type of the stored schema turns 0/1 into a Boolean and ISO text into a date.
QVariant ReadValue(sqlite3_stmt* stmt, int column, FieldType type, bool typed);
// The same, given the value read before from the same column: an equal ASCII text gives that value again, its
// text shared instead of made anew (rows in a run repeat most of their texts).
QVariant ReadValue(sqlite3_stmt* stmt, int column, FieldType type, bool typed, const QVariant& previous);
FieldType TypeOfDeclared(const char* declared, bool* known);

// ISO-8601 text of a date value, as dates are stored.
QString IsoDate(const QVariant& value);

} // namespace strovel::dao
