/*
 * Checks the list of log levels and what happens when a choice from it is confirmed.
 * ApplyLogLevelChoice takes the chosen text and the current level; a different level is set,
 * stored in the INI file and noted in the log.
 */
#include <gtest/gtest.h>

#include "foundation/log_fixture.h"
#include "foundation/loglevelchoice.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/vb.h"

using namespace strovel;

TEST(LogLevelChoice, ListSelectsTheFirstLevelAtOrAboveTheCurrent) {
    EXPECT_EQ(LogLevelListTexts(), QStringList({" 0: Messages", " 1: Errors", " 5: Warnings", "10: Info",
                                                "15: Debug Info", "20: All"}));
    // A level between two entries selects the higher one, so 3 gives index 2, the entry for 5.
    // Above 20 nothing is selected (-1), and the negative level -4 gives 1, not 0.
    struct Case {
        int16_t level;
        int index;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}, {10, 3}, {12, 4}, {20, 5}, {21, -1}, {25, -1}, {-4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LogLevelListIndex(c.level), c.index) << c.level;
}

class LogLevelChoiceTest : public test::LogTest {
protected:
    LogLevelChoiceTest() { gsIniFile = folders.programFile("Strovel.ini"); }
    ~LogLevelChoiceTest() override { gsIniFile.clear(); }
};

TEST_F(LogLevelChoiceTest, OkStoresAChangedLevelAndLogsIt) {
    // The number equals the current level, so neither the INI file nor the log is written.
    EXPECT_FALSE(ApplyLogLevelChoice("10: Info", 10));
    EXPECT_EQ(ReadIni("General", "LogLevel", "none", gsIniFile), "none");
    EXPECT_TRUE(logBodies().isEmpty());

    EXPECT_TRUE(ApplyLogLevelChoice("15: Debug Info", 10));
    EXPECT_EQ(GetLogLevel(), 15);
    EXPECT_EQ(ReadIni("General", "LogLevel", "none", gsIniFile), "15");
    const QString date = vb::Format(QDate::currentDate(), "Short Date");
    EXPECT_EQ(logBodies(), QStringList({"M " + date + " logging changed to level 15: Debug Info"}));

    EXPECT_TRUE(ApplyLogLevelChoice("12", 15)); // typed
    EXPECT_EQ(GetLogLevel(), 12);
    EXPECT_TRUE(ApplyLogLevelChoice("", 25)); // nothing selected: level 0
    EXPECT_EQ(GetLogLevel(), 0);
    EXPECT_EQ(ReadIni("General", "LogLevel", "none", gsIniFile), "0");

    try {
        // 99999 does not fit a 16-bit level and raises error 6, overflow, before the level
        // changes.
        ApplyLogLevelChoice("99999", 0);
        ADD_FAILURE() << "no overflow";
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(GetLogLevel(), 0);
}
