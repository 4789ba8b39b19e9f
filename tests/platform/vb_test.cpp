/*
 * Checks the number, Boolean, text and date conversions of strovel::vb against fixed inputs and
 * results. Where a test has a table, its loop uses EXPECT checks that print the failing row and go
 * on, so one bad row does not hide the others. Calls expected to fail go through ErrorOf, which
 * turns the raised StrovelError into its number for comparison with the vb::kErr constants. The
 * tests share no data, and the one that switches locales holds each switch in an object that lives
 * for a single pass of its loop.
 */
#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "platform/error.h"
#include "platform/vb.h"
#include "support/scoped_locale.h"

using namespace strovel;

namespace {

// Runs `f` and gives the number of the StrovelError it raised, 0 when none.
template <typename F> long ErrorOf(F f) {
    // Only StrovelError is turned into a number; another exception type leaves ErrorOf and fails
    // the test.
    try {
        f();
    } catch (const StrovelError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Val skips blanks, even between digits, and stops at the first character that cannot continue the
// number, so "1E" without exponent digits gives 1. Hex values that fit 16 bits are read as signed
// 16-bit: &hFFFF is 65535 - 65536 = -1, while &H10000 needs more bits and stays 65536. &HFFFFFFFF
// wraps to -1 in the same way at 32 bits.
TEST(Vb, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"15: Debug Info", 15},
        {"  12  ", 12},
        {"1 2 3", 123},
        {"-3.5abc", -3.5},
        {".5", 0.5},
        {"1e3x", 1000},
        {"2D2", 200},
        {"1E", 1},
        {"1,234", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"&H1F", 31},
        {"&hFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&Hzz", 0},
        {"1.2.3", 1.2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.expected) << c.text;
    // Nine hex digits here need 33 bits, which raises an overflow instead of wrapping.
    EXPECT_EQ(ErrorOf([] { vb::Val("&H1FFFFFFFF"); }), vb::kErrOverflow);
}

TEST(Vb, NumbersReadAndWriteTheSameInEveryLocale) {
    // The program runs in the user's locale; under a comma-decimal one the C library reads "1,5".
    // These helpers keep "." as the decimal point whatever the locale.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double val;
        // Differs from val only for "1,234.5": Val stops at the comma and gives 1, CDbl takes it
        // as a grouping mark and gives 1234.5. For both, a too large exponent gives infinity and a
        // too small one 0, without an error.
        double cdbl;
    } numbers[] = {
        {"1.5", 1.5, 1.5},       {".2", 0.2, 0.2},
        {"-3.25", -3.25, -3.25}, {"+7.5", 7.5, 7.5},
        {"2.5E3", 2500, 2500},   {"1D-2", 0.01, 0.01},
        {"1,234.5", 1, 1234.5},  {"1E400", inf, inf},
        {"-1e400", -inf, -inf},  {"1E-400", 0, 0},
        {"0.001e-330", 0, 0},    {"123456789012345678901234", 1.2345678901234568e23, 1.2345678901234568e23},
    };
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } formats[] = {
        {1.5, "0.00", "1.50"}, {1234.5, "Standard", "1,234.50"}, {0.25, "", ".25"}, {-0.125, "0.0%", "-12.5%"}};
    for (const char* name : {"de_DE", "fr_FR", "en_US"}) {
        test::ScopedLocale locale(name);
        // The skip leaves the whole test, so locales later in the list are not tried once one is
        // missing.
        if (!locale.available()) GTEST_SKIP() << "the system has no locale data for " << name;
        SCOPED_TRACE(name);
        for (const auto& n : numbers) {
            // Compared exactly, so the text must give the very double that the compiler makes of
            // the literal.
            EXPECT_EQ(vb::Val(n.text), n.val) << n.text;
            EXPECT_EQ(vb::CDbl(QString(n.text)), n.cdbl) << n.text;
        }
        for (const auto& f : formats)
            EXPECT_EQ(vb::Format(f.value, f.pattern), f.text) << f.pattern;
        EXPECT_EQ(vb::Str(2.5), " 2.5");
        EXPECT_EQ(vb::CInt(QVariant(QString("2.5"))), 2);
    }
}

