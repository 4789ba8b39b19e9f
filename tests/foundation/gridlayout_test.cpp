/*
 * Checks that a grid's column order, widths and visibility survive a trip through an INI file.
 * SaveGridLayout writes one list for each under the keys name_O, name_W and name_V and their
 * checksums under name_; RestoreGridLayout changes a grid only when those checksums agree with the
 * lists. Three tests run on FakeGrid, a plain vector of columns, and the last one on the real grid
 * control.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

#include "foundation/gridlayout.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

struct Column {
    int order;
    float width;
    bool visible;
    bool operator==(const Column&) const = default;
};

// A grid of columns held in memory.
class FakeGrid : public LayoutGrid {
public:
    explicit FakeGrid(std::vector<Column> columns) : columns(std::move(columns)) {}
    int ColumnCount() const override { return int(columns.size()); }
    int ColumnOrder(int c) const override { return columns.at(c).order; }
    float ColumnWidth(int c) const override { return columns.at(c).width; }
    bool ColumnVisible(int c) const override { return columns.at(c).visible; }
    void SetColumnOrder(int c, int order) override { columns.at(c).order = order; }
    void SetColumnWidth(int c, float width) override { columns.at(c).width = width; }
    void SetColumnVisible(int c, bool visible) override { columns.at(c).visible = visible; }
    void Refresh() override { ++refreshes; }
    std::vector<Column> columns;
    // A complete restore raises this by one; a refused or interrupted one leaves it at 0.
    int refreshes = 0;
};

class GridLayoutTest : public test::FolderTest {
protected:
    QString Read(const QString& key) const { return ReadIni("Desktop", key, "<none>", ini); }
    const QString ini = folders.programFile("User.INI");
};

std::vector<Column> Defaults(int count) {
    return std::vector<Column>(count, Column{0, 500, true});
}

} // namespace

TEST(LayoutChecksum, WeightsItemsAndLeavesOutTermsBeyondSixteenBits) {
    // The results fit weights of -2, 3 and -4 for the first three items: 1000, 1500 and 800 give
    // -2000 + 4500 - 3200 = -700. With 9000 in third place the term is -36000, beyond 16 bits, so
    // 2500 remains. Halves round to the even number: 1.5 and 2.5 both count as 2 and give -4 + 6 =
    // 2. An item that does not fit by itself counts as the one before it: -2 and 40000 give 4 - 6
    // = -2. A list without a separator, or with a blank or non-numeric item, gives FF.
    const std::vector<std::pair<QString, QString>> cases = {
        {"0&1&2&", "-5"},    {"1000&1500&800&", "-700"},
        {"-1&-1&-1&", "3"},  {"1000&1500&9000&", "2500"},
        {"5", "FF"},         {"", "FF"},
        {"   ", "FF"},       {"1&x&", "FF"},
        {"1&&2&", "FF"},     {" 1;2 ", "4"},
        {"1.5&2.5&", "2"},   {"40000&1&", "3"},
        {"-2&40000&", "-2"}, {"FF;FF", "FF"},
    };
    for (const auto& [list, checksum] : cases)
        EXPECT_EQ(LayoutChecksum(list), checksum) << list.toStdString();
}

TEST_F(GridLayoutTest, SavedLayoutMatchesTheStoredFormAndRestoresIntoAnotherGrid) {
    FakeGrid saved({{0, 1000, true}, {1, 1500, true}, {2, 800, true}});
    SaveGridLayout(saved, ini, "Desktop", "ClientGrid");
    EXPECT_EQ(Read("ClientGrid_O"), "0&1&2&");
    EXPECT_EQ(Read("ClientGrid_W"), "1000&1500&800&");
    EXPECT_EQ(Read("ClientGrid_V"), "-1&-1&-1&");
    // The checksums stand in the order O, W, V. A visible column is stored as -1, so three give 2
    // - 3 + 4 = 3.
    EXPECT_EQ(Read("ClientGrid_"), "-5;-700;3");

    FakeGrid layout({{2, 1234.5f, false}, {0, 90, true}, {1, 0, false}});
    SaveGridLayout(layout, ini, "Desktop", "EventLogGrid");
    EXPECT_EQ(Read("EventLogGrid_W"), "1234.5&90&0&");
    FakeGrid restored(Defaults(3));
    RestoreGridLayout(restored, ini, "Desktop", "EventLogGrid");
    EXPECT_EQ(restored.columns, layout.columns);
    EXPECT_EQ(restored.refreshes, 1);

    // A column shrunk to nothing keeps its visibility; its width and order are still set.
    FakeGrid shrunk({{0, 0, true}, {0, 500, true}, {0, 500, true}});
    RestoreGridLayout(shrunk, ini, "Desktop", "EventLogGrid");
    // The stored layout hides this column, yet it stays visible because its width was 0 when the
    // restore began.
    EXPECT_EQ(shrunk.columns[0], (Column{2, 1234.5f, true}));
}

TEST_F(GridLayoutTest, ALayoutThatDoesNotAgreeWithItsChecksumIsLeftAlone) {
    FakeGrid saved({{2, 1000, true}, {0, 1500, false}, {1, 800, true}});
    SaveGridLayout(saved, ini, "Desktop", "VTRollGrid");
    // 900 in place of 800 moves the width checksum from -700 to -1100, while the stored one still
    // says -700.
    WriteIni("Desktop", "VTRollGrid_W", "1000&1500&900&", ini);

    test::ScriptedPrompts prompts; // any report would fail the test
    FakeGrid grid(Defaults(3));
    RestoreGridLayout(grid, ini, "Desktop", "VTRollGrid");
    EXPECT_EQ(grid.columns, Defaults(3));
    EXPECT_EQ(grid.refreshes, 0);

    for (const char* broken : {"", "-5", "-5;-700", "nonsense"}) {
        // Saving again puts back lists that agree with each other, so the checksum is the only
        // thing broken in each pass.
        SaveGridLayout(saved, ini, "Desktop", "VTRollGrid");
        WriteIni("Desktop", "VTRollGrid_", broken, ini);
        RestoreGridLayout(grid, ini, "Desktop", "VTRollGrid");
        EXPECT_EQ(grid.columns, Defaults(3)) << broken;
    }

    // A grid without columns is stored with empty lists and is never restored.
    FakeGrid empty({});
    SaveGridLayout(empty, ini, "Desktop", "SecurityGrid");
    EXPECT_EQ(Read("SecurityGrid_"), "FF;FF;FF");
    EXPECT_EQ(Read("SecurityGrid_O"), "");
    RestoreGridLayout(empty, ini, "Desktop", "SecurityGrid");
    EXPECT_EQ(empty.refreshes, 0);
}

TEST_F(GridLayoutTest, ColumnCountsThatDifferFromTheStoredLayout) {
    FakeGrid three({{2, 1000, true}, {0, 1500, false}, {1, 800, true}});
    SaveGridLayout(three, ini, "Desktop", "TelecineGrid");

    // Fewer columns now: the stored entries beyond them are ignored.
    FakeGrid two(Defaults(2));
    // The checksum describes the stored lists and not the grid, so a grid with fewer columns still
    // passes it.
    RestoreGridLayout(two, ini, "Desktop", "TelecineGrid");
    EXPECT_EQ(two.columns, std::vector<Column>(three.columns.begin(), three.columns.begin() + 2));
    EXPECT_EQ(two.refreshes, 1);

    // More columns now: the first three are set, then the missing entry is reported and there is no refresh.
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    FakeGrid four(Defaults(4));
    RestoreGridLayout(four, ini, "Desktop", "TelecineGrid");
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith("Error restoring layout for TelecineGrid\n\n"));
    // Nothing is rolled back: columns set before the error keep their restored values.
    EXPECT_EQ(std::vector<Column>(four.columns.begin(), four.columns.begin() + 3), three.columns);
    EXPECT_EQ(four.columns[3], Defaults(1)[0]);
    EXPECT_EQ(four.refreshes, 0);
}

TEST_F(GridLayoutTest, AWindowsDataBoundGridKeepsItsColumns) {
    controls::Form form("frmClient");
    controls::Grid tdgClients(form, "tdgClients");
    tdgClients.AddColumn("Client", "Name", 2000);
    tdgClients.AddColumn("Contact", "Contact", 1500);
    tdgClients.AddColumn("Configuration", "Default Config", 1800);
    // Order, width and visibility are all changed, since untouched columns would match the fresh
    // grid without any restore.
    tdgClients.UserReorderColumns({2, 0, 1});
    EXPECT_TRUE(tdgClients.UserResizeColumn(1, 1234.5));
    tdgClients.Columns(2).SetVisible(false);
    SaveGridLayout(tdgClients, ini, "Desktop", "ClientGrid");

    // The layout is found by the name passed in, not by the control's own, so tdgFresh can take
    // what tdgClients saved.
    controls::Grid fresh(form, "tdgFresh");
    fresh.AddColumn("Client", "Name", 2000);
    fresh.AddColumn("Contact", "Contact", 1500);
    fresh.AddColumn("Configuration", "Default Config", 1800);
    RestoreGridLayout(fresh, ini, "Desktop", "ClientGrid");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(fresh.Columns(c).Order(), tdgClients.Columns(c).Order()) << c;
        EXPECT_EQ(fresh.Columns(c).Width(), tdgClients.Columns(c).Width()) << c;
        EXPECT_EQ(fresh.Columns(c).Visible(), tdgClients.Columns(c).Visible()) << c;
    }
}
