/*
 * Puts a recordset behind a data control and shows its rows in grids that read cells on demand
 * instead of keeping copies. A move, or a Sync after direct work on the recordset, becomes a
 * series of row changes sent to the observers; a grid first brings its columns and selection in
 * line with each change and then passes it to its own observers. User actions run the other way:
 * the grid checks them, raises its events, moves or writes through the data control, and an edit
 * ends in Sync so that the display comes from the stored rows. Field places and selected bookmarks
 * are cached, so code that changes columns or the selection has to drop the matching valid flag.
 */
#include "platform/controls/grid.h"

#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/vb.h"

#include <algorithm>
#include <array>

namespace strovel::controls {

// --- RowObservers ---

int RowObservers::Add(std::function<void(const RowChange&)> observer) {
    // Ids only count up, so an id that was removed does not come to mean a later observer, and the
    // map's key order is the order of adding.
    const int id = next_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void RowObservers::Remove(int id) {
    observers_.erase(id);
}

void RowObservers::Notify(const RowChange& change) const {
    // Copy first: an observer may add or remove observers while it runs.
    const auto observers = observers_;
    // The second look into observers_ skips one that an earlier observer removed during this
    // round. One added during the round is not in the copy and first hears the next change.
    for (const auto& [id, observer] : observers)
        if (observers_.count(id)) observer(change);
}

// --- Data ---

Data::Data(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Data, name, index, container) {}

// The field names are read before the Reset goes out, because grids with automatic columns compare
// themselves with FieldNames while they handle it. Reposition is raised here in every case,
// without comparing bookmarks as AfterMove does.
void Data::SetRecordset(const dao::Recordset& recordset) {
    recordset_ = recordset;
    ReadFields();
    ++revision_;
    rowsMark_ = 0;
    if (recordset_.IsOpen()) {
        // The list is thrown away since the Reset below covers it. The call is made for rowsMark_,
        // so that the next Sync starts from the rows as they are now.
        std::vector<dao::Recordset::RowChange> ignored;
        recordset_.RowChangesSince(rowsMark_, ignored);
    }
    lastBookmark_ = CurrentBookmark();
    rowObservers_.Notify({RowChange::Reset});
    Changed();
    Fire(Reposition);
}

void Data::MoveFirst() {
    recordset_.MoveFirst();
    AfterMove();
}

void Data::MoveLast() {
    recordset_.MoveLast();
    AfterMove();
}

void Data::MoveNext() {
    recordset_.MoveNext();
    AfterMove();
}

void Data::MovePrevious() {
    recordset_.MovePrevious();
    AfterMove();
}

void Data::SetBookmark(dao::Bookmark bookmark) {
    recordset_.SetBookmark(bookmark);
    AfterMove();
}

// Passes on single row changes where the recordset can list them, which lets a grid shift its
// selection instead of searching for it again. A closed recordset, or one that cannot tell what
// changed since rowsMark_, leads to a full Reset and a new revision. Values follows the insertions
// and removals, so observers re-read cells after their row numbers are settled.
void Data::Sync() {
    std::vector<dao::Recordset::RowChange> changes;
    if (!recordset_.IsOpen() || !recordset_.RowChangesSince(rowsMark_, changes)) {
        ++revision_;
        rowObservers_.Notify({RowChange::Reset});
    } else {
        for (const dao::Recordset::RowChange& change : changes)
            rowObservers_.Notify({change.inserted ? RowChange::Inserted : RowChange::Removed, int(change.position)});
        rowObservers_.Notify({RowChange::Values});
    }
    AfterMove();
}

// Both row numbers are looked up in the present order, and `from` is -1 when the former row can no
// longer be found. lastBookmark_ is replaced before anyone is told, so an observer or Reposition
// handler that moves the recordset again is compared with the right row. Reposition comes last,
// when the grids already know the new row.
void Data::AfterMove() {
    const dao::Bookmark current = CurrentBookmark();
    const int from = RowOf(lastBookmark_);
    const int to = RowOf(current);
    // Bookmarks are compared, not row numbers: a row inserted above the current one pushes it from
    // 4 to 5, yet that is no move and raises no Reposition.
    const bool moved = current != lastBookmark_;
    lastBookmark_ = current;
    // The same row when only its edit state (the row marker) may have changed.
    rowObservers_.Notify({RowChange::Current, from, to});
    if (moved) Fire(Reposition);
}

// The views read while they paint or hide: a recordset or database closed under them shows no rows rather than
// fail.
dao::Bookmark Data::CurrentBookmark() const {
    try {
        // Standing before the first or after the last row counts as having no current row, so
        // stepping between two such states is not a move.
        if (!recordset_.IsOpen() || recordset_.Eof() || recordset_.Bof()) return -1;
        return recordset_.GetBookmark();
    } catch (const StrovelError&) {
        return -1;
    }
}

int Data::RowCount() const {
    try {
        return recordset_.IsOpen() ? int(recordset_.RecordCount()) : 0;
    } catch (const StrovelError&) {
        return 0;
    }
}

// The -1 outside the rows lets callers ask for the neighbour of an end row without checking first,
// as the grid's selection code does.
dao::Bookmark Data::BookmarkAt(int row) const {
    if (row < 0 || row >= RowCount()) return -1;
    return recordset_.BookmarkAt(row);
}

QVariant Data::Value(int row, int field) const {
    if (row < 0 || field < 0 || !recordset_.IsOpen()) return QVariant();
    try {
        // The narrowed read leaves fields that no viewer shows Null, so it may serve only a field
        // that is in the set; another field would look empty though it holds a value. Both reads
        // are indexed by the field's place in the whole row.
        const bool shown = field < int(fieldRead_.size()) && fieldRead_[field];
        const QVariantList values = shown ? recordset_.RowAt(row, readFields_) : recordset_.RowAt(row);
        return field < values.size() ? values[field] : QVariant();
    } catch (const StrovelError&) {
        return QVariant();
    }
}

int Data::FieldIndex(const QString& name) const {
    return fieldIndexes_.value(name.toLower(), -1);
}

int Data::CurrentRow() const {
    return RowOf(CurrentBookmark());
}

int Data::RowOf(dao::Bookmark bookmark) const {
    if (bookmark < 0 || !recordset_.IsOpen()) return -1;
    try {
        return int(recordset_.PositionOf(bookmark));
    } catch (const StrovelError&) {
        return -1;
    }
}

// The viewer's address is only a key and is never followed. A viewer has to call ForgetFields
// before it goes away, or its fields go on being read. The comparison keeps a repeated call with
// the same list from rebuilding the set.
void Data::ShowFields(const void* viewer, const QStringList& fields) {
    auto known = shownFields_.find(viewer);
    if (known != shownFields_.end() && known->second == fields) return;
    shownFields_[viewer] = fields;
    MergeShownFields();
}

void Data::ForgetFields(const void* viewer) {
    if (shownFields_.erase(viewer)) MergeShownFields();
}

// Turns the viewers' field names into places in the current recordset, so it has to run again
// whenever either side changes. With fields A, B, C, D, one viewer showing "b" and "D" and another
// showing "D", fieldRead_ marks places 1 and 3 and readFields_ becomes {1, 3}. Names the recordset
// lacks are passed over, and they count again if a later recordset has them.
void Data::MergeShownFields() {
    fieldRead_.assign(fieldNames_.size(), false);
    for (const auto& [viewer, fields] : shownFields_)
        for (const QString& name : fields)
            if (const int field = FieldIndex(name); field >= 0) fieldRead_[field] = true;
    auto merged = std::make_shared<std::vector<int>>();
    for (int field = 0; field < int(fieldRead_.size()); ++field)
        if (fieldRead_[field]) merged->push_back(field);
    readFields_ = merged->empty() ? nullptr : std::move(merged);
}

QVariantList Data::ShownValues(int row) const {
    if (row < 0 || !recordset_.IsOpen()) return QVariantList();
    try {
        return readFields_ ? recordset_.RowAt(row, readFields_) : recordset_.RowAt(row);
    } catch (const StrovelError&) {
        return QVariantList();
    }
}

void Data::ReadFields() {
    fieldNames_.clear();
    fieldIndexes_.clear();
    for (int i = 0; recordset_.IsOpen() && i < recordset_.FieldCount(); ++i) {
        fieldNames_ << recordset_.FieldName(i);
        // When two names differ only in case, the first keeps the entry, so FieldIndex finds the
        // leftmost such field.
        if (!fieldIndexes_.contains(fieldNames_.back().toLower()))
            fieldIndexes_.insert(fieldNames_.back().toLower(), i);
    }
    // The viewers' names outlive a change of recordset, but their places may differ in the new
    // one.
    MergeShownFields();
}

// --- GridColumn ---

template <class T> void GridColumn::Set(T& field, const T& value) {
    // An unchanged value stops here, which spares the grid a redraw and a rebuild of its field
    // places.
    if (field == value) return;
    field = value;
    grid_->ColumnChanged();
}

void GridColumn::SetCaption(const QString& value) {
    Set(caption_, value);
}
void GridColumn::SetDataField(const QString& value) {
    Set(dataField_, value);
}
void GridColumn::SetWidth(double twips) {
    if (twips < 0) RaiseControlError(errInvalidValue, grid_->objectName());
    Set(width_, twips);
}
void GridColumn::SetOrder(int value) {
    // The range depends on the columns present now, so columns are added before they are ordered:
    // with two columns, 0 and 1 are accepted and 2 raises the error.
    if (value < 0 || value >= grid_->ColumnCount()) RaiseControlError(errInvalidValue, grid_->objectName());
    Set(order_, value);
}
void GridColumn::SetVisible(bool value) {
    Set(visible_, value);
}
void GridColumn::SetLocked(bool value) {
    Set(locked_, value);
}
void GridColumn::SetForeColor(OleColor value) {
    Set(foreColor_, value);
}
void GridColumn::SetNumberFormat(const QString& value) {
    Set(numberFormat_, value);
}
// Unlike the other setters this one does not compare, so each call notifies the grid.
void GridColumn::SetValueItems(std::vector<ValueItem> items) {
    valueItems_ = std::move(items);
    grid_->ColumnChanged();
}

// --- Grid ---

Grid::Grid(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Grid, name, index, container) {}

Grid::~Grid() {
    // The observer holds a pointer to this grid and must not outlast it. The data control may have
    // been destroyed first; dataLife_ has then expired and data_ must not be touched.
    if (data_ && !dataLife_.expired()) {
        data_->UnobserveRows(dataObserver_);
        data_->ForgetFields(this);
    }
}

void Grid::SetDataSource(Data* data) {
    if (data_ && !dataLife_.expired()) {
        data_->UnobserveRows(dataObserver_);
        data_->ForgetFields(this);
    }
    data_ = data;
    if (data_) {
        dataLife_ = data_->LifeToken();
        dataObserver_ = data_->ObserveRows([this](const RowChange& change) { RowsChanged(change); });
    }
    // A grid without columns starts to follow the source's fields, and one that already did goes
    // on doing so. Columns added by hand are kept.
    autoColumns_ = columns_.empty() || autoColumns_;
    RowsChanged({RowChange::Reset});
}

// The order matters: observers may read cells or the selection at once, so the columns and the
// selected ranges have to fit the new rows before they are told.
void Grid::RowsChanged(const RowChange& change) {
    if (change.kind == RowChange::Reset) CheckAutoColumns();
    SelectionFollows(change);
    rowObservers_.Notify(change);
    if (change.kind == RowChange::Reset) Changed();
}

// Rebuilds generated columns only if the field list differs in names, number or order, so widths
// and formats set on them survive a re-read of the same fields. The field places are dropped even
// for columns added by hand, since the recordset behind them may be another. A rebuild destroys
// the old GridColumn objects, so references to them end here.
void Grid::CheckAutoColumns() {
    fieldIndexesValid_ = false;
    if (!autoColumns_ || !data_) return;
    const QStringList fields = data_->FieldNames();
    bool same = int(fields.size()) == ColumnCount();
    for (int i = 0; same && i < ColumnCount(); ++i)
        same = columns_[i]->DataField() == fields[i];
    if (same) return;
    columns_.clear();
    for (const QString& field : fields)
        AddColumn(field, field);
    // AddColumn has just switched this off, as it does for columns added by hand.
    autoColumns_ = true;
}

void Grid::ColumnChanged() {
    fieldIndexesValid_ = false;
    Changed();
}

GridColumn& Grid::Columns(int index) const {
    if (index < 0 || index >= ColumnCount()) RaiseControlError(errInvalidIndex, objectName());
    return *columns_[index];
}

// The index and the display order are both the count before the insertion, so the first column
// gets 0. The members are set directly to send one notice instead of one for each. The columns are
// held by pointer, so the returned reference stays good while further columns are added.
GridColumn& Grid::AddColumn(const QString& caption, const QString& dataField, double widthTwips) {
    autoColumns_ = false;
    columns_.push_back(std::make_unique<GridColumn>(*this, ColumnCount()));
    GridColumn& c = *columns_.back();
    c.caption_ = caption;
    c.dataField_ = dataField;
    c.width_ = widthTwips;
    ColumnChanged();
    return c;
}

// autoColumns_ keeps its value: generated columns come back at the next Reset, while a grid with
// columns of its own stays empty until AddColumn or SetDataSource is called.
void Grid::ClearColumns() {
    columns_.clear();
    ColumnChanged();
}

int Grid::RowCount() const {
    return data_ ? data_->RowCount() : 0;
}

QString Grid::FieldOf(int col) const {
    return col >= 0 && col < ColumnCount() ? columns_[col]->DataField() : QString();
}

QVariant Grid::CellValue(int row, int col) const {
    // RowCount is 0 without a data control, so past this check data_ is set.
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount()) return QVariant();
    if (FieldOf(col).isEmpty()) {
        QVariant value;
        Fire(UnboundColumnFetch, data_->BookmarkAt(row), col, value);
        return value;
    }
    // Built on the first read after a change of columns or fields. The list runs parallel to
    // columns_, and a field the recordset lacks gets -1, which Value answers with an empty value.
    // Naming the shown fields here lets the data control narrow its row reads before the first
    // cell is fetched.
    if (!fieldIndexesValid_) {
        fieldIndexes_.clear();
        QStringList shown;
        for (const auto& column : columns_) {
            fieldIndexes_.push_back(data_->FieldIndex(column->DataField()));
            if (!column->DataField().isEmpty()) shown << column->DataField();
        }
        fieldIndexesValid_ = true;
        data_->ShowFields(this, shown);
    }
    return data_->Value(row, fieldIndexes_[col]);
}

dao::Bookmark Grid::RowBookmark(int row) const {
    if (row < 0 || row >= RowCount()) RaiseControlError(errInvalidIndex, objectName());
    return data_->BookmarkAt(row);
}

int Grid::Row() const {
    return data_ ? data_->CurrentRow() : -1;
}

dao::Bookmark Grid::Bookmark() const {
    const int row = Row();
    return row >= 0 ? RowBookmark(row) : -1;
}

void Grid::SetBookmark(dao::Bookmark bookmark) {
    if (data_) data_->SetBookmark(bookmark);
}

void Grid::SetCol(int value) {
    if (value < 0 || value >= ColumnCount()) RaiseControlError(errInvalidValue, objectName());
    Assign(col_, value);
}

QString Grid::RowMarker(int row) const {
    // Row is -1 without a data control, so a row that passes this test also proves that data_ is
    // set.
    if (row < 0 || row != Row()) return QString();
    switch (data_->Recordset().EditMode()) {
    case dao::dbEditAdd:
        return QStringLiteral("*");
    case dao::dbEditInProgress:
        return QStringLiteral("\u270E");
    default:
        return QStringLiteral("\u25B6");
    }
}

// Spreads the ranges out in selection order: {2, 4} followed by {0, 0} gives the bookmarks of rows
// 2, 3, 4 and 0. The result refers to the grid's own list, which is refilled after the selection
// changes, so a caller that changes the selection while going through it needs a copy.
const std::vector<dao::Bookmark>& Grid::SelBookmarks() const {
    if (!selectedValid_) {
        selected_.clear();
        for (const SelRange& range : selection_)
            for (int row = range.first; row <= range.last; ++row)
                selected_.push_back(data_ ? data_->BookmarkAt(row) : -1);
        selectedValid_ = true;
    }
    return selected_;
}

std::vector<std::pair<int, int>> Grid::SelectedRanges() const {
    std::vector<std::pair<int, int>> ranges;
    for (const SelRange& range : selection_)
        ranges.emplace_back(range.first, range.last);
    return ranges;
}

void Grid::SelBookmarksAdd(dao::Bookmark bookmark) {
    const int row = data_ ? data_->RowOf(bookmark) : -1;
    // A bookmark without a row, or whose row is already selected, is ignored without a redraw. A
    // new row gets a range of its own even beside an existing one, which keeps the order of
    // selection.
    if (row < 0) return;
    for (const SelRange& range : selection_)
        if (row >= range.first && row <= range.last) return;
    selection_.push_back({row, row, bookmark, bookmark});
    selectedValid_ = false;
    Changed();
}

// The position counts through SelBookmarks, so whole ranges are stepped over first. With {2, 4}
// and {7, 9}, position 4 passes the three rows of the first range, becomes 1 in the second and
// takes out row 8, leaving {7, 7} and {9, 9}.
void Grid::SelBookmarksRemove(int position) {
    if (position < 0 || position >= int(SelBookmarks().size())) RaiseControlError(errInvalidIndex, objectName());
    for (size_t i = 0; i < selection_.size(); ++i) {
        SelRange& range = selection_[i];
        const int count = range.last - range.first + 1;
        if (position >= count) {
            position -= count;
            continue;
        }
        // The row leaves its range, which may split in two.
        const int row = range.first + position;
        // This half is copied before the range is shortened, because the erase and insert below
        // leave `range` unusable. A half with first above last is empty and is not kept: taking
        // row 5 out of {5, 7} leaves only {6, 7}.
        SelRange after{row + 1, range.last, data_->BookmarkAt(row + 1), range.lastMark};
        range.last = row - 1;
        range.lastMark = data_->BookmarkAt(row - 1);
        const bool keepBefore = range.first <= range.last;
        if (!keepBefore) selection_.erase(selection_.begin() + long(i));
        if (after.first <= after.last) selection_.insert(selection_.begin() + long(i) + (keepBefore ? 1 : 0), after);
        break;
    }
    selectedValid_ = false;
    Changed();
}

void Grid::SelBookmarksClear() {
    selection_.clear();
    selectedValid_ = false;
    Changed();
}

// Rebuilds the ranges for one change, so a series has to arrive in order, each position counting
// on the changes before it. For a range 3 to 6, an insertion at 3 gives 4 to 7 and one at 5 gives
// 3 to 4 and 6 to 7; a removal at 1 gives 2 to 5 and one at 4 gives 3 to 5. Values and Current
// leave row numbers alone and are skipped.
void Grid::SelectionFollows(const RowChange& change) {
    if (selection_.empty() ||
        (change.kind != RowChange::Reset && change.kind != RowChange::Inserted && change.kind != RowChange::Removed))
        return;
    selectedValid_ = false;
    std::vector<SelRange> kept;
    for (SelRange range : selection_) {
        const int at = change.first;
        if (change.kind == RowChange::Reset) {
            // The rows were read again: each range is found again by its ends.
            const int first = data_ ? data_->RowOf(range.firstMark) : -1;
            const int last = data_ ? data_->RowOf(range.lastMark) : -1;
            // Ends found at rows 3 and 8 select everything from 3 to 8. If just one end is left,
            // only its row stays selected; if the ends come back reversed, say at 5 and 2, the
            // first end's row 5 stays. With neither end found the range is dropped.
            if (first >= 0 && last >= first)
                kept.push_back({first, last, range.firstMark, range.lastMark});
            else if (first >= 0 || last >= 0)
                kept.push_back({std::max(first, last), std::max(first, last),
                                first >= 0 ? range.firstMark : range.lastMark,
                                first >= 0 ? range.firstMark : range.lastMark});
            continue;
        }
        if (change.kind == RowChange::Inserted) {
            if (at <= range.first) {
                ++range.first;
                ++range.last;
            } else if (at <= range.last) {
                // A new row inside a range is not selected: the range splits around it.
                kept.push_back({range.first, at - 1, range.firstMark, data_->BookmarkAt(at - 1)});
                range.first = at + 1;
                range.firstMark = data_->BookmarkAt(range.first);
                ++range.last;
            }
        } else if (at < range.first) {
            --range.first;
            --range.last;
        } else if (at <= range.last) {
            --range.last;
            if (range.last < range.first) continue;
            // A removed end hands its place to the row that now stands there.
            if (at == range.first) range.firstMark = data_->BookmarkAt(range.first);
            if (at > range.last) range.lastMark = data_->BookmarkAt(range.last);
        }
        kept.push_back(range);
    }
    selection_ = std::move(kept);
}

void Grid::Refresh() {
    if (data_) data_->Sync();
}

// The column is set before the data control moves, because the move runs observers and Reposition
// handlers that may ask for Col. RowColChange gets the former cell, with row -1 if there was none,
// and only when the cell differs; Click is raised either way.
bool Grid::UserSelectCell(int row, int col) {
    if (!CanFocus() || !data_ || row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount()) return false;
    const int lastRow = Row();
    const int lastCol = col_;
    col_ = col;
    data_->SetBookmark(RowBookmark(row));
    if (lastRow != row || lastCol != col) Fire(RowColChange, lastRow, lastCol);
    Fire(Click);
    return true;
}

void Grid::UserSetSelection(const std::vector<int>& rows) {
    std::vector<std::pair<int, int>> ranges;
    for (int row : rows) {
        // Only a row directly after the previous one extends a range, so the order given is kept:
        // 2, 3, 4, 7, 6 becomes 2 to 4, 7 and 6.
        if (!ranges.empty() && ranges.back().second + 1 == row)
            ranges.back().second = row;
        else
            ranges.emplace_back(row, row);
    }
    UserSetSelectedRanges(ranges);
}

void Grid::UserSetSelectedRanges(const std::vector<std::pair<int, int>>& ranges) {
    selection_.clear();
    for (auto [first, last] : ranges) {
        // Ranges are cut to the rows present: with 10 rows, 8 to 15 becomes 8 to 9, and 12 to 14
        // ends up with first above last and is left out. Without a data control the last row is
        // -1, so nothing passes and data_ is not used.
        first = std::max(first, 0);
        last = std::min(last, RowCount() - 1);
        if (first <= last) selection_.push_back({first, last, data_->BookmarkAt(first), data_->BookmarkAt(last)});
    }
    selectedValid_ = false;
    Changed();
}

bool Grid::UserDoubleClick() {
    if (!CanFocus()) return false;
    Fire(DblClick);
    return true;
}

bool Grid::UserResizeColumn(int col, double widthTwips) {
    if (!Enabled() || col < 0 || col >= ColumnCount()) return false;
    bool cancel = false;
    Fire(ColResize, col, cancel);
    if (cancel) {
        // The width in the model did not change, so the view is told to draw the column at its old
        // width again.
        Changed();
        return false;
    }
    columns_[col]->SetWidth(widthTwips);
    return true;
}

void Grid::UserReorderColumns(const std::vector<int>& orders) {
    // The orders are written directly to give one notice for the whole drag. Columns beyond the
    // end of the list keep their order, and the cached field places stay valid because they go by
    // column index.
    for (int i = 0; i < ColumnCount() && i < int(orders.size()); ++i)
        columns_[i]->order_ = orders[i];
    Changed();
}

void Grid::SetRowHeight(double twips) {
    if (twips < 0) RaiseControlError(errInvalidValue, objectName());
    Assign(rowHeight_, twips);
}

namespace {

// A value as an unformatted cell shows it: a flag by the words its text has, a number with up to 15 digits
// ("0.25", "1E+20"), a date as a general date (the date alone at midnight).
QString ValueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits hide binary rounding, so 0.1 + 0.2 shows as 0.3.
        return QString::number(value.toDouble(), 'g', 15).toUpper();
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return vb::Format(value);
    default:
        return value.toString();
    }
}

} // namespace