// The range is checked after rounding: 32767.4 becomes 32767 and fits CInt, 32767.5 goes to the
// even 32768 and overflows, and -32768.5 goes to the even -32768 and still fits.
TEST(Vb, CIntAndCLngRoundHalvesToEvenAndCheckTheRange) {
    struct Case {
        double value;
        int expected;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},         {-2.5, -2},
                 {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const Case& c : cases) {
        EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(ErrorOf([] { vb::CInt(32767.5); }), vb::kErrOverflow);
    EXPECT_EQ(ErrorOf([] { vb::CInt(-32769.0); }), vb::kErrOverflow);
    // NaN compares false with both limits, so a plain "below minimum or above maximum" test would
    // let it through.
    EXPECT_EQ(ErrorOf([] { vb::CInt(NAN); }), vb::kErrOverflow);
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(ErrorOf([] { vb::CLng(2147483647.5); }), vb::kErrOverflow);
    EXPECT_EQ(vb::CLng(-2147483648.0), INT32_MIN);

    // Texts as the conversion functions read them, and True = -1.
    EXPECT_EQ(vb::CInt(QVariant(" 12.5 ")), 12);
    EXPECT_EQ(vb::CInt(QVariant("&HFFFF")), -1);
    EXPECT_EQ(vb::CLng(QVariant("1,234")), 1234);
    EXPECT_EQ(vb::CInt(true), -1);
    EXPECT_EQ(vb::CInt(QVariant(true)), -1);
    EXPECT_EQ(vb::CLng(false), 0);
    // Unlike Val, which reads a leading number and ignores the rest, the conversions need the
    // whole text to be a number; empty text is a mismatch too, not 0.
    EXPECT_EQ(ErrorOf([] { vb::CInt(QVariant("12abc")); }), vb::kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { vb::CInt(QVariant("")); }), vb::kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { vb::CInt(QVariant("40000")); }), vb::kErrOverflow);
    // A QVariant without a value counts as Null and has its own error, apart from the mismatch for
    // empty text.
    EXPECT_EQ(ErrorOf([] { vb::CLng(QVariant()); }), vb::kErrInvalidNull);
    // ErrorOf keeps only the number, so checking the description takes a catch of its own.
    try {
        vb::CInt(40000.0);
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.description(), "Overflow");
    }
}

TEST(Vb, CBoolTakesTrueFalseOrANumber) {
    EXPECT_TRUE(vb::CBool(QVariant("True")));
    EXPECT_TRUE(vb::CBool(QVariant("tRUE")));
    EXPECT_FALSE(vb::CBool(QVariant(" false ")));
    EXPECT_TRUE(vb::CBool(QVariant("-1")));
    // The number is compared with zero unrounded; going through CInt first would turn 0.1 into 0
    // and so into False.
    EXPECT_TRUE(vb::CBool(QVariant("0.1")));
    EXPECT_FALSE(vb::CBool(QVariant("0")));
    EXPECT_TRUE(vb::CBool(QVariant(5)));
    EXPECT_FALSE(vb::CBool(0.0));
    EXPECT_EQ(ErrorOf([] { vb::CBool(QVariant("Yes")); }), vb::kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { vb::CBool(QVariant("")); }), vb::kErrTypeMismatch);
    try {
        vb::CBool(QVariant("maybe"));
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.description(), "Type mismatch");
    }
}

// The blank stands where a minus sign would. A zero before the decimal point is dropped, and 15
// digits are still written out while 1e15, with 16, switches to an exponent of at least two
// digits.
TEST(Vb, StrPutsABlankBeforeNonNegativeNumbers) {
    struct Case {
        double value;
        const char* expected;
    } cases[] = {{5, " 5"},        {-5, "-5"},          {0, " 0"},        {0.5, " .5"},
                 {-0.25, "-.25"},  {1234.5, " 1234.5"}, {1e15, " 1E+15"}, {123456789012345, " 123456789012345"},
                 {1e-5, " 1E-05"}, {-1, "-1"}};
    for (const Case& c : cases)
        EXPECT_EQ(vb::Str(c.value), c.expected) << c.value;
    // NumberText gives the digits without the leading blank.
    EXPECT_EQ(vb::NumberText(7), "7");
}

