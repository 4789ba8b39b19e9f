// The data-bound grid on screen: a QTableView over a table model that reads the grid's rows. The model follows
// the data control by row (an added, removed or current row updates that row, not the table), and a painter of
// its own draws the cells.
#include "platform/controls/grid.h"
#include "platform/controls/view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <array>

namespace strovel::controls {

namespace {

// The grid's rows as Qt reads them. Whatever asks (the view, the accessibility bridge) gets nothing once the grid is
// gone or its window unloads: no rows, no columns, no text.
class GridTableModel : public QAbstractTableModel {
public:
    explicit GridTableModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    // The rows and columns the view was last told of.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() || !grid_ ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() || !grid_ ? 0 : columns_; }

    // The view asks for cells it does not show too (its copy key asks for the current cell, which
    // is none on an empty grid): those have no value.
    const Grid* GridOf(const QModelIndex& index) const {
        const Grid* grid = grid_.get();
        return grid && index.isValid() && index.row() < rows_ && index.column() < grid->ColumnCount() ? grid : nullptr;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Grid* grid = GridOf(index);
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !grid) return QVariant();
        // What a cell shows is the grid's text of it, never Qt's text of the value; an edit starts from the value.
        if (role == Qt::DisplayRole) return grid->CellText(index.row(), index.column());
        return grid->CellValue(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const Grid* grid = grid_.get();
        if (role != Qt::DisplayRole || !grid) return QVariant();
        // A reader may ask for the header of a cell that has gone (section -1).
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < grid->ColumnCount() ? grid->Columns(section).Caption() : QString();
        return grid->RecordSelectors() ? grid->RowMarker(section) : QString();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        const Grid* grid = GridOf(index);
        if (!grid) return f;
        const GridColumn& c = grid->Columns(index.column());
        if (grid->AllowUpdate() && !c.Locked() && !c.DataField().isEmpty()) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        Grid* grid = grid_.get();
        return role == Qt::EditRole && grid && grid->UserEditCell(index.row(), index.column(), value);
    }

