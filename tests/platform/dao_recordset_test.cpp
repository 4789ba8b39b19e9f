/*
 * Runs recordsets of the data layer against small SQLite files built outside it, and often reads
 * the file back through a separate connection to see what was really stored. The first tests cover
 * walking, seeking, adding, editing, finding and moving, with the error number each misuse raises.
 * The later ones fill larger tables and check that rows kept from earlier reads still match the
 * file after writes from clones, other recordsets, statements and rollbacks. Tests get their path
 * and workspace from the shared fixture, and a database file must exist before the workspace opens
 * it.
 */
#include <QDateTime>

#include "platform/dao/dao.h"
#include "platform/dao_fixture.h"
#include "support/scoped_locale.h"

using namespace strovel;
using test::ExpectError;

namespace {

class DaoRecordset : public test::DaoTest {};

TEST_F(DaoRecordset, TableWalksInStoredOrderAndSeeksIgnoringCase) {
    dao::Database db = OpenLookup();
    auto rs = db.OpenRecordset("Video Standards", dao::dbOpenTable);
    QStringList walked;
    for (; !rs.Eof(); rs.MoveNext())
        walked << rs["Description"].toString();
    // Without an index the walk follows insertion order, codes 3, 1, 2, and not the primary key.
    EXPECT_EQ(walked, QStringList({"PAL", "NTSC", "1080i"}));
    EXPECT_EQ(rs.RecordCount(), 3);

    rs.SetIndex("Description");
    rs.Seek("=", {"ntsc"});
    // A failed seek leaves nothing meaningful to read, so the test stops here instead of comparing
    // fields.
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Code"].toInt(), 1);
    EXPECT_EQ(rs["Frame Rate"].toDouble(), 29.97);
    EXPECT_EQ(rs["Ignore"], QVariant(false));
    rs.MoveNext(); // index order after the sought row: PAL
    EXPECT_EQ(rs["Description"].toString(), "PAL");

    rs.Seek("=", {"SECAM"});
    EXPECT_TRUE(rs.NoMatch());

    // A key given as text is compared as the index field's type; "<" finds the nearest row below.
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {"2"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Description"].toString(), "1080i");
    EXPECT_EQ(rs["Ignore"], QVariant(true));
    // The highest code is 3, so no row is at or above 4.
    rs.Seek(">=", {4});
    EXPECT_TRUE(rs.NoMatch());
    // Both 1 and 2 lie below 3; the seek must land on 2, the nearest one, not on the first row of
    // the index.
    rs.Seek("<", {3});
    EXPECT_EQ(rs["Code"].toInt(), 2);

    ExpectError(dao::errNotAnIndex, [&] { rs.SetIndex("Nothing"); });
    ExpectError(dao::errItemNotFound, [&] { rs["Nothing"]; });
    auto dynaset = db.OpenRecordset("SELECT * FROM [Video Standards]", dao::dbOpenDynaset);
    // Choosing an index belongs to table recordsets; a dynaset takes its order from its query.
    ExpectError(dao::errNotSupported, [&] { dynaset.SetIndex("Description"); });
}

TEST_F(DaoRecordset, AddNewGivesTheAutoNumberAtOnceAndLastModifiedFindsTheRow) {
    dao::Database db = OpenLookup();
    auto users = db.OpenRecordset("Users", dao::dbOpenTable);
    EXPECT_TRUE(users.Eof() && users.Bof());
    users.AddNew();
    // The number is readable before Update, so callers can use the key while they are still
    // filling the row.
    const int first = users["User ID"].toInt();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(users["Level"].toInt(), 5); // the default is there before Update
    users.SetField("Name", "Ann");
    users.SetField("Created", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    users.Update();
    users.AddNew();
    EXPECT_EQ(users["User ID"].toInt(), 2);
    users.SetField("Name", "Bob");
    users.Update();
    // Update is not relied on to leave the cursor on the new row; the bookmark from LastModified
    // leads there.
    users.SetBookmark(users.LastModified());
    EXPECT_EQ(users["Name"].toString(), "Bob");
    // Comments was not set and has no default, so it reads as an empty variant, not as an empty
    // string.
    EXPECT_EQ(users["Comments"], QVariant());
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT Created FROM Users WHERE Name='Ann'"),
              "2026-03-04T05:06:07");
    // Edit itself must succeed: an error from it would carry another number and fail the check.
    // The edit is still open afterwards, hence the CancelUpdate.
    ExpectError(dao::errFieldNotUpdatable, [&] {
        users.Edit();
        users.SetField("User ID", 9);
    });
    users.CancelUpdate();

    // A COUNTER field outside the primary key counts on from the highest value.
    auto devices = db.OpenRecordset("Devices");
    // A bare table name opened without a type gives a table recordset.
    EXPECT_EQ(devices.Type(), dao::dbOpenTable);
    devices.AddNew();
    devices.SetField("Name", "Encoder");
    // True arrives as -1 but is stored as 1, as the direct read at the end shows, and it comes
    // back as a boolean.
    devices.SetField("Active", -1);
    EXPECT_EQ(devices["ID"].toInt(), 1);
    devices.Update();
    devices.AddNew();
    EXPECT_EQ(devices["ID"].toInt(), 2);
    devices.Update();
    devices.MoveFirst();
    EXPECT_EQ(devices["Active"], QVariant(true));
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT Active FROM Devices WHERE ID=1"), "1");
}

TEST_F(DaoRecordset, BookmarksAndClonesShareTheRows) {
    dao::Database db = OpenLookup();
    auto rs = db.OpenRecordset("Video Standards", dao::dbOpenTable);
    rs.MoveLast();
    const dao::Bookmark last = rs.GetBookmark();
    auto clone = rs.Clone();
    ExpectError(dao::errNoCurrentRecord, [&] { clone["Code"]; }); // a clone starts without a current row
    // A bookmark taken from the original is valid in its clone, because both run over the same
    // rows with separate cursors.
    clone.SetBookmark(last);
    EXPECT_EQ(clone["Description"].toString(), "1080i");
    clone.MoveFirst();
    EXPECT_EQ(rs["Description"].toString(), "1080i"); // the original cursor did not move

    // A row added through the clone is part of the original's rows too.
    clone.AddNew();
    clone.SetField("Code", 7);
    clone.SetField("Description", "HD");
    clone.Update();
    rs.SetBookmark(clone.LastModified());
    EXPECT_EQ(rs["Code"].toInt(), 7);
    EXPECT_EQ(rs.RecordCount(), 4);
    // Positions count from 0, so the fourth row, added through the clone, stands at 3.
    EXPECT_EQ(rs.AbsolutePosition(), 3);

    // Copies of a handle are the same cursor.
    auto same = rs;
    // Unlike Clone, a plain copy shares the cursor, so moving the copy moves rs as well.
    same.MoveFirst();
    EXPECT_EQ(rs.AbsolutePosition(), 0);
}

TEST_F(DaoRecordset, WritesAreCheckedAsTheOriginalEngineChecksThem) {
    dao::Database db = OpenLookup();
    auto users = db.OpenRecordset("Users", dao::dbOpenTable);
    users.AddNew();
    // Nine characters against the eight the column allows. The refused values in this block are
    // rejected by SetField itself, before Update.
    ExpectError(dao::errFieldTooSmall, [&] { users.SetField("Name", "NineChars"); });
    ExpectError(dao::errZeroLength, [&] { users.SetField("Name", ""); });
    // A BYTE field ends at 255.
    ExpectError(dao::errOverflow, [&] { users.SetField("Level", 256); });
    ExpectError(dao::errConversion, [&] { users.SetField("Level", "many"); });
    // None of the refused values was kept, so Name is still null and the required check fails. The
    // new row stays open: setting Name and calling Update again succeeds.
    ExpectError(dao::errRequired, [&] { users.Update(); });
    users.SetField("Name", "Ann");
    users.Update();

    auto standards = db.OpenRecordset("Video Standards", dao::dbOpenTable);
    standards.AddNew();
    standards.SetField("Code", 9);
    standards.SetField("Description", "pal"); // the unique index ignores case
    ExpectError(dao::errDuplicateKey, [&] { standards.Update(); });
    // The duplicate is found only at Update, and the add has to be cancelled to end it. After that
    // both Update and SetField raise, because no edit is open.
    standards.CancelUpdate();
    ExpectError(dao::errUpdateWithoutEdit, [&] { standards.Update(); });
    ExpectError(dao::errUpdateWithoutEdit, [&] { standards.SetField("Code", 1); });

    ExpectError(dao::errTableNotFound, [&] { db.OpenRecordset("Nowhere", dao::dbOpenTable); });
    ExpectError(dao::errTableNotFound, [&] { db.OpenRecordset("SELECT * FROM Nowhere"); });
    // The refused duplicate left no row behind in the file.
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT count(*) FROM \"Video Standards\""), "3");
}

