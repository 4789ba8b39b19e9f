// The data-bound grid over a real SQLite table: it follows the recordset's moves and bookmarks, and edits
// are written through the recordset.
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/controls/view.h"
#include "events_table.h"
#include "platform/dao/dao.h"
#include "support/pump_until.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "platform/vb.h"
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <tuple>
#include <utility>

using namespace strovel;
using namespace strovel::controls;

namespace {

class frmList : public Form {
public:
    Data dbEvents{*this, "dbEvents"};
    Grid tdgEvents{*this, "tdgEvents"};
    std::vector<QString> log;

    frmList() : Form("frmList") {
        tdgEvents.SetDataSource(&dbEvents);
        dbEvents.Reposition = [this] { log.push_back("Reposition"); };
        tdgEvents.RowColChange = [this](int row, int col) {
            log.push_back("RowColChange " + QString::number(row) + "," + QString::number(col));
        };
        tdgEvents.AfterColUpdate = [this](int col) { log.push_back("AfterColUpdate " + QString::number(col)); };
    }
};

class GridTest : public test::FolderTest {
protected:
    void SetUp() override {
        path = folders.programFile("Grid.tsn");
        ASSERT_NO_FATAL_FAILURE(test::CreateEventsTable(path));
        ws = dao::Workspace("Grid");
        db_ = ws.OpenDatabase(path);
        form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] ORDER BY [ID]", dao::dbOpenDynaset));
        form.log.clear();
    }
    void TearDown() override {
        form.dbEvents.Recordset().Close();
        db_.Close();
    }

    QString path;
    dao::Workspace ws;
    dao::Database db_;
    frmList form;
};

TEST_F(GridTest, ShowsTheRowsAndFollowsMovesAndBookmarks) {
    Grid& grid = form.tdgEvents;
    ASSERT_EQ(grid.ColumnCount(), 3) << "a grid without columns of its own shows every field";
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.CellValue(1, 1).toString(), "12B");
    EXPECT_EQ(grid.Row(), 0);

    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->headerData(0, Qt::Vertical).toString(), "\u25B6") << "row marker on the current row";

    form.dbEvents.MoveNext();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(table->model()->headerData(1, Qt::Vertical).toString(), "\u25B6");
    EXPECT_EQ(table->model()->headerData(0, Qt::Vertical).toString(), "");

    const dao::Bookmark third = grid.RowBookmark(2);
    grid.SetBookmark(third);
    EXPECT_EQ(form.dbEvents.Recordset()["Scene"].toString(), "14");
    EXPECT_EQ(table->currentIndex().row(), 2);
    EXPECT_EQ(form.log, (std::vector<QString>{"Reposition", "Reposition"}));

    // The user clicks a cell: the recordset moves there.
    table->selectionModel()->setCurrentIndex(table->model()->index(0, 2), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(form.dbEvents.Recordset()["Frames"].toInt(), 100);
    EXPECT_EQ(form.log.back(), "RowColChange 2,0");

    // Rows added directly through the recordset show once the data control is told.
    dao::Recordset& rs = form.dbEvents.Recordset();
    rs.AddNew();
    rs.SetField("Scene", "15");
    rs.Update();
    form.dbEvents.Sync();
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(grid.CellValue(3, 1).toString(), "15");
}

// Rows are read with only the fields that the grids and other viewers show; anything else is still read.
TEST_F(GridTest, ScreensReadOnlyTheFieldsShown) {
    Grid& grid = form.tdgEvents;
    Data& data = form.dbEvents;
    grid.ClearColumns();
    grid.AddColumn("Scene", "Scene");
    auto shown = [&](int row) {
        QStringList values;
        for (const QVariant& v : data.ShownValues(row))
            values << (v.isNull() ? "-" : v.toString());
        return values.join('|');
    };
    EXPECT_EQ(grid.CellValue(1, 0).toString(), "12B");
    EXPECT_EQ(shown(1), "-|12B|-");
    EXPECT_EQ(data.Value(1, data.FieldIndex("Frames")).toInt(), 200) << "a field no viewer shows";
    data.ShowFields(this, {"frames"});
    EXPECT_EQ(shown(1), "-|12B|200");
    data.ForgetFields(this);
    EXPECT_EQ(shown(2), "-|14|-");

    // Another select: the fields shown are found by name; names that do not tell the fields apart read rows whole.
    data.SetRecordset(db_.OpenRecordset("SELECT [Frames], [Scene] FROM [Events] ORDER BY [ID]", dao::dbOpenDynaset));
    EXPECT_EQ(grid.CellValue(0, 0).toString(), "12A");
    EXPECT_EQ(shown(0), "-|12A");
    data.SetRecordset(db_.OpenRecordset("SELECT [Scene], [Frames] AS [scene] FROM [Events]", dao::dbOpenDynaset));
    EXPECT_EQ(grid.CellValue(2, 0).toString(), "14");
    EXPECT_EQ(shown(2), "14|300");
    EXPECT_EQ(shown(3), "") << "no row there";
}