    // Rows or columns changed as a whole: the view reads everything again (nothing, once the grid is gone).
    void Reset() {
        const Grid* grid = grid_.get();
        beginResetModel();
        rows_ = grid ? grid->RowCount() : 0;
        columns_ = grid ? grid->ColumnCount() : 0;
        revision_ = grid && grid->DataSource() ? grid->DataSource()->Revision() : 0;
        endResetModel();
    }
    bool Current() const {
        const Grid* grid = grid_.get();
        if (!grid) return rows_ == 0 && columns_ == 0;
        return columns_ == grid->ColumnCount() && revision_ == (grid->DataSource() ? grid->DataSource()->Revision() : 0);
    }
    void InsertRow(int row) {
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
    }
    void RemoveRow(int row) {
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
    }
    void CaptionsChanged() {
        if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }

private:
    ControlGuard<Grid> grid_;
    int rows_ = 0;
    int columns_ = 0;
    int revision_ = -1;
};

// Draws a cell's text as glyphs placed from a table of the font's plain characters, instead of the style's
// per-cell text layout and elision: a grid cell holds one line of short text, so shaping buys nothing there.
// Text beyond the cell's right edge is cut; text with other characters is drawn the usual way, clipped to the
// cell. A line feed starts a second line. Selection, focus and the palette's colours stay as the style gives
// them; a column's own text colour goes before the palette's.
class GridCellPainter : public QStyledItemDelegate {
public:
    GridCellPainter(const Grid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& cell, const QModelIndex& index) const override {
        // The view draws the grid lines over each cell's last pixel column and row (see GridTableView).
        QStyleOptionViewItem option = cell;
        option.rect.adjust(0, 0, -1, -1);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        const QString text = index.data(Qt::DisplayRole).toString();
        const Grid* grid = grid_.get();
        if (!text.isEmpty() && grid) {
            const OleColor own = index.column() >= 0 && index.column() < grid->ColumnCount()
                                     ? grid->Columns(index.column()).ForeColor()
                                     : vbWindowText;
            painter->setPen(selected || (own & 0x80000000u)
                                ? option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text)
                                : ToQColor(own));
            DrawText(painter, option.rect.adjusted(kMargin, 0, -kMargin, 0), text, option.font);
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QWidget* widget = option.widget;
            (widget ? widget->style() : QApplication::style())
                ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    // The cell editor's keys: Alt with a character that no access key or menu took types nothing.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && IsAltCharacter(*static_cast<QKeyEvent*>(event))) return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    ControlGuard<const Grid> grid_;
    static constexpr int kMargin = 3;
    static constexpr char16_t kFirst = 32, kLast = 126;

    void DrawText(QPainter* painter, const QRect& box, const QString& text, const QFont& font) const {
        if (!ready_ || font != font_) Prepare(font);
        const bool plain = raw_.isValid() && std::all_of(text.begin(), text.end(), [](QChar c) {
                               return (c.unicode() >= kFirst && c.unicode() <= kLast) || c == u'\n';
                           });
        if (!plain) {
            painter->save();
            painter->setClipRect(box, Qt::IntersectClip);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            painter->restore();
            return;
        }
        // The lines as one block, centred in the cell.
        const qreal lineHeight = raw_.ascent() + raw_.descent();
        const int lines = int(text.count(u'\n')) + 1;
        indexes_.clear();
        positions_.clear();
        qreal x = box.left();
        qreal y = qRound(box.top() + (box.height() - lines * lineHeight) / 2 + raw_.ascent());
        for (QChar c : text) {
            if (c == u'\n') {
                x = box.left();
                y += qRound(lineHeight);
                continue;
            }
            const int at = c.unicode() - kFirst;
            if (x + advances_[at] > box.right() + 1) continue;
            indexes_.append(glyphs_[at]);
            positions_.append(QPointF(x, y));
            x += advances_[at];
        }
        if (indexes_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(indexes_);
        run.setPositions(positions_);
        painter->drawGlyphRun(QPointF(0, 0), run);
    }

    void Prepare(const QFont& font) const {
        font_ = font;
        raw_ = QRawFont::fromFont(font);
        ready_ = true;
        for (char16_t c = kFirst; c <= kLast; ++c) {
            const QChar ch(c);
            quint32 glyph = 0;
            int count = 1;
            raw_.glyphIndexesForChars(&ch, 1, &glyph, &count);
            QPointF advance;
            raw_.advancesForGlyphIndexes(&glyph, &advance, 1);
            glyphs_[c - kFirst] = glyph;
            advances_[c - kFirst] = advance.x();
        }
    }

    mutable bool ready_ = false;
    mutable QFont font_;
    mutable QRawFont raw_;
    mutable std::array<quint32, kLast - kFirst + 1> glyphs_{};
    mutable std::array<qreal, kLast - kFirst + 1> advances_{};
    mutable QList<quint32> indexes_;
    mutable QList<QPointF> positions_;
};

// A table view that draws its grid lines as one-pixel bars after the cells: the style's pen draws a vertical line
// a pixel at a time, which took a fifth of a screen. The lines stand where the view would draw them, on each
// row's and column's last pixel, as far as the rows and columns reach.
class GridTableView : public QTableView {
public:
    explicit GridTableView(QWidget* parent) : QTableView(parent) { setShowGrid(false); }

    // As the cell editor does when it loses the focus: its value goes to the cell, then it closes.
    void EndEdit(QWidget* editor) {
        if (state() != EditingState) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        const QHeaderView* rows = verticalHeader();
        const QHeaderView* columns = horizontalHeader();
        if (rows->count() == 0 || columns->count() == 0) return;
        const QRect area = event->rect();
        const int bottom = std::min(area.bottom(), rows->length() - rows->offset() - 1);
        const int right = std::min(area.right(), columns->length() - columns->offset() - 1);
        if (bottom < area.top() || right < area.left()) return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor color = QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        QPainter painter(viewport());
        // A bar on the last pixel of each shown section, from the area's first section up to `end`.
        auto bars = [&](const QHeaderView* header, int from, int end, auto bar) {
            for (int visual = std::max(header->visualIndexAt(from), 0); visual < header->count(); ++visual) {
                const int section = header->logicalIndex(visual);
                if (header->isSectionHidden(section)) continue;
                const int at = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
                if (at > end) break;
                painter.fillRect(bar(at), color);
            }
        };
        bars(rows, area.top(), bottom, [&](int y) { return QRect(area.left(), y, right - area.left() + 1, 1); });
        bars(columns, area.left(), right, [&](int x) { return QRect(x, area.top(), 1, bottom - area.top() + 1); });
    }
};

// The columns' widths, visibility and display order on the header.
void ApplyColumns(const Grid& grid, QHeaderView* header) {
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const GridColumn& c = grid.Columns(i);
        header->setSectionHidden(i, !c.Visible());
        if (c.Visible() && header->sectionSize(i) != TwipsToPixelsX(int(c.Width())))
            header->resizeSection(i, TwipsToPixelsX(int(c.Width())));
    }
    for (int order = 0; order < grid.ColumnCount(); ++order)
        for (int i = 0; i < grid.ColumnCount(); ++i)
            if (grid.Columns(i).Order() == order && header->visualIndex(i) != order)
                header->moveSection(header->visualIndex(i), order);
}

// The grid's selected ranges on the selection model.
void ApplySelection(const Grid& grid, GridTableModel* model, QItemSelectionModel* selection) {
    QItemSelection wanted;
    const int columns = model->columnCount(QModelIndex());
    const int rows = model->rowCount(QModelIndex());
    if (columns > 0)
        for (const auto& [first, last] : grid.SelectedRanges())
            if (first >= 0 && last < rows) wanted.select(model->index(first, 0), model->index(last, columns - 1));
    if (wanted != selection->selection()) selection->select(wanted, QItemSelectionModel::ClearAndSelect);
}

// The data control's current row as the view's current cell (the view scrolls to it).
void ApplyCurrent(const Grid& grid, GridTableModel* model, QItemSelectionModel* selection) {
    const int row = grid.Row();
    if (row >= 0 && row < model->rowCount(QModelIndex()) && grid.Col() < model->columnCount(QModelIndex()))
        selection->setCurrentIndex(model->index(row, grid.Col()), QItemSelectionModel::NoUpdate);
}

// Tells the grid what the view draws, so that RowContaining and ColContaining answer for the screen.
void TellShown(Grid& grid, const QTableView* view) {
    Grid::Shown shown;
    const int frame = view->frameWidth();
    const QHeaderView* captions = view->horizontalHeader();
    const QHeaderView* markers = view->verticalHeader();
    shown.firstRow = std::max(view->rowAt(0), 0);
    shown.headerHeight = PixelsToTwipsY(frame + (captions->isHidden() ? 0 : captions->height()));
    shown.markerWidth = PixelsToTwipsX(frame + (markers->isHidden() ? 0 : markers->width()));
    shown.rowHeight = PixelsToTwipsY(markers->defaultSectionSize());
    shown.scrolledX = PixelsToTwipsX(captions->offset());
    grid.SetShown(shown);
}

// Mouse presses anywhere on the grid (cells, captions, row markers) reach it as MouseDown, in twips from the
// grid's top-left corner.
class GridMouse : public QObject {
public:
    GridMouse(Grid& grid, QTableView* view) : QObject(view), grid_(grid), view_(view) {
        for (QWidget* area :
             {view->viewport(), view->horizontalHeader()->viewport(), view->verticalHeader()->viewport()})
            area->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        Grid* grid = grid_.get();
        if (event->type() != QEvent::MouseButtonPress || !grid) return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = static_cast<QWidget*>(watched)->mapTo(view_, press->position().toPoint());
        TellShown(*grid, view_);
        const MouseArgs m = MouseArgsOf(*press, at);
        grid->UserMouseDown(m.button, m.shift, m.x, m.y);
        return false;
    }

private:
    ControlGuard<Grid> grid_;
    QTableView* view_;
};

} // namespace

void EndGridEdit() {
    // A cell editor sits on its view's viewport; the focus is in it or in a part of it.
    for (QWidget* editor = QApplication::focusWidget(); editor && editor->parentWidget();
         editor = editor->parentWidget()) {
        auto* view = dynamic_cast<GridTableView*>(editor->parentWidget()->parentWidget());
        if (view && editor->parentWidget() == view->viewport()) {
            view->EndEdit(editor);
            return;
        }
    }
}

QWidget* CreateGridWidget(Grid& grid, QWidget* parent) {
    auto* view = new GridTableView(parent);
    auto* model = new GridTableModel(grid, view);
    view->setModel(model);
    view->setItemDelegate(new GridCellPainter(grid, view));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->horizontalHeader()->setSectionsMovable(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(1);
    const int styleRowHeight = view->verticalHeader()->defaultSectionSize();
    new GridMouse(grid, view);
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, view, [guard = ControlGuard(grid), view] {
            if (Grid* grid = guard.get()) TellShown(*grid, view);
        });
    QHeaderView* header = view->horizontalHeader();
    QItemSelectionModel* selection = view->selectionModel();

    // Set while the view takes the model's state, so that what it reports then is not taken for the user's work.
    auto applying = std::make_shared<bool>(false);
    auto byUser = [guard = ControlGuard(grid), applying] { return guard && !*applying; };
    // Set while the grid takes the user's selection: a key that moves the current cell selects before the view
    // reports the new current cell, so the grid's row is not put back on the view then.
    auto selecting = std::make_shared<bool>(false);
    QObject::connect(header, &QHeaderView::sectionResized, view, [&grid, byUser](int col, int, int size) {
        if (byUser()) grid.UserResizeColumn(col, PixelsToTwipsX(size));
    });
    QObject::connect(header, &QHeaderView::sectionMoved, view, [&grid, byUser, header](int, int, int) {
        if (!byUser()) return;
        std::vector<int> orders;
        for (int i = 0; i < grid.ColumnCount(); ++i)
            orders.push_back(header->visualIndex(i));
        grid.UserReorderColumns(orders);
    });
    QObject::connect(header, &QHeaderView::sectionClicked, view, [&grid, byUser](int col) {
        if (byUser()) grid.UserClickHeader(col);
    });
    QObject::connect(selection, &QItemSelectionModel::currentChanged, view,
                     [&grid, byUser](const QModelIndex& current, const QModelIndex&) {
                         if (byUser() && current.isValid()) grid.UserSelectCell(current.row(), current.column());
                     });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view,
                     [&grid, byUser, selection, model, selecting] {
        if (!byUser()) return;
        // Whole rows, as the user selected them.
        const int lastColumn = model->columnCount(QModelIndex()) - 1;
        std::vector<std::pair<int, int>> ranges;
        for (const QItemSelectionRange& range : selection->selection())
            if (range.left() == 0 && range.right() == lastColumn) ranges.emplace_back(range.top(), range.bottom());
        *selecting = true;
        grid.UserSetSelectedRanges(ranges);
        *selecting = false;
    });
    QObject::connect(view, &QTableView::doubleClicked, view, WhileAlive(grid, [&grid] { grid.UserDoubleClick(); }));

