#pragma once

// The data control and the data-bound grid. The recordset stays the source of truth: the grid shows its rows,
// its current row is the recordset's, selected rows are kept as bookmarks, and edits are written through it.
//
// A recordset moved through the data control (its Move methods, SetBookmark) tells the grids and raises
// Reposition at once. Code that moves or changes the recordset directly (Recordset().Edit(), AddNew, Delete,
// Seek) calls Sync() afterwards, as the original's grid repainted after such work; Refresh() re-reads all rows.

#include "platform/controls/control.h"
#include "platform/dao/recordset.h"

#include <QHash>
#include <QVariant>
#include <map>
#include <vector>

namespace strovel::controls {

// What changed in a data control's rows, for the grids over it: the rows were read again as a whole, one row
// was inserted or removed (at `first`; changes come in order), values may have changed, or the current row moved
// (from `first` to `last`, -1 for none; the same row when only its edit state changed).
struct RowChange {
    enum Kind { Reset, Inserted, Removed, Values, Current };
    Kind kind = Reset;
    int first = -1;
    int last = -1;
};

// Observers of row changes, kept in the order they were added.
class RowObservers {
public:
    int Add(std::function<void(const RowChange&)> observer);
    void Remove(int id);
    void Notify(const RowChange& change) const;

private:
    std::map<int, std::function<void(const RowChange&)>> observers_;
    int next_ = 1;
};

class Data : public Control {
public:
    Data(Form& form, const QString& name, Control* container = nullptr) : Data(form, name, -1, container) {}
    Data(Form& form, const QString& name, int index, Control* container = nullptr);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value) { Assign(caption_, value); }

    // The recordset (a handle: copies share its cursor). Setting one shows its rows and raises Reposition.
    dao::Recordset& Recordset() { return recordset_; }
    void SetRecordset(const dao::Recordset& recordset);

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void SetBookmark(dao::Bookmark bookmark);

    // After direct work on the recordset: the grids take the rows added, removed or changed, and Reposition is
    // raised when the current row moved.
    void Sync();
    // As Sync (the grids show the stored values again); the current row stays.
    void Refresh() { Sync(); }

    // Raised when the current row moves.
    std::function<void()> Reposition;

    // The rows, read through the recordset's order: how many, each row's bookmark (-1 outside the rows) and a
    // field's value (by its place in FieldNames), read on demand with the rows around it. Nothing is copied
    // when the recordset is set, synced or moved.
    int RowCount() const;
    dao::Bookmark BookmarkAt(int row) const;
    QVariant Value(int row, int field) const;
    QStringList FieldNames() const { return fieldNames_; }
    // The place of a field in FieldNames (names compare without regard to case), -1 when absent.
    int FieldIndex(const QString& name) const;
    // The row index of the current record, -1 without one.
    int CurrentRow() const;
    int RowOf(dao::Bookmark bookmark) const;
    // The fields a viewer (a grid, a window composing cells) shows, by name: rows are read with only the fields
    // the viewers show, and a field no viewer names is read with the whole row.
    void ShowFields(const void* viewer, const QStringList& fields);
    void ForgetFields(const void* viewer);
    // The values of a row as the viewers read them (fields no viewer shows are Null); empty when the row is gone.
    QVariantList ShownValues(int row) const;
    // Increases whenever the rows were read again as a whole.
    int Revision() const { return revision_; }

    int ObserveRows(std::function<void(const RowChange&)> observer) { return rowObservers_.Add(std::move(observer)); }
    void UnobserveRows(int id) { rowObservers_.Remove(id); }

private:
    void ReadFields();
    void MergeShownFields();
    void AfterMove();
    dao::Bookmark CurrentBookmark() const;

    QString caption_;
    dao::Recordset recordset_;
    QStringList fieldNames_;
    QHash<QString, int> fieldIndexes_; // by lower-case name
    std::map<const void*, QStringList> shownFields_;
    dao::Recordset::FieldSet readFields_; // what all viewers show, ascending; nullptr: whole rows
    std::vector<bool> fieldRead_;         // by field place: in readFields_
    quint64 rowsMark_ = 0;
    dao::Bookmark lastBookmark_ = -1;
    int revision_ = 0;
    RowObservers rowObservers_;
};

