#include "platform/controls/grid.h"

#include "platform/error.h"
#include "platform/prompts.h"

namespace strovel::controls {

// --- Data ---

Data::Data(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Data, name, index, container) {}

void Data::SetRecordset(const dao::Recordset& recordset) {
    recordset_ = recordset;
    ReadRows();
    lastBookmark_ = CurrentBookmark();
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

void Data::Sync() {
    ReadRows();
    Changed();
    AfterMove();
}

void Data::AfterMove() {
    const dao::Bookmark current = CurrentBookmark();
    if (current == lastBookmark_) {
        Changed(); // the edit state may have changed the row marker
        return;
    }
    lastBookmark_ = current;
    Changed();
    Fire(Reposition);
}

dao::Bookmark Data::CurrentBookmark() const {
    if (!recordset_.IsOpen() || recordset_.Eof() || recordset_.Bof())
        return -1;
    try {
        return recordset_.GetBookmark();
    } catch (const StrovelError&) {
        return -1;
    }
}

int Data::CurrentRow() const { return RowOf(CurrentBookmark()); }

int Data::RowOf(dao::Bookmark bookmark) const {
    if (bookmark < 0)
        return -1;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[i].bookmark == bookmark)
            return i;
    return -1;
}

void Data::ReadRows() {
    rows_.clear();
    fieldNames_.clear();
    ++revision_;
    if (!recordset_.IsOpen())
        return;
    for (int i = 0; i < recordset_.FieldCount(); ++i)
        fieldNames_ << recordset_.FieldName(i);
    // A clone walks the rows without moving the data control's current row.
    dao::Recordset walker = recordset_.Clone();
    try {
        walker.MoveFirst();
    } catch (const StrovelError&) {
        return; // no rows
    }
    while (!walker.Eof()) {
        rows_.push_back(Row{walker.GetBookmark(), walker.GetRow()});
        walker.MoveNext();
    }
}

// --- GridColumn ---

template <class T> void GridColumn::Set(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    grid_->ColumnChanged();
}

void GridColumn::SetCaption(const QString& value) { Set(caption_, value); }
void GridColumn::SetDataField(const QString& value) { Set(dataField_, value); }
void GridColumn::SetWidth(double twips) {
    if (twips < 0)
        RaiseControlError(errInvalidValue, grid_->objectName());
    Set(width_, twips);
}
void GridColumn::SetOrder(int value) {
    if (value < 0 || value >= grid_->ColumnCount())
        RaiseControlError(errInvalidValue, grid_->objectName());
    Set(order_, value);
}
void GridColumn::SetVisible(bool value) { Set(visible_, value); }
void GridColumn::SetLocked(bool value) { Set(locked_, value); }

// --- Grid ---

Grid::Grid(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Grid, name, index, container) {}

Grid::~Grid() {
    if (data_ && !dataLife_.expired())
        data_->Unobserve(dataObserver_);
}

void Grid::SetDataSource(Data* data) {
    if (data_ && !dataLife_.expired())
        data_->Unobserve(dataObserver_);
    data_ = data;
    if (data_) {
        dataLife_ = data_->LifeToken();
        dataObserver_ = data_->Observe([this] { DataChanged(); });
    }
    autoColumns_ = columns_.empty() || autoColumns_;
    DataChanged();
}

void Grid::DataChanged() {
    if (autoColumns_ && data_) {
        const QStringList fields = data_->FieldNames();
        bool same = int(fields.size()) == ColumnCount();
        for (int i = 0; same && i < ColumnCount(); ++i)
            same = columns_[i]->DataField() == fields[i];
        if (!same) {
            columns_.clear();
            for (const QString& field : fields)
                AddColumn(field, field);
            autoColumns_ = true;
        }
    }
    // Selected rows that are gone leave the selection.
    if (data_)
        std::erase_if(selected_, [this](dao::Bookmark b) { return data_->RowOf(b) < 0; });
    Changed();
}

GridColumn& Grid::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        RaiseControlError(errInvalidIndex, objectName());
    return *columns_[index];
}

GridColumn& Grid::AddColumn(const QString& caption, const QString& dataField, double widthTwips) {
    autoColumns_ = false;
    columns_.push_back(std::make_unique<GridColumn>(*this, ColumnCount()));
    GridColumn& c = *columns_.back();
    c.caption_ = caption;
    c.dataField_ = dataField;
    c.width_ = widthTwips;
    Changed();
    return c;
}

void Grid::ClearColumns() {
    columns_.clear();
    Changed();
}

int Grid::RowCount() const { return data_ ? int(data_->Rows().size()) : 0; }

QString Grid::FieldOf(int col) const { return col >= 0 && col < ColumnCount() ? columns_[col]->DataField() : QString(); }

