/*
 * Checks a DAO-style workspace against real database files: transactions that span databases,
 * files that cannot be opened, and read-only or locked files. Each test starts from two files
 * holding one row each, changes them through handles opened from the workspace, then reads the
 * files back by path to see what was really stored. Transactions belong to the workspace, so the
 * handles opened from it share one nesting level, and the order of begin, close and rollback
 * matters.
 */
#include <QFile>

#include "platform/dao/dao.h"
#include "platform/dao_fixture.h"

using namespace strovel;
using test::ExpectError;

namespace {

// Both files get the same table T with the single row 1; the counts and lists expected below build
// on that row.
class DaoWorkspace : public test::DaoTest {
protected:
    void SetUp() override {
        test::MakeDatabase(Path("a.mdb"), "CREATE TABLE \"T\" (\"V\" LONG); INSERT INTO \"T\" VALUES (1);");
        test::MakeDatabase(Path("b.mdb"), "CREATE TABLE \"T\" (\"V\" LONG); INSERT INTO \"T\" VALUES (1);");
    }
    static constexpr const char* kCount = "SELECT count(*) FROM T";
};

TEST_F(DaoWorkspace, OneTransactionCoversEveryDatabaseOfTheWorkspace) {
    dao::Database a = ws.OpenDatabase(Path("a.mdb"));
    dao::Database b = ws.OpenDatabase(Path("b.mdb"));

    // Begun on the workspace, so the one Rollback must undo both the SQL insert in a and the
    // recordset insert in b.
    ws.BeginTrans();
    a.Execute("INSERT INTO T VALUES (2)");
    auto rs = b.OpenRecordset("T");
    rs.AddNew();
    rs.SetField("V", 2);
    rs.Update();
    EXPECT_EQ(b.OpenRecordset("SELECT count(*) AS N FROM T")["N"].toInt(), 2); // seen inside the transaction
    ws.Rollback();
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), kCount), "1");
    EXPECT_EQ(test::ReadValue(Path("b.mdb"), kCount), "1");

    // The outer level keeps 3 in a and 5 in b; the inner rollback drops only 4, so the commit
    // leaves 1,3 and 1,5.
    ws.BeginTrans();
    a.Execute("INSERT INTO T VALUES (3)");
    ws.BeginTrans(); // a nested level rolls back alone
    b.Execute("INSERT INTO T VALUES (4)");
    ws.Rollback();
    b.Execute("INSERT INTO T VALUES (5)");
    ws.CommitTrans();
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), "SELECT group_concat(V) FROM T"), "1,3");
    EXPECT_EQ(test::ReadValue(Path("b.mdb"), "SELECT group_concat(V) FROM T"), "1,5");
    // The commit above ended the outermost level, so neither call has a transaction left to end.
    ExpectError(dao::errNoTransaction, [&] { ws.CommitTrans(); });
    ExpectError(dao::errNoTransaction, [&] { ws.Rollback(); });

    // A database closed inside a transaction still takes part in it.
    ws.BeginTrans();
    // b holds 1 and 5 here; the rollback must bring both back although the handle that deleted
    // them is closed.
    b.Execute("DELETE * FROM T");
    b.Close();
    ws.Rollback();
    EXPECT_EQ(test::ReadValue(Path("b.mdb"), kCount), "2");
    ExpectError(dao::errObjectClosed, [&] { b.Execute("DELETE FROM T"); });
}

