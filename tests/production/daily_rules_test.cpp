/*
 * Checks the daily-roll rules that need neither window nor database: the ORDER BY text for a
 * clicked column, the sort order kept in the user's INI file, the texts for the unit's windows,
 * the start value for renumbering and the track digits. Each is called directly with plain values,
 * and only the INI test touches a file, in a temporary folder.
 */
#include "foundation/settings.h"
#include "production/daily_rules.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

namespace strovel::test {
namespace {

TEST(DailySortClause, TermsAndDirectionByColumn) {
    // The clicked column comes first and further terms break ties; when descending, DESC follows
    // each term, not just the last. Scene carries a trailing blank, hence the two blanks before
    // its DESC. A column outside the known ones, such as 18 or -1, gives an empty clause.
    const struct {
        int column;
        bool ascending;
        const char* clause;
    } cases[] = {
        {0, true, "[ID]"},
        {1, false, "[Event Number] DESC"},
        {2, true, "[Action],[Event Number]"},
        {2, false, "[Action] DESC,[Event Number] DESC"},
        {3, true, "[Done],[Event Number]"},
        {8, true, "[Scene] ,[Take],[Camera]"},
        {8, false, "[Scene]  DESC,[Take] DESC,[Camera] DESC"},
        {9, true, "[Scene] ,[Take],[Camera]"},
        {10, true, "[Camera],[Scene] ,[Take]"},
        {10, false, "[Camera] DESC,[Scene]  DESC,[Take] DESC"},
        {14, true, "[Capture In Ink]"},
        {16, true, "[Comment]"},
        {17, false, "[Audio Tracks] DESC"},
        {18, true, ""},
        {-1, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailySortClause(c.column, c.ascending), QString::fromLatin1(c.clause)) << c.column << c.ascending;
}

TEST(DailySortOrder, ReadFromTheUserIniKeepingWhatDoesNotConvert) {
    TempFolders folders;
    const QString ini = folders.programFile("User.INI");
    // The start values differ from the defaults, so the checks show that missing keys really set
    // column 0 and ascending.
    int column = 5;
    bool ascending = false;
    ReadDailySortOrder(ini, column, ascending);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(ascending);

    WriteIni("Desktop", "DailySortOrderColumn", "7.6", ini);
    WriteIni("Desktop", "DailySortOrderAscending", "0", ini);
    ReadDailySortOrder(ini, column, ascending);
    EXPECT_EQ(column, 8);
    EXPECT_FALSE(ascending);

    // The variables still hold 8 and false from the read before, 7.6 having been rounded up. Text
    // that does not convert must leave them so.
    WriteIni("Desktop", "DailySortOrderColumn", "abc", ini);
    WriteIni("Desktop", "DailySortOrderAscending", "maybe", ini);
    ReadDailySortOrder(ini, column, ascending);
    EXPECT_EQ(column, 8);
    EXPECT_FALSE(ascending);
}

TEST(DailyWindowTexts, NineWindowsWithCameraOnTakeAndTheTextWindow) {
    const QString description(60, 'd');
    // A field not listed here comes back as an invalid QVariant; its window still appears in the
    // result, with empty text.
    const auto field = [&](const QString& name) -> QVariant {
        if (name == "Scene") return "12A";
        if (name == "Take") return "3";
        if (name == "Camera") return "B";
        if (name == "Scene Description") return description;
        if (name == "Comment") return "note";
        return QVariant();
    };
    const auto windows = [&](const DailyUnitView& unit) {
        QStringList out;
        for (const auto& [window, text] : DailyWindowTexts(field, unit))
            out << QStringLiteral("%1:%2").arg(window).arg(text);
        return out.join('|');
    };
    const QString rest = "6:|7:|11:|8:|17:|13:";
    // The 60 letters of the description are cut to 40 and put in capitals. Camera B joins take 3
    // in the first and third rows only, and the third shows the comment instead of the
    // description. For 4096 the list stops after window 13.
    EXPECT_EQ(windows({256, true, false, false}), "9:12A|10:3B|" + rest + "|23:" + QString(40, 'D'));
    EXPECT_EQ(windows({8192, true, true, false}), "9:12A|10:3|" + rest + "|23:" + QString(40, 'D'));
    EXPECT_EQ(windows({2048, false, true, true}), "9:12A|10:3B|" + rest + "|23:NOTE");
    EXPECT_EQ(windows({256, false, true, false}).section('|', 1, 1), "10:3");
    EXPECT_EQ(windows({4096, true, true, false}), "9:12A|10:3|" + rest);
}

TEST(RenumberStartValue, AcceptedAnswers) {
    // Halves come back unrounded here, so rounding is left to the caller. -999 stands for no value
    // and is not among the accepted answers.
    const struct {
        const char* answer;
        double start; // -999: refused
    } cases[] = {{" 7 ", 7}, {"7x", 7},  {"-3", -3},   {"2.5", 2.5},  {"3.5", 3.5},
                 {"0", 0},   {" 0 ", 0}, {"00", -999}, {"abc", -999}, {"", -999}};
    for (const auto& c : cases) {
        const auto start = RenumberStartValue(QString::fromLatin1(c.answer));
        EXPECT_EQ(start.value_or(-999), c.start) << c.answer;
    }
}

TEST(AudioTrackDigits, AscendingDigitsOfTheTickedTracks) {
    EXPECT_EQ(AudioTrackDigits({true, false, true, true}), "134");
    EXPECT_EQ(AudioTrackDigits({false, false, false, false}), "");
}

} // namespace
} // namespace strovel::test
