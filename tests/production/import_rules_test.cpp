/*
 * Checks the import's text rules without a window or a database. The first tests take the helpers
 * for zeros, scene and take, and dates one at a time with tables of input and result. The last one
 * runs BuildRollRecord, where column choice, splitting, date reading and cutting to length act
 * together on one line of a file.
 */
#include "production/import_rules.h"

#include <gtest/gtest.h>

namespace strovel::test {
namespace {

// At least one digit survives, so "000" becomes "0" and not an empty text. Blanks go before the
// zeros are looked at: " 01" gives "1".
TEST(ImportRules, StripLeadingZeros) {
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"}, {"00A1", "A1"}, {"000", "0"}, {"0", "0"}, {"   ", ""}, {" 01", "1"}, {"12", "12"}, {"", ""}};
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(StripLeadingZeros(text), stripped) << text;
}

// For delimited files the join index picks a separator, and the value is cut at its first
// occurrence: "1/2/3" gives "1" and "2/3". Without that separator both results keep the whole
// value. For Deva the index picks a fixed position and both parts lose leading zeros: index 2 cuts
// "00120003" after five characters into "00120" and "003", giving "120" and "3". Index 0 changes
// nothing, zeros included.
TEST(ImportRules, SplitSceneAndTake) {
    const struct {
        ImportKind kind;
        int join;
        const char* value;
        const char* scene;
        const char* take;
    } cases[] = {
        {ImportKind::Tab, 1, "12A_3", "12A", "3"},
        {ImportKind::Tab, 1, "12A 3", "12A 3", "12A 3"},
        {ImportKind::Comma, 2, "1/2/3", "1", "2/3"},
        {ImportKind::QuoteComma, 2, "/3", "", "3"},
        {ImportKind::Tab, 3, "5-1", "5", "1"},
        {ImportKind::Tab, 0, "12A_3", "12A_3", "12A_3"},
        {ImportKind::Deva, 1, "012KAB04", "12KAB", "4"},
        {ImportKind::Deva, 3, "012K007", "12K", "7"},
        {ImportKind::Deva, 2, "00120003", "120", "3"},
        {ImportKind::Deva, 1, "012", "12", ""},
        {ImportKind::Deva, 0, "012KAB04", "012KAB04", "012KAB04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The split works in place, so both start with the full value, as when Scene and Take
        // share a column.
        QString scene = c.value, take = c.value;
        SplitSceneTake(c.kind, c.join, scene, take);
        EXPECT_EQ(scene, c.scene);
        EXPECT_EQ(take, c.take);
    }
    EXPECT_EQ(SceneTakeJoinEntries(ImportKind::Deva).join('|'), "None|6 / 2|5 / 3|4 / 4");
    EXPECT_EQ(SceneTakeJoinEntries(ImportKind::None).join('|'), "None|Space(_)|Slash(/)|Hyphen(-)");
}

// The layout decides the order of day and month and is not swapped when it does not fit:
// "31/12/1999" is Null under layout 0. Two-digit years turn over between 29 and 30, giving 2029
// and 1930. A four-digit year is accepted even where the layout shows two.
TEST(ImportRules, DatesReadInTheChosenLayout) {
    const struct {
        const char* value;
        int layout;
        QDate date; // invalid: Null
    } cases[] = {
        {"05/04/24", 0, QDate(2024, 5, 4)},      {"05/04/24", 2, QDate(2024, 4, 5)},
        {"05-04-2024", 7, QDate(2024, 4, 5)},    {"05*04*2024", 9, QDate(2024, 5, 4)},
        {" 5/4/29 ", 3, QDate(2029, 4, 5)},      {"5/4/30", 2, QDate(1930, 4, 5)},
        {"31/12/1999", 2, QDate(1999, 12, 31)},  {"31/12/1999", 0, QDate()},
        {"12/31/99", 2, QDate()},                {"050424", 6, QDate(2024, 4, 5)},
        {"30/02/2024", 2, QDate()},              {"tomorrow", 0, QDate()},
        {"2024-04-05", 4, QDate()},              {"", 0, QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QVariant date = ImportDate(c.value, c.layout);
        if (c.date.isValid())
            EXPECT_EQ(date.toDate(), c.date);
        else
            EXPECT_TRUE(date.isNull());
    }
}

TEST(ImportRules, RowValuesCutAndRuled) {
    ImportMapping m;
    // The index in entries is the roll field and the value is the file's column, counted from 1; 0
    // means the field is skipped.
    m.kind = ImportKind::Tab;
    // Columns: 1 roll, 2 comment, 3 take, 4 scene/take, 5 date.
    m.entries = {0, 1, 0, 0, 0, 5, 4, 4, 0, 0, 2, 0, 0};
    m.audioText = "1234";
    m.audioEntry = 2;
    m.dateLayout = 2;
    m.joinIndex = 1;
    const QString comment = QString(300, 'c');
    // The roll keeps its last eight characters, while comment and take keep their first ones. "
    // 12A_123456 " is trimmed, split at the underscore, and its take "123456" is then cut to
    // "1234".
    RollRecord r = BuildRollRecord({"ABCDEFGHIJ", comment, "TAKE56", " 12A_123456 ", "05/04/24"}, m);
    EXPECT_EQ(r[1], "CDEFGHIJ");
    EXPECT_EQ(r[10], QString(255, 'c'));
    EXPECT_EQ(r[kImportScene], "12A");
    EXPECT_EQ(r[kImportTake], "1234");
    EXPECT_EQ(r[kImportDate], "2024-04-05");
    EXPECT_EQ(r[kImportAudioTracks], "1234");
    EXPECT_EQ(r[kImportEventNumber], "");

    // Scene and Take on different columns: no split whatever the join list shows; the take keeps four.
    m.entries[kImportTake] = 3;
    m.joinIndex = -1;
    r = BuildRollRecord({"", "", "TAKE56", "12A_1"}, m);
    EXPECT_EQ(r[kImportScene], "12A_1");
    EXPECT_EQ(r[kImportTake], "TAKE");

    // A Deva log's user bits (its third column) lose their colons; a column beyond the line is empty.
    ImportMapping deva;
    deva.kind = ImportKind::Deva;
    deva.entries[8] = 3;
    deva.entries[2] = 9;
    deva.audioColumn = 3;
    deva.audioEntry = 3;
    // The audio tracks come from the same third column here and keep the last four characters. The
    // colons go first: "11:22:33:44" becomes "11223344" and then "3344".
    r = BuildRollRecord({"012KAB04", "01:02:03:15", "11:22:33:44"}, deva);
    EXPECT_EQ(r[8], "11223344");
    EXPECT_EQ(r[2], "");
    EXPECT_EQ(r[kImportAudioTracks], "3344");
}

} // namespace
} // namespace strovel::test
