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
    // Asks and converts; a project without the Glimmercast's configuration (1.5.20 and later here) has the
    // window check after the commit tidy the windows the conversion gave the Encoder's.
    bool convert(const QString& path, const QString& version) {
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "Project file (" + path + ") needs to be converted to the latest version");
        if (version < kFirstReleaseVersion)
            prompts.answerMsgDialog("OK", "Project version precedes the original release version 1.1.0.");
        if (version >= "0001.0005.0020") prompts.answerMsgDialog("OK", "Character windows");
        return Update_PROJECT(path);
    }
};

// A file at the oldest layout and at each version the older steps tell apart.
class OldProjectLayout : public OldProjectConversion, public ::testing::WithParamInterface<const char*> {};

TEST_P(OldProjectLayout, TakesTheMastersLayout) {
    const QString version = GetParam();
    const QString path = oldProject(version);
    EXPECT_TRUE(convert(path, version));
    EXPECT_EQ(layout(path), layout(gsMasterProjectPath));
    dao::Database db = gwsMain.OpenDatabase(path);
    EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]"), QStringList({kProjectDBVersion}));
    // The Encoder's configuration, and before 1.5.20 the Glimmercast's copy of it.
    QStringList configurations = {"Job|0"};
    if (version < "0001.0005.0020") configurations << "Job|1";
    EXPECT_EQ(rows(db, "SELECT [Name], [Device] FROM [Configuration] ORDER BY [Config ID]"), configurations);
    db.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OldProjectLayout,
    ::testing::Values("0001.0000.0009", "0001.0001.0015", "0001.0001.0017", "0001.0001.0038", "0001.0001.0039",
                      "0001.0001.0041", "0001.0001.0045", "0001.0001.0050", "0001.0001.0055", "0001.0002.0017",
                      "0001.0002.0024", "0001.0003.0003", "0001.0003.0008", "0001.0003.0012", "0001.0003.0020",
                      "0001.0003.0043", "0001.0004.0001", "0001.0004.0017", "0001.0004.0020", "0001.0004.0021",
                      "0001.0005.0001", "0001.0005.0016", "0001.0005.0020", "0001.0005.0027", "0001.0005.0040",
                      "0001.0005.0042", "0001.0005.0048", "0001.0005.0052", "0001.0005.0053", "0001.0005.0057",
                      "0001.0005.0066", "0001.0005.0068", "0001.0005.0080", "0001.0005.0083"));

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

    EXPECT_TRUE(convert(path, "0001.0003.0008"));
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

    EXPECT_TRUE(convert(masterCopy, "0001.0003.0008"));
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
    EXPECT_TRUE(convert(path, "0001.0001.0000"));
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT'"),
              count(gdbSystem, "SELECT * FROM [Head Offsets]"));
}

} // namespace

namespace {

// A video mode outside the conversion table leaves the configuration's video settings empty, as before, but says so:
// a warning line in the log for each configuration and one message at the end that names them all.
TEST_F(OldProjectConversion, AVideoModeThatCannotBeConvertedIsLoggedAndNamedOnceAtTheEnd) {
    const QString path = oldProject("0001.0005.0087");
    ExecSql(path, R"sql(UPDATE Configuration SET "Video Mode" = '1080p/25';
        INSERT INTO Configuration (Device, Name, "Video Mode") VALUES (1, 'Job', 'PAL'), (1, 'Spare', '1080P/24');)sql");
    const WarningLog log(file("conversion.log"));
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "needs to be converted to the latest version");
    prompts.answerMsgDialog("OK", "These configurations had a video mode this version cannot convert. Their video "
                                  "settings are empty; please set them again in the configuration editor:\n\n"
                                  "Encoder configuration \"Job\" (video mode \"1080p/25\")\n"
                                  "Glimmercast configuration \"Spare\" (video mode \"1080P/24\")");
    prompts.answerMsgDialog("OK", "Character windows");
    EXPECT_TRUE(Update_PROJECT(path));
    dao::Database db = gwsMain.OpenDatabase(path);
    EXPECT_EQ(rows(db, "SELECT [Name], [Video Mode], [Resolution], [Input Video Type], [Output Video Type], "
                       "[Output Video Std] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"Job|~|~|~|~|~", "Job|PAL|0|ANALOG|ANALOG|PAL", "Spare|~|~|~|~|~"}));
    db.Close();
    const QStringList warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("Encoder configuration \"Job\" (video mode \"1080p/25\")")) << warnings[0].toStdString();
}

} // namespace
