/*
 * Checks how tables, fields and indexes are created, changed and removed, and how they are stored
 * in the SQLite file. The tests start from a lookup database, change its schema through the
 * Database object, and read the result back as definitions, as rows or straight from
 * sqlite_master. Many steps build on the ones before, such as an index that must go before its
 * field can, so their order matters. Refused changes are expected to give a particular error
 * number, and several are followed by a check that nothing was left behind.
 */
#include "platform/dao/dao.h"
#include "platform/dao_fixture.h"

using namespace strovel;
using test::ExpectError;

namespace {

class DaoSchema : public test::DaoTest {};

TEST_F(DaoSchema, TablesAreWrittenInTheStoredFormAndReadBack) {
    dao::Database db = OpenLookup();
    dao::TableDef table{"Configurations", {}, {}};
    dao::Field id = dao::CreateField("Config ID", dao::dbLong);
    id.Attributes = dao::dbAutoIncrField;
    dao::Field name = dao::CreateField("Name", dao::dbText, 30);
    // Disallowing empty text turns the stored type from TEXT into TEXTNZ, and Required adds NOT
    // NULL; the statement checked below shows both.
    name.AllowZeroLength = false;
    name.Required = true;
    dao::Field enabled = dao::CreateField("ARRI Enabled", dao::dbBoolean);
    // The default is given as the word True but is written to the table as 1.
    enabled.DefaultValue = "True";
    table.Fields = {id, name, enabled, dao::CreateField("Notes", dao::dbMemo)};
    // The first index marks the key and ends up inside the column declaration, so only the one on
    // Name is stored as an index of its own.
    table.Indexes = {dao::CreateIndex("PrimaryKey", {"Config ID"}, true), dao::CreateIndex("Name", {"Name"})};
    db.AppendTable(table);
    ExpectError(dao::errTableExists, [&] { db.AppendTable(table); });

    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT sql FROM sqlite_master WHERE name = 'Configurations'"),
              "CREATE TABLE \"Configurations\" (\"Config ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" "
              "TEXTNZ(30) COLLATE NOCASE NOT NULL, \"ARRI Enabled\" BIT DEFAULT 1, \"Notes\" LONGTEXT COLLATE NOCASE)");
    // Index names are stored with the table name and a bar in front. The LIKE condition leaves out
    // the table's own entry, whose SQL holds no such word.
    EXPECT_EQ(
        test::ReadValue(Path("TsanSys.mdb"),
                        "SELECT name FROM sqlite_master WHERE tbl_name = 'Configurations' AND sql LIKE '%INDEX%'"),
        "Configurations|Name");
    // The table was made with a capital C, so this also shows that names are found regardless of
    // case.
    const dao::TableDef read = db.TableDefs("configurations");
    ASSERT_EQ(read.Fields.size(), 4u);
    EXPECT_EQ(read.field("Config ID").Attributes, dao::dbAutoIncrField);
    EXPECT_EQ(read.field("Name").Size, 30);
    EXPECT_FALSE(read.field("Name").AllowZeroLength);
    EXPECT_TRUE(read.field("Name").Required);
    EXPECT_EQ(read.field("Notes").Type, dao::dbMemo);
    EXPECT_EQ(read.field("ARRI Enabled").OrdinalPosition, 2);
    EXPECT_TRUE(read.index("PrimaryKey").Primary);
    EXPECT_EQ(read.index("Name").Fields, QStringList({"Name"}));
    EXPECT_FALSE(read.index("Name").Unique);
    EXPECT_TRUE(db.TableDefs("Video Standards").index("Description").Unique);
    ExpectError(dao::errItemNotFound, [&] { db.TableDefs("Nothing"); });
    ExpectError(dao::errItemNotFound, [&] { read.field("Nothing"); });

    auto rs = db.OpenRecordset("Configurations");
    rs.AddNew();
    // AddNew fills in the default before anything is stored, and the stored 1 is read as a
    // Boolean.
    EXPECT_EQ(rs["ARRI Enabled"], QVariant(true));
    rs.SetField("Name", "Default");
    rs.Update();
    db.DeleteTable("Configurations");
    EXPECT_FALSE(db.HasTable("Configurations"));
}