QString Grid::CellText(int row, int col) const {
    const QVariant value = CellValue(row, col);
    if (value.isNull() || col < 0 || col >= ColumnCount()) return value.toString();
    const GridColumn& column = *columns_[col];
    // The first matching entry wins, ahead of any number format. The comparison uses the variant's
    // plain text, which for a flag is "true" or "false"; ignoring case lets an entry stored as
    // "True" match.
    for (const auto& [stored, display] : column.ValueItems())
        if (stored.compare(value.toString(), Qt::CaseInsensitive) == 0) return display;
    // The two-state formats show a flag (or a number, non-zero for true) by their own words.
    if (!column.NumberFormat().isEmpty()) {
        static const std::array<std::array<QString, 3>, 3> kWords{
            {{"Yes/No", "Yes", "No"}, {"True/False", "True", "False"}, {"On/Off", "On", "Off"}}};
        for (const auto& [format, yes, no] : kWords)
            if (column.NumberFormat().compare(format, Qt::CaseInsensitive) == 0) {
                const bool isBool = value.typeId() == QMetaType::Bool;
                bool number = false;
                const double n = value.toDouble(&number);
                // Text that reads as a number counts too, so "5" and -1 both show as yes under
                // "Yes/No", while text such as "n/a" falls through and shows as it is.
                if (isBool || number) return (isBool ? value.toBool() : n != 0) ? yes : no;
            }
    }
    return ValueText(value);
}