// The grid lines stand on each row's and column's last pixel, as far as the rows and columns reach; the cells
// keep the pixels before them.
TEST_F(GridTest, GridLinesEndEachRowAndColumn) {
    std::unique_ptr<QWidget> widget(CreateGridWidget(form.tdgEvents, nullptr));
    auto* table = static_cast<QTableView*>(widget.get());
    widget->resize(600, 300);
    widget->show();
    QApplication::processEvents();
    const QImage image = table->viewport()->grab().toImage();
    QStyleOptionViewItem option;
    const QRgb line =
        QColor::fromRgba(uint(table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, table))).rgb();
    const QRgb base = table->palette().color(QPalette::Base).rgb();
    const int lastX = table->columnViewportPosition(2) + table->columnWidth(2) - 1;
    for (int row = 0; row < 3; ++row) {
        const int y = table->rowViewportPosition(row) + table->rowHeight(row) - 1;
        for (int col = 0; col < 3; ++col) {
            const int x = table->columnViewportPosition(col) + table->columnWidth(col) - 1;
            const int midX = x - table->columnWidth(col) / 2, midY = y - table->rowHeight(row) / 2;
            EXPECT_EQ(image.pixel(midX, y) & 0xFFFFFF, line & 0xFFFFFF) << row << "," << col << " bottom";
            EXPECT_EQ(image.pixel(x, midY + 2) & 0xFFFFFF, line & 0xFFFFFF) << row << "," << col << " right";
            EXPECT_EQ(image.pixel(x - 1, y - 1) & 0xFFFFFF, base & 0xFFFFFF) << row << "," << col << " inside";
        }
    }
    // Beyond the last row and column the lines end.
    const int belowRows = table->rowViewportPosition(2) + table->rowHeight(2) + 5;
    ASSERT_LT(belowRows, image.height());
    ASSERT_LT(lastX + 5, image.width());
    EXPECT_EQ(image.pixel(lastX, belowRows) & 0xFFFFFF, base & 0xFFFFFF);
    EXPECT_EQ(image.pixel(lastX + 5, 2) & 0xFFFFFF, base & 0xFFFFFF);
    if (qEnvironmentVariableIsSet("GRID_PNG")) image.save(qEnvironmentVariable("GRID_PNG"));
}