TEST_F(DaoSchema, FieldChangesKeepTheDataOfTheOtherFields) {
    dao::Database db = OpenLookup();
    db.Execute("INSERT INTO Devices ([Device], [Name]) VALUES (1, 'Encoder'), (2, 'Glimmercast')");
    db.Execute("UPDATE Devices SET ID = NULL");

    db.AppendField("Devices", dao::CreateField("Com Port", dao::dbInteger));
    ExpectError(dao::errFieldDefinedTwice,
                [&] { db.AppendField("Devices", dao::CreateField("com port", dao::dbLong)); });
    dao::Field number = dao::CreateField("Number", dao::dbLong);
    number.Attributes = dao::dbAutoIncrField;
    db.AppendField("Devices", number); // existing rows are numbered in stored order
    dao::Field required = dao::CreateField("Model", dao::dbText, 10);
    required.Required = true;
    ExpectError(dao::errRequired, [&] { db.AppendField("Devices", required); }); // existing rows hold no value
    // The refused field must not stay behind as an empty column.
    EXPECT_FALSE(db.TableDefs("Devices").HasField("Model"));

    db.RenameField("Devices", "Name", "Model Name");
    db.DeleteField("Devices", "Active");
    ExpectError(dao::errItemNotFound, [&] { db.DeleteField("Devices", "Active"); });

    auto rs = db.OpenRecordset("Devices");
    // Com Port and Number were added and Active was removed, so four columns became five; the
    // rename changes no count.
    EXPECT_EQ(rs.FieldCount(), 5);
    EXPECT_EQ(rs["Model Name"].toString(), "Encoder");
    EXPECT_EQ(rs["Number"].toInt(), 1);
    EXPECT_EQ(rs["Com Port"], QVariant());
    rs.MoveNext();
    EXPECT_EQ(rs["Device"].toInt(), 2);
    EXPECT_EQ(rs["Number"].toInt(), 2);

    // A field that an index uses cannot go; a unique index refuses duplicates.
    db.AppendIndex("Devices", dao::CreateIndex("Name", {"Model Name"}, false, true));
    // The index follows the field under its new name, and has to be deleted before the field can
    // go.
    ExpectError(dao::errFieldInIndex, [&] { db.DeleteField("Devices", "Model Name"); });
    ExpectError(dao::errIndexExists, [&] { db.AppendIndex("Devices", dao::CreateIndex("name", {"Device"})); });
    // The column ignores case, so 'ENCODER' collides with the stored 'Encoder'. The dbFailOnError
    // option makes the duplicate an error instead of a row left out.
    ExpectError(dao::errDuplicateKey,
                [&] { db.Execute("INSERT INTO Devices ([Model Name]) VALUES ('ENCODER')", {}, dao::dbFailOnError); });
    db.DeleteIndex("Devices", "Name");
    db.DeleteField("Devices", "Model Name");
    ExpectError(dao::errDuplicateKey, [&] {
        // Nothing forbids a second device 1 yet, so the row goes in and building the unique index
        // meets the duplicate.
        db.Execute("INSERT INTO Devices ([Device]) VALUES (1)", {}, dao::dbFailOnError);
        db.AppendIndex("Devices", dao::CreateIndex("Device", {"Device"}, false, true));
    });
    EXPECT_FALSE(db.TableDefs("Devices").HasIndex("Device"));
}

TEST_F(DaoSchema, APrimaryKeyAndATableNameCanChangeOnATableWithRows) {
    dao::Database db = OpenLookup();
    // The row with ID 7 goes in first, so the later reads can tell key order from the order of
    // insertion.
    db.Execute("INSERT INTO Devices ([Device], [Name], [ID]) VALUES (5, 'B', 7), (4, 'A', 3)");
    db.AppendIndex("Devices", dao::CreateIndex("PrimaryKey", {"ID"}, true));
    // A table has one primary key at most, whatever name the second one is given.
    ExpectError(dao::errPrimaryKeyExists,
                [&] { db.AppendIndex("Devices", dao::CreateIndex("Key2", {"Device"}, true)); });
    db.AppendIndex("Devices", dao::CreateIndex("Device", {"Device"}));
    db.RenameTable("Devices", "Units");
    // The prefix of the index name has to follow the new table name. The primary key does not
    // appear, as an INTEGER PRIMARY KEY needs no separate index in SQLite.
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT group_concat(name) FROM sqlite_master WHERE type = 'index' "
                                                   "AND tbl_name = 'Units'"),
              "Units|Device");
    auto rs = db.OpenRecordset("Units");
    EXPECT_EQ(rs["Name"].toString(), "A"); // the AutoNumber key is the row's place now
    rs.SetIndex("PrimaryKey");
    // Seek compares with the fields of the index set just before, so 3 is looked up as an ID here
    // and not as a Device.
    rs.Seek("=", {3});
    EXPECT_EQ(rs["Name"].toString(), "A");
    rs.SetIndex("Device");
    rs.MoveFirst();
    EXPECT_EQ(rs["Device"].toInt(), 4);
}

} // namespace
