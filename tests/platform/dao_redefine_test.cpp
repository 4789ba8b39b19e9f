/*
 * Checks that a table with rows can be given a new definition without losing them. Each test
 * builds a file from one SQL script, opens it, changes the table through RedefineTable or
 * AlterField, then compares both the definition read back and the values in the file. Refused and
 * rolled-back changes meet the same measure: the old definition and the old values must still
 * stand.
 */
#include "platform/dao/dao.h"
#include "platform/dao_fixture.h"

using namespace strovel;
using test::ExpectError;

namespace {

// An events-like table of an older layout: the key, a number held as text, a short text and a date as text.
constexpr const char* kOldEvents = R"sql(
CREATE TABLE "Events" ("Event ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Event Number" TEXT(10) COLLATE NOCASE,
    "Take" TEXT(4) COLLATE NOCASE, "Loaded" TEXT(20) COLLATE NOCASE, "Film Rate" TEXTNZ(30) COLLATE NOCASE);
CREATE INDEX "Events|Take" ON "Events" ("Take");
INSERT INTO "Events" VALUES (5, '12', 'A', '2024-04-05T00:00:00', 'x');
INSERT INTO "Events" VALUES (3, '7', 'B', NULL, 'y');
INSERT INTO "Events" VALUES (9, NULL, 'C', NULL, 'z');
DELETE FROM "Events" WHERE "Event ID" = 9;
)sql";

class DaoRedefine : public test::DaoTest {
protected:
    // The file must exist on disk before it is opened. Rows 3 and 5 remain in it, and key 9 has
    // been used up.
    dao::Database OpenEvents() {
        test::MakeDatabase(Path("old.tsn"), kOldEvents);
        return ws.OpenDatabase(Path("old.tsn"));
    }
    static dao::Field Number(const QString& name, int type) { return dao::CreateField(name, type); }
};

TEST_F(DaoRedefine, ChangesTypesSizesOrderAndIndexesInOneRebuildKeepingRowsAndCounter) {
    dao::Database db = OpenEvents();
    dao::TableDef wanted = db.TableDefs("Events");
    // The list sets the new column order: Loaded moves ahead of Take. Fields copied from the old
    // definition keep their settings, while Take is made anew with 12 characters instead of 4.
    wanted.Fields = {wanted.field("Event ID"), Number("Event Number", dao::dbLong), wanted.field("Loaded"),
                     dao::CreateField("Take", dao::dbText, 12), wanted.field("Film Rate")};
    // Positions count from 0 in the new list, so 2 is Loaded and 4 is Film Rate.
    wanted.Fields[2].Type = dao::dbDate;
    wanted.Fields[4].AllowZeroLength = true;
    wanted.Indexes.push_back(dao::CreateIndex("Event Number", {"Event Number"}));
    db.RedefineTable(wanted);

    const dao::TableDef read = db.TableDefs("Events");
    EXPECT_EQ(read.field("Event Number").Type, dao::dbLong);
    EXPECT_EQ(read.field("Loaded").Type, dao::dbDate);
    EXPECT_EQ(read.field("Loaded").OrdinalPosition, 2);
    EXPECT_EQ(read.field("Take").Size, 12);
    EXPECT_TRUE(read.field("Film Rate").AllowZeroLength);
    EXPECT_TRUE(read.HasIndex("Take"));
    EXPECT_TRUE(read.HasIndex("Event Number"));
    EXPECT_TRUE(read.index("PrimaryKey").Primary);

    // Stored order, keys and values survive; numbers and dates are stored as such.
    auto rs = db.OpenRecordset("Events");
    // Row 5 was inserted first, but an integer primary key is SQLite's rowid, so row 3 is read
    // first.
    EXPECT_EQ(rs["Event ID"].toInt(), 3);
    EXPECT_EQ(rs["Event Number"], QVariant(7));
    // A text that only grew or dropped a rule keeps its stored value.
    EXPECT_EQ(rs["Take"], QVariant("B"));
    EXPECT_EQ(rs["Film Rate"], QVariant("y"));
    rs.MoveNext();
    EXPECT_EQ(rs["Event ID"].toInt(), 5);
    EXPECT_EQ(rs["Event Number"], QVariant(12));
    EXPECT_EQ(rs["Loaded"].toDate(), QDate(2024, 4, 5));
    EXPECT_EQ(test::ReadValue(Path("old.tsn"), "SELECT typeof(\"Event Number\") FROM Events WHERE \"Event ID\" = 5"),
              "integer");
    rs.Close();
    // The counter still stands past the deleted row 9.
    auto add = db.OpenRecordset("Events");
    add.AddNew();
    // A counter rebuilt from the remaining rows would give 6. The key is known right after AddNew,
    // before Update.
    EXPECT_EQ(add["Event ID"].toInt(), 10);
    // The old TEXTNZ column would refuse an empty text, so this write shows the lifted rule at
    // work.
    add.SetField("Film Rate", "");
    add.Update();
}

TEST_F(DaoRedefine, AValueTheNewDefinitionRefusesNamesItsPlaceAndChangesNothing) {
    dao::Database db = OpenEvents();
    // Four characters just fit the old size and are one too many for the new size of 3.
    db.Execute("UPDATE Events SET Take = 'ABCD' WHERE [Event ID] = 3");
    dao::Field take = dao::CreateField("Take", dao::dbText, 3);
    try {
        db.AlterField("Events", take);
        // The checks stand in the catch block, so without this line a change that went through
        // would pass unnoticed.
        ADD_FAILURE() << "a 4-character take fitted 3 characters";
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.number(), dao::errFieldTooSmall);
        EXPECT_TRUE(e.description().contains("[Events]")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("[Take]"));
        EXPECT_TRUE(e.description().contains("row 3"));
    }
    ExpectError(dao::errConversion, [&] { db.AlterField("Events", Number("Film Rate", dao::dbDate)); });
    dao::Field required = db.TableDefs("Events").field("Event Number");
    required.Required = true;
    ExpectError(dao::errRequired, [&] {
        // The column may still be empty at this point, so the NULL is stored and the AlterField
        // after it is what gets refused.
        db.Execute("UPDATE Events SET [Event Number] = NULL WHERE [Event ID] = 3");
        db.AlterField("Events", required);
    });
    const dao::TableDef read = db.TableDefs("Events");
    EXPECT_EQ(read.field("Take").Size, 4);
    EXPECT_EQ(read.field("Film Rate").Type, dao::dbText);
    EXPECT_FALSE(read.field("Event Number").Required);
    // The refused change must not have cut the text down to 'ABC'.
    EXPECT_EQ(test::ReadValue(Path("old.tsn"), "SELECT Take FROM Events WHERE \"Event ID\" = 3"), "ABCD");
    ExpectError(dao::errItemNotFound, [&] { db.AlterField("Events", Number("Nothing", dao::dbLong)); });
}

TEST_F(DaoRedefine, ChangesRollBackWithTheWorkspaceTransaction) {
    dao::Database db = OpenEvents();
    ws.BeginTrans();
    db.AlterField("Events", Number("Event Number", dao::dbLong));
    ws.Rollback();
    EXPECT_EQ(db.TableDefs("Events").field("Event Number").Type, dao::dbText);
    EXPECT_EQ(test::ReadValue(Path("old.tsn"), "SELECT typeof(\"Event Number\") FROM Events WHERE \"Event ID\" = 5"),
              "text");
}

} // namespace