TEST_F(DaoRecordset, DynasetFindsEditsAndDeletes) {
    dao::Database db = OpenLookup();
    // All three codes are below 10, so the parameter filters nothing out; the order by description
    // is 1080i, NTSC, PAL.
    auto rs = db.OpenRecordset("SELECT * FROM [Video Standards] WHERE [Code] < ? ORDER BY [Description]",
                               dao::dbOpenDynaset, 0, {10});
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["Description"].toString(), "1080i");
    rs.FindFirst("[Description] = ?", {"pal"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Code"].toInt(), 3);
    // The search starts after PAL, the last row, so NTSC is out of reach going forward and is
    // found by FindPrevious below. The patterns use * and ? as wildcards.
    rs.FindNext("[Description] LIKE 'n*'");
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs["Code"].toInt(), 3); // a failed find leaves the row as it was
    rs.FindPrevious("[Description] LIKE 'n?sc'");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Code"].toInt(), 1);

    rs.Edit();
    rs.SetField("Frame Rate", 30);
    rs.Update();
    // The integer 30 went into a DOUBLE column, so SQLite stores a real number and prints it with
    // a decimal.
    EXPECT_EQ(test::ReadValue(Path("TsanSys.mdb"), "SELECT \"Frame Rate\" FROM \"Video Standards\" WHERE Code=1"),
              "30.0");

    rs.MoveFirst();
    rs.Delete();
    // After Delete the cursor stays on the deleted row, which cannot be read; MoveNext then goes
    // on to NTSC.
    ExpectError(dao::errRecordDeleted, [&] { rs["Code"]; });
    rs.MoveNext();
    EXPECT_EQ(rs["Description"].toString(), "NTSC");
    EXPECT_EQ(rs.RecordCount(), 2);

    // A query that cannot be written back is read-only; so is a snapshot.
    auto distinct = db.OpenRecordset("SELECT DISTINCT [Description] AS fField FROM [Video Standards]");
    EXPECT_FALSE(distinct.Updatable());
    // The 1080i row was deleted above, which leaves two descriptions.
    EXPECT_EQ(distinct.RecordCount(), 2);
    ExpectError(dao::errReadOnly, [&] { distinct.AddNew(); });
    auto snapshot = db.OpenRecordset("Video Standards", dao::dbOpenSnapshot);
    ExpectError(dao::errReadOnly, [&] { snapshot.Edit(); });
    snapshot.FindFirst("[Code] = 1");
    EXPECT_FALSE(snapshot.NoMatch());
    EXPECT_EQ(snapshot["Description"].toString(), "NTSC");
}

