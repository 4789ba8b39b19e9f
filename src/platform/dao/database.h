#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dao/tabledef.h"

namespace strovel::dao {

class Recordset;
namespace detail {
struct DatabaseImpl;
}

// Recordset kinds.
enum RecordsetType : int {
    dbOpenDefault = 0, // a table recordset on a table name, a dynaset on SQL
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

// Options of OpenRecordset and Execute.
enum RecordsetOption : int {
    dbReadOnly = 4,
    dbFailOnError = 128,
    dbForwardOnly = 256,
};

// An open database file of a workspace. Copies are handles to the same open database.
class Database {
public:
    Database() = default;
    explicit Database(std::shared_ptr<detail::DatabaseImpl> impl) : impl_(std::move(impl)) {}

    bool IsOpen() const;
    QString Name() const; // the path it was opened with
    bool ReadOnly() const;
    void Close();

    // Runs an action statement; ? marks take params in order. Without dbFailOnError, rows that break a key or
    // a required field are left out and the rest is done; with it the statement fails whole and raises.
    // Returns the number of rows changed.
    long Execute(const QString& sql, const QVariantList& params = {}, int options = 0);

    // Gives every row of a table the same values by one statement: each value is converted and checked once, as
    // a recordset's edit converts and checks it (a refused value raises and changes nothing). Returns the number
    // of rows changed.
    long SetEveryRow(const QString& table, const std::vector<std::pair<QString, QVariant>>& values);

    // Opens a recordset on a table name or on a SELECT statement.
    Recordset OpenRecordset(const QString& source, int type = dbOpenDefault, int options = 0,
                            const QVariantList& params = {});

    // Table definitions and schema changes, named as the original's collections and their Append/Delete.
    QStringList TableNames() const;
    bool HasTable(const QString& name) const;
    TableDef TableDefs(const QString& name) const; // 3265 when there is no such table
    void AppendTable(const TableDef& table);
    void DeleteTable(const QString& name);
    void RenameTable(const QString& name, const QString& newName);
    void AppendField(const QString& table, const Field& field);
    void DeleteField(const QString& table, const QString& field);
    void RenameField(const QString& table, const QString& field, const QString& newName);
    void AppendIndex(const QString& table, const Index& index);
    // Gives a table new field definitions (type, size, zero length, required, default), a new field order and
    // its complete set of indexes in one rebuild: every field of `table` must name a stored column and every
    // stored column must be named. Rows keep their rowids, values and stored order, and an AutoNumber its
    // counter; values are converted by the engine's rules (an empty text becomes Null in a field that is not
    // text, an unset Yes/No mark Null in a date), and one that cannot be raises with its table, field and row,
    // changing nothing.
    void RedefineTable(const TableDef& table);
    // Changes one field's definition, keeping the others, their order and the indexes.
    void AlterField(const QString& table, const Field& field);
    void DeleteIndex(const QString& table, const QString& index);

    std::shared_ptr<detail::DatabaseImpl> impl() const { return impl_; }

private:
    detail::DatabaseImpl& Open() const;
    detail::DatabaseImpl& Writable() const; // Open(), and 3027 when the handle was opened read-only
    std::shared_ptr<detail::DatabaseImpl> impl_;
};

} // namespace strovel::dao
