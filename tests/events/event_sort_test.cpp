/*
 * Checks the two pure steps behind the log's sorting: turning a column and direction into the sort
 * text, and reading both values from ini text. No window or database is needed.
 */
#include "events/event_sort.h"

#include <gtest/gtest.h>

namespace strovel {
namespace {

TEST(EventSortTest, SortTextsAreTheOnesReportsUse) {
    // Texts are compared to the letter, blanks included. Columns without an order of their own,
    // and -1, fall back to roll and event number.
    const struct {
        int column;
        bool ascending;
        const char* text;
    } cases[] = {
        {0, true, "[Event Number]"},
        {0, false, "[Event Number] DESC"},
        {1, true, "[VT Roll],[Event Number]"},
        {1, false, "[VT Roll] DESC,[Event Number] DESC"},
        {2, true, "[Scene] ,[Take]"},
        {2, false, "[Scene]  DESC,[Take] DESC"},
        {7, false, "[KeyKode In Prefix]  DESC,[KeyKode In] DESC"},
        {12, true, "[Ink Prefix In] ,[Ink In]"},
        {9, false, "[Sound Roll] DESC"},
        {29, true, "[Tag]"},
        {30, true, "[VT Roll],[Event Number]"},
        {42, true, "[VT Roll],[Event Number]"},
        {-1, true, "[VT Roll],[Event Number]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventSortText(c.column, c.ascending), c.text) << c.column << " " << c.ascending;
}

TEST(EventSortTest, StoredSortValuesFollowTheProgramsNumberRules) {
    // A half rounds to the even number, so 2.5 gives 2 and 3.5 gives 4. Leading digits count, and
    // 40000 exceeds 16 bits and gives no value.
    const struct {
        const char* text;
        std::optional<int16_t> column;
    } columns[] = {{"4", 4}, {"abc", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {" 9x", 9}, {"40000", std::nullopt}};
    for (const auto& c : columns)
        EXPECT_EQ(SortColumnFromIni(c.text), c.column) << c.text;

    // Numbers are true unless 0; "Yes" gives no value.
    const struct {
        const char* text;
        std::optional<bool> truth;
    } truths[] = {{"True", true}, {"FALSE", false}, {"true", true}, {"0", false}, {"-1", true}, {"Yes", std::nullopt}};
    for (const auto& c : truths)
        EXPECT_EQ(TruthFromIni(c.text), c.truth) << c.text;
}

} // namespace
} // namespace strovel