TEST_F(DaoRecordset, WalksInIndexOrderAndMovesByCountAndPosition) {
    dao::Database db = OpenLookup();
    auto rs = db.OpenRecordset("Video Standards", dao::dbOpenTable);
    rs.SetIndex("Description");
    // After SetIndex the test moves to the first row explicitly, so that the walk begins at the
    // start of the index order.
    rs.MoveFirst();
    QStringList walked;
    for (; !rs.Eof(); rs.MoveNext())
        walked << rs["Description"].toString();
    EXPECT_EQ(walked, QStringList({"1080i", "NTSC", "PAL"}));
    rs.MoveFirst();
    rs.Move(2);
    EXPECT_EQ(rs["Description"].toString(), "PAL");
    rs.Move(-1);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    // From position 1 a move by 5 overshoots the three rows. It stops at the end without an error,
    // whereas SetAbsolutePosition(3) below raises one.
    rs.Move(5);
    EXPECT_TRUE(rs.Eof());
    // Setting a position also brings the cursor back from the end. In index order position 0 is
    // 1080i, code 2.
    rs.SetAbsolutePosition(0);
    EXPECT_EQ(rs["Code"].toInt(), 2);
    ExpectError(dao::errNoCurrentRecord, [&] { rs.SetAbsolutePosition(3); });
    const dao::Field description = rs.FieldInfo(1);
    EXPECT_EQ(description.Name, "Description");
    EXPECT_EQ(description.Size, 20);
}