    // The data control's rows, one change at a time.
    const int rowObserver = grid.ObserveRows([&grid, guard = ControlGuard(grid), view, model, selection,
                                              applying](const RowChange& change) {
        *applying = true;
        // Once the window unloads the view shows nothing, whatever changes.
        switch (guard ? change.kind : RowChange::Reset) {
        case RowChange::Reset:
            model->Reset();
            break;
        case RowChange::Inserted:
            model->InsertRow(change.first);
            break;
        case RowChange::Removed:
            model->RemoveRow(change.first);
            break;
        case RowChange::Values:
            view->viewport()->update();
            break;
        case RowChange::Current:
            // The old and the new row are drawn again, not the table.
            // (A header data change would make the view lay out and repaint everything.)
            for (int row : {change.first, change.last}) {
                if (row < 0) continue;
                QHeaderView* markers = view->verticalHeader();
                const int top = view->rowViewportPosition(row), height = view->rowHeight(row);
                view->viewport()->update(0, top, view->viewport()->width(), height);
                markers->viewport()->update(0, top, markers->viewport()->width(), height);
            }
            break;
        }
        if (change.kind != RowChange::Values) {
            ApplySelection(grid, model, selection);
            ApplyCurrent(grid, model, selection);
        }
        *applying = false;
    });
    QObject::connect(view, &QObject::destroyed, [&grid, life = grid.LifeToken(), rowObserver] {
        if (!life.expired()) grid.UnobserveRows(rowObserver);
    });

    BindRefresh(grid, view, [&grid, view, model, header, selection, applying, selecting, styleRowHeight] {
        *applying = true;
        ApplyCommon(grid, view);
        if (!model->Current()) {
            model->Reset();
        } else {
            model->CaptionsChanged();
            view->viewport()->update();
        }
        ApplyColumns(grid, header);
        view->verticalHeader()->setVisible(grid.RecordSelectors());
        const int rowHeight = grid.RowHeight() > 0 ? TwipsToPixelsY(int(grid.RowHeight())) : styleRowHeight;
        if (view->verticalHeader()->defaultSectionSize() != rowHeight)
            view->verticalHeader()->setDefaultSectionSize(rowHeight);
        ApplySelection(grid, model, selection);
        if (!*selecting) ApplyCurrent(grid, model, selection);
        TellShown(grid, view);
        *applying = false;
    });
    return view;
}

} // namespace strovel::controls
