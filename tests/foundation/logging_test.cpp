/*
 * Checks which lines the program log receives at each level, how they are laid out, and how
 * InitLogFile sets an earlier log aside. The tests write through the Log functions and read the
 * file back with logBodies, which strips the time. The log path and level are global, so the
 * fixture sets them before each test and resets them afterwards.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/logging.h"
#include "platform/error.h"
#include "foundation/log_fixture.h"

using namespace strovel;
using test::LogTest;

namespace {
void WriteAllLevels() {
    LogMessage("Main", "Main", "message");
    LogError("frmX", "Proc", "error");
    LogWarning("frmX", "Proc", "warning");
    LogInfo("frmProject", "btnChangeOwner_Click", "Override login");
    LogDebug("frmX", "Proc", "debug");
    LogAll("frmX", "Proc", "all");
}
} // namespace

TEST_F(LogTest, LinesAtLevelTenCarryNoModuleOrProcedure) {
    WriteAllLevels();
    // With a blank message the line shows the trimmed procedure name instead, even at a level that
    // otherwise leaves it out.
    LogInfo("frmAbout", " Form_Load ", "");
    EXPECT_EQ(logBodies(), QStringList({"M message", "E error", "W warning", "I Override login", "I Form_Load"}));
}

TEST_F(LogTest, LinesAboveTenCarryModuleAndProcedure) {
    SetLogLevel(giLOG_DEBUG);
    WriteAllLevels();
    // With all three parts empty only the separators remain: two colons after the module and one
    // after the procedure.
    LogInfo("", "", "");
    EXPECT_EQ(logBodies(), QStringList({"M message", "E frmX::Proc:error", "W frmX::Proc:warning",
                                        "I frmProject::btnChangeOwner_Click:Override login", "D frmX::Proc:debug",
                                        "I :::"}));
}

TEST_F(LogTest, LevelsFilterLines) {
    struct Case {
        int16_t level;
        QStringList letters;
    } cases[] = {{-1, {}}, {0, {"M"}}, {12, {"M", "E", "W", "I"}}, {25, {"M", "E", "W", "I", "D", "X"}}};
    for (const Case& c : cases) {
        // Each case must read only its own lines. At level -1 no line is written, and logBodies
        // returns an empty list for a file that cannot be opened.
        QFile::remove(logPath);
        SetLogLevel(c.level);
        WriteAllLevels();
        QStringList letters;
        for (const QString& body : logBodies())
            letters << body.left(1);
        EXPECT_EQ(letters, c.letters) << c.level;
    }
}

TEST_F(LogTest, InitMovesThePreviousLogAside) {
    LogMessage("Main", "Main", "first run");
    const QString backup = QFileInfo(logPath).dir().filePath("Strovel_bak.log");
    {
        // The block closes the file, so the older backup is complete on disk before InitLogFile
        // replaces it.
        QFile old(backup);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older run\r\n");
    }
    InitLogFile("  " + logPath + "  ");
    EXPECT_EQ(gsLogFile, logPath);
    EXPECT_FALSE(QFile::exists(logPath));
    QFile moved(backup);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(moved.readAll().contains("first run"));

    // Without a log nothing is copied or deleted.
    InitLogFile(logPath);
    EXPECT_TRUE(QFile::exists(backup));
    LogMessage("Main", "Main", "second run");
    EXPECT_EQ(logBodies(), QStringList({"M second run"}));
}

TEST_F(LogTest, AnUnwritableLogLosesTheLineQuietly) {
    gsLogFile = folders.dataFolder() + "/missing/folder/Strovel.log";
    EXPECT_NO_THROW(LogError("Main", "Main", "lost"));
    gsLogFile.clear();
    EXPECT_NO_THROW(LogMessage("Main", "Main", "before the log is set"));
}

TEST_F(LogTest, InitReportsABackupThatCannotBeReplaced) {
    // InitLogFile touches the backup only when there is a log to move, so one line must exist
    // first.
    LogMessage("Main", "Main", "x");
    // A folder where the backup should go cannot be deleted as a file.
    QDir(folders.dataFolder()).mkpath("Strovel_bak.log/inside");
    EXPECT_THROW(InitLogFile(logPath), StrovelError);
    EXPECT_EQ(gsLogFile, logPath);
}

TEST_F(LogTest, FormPositionIsLoggedFromLevelFifteen) {
    // The values after the name are top, left, height, width and a last number logged as P.
    // Positions are divided by 15: the bottom is (1500 + 4500) / 15 = 400 and the right edge (300
    // + 6000) / 15 = 420. Fractions keep 15 significant digits and no leading zero, as 10 / 15
    // shows below.
    const LoggedFormPlace place{"frmMDI", 1500, 300, 4500, 6000, 2};
    LogFormPlace(place);
    EXPECT_TRUE(logBodies().isEmpty());
    SetLogLevel(giLOG_DEBUG);
    LogFormPlace(place);
    LogFormPlace({"frmOptions", 10, 0, 15, 15, 0});
    EXPECT_EQ(logBodies(), QStringList({"D frmMDI::Form_Activate:Position: T:100 L:20 B:400 R:420 H:300 W:400 P:2",
                                        "D frmOptions::Form_Activate:Position: T:.666666666666667 L:0 B:1.66666666666667 "
                                        "R:1 H:1 W:1 P:0"}));
}
