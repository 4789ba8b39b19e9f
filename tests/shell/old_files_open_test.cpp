/*
 * Opens project and daily roll files of older layouts through OpenProject and OpenDailyFile and
 * checks what the conversion leaves on disk. Each test copies a master file, turns the copy into
 * an old layout with a given version, adds rows with SQL and queues the answers to the expected
 * prompts before opening it. The results are then read back by path with queries.
 */
#include "database/convert/update.h"
#include "project_fixture.h"
#include "shell/daily_files.h"
#include "shell/projects.h"
#include "support/old_layouts.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Files of an earlier release opened from the File menu go through the conversions the program installs.
class OldFilesOpenTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        InstallFileConversions();
    }
    void TearDown() override {
        // The conversion hooks are globals, so they are cleared here to keep them from acting in
        // tests of other fixtures.
        gUpdateProject = nullptr;
        gUpdateDaily = nullptr;
        ProjectTest::TearDown();
    }
    // Returns a writable copy that still has the master's layout until a MakeOld call changes it.
    // QFile::copy refuses to overwrite, so a name can be used once per folder. The check is an
    // EXPECT because ASSERT needs a function returning void.
    QString OldFile(const QString& master, const QString& name) {
        const QString path = QDir(gsProjectDir).filePath(name);
        EXPECT_TRUE(QFile::copy(master, path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

} // namespace

TEST_F(OldFilesOpenTest, AnOldProjectIsAskedAboutConvertedAndOpenedAndCancelOpensNothing) {
    const QString path = OldFile(gsMasterProjectPath, "Old.tsn");
    MakeOldProject(path, "0001.0005.0087");
    ExecSql(path, "UPDATE Project SET Name = 'Old'; DELETE FROM \"VT Rolls\";"
                  "INSERT INTO Configuration (Device, Name, \"Video Mode\") VALUES (0, 'Main', '525i/60');"
                  "INSERT INTO Events (\"Event Number\", \"VT Roll\", \"Video TC In\", \"Video TC Out\", \"Film Rate\")"
                  " VALUES (1, 'R1', '01:00:00:00', '01:00:05:00', '24');");
    // Taken after the last SQL change and before the first open. The backup is compared with these
    // bytes at the end, which shows both that Cancel left the file alone and that the backup holds
    // the unconverted project.
    const QByteArray before = [&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }();
    prompts.answerMsgDialog("Cancel", "Project file (" + path + ") needs to be converted");
    OpenProject(path);
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_FALSE(gdbProject.IsOpen());

    // Accepting leads to a second message, about character windows, which needs its own queued
    // answer.
    prompts.answerMsgDialog("OK", "Project file (" + path + ") needs to be converted")
        .answerMsgDialog("OK", "Character windows");
    OpenProject(path);
    ASSERT_EQ(gsProjectFile, path);
    EXPECT_EQ(Value(path, "SELECT [Film Rate] FROM [Events]"), "24 frames per second (24P)");
    EXPECT_EQ(Value(path, "SELECT [Video Mode] FROM [Configuration]"), "525i/59.94");
    EXPECT_TRUE(QFile::exists(QDir(gsProjectDir).filePath("Old000_tsn.bak")));
    QFile backup(QDir(gsProjectDir).filePath("Old000_tsn.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), before);
}

TEST_F(OldFilesOpenTest, AnOldDailyRollIsConvertedAndOpened) {
    const QString path = OldFile(gsMasterDailyPath, "Old.dly");
    MakeOldDaily(path, "0001.0004.0000");
    // No audio tracks are given here, so the "1234" read back below does not come from this
    // insert.
    ExecSql(path, "INSERT INTO Daily (\"Event Number\", \"Sound Roll\", Comment) VALUES (1, 'S1', 'take');");
    prompts.answerFile(path).answerMsgDialog("OK", "Daily file (" + path + ") needs to be converted");
    OpenDailyFile();
    ASSERT_EQ(gsDailyFile, path);
    EXPECT_TRUE(gdbDaily.IsOpen());
    EXPECT_EQ(Value(path, "SELECT [Audio Tracks] FROM [Daily]"), "1234");
    EXPECT_EQ(Value(path, "SELECT [Database Version] FROM [General]"), "0001.0005.0027");
}

TEST_F(OldFilesOpenTest, AProjectOfRelease1_1IsConvertedAndOpenedWithItsEvents) {
    const QString path = OldFile(gsMasterProjectPath, "Older.tsn");
    MakeOldProject(path, "0001.0001.0000");
    // Both events name roll '1' without padding and carry no tag, which the conversion has to
    // supply.
    ExecSql(path, "UPDATE Project SET Name = 'Older'; UPDATE \"VT Rolls\" SET \"User ID\" = 'ADMIN';"
                  "INSERT INTO Configuration (Name, \"Video Mode\", \"Capture Mode\") VALUES ('Main', 'NTSC', 'GPI');"
                  "INSERT INTO Events (\"Event ID\", \"Event Number\", \"VT Roll\", \"Video TC In\", \"Video TC Out\")"
                  " VALUES (1, 1, '1', '01:00:00:00', '01:00:05:00'), (2, 2, '1', '01:00:05:00', '01:00:09:00');");
    prompts.answerMsgDialog("OK", "Project file (" + path + ") needs to be converted");
    OpenProject(path);
    ASSERT_EQ(gsProjectFile, path);
    // The tag drawn for the project (0.25 here) and the events on their right-aligned roll.
    EXPECT_EQ(gsProjectTag, "4000");
    // Rows are joined with "|". The first splits into tag "40000001" (project tag 4000, then 0001
    // for event 1), the roll "1" padded to eight characters, and the tracks "1234".
    EXPECT_EQ(Value(path, "SELECT [Tag] || [VT Roll] || [Audio Tracks] FROM [Events] ORDER BY [Event Number]"),
              "40000001       11234|40000002       11234");
    EXPECT_EQ(Value(path, "SELECT [Database Version] FROM [General]"), "0003.0002.0008");
}