// Semicolons split a pattern into positive, negative and zero sections. The negative section gets
// the value without its sign, so -4 under "0;(0)" is "(4)". A value that rounds to zero loses its
// minus, and digits fill the places from the right around literals, so 1234 under "00:00" is
// "12:34".
TEST(Vb, FormatsNumbers) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {7, "00", "07"},
        {123, "00", "123"},
        {5, "0000", "0005"},
        {3.14159, "#0.00", "3.14"},
        {0.5, "#0.00", "0.50"},
        {2.5, "0", "3"}, // Format rounds halves away from zero
        {-2.5, "0", "-3"},
        {1.005, "0.0", "1.0"},
        {45296.17, "Standard", "45,296.17"},
        {999.5, "Standard", "999.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0.00", "0.00"},
        {12.3, "Fixed", "12.30"},
        {0.256, "Percent", "25.60%"},
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {-4, "0;(0)", "(4)"},
        {0, "0;(0);\"none\"", "none"},
        {-0.001, "0.00", "0.00"},
        {1234, "00:00", "12:34"},
        {3, "General Number", "3"},
        {1234.5, "#,##0", "1,235"},
        {0.5, "0%", "50%"},
        {5, "000 ", "005 "},
        {-1234567, "#,##0.0", "-1,234,567.0"},
        {255, "\\H00", "H255"},
        {1, "Yes/No", "Yes"},
        {0, "True/False", "False"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    EXPECT_EQ(vb::Format(QVariant("42"), "0000"), "0042");
    // Text that is no number comes back unchanged instead of raising a mismatch.
    EXPECT_EQ(vb::Format(QVariant("text"), "0000"), "text");
    EXPECT_EQ(vb::Format(QVariant(2.5)), "2.5");
}

TEST(Vb, FormatsDatesAndTimes) {
    // Month 4, day 7, minute 3 and second 9 all differ, so a mixed-up field shows, and being
    // single digits they also test the zero padding.
    const QDateTime when(QDate(2011, 4, 7), QTime(14, 3, 9));
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd", "2011-04-07"},   {"hh:nn:ss", "14:03:09"},
        {"hh:mm:ss", "14:03:09"}, // "mm" after an hour is minutes
        {"yymmdd", "110407"},           {"d/m/yy", "7/4/11"},
        {"dd mmm yyyy", "07 Apr 2011"}, {"mmmm", "April"},
        {"dddd", "Thursday"},           {"h:nn AM/PM", "2:03 PM"},
        {"Long Time", "14:03:09"},      {"Short Time", "14:03"},
        {"yyyy\\hmm", "2011h04"},
    };
    // In "yyyy\\hmm" the backslash makes the h a literal, not an hour, so the mm after it is still
    // the month, 04, and not the minutes, 03.
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(when, c.pattern), c.expected) << c.pattern;
    // The expected text is built from ShortDateQtPattern itself, so the check holds for whichever
    // pattern that returns.
    EXPECT_EQ(vb::Format(when.date(), "Short Date"), when.date().toString(vb::ShortDateQtPattern()));
    // In Qt patterns MMM and MMMM are month names, so the short date must write the month as a
    // number.
    EXPECT_FALSE(vb::ShortDateQtPattern().contains("MMM"));
    EXPECT_EQ(vb::Format(QTime(0, 16, 39), "hh:nn:ss"), "00:16:39");
}

// Positions count from 1, and InStr gives 0 for not found. Lengths or starts beyond the end are
// allowed and give what is there, possibly nothing.
TEST(Vb, TextHelpersFollowTheOriginalRules) {
    EXPECT_EQ(vb::Trim("  a b \t"), "a b \t"); // blanks only
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Left("abc", 5), "abc");
    EXPECT_EQ(vb::Right("abc", 2), "bc");
    EXPECT_EQ(vb::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(vb::Mid("abcdef", 4), "def");
    EXPECT_EQ(vb::Mid("abc", 9), "");
    EXPECT_EQ(vb::InStr("abcabc", "c"), 3);
    // The search starts at the fourth character, but the result still counts from the start of the
    // text: 6, not 3.
    EXPECT_EQ(vb::InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(vb::InStr("abc", "C"), 0);
    EXPECT_EQ(vb::InStr("abc", "C", Qt::CaseInsensitive), 3);
    // An empty search text is found at the start position itself, unless that lies beyond the end,
    // as with 9 below.
    EXPECT_EQ(vb::InStr(2, "abc", ""), 2);
    EXPECT_EQ(vb::InStr(9, "abc", ""), 0);
    // A start below 1 or a negative length is an invalid call, unlike a start past the end.
    EXPECT_EQ(ErrorOf([] { vb::Mid("abc", 0); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorOf([] { vb::Left("abc", -1); }), vb::kErrInvalidCall);
    EXPECT_EQ(ErrorOf([] { vb::InStr(0, "abc", "a"); }), vb::kErrInvalidCall);
}