bool Grid::UserMouseDown(int button, int shift, double x, double y) {
    if (!Enabled()) return false;
    Fire(MouseDown, button, shift, x, y);
    return true;
}

// A height set on the grid goes before the one the view reported, and the check for 0 guards the
// division. With a header of 300, rows of 250 and first row 10, a y of 900 lies 600 below the
// header, which is 2 whole rows, and gives row 12 if there is one.
int Grid::RowContaining(double y) const {
    const double height = rowHeight_ > 0 ? rowHeight_ : shown_.rowHeight;
    if (y < shown_.headerHeight || height <= 0) return -1;
    const int row = shown_.firstRow + int((y - shown_.headerHeight) / height);
    return row < RowCount() ? row : -1;
}

int Grid::ColContaining(double x) const {
    x -= recordSelectors_ ? shown_.markerWidth : 0;
    // Tested before the scroll offset is added, so a point over the row markers does not hit a
    // column scrolled beneath them.
    if (x < 0) return -1;
    x += shown_.scrolledX;
    std::vector<const GridColumn*> shownColumns;
    for (const auto& column : columns_)
        if (column->Visible()) shownColumns.push_back(column.get());
    std::sort(shownColumns.begin(), shownColumns.end(),
              [](const GridColumn* a, const GridColumn* b) { return a->Order() < b->Order(); });
    // Walks the visible columns in display order, taking off each width, and returns the column's
    // index rather than its place on screen. With markers of 200, a scroll of 500 and widths of
    // 1000 and 1440, an x of 900 becomes 1200, passes the first column and lies 200 into the
    // second. A point exactly on a border belongs to the column on its right.
    for (const GridColumn* column : shownColumns) {
        if (x < column->Width()) return column->ColIndex();
        x -= column->Width();
    }
    return -1;
}