TEST_F(DaoRecordset, EmptyAndEndPositionsRaiseNoCurrentRecord) {
    dao::Database db = OpenLookup();
    auto users = db.OpenRecordset("Users");
    // With no rows even MoveFirst raises, so callers have to test for an empty recordset before
    // moving.
    ExpectError(dao::errNoCurrentRecord, [&] { users.MoveFirst(); });
    ExpectError(dao::errNoCurrentRecord, [&] { users.MoveNext(); });
    ExpectError(dao::errNoCurrentRecord, [&] { users.LastModified(); });
    auto rs = db.OpenRecordset("Video Standards");
    rs.MoveLast();
    // One step past the last row is allowed and sets Eof; a second step raises. MovePrevious
    // returns from there to the last row.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    ExpectError(dao::errNoCurrentRecord, [&] { rs["Code"]; });
    ExpectError(dao::errNoCurrentRecord, [&] { rs.MoveNext(); });
    rs.MovePrevious();
    EXPECT_EQ(rs["Description"].toString(), "1080i");
    rs.Close();
    ExpectError(dao::errObjectClosed, [&] { rs.MoveFirst(); });
}


// Views read a large ordered dynaset by position: the walk, the positions and the row changes agree across
// the blocks the rows are read in.
TEST_F(DaoRecordset, OrderedRowsAreReadByPositionAndReportTheirChanges) {
    test::MakeDatabase(Path("Many.mdb"), test::kLookupSchema);
    // The second call adds rows to the file the first one created. Levels are i % 7, so 0 to 6.
    test::MakeDatabase(Path("Many.mdb"), R"sql(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
        INSERT INTO "Users" ("Name", "Level") SELECT printf('N%03d', i), i % 7 FROM n;)sql");
    dao::Database db = ws.OpenDatabase(Path("Many.mdb"));
    auto rs = db.OpenRecordset("SELECT [Name] AS Label, [Level] FROM [Users] WHERE [Level] < ? ORDER BY Label DESC",
                               dao::dbOpenDynaset, 0, {6});
    QStringList walked;
    for (; !rs.Eof(); rs.MoveNext())
        walked << rs["Label"].toString();
    // The filter drops level 6, which is 6, 13 and so on up to 146, or 21 rows of 150, leaving
    // 129.
    ASSERT_EQ(walked.size(), 129);
    EXPECT_EQ(walked.first(), "N150");
    EXPECT_EQ(walked.last(), "N001");
    for (long at : {0L, 63L, 64L, 100L, 128L}) {
        // The walk has left the cursor at the end, so these reads by position do not depend on a
        // current row.
        EXPECT_EQ(rs.RowAt(at).value(0).toString(), walked[at]) << at;
        // BookmarkAt and PositionOf must undo each other; a bookmark that is not in the rows gives
        // -1, as checked below.
        EXPECT_EQ(rs.PositionOf(rs.BookmarkAt(at)), at);
    }
    ExpectError(dao::errNoCurrentRecord, [&] { rs.BookmarkAt(129); });
    EXPECT_EQ(rs.PositionOf(-5), -1);

    quint64 mark = 0;
    std::vector<dao::Recordset::RowChange> changes;
    // The call returns false but still brings mark up to date, so the next look reports only what
    // happened after this one.
    EXPECT_FALSE(rs.RowChangesSince(mark, changes)) << "a first look reads all rows";
    rs.AddNew();
    // The field is written under its alias Label. Level keeps its default of 5, which passes the
    // filter, and "A" sorts last in descending order, so the row belongs at 129.
    rs.SetField("Label", "A");
    rs.Update();
    const dao::Bookmark added = rs.LastModified();
    auto other = rs.Clone();
    // The row is deleted through a clone, yet the change must appear in rs, since both share the
    // rows.
    other.SetAbsolutePosition(10);
    const dao::Bookmark removed = other.GetBookmark();
    other.Delete();
    ASSERT_TRUE(rs.RowChangesSince(mark, changes));
    // Changes come in the order they happened, with the position each row had at that moment.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].inserted);
    EXPECT_EQ(changes[0].position, 129);
    EXPECT_EQ(changes[0].bookmark, added);
    EXPECT_FALSE(changes[1].inserted);
    EXPECT_EQ(changes[1].position, 10);
    EXPECT_EQ(changes[1].bookmark, removed);
    changes.clear();
    // The previous look moved mark forward, so nothing is reported twice.
    EXPECT_TRUE(rs.RowChangesSince(mark, changes));
    EXPECT_TRUE(changes.empty());
    // Removing row 10 moved the later rows up by one, so the old row 11 is now read at 10.
    EXPECT_EQ(rs.RowAt(10).value(0).toString(), walked[11]) << "values are read again after a change";

    // A table in index order takes a new row at its place, so views read the rows again.
    auto table = db.OpenRecordset("Users", dao::dbOpenTable);
    table.SetIndex("Name");
    EXPECT_FALSE(table.RowChangesSince(mark, changes));
    table.AddNew();
    table.SetField("Name", "M");
    table.Update();
    EXPECT_FALSE(table.RowChangesSince(mark, changes));
    // Column 0 is the AutoNumber key, so the name is value 1. The position is looked up from the
    // bookmark because the index decides where the new row goes.
    EXPECT_EQ(table.RowAt(table.PositionOf(table.LastModified())).value(1).toString(), "M");
}

