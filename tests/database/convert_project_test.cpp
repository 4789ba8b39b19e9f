/*
 * Puts whole project files through Update_PROJECT() and checks what the user meets: questions,
 * error boxes, the backup and the resulting file. Prompts are scripted before the call, and where
 * a test checks that none is left unanswered, the expected boxes did come up. Converted files are
 * compared with the master's layout or with expected rows, refused and failed ones with the bytes
 * read beforehand.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "database/convert_fixture.h"
#include "database/versions.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// ExpectConverted() is the shared path for conversions that succeed. It opens and closes the file
// itself, so a test that wants to look at rows opens it again afterwards.
class ProjectConversion : public ConvertTest {
protected:
    // Asks, converts and expects the file at the current version with the master's layout.
    void ExpectConverted(const QString& path) {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "needs to be converted to the latest version");
        // The window check after the commit tidies the windows the conversion gave the configuration.
        prompts.answerMsgDialog("OK", "Character windows");
        EXPECT_TRUE(Update_PROJECT(path));
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(layout(path), layout(gsMasterProjectPath));
        dao::Database db = gwsMain.OpenDatabase(path);
        // Only the first [General] row is compared, because a converted master file has a second
        // one for its history.
        EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]").value(0), kProjectDBVersion);
        db.Close();
    }
};

TEST_F(ProjectConversion, EveryVersionTheLadderTellsApartTakesTheMastersLayout) {
    for (const char* version : {"0001.0005.0087", "0003.0000.0001", "0003.0000.0038", "0003.0000.0042",
                                "0003.0000.0049", "0003.0000.0050", "0003.0000.0057", "0003.0000.0065",
                                "0003.0001.0038", "0003.0001.0050", "0003.0001.0060", "0003.0001.0061",
                                "0003.0001.0062", "0003.0001.0064", "0003.0002.0004"}) {
        SCOPED_TRACE(version);
        const QString path = oldProject(version);
        const QByteArray before = bytes(path);
        ExpectConverted(path);
        EXPECT_EQ(bytes(file("Old's Project000_tsn.bak")), before);
        // The next version is built in the same folder and its backup is expected under number 000
        // again, so that name has to be free.
        QFile::remove(file("Old's Project000_tsn.bak"));
    }
}

TEST_F(ProjectConversion, OldValuesAreConvertedToTheNewTypes) {
    const QString path = oldProject("0001.0005.0087");
    // Event 7 holds old forms of values: the empty date and the 0 in [Loaded] become Null, and 24
    // between spaces becomes the full film rate text.
    ExecSql(path, "INSERT INTO Events (\"Event Number\", \"VT Roll\", \"Video TC In\", \"Video TC Out\", \"Perf In\","
                  " \"Production Date\", Comments, Loaded, \"Film Rate\") VALUES (7, 'R1', '01:00:00:00',"
                  " '01:00:10:00', 2, '', 'a take', 0, ' 24 ');"
                  "INSERT INTO Events (\"Event Number\", \"Comments\") VALUES (8, 'Dummy Placeholder');");
    ExpectConverted(path);
    dao::Database db = gwsMain.OpenDatabase(path);
    // The query has no condition, so a single row also proves that event 8 was moved to [Dummy
    // Events] and not just copied.
    EXPECT_EQ(rows(db, "SELECT [Event Number], [Perf In], [Production Date], [Loaded], [Film Rate], [Audio TC Rate] "
                       "FROM [Events]"),
              QStringList({"7|2|~|~|24 frames per second (24P)|30"}));
    EXPECT_EQ(rows(db, "SELECT [Event Number], [Comments] FROM [Dummy Events]"),
              QStringList({"8|Dummy Placeholder"}));
    db.Close();
}

TEST_F(ProjectConversion, TheMastersHistoryGetsOneRowPerConversion) {
    const QString folderPath = file("elsewhere");
    ASSERT_TRUE(QDir().mkpath(folderPath));
    // This name gets the history row even in another folder and with this mix of capitals;
    // MastProj.tsn below keeps its single row.
    const QString path = QDir(folderPath).filePath("mastproj.MDB");
    ASSERT_TRUE(QFile::copy(oldProject("0003.0002.0004"), path));
    ExpectConverted(path);
    dao::Database db = gwsMain.OpenDatabase(path);
    EXPECT_EQ(rows(db, "SELECT [Database Version], [Comments] FROM [General]").mid(1),
              QStringList({"0003.0002.0008|Allow Film Rate to be zero length string"}));
    db.Close();
    const QString other = oldProject("0003.0002.0004", "MastProj.tsn");
    ExpectConverted(other);
    db = gwsMain.OpenDatabase(other);
    EXPECT_EQ(count(db, "SELECT * FROM [General]"), 1);
    db.Close();
}

// What happens before anything is converted: current files, answers and unreadable versions.
TEST_F(ProjectConversion, TheDriverAsksOnlyForOldFilesAndRefusesWhatItCannotRead) {
    struct Case {
        const char* version; // stored text; "~" Null, "-" no [General] row
        const char* answer;  // the question's answer, "" not asked
        const char* message; // the error box, "" none
        bool result;
    };
    // Versions compare number by number: 3.10.0 is newer than 3.2.8 although it sorts before it as
    // text, so it brings no question. The two-part 1.5 and the empty text fail without a question,
    // and a Null or missing version is reported as corruption.
    const Case cases[] = {
        {"3.2.8", "", "", true},
        {"3.10.0", "", "", true},
        {"3.2.7", "Cancel", "", false},
        {"1.5", "", "Error converting file ", false},
        {"", "", "Error converting file ", false},
        {"~", "", "or is corrupted", false},
        {"-", "", "or is corrupted", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = oldProject("0003.0002.0004");
        const QString version = QString::fromLatin1(c.version);
        if (version == "~")
            ExecSql(path, "UPDATE General SET \"Database Version\" = NULL;");
        else if (version == "-")
            ExecSql(path, "DELETE FROM General;");
        else
            ExecSql(path, "UPDATE General SET \"Database Version\" = '" + version + "';");
        const QByteArray before = bytes(path);
        ScriptedPrompts prompts;
        if (*c.answer) prompts.answerMsgDialog(c.answer, "needs to be converted");
        if (*c.message) prompts.answerMsgDialog("OK", c.message);
        if (c.result) prompts.answerMsgDialog("OK", "Character windows");
        EXPECT_EQ(Update_PROJECT(path), c.result);
        EXPECT_EQ(prompts.unanswered(), 0u);
        // A current file gets its window check; any other stays as it was.
        if (!c.result) {
            EXPECT_EQ(bytes(path), before);
        }
        // Even the cancelled case has no backup, so the copy is not made before the user agrees.
        EXPECT_FALSE(QFile::exists(file("Old's Project000_tsn.bak")));
    }
}

TEST_F(ProjectConversion, NoFreeBackupNameStopsTheConversionWithOneMessage) {
    const QString path = oldProject("0003.0002.0004");
    // Occupies all thousand names from 000 to 999, padded to three digits, so 7 becomes 007. The
    // files are empty; that they exist is enough.
    for (int n = 0; n <= 999; ++n) {
        QFile out(file(QString("Old's Project%1_tsn.bak").arg(n, 3, 10, QChar('0'))));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    const QByteArray before = bytes(path);
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "Error converting file " + path + ".");
    EXPECT_FALSE(Update_PROJECT(path));
    EXPECT_EQ(bytes(path), before);
}

// A step failing late (no [Project] row for the owner) leaves every table as it was, also the steps before the
// release's old commit points; with the row added, the next attempt converts.
TEST_F(ProjectConversion, AFailureLeavesTheFileAsItWasAndTheNextAttemptConverts) {
    const QString path = oldProject("0001.0005.0087");
    // The video mode is set so that the second attempt has an old value to convert.
    ExecSql(path, "DELETE FROM Project; UPDATE Configuration SET \"Video Mode\" = '1080i/60';");
    const QStringList layoutBefore = layout(path);
    const QByteArray before = bytes(path);
    {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "Error converting file " + path);
        EXPECT_FALSE(Update_PROJECT(path));
    }
    EXPECT_EQ(layout(path), layoutBefore);
    EXPECT_EQ(bytes(path), before);
    // The backup was made before the failing step and stays behind.
    EXPECT_EQ(bytes(file("Old's Project000_tsn.bak")), before);

    ExecSql(path, "INSERT INTO Project (Name) VALUES ('Job');");
    {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "Character windows");
        EXPECT_TRUE(Update_PROJECT(path));
    }
    dao::Database db = gwsMain.OpenDatabase(path);
    // The 1080i/60 stored before the failure is now 1080i/59.94, so the second attempt did convert
    // the old values.
    EXPECT_EQ(rows(db, "SELECT [Video Mode], [Resolution], [Output Video Std] FROM [Configuration]"),
              QStringList({"1080i/59.94|1|1080i/59.94"}));
    db.Close();
}

} // namespace
