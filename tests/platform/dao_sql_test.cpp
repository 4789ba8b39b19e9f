/*
 * Checks the SQL dialect that the database layer accepts on top of SQLite: IN clauses that name
 * other files, Jet wildcards and functions, date literals, and the rules for text size and empty
 * text. Most tests run statements through Execute or OpenRecordset and compare row counts, stored
 * values or error numbers; SetEveryRow is held to the same field rules without any SQL. Values
 * stored before a refusal or a rollback are read again afterwards, to show that nothing changed.
 * The wildcard matcher is also called directly, with no database at all.
 */
#include <QDateTime>

#include "platform/dao/dao.h"
#include "platform/dao/sqlfunctions.h"
#include "platform/dao_fixture.h"

using namespace strovel;
using test::ExpectError;

namespace {

class DaoSql : public test::DaoTest {};

// Used for both the user and the system file. The unique index spans three columns, so the same
// window may appear once for each device of a configuration.
constexpr const char* kWindows = R"sql(
CREATE TABLE "Character Windows" ("Config Name" TEXT(30) COLLATE NOCASE, "Name" TEXT(20) COLLATE NOCASE,
    "Device" SHORT, "Order" SHORT);
CREATE UNIQUE INDEX "Character Windows|First" ON "Character Windows" ("Config Name", "Name", "Device");
)sql";

TEST_F(DaoSql, InClausesReachIntoOtherFiles) {
    test::MakeDatabase(Path("TsanUser.mdb"), kWindows);
    // Two of these four rows belong to 'Default' and device 0, which is the count the first copy
    // expects.
    test::MakeDatabase(Path("TsanUser.mdb"), R"sql(
        INSERT INTO "Character Windows" VALUES ('Default', 'KeyKode', 0, 1), ('Default', 'Ink', 0, 2),
            ('Default', 'KeyKode', 1, 1), ('Other', 'VITC', 0, 1);)sql");
    test::MakeDatabase(Path("TsanSys.mdb"), kWindows);
    // After the rename the system file has no [Character Windows] of its own, so a statement run
    // there can find that table only through its IN clause.
    test::MakeDatabase(Path("TsanSys.mdb"), "ALTER TABLE \"Character Windows\" RENAME TO \"Character Windows Temp\"");
    test::MakeDatabase(Path("Report.tsn"), "CREATE TABLE Other (X LONG)");
    dao::Database system = ws.OpenDatabase(Path("TsanSys.mdb"));

    // The user file is not open: it is attached for the statement; the path is bound, quotes and all.
    EXPECT_EQ(system.Execute("INSERT INTO [Character Windows Temp] SELECT * FROM [Character Windows] IN ? "
                             "WHERE [Config Name]=? AND [Device]=0",
                             {Path("TsanUser.mdb"), "default"}, dao::dbFailOnError),
              2);
    // Moves both copied rows to device 1. KeyKode now matches a row the user file already has,
    // while Ink does not.
    system.Execute("UPDATE [Character Windows Temp] SET [Device]=1");

    // Now with the user file open in the workspace, inside a transaction that is rolled back.
    dao::Database user = ws.OpenDatabase(Path("TsanUser.mdb"));
    ws.BeginTrans();
    user.Execute("INSERT INTO [Character Windows] SELECT * FROM [Character Windows Temp] IN '" + Path("TsanSys.mdb") +
                 "'"); // the KeyKode row of device 1 is a duplicate and left out
    // One row was there before and Ink has just been added. Without dbFailOnError the duplicate
    // KeyKode is passed over and the rest of the statement still counts.
    EXPECT_EQ(user.OpenRecordset("SELECT * FROM [Character Windows] WHERE [Device]=1").RecordCount(), 2);
    ExpectError(dao::errDuplicateKey, [&] {
        user.Execute("INSERT INTO [Character Windows] SELECT * FROM [Character Windows Temp] IN ?",
                     {Path("TsanSys.mdb")}, dao::dbFailOnError);
    });
    ws.Rollback();
    // The four rows from the start are left, so the Ink row added inside the transaction is gone.
    EXPECT_EQ(test::ReadValue(Path("TsanUser.mdb"), "SELECT count(*) FROM \"Character Windows\""), "4");

    // SELECT ... INTO a table of another file makes the table with the stored column types.
    user.Execute("SELECT [Character Windows].* INTO [Windows] IN ? FROM [Character Windows] WHERE [Device] = ?",
                 {Path("Report.tsn"), 0});
    // The target is opened only now, so the statement above had to reach a file that was not open.
    // Its first marker took the path and its second the device number.
    dao::Database report = ws.OpenDatabase(Path("Report.tsn"));
    const dao::TableDef made = report.TableDefs("Windows");
    EXPECT_EQ(made.field("Name").Type, dao::dbText);
    EXPECT_EQ(made.field("Name").Size, 20);
    // KeyKode and Ink of 'Default' and VITC of 'Other' are the rows with device 0.
    EXPECT_EQ(report.OpenRecordset("Windows").RecordCount(), 3);
    // An existing target is refused, neither replaced nor added to.
    ExpectError(dao::errTableExists,
                [&] { user.Execute("SELECT * INTO [Windows] IN ? FROM [Character Windows]", {Path("Report.tsn")}); });
    // Text between the target and FROM has no place: refused, never dropped with a "?" whose value
    // would then be bound to the next marker.
    for (const char* sql : {"SELECT * INTO [Copy] IN ? ? FROM [Character Windows] WHERE [Device] = ?",
                            "SELECT * INTO [Copy] [Device] = ? FROM [Character Windows] WHERE [Device] = ?"})
        ExpectError(dao::errSyntax, [&] { user.Execute(sql, {Path("Report.tsn"), 1, 0}); });
}