TEST_F(GridTest, EditsAreWrittenThroughTheRecordset) {
    Grid& grid = form.tdgEvents;
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    EXPECT_TRUE(table->model()->setData(table->model()->index(1, 1), "13", Qt::EditRole));
    EXPECT_EQ(grid.CellValue(1, 1).toString(), "13");
    EXPECT_EQ(form.dbEvents.Recordset()["Scene"].toString(), "13") << "the edited row became current";
    EXPECT_EQ(form.log.back(), "AfterColUpdate 1");
    auto fresh = db_.OpenRecordset("SELECT [Scene] FROM [Events] WHERE [ID] = 2", dao::dbOpenSnapshot);
    EXPECT_EQ(fresh["Scene"].toString(), "13");

    // A value the field refuses is reported and the stored row stays.
    test::ScriptedPrompts prompts;
    prompts.answerMessage(vbOK);
    EXPECT_FALSE(table->model()->setData(table->model()->index(0, 1), "far too long", Qt::EditRole));
    EXPECT_EQ(grid.CellValue(0, 1).toString(), "12A");
    EXPECT_EQ(form.dbEvents.Recordset().EditMode(), dao::dbEditNone);

    grid.Columns(1).SetLocked(true);
    EXPECT_FALSE(grid.UserEditCell(0, 1, "9"));
    EXPECT_FALSE(table->model()->flags(table->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, AValueRefusedBeforeItsUpdateIsNotWrittenAndAValueListShowsDisplayTexts) {
    Grid& grid = form.tdgEvents;
    grid.BeforeColUpdate = [](int, const QVariant& value, bool& cancel) { cancel = value.toString() == "no"; };
    EXPECT_FALSE(grid.UserEditCell(0, 1, "no"));
    EXPECT_EQ(grid.CellValue(0, 1).toString(), "12A");
    EXPECT_EQ(form.dbEvents.Recordset().EditMode(), dao::dbEditNone);
    EXPECT_TRUE(grid.UserEditCell(0, 1, "yes"));
    EXPECT_EQ(grid.CellValue(0, 1).toString(), "yes");

    grid.Columns(1).SetValueItems({{"YES", "Shown yes"}});
    EXPECT_EQ(grid.CellText(0, 1), "Shown yes") << "stored values match without regard to case";
    EXPECT_EQ(grid.CellValue(0, 1).toString(), "yes") << "the cell keeps the stored value";
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    EXPECT_EQ(table->model()->data(table->model()->index(0, 1)).toString(), "Shown yes");
    EXPECT_EQ(grid.CellText(1, 1), grid.CellValue(1, 1).toString()) << "a value outside the list shows as it is";
}

TEST_F(GridTest, ColumnsCarryCaptionsWidthsOrderAndVisibility) {
    Grid& grid = form.tdgEvents;
    grid.ClearColumns();
    grid.AddColumn("Scene", "Scene", 1500);
    grid.AddColumn("Length", "Frames", 900);
    grid.AddColumn("Note");
    grid.UnboundColumnFetch = [&](dao::Bookmark b, int, QVariant& value) {
        value = "row " + QString::number(form.dbEvents.RowOf(b));
    };
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Length");
    EXPECT_EQ(table->model()->data(table->model()->index(2, 2)).toString(), "row 2") << "a composed cell";
    EXPECT_EQ(header->sectionSize(0), TwipsToPixelsX(1500));

    grid.Columns(2).SetVisible(false);
    grid.Columns(0).SetOrder(1);
    grid.Columns(1).SetOrder(0);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(header->visualIndex(1), 0);

    // What the user does to the columns reaches the model, ready to be saved as the layout.
    header->resizeSection(0, 200);
    EXPECT_EQ(grid.Columns(0).Width(), PixelsToTwipsX(200));
    header->moveSection(header->visualIndex(1), 1);
    EXPECT_EQ(grid.Columns(0).Order(), 0);
    EXPECT_EQ(grid.Columns(1).Order(), 1);

    // Whole rows the user selects are the grid's selected bookmarks.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid.SelBookmarks().size(), 2u);
    EXPECT_EQ(form.dbEvents.RowOf(grid.SelBookmarks()[1]), 2);
    grid.SelBookmarksRemove(0);
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
}

// What the view was told: rows inserted, removed and whole re-reads.
struct ModelSignals {
    explicit ModelSignals(QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int) {
            log.push_back("insert " + QString::number(first));
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int) {
            log.push_back("remove " + QString::number(first));
        });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { log.push_back("reset"); });
    }
    std::vector<QString> Take() { return std::exchange(log, {}); }
    std::vector<QString> log;
};

TEST_F(GridTest, RowsAndBookmarksFollowEachChangeOfTheRecordsetByRow) {
    Grid& grid = form.tdgEvents;
    Data& data = form.dbEvents;
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    ModelSignals model(table->model());
    dao::Recordset& rs = data.Recordset();
    auto scenes = [&] {
        QStringList shown;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            shown << table->model()->data(table->model()->index(row, 1)).toString();
            EXPECT_EQ(data.RowOf(grid.RowBookmark(row)), row);
        }
        EXPECT_EQ(grid.RowCount(), table->model()->rowCount());
        return shown.join(",");
    };

    rs.AddNew();
    rs.SetField("Scene", "15");
    rs.SetField("Frames", 400);
    rs.Update();
    data.Sync();
    EXPECT_EQ(scenes(), "12A,12B,14,15");
    EXPECT_EQ(model.Take(), (std::vector<QString>{"insert 3"})) << "an added row is inserted, not re-read";

    data.SetBookmark(grid.RowBookmark(1));
    rs.Edit();
    rs.SetField("Scene", "13");
    rs.Update();
    data.Sync();
    EXPECT_EQ(scenes(), "12A,13,14,15");
    rs.Delete();
    data.Sync();
    EXPECT_EQ(scenes(), "12A,14,15");
    EXPECT_EQ(model.Take(), (std::vector<QString>{"remove 1"}));
    data.MoveNext();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(table->model()->headerData(1, Qt::Vertical).toString(), "\u25B6");

    // A query opened again is read again; the current row is its first.
    data.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] WHERE [Frames] >= ? ORDER BY [Scene] DESC",
                                        dao::dbOpenDynaset, 0, {200}));
    EXPECT_EQ(scenes(), "15,14");
    EXPECT_EQ(model.Take(), (std::vector<QString>{"reset"}));
    EXPECT_EQ(table->currentIndex().row(), 0);
}

