// The data-bound grid over a real SQLite table: it follows the recordset's moves and bookmarks, and edits
// are written through the recordset.
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/controls/view.h"
#include "platform/dao/dao.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const char* sql = R"sql(
            CREATE TABLE "Events" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Scene" TEXT(6) COLLATE NOCASE,
                                   "Frames" LONG);
            INSERT INTO "Events" ("Scene", "Frames") VALUES ('12A', 100), ('12B', 200), ('14', 300);)sql";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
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

TEST_F(GridTest, KeysTypedOnTheGridReachTheFormsKeyPreview) {
    std::vector<int> keys;
    form.SetKeyPreview(true);
    form.KeyPress = [&](int16_t& key) {
        keys.push_back(key);
        if (key == '+')
            key = 0;
    };
    FormView view(form);
    auto* table = view.find<QTableView>("tdgEvents");
    for (const char* text : {"+", "-"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(table, &press);
    }
    EXPECT_EQ(keys, (std::vector<int>{'+', '-'}));
}

} // namespace
