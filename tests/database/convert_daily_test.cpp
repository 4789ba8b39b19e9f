/*
 * Converts daily files of earlier versions with Update_DAILY and checks their layout, their rows
 * and what is left after a failure or a cancel. Each old file is made by oldDaily from a copy of
 * the master daily file, and the answers to the dialogs are scripted before the conversion starts.
 * Success is measured against the master's layout, while an undone or refused conversion must
 * leave the file identical byte for byte.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "database/convert_fixture.h"
#include "database/versions.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class DailyConversion : public ConvertTest {};

TEST_F(DailyConversion, EveryDailyVersionTakesTheMastersLayout) {
    for (const char* version : {"0001.0000.0009", "0001.0001.0038", "0001.0003.0043", "0001.0004.0017",
                                "0001.0004.0018", "0001.0005.0000", "0001.0005.0001"}) {
        SCOPED_TRACE(version);
        const QString path = oldDaily(version);
        ScriptedPrompts prompts;
        prompts.answerMsgDialog("OK", "Daily file (" + path + ") needs to be converted");
        // Comparing as text works because each part of a version is padded to four digits. Only
        // 0001.0000.0009 sorts before the limit and gets this second message.
        if (QString(version) < "0001.0001.0000") prompts.answerMsgDialog("OK", "Daily file version precedes");
        EXPECT_TRUE(Update_DAILY(path));
        EXPECT_EQ(layout(path), layout(gsMasterDailyPath));
        dao::Database db = gwsMain.OpenDatabase(path);
        EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]"), QStringList({kDailyDBVersion}));
        db.Close();
        // Each pass reuses the same file name, so the backup is removed before the next one.
        QFile::remove(file("Old's Roll000_dly.bak"));
    }
}

// Comments move into the wider field, the camera letter starts blank, and the tracks follow the sound roll.
TEST_F(DailyConversion, RowsKeepTheirCommentsAndGetCameraAndTracks) {
    const QString path = oldDaily("0001.0000.0009");
    // The four sound rolls cover the cases for the tracks: ' mos ' is recognised despite its
    // spaces and lower case and gives no tracks, 'S1' gives 1234, Null gives none, and an empty
    // text gives 1234.
    ExecSql(path, "INSERT INTO Daily (ID, \"Event Number\", \"Sound Roll\", Comment, \"Production Date\") VALUES"
                  " (1, 12, ' mos ', 'first take', '2024-04-05'), (2, 13, 'S1', NULL, ''),"
                  " (3, 14, NULL, 'x', NULL), (4, 15, '', 'y', NULL);");
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "precedes the original release");
    ASSERT_TRUE(Update_DAILY(path));
    dao::Database db = gwsMain.OpenDatabase(path);
    // A tilde stands for Null, so event 13 shows that a missing comment stays Null. The camera is
    // a single space, not an empty text.
    EXPECT_EQ(rows(db, "SELECT [Event Number], [Comment], [Camera], [Audio Tracks] FROM [Daily] ORDER BY ID"),
              QStringList({"12|first take| |", "13|~| |1234", "14|x| |", "15|y| |1234"}));
    dao::Recordset dated = db.OpenRecordset("SELECT [Production Date] FROM [Daily] WHERE ID = 1");
    EXPECT_EQ(dated["Production Date"].toDate(), QDate(2024, 4, 5));
    dated.Close();
    db.Close();
}

// A file whose [Daily] lost its [Comment] gets no camera field, so letting that field take empty texts fails
// and the whole conversion is undone.
TEST_F(DailyConversion, AFailedStepLeavesTheFileAsItWas) {
    const QString path = oldDaily("0001.0004.0000");
    ExecSql(path, "ALTER TABLE Daily DROP COLUMN Comment;");
    // Taken after the column is dropped, so the comparison expects the damaged file back.
    const QByteArray before = bytes(path);
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "needs to be converted").answerMsgDialog("OK", "Error converting file " + path + ".");
    EXPECT_FALSE(Update_DAILY(path));
    EXPECT_EQ(bytes(path), before);
    // The backup is made before the conversion steps and stays in place when they fail.
    EXPECT_EQ(bytes(file("Old's Roll000_dly.bak")), before);
}

TEST_F(DailyConversion, CurrentFilesAndCancelChangeNothing) {
    // No answer is scripted yet: a file already at the current version succeeds without a
    // question.
    EXPECT_TRUE(Update_DAILY(gsMasterDailyPath));
    const QString path = oldDaily("0001.0005.0000");
    const QByteArray before = bytes(path);
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("Cancel", "needs to be converted");
    EXPECT_FALSE(Update_DAILY(path));
    EXPECT_EQ(bytes(path), before);
    // Cancelling ends the conversion before a backup is written.
    EXPECT_FALSE(QFile::exists(file("Old's Roll000_dly.bak")));
}

} // namespace
