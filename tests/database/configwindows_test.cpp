/*
 * Tests copying, renaming and completing a configuration together with its character windows, in
 * the user database and in project files. AddConfig works in two ways: with a new name it copies
 * another configuration, and with the same name and device 1 it derives the second device from the
 * first. Unless a project is passed it works on gdbUser. Results are checked by reading rows back
 * and comparing them with the source's, and the failure test also runs inside a transaction on
 * gwsMain. AddNewWindows depends on the global gsDBVersion, which must be set before the call.
 */
#include <gtest/gtest.h>

#include "database/configwindows.h"
#include "database/dbfiles.h"
#include "database/stored_files.h"
#include "database/versions.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::kFactoryConfig;
using test::ScriptedPrompts;

namespace {

class ConfigWindows : public test::StoredFilesTest {
protected:
    long windowCount(dao::Database db, const QString& config, int device) {
        return count(db, "SELECT * FROM [Character Windows] WHERE [Config Name] = ? AND [Device] = ?",
                     {config, device});
    }
    // A table name cannot be a bound parameter, so it is joined into the statement; the
    // configuration name is bound and may hold quotes.
    long configRows(dao::Database db, const QString& table, const QString& name) {
        return count(db, "SELECT * FROM [" + table + "] WHERE [Name] = ?", {name});
    }
    // The windows of a configuration and device without their owner, in a stable order.
    QStringList windowsOf(dao::Database db, const QString& config, int device) {
        // [Device] is left out of the columns too, so device 1's list can be compared directly
        // with device 0's.
        return rows(db,
                    "SELECT [Number], [Name], [Top], [Left], [Length], [On], [Order], [CDL] FROM [Character Windows] "
                    "WHERE [Config Name] = ? AND [Device] = ? ORDER BY [Number]",
                    {config, device});
    }
};

// Between them the two names hold both quote characters, either of which could end a literal early
// in SQL built from text.
const QString kApostrophe = QStringLiteral("Dan's Dailies");
const QString kDoubleQuote = QStringLiteral("The \"Big\" Show");

TEST_F(ConfigWindows, CopyUnderNewNameTakesOneRowAndTheWindowsOfBothDevices) {
    for (const QString& name : {kApostrophe, kDoubleQuote}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(AddConfig(name, kFactoryConfig, 0));
        const QStringList copied = rows(gdbUser, "SELECT [Device], [Operating Mode], [Video Mode] FROM "
                                                 "[Configurations] WHERE [Name] = ?",
                                        {name});
        // The source side is limited to device 0 but the copy's side is not, so equality also
        // proves that the copy has just one row.
        EXPECT_EQ(copied, rows(gdbUser,
                               "SELECT [Device], [Operating Mode], [Video Mode] FROM [Configurations] WHERE [Name] = ? "
                               "AND [Device] = 0",
                               {kFactoryConfig}));
        // Windows come over for both devices although only device 0 has a configuration row.
        for (int device : {0, 1})
            EXPECT_EQ(windowsOf(gdbUser, name, device), windowsOf(gdbUser, kFactoryConfig, device));
    }
    // The copy of a copy whose name holds an apostrophe.
    ASSERT_TRUE(AddConfig("Dan's Copy", kApostrophe, 0));
    EXPECT_EQ(windowsOf(gdbUser, "Dan's Copy", 1), windowsOf(gdbUser, kFactoryConfig, 1));
    // Two empty lists would also compare equal, so the count makes sure there was something to
    // copy.
    EXPECT_GT(windowCount(gdbUser, "Dan's Copy", 1), 0);
}

TEST_F(ConfigWindows, CopyLeavesAnExistingNameAloneAndReportsAMissingSource) {
    ScriptedPrompts script;
    const QStringList before = rows(gdbUser, "SELECT * FROM [Configurations]");
    // A name that exists already counts as success even though the source differs, and so does an
    // empty source in the next call. Only a source that is named but not found is a failure with a
    // message.
    EXPECT_TRUE(AddConfig(kFactoryConfig, "System Default PAL Bi-Phase Test Config", 0));
    EXPECT_TRUE(AddConfig(kApostrophe, "", 0));
    script.answerMsgDialog("OK", "Error initializing new configuration records.");
    EXPECT_FALSE(AddConfig(kApostrophe, "No Such Config", 0));
    EXPECT_EQ(rows(gdbUser, "SELECT * FROM [Configurations]"), before);
    EXPECT_EQ(windowCount(gdbUser, kApostrophe, 0), 0);
}

TEST_F(ConfigWindows, Device1RowAndWindowsAreCopiedFromDevice0InUserAndProjectFiles) {
    // An old single-device configuration in the user database.
    ASSERT_TRUE(AddConfig(kDoubleQuote, kFactoryConfig, 0));
    // The copy above brought device 1 windows along; removing them leaves the state of a
    // single-device configuration.
    gdbUser.Execute("DELETE * FROM [Character Windows] WHERE [Config Name] = ? AND [Device] = 1", {kDoubleQuote});
    // The same name as target and source asks for the device 1 row and windows to be made from
    // device 0.
    ASSERT_TRUE(AddConfig(kDoubleQuote, kDoubleQuote, 1));
    EXPECT_EQ(rows(gdbUser, "SELECT [Device] FROM [Configurations] WHERE [Name] = ? ORDER BY [Device]",
                   {kDoubleQuote}),
              QStringList({"0", "1"}));
    EXPECT_EQ(windowsOf(gdbUser, kDoubleQuote, 1), windowsOf(gdbUser, kDoubleQuote, 0));
    // A name without a row changes nothing.
    EXPECT_TRUE(AddConfig("Nobody's", "Nobody's", 1));
    EXPECT_EQ(configRows(gdbUser, "Configurations", "Nobody's"), 0);

    // A project's own configuration, in a file whose name holds an apostrophe.
    dao::Database project = openProject();
    addConfiguration(project, "Configuration", kApostrophe, 0);
    // The IN clause reads the windows from the user database file, whose path is bound as a
    // parameter. They arrive under the factory name, and the UPDATE below, having no WHERE, hands
    // every window in the project to the new configuration.
    project.Execute("INSERT INTO [Character Windows] SELECT * FROM [Character Windows] IN ? WHERE [Config Name] = ? "
                    "AND [Device] = 0",
                    {gsUserDBPath, kFactoryConfig});
    project.Execute("UPDATE [Character Windows] SET [Config Name] = ?", {kApostrophe});
    ASSERT_TRUE(AddConfig(kApostrophe, kApostrophe, 1, project));
    EXPECT_EQ(rows(project, "SELECT [Device], [Name] FROM [Configuration] ORDER BY [Device]"),
              QStringList({"0|" + kApostrophe, "1|" + kApostrophe}));
    EXPECT_EQ(windowsOf(project, kApostrophe, 1), windowsOf(project, kApostrophe, 0));
    EXPECT_GT(windowCount(project, kApostrophe, 1), 0);
}

TEST_F(ConfigWindows, AFailedWindowCopyIsReportedAndLeavesNothingHalfWritten) {
    ScriptedPrompts script;
    // The caller's transaction keeps its own change; the failed copy takes back only its own.
    gwsMain.BeginTrans();
    // This change belongs to the caller. It must still be there after the commit, although
    // AddConfig fails in between and undoes its own row.
    RenameConfig("System Default PAL Bi-Phase Test Config", "Renamed");
    // Copying the windows needs this system table, so dropping it makes AddConfig fail partway.
    dropSystemTable("Character Windows Temp");
    script.answerMsgDialog("OK", "Error initializing new configuration records.");
    EXPECT_FALSE(AddConfig(kApostrophe, kFactoryConfig, 0));
    // The failed call must leave the caller's transaction open, or there would be nothing left to
    // commit here.
    gwsMain.CommitTrans();
    EXPECT_EQ(configRows(gdbUser, "Configurations", kApostrophe), 0);
    EXPECT_EQ(windowCount(gdbUser, kApostrophe, 0), 0);
    EXPECT_EQ(configRows(gdbUser, "Configurations", "Renamed"), 1);

    // Without a transaction of the caller, in a project.
    dao::Database project = openProject();
    addConfiguration(project, "Configuration", kDoubleQuote, 0);
    script.answerMsgDialog("OK", "Error initializing new configuration records.");
    EXPECT_FALSE(AddConfig(kDoubleQuote, kDoubleQuote, 1, project));
    // Device 1's row would have been added to the project; only the original device 0 row may
    // remain.
    EXPECT_EQ(rows(project, "SELECT [Device] FROM [Configuration]"), QStringList({"0"}));
}

TEST_F(ConfigWindows, RenameTakesTheFirstRowAndEveryWindowOfTheName) {
    // Counted over both devices, since the windows of both must follow the new name.
    const long windows = count(gdbUser, "SELECT * FROM [Character Windows] WHERE [Config Name] = ?", {kFactoryConfig});
    RenameConfig(kFactoryConfig, kApostrophe);
    // Only the device 0 row is expected under the new name, while all windows are counted below.
    EXPECT_EQ(rows(gdbUser, "SELECT [Device] FROM [Configurations] WHERE [Name] = ?", {kApostrophe}),
              QStringList({"0"}));
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Character Windows] WHERE [Config Name] = ?", {kApostrophe}), windows);
    // Now the apostrophe is in the old name and the double quotes are in the new one.
    RenameConfig(kApostrophe, kDoubleQuote);
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Character Windows] WHERE [Config Name] = ?", {kDoubleQuote}), windows);
    const QStringList before = rows(gdbUser, "SELECT * FROM [Configurations]");
    // An unknown old name is not an error and leaves the configurations as they were.
    RenameConfig("No Such Config", "Other");
    EXPECT_EQ(rows(gdbUser, "SELECT * FROM [Configurations]"), before);
}