TEST_F(GridTest, ASelectedRangeSurvivesScrollingAndRowChanges) {
    dao::Recordset adding = db_.OpenRecordset("Events", dao::dbOpenTable);
    for (int i = 1; i <= 300; ++i) {
        adding.AddNew();
        adding.SetField("Frames", 1000 + i);
        adding.Update();
    }
    Data& data = form.dbEvents;
    Grid& grid = form.tdgEvents;
    data.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] ORDER BY [Frames]", dao::dbOpenDynaset));
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    QItemSelectionModel* selection = table->selectionModel();
    const int lastColumn = table->model()->columnCount() - 1;
    selection->select(QItemSelection(table->model()->index(10, 0), table->model()->index(109, lastColumn)),
                      QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(grid.SelectedRanges(), (std::vector<std::pair<int, int>>{{10, 109}}));
    const dao::Bookmark first = grid.RowBookmark(10);

    table->scrollToBottom();
    table->scrollToTop();
    EXPECT_EQ(grid.SelBookmarks().size(), 100u);
    EXPECT_EQ(grid.SelBookmarks().front(), first);

    // A row removed before the range moves it up; one inside shortens it; an added row at the end leaves it.
    data.SetBookmark(grid.RowBookmark(0));
    data.Recordset().Delete();
    data.SetBookmark(grid.RowBookmark(50));
    data.Recordset().Delete();
    dao::Recordset& rs = data.Recordset();
    rs.AddNew();
    rs.SetField("Frames", 1);
    rs.Update();
    data.Sync();
    EXPECT_EQ(grid.SelectedRanges(), (std::vector<std::pair<int, int>>{{9, 107}}));
    EXPECT_EQ(grid.SelBookmarks().front(), first);
    EXPECT_EQ(selection->selectedRows().size(), 99);
    EXPECT_EQ(grid.RowCount(), 302);

    // Read again, the range is found by its ends.
    grid.Refresh();
    data.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] ORDER BY [Frames]", dao::dbOpenDynaset));
    EXPECT_EQ(grid.SelectedRanges(), (std::vector<std::pair<int, int>>{{10, 108}})) << "the added row sorts first now";
}

