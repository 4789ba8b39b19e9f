/*
 * Checks that files at the current version convert without a prompt, and that older ones are
 * refused with a message unless the gUpdateDaily hook accepts them.
 */
#include "project_fixture.h"
#include "shell/file_conversion.h"

using namespace strovel;
using namespace strovel::test;

TEST_F(ProjectTest, FilesAtTheCurrentVersionPassAndOlderOnesAreRefused) {
    EXPECT_TRUE(ConvertProjectFile(gsMasterProjectPath));
    EXPECT_TRUE(ConvertDailyFile(gsMasterDailyPath));
    const auto older = [this](const QString& master, const QString& name, const QString& version) {
        const QString path = folders.programFile(name);
        EXPECT_TRUE(QFile::copy(master, path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dao::Database db = gwsMain.OpenDatabase(path);
        db.Execute("UPDATE [General] SET [Database Version] = ?", {version});
        db.Close();
        return path;
    };
    // The message pads each part of the version to four digits: 3.2.7 is reported as
    // 0003.0002.0007.
    const QString oldProject = older(gsMasterProjectPath, "Old.tsn", "3.2.7");
    prompts.answerMsgDialog("OK", "Project file (" + oldProject + ") is of version 0003.0002.0007");
    EXPECT_FALSE(ConvertProjectFile(oldProject));
    const QString old = older(gsMasterDailyPath, "Old.dly", "1.5.3");
    prompts.answerMsgDialog("OK", "Daily roll file (" + old + ") is of version 0001.0005.0003");
    EXPECT_FALSE(ConvertDailyFile(old));
    int calls = 0;
    // Returns true from the first call on while counting, so one lambda both accepts the file and
    // shows how often it was asked.
    gUpdateDaily = [&](const QString&) { return ++calls > 0; };
    EXPECT_TRUE(ConvertDailyFile(old));
    // The hook is global and captures the local counter by reference, so it must not outlive this
    // test.
    gUpdateDaily = nullptr;
    EXPECT_EQ(calls, 1);
}