QVariant Grid::CellValue(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount())
        return QVariant();
    const Data::Row& r = data_->Rows()[row];
    const QString field = FieldOf(col);
    if (field.isEmpty()) {
        QVariant value;
        Fire(UnboundColumnFetch, r.bookmark, col, value);
        return value;
    }
    const QStringList names = data_->FieldNames();
    for (int at = 0; at < int(names.size()) && at < int(r.values.size()); ++at)
        if (names[at].compare(field, Qt::CaseInsensitive) == 0)
            return r.values[at];
    return QVariant();
}

dao::Bookmark Grid::RowBookmark(int row) const {
    if (row < 0 || row >= RowCount())
        RaiseControlError(errInvalidIndex, objectName());
    return data_->Rows()[row].bookmark;
}

int Grid::Row() const { return data_ ? data_->CurrentRow() : -1; }

dao::Bookmark Grid::Bookmark() const {
    const int row = Row();
    return row >= 0 ? RowBookmark(row) : -1;
}

void Grid::SetBookmark(dao::Bookmark bookmark) {
    if (data_)
        data_->SetBookmark(bookmark);
}

void Grid::SetCol(int value) {
    if (value < 0 || value >= ColumnCount())
        RaiseControlError(errInvalidValue, objectName());
    Assign(col_, value);
}

QString Grid::RowMarker(int row) const {
    if (row < 0 || row != Row())
        return QString();
    switch (data_->Recordset().EditMode()) {
    case dao::dbEditAdd:
        return QStringLiteral("*");
    case dao::dbEditInProgress:
        return QStringLiteral("\u270E");
    default:
        return QStringLiteral("\u25B6");
    }
}

void Grid::SelBookmarksAdd(dao::Bookmark bookmark) {
    if (std::find(selected_.begin(), selected_.end(), bookmark) != selected_.end())
        return;
    selected_.push_back(bookmark);
    Changed();
}

void Grid::SelBookmarksRemove(int position) {
    if (position < 0 || position >= int(selected_.size()))
        RaiseControlError(errInvalidIndex, objectName());
    selected_.erase(selected_.begin() + position);
    Changed();
}

void Grid::SelBookmarksClear() {
    selected_.clear();
    Changed();
}

void Grid::Refresh() {
    if (data_)
        data_->Sync();
}

bool Grid::UserSelectCell(int row, int col) {
    if (!CanFocus() || !data_ || row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount())
        return false;
    const int lastRow = Row();
    const int lastCol = col_;
    col_ = col;
    data_->SetBookmark(RowBookmark(row));
    if (lastRow != row || lastCol != col)
        Fire(RowColChange, lastRow, lastCol);
    Fire(Click);
    return true;
}

void Grid::UserSetSelection(const std::vector<int>& rows) {
    selected_.clear();
    for (int row : rows)
        if (row >= 0 && row < RowCount())
            selected_.push_back(RowBookmark(row));
    Changed();
}

bool Grid::UserDoubleClick() {
    if (!CanFocus())
        return false;
    Fire(DblClick);
    return true;
}

bool Grid::UserResizeColumn(int col, double widthTwips) {
    if (!Enabled() || col < 0 || col >= ColumnCount())
        return false;
    bool cancel = false;
    Fire(ColResize, col, cancel);
    if (cancel) {
        Changed();
        return false;
    }
    columns_[col]->SetWidth(widthTwips);
    return true;
}

void Grid::UserReorderColumns(const std::vector<int>& orders) {
    for (int i = 0; i < ColumnCount() && i < int(orders.size()); ++i)
        columns_[i]->order_ = orders[i];
    Changed();
}

bool Grid::UserClickHeader(int col) {
    if (!Enabled() || col < 0 || col >= ColumnCount())
        return false;
    Fire(HeadClick, col);
    return true;
}

bool Grid::UserEditCell(int row, int col, const QVariant& value) {
    if (!CanFocus() || !allowUpdate_ || !data_ || row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount() ||
        columns_[col]->Locked() || FieldOf(col).isEmpty())
        return false;
    dao::Recordset& rs = data_->Recordset();
    try {
        data_->SetBookmark(RowBookmark(row));
        rs.Edit();
        rs.SetField(FieldOf(col), value);
        rs.Update();
    } catch (const StrovelError& e) {
        // The stored row stays as it was; the user is told why.
        try {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (const StrovelError&) {
        }
        bool handled = false;
        Fire(Error, e.number(), e.description(), handled);
        if (!handled)
            Prompts().messageBox(e.description(), vbExclamation, QString());
        data_->Sync();
        return false;
    }
    data_->Sync();
    Fire(AfterColUpdate, col);
    return true;
}

} // namespace strovel::controls
