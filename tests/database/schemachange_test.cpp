/*
 * Checks the building blocks of a database conversion: numbered backup copies, changes to tables
 * and fields, and the window that shows progress. The schema tests work on an empty database made
 * for each test and compare a table's whole field list as text, so an unwanted side effect shows
 * as well as the intended change. Dialogs are answered by a script, which also records their
 * texts; the answers have to be in place before the call that opens the dialog.
 */
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include "database/frmprogress.h"
#include "database/schemachange.h"
#include "foundation/formposition.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

// Gives each test its own empty database in a temporary program folder. The workspace is declared
// before the database, so it is constructed first and destroyed last.
class SchemaChange : public test::FolderTest {
protected:
    SchemaChange() : ws("TEST") { db = ws.CreateDatabase(file("work.mdb")); }
    // Runs before the members and the base class are destroyed, so the file is closed while its
    // workspace still exists.
    ~SchemaChange() override { db.Close(); }
    QString file(const QString& name) const { return folders.programFile(name); }
    // The table's fields as "name type size zero-length attributes", in order.
    QStringList fields(const QString& table) const {
        // A new table's only field reads "Dummy 10 2 1 0": type 10 is Text, size 2, empty text
        // allowed, no attributes.
        QStringList result;
        for (const dao::Field& f : db.TableDefs(table).Fields)
            result << QString("%1 %2 %3 %4 %5")
                          .arg(f.Name)
                          .arg(f.Type)
                          .arg(f.Size)
                          .arg(f.AllowZeroLength)
                          .arg(f.Attributes);
        return result;
    }
    // Creates an empty file. A failed assertion leaves only this helper, not the test that called
    // it.
    void touch(const QString& name) const {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }

    dao::Workspace ws;
    dao::Database db;
};

TEST_F(SchemaChange, BackupTakesTheFirstFreeNumberBesideTheFile) {
    ScriptedPrompts script;
    const QString source = file("TsanUser.mdb");
    {
        // The enclosing block closes the file at its end, so the bytes are on disk before the
        // backup reads them.
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("user data");
    }
    // Numbering starts at 000, and the result is the bare file name without its folder.
    EXPECT_EQ(MakeBackup(source), "TsanUser000_mdb.bak");
    QFile copy(file("TsanUser000_mdb.bak"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "user data");
    EXPECT_TRUE(QFile::exists(source));
    // With 000 left by the first backup, these files fill 001 to 004, so the next free number is
    // 005.
    for (int n = 1; n <= 4; ++n)
        touch(BackupFileName(source, n));
    EXPECT_EQ(MakeBackup(source), "TsanUser005_mdb.bak");
}

TEST_F(SchemaChange, BackupNamesKeepTheNameBeforeTheFirstDotAndAShortExtension) {
    // The name ends at the first dot but the extension starts after the last one: "a.b.tsn" gives
    // "a" and "tsn". The four-letter "html" is dropped, leaving nothing between the underscore and
    // ".bak".
    EXPECT_EQ(BackupFileName("/data/a.b.tsn", 0), "a000_tsn.bak");
    EXPECT_EQ(BackupFileName("/data/x.html", 7), "x007_.bak");
    EXPECT_EQ(BackupFileName("/data/Project.tsn", 999), "Project999_tsn.bak");
}

TEST_F(SchemaChange, BackupGivesUpSilentlyWhenEveryNumberIsTaken) {
    ScriptedPrompts script;
    const QString source = file("Full.dly");
    touch("Full.dly");
    // Occupies all 1000 names from 000 to 999, so the search runs out.
    for (int n = 0; n <= 999; ++n)
        touch(BackupFileName(source, n));
    // Counted after the names are filled, so an equal count later means that no further file was
    // made.
    const int before = QDir(folders.programFolder()).count();
    EXPECT_EQ(MakeBackup(source), "");
    EXPECT_EQ(QDir(folders.programFolder()).count(), before);
}

TEST_F(SchemaChange, BackupOfAMissingFileIsReported) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", 1);
    EXPECT_EQ(MakeBackup(file("Missing.mdb")), "");
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.asked()[0].text.startsWith("Error making backup file of " + file("Missing.mdb")));
}