// Rows kept from an earlier read show every later change: a write through another recordset is read again
// alone, while a statement, a rollback or more writes than are listed read the rows anew.
TEST_F(DaoRecordset, RowsReadByPositionShowLaterChanges) {
    test::MakeDatabase(Path("Many.mdb"), test::kLookupSchema);
    test::MakeDatabase(Path("Many.mdb"), R"sql(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
        INSERT INTO "Users" ("Name", "Level") SELECT printf('N%03d', i), i FROM n;)sql");
    dao::Database db = ws.OpenDatabase(Path("Many.mdb"));
    auto rs = db.OpenRecordset("SELECT [Name], [Level] FROM [Users] ORDER BY [Name] DESC");
    // Levels equal the number in the name and the order is descending, so position n starts with
    // level 150 - n: 145 at 5 and 110 at 40.
    auto level = [&](long at) { return rs.RowAt(at).value(1).toInt(); };
    // This query leaves out Name but sorts by it in the same way, so a position means the same row
    // in both recordsets.
    auto other = db.OpenRecordset("SELECT [Level] FROM [Users] ORDER BY [Name] DESC");
    auto writeAt = [&](long at, int value) {
        other.SetAbsolutePosition(at);
        other.Edit();
        other.SetField("Level", value);
        other.Update();
    };
    // These reads come before the writes on purpose: they make rs hold rows that the later checks
    // could find out of date.
    ASSERT_EQ(level(5), 145);
    ASSERT_EQ(level(40), 110);

    writeAt(5, 201);
    EXPECT_EQ(level(5), 201) << "a row written by another recordset";
    // The neighbour of the written row must keep its own value.
    EXPECT_EQ(level(6), 144);
    db.Execute("UPDATE [Users] SET [Level] = 202 WHERE [Name] = 'N144'");
    EXPECT_EQ(level(6), 202) << "a statement";

    ws.BeginTrans();
    writeAt(8, 203);
    // The write is visible inside the transaction first, so rs has read 203 and must drop it again
    // after the rollback, back to 150 - 8 = 142.
    EXPECT_EQ(level(8), 203);
    ws.Rollback();
    EXPECT_EQ(level(8), 142) << "a rollback";

    for (int i = 0; i < 100; ++i)
        writeAt(40, 100 + i);
    // The last pass writes 100 + 99.
    EXPECT_EQ(level(40), 199) << "more writes than are listed";
    EXPECT_EQ(level(41), 109);
    db.Execute("UPDATE [Video Standards] SET [Frame Rate] = 30");
    EXPECT_EQ(level(41), 109) << "a change of another table";
    other.SetAbsolutePosition(7);
    other.Delete();
    // The position answers with an empty row instead of raising an error.
    EXPECT_TRUE(rs.RowAt(7).isEmpty()) << "a row deleted by another recordset is gone";
}

