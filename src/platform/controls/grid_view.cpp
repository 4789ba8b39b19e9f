// The data-bound grid on screen: a QTableView over a table model that reads the grid's rows.
#include "platform/controls/grid.h"
#include "platform/controls/view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

namespace strovel::controls {

namespace {

class GridTableModel : public QAbstractTableModel {
public:
    explicit GridTableModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_.RowCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_.ColumnCount(); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return grid_.CellValue(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Horizontal)
            return section < grid_.ColumnCount() ? grid_.Columns(section).Caption() : QString();
        return grid_.RecordSelectors() ? grid_.RowMarker(section) : QString();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        const GridColumn& c = grid_.Columns(index.column());
        if (grid_.AllowUpdate() && !c.Locked() && !c.DataField().isEmpty())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        return role == Qt::EditRole && grid_.UserEditCell(index.row(), index.column(), value);
    }

    // Rows or columns changed: the view reads everything again.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // Only values and markers may have changed.
    void Repaint() {
        if (rowCount(QModelIndex()) > 0 && columnCount(QModelIndex()) > 0)
            emit dataChanged(index(0, 0), index(rowCount(QModelIndex()) - 1, columnCount(QModelIndex()) - 1));
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount(QModelIndex()) - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount(QModelIndex()) - 1));
    }

private:
    Grid& grid_;
};

// The columns' widths, visibility and display order on the header.
void ApplyColumns(const Grid& grid, QHeaderView* header) {
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const GridColumn& c = grid.Columns(i);
        header->setSectionHidden(i, !c.Visible());
        if (c.Visible())
            header->resizeSection(i, TwipsToPixelsX(int(c.Width())));
    }
    for (int order = 0; order < grid.ColumnCount(); ++order)
        for (int i = 0; i < grid.ColumnCount(); ++i)
            if (grid.Columns(i).Order() == order && header->visualIndex(i) != order)
                header->moveSection(header->visualIndex(i), order);
}

} // namespace

QWidget* CreateGridWidget(Grid& grid, QWidget* parent) {
    auto* view = new QTableView(parent);
    auto* model = new GridTableModel(grid, view);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->horizontalHeader()->setSectionsMovable(true);
    QHeaderView* header = view->horizontalHeader();
    QItemSelectionModel* selection = view->selectionModel();

    auto life = grid.LifeToken();
    QObject::connect(header, &QHeaderView::sectionResized, view, [&grid, life](int col, int, int size) {
        if (!life.expired())
            grid.UserResizeColumn(col, PixelsToTwipsX(size));
    });
    QObject::connect(header, &QHeaderView::sectionMoved, view, [&grid, life, header](int, int, int) {
        if (life.expired())
            return;
        std::vector<int> orders;
        for (int i = 0; i < grid.ColumnCount(); ++i)
            orders.push_back(header->visualIndex(i));
        grid.UserReorderColumns(orders);
    });
    QObject::connect(header, &QHeaderView::sectionClicked, view, [&grid, life](int col) {
        if (!life.expired())
            grid.UserClickHeader(col);
    });
    QObject::connect(selection, &QItemSelectionModel::currentChanged, view,
                     [&grid, life](const QModelIndex& current, const QModelIndex&) {
                         if (!life.expired() && current.isValid())
                             grid.UserSelectCell(current.row(), current.column());
                     });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, [&grid, life, selection] {
        if (life.expired())
            return;
        std::vector<int> rows;
        for (const QModelIndex& index : selection->selectedRows())
            rows.push_back(index.row());
        grid.UserSetSelection(rows);
    });
    QObject::connect(view, &QTableView::doubleClicked, view, WhileAlive(grid, [&grid] { grid.UserDoubleClick(); }));

    // What the view last showed, to tell a re-read from a repaint.
    auto shown = std::make_shared<std::pair<int, int>>(-1, -1);
    BindRefresh(grid, view, [&grid, view, model, header, selection, shown] {
        const QSignalBlocker blockHeader(header);
        const QSignalBlocker blockSelection(selection);
        ApplyCommon(grid, view);
        const int revision = grid.DataSource() ? grid.DataSource()->Revision() : 0;
        if (shown->first != revision || shown->second != grid.ColumnCount() ||
            model->rowCount(QModelIndex()) != grid.RowCount()) {
            *shown = {revision, grid.ColumnCount()};
            model->Reset();
        } else {
            model->Repaint();
        }
        ApplyColumns(grid, header);
        view->verticalHeader()->setVisible(grid.RecordSelectors());
        selection->clearSelection();
        for (dao::Bookmark b : grid.SelBookmarks()) {
            const int row = grid.DataSource() ? grid.DataSource()->RowOf(b) : -1;
            if (row >= 0)
                selection->select(model->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        const int row = grid.Row();
        if (row >= 0 && grid.ColumnCount() > 0)
            selection->setCurrentIndex(model->index(row, grid.Col()), QItemSelectionModel::NoUpdate);
    });
    return view;
}

} // namespace strovel::controls