TEST_F(ConfigWindows, NewWindowsAreAddedAndOldOnesRefreshedByTheVersionConvertedFrom) {
    ASSERT_TRUE(AddConfig(kApostrophe, kFactoryConfig, 0));
    // AddConfig made only a device 0 row. The device 1 row is added so that AddNewWindows also
    // handles that device.
    addConfiguration(gdbUser, "Configurations", kApostrophe, 1);
    const QStringList complete = windowsOf(gdbUser, kApostrophe, 1);
    // Used twice: as a query for counting and, with its first nine characters "SELECT * " cut off
    // by mid(9), as the tail of a DELETE statement.
    const QString missing = "SELECT * FROM [Character Windows] WHERE [Config Name] = ? AND [Number] IN (27, 28)";
    // The 99 is a marker that the next query looks for, so a refreshed window shows up as one that
    // no longer has it.
    const QString changed = "UPDATE [Character Windows] SET [Order] = 99, [CDL] = False WHERE [Config Name] = ? AND "
                            "[Number] IN (29, 30)";
    const QString tweaked = "SELECT * FROM [Character Windows] WHERE [Config Name] = ? AND [Order] = 99";

    // Converted from a current file: only what is missing comes back.
    gdbUser.Execute("DELETE " + missing.mid(9), {kApostrophe});
    gdbUser.Execute(changed, {kApostrophe});
    gsDBVersion = "0003.0001.0061";
    ASSERT_TRUE(AddNewWindows(gdbUser, false));
    // Windows 27 and 28 on two devices make 4 restored rows. The next line expects 4 again, for
    // windows 29 and 30, because a current version must not overwrite their changed values.
    EXPECT_EQ(count(gdbUser, missing, {kApostrophe}), 4);
    EXPECT_EQ(count(gdbUser, tweaked, {kApostrophe}), 4);

    // Converted from an old file: the group flags and CDL columns are refreshed too.
    gsDBVersion = "0003.0000.0037";
    ASSERT_TRUE(AddNewWindows(gdbUser, false));
    EXPECT_EQ(count(gdbUser, tweaked, {kApostrophe}), 0);
    // Matches the snapshot taken before the damage, so both the restored and the refreshed windows
    // have their original values.
    EXPECT_EQ(windowsOf(gdbUser, kApostrophe, 1), complete);

    // A project with no configuration rows gets nothing.
    dao::Database project = openProject();
    ASSERT_TRUE(AddNewWindows(project, true));
    EXPECT_EQ(count(project, "SELECT * FROM [Character Windows]"), 0);
}

} // namespace