// A date field gives a date for every text the engine takes as one, and the text itself for any other; the same
// texts read again (many rows share a date) and under another short date order give the same answers.
TEST_F(DaoRecordset, DateFieldsReadStoredAndTypedTexts) {
    const QDateTime stored(QDate(2004, 12, 5), QTime(10, 11, 12));
    const QDateTime midnight(QDate(2004, 12, 5), QTime(0, 0));
    struct Case {
        const char* text;
        QVariant us, gb; // read under en_US and en_GB
    };
    // Hour 24 rolls over to midnight of the next day, while second 60, 30 February and month 13
    // come back as text. A bare time takes 30 December 1899 as its day. Only the slash dates
    // differ by locale: 12/5 is 5 December in the US and 12 May in Britain.
    const Case cases[] = {
        {"2004-12-05T10:11:12", stored, stored},
        {" 2004-12-05T10:11:12 ", stored, stored},
        {"2004-12-05", midnight, midnight},
        {"2004-12-05T24:00:00", QDateTime(QDate(2004, 12, 6), QTime(0, 0)), QDateTime(QDate(2004, 12, 6), QTime(0, 0))},
        {"2004-12-05T10:11:60", "2004-12-05T10:11:60", "2004-12-05T10:11:60"},
        {"2004-02-30", "2004-02-30", "2004-02-30"},
        {"2004-13-05T10:11:12", "2004-13-05T10:11:12", "2004-13-05T10:11:12"},
        {"2004-12-5", midnight, midnight},
        {"12/5/2004", midnight, QDateTime(QDate(2004, 5, 12), QTime(0, 0))},
        {"12/5/2004 10:11:12", stored, QDateTime(QDate(2004, 5, 12), QTime(10, 11, 12))},
        {"10:11:12", QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12)), QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12))},
        {"not a date", "not a date", "not a date"},
    };
    test::MakeDatabase(Path("Dates.mdb"), test::kLookupSchema);
    QString inserts;
    // Two rounds store every text twice, so a text is also read when it has been seen before. The
    // inserts bypass the data layer, which lets texts that are not dates into the column.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            inserts += QString("INSERT INTO Users (Name, Created) VALUES ('N', '%1');").arg(c.text);
    test::MakeDatabase(Path("Dates.mdb"), inserts.toUtf8().constData());
    dao::Database db = ws.OpenDatabase(Path("Dates.mdb"));
    // US order comes back at the end, after the British pass, to show that answers from one locale
    // do not carry over into another.
    for (const char* locale : {"en_US", "en_GB", "en_US"}) {
        test::ScopedLocale scoped(locale);
        for (int type : {dao::dbOpenTable, dao::dbOpenDynaset, dao::dbOpenSnapshot}) {
            auto rs = db.OpenRecordset("Users", type);
            for (int i = 0; i < 2 * int(std::size(cases)); ++i, rs.MoveNext()) {
                // The 24 rows repeat the 12 cases, so row 12 is checked against case 0 again.
                const Case& c = cases[size_t(i) % std::size(cases)];
                SCOPED_TRACE(QString("%1 %2 type %3").arg(c.text, locale).arg(type).toStdString());
                const QVariant want = QString(locale) == "en_GB" ? c.gb : c.us;
                const QVariant got = rs["Created"];
                // The types are compared first because comparing variants may convert between
                // them, and a text could then pass for a date.
                ASSERT_EQ(got.typeId(), want.typeId());
                EXPECT_EQ(got, want);
                if (got.typeId() == QMetaType::QDateTime) {
                    EXPECT_EQ(got.toDateTime().timeSpec(), Qt::LocalTime);
                }
            }
        }
    }
}