bool Grid::UserClickHeader(int col) {
    if (!Enabled() || col < 0 || col >= ColumnCount()) return false;
    Fire(HeadClick, col);
    return true;
}

// Everything that can refuse the edit is tested before the recordset is touched, and
// BeforeColUpdate is asked before the current row moves, so a cancelled edit leaves the grid where
// it was.
bool Grid::UserEditCell(int row, int col, const QVariant& value) {
    if (!CanFocus() || !allowUpdate_ || !data_ || row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount() ||
        columns_[col]->Locked() || FieldOf(col).isEmpty())
        return false;
    bool cancel = false;
    Fire(BeforeColUpdate, col, value, cancel);
    if (cancel) return false;
    dao::Recordset& rs = data_->Recordset();
    try {
        data_->SetBookmark(RowBookmark(row));
        rs.Edit();
        rs.SetField(FieldOf(col), value);
        rs.Update();
    } catch (const StrovelError& e) {
        // The stored row stays as it was; the user is told why.
        try {
            // The failure may have come before Edit took effect, so there is not always an edit to
            // cancel. An error from the cancelling itself is swallowed so that the first one,
            // which explains the refusal, is reported.
            if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
        } catch (const StrovelError&) {
        }
        bool handled = false;
        Fire(Error, e.number(), e.description(), handled);
        if (!handled) Prompts().messageBox(e.description(), vbExclamation, QString());
        // Runs after a failure too, so that the views drop the refused value and the editing
        // marker.
        data_->Sync();
        return false;
    }
    // Comes before AfterColUpdate, so the handler finds the rows and the selection already up to
    // date, even if the new value moved the row.
    data_->Sync();
    Fire(AfterColUpdate, col);
    return true;
}

} // namespace strovel::controls
