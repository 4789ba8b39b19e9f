/*
 * Puts the public recordset interface on top of a shared Cursor, which holds the rows, the
 * position and the edit state. Calls reach it through cursor(), and most of the work is passed
 * straight on; what is decided here is mainly the rules for moving, the limits of positions and
 * the errors for a missing row. Positions are 0-based places in the cursor's keyset, while
 * bookmarks are the row ids stored there, so a bookmark still names its row when rows before it
 * come or go.
 */
#include "platform/dao/recordset.h"

#include "platform/dao/cursor.h"
#include "platform/dao/errors.h"

namespace strovel::dao {

using detail::Cursor;

// A default-constructed recordset has no cursor and raises 3420 here. A closed one still has its
// cursor, so methods that need open rows call CheckOpen as well.
Cursor& Recordset::cursor() const {
    if (!cursor_) Raise(errObjectClosed);
    return *cursor_;
}

bool Recordset::IsOpen() const {
    return cursor_ && cursor_->open;
}

void Recordset::Close() {
    if (cursor_) cursor_->Close();
}

int Recordset::Type() const {
    return cursor().src->type;
}

bool Recordset::Updatable() const {
    return cursor().src->updatable;
}

bool Recordset::Eof() const {
    Cursor& c = cursor();
    c.CheckOpen();
    // With no rows, Eof and Bof are both true whichever end the cursor stands at, so a loop that
    // tests only Eof ends at once on an empty recordset.
    return c.state == Cursor::State::Eof || (c.state == Cursor::State::Bof && c.Size() == 0);
}

bool Recordset::Bof() const {
    Cursor& c = cursor();
    c.CheckOpen();
    return c.state == Cursor::State::Bof || (c.state == Cursor::State::Eof && c.Size() == 0);
}

void Recordset::MoveFirst() {
    Cursor& c = cursor();
    c.CheckOpen();
    if (c.Size() == 0) Raise(errNoCurrentRecord);
    c.GoTo(0);
}

void Recordset::MoveLast() {
    Cursor& c = cursor();
    c.CheckOpen();
    if (c.Size() == 0) Raise(errNoCurrentRecord);
    c.GoTo(c.Size() - 1);
}

void Recordset::MoveNext() {
    Cursor& c = cursor();
    c.CheckOpen();
    // A step from Bof is allowed when there are rows, and a step from the last row reaches Eof
    // without an error; only a further step raises.
    if (c.state == Cursor::State::Eof || (c.state == Cursor::State::Bof && c.Size() == 0)) Raise(errNoCurrentRecord);
    const int at = c.Position();
    // The cursor's own Delete took its row out of the rows, so the next row stands where it stood; a row
    // deleted through another recordset is still listed and is passed.
    const std::vector<qint64>& ids = c.EnsureKeyset().ids;
    // Tells the two kinds of deletion apart by the id at the old place. If 20 was taken out of 10,
    // 20, 30 and the position is 1, ids[1] is now 30, so the move goes to 1; if 20 is still listed
    // there, it goes to 2.
    const bool listed = at >= 0 && at < static_cast<int>(ids.size()) && ids[static_cast<size_t>(at)] == c.current;
    c.GoTo(c.deleted && !listed ? at : at + 1);
}

void Recordset::MovePrevious() {
    Cursor& c = cursor();
    c.CheckOpen();
    if (c.state == Cursor::State::Bof || (c.state == Cursor::State::Eof && c.Size() == 0)) Raise(errNoCurrentRecord);
    c.GoTo(c.Position() - 1);
}

void Recordset::Move(long rows) {
    Cursor& c = cursor();
    c.CheckOpen();
    // Stricter than MoveNext and MovePrevious: it needs a current row, so it raises at Bof and Eof
    // even when there are rows.
    if (c.state != Cursor::State::Row) Raise(errNoCurrentRecord);
    const long target = c.Position() + rows - (c.deleted && rows > 0 ? 1 : 0);
    // Overshooting is no error: the target is held to one place outside the rows. Among 10 rows,
    // Move(100) from position 3 ends at 10 and Move(-5) at -1.
    c.GoTo(static_cast<int>(std::clamp<long>(target, -1, c.Size())));
}

long Recordset::RecordCount() const {
    Cursor& c = cursor();
    c.CheckOpen();
    return c.Size();
}

long Recordset::AbsolutePosition() const {
    Cursor& c = cursor();
    c.CheckOpen();
    return c.state == Cursor::State::Row ? c.Position() : -1;
}

void Recordset::SetAbsolutePosition(long position) {
    Cursor& c = cursor();
    c.CheckOpen();
    // Unlike Move, a position outside the rows raises and leaves the cursor where it was.
    if (position < 0 || position >= c.Size()) Raise(errNoCurrentRecord);
    c.GoTo(static_cast<int>(position));
}

int Recordset::FieldCount() const {
    return static_cast<int>(cursor().src->columns.size());
}

QString Recordset::FieldName(int index) const {
    const auto& columns = cursor().src->columns;
    if (index < 0 || index >= static_cast<int>(columns.size())) Raise(errItemNotFound);
    return columns[index].name;
}

Field Recordset::FieldInfo(int index) const {
    const detail::Source& src = *cursor().src;
    if (index < 0 || index >= static_cast<int>(src.columns.size())) Raise(errItemNotFound);
    const detail::ResultColumn& column = src.columns[index];
    Field field;
    field.Name = column.name;
    field.Type = column.type;
    field.OrdinalPosition = index;
    // A result column that is not a plain table column has a negative tableColumn; its size, rules
    // and attributes then keep the defaults of Field.
    if (column.tableColumn >= 0) {
        const ColumnInfo& info = src.tableInfo.columns[column.tableColumn];
        field.Size = info.size;
        field.AllowZeroLength = info.allowZeroLength;
        field.Required = info.required;
        field.Attributes = info.autoIncrement ? dbAutoIncrField : 0;
    }
    return field;
}

bool Recordset::HasField(const QString& name) const {
    return cursor().src->FindColumn(name) >= 0;
}

QVariant Recordset::operator[](const QString& name) const {
    Cursor& c = cursor();
    return c.Value(c.Column(name));
}

QVariant Recordset::operator[](int index) const {
    return cursor().Value(index);
}

QVariantList Recordset::GetRow() const {
    return cursor().Values();
}

void Recordset::AddNew() {
    cursor().AddNew();
}

void Recordset::Edit() {
    cursor().Edit();
}

void Recordset::SetField(const QString& name, const QVariant& value) {
    Cursor& c = cursor();
    c.SetField(c.Column(name), value);
}

void Recordset::SetField(int index, const QVariant& value) {
    cursor().SetField(index, value);
}

void Recordset::Update() {
    cursor().Update();
}

void Recordset::CancelUpdate() {
    cursor().CancelUpdate();
}

void Recordset::Delete() {
    cursor().Delete();
}

int Recordset::EditMode() const {
    return cursor().editMode;
}

void Recordset::SetIndex(const QString& name) {
    cursor().SetIndex(name);
}

QString Recordset::Index() const {
    return cursor().indexName;
}

void Recordset::Seek(const QString& comparison, const QVariantList& keys) {
    cursor().Seek(comparison, keys);
}

bool Recordset::NoMatch() const {
    return cursor().noMatch;
}

void Recordset::FindFirst(const QString& criteria, const QVariantList& params) {
    // The first flag of Find gives the direction, true for forward; the second starts the search
    // at that direction's end of the rows instead of at the current row. The four Find methods are
    // its four combinations.
    cursor().Find(criteria, params, true, true);
}

void Recordset::FindLast(const QString& criteria, const QVariantList& params) {
    cursor().Find(criteria, params, false, true);
}

void Recordset::FindNext(const QString& criteria, const QVariantList& params) {
    cursor().Find(criteria, params, true, false);
}

void Recordset::FindPrevious(const QString& criteria, const QVariantList& params) {
    cursor().Find(criteria, params, false, false);
}

Bookmark Recordset::GetBookmark() const {
    Cursor& c = cursor();
    c.CheckOpen();
    // A deleted row can still be the current one (state Row), but it has no bookmark to give.
    if (c.state != Cursor::State::Row || c.deleted) Raise(errNoCurrentRecord);
    return c.current;
}

void Recordset::SetBookmark(Bookmark bookmark) {
    Cursor& c = cursor();
    c.CheckOpen();
    // The place is looked up before moving, so a bookmark that is not among the rows raises 3159
    // with the current row unchanged.
    const int at = c.EnsureKeyset().IndexOf(bookmark);
    if (at < 0) Raise(errBadBookmark);
    c.GoTo(at);
}

Bookmark Recordset::LastModified() const {
    Cursor& c = cursor();
    // A separate flag tells whether a row has been modified, since a Bookmark is a plain integer
    // with no value set aside for none.
    if (!c.hasLastModified) Raise(errNoCurrentRecord);
    return c.lastModified;
}

Recordset Recordset::Clone() const {
    return Recordset(cursor().Clone());
}

Bookmark Recordset::BookmarkAt(long position) const {
    Cursor& c = cursor();
    c.CheckOpen();
    const detail::Keyset& k = c.EnsureKeyset();
    if (position < 0 || position >= static_cast<long>(k.ids.size())) Raise(errNoCurrentRecord);
    return k.ids[static_cast<size_t>(position)];
}

long Recordset::PositionOf(Bookmark bookmark) const {
    Cursor& c = cursor();
    c.CheckOpen();
    return c.EnsureKeyset().IndexOf(bookmark);
}

QVariantList Recordset::RowAt(long position) const {
    return cursor().RowAt(static_cast<int>(position));
}

QVariantList Recordset::RowAt(long position, const FieldSet& fields) const {
    return cursor().RowAt(static_cast<int>(position), fields);
}

bool Recordset::RowChangesSince(quint64& mark, std::vector<RowChange>& changes) const {
    Cursor& c = cursor();
    c.CheckOpen();
    const detail::Keyset& k = c.EnsureKeyset();
    const quint64 since = mark;
    // The mark is moved on even when the answer is false, so a caller that then reads all rows can
    // go on from there with the next call.
    mark = k.LatestChange();
    // The journal only explains changes made after the keyset was read. With readNumber 5 and
    // changes 6, 7 and 8, a mark of 6 yields 7 and 8, while a mark of 4 gives false.
    if (since < k.readNumber) return false;
    // Changes are appended, so the caller passes an empty list. Each position held at the time of
    // its change, so they must be applied in this order.
    for (const detail::KeyChange& change : k.journal)
        if (change.number > since) changes.push_back({change.inserted, change.position, change.id});
    return true;
}

} // namespace strovel::dao