TEST_F(DaoSql, TheOriginalEnginesSqlRulesHold) {
    dao::Database db = OpenLookup();
    struct Case {
        const char* where;
        QVariantList params;
        int count;
    };
    // The counts fit three rows described as NTSC, PAL and 1080i. Matching ignores case, so
    // '[m-p]*' finds NTSC and PAL, and '#*' finds the one that begins with a digit. A percent sign
    // stands for itself and finds nothing, and a comparison with NULL is true for no row. Text in
    // double quotes is a value, not a column name.
    const Case cases[] = {
        {"[Description] LIKE 'n*'", {}, 1},
        {"[Description] LIKE '?AL'", {}, 1},
        {"[Description] LIKE '#*'", {}, 1},
        {"[Description] LIKE '[m-p]*'", {}, 2},
        {"[Description] LIKE '%'", {}, 0},
        {"[Description] LIKE ?", {"*a*"}, 1},
        {"[Description] = NULL", {}, 0},
        {"[Ignore] = True", {}, 1},
        {"[Ignore] = FALSE", {}, 2},
        {"[Description] = \"pal\"", {}, 1},
        {"[Description] & 'x' = 'NTSCx'", {}, 1},
        {"IIf([Code] > 1, 'big', 'small') = 'big'", {}, 2},
        {"Val('12abc') = 12 AND Left([Description], 2) = 'NT' AND Mid([Description], 2, 2) = 'TS'", {}, 1},
        {"Nz(NULL, 5) = 5 AND UCase([Description]) = 'PAL' AND Len([Description]) = 3", {}, 1},
        {"Format([Code], '000') = '003'", {}, 1},
    };
    for (const Case& c : cases) {
        // Names the condition in the output, as all cases fail on the same line.
        SCOPED_TRACE(c.where);
        auto rs = db.OpenRecordset(QString("SELECT * FROM [Video Standards] WHERE ") + c.where, dao::dbOpenDynaset, 0,
                                   c.params);
        // The full count is expected right after opening, without a MoveLast first.
        EXPECT_EQ(rs.RecordCount(), c.count);
    }

    auto users = db.OpenRecordset("Users");
    users.AddNew();
    users.SetField("Name", "Ann");
    users.SetField("Created", QDate(2026, 1, 2));
    users.Update();
    // The month comes first in a date literal: 1/2 is 2 January, and read the other way round it
    // would find no row.
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM Users WHERE [Created] = #1/2/2026#").RecordCount(), 1);
    EXPECT_EQ(db.OpenRecordset("SELECT TOP 2 * FROM [Video Standards] ORDER BY [Code]").RecordCount(), 2);
    // Digits sort before letters, so 1080i precedes NTSC and PAL.
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM [Video Standards] ORDER BY [Description]")["Description"], "1080i");
    // The star after DELETE is accepted, and a bound value is compared without regard to case just
    // like a literal.
    EXPECT_EQ(db.Execute("DELETE * FROM [Video Standards] WHERE [Description] = ?", {"Pal"}), 1);
    ExpectError(dao::errSelectQuery, [&] { db.Execute("SELECT * FROM Users"); });
    ExpectError(dao::errTableNotFound, [&] { db.Execute("DELETE FROM [No Such Table]"); });
}

