#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/dao/tabledef.h"

namespace strovel::dao {

namespace detail {
class Cursor;
}

// What a recordset is doing with its current row.
enum EditMode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// A bookmark: identifies a row of a recordset and of its clones.
using Bookmark = qint64;

// A recordset: a cursor over the rows of a table or a query. Copies are handles to the same cursor (as object
// references were); Clone() gives a second cursor over the same rows. Fields are read and written as QVariant
// (a null QVariant is Null); Yes/No fields read as bool, dates as QDateTime.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<detail::Cursor> cursor) : cursor_(std::move(cursor)) {}

    bool IsOpen() const;
    void Close();
    int Type() const; // dbOpenTable, dbOpenDynaset or dbOpenSnapshot
    bool Updatable() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);
    long RecordCount() const;
    long AbsolutePosition() const; // -1 without a current row
    void SetAbsolutePosition(long position);

    int FieldCount() const;
    QString FieldName(int index) const;
    Field FieldInfo(int index) const;
    bool HasField(const QString& name) const;
    QVariant operator[](const QString& name) const; // 3265 for an unknown name, 3021 without a current row
    QVariant operator[](int index) const;
    QVariantList GetRow() const; // every field of the current row, in order

    void AddNew(); // the AutoNumber value is readable at once
    void Edit();
    void SetField(const QString& name, const QVariant& value);
    void SetField(int index, const QVariant& value);
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    // Table recordsets: the current index ("PrimaryKey" or an index name) and Seek with "=", "<", "<=", ">=", ">"
    // on its leading fields.
    void SetIndex(const QString& name);
    QString Index() const;
    void Seek(const QString& comparison, const QVariantList& keys);
    bool NoMatch() const;

    // Criteria are SQL conditions on the recordset's fields; ? marks take params.
    void FindFirst(const QString& criteria, const QVariantList& params = {});
    void FindLast(const QString& criteria, const QVariantList& params = {});
    void FindNext(const QString& criteria, const QVariantList& params = {});
    void FindPrevious(const QString& criteria, const QVariantList& params = {});

    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark bookmark);
    Bookmark LastModified() const;
    Recordset Clone() const;

    // For views over the rows (the data-bound grid), without moving the current row: the bookmark at a position
    // (0-based, 3021 outside the rows), the position of a bookmark (-1 when the row is not in the recordset), and
    // the stored values of the row at a position (empty when the row is gone), read with its neighbours.
    Bookmark BookmarkAt(long position) const;
    long PositionOf(Bookmark bookmark) const;
    QVariantList RowAt(long position) const;
    // The same, reading only some fields (places in the field list, ascending): the others are Null. Views that
    // show a few fields of wide rows name the same set each time (it is kept with the rows read).
    using FieldSet = std::shared_ptr<const std::vector<int>>;
    QVariantList RowAt(long position, const FieldSet& fields) const;
    // A row added to or taken from the rows, at the position it had then.
    struct RowChange {
        bool inserted = false;
        long position = 0;
        Bookmark bookmark = 0;
    };
    // The rows added and taken since `mark`, oldest first; false when they are not known (the rows were read
    // again, or the recordset has another order now), so the caller reads them all. `mark` becomes the present.
    bool RowChangesSince(quint64& mark, std::vector<RowChange>& changes) const;

private:
    detail::Cursor& cursor() const;
    std::shared_ptr<detail::Cursor> cursor_;
};

} // namespace strovel::dao
