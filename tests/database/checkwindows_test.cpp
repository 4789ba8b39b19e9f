/*
 * Damages the [Character Windows] rows of real database files on purpose, runs CheckWindows over
 * them and compares the rows, the message shown and the return value with what a repair should
 * give. The helper check scripts the expected message before the call, because the dialog comes up
 * while CheckWindows is running. Expected window counts come from the system database, whose rows
 * serve as templates for both the user database and projects. gdbUser, gdbSystem and gsIniFile are
 * globals shared with the code under test, so a test changes them before it calls check.
 */
#include <gtest/gtest.h>

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "database/stored_files.h"
#include "foundation/settings.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::kFactoryConfig;
using test::ScriptedPrompts;

namespace {

// Also the only message expected when one run both adds and deletes: the first test needs both
// repairs and scripts just this text.
const QString kAdded = QStringLiteral("Tessan Strovel has added missing Character windows in this configuration.  "
                                      "Check for proper placement of all the character windows");
const QString kDeleted = QStringLiteral("Tessan Strovel has deleted duplicate Character windows in this configuration.  "
                                        "Check for proper placement of all the character windows");
// Holds an apostrophe and double quotes, so a name pasted into SQL text instead of bound as a
// parameter would break the statement with either kind of quoting.
const QString kPilot = QStringLiteral("Dan's \"Pilot\"");

class CheckWindowsTest : public test::StoredFilesTest {
protected:
    // The fixed sort order lets two snapshots be compared as lists even if a repair has deleted
    // and reinserted rows.
    QStringList allWindows(dao::Database db) {
        return rows(db, "SELECT * FROM [Character Windows] ORDER BY [Config Name], [Device], [Number], [Name]");
    }
    long windowCount(dao::Database db, const QString& config, int device) {
        return count(db, "SELECT * FROM [Character Windows] WHERE [Config Name] = ? AND [Device] = ?",
                     {config, device});
    }
    long templateCount(int device) {
        return count(gdbSystem, "SELECT * FROM [Character Windows] WHERE [Device] = ?", {device});
    }
    // A copy of one of the configuration's windows, under another owner or name.
    void copyWindow(dao::Database db, const QString& config, const QString& name, const QString& newConfig,
                    const QString& newName) {
        // The new row is identical to its source and cannot be found by its values, so the record
        // reached by MoveLast is taken for it. Only that one record gets the new owner and name;
        // if several rows match, the other copies stay behind as plain duplicates.
        db.Execute("INSERT INTO [Character Windows] SELECT * FROM [Character Windows] WHERE [Config Name] = ? AND "
                   "[Name] = ? AND [Device] = 0",
                   {config, name});
        dao::Recordset copy = db.OpenRecordset("Character Windows", dao::dbOpenTable);
        copy.MoveLast();
        copy.Edit();
        copy.SetField("Config Name", newConfig);
        copy.SetField("Name", newName);
        copy.Update();
        copy.Close();
    }
    // Runs the check, answering the one message it is expected to show ("" for none).
    void check(dao::Database db, bool project, const QString& message) {
        ScriptedPrompts script;
        // With an empty message no answer is scripted, which stands for a run that shows nothing.
        if (!message.isEmpty()) script.answerMsgDialog("OK", message);
        EXPECT_TRUE(CheckWindows(db, project));
    }
};

TEST_F(CheckWindowsTest, RepairsTheUserDatabaseOnceAndThenChangesAndSaysNothing) {
    // The factory configurations are in order already.
    check(gdbUser, false, "");
    const QStringList factory = allWindows(gdbUser);

    // A configuration with only its Encoder row and no windows, a duplicate window, a window that
    // matches no template and one whose configuration is gone.
    addConfiguration(gdbUser, "Configurations", kPilot, 0);
    copyWindow(gdbUser, kFactoryConfig, "Text", kFactoryConfig, "Text");
    copyWindow(gdbUser, kFactoryConfig, "Text", kFactoryConfig, "No Such Window");
    copyWindow(gdbUser, kFactoryConfig, "Text", "Gone Config", "Text");
    check(gdbUser, false, kAdded);
    // The new configuration has a row for device 0 only, so it gets the full set of device 0
    // templates and nothing for device 1.
    EXPECT_EQ(windowCount(gdbUser, kPilot, 0), templateCount(0));
    EXPECT_EQ(windowCount(gdbUser, kPilot, 1), 0);
    // A row's text begins with its configuration name and a bar. Leaving out the new
    // configuration's rows must give back the starting list, which shows that the stray windows
    // went and that no proper window went with them.
    QStringList withoutPilot;
    for (const QString& row : allWindows(gdbUser))
        if (!row.startsWith(kPilot + "|")) withoutPilot << row;
    EXPECT_EQ(withoutPilot, factory);

    const QStringList repaired = allWindows(gdbUser);
    check(gdbUser, false, "");
    EXPECT_EQ(allWindows(gdbUser), repaired);
}

TEST_F(CheckWindowsTest, RepairsAProjectOnceAndThenChangesAndSaysNothing) {
    dao::Database project = openProject();
    // A project keeps its configurations in [Configuration], the user database in
    // [Configurations]. Here both devices have a row, so both are filled.
    addConfiguration(project, "Configuration", kPilot, 0);
    addConfiguration(project, "Configuration", kPilot, 1);
    check(project, true, kAdded);
    EXPECT_EQ(windowCount(project, kPilot, 0), templateCount(0));
    EXPECT_EQ(windowCount(project, kPilot, 1), templateCount(1));
    // Nothing is missing at this point, so the removed duplicate is reported with the deletion
    // message.
    copyWindow(project, kPilot, "Text", kPilot, "Text");
    check(project, true, kDeleted);
    // More configuration rows than the orphan pass's bar counts on.
    addConfiguration(project, "Configuration", "Second", 0);
    addConfiguration(project, "Configuration", "Third", 0);
    check(project, true, kAdded);
    EXPECT_EQ(windowCount(project, "Third", 0), templateCount(0));
    const QStringList repaired = allWindows(project);
    check(project, true, "");
    EXPECT_EQ(allWindows(project), repaired);
}

TEST_F(CheckWindowsTest, TextWindowsTakeTheLengthOfTheEncodersOutputStandard) {
    // A length of -1 means the standard does not govern that window: for 1080i/50 window 14 is
    // forced to 40, while window 1 gets -1. An empty standard gives 32, like 525i/59.94.
    const struct {
        int number;
        const char* standard;
        int length;
    } cases[] = {{14, "1080i/50", 40}, {23, "1080p/24", 40}, {34, "720p/60", 32}, {35, "525i/59.94", 32},
                 {35, "", 32},         {1, "1080i/50", -1}, {20, "525i/59.94", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ForcedWindowLength(c.number, c.standard), c.length) << c.number << " " << c.standard;

    // The two devices get different standards on purpose. Device 1's 525i/59.94 alone would give
    // 32, but 40 is expected for all the forced windows of this configuration, so device 0's row
    // decides for both.
    addConfiguration(gdbUser, "Configurations", kPilot, 0, "1080i/50");
    addConfiguration(gdbUser, "Configurations", kPilot, 1, "525i/59.94");
    check(gdbUser, false, kAdded);
    gdbUser.Execute("UPDATE [Character Windows] SET [Length] = 12 WHERE [Number] IN (1, 14, 23, 34, 35)");
    // Resetting lengths is expected to happen without a message.
    check(gdbUser, false, "");
    // DISTINCT folds equal lengths together, so a single 40 proves that no selected window kept
    // the 12.
    EXPECT_EQ(rows(gdbUser, "SELECT DISTINCT [Length] FROM [Character Windows] WHERE [Config Name] = ? AND [Number] "
                            "IN (14, 23, 34, 35)",
                   {kPilot}),
              QStringList({"40"}));
    EXPECT_EQ(rows(gdbUser, "SELECT DISTINCT [Length] FROM [Character Windows] WHERE [Config Name] = ? AND [Number] "
                            "IN (14, 23, 34, 35)",
                   {kFactoryConfig}),
              QStringList({"32"}));
    // Window 1 is not forced, so the 12 written above survives in every configuration.
    EXPECT_EQ(rows(gdbUser, "SELECT DISTINCT [Length] FROM [Character Windows] WHERE [Number] = 1"),
              QStringList({"12"}));
}

TEST_F(CheckWindowsTest, TheOrphanPassCanBeSwitchedOffInTheProgramSettings) {
    copyWindow(gdbUser, kFactoryConfig, "Text", "Gone Config", "Text");
    // With the setting at No the ownerless window must stay, and the check still returns true.
    WriteIni("General", "CheckWindows", "No", gsIniFile);
    check(gdbUser, false, "");
    EXPECT_EQ(windowCount(gdbUser, "Gone Config", 0), 1);
    // The lower-case spelling must switch the pass on as well.
    WriteIni("General", "CheckWindows", "yes", gsIniFile);
    check(gdbUser, false, kDeleted);
    EXPECT_EQ(windowCount(gdbUser, "Gone Config", 0), 0);
}

TEST_F(CheckWindowsTest, AFailureIsReportedAndEndsTheCheck) {
    ScriptedPrompts script;
    // Without the system table there are no templates to read. CheckWindows is called directly
    // here because the helper expects it to return true.
    dropSystemTable("Character Windows");
    script.answerMsgDialog("OK", "Error checking character window records.");
    EXPECT_FALSE(CheckWindows(gdbUser, false));
}

} // namespace