TEST_F(GridTest, RowHeightTwoLineCaptionsFormatsColoursAndMousePresses) {
    Grid& grid = form.tdgEvents;
    grid.ClearColumns();
    grid.AddColumn("Scene\nTake", "Scene", 1500);
    grid.AddColumn("Long", "Frames", 900);
    grid.Columns(0).SetForeColor(vbRed);
    grid.Columns(1).SetNumberFormat("Yes/No");
    grid.SetRowHeight(475);
    std::vector<std::tuple<int, int, int, int>> presses; // button, shift, row and column under the point
    grid.MouseDown = [&](int button, int shift, double x, double y) {
        presses.emplace_back(button, shift, grid.RowContaining(y), grid.ColContaining(x));
    };
    dao::Recordset& rs = form.dbEvents.Recordset();
    rs.MoveLast();
    rs.Edit();
    rs.SetField("Frames", 0);
    rs.Update();
    rs.MoveFirst();
    rs.Edit();
    rs.SetField("Frames", QVariant());
    rs.Update();
    form.dbEvents.Sync();

    FormView view(form);
    view.widget()->resize(500, 300);
    view.widget()->show();
    auto* table = view.find<QTableView>("tdgEvents");
    QAbstractItemModel* model = table->model();
    EXPECT_EQ(table->rowHeight(1), TwipsToPixelsY(475));
    EXPECT_GE(table->horizontalHeader()->height(), 2 * QFontMetrics(table->horizontalHeader()->font()).height());
    const QStringList shown = {model->data(model->index(0, 1)).toString(), model->data(model->index(1, 1)).toString(),
                               model->data(model->index(2, 1)).toString()};
    EXPECT_EQ(shown, QStringList({"", "Yes", "No"}));

    // The column's own colour is what its text is drawn in.
    QImage image(table->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    table->viewport()->render(&image);
    auto reddish = [&](int col) {
        const QRect cell = table->visualRect(model->index(1, col));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
            }
        return false;
    };
    EXPECT_TRUE(reddish(0));
    EXPECT_FALSE(reddish(1));

    // A right press on a caption and a left press with Shift on a cell, with the row and column under each.
    QHeaderView* captions = table->horizontalHeader();
    const QPointF onCaption(captions->sectionViewportPosition(1) + 5, 5);
    QMouseEvent right(QEvent::MouseButtonPress, onCaption, captions->viewport()->mapToGlobal(onCaption),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(captions->viewport(), &right);
    const QPointF onCell(5, table->rowViewportPosition(2) + 5);
    QMouseEvent left(QEvent::MouseButtonPress, onCell, table->viewport()->mapToGlobal(onCell), Qt::LeftButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(table->viewport(), &left);
    EXPECT_EQ(presses, (std::vector<std::tuple<int, int, int, int>>{{2, 0, -1, 1}, {1, 1, 2, 0}}));
}

TEST_F(GridTest, KeysTypedOnTheGridReachTheFormsKeyPreview) {
    std::vector<int> keys;
    form.SetKeyPreview(true);
    form.KeyPress = [&](int16_t& key) {
        keys.push_back(key);
        if (key == '+') key = 0;
    };
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    for (const char* text : {"+", "-"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(table, &press);
    }
    EXPECT_EQ(keys, (std::vector<int>{'+', '-'}));
}

// Copy (Ctrl+C) on a grid without rows asks the view's model for the text of the current cell,
// which is no cell at all (the offscreen platform binds no copy key, so the model is asked here
// as the view asks it): that reads nothing and raises nothing.
TEST_F(GridTest, TheTextOfNoCellIsNothing) {
    form.dbEvents.Recordset().Close();
    form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] WHERE [ID] < 0", dao::dbOpenDynaset));
    form.tdgEvents.AddColumn("Scene", "Scene");
    form.tdgEvents.AddColumn("Frames", "Frames").SetNumberFormat("Yes/No");
    FormView view(form);
    const QAbstractItemModel* model = view.find<QTableView>("tdgEvents")->model();
    EXPECT_EQ(model->rowCount(), 0);
    for (const QModelIndex& cell : {QModelIndex(), model->index(0, 1)}) {
        EXPECT_FALSE(model->data(cell, Qt::DisplayRole).isValid());
        EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable);
    }
}

// A database closed under the grid (its window unloads after the file was closed) leaves no current row: what the
// view asks as it lays out or hides raises nothing.
TEST_F(GridTest, ADatabaseClosedUnderTheGridLeavesNoCurrentRow) {
    FormView view(form);
    const QAbstractItemModel* model = view.find<QTableView>("tdgEvents")->model();
    ASSERT_EQ(form.tdgEvents.Row(), 0);
    db_.Close();
    EXPECT_EQ(form.tdgEvents.Row(), -1);
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "");
}

// Dates show as the original's general date: the date alone at midnight, the time too otherwise.
TEST_F(GridTest, DatesShowTheirTimeOnlyWhenTheyHaveOne) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           R"(CREATE TABLE "Shots" ("ID" INTEGER PRIMARY KEY, "Shot" DATETIME);
                              INSERT INTO "Shots" ("Shot") VALUES ('2026-12-13T00:00:00'), ('2026-12-13T10:30:00');)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    form.dbEvents.Recordset().Close();
    form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT [Shot] FROM [Shots] ORDER BY [ID]", dao::dbOpenDynaset));
    form.tdgEvents.AddColumn("Shot", "Shot");
    FormView view(form);
    const QAbstractItemModel* model = view.find<QTableView>("tdgEvents")->model();
    const QString midnight = model->data(model->index(0, 0)).toString();
    EXPECT_EQ(midnight, vb::Format(QDate(2026, 12, 13)));
    EXPECT_FALSE(midnight.contains(':'));
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), vb::Format(QDateTime(QDate(2026, 12, 13), QTime(10, 30))));
}

} // namespace