class Grid;

// A grid column: its caption, the field it shows, its width in twips, its display order and visibility.
class GridColumn {
public:
    GridColumn(Grid& grid, int index) : grid_(&grid), index_(index), order_(index) {}
    int ColIndex() const { return index_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // The field name; empty for an unbound (composed) column, whose cells the window supplies.
    const QString& DataField() const { return dataField_; }
    void SetDataField(const QString& value);
    double Width() const { return width_; }
    void SetWidth(double twips);
    int Order() const { return order_; }
    void SetOrder(int value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Locked() const { return locked_; }
    void SetLocked(bool value);
    // The text colour of the column's cells; a system colour leaves the grid's.
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor value);
    // How values show: "Yes/No" shows True or a number other than 0 as "Yes", False or 0 as "No".
    const QString& NumberFormat() const { return numberFormat_; }
    void SetNumberFormat(const QString& value);
    // A value list: each stored value (compared without regard to case) shows as its display text;
    // the cell's value stays the stored one.
    using ValueItem = std::pair<QString, QString>;
    const std::vector<ValueItem>& ValueItems() const { return valueItems_; }
    void SetValueItems(std::vector<ValueItem> items);

private:
    friend class Grid;
    template <class T> void Set(T& field, const T& value);
    Grid* grid_;
    int index_;
    QString caption_;
    QString dataField_;
    double width_ = 1440;
    int order_;
    bool visible_ = true;
    bool locked_ = false;
    OleColor foreColor_ = vbWindowText;
    QString numberFormat_;
    std::vector<ValueItem> valueItems_;
};

class Grid : public Control {
public:
    Grid(Form& form, const QString& name, Control* container = nullptr) : Grid(form, name, -1, container) {}
    Grid(Form& form, const QString& name, int index, Control* container = nullptr);
    ~Grid() override;

    // The data control whose rows the grid shows. Without columns of its own the grid shows every field.
    Data* DataSource() const { return data_; }
    void SetDataSource(Data* data);

    int ColumnCount() const { return int(columns_.size()); }
    // A column by its index (0-based), else error 381.
    GridColumn& Columns(int index) const;
    GridColumn& AddColumn(const QString& caption, const QString& dataField = QString(), double widthTwips = 1440);
    void ClearColumns();

    bool AllowUpdate() const { return allowUpdate_; }
    void SetAllowUpdate(bool value) { Assign(allowUpdate_, value); }
    // The row markers at the left: the current row, the row being edited.
    bool RecordSelectors() const { return recordSelectors_; }
    void SetRecordSelectors(bool value) { Assign(recordSelectors_, value); }
    // The height of every row in twips; 0 leaves it to the style. Cell and header texts may hold a line feed,
    // which starts a second line.
    double RowHeight() const { return rowHeight_; }
    void SetRowHeight(double twips);

    int RowCount() const;
    // The value shown in a cell: the row's field, or what UnboundColumnFetch gives for a column without field.
    QVariant CellValue(int row, int col) const;
    dao::Bookmark RowBookmark(int row) const;
    // The current row (-1 without one) and its bookmark; setting the bookmark moves the data control.
    int Row() const;
    dao::Bookmark Bookmark() const;
    void SetBookmark(dao::Bookmark bookmark);
    int Col() const { return col_; }
    void SetCol(int value);
    // The row marker: "\u25B6" on the current row, "\u270E" while it is being edited, "*" while one is added.
    QString RowMarker(int row) const;

    // The selected rows, as bookmarks, in the order they were selected (a range in row order).
    const std::vector<dao::Bookmark>& SelBookmarks() const;
    void SelBookmarksAdd(dao::Bookmark bookmark);
    void SelBookmarksRemove(int position);
    void SelBookmarksClear();
    // The selection as ranges of rows (first, last), in the order they were selected; they follow rows that are
    // inserted or removed.
    std::vector<std::pair<int, int>> SelectedRanges() const;

    // Shows the stored rows of the data control again.
    void Refresh();