// Each operation applied twice: the second time finds its change there and changes nothing.
TEST_F(SchemaChange, EveryOperationChangesNothingTheSecondTime) {
    ScriptedPrompts script;
    // A new table starts with a placeholder text field named Dummy, which the caller can delete
    // once the real fields are in.
    EXPECT_TRUE(AddTable(db, "Daily Roll Import"));
    EXPECT_EQ(fields("Daily Roll Import"), QStringList({"Dummy 10 2 1 0"}));
    EXPECT_FALSE(AddTable(db, "Daily Roll Import"));
    EXPECT_EQ(fields("Daily Roll Import"), QStringList({"Dummy 10 2 1 0"}));

    // Each row holds the arguments of one AddField call and the field it must produce. The
    // AutoNumber type is not stored as such: it becomes a Long (4) with the auto-increment
    // attribute 16, whatever the 2 passed for attributes. Types other than Text report size 0.
    const struct {
        const char* name;
        int type, size;
        bool allowZeroLength;
        int attributes;
        const char* created;
    } additions[] = {
        {"Header", dao::dbBoolean, 0, true, 0, "Header 1 0 1 0"},
        {"Class", dao::dbByte, 0, true, 0, "Class 2 0 1 0"},
        {"Camera", dao::dbInteger, 0, true, 0, "Camera 3 0 1 0"},
        {"Value", dao::dbLong, 0, true, 0, "Value 4 0 1 0"},
        {"Name", dao::dbText, 50, true, 0, "Name 10 50 1 0"},
        {"Video Standard", dao::dbText, 10, false, 0, "Video Standard 10 10 0 0"},
        {"ID", kAutoNumberFieldType, 0, true, 2, "ID 4 0 1 16"},
    };
    QStringList expected = {"Dummy 10 2 1 0"};
    for (const auto& a : additions) {
        SCOPED_TRACE(a.name);
        EXPECT_TRUE(AddField(db, "Daily Roll Import", a.name, a.type, a.size, a.allowZeroLength, a.attributes));
        expected << a.created;
        EXPECT_EQ(fields("Daily Roll Import"), expected);
        // Asks for a different type and size under the same name. The name alone decides that the
        // field exists, so the existing definition is left unaltered.
        EXPECT_FALSE(AddField(db, "Daily Roll Import", a.name, dao::dbText, 5));
        EXPECT_EQ(fields("Daily Roll Import"), expected);
    }

    EXPECT_TRUE(DeleteField(db, "Daily Roll Import", "Dummy"));
    expected.removeFirst();
    EXPECT_FALSE(DeleteField(db, "Daily Roll Import", "Dummy"));
    EXPECT_EQ(fields("Daily Roll Import"), expected);

    EXPECT_TRUE(ModifyFieldName(db, "Daily Roll Import", "Camera", "Old Camera", false));
    // Renaming keeps the field's position, type and size, so only the name changes in the expected
    // list.
    expected.replaceInStrings("Camera 3", "Old Camera 3");
    // The old name is gone by now. The last argument, false, keeps that from being reported, which
    // the check for no dialogs below depends on.
    EXPECT_FALSE(ModifyFieldName(db, "Daily Roll Import", "Camera", "Old Camera", false));
    EXPECT_EQ(fields("Daily Roll Import"), expected);
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(SchemaChange, NewFieldsKeepTheirRules) {
    ScriptedPrompts script;
    ASSERT_TRUE(AddTable(db, "Head Offsets"));
    ASSERT_TRUE(AddField(db, "Head Offsets", "Video Standard", dao::dbText, 10, false));
    ASSERT_TRUE(AddField(db, "Head Offsets", "Row", kAutoNumberFieldType, 0));
    dao::Recordset rs = db.OpenRecordset("Head Offsets", dao::dbOpenTable);
    rs.AddNew();
    EXPECT_FALSE(rs["Row"].isNull()); // an AutoNumber is known at once
    EXPECT_THROW(rs.SetField("Video Standard", QString("")), StrovelError);
    // Eleven characters, one more than the field's size of 10.
    EXPECT_THROW(rs.SetField("Video Standard", QString("12345678901")), StrovelError);
    // Drops the unfinished row, which was begun only to try the rules.
    rs.CancelUpdate();
}

TEST_F(SchemaChange, RefusedChangesAreReportedWithTheirMessages) {
    ASSERT_TRUE(AddTable(db, "Users"));
    ASSERT_TRUE(AddField(db, "Users", "User ID", dao::dbText, 8));
    // The index makes User ID a field that the engine refuses to delete.
    db.AppendIndex("Users", dao::CreateIndex("PrimaryKey", {"User ID"}, true));
    ScriptedPrompts script;
    // Six calls follow but only five open a dialog, because the rename in the table "Missing" is
    // made with reporting turned off.
    for (int i = 0; i < 5; ++i)
        script.answerWindow("frmMsgDialog", 1);
    // A name that differs only in letter case is not taken as existing, and the engine refuses it.
    EXPECT_FALSE(AddField(db, "Users", "user id", dao::dbText, 8));
    EXPECT_FALSE(AddField(db, "Missing", "Name", dao::dbText, 8));
    EXPECT_FALSE(ModifyFieldName(db, "Users", "Password", "Old Password"));
    EXPECT_FALSE(ModifyFieldName(db, "Missing", "A", "B", false)); // silent with the flag off
    EXPECT_FALSE(DeleteField(db, "Users", "User ID"));             // the primary key uses it
    EXPECT_FALSE(DeleteField(db, "Missing", "Name"));
    ASSERT_EQ(script.asked().size(), 5u);
    const char* const messages[] = {"Error adding new field user id", "Error adding new field Name",
                                    "Error modifying field name Password", "Error deleting field User ID",
                                    "Error deleting field Name"};
    // Each text starts with the operation and field name, followed by a blank line before the rest
    // of the message.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(script.asked()[i].text.startsWith(QString(messages[i]) + "\n\n"))
            << script.asked()[i].text.toStdString();
    // After all the refusals the table still has exactly the fields it started with.
    EXPECT_EQ(fields("Users"), QStringList({"Dummy 10 2 1 0", "User ID 10 8 1 0"}));
}

// Follows one window through two phases: stepping to its maximum and past it, then starting again
// with a new range and stopping.
TEST(ProgressWindow, CountsStepsAndSaysWhenPastItsEnd) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", 1).answerWindow("frmMsgDialog", 1);
    // It shows centred on the main window.
    controls::Form main("frmMDI");
    main.Move(3000, 1500, 9000, 6000);
    SetMainWindowForm(&main);
    // Clears the global pointer before the form it points to is destroyed, since locals are
    // destroyed in reverse order. It also runs when an assertion ends the test early.
    const auto noMainWindow = qScopeGuard([] { SetMainWindowForm(nullptr); });
    frmProgress progress;
    EXPECT_EQ(progress.Caption(), "Strovel");
    progress.InitProgress(2, 0, "Backing up TsanUser ...");
    EXPECT_TRUE(progress.Visible());
    // The main window's centre is at 7500, 4500; a progress window 4000 wide would therefore start
    // at 5500.
    EXPECT_EQ(progress.Left(), 3000 + (9000 - progress.Width()) / 2);
    EXPECT_EQ(progress.Top(), 1500 + (6000 - progress.Height()) / 2);
    EXPECT_EQ(progress.lblStatus.Caption(), "Backing up TsanUser ...");
    // An empty text counts a step but leaves the status line as it was.
    progress.IncProgress("");
    EXPECT_EQ(progress.lblStatus.Caption(), "Backing up TsanUser ...");
    progress.IncProgress("Converting TsanUser ...");
    EXPECT_EQ(progress.prgProgress.Value(), 2);
    EXPECT_EQ(progress.lblStatus.Caption(), "Converting TsanUser ...");
    // The value already stands at the maximum of 2, so each of these two steps opens a dialog and
    // leaves it there.
    progress.IncProgress("");
    progress.IncProgress("");
    EXPECT_EQ(progress.prgProgress.Value(), 2);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "Exceeded Maximum Progress Value");

    // A second phase starts again from its minimum.
    progress.InitProgress(50, 0, "Converting TsanUser ...");
    EXPECT_EQ(progress.prgProgress.Value(), 0);
    EXPECT_EQ(progress.prgProgress.Max(), 50);
    // Stopping early fills the bar to its maximum, then hides and unloads the window.
    progress.StopProgress();
    EXPECT_EQ(progress.prgProgress.Value(), 50);
    EXPECT_FALSE(progress.Visible());
    EXPECT_FALSE(progress.Loaded());
}

} // namespace