namespace {

// The two-state formats name a flag or a number by their own words; other values show as they are.
TEST_F(GridTest, TwoStateFormatsShowTheirWords) {
    Grid& grid = form.tdgEvents;
    grid.ClearColumns();
    grid.AddColumn("Frames", "Frames");
    form.dbEvents.SetRecordset(db_.OpenRecordset(
        "SELECT (ID = 1) AS [Frames] FROM [Events] UNION ALL SELECT -1 UNION ALL SELECT 'x' UNION ALL SELECT NULL",
        dao::dbOpenSnapshot));
    struct Case {
        const char* format;
        QStringList shown;
    };
    for (const Case& c : {Case{"On/Off", {"On", "Off", "Off", "On", "x", ""}},
                          Case{"true/false", {"True", "False", "False", "True", "x", ""}},
                          Case{"Yes/No", {"Yes", "No", "No", "Yes", "x", ""}}}) {
        grid.Columns(0).SetNumberFormat(c.format);
        QStringList shown;
        for (int row = 0; row < grid.RowCount(); ++row)
            shown << grid.CellText(row, 0);
        EXPECT_EQ(shown, c.shown) << c.format;
    }
    // Unformatted, a Yes/No field reads as a flag's text.
    db_.Execute("CREATE TABLE [Flags] ([Done] BIT)");
    db_.Execute("INSERT INTO [Flags] ([Done]) VALUES (-1)");
    db_.Execute("INSERT INTO [Flags] ([Done]) VALUES (0)");
    grid.ClearColumns();
    grid.AddColumn("Done", "Done");
    form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT [Done] FROM [Flags]", dao::dbOpenSnapshot));
    EXPECT_EQ(grid.CellText(0, 0), "True");
    EXPECT_EQ(grid.CellText(1, 0), "False");
}

} // namespace