    // Row changes of the data control as the grid passes them on, after its selection followed them.
    int ObserveRows(std::function<void(const RowChange&)> observer) { return rowObservers_.Add(std::move(observer)); }
    void UnobserveRows(int id) { rowObservers_.Remove(id); }

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int lastRow, int lastCol)> RowColChange;
    std::function<void(int colIndex)> HeadClick;
    // A mouse press: button (1 left, 2 right, 4 middle), shift state, and the point in twips from the grid's
    // top-left corner.
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int colIndex, bool& cancel)> ColResize;
    // The user's value for a cell, before it is written; `cancel` keeps the stored value.
    std::function<void(int colIndex, const QVariant& value, bool& cancel)> BeforeColUpdate;
    std::function<void(int colIndex)> AfterColUpdate;
    // A cell of a column without field: the window gives its value for the row's bookmark.
    std::function<void(dao::Bookmark bookmark, int colIndex, QVariant& value)> UnboundColumnFetch;
    // An edit could not be written; the window may set `handled` to show nothing. Unhandled errors go to the
    // prompt service as a message box.
    std::function<void(long number, const QString& description, bool& handled)> Error;

    // The user clicks a row and column: the data control moves to the row, RowColChange and Click run.
    bool UserSelectCell(int row, int col);
    // The user selects rows (the grid's multiple selection): SelBookmarks becomes their bookmarks.
    void UserSetSelection(const std::vector<int>& rows);
    // The same by ranges of rows (first, last).
    void UserSetSelectedRanges(const std::vector<std::pair<int, int>>& ranges);
    bool UserDoubleClick();
    // The user resizes a column (twips); ColResize may cancel.
    bool UserResizeColumn(int col, double widthTwips);
    // The user drags columns: the columns' display orders, by column index.
    void UserReorderColumns(const std::vector<int>& orders);
    bool UserClickHeader(int col);
    bool UserMouseDown(int button, int shift, double x, double y);

    // The row and the column under a point (twips from the grid's top-left corner), as the grid is drawn: -1
    // over the headers or below the last row, and left of the first or right of the last column.
    int RowContaining(double y) const;
    int ColContaining(double x) const;
    // What the view draws that the model does not hold: the first row shown, the header's height, the row
    // markers' width, the rows' height (twips) and how far the columns are scrolled to the left (twips).
    struct Shown {
        int firstRow = 0;
        double headerHeight = 0;
        double markerWidth = 0;
        double rowHeight = 0;
        double scrolledX = 0;
    };
    void SetShown(const Shown& shown) { shown_ = shown; }
    // The text a cell shows, on screen too: its value's display text in the column's value list, else the value in
    // the column's number format; unformatted, a flag reads "True" or "False", a number with up to 15 digits and a
    // date as a general date.
    QString CellText(int row, int col) const;
    // The user edits a cell: BeforeColUpdate may refuse the value; the row becomes current, the value is written
    // with Edit, field, Update; AfterColUpdate runs. A refused write (locked, no field, cancelled, or an engine
    // error) changes nothing and returns false.
    bool UserEditCell(int row, int col, const QVariant& value);

protected:
    bool Focusable() const override { return true; }

private:
    friend class GridColumn;
    friend class Data;
    void ColumnChanged();
    void RowsChanged(const RowChange& change);
    void CheckAutoColumns();
    QString FieldOf(int col) const;
    void SelectionFollows(const RowChange& change);

    // A selected range of rows, with the bookmarks of its ends to find it again after the rows were re-read.
    struct SelRange {
        int first = 0;
        int last = 0;
        dao::Bookmark firstMark = -1;
        dao::Bookmark lastMark = -1;
    };

    Data* data_ = nullptr;
    int dataObserver_ = 0;
    std::weak_ptr<int> dataLife_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    bool autoColumns_ = false;
    bool allowUpdate_ = true;
    bool recordSelectors_ = true;
    double rowHeight_ = 0;
    Shown shown_;
    int col_ = 0;
    std::vector<SelRange> selection_;
    mutable std::vector<dao::Bookmark> selected_; // SelBookmarks, built when asked
    mutable bool selectedValid_ = false;
    mutable std::vector<int> fieldIndexes_; // each column's field in the data control's rows
    mutable bool fieldIndexesValid_ = false;
    RowObservers rowObservers_;
};

} // namespace strovel::controls
