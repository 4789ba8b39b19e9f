/*
 * Runs the conversion of the user database on files of old versions and checks the result, the
 * prompts, the rows, the backup and the layout. Tests that convert share one path: oldUser() puts
 * a file of a given version in place, ScriptedPrompts takes the expected answers,
 * Update_TSANUSER() runs on the global gdbUser, and the outcome is read back. One test runs the
 * list of steps alone, with recorders in place of their work. Because the database, its path and
 * the version are globals, the loops set up their state anew in each pass and remove the backups
 * they leave behind.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "database/convert_user_fixture.h"
#include "database/convert/user_steps.h"
#include "database/schemachange.h"
#include "users/password.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class UserConversion : public UserConvertTest {};

TEST_F(UserConversion, TheOldestFileTakesTheMastersLayoutAndEveryUserABlankPassword) {
    oldUser(kOldest);
    gdbUser.Close();
    // Read while the database is closed, so that the bytes are those of the finished file; they
    // are later compared with the backup byte for byte.
    const QByteArray before = bytes(gsUserDBPath);
    gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "Your user configuration file (" + gsUserDBPath + ") needs to be converted")
        .answerMsgDialog("OK", "precedes the original release version 1.1.0.  Unexpected")
        .answerMsgDialog("OK", "ADMIN, JDOE");
    // Created before the conversion runs, because the warnings checked below are written during
    // that call.
    const WarningLog log(file("Strovel.log"));
    EXPECT_TRUE(Update_TSANUSER());
    EXPECT_EQ(prompts.unanswered(), 0u);
    QStringList blanked = log.warnings().filter("Password of user");
    // The pattern spans the whole line and keeps only its captured word, so a warning about JDOE
    // shrinks to "JDOE" and the list can be compared with plain user IDs.
    blanked.replaceInStrings(QRegularExpression(".*Password of user (\\w+) was stored in an older form.*"), "\\1");
    EXPECT_EQ(blanked, QStringList({"ADMIN", "JDOE"}));
    EXPECT_EQ(bytes(backup()), before);
    ASSERT_TRUE(gdbUser.IsOpen());
    EXPECT_EQ(rows(gdbUser, "SELECT [Database Version], [Comments] FROM [General]"),
              QStringList({"0003.0002.0004|", "0003.0002.0004|" + kUser3_2_4History}));
    EXPECT_EQ(rows(gdbUser, "SELECT [User ID], [Permission] FROM [Users] ORDER BY [User ID]"),
              QStringList({"ADMIN|-32737", "JDOE|15"}));
    for (const char* user : {"ADMIN", "JDOE"})
        EXPECT_TRUE(VerifyPassword(rows(gdbUser, "SELECT [Password] FROM [Users] WHERE [User ID] = ?", {user}).value(0),
                                   user, ""))
            << user;
    dao::Database master = gwsMain.OpenDatabase(gsUserMasterDBPath, false, true);
    // Sorted by both columns, so the comparison does not depend on the order in which the
    // conversion stored its rows.
    const QString names = "SELECT [Device], [Name] FROM [Configurations] ORDER BY [Name], [Device]";
    EXPECT_EQ(rows(gdbUser, names), rows(master, names));
    master.Close();
    // Both databases are closed by now, since layout() takes paths and reads the files on its own.
    gdbUser.Close();
    EXPECT_EQ(layout(gsUserDBPath), layout(gsUserMasterDBPath));
}

// Replaces the work of every step with a recorder, so only the choice of steps is tested and no
// schema changes. A step runs when its threshold lies above the file's version; an equal threshold
// is left out. From 0003.0000.0038, for example, the first step is 0003.0000.0039 and 16 run, one
// fewer than from 0003.0000.0001, where the step 0003.0000.0038 is still due.
TEST_F(UserConversion, TheLadderRunsTheStepsAboveTheVersionAndTheAdvancesOfItsGroups) {
    struct Case {
        const char* version;
        const char* first; // the first step that runs, "" none
        int run;
        int advances;
    };
    const Case cases[] = {
        {"0001.0000.0009", "0001.0001.0015", 51, 28}, {"0001.0001.0015", "0001.0001.0018", 50, 28},
        {"0001.0001.0020", "0001.0001.0038", 49, 28}, {"0001.0003.0008", "0001.0003.0012", 41, 20},
        {"0001.0003.0043", "0001.0003.0053", 38, 20}, {"0001.0004.0001", "0001.0004.0006", 36, 16},
        {"0001.0005.0040", "0001.0005.0042", 27, 11}, {"0003.0000.0001", "0003.0000.0038", 17, 0},
        {"0003.0000.0038", "0003.0000.0039", 16, 0},  {"0003.0001.0064", "0003.0002.0004", 1, 0},
        {"0003.0002.0004", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QStringList ran;
        std::vector<ConversionStep> ladder = UserConversionSteps(std::make_shared<QString>());
        // The threshold is copied into the recorder, while the list is held by reference; that
        // list is declared before the ladder and so outlives it.
        for (ConversionStep& step : ladder)
            step.run = [&ran, threshold = step.threshold](dao::Database&) { ran << threshold; };
        gsDBVersion = c.version;
        EXPECT_EQ(RunConversionSteps(gdbUser, ladder, nullptr), c.advances);
        ran.removeDuplicates(); // the advance after the last step of 1.5 has that step's threshold
        // Counts distinct thresholds, not calls, because duplicates were removed just above. A new
        // step in the ladder changes this number for each starting version below it.
        EXPECT_EQ(ran.size(), c.run);
        // value(0) gives an empty string for an empty list, which matches the "" of the case where
        // nothing runs.
        EXPECT_EQ(ran.value(0), c.first);
    }
}

TEST_F(UserConversion, FilesOfLaterReleasesTakeTheMastersLayoutToo) {
    for (const char* version : {"0001.0003.0043", "0001.0005.0040", "0003.0001.0064"}) {
        SCOPED_TRACE(version);
        oldUser(version);
        ScriptedPrompts prompts;
        // Two prompts only: the warning about a file that precedes 1.1.0 is not expected for these
        // versions, but the blanked passwords are still reported.
        prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "ADMIN, JDOE");
        EXPECT_TRUE(Update_TSANUSER());
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(rows(gdbUser, "SELECT [Database Version], [Comments] FROM [General]").value(1),
                  "0003.0002.0004|" + kUser3_2_4History);
        gdbUser.Close();
        EXPECT_EQ(layout(gsUserDBPath), layout(gsUserMasterDBPath));
        // Frees the backup's name for the next version in the loop.
        QFile::remove(backup());
    }
}

// Covers a short spelling, the padded spelling and a later version. 3.10.0 sorts before 3.2.4 as
// plain text, so it passes only if the parts are compared as numbers. The stored text must also
// stay as it was: "3.2.4" is not rewritten to its padded form.
TEST_F(UserConversion, ACurrentFileIsNotConvertedOnlyItsWindowsChecked) {
    for (const char* version : {"3.2.4", "0003.0002.0004", "3.10.0"}) {
        SCOPED_TRACE(version);
        gdbUser.Execute("UPDATE [General] SET [Database Version] = ?", {QString(version)});
        ScriptedPrompts prompts;
        EXPECT_TRUE(Update_TSANUSER());
        EXPECT_EQ(rows(gdbUser, "SELECT [Database Version] FROM [General]"), QStringList({version}));
        EXPECT_FALSE(QFile::exists(backup()));
    }
}

TEST_F(UserConversion, RefusalsAndUnreadableVersionsLeaveTheFileAsItWas) {
    struct Case {
        const char* version; // stored text; "~" Null, "-" no [General] row, "" the oldest as made
        const char* answer;  // the question's answer, "" not asked
        bool allBackupNamesTaken;
    };
    const Case cases[] = {{"", "Cancel", false}, {"", "OK", true}, {"-", "", false}, {"~", "", false},
                          {"1.5", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString version = c.version;
        // Each marker becomes an SQL statement that spoils the version of an otherwise normal
        // oldest file; the empty marker adds no statement.
        oldUser(kOldest, version == "-"   ? "DELETE FROM General;"
                         : version == "~" ? "UPDATE General SET \"Database Version\" = NULL;"
                         : version.isEmpty() ? QString()
                                             : "UPDATE General SET \"Database Version\" = '" + version + "';");
        // Occupies the backup names for 0 to 999, so the conversion finds no free name and has to
        // give up before it changes the file.
        if (c.allBackupNamesTaken)
            for (int n = 0; n < 1000; ++n) {
                QFile taken(QDir(folder()).filePath(BackupFileName(gsUserDBPath, n)));
                ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
            }
        const QStringList before = contents();
        ScriptedPrompts prompts;
        // The answers follow how far each case gets. "Cancel" stops at the question, so one prompt
        // is queued. "OK" goes on to the age warning and then the error, three in all. An
        // unreadable version is never asked about and shows the error alone.
        if (*c.answer) prompts.answerMsgDialog(c.answer, "needs to be converted");
        if (*c.answer && QString(c.answer) == "OK") prompts.answerMsgDialog("OK", "precedes the original release");
        if (QString(c.answer) != "Cancel") prompts.answerMsgDialog("OK", "Error converting TSANUSER database.");
        EXPECT_FALSE(Update_TSANUSER());
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_TRUE(gdbUser.IsOpen());
        EXPECT_EQ(contents(), before);
        // Skipped when the loop above has itself created files under the backup names.
        if (!c.allBackupNamesTaken) {
            EXPECT_FALSE(QFile::exists(backup()));
        }
        // The second condition keeps this loop from running in the other cases; here it clears the
        // placeholders so that the next case can make its backup.
        for (int n = 0; n < 1000 && c.allBackupNamesTaken; ++n)
            QFile::remove(QDir(folder()).filePath(BackupFileName(gsUserDBPath, n)));
    }
}

// Plants one row that a known step cannot handle, at an early, a middle and a late point of the
// ladder. The file must come back as it was even when earlier steps, or a commit inside them, had
// already succeeded.
TEST_F(UserConversion, AFailureAnywhereLeavesTheFileAsItWasAndTheNextStartConvertsItAgain) {
    struct Case {
        const char* version;
        const char* sql;
        const char* warning; // the pre-1.1.0 warning, "" none
    };
    const Case cases[] = {
        // 1.1.38 cannot look a Null capture mode up.
        {"0001.0000.0009", "UPDATE Configurations SET \"Capture Mode\" = NULL WHERE Name LIKE '%PAL Bi%';",
         "precedes the original release"},
        // 3.0.46, after the release's commit point inside 1.5.40, cannot type a device without a model code.
        {"0001.0005.0015", "INSERT INTO Devices (Device, Name, \"Com Port\") VALUES (NULL, 'X', 1);", ""},
        // 3.1.62, after its index, cannot read a Null permission.
        {"0003.0001.0050", "UPDATE Users SET Permission = NULL WHERE \"User ID\" = 'JDOE';", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        oldUser(c.version, c.sql);
        // Taken after the bad row is planted, so the restored file is expected to contain that row
        // too.
        const QStringList before = contents();
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "needs to be converted");
        if (*c.warning) prompts.answerMsgDialog("OK", c.warning);
        prompts.answerMsgDialog("OK", "Error converting TSANUSER database.");
        EXPECT_FALSE(Update_TSANUSER());
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(contents(), before);
        EXPECT_TRUE(QFile::exists(backup()));
        // Stands for the next start: the same question appearing again shows that the file still
        // counts as old. Cancel ends the run there.
        prompts.answerMsgDialog("Cancel", "needs to be converted");
        EXPECT_FALSE(Update_TSANUSER());
        QFile::remove(backup());
    }
}

} // namespace