// Setting values in every row converts and checks each once, as an edit does; a refused value changes nothing.
TEST_F(DaoSql, SettingEveryRowStoresValuesAsAnEditWouldOrNothing) {
    test::MakeDatabase(Path("a.mdb"), R"sql(
        CREATE TABLE Rolls ("Name" TEXT(4) COLLATE NOCASE, "Code" TEXTNZ(4) COLLATE NOCASE, "Done" BIT, "Count" SHORT);
        INSERT INTO Rolls VALUES ('a', 'x', 0, 1), ('b', 'y', 0, 2);)sql");
    dao::Database db = ws.OpenDatabase(Path("a.mdb"));
    // The quote function keeps types apart: text comes out in quotes, numbers bare and a missing
    // value as NULL.
    const char* stored = "SELECT group_concat(quote(Name) || quote(Code) || quote(Done) || quote(Count), ' ') FROM Rolls";
    // The first row reads as '' for the emptied Name, 'x' for the untouched Code, 1 for Done and
    // 12 for Count, run together. The 12 has no quotes because the text "12" was converted to a
    // number.
    const QString expected = "'''x'112 '''y'112";
    EXPECT_EQ(db.SetEveryRow("rolls", {{"name", ""}, {"Done", true}, {"Count", "12"}}), 2);
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), stored), expected);
    // Count is valid and comes first, yet it must not be stored when the five letters for Name are
    // refused.
    ExpectError(dao::errFieldTooSmall, [&] { db.SetEveryRow("Rolls", {{"Count", 3}, {"Name", "abcde"}}); });
    ExpectError(dao::errZeroLength, [&] { db.SetEveryRow("Rolls", {{"Code", ""}}); });
    // A SHORT holds 16 bits and ends at 32767.
    ExpectError(dao::errOverflow, [&] { db.SetEveryRow("Rolls", {{"Count", 40000}}); });
    ExpectError(dao::errItemNotFound, [&] { db.SetEveryRow("Rolls", {{"Missing", 1}}); });
    ExpectError(dao::errTableNotFound, [&] { db.SetEveryRow("Reels", {{"Name", "a"}}); });
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), stored), expected);
    db.Close();
}

TEST_F(DaoSql, StatementsAreHeldToTextSizesAndTheZeroLengthRule) {
    dao::Database db = OpenLookup();
    db.Execute("INSERT INTO Users ([Name]) VALUES (?)", {"Ann"});
    ws.BeginTrans();
    db.Execute("INSERT INTO Users ([Name]) VALUES (?)", {"Bob"});
    ws.Rollback(); // the checks made in the rolled-back transaction are made again
    ExpectError(dao::errFieldTooSmall, [&] { db.Execute("INSERT INTO Users ([Name]) VALUES (?)", {"NineChars"}); });
    // The length of the result counts, not that of the literal: 'Ann' and six letters make 9
    // characters.
    ExpectError(dao::errFieldTooSmall, [&] { db.Execute("UPDATE Users SET [Name] = [Name] & 'ABCDEF'"); });
    ExpectError(dao::errZeroLength, [&] { db.Execute("UPDATE Users SET [Name] = ''"); });
    db.DeleteField("Users", "Comments"); // a schema change takes the checks along
    // A value that fits must still be accepted once the table has lost a column.
    db.Execute("UPDATE Users SET [Name] = 'Anne'");
    ExpectError(dao::errFieldTooSmall, [&] {
        db.Execute("INSERT INTO [Video Standards] ([Code], [Description]) VALUES (8, ?)", {QString(21, 'x')});
    });
    // A single name shows that Bob went with the rollback and that no refused statement left a
    // row.
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT group_concat(Name) FROM Users"), "Anne");
}

TEST(DaoLike, WildcardsFollowTheOriginalRules) {
    EXPECT_TRUE(dao::JetLike("FG353P", "FG353P"));
    // The star takes any run of characters, here "5mm", and case is ignored.
    EXPECT_TRUE(dao::JetLike("fg65mm", "FG6*"));
    EXPECT_FALSE(dao::JetLike("FG353P", "FG6*"));
    EXPECT_TRUE(dao::JetLike("a1c", "a#c"));
    EXPECT_FALSE(dao::JetLike("abc", "a#c"));
    EXPECT_TRUE(dao::JetLike("b", "[!a]"));
    // The SQL wildcards are plain characters here; if they were not, "1_0%" would match "100%".
    EXPECT_FALSE(dao::JetLike("100%", "1_0%"));
}

} // namespace