TEST_F(DaoWorkspace, FilesThatCannotBeUsedOpenWithAClearErrorAndStayAsTheyWere) {
    struct Case {
        const char* name;
        QByteArray content;
        long error;
    };
    // A real database with only its first 16 bytes, the SQLite header string, overwritten; its
    // length and the rest stay valid.
    QByteArray damaged = test::FileBytes(Path("a.mdb"));
    damaged.replace(0, 16, QByteArray(16, 'x'));
    // SQLite itself accepts an empty file as a new database, so that case needs a refusal of its
    // own.
    const Case cases[] = {
        {"text.mdb", "this is not a database file at all, just some text\n", dao::errNotADatabase},
        {"empty.mdb", QByteArray(), dao::errNotADatabase},
        {"damaged.mdb", damaged, dao::errNotADatabase},
    };
    for (const Case& c : cases) {
        QFile file(Path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        SCOPED_TRACE(c.name);
        ExpectError(c.error, [&] { ws.OpenDatabase(Path(c.name)); });
        EXPECT_EQ(test::FileBytes(Path(c.name)), c.content);
    }
    ExpectError(dao::errFileNotFound, [&] { ws.OpenDatabase(Path("missing.mdb")); });
    // SQLite creates a missing file by default; a failed open must not leave one behind.
    EXPECT_FALSE(QFile::exists(Path("missing.mdb")));
    // text.mdb is still there from the loop, and an existing file is refused even when it is no
    // database.
    ExpectError(dao::errDatabaseExists, [&] { ws.CreateDatabase(Path("text.mdb")); });
    EXPECT_EQ(ws.CreateDatabase(Path("new.mdb")).TableNames(), QStringList());
}

TEST_F(DaoWorkspace, AReadOnlyOpenOfAFileAlreadyInTheWorkspaceRefusesChanges) {
    dao::Database writable = ws.OpenDatabase(Path("a.mdb"));
    ws.BeginTrans();
    writable.Execute("INSERT INTO T VALUES (2)");
    writable.Close(); // still attached: the file leaves the workspace when the transaction ends
    dao::Database readOnly = ws.OpenDatabase(Path("a.mdb"), false, true);
    EXPECT_TRUE(readOnly.ReadOnly());
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("UPDATE T SET V = 9"); });
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("DELETE * FROM T", {}, dao::dbFailOnError); });
    // Starts with SELECT but creates a table, so the first word alone cannot decide what counts as
    // a change.
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("SELECT V INTO Copy FROM T"); });
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("CREATE TABLE Other (V LONG)"); });
    ExpectError(dao::errReadOnly, [&] { readOnly.AppendField("T", dao::CreateField("W", dao::dbLong)); });
    ExpectError(dao::errReadOnly, [&] { readOnly.DeleteTable("T"); });
    // Opening an updatable recordset succeeds; the refusal comes at Edit or AddNew.
    auto rs = readOnly.OpenRecordset("T", dao::dbOpenDynaset);
    ExpectError(dao::errReadOnly, [&] { rs.Edit(); });
    ExpectError(dao::errReadOnly, [&] { rs.AddNew(); });
    EXPECT_EQ(readOnly.OpenRecordset("SELECT sum(V) AS S FROM T")["S"].toInt(), 3); // sees the open transaction
    // Reading it into another file is still allowed, as with a file attached read-only.
    EXPECT_EQ(readOnly.Execute("INSERT INTO T IN ? SELECT * FROM T", {Path("b.mdb")}), 2);

    // A writable handle on the same file still writes, and the read-only one still refuses.
    dao::Database again = ws.OpenDatabase(Path("a.mdb"));
    // Turns 1,2 into 10,20, so read-only is a property of the handle, not of the attached file.
    again.Execute("UPDATE T SET V = V * 10");
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("UPDATE T SET V = 9"); });
    ws.CommitTrans();
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), "SELECT group_concat(V) FROM T"), "10,20");
    EXPECT_EQ(test::ReadValue(Path("b.mdb"), "SELECT group_concat(V) FROM T"), "1,1,2");
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("UPDATE T SET V = 9"); });
}

TEST_F(DaoWorkspace, ReadOnlyAndLockedFilesAreNotChanged) {
    const QByteArray before = test::FileBytes(Path("a.mdb"));
    dao::Database readOnly = ws.OpenDatabase(Path("a.mdb"), false, true);
    ExpectError(dao::errReadOnly, [&] { readOnly.Execute("INSERT INTO T VALUES (9)", {}, dao::dbFailOnError); });
    auto rs = readOnly.OpenRecordset("T");
    EXPECT_EQ(rs["V"].toInt(), 1);
    ExpectError(dao::errReadOnly, [&] { rs.Edit(); });
    readOnly.Close();
    EXPECT_EQ(test::FileBytes(Path("a.mdb")), before);

    // Another program holding the file locked.
    sqlite3* other = nullptr;
    sqlite3_open(Path("b.mdb").toUtf8().constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // An exclusive SQLite lock keeps out readers too, so the open itself has to report it.
    ExpectError(dao::errFileInUse, [&] { ws.OpenDatabase(Path("b.mdb")); });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ws.OpenDatabase(Path("b.mdb")).OpenRecordset("T")["V"].toInt(), 1);

    // A file open exclusively in one workspace cannot be changed from another.
    dao::Database exclusive = ws.OpenDatabase(Path("a.mdb"), true);
    dao::Workspace second("Second");
    // Open and insert share the lambda, so the error may come from either step.
    ExpectError(dao::errLocked, [&] {
        second.OpenDatabase(Path("a.mdb")).Execute("INSERT INTO T VALUES (7)", {}, dao::dbFailOnError);
    });
    exclusive.Execute("INSERT INTO T VALUES (8)");
    exclusive.Close();
    // 8 is stored and 7 is not: the holder could write, the second workspace could not.
    EXPECT_EQ(test::ReadValue(Path("a.mdb"), "SELECT group_concat(V) FROM T"), "1,8");
}

} // namespace