namespace {

// The drawn cells show the grid's text of each value, whatever its kind, with or without a format: a flag is
// "True" or "False" (Qt's own text of it is "true"), a number has up to 15 digits (Qt's text has
// six), a date at midnight is the date alone.
TEST_F(GridTest, DrawnCellsShowTheGridsTextOfEveryValue) {
    db_.Execute("CREATE TABLE [Kinds] ([ID] LONG, [Done] BIT, [Load] DOUBLE, [Shot] DATETIME, [Note] TEXT(10))");
    db_.Execute("INSERT INTO [Kinds] VALUES (1, -1, 1234567.5, '2026-12-13T00:00:00', 'R&D')");
    db_.Execute("INSERT INTO [Kinds] VALUES (2, 0, 0.25, '2026-12-13T10:30:00', NULL)");
    Grid& grid = form.tdgEvents;
    grid.ClearColumns();
    for (const char* field : {"ID", "Done", "Load", "Shot", "Note"})
        grid.AddColumn(field, field);
    form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT * FROM [Kinds] ORDER BY [ID]", dao::dbOpenDynaset));
    test::OnScreen screen;
    test::WindowDriver w(form);
    const QStringList first{"1", "True", "1234567.5", vb::Format(QDate(2026, 12, 13)), "R&D"};
    const QStringList second{"2", "False", "0.25", vb::Format(QDateTime(QDate(2026, 12, 13), QTime(10, 30))), ""};
    for (const auto& [row, shown] : {std::pair{0, first}, std::pair{1, second}})
        for (int col = 0; col < grid.ColumnCount(); ++col) {
            EXPECT_EQ(w.cell("tdgEvents", row, col).toStdString(), shown[col].toStdString()) << row << "," << col;
            EXPECT_EQ(w.cell("tdgEvents", row, col), grid.CellText(row, col)) << row << "," << col;
        }
    // A format goes on showing its own words.
    grid.Columns(1).SetNumberFormat("Yes/No");
    EXPECT_EQ(w.cell("tdgEvents", 0, 1).toStdString(), "Yes");
    form.UnloadForm();
}


// Menu items and toolbar buttons take no focus: the value typed into a cell and not yet entered is written before
// their command reads the record (a toolbar button clicked, a menu item's shortcut key).
TEST_F(GridTest, MenuAndToolbarCommandsReadTheValueTypedInACell) {
    Menu mnuEdit{form, "mnuEdit", "&Edit"};
    Menu mnuEditRead{form, "mnuEditRead", "&Read", &mnuEdit};
    mnuEditRead.SetShortcut("Ctrl+R");
    Toolbar Toolbar1{form, "Toolbar1"};
    Toolbar1.Move(0, 0, 3000, 420);
    Toolbar1.AddButton("Read", "Read");
    form.tdgEvents.Move(0, 480, 6000, 2400);
    QStringList read;
    auto readScene = [&] { read << form.dbEvents.Recordset()["Scene"].toString(); };
    mnuEditRead.Click = readScene;
    Toolbar1.ButtonClick = [&](ToolbarButton&) { readScene(); };
    test::OnScreen screen;
    test::WindowDriver w(form);
    auto* bar = qobject_cast<QToolBar*>(w.widget("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    w.clickCell("tdgEvents", 0, 1).type("20");
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>("Toolbar1_button1")), Qt::LeftButton);
    w.clickCell("tdgEvents", 2, 1).type("21");
    w.ctrl('r');
    EXPECT_EQ(read, (QStringList{"20", "21"}));
    EXPECT_EQ(form.tdgEvents.CellValue(0, 1).toString(), "20");
    EXPECT_EQ(w.cell("tdgEvents", 2, 1), "21");
    form.UnloadForm();
}

// The arrow and page keys move the current cell as in any grid: the grid's row and column, its row marker and the
// drawn current cell all follow (a plain key also selects the cell, which once put the grid back on its old row).
TEST_F(GridTest, ArrowAndPageKeysMoveTheCurrentRow) {
    dao::Recordset adding = db_.OpenRecordset("Events", dao::dbOpenTable);
    for (int i = 1; i <= 40; ++i) {
        adding.AddNew();
        adding.SetField("Frames", 1000 + i);
        adding.Update();
    }
    form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] ORDER BY [ID]", dao::dbOpenDynaset));
    Grid& grid = form.tdgEvents;
    grid.Move(0, 0, 6000, 3000);
    test::OnScreen screen;
    test::WindowDriver w(form);
    auto* table = qobject_cast<QTableView*>(w.widget("tdgEvents"));
    ASSERT_NE(table, nullptr);
    w.clickCell("tdgEvents", 1, 0);
    const struct {
        Qt::Key key;
        int row, col; // row -1: a page further down; -2: the row above the last
    } steps[] = {{Qt::Key_Down, 2, 0}, {Qt::Key_Down, 3, 0},   {Qt::Key_Down, 4, 0},      {Qt::Key_Up, 3, 0},
                 {Qt::Key_Right, 3, 1}, {Qt::Key_Left, 3, 0}, {Qt::Key_PageDown, -1, 0}, {Qt::Key_Up, -2, 0}};
    int before = 3;
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        w.key(step.key);
        if (step.row >= 0)
            EXPECT_EQ(grid.Row(), step.row);
        else if (step.row == -1)
            EXPECT_GT(grid.Row(), before + 1);
        else
            EXPECT_EQ(grid.Row(), before - 1);
        EXPECT_EQ(grid.Col(), step.col);
        EXPECT_EQ(table->currentIndex().row(), grid.Row());
        EXPECT_EQ(table->currentIndex().column(), grid.Col());
        EXPECT_EQ(form.dbEvents.Recordset()["ID"].toInt(), grid.Row() + 1);
        EXPECT_EQ(table->model()->headerData(grid.Row(), Qt::Vertical).toString(), QStringLiteral("\u25B6"));
        before = grid.Row();
    }
    form.UnloadForm();
}

// Alt with a letter that is no access key types nothing into a cell being edited.
TEST_F(GridTest, AltWithALetterTypesNothingIntoACell) {
    form.tdgEvents.Move(0, 0, 6000, 2400);
    test::OnScreen screen;
    test::WindowDriver w(form);
    w.clickCell("tdgEvents", 0, 1).type("2").alt('q').alt('z').type("1").enter();
    // The editor hands its value to the cell once the key has been taken.
    EXPECT_TRUE(test::PumpUntil([&] { return form.tdgEvents.CellValue(0, 1).toString() != "12A"; }));
    EXPECT_EQ(w.cell("tdgEvents", 0, 1), "21");
    form.UnloadForm();
}

} // namespace
