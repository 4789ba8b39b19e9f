#pragma once

// The cursor behind a Recordset handle (inner workings; callers include dao.h).

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>
#include <vector>

#include "platform/dao/engine.h"
#include "platform/dao/recordset.h"
#include "platform/dao/tabledef.h"

namespace strovel::dao::detail {

// One column of a recordset.
struct ResultColumn {
    QString name;
    FieldType type = dbText;
    bool typed = false;   // declared in the stored schema, so read with its type
    int tableColumn = -1; // position in the table, -1 when the column cannot be written
};

// What clones share: the statement the rows come from and the rows that a snapshot holds.
struct Source {
    std::shared_ptr<DatabaseImpl> db;
    int type = 0;
    bool updatable = false;
    bool materialized = false; // a snapshot: rows copied at open
    int distinctNames = -1;    // whether the column names differ without regard to case (-1 not yet known)
    bool tableKind = false;
    QString schema, table; // the stored table of a table or updatable recordset
    TableInfo tableInfo;
    QString qualifier, selectList, fromItem, rest;
    bool ordered = false; // rest has an ORDER BY
    QVariantList params;
    std::vector<ResultColumn> columns;
    QHash<QString, int> byName;
    std::vector<QVariantList> rows;
    // Values a new row starts with (defaults and the AutoNumber are filled in at AddNew).
    bool defaultsRead = false;
    QVariantList defaults;
    // The AutoNumber columns and the statement that gives each its next value.
    bool autoNumbersRead = false;
    std::vector<std::pair<int, QString>> autoNumbers;
    int FindColumn(const QString& name) const;

private:
    struct NameHint {
        QString text;
        int column = -1;
    };
    mutable std::array<NameHint, 256> hints;
};

// One row added to or taken from a keyset after it was read, numbered in the order of all such changes.
struct KeyChange {
    bool inserted = false;
    int position = 0;
    qint64 id = 0;
    quint64 number = 0;
};

// The rows of a recordset in order, by rowid (or by position for a snapshot); shared by clones until one sets
// another index.
struct Keyset {
    std::vector<qint64> ids;
    QHash<qint64, int> positions;
    bool positionsValid = false;
    bool built = false;
    bool stale = false;
    quint64 version = 0;
    QString order; // ORDER BY of a table recordset with an index
    // Views follow the rows by these: the change number of the last full read, and the changes since then.
    quint64 readNumber = 0;
    std::vector<KeyChange> journal;
    int IndexOf(qint64 id);
    void Remove(qint64 id, int hint = -1); // hint: where the caller knows the row stands
    void Append(qint64 id);
    void MarkRead();
    quint64 LatestChange() const { return journal.empty() ? readNumber : journal.back().number; }

private:
    void Record(bool inserted, int position, qint64 id);
};

// Neighbouring rows read with one statement, for walks in any order and for views that show a screen of rows.
struct RowBlock {
    int first = -1;
    quint64 dataVersion = 0;
    std::vector<qint64> ids;
    std::vector<QVariantList> rows;
    std::vector<bool> found;
    Recordset::FieldSet columns; // the columns read (the others are Null); nullptr: every column
};

class Cursor : public OpenReader, public std::enable_shared_from_this<Cursor> {
public:
    static std::shared_ptr<Cursor> Open(const std::shared_ptr<DatabaseImpl>& db, const QString& source, int type,
                                        int options, const QVariantList& params);
    ~Cursor() override;
    void StopReading() override;

    void Close();
    bool open = true;
    std::shared_ptr<Source> src;
    std::shared_ptr<Keyset> keys;

    enum class State { Bof, Row, Eof };
    State state = State::Bof;
    int pos = -1;       // position of the current row in the keyset, -1 when not yet known
    qint64 current = 0; // rowid (or snapshot position) of the current row
    bool deleted = false;
    quint64 seenVersion = 0; // keyset version pos was computed for
    QString indexName;
    bool noMatch = false;

    // Current row values, valid for rowId at dataVersion.
    QVariantList row;
    qint64 rowId = -1;
    quint64 rowVersion = 0;
    bool rowValid = false;

    int editMode = 0;
    QVariantList buffer;
    std::vector<bool> dirty;
    qint64 lastModified = 0;
    bool hasLastModified = false;

    void CheckOpen() const;
    WorkspaceImpl& ws() const { return *src->db->ws; }
    Keyset& EnsureKeyset();
    int Position(); // position of the current row (builds the keyset)
    int Size();
    void GoTo(int position); // -1 = BOF, Size() = EOF
    const QVariantList& Row();
    // The stored values of the row at a position, read through the row blocks without moving; an empty list when
    // the row is gone.
    QVariantList RowAt(int position, const Recordset::FieldSet& columns = nullptr);
    const QVariantList& Values(); // the edit buffer while editing, else the row
    // One field of Values(). Outside an edit a recordset over the rows of a query reads, with each block of
    // rows, only the fields asked for so far (a walk that reads a few fields of wide rows reads no more).
    QVariant Value(int column);
    int Column(const QString& name) const;

    void SetIndex(const QString& name);
    void Seek(const QString& comparison, const QVariantList& keys);
    void Find(const QString& criteria, const QVariantList& params, bool forward, bool fromEnd);
    std::shared_ptr<Cursor> Clone();

    void AddNew();
    void Edit();
    void SetField(int column, const QVariant& value);
    void Update();
    void CancelUpdate();
    void Delete();

private:
    void Fetch();
    void StartScan();
    // nullptr when the row is not there; columns as for RowAt
    const QVariantList* BlockRow(int position, qint64 id, const Recordset::FieldSet& columns = nullptr);
    Recordset::FieldSet ReadableColumns(const Recordset::FieldSet& columns);
    void ReadBlock(RowBlock& block);
    bool CatchUp(RowBlock& block);                 // false when the block must be read anew
    bool ReadRow(qint64 id, QVariantList& values); // false when the row is gone
    void CheckWritable() const;
    void ReadDefaults();
    Statement& Cached(const QString& sql);

    Recordset::FieldSet asked_;  // the fields read one by one, ascending
    std::vector<bool> askedMask_; // the same by column, for a quick test
    QVariantList askedRow_;      // the current row's fields of askedRowFields_ (the others Null)
    Recordset::FieldSet askedRowFields_;
    qint64 askedRowId_ = -1;
    quint64 askedVersion_ = 0;
    bool askedValid_ = false;

    QString scan_;      // the walking statement's SQL
    int scanNext_ = -1; // position the walking statement delivers next, -1 when it is not running
    int lastFetched_ = -2;
    QString seekSql_, seekKey_;
    std::vector<std::pair<int, qint64>> autoValues_; // AutoNumber columns of the row being added
    std::vector<RowBlock> blocks_;                   // the most recently used last
    QHash<QString, std::shared_ptr<Statement>> statements_;
    Statement* blockRead_ = nullptr;             // the last block read's statement (one of statements_)
    Recordset::FieldSet blockReadColumns_;       // and its columns
    QHash<QByteArray, std::shared_ptr<Statement>> writes_; // by edit mode and the columns written
};

} // namespace strovel::dao::detail