// A walk that reads fields one by one gets what the whole row holds, whichever fields it asks for first and
// whatever was written since: by another recordset, by a statement, by its own edit, or a row deleted.
TEST_F(DaoRecordset, FieldsReadOneByOneMatchTheWholeRow) {
    test::MakeDatabase(Path("Walk.mdb"), test::kLookupSchema);
    test::MakeDatabase(Path("Walk.mdb"), R"sql(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
        INSERT INTO "Users" ("Name", "Comments", "Created", "Level")
        SELECT printf('N%03d', i), 'c' || i, '2004-12-05T10:11:12', i FROM n;)sql");
    dao::Database db = ws.OpenDatabase(Path("Walk.mdb"));
    // Every level is above 0, so all 100 rows are included; in descending order row r holds number
    // 100 - r.
    const char* sql = "SELECT * FROM [Users] WHERE [Level] > ? ORDER BY [Name] DESC";
    // Three recordsets over the same query share positions: rs is read field by field, whole gives
    // the expected rows, and other makes the outside changes.
    auto rs = db.OpenRecordset(sql, dao::dbOpenDynaset, 0, {0});
    auto whole = db.OpenRecordset(sql, dao::dbOpenDynaset, 0, {0});
    auto other = db.OpenRecordset(sql, dao::dbOpenDynaset, 0, {0});
    const QStringList names = {"Level", "Name", "Comments", "Created", "User ID"};
    const auto fieldAt = [&](const QString& name) {
        for (int f = 0; f < whole.FieldCount(); ++f)
            if (whole.FieldName(f) == name) return f;
        return -1;
    };
    for (int row = 0; !rs.Eof(); ++row, rs.MoveNext(), whole.MoveNext()) {
        SCOPED_TRACE(row);
        if (row == 20) { // a field not asked for yet, written ahead of the walk by another recordset
            // Row 21 is N079, one ahead of the walk, so the change must be picked up when rs
            // arrives there.
            other.SetAbsolutePosition(21);
            other.Edit();
            other.SetField("Comments", "written");
            other.Update();
        }
        // N059 is row 41, again the next one to be read.
        if (row == 40) db.Execute("UPDATE [Users] SET [Level] = 500 WHERE [Name] = 'N059'");
        // Fields asked for in another order on each row; from row 10 on a new one joins the first.
        const int first = row < 10 ? 1 : 0;
        for (int i = 0; i < names.size() - first; ++i) {
            // Starting at row and wrapping around asks for each field in use once, in a shifted
            // order. Row 1 has first = 1, so it begins at (0 + 1) % 4 + 1 = 2, "Comments"; row 10
            // begins at 10 % 5 = 0, "Level".
            const QString name = names[(i + row) % (names.size() - first) + first];
            EXPECT_EQ(rs[name], whole.GetRow().value(fieldAt(name))) << name.toStdString();
        }
    }
    rs.MoveFirst();
    rs.Move(21);
    EXPECT_EQ(rs["Comments"].toString(), "written");
    EXPECT_EQ(rs["Name"].toString(), "N079");
    // 21 + 20 is row 41, N059, whose level the statement set to 500.
    rs.Move(20);
    EXPECT_EQ(rs["Level"].toInt(), 500);

    rs.Edit();
    rs.SetField("Comments", "edited");
    // While an edit is open, reads return the pending value, by name as well as by column number;
    // column 2 is Comments. CancelUpdate brings back the stored "c59".
    EXPECT_EQ(rs["Comments"].toString(), "edited");
    EXPECT_EQ(rs[2].toString(), "edited");
    rs.CancelUpdate();
    EXPECT_EQ(rs["Comments"].toString(), "c59");
    ExpectError(dao::errItemNotFound, [&] { rs[99]; });

    other.SetAbsolutePosition(42);
    other.Delete();
    // rs still counts the row deleted by other, N058 at 42, so MoveNext lands on it and only the
    // read raises.
    rs.MoveNext();
    ExpectError(dao::errRecordDeleted, [&] { rs["Name"]; });
    rs.MoveNext(); // a walk goes on past a row deleted elsewhere
    EXPECT_EQ(rs["Name"].toString(), "N057");
}

TEST_F(DaoRecordset, TextsRepeatedFromRowToRowReadAsStored) {
    // A walk shares a text equal to the one above it; texts that look alike in bytes must still differ.
    test::MakeDatabase(Path("Repeat.mdb"), test::kLookupSchema);
    dao::Database db = ws.OpenDatabase(Path("Repeat.mdb"));
    // The third text is two characters whose code points, C3 and A9, equal the UTF-8 bytes of the
    // single character after it. Comparing bytes without regard to encoding would take the two for
    // the same text. Empty texts and a "same" that returns after other values cover the remaining
    // repeats.
    const QStringList comments = {"same", "same", QString::fromUtf8("\xc3\x83\xc2\xa9"), QString::fromUtf8("\xc3\xa9"),
                                  "", "", QString::fromUtf8("\xc3\xa9"), "e", "same"};
    // Level stores the insertion number, so ordering by it brings the rows back in the order of
    // the list.
    for (int i = 0; i < comments.size(); ++i)
        db.Execute("INSERT INTO [Users] ([Name], [Comments], [Level]) VALUES (?, ?, ?)",
                   {QString("N%1").arg(i), comments[i], i});
    auto rs = db.OpenRecordset("SELECT * FROM [Users] ORDER BY [Level]", dao::dbOpenDynaset);
    for (int row = 0; !rs.Eof(); ++row, rs.MoveNext()) {
        EXPECT_EQ(rs["Comments"].toString(), comments[row]) << row;
        EXPECT_EQ(rs["Level"].toInt(), row);
    }
}

} // namespace
