#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "database/convert_fixture.h"
#include "database/versions.h"
#include "foundation/dblookup.h"
#include "shell/project_open.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Projects of releases 1.0 to 1.5 converted whole.
class OldProjectConversion : public ConvertTest {
protected:
    void TearDown() override {
        gfnProjectRandom = nullptr;
        ConvertTest::TearDown();
    }
    bool convert(const QString& path, bool earlyWarning = false) {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "Project file (" + path + ") needs to be converted to the latest version");
        if (earlyWarning) prompts.answerMsgDialog("OK", "Project version precedes the original release version 1.1.0.");
        // The window check after the commit tidies the windows the conversion gave the configurations.
        prompts.answerMsgDialog("OK", "Character windows");
        return Update_PROJECT(path);
    }
};

TEST_F(OldProjectConversion, EveryOlderVersionTakesTheMastersLayout) {
    for (const char* version :
         {"0001.0000.0009", "0001.0001.0015", "0001.0001.0017", "0001.0001.0038", "0001.0001.0039", "0001.0001.0041",
          "0001.0001.0045", "0001.0001.0050", "0001.0001.0055", "0001.0002.0017", "0001.0002.0024", "0001.0003.0003",
          "0001.0003.0008", "0001.0003.0012", "0001.0003.0020", "0001.0003.0043", "0001.0004.0001", "0001.0004.0017",
          "0001.0004.0020", "0001.0004.0021", "0001.0005.0001", "0001.0005.0016", "0001.0005.0020", "0001.0005.0027",
          "0001.0005.0040", "0001.0005.0042", "0001.0005.0048", "0001.0005.0052", "0001.0005.0053", "0001.0005.0057",
          "0001.0005.0066", "0001.0005.0068", "0001.0005.0080", "0001.0005.0083"}) {
        SCOPED_TRACE(version);
        const QString path = oldProject(version);
        EXPECT_TRUE(convert(path, QString(version) < kFirstReleaseVersion));
        EXPECT_EQ(layout(path), layout(gsMasterProjectPath));
        dao::Database db = gwsMain.OpenDatabase(path);
        EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]"), QStringList({kProjectDBVersion}));
        // The Encoder's configuration and the Glimmercast's copy of it.
        EXPECT_EQ(rows(db, "SELECT [Name], [Device] FROM [Configuration] ORDER BY [Config ID]"),
                  QStringList({"Job|0", "Job|1"}));
        db.Close();
        QFile::remove(file("Old's Project000_tsn.bak"));
    }
}

// A project of release 1.3.8 with a placeholder among its events, converted with a known random draw.
TEST_F(OldProjectConversion, AProjectOfRelease1_3GetsItsTagsAndPlaceholdersAndTheMasterOneHistoryRow) {
    gfnProjectRandom = [] { return 0.5; };
    const QString user = rows(gdbUser, "SELECT [User ID] FROM [Users]").value(0);
    ASSERT_FALSE(user.isEmpty());
    const QString path = oldProject("0001.0003.0008");
    ExecSql(path, QString(R"sql(
        UPDATE "VT Rolls" SET "User ID" = '%1';
        INSERT INTO Events ("Event ID", "Event Number", "VT Roll", "Video TC In", "Video TC Out", "Film Rate",
            Comments) VALUES (10, 1, '       1', '01:00:00:00', '01:00:05:00', '24', 'a take'),
            (11, 2, '       1', '01:00:05:00', '01:00:06:00', '24', 'Dummy Placeholder');)sql")
                      .arg(user));
    const QString masterCopy = QDir(file("elsewhere")).filePath("MastProj.mdb");
    ASSERT_TRUE(QDir().mkpath(file("elsewhere")));
    ASSERT_TRUE(QFile::copy(path, masterCopy));
    const QByteArray before = bytes(path);

    EXPECT_TRUE(convert(path));
    EXPECT_EQ(bytes(file("Old's Project000_tsn.bak")), before);
    const QString film24 = LookupString(gdbSystem, "Film Rate", "Film Rate ID", "Description", "FR2424P").trimmed();
    ASSERT_FALSE(film24.isEmpty());
    dao::Database db = gwsMain.OpenDatabase(path);
    EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]"), QStringList({"0003.0002.0008"}));
    EXPECT_EQ(rows(db, "SELECT [Project Tag], [User ID], [Episode] FROM [Project]"), QStringList({"8000|" + user + "|"}));
    EXPECT_EQ(rows(db, "SELECT [Event ID], [Tag], [Film Rate], [Audio Tracks] FROM [Events]"),
              QStringList({"10|8000000A|" + film24 + "|1234"}));
    EXPECT_EQ(rows(db, "SELECT [Event ID], [Tag], [Comments] FROM [Dummy Events]"),
              QStringList({"11|8000000B|Dummy Placeholder"}));
    db.Close();

    EXPECT_TRUE(convert(masterCopy));
    db = gwsMain.OpenDatabase(masterCopy);
    EXPECT_EQ(rows(db, "SELECT [Database Version], [Comments] FROM [General]"),
              QStringList({"0003.0002.0008|", "0003.0002.0008|Allow Film Rate to be zero length string"}));
    db.Close();
}

// A project whose track mask is Null fails at 1.5.1; the file and the user database's head offsets (which step
// 1.1.39 completed) stay as they were, and the file is not marked as being at 1.1.55.
TEST_F(OldProjectConversion, AFailureLateInTheOldStepsLeavesProjectAndUserDatabaseAsTheyWere) {
    gdbUser.Execute("DELETE FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT' AND [Head Offset ID] > 1");
    const long offsets = count(gdbUser, "SELECT * FROM [Head Offsets]");
    ASSERT_LT(offsets, count(gdbSystem, "SELECT * FROM [Head Offsets]"));
    const QString path = oldProject("0001.0001.0000");
    ExecSql(path, "UPDATE Project SET \"Audio Tracks\" = NULL;");
    const QByteArray before = bytes(path);
    {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "Error converting file " + path + ".");
        EXPECT_FALSE(Update_PROJECT(path));
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    EXPECT_EQ(bytes(path), before);
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Head Offsets]"), offsets);

    // With the mask set the same file converts, and the setup gets its head offsets.
    ExecSql(path, "UPDATE Project SET \"Audio Tracks\" = 3;");
    EXPECT_TRUE(convert(path));
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT'"),
              count(gdbSystem, "SELECT * FROM [Head Offsets]"));
}

} // namespace
