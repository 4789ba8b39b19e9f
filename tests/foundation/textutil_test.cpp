/*
 * Checks the text helpers: conversions that accept null, dates, ranges, paths, counted names, hex
 * and the 8-bit code page. Dates take the most room because the meaning of typed text depends on
 * the system's short date form; the tests either set a locale or rely on the test run's own, which
 * is year-month-day. ParseDateEntry accepts or refuses an entry and may rewrite it, and
 * TextToDateOrNull turns text into a date, so the tests run both on the same entries and expect
 * them to agree.
 */
#include <QDateTime>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "support/qt_printers.h"
#include "support/scoped_locale.h"

using namespace strovel;

TEST(TextUtil, NullConversions) {
    EXPECT_EQ(NzString(QVariant()), "");
    EXPECT_EQ(NzString(QString("007")), "007");
    EXPECT_EQ(NzString(42), "42");
    EXPECT_EQ(NzString(true), "True");

    // The second argument is what null gives; without it null gives 0.
    EXPECT_EQ(NzInteger(QVariant(), 5), 5);
    EXPECT_EQ(NzInteger(QVariant()), 0);
    EXPECT_EQ(NzInteger(QString("abc")), 0);
    // A half rounds to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(NzInteger(QString("2.5")), 2);
    EXPECT_EQ(NzInteger(3.5), 4);
    // 40000 is above 32767, the 16-bit limit, and gives 0 instead of an error.
    EXPECT_EQ(NzInteger(40000), 0);

    EXPECT_EQ(NzNumber(QVariant()), 0);
    // The number is read as far as it goes, so trailing words do no harm and text that starts with
    // a word gives 0.
    EXPECT_EQ(NzNumber(QString("12.5 feet")), 12.5);
    EXPECT_EQ(NzNumber(QString("feet")), 0);
    EXPECT_EQ(NzNumber(7), 7);
}

TEST(TextUtil, Dates) {
    EXPECT_EQ(DateToText(QVariant()), "");
    EXPECT_EQ(DateToText(QString("no date")), "");
    EXPECT_EQ(DateToText(QDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(DateToText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "2024-03-05 14:07:09");

    EXPECT_TRUE(TextToDateOrNull("").isNull());
    EXPECT_TRUE(TextToDateOrNull("   ").isNull());
    // 45 can be neither a month nor a day, so no order of the parts makes this a date.
    EXPECT_TRUE(TextToDateOrNull("13/45/2024").isNull());
    EXPECT_EQ(TextToDateOrNull("12/31/1996").toDateTime().date(), QDate(1996, 12, 31));
    EXPECT_EQ(TextToDateOrNull("1996-12-31").toDateTime().date(), QDate(1996, 12, 31));
    // Three short numbers in the test locale's order: year, month, day.
    EXPECT_EQ(TextToDateOrNull("3/4/05 10:20").toDateTime(), QDateTime(QDate(2003, 4, 5), QTime(10, 20)));

    // The result text has three outcomes: untouched when the entry is good as typed, rewritten
    // when digits alone were typed, and emptied when the entry is refused.
    QString result = "kept";
    EXPECT_TRUE(ParseDateEntry("1996-12-31", result));
    EXPECT_EQ(result, "kept");
    EXPECT_TRUE(ParseDateEntry("12311996", result));
    EXPECT_EQ(result, "1996-12-31");
    // Six digits follow the short date form alone: year, month and day here.
    EXPECT_TRUE(ParseDateEntry("961231", result));
    EXPECT_EQ(result, "1996-12-31");
    // Read as year 12, month 31, this is no date, and it is not tried again as 31 December 1996.
    EXPECT_FALSE(ParseDateEntry("123196", result));
    EXPECT_EQ(result, "");
    EXPECT_FALSE(ParseDateEntry("99999999", result));
    EXPECT_EQ(result, "");

    // The test locale's short date form is year-month-day.
    EXPECT_EQ(ShortDatePattern(), "yyyy-mm-dd");

    // The century is put before the leading two digits, with the change at 50: 49 gives 2049 and
    // 50 gives 1950. This is another limit than the 1930 to 2029 window for reading typed dates.
    EXPECT_EQ(AddCentury("04"), "2004");
    EXPECT_EQ(AddCentury("99/1/2"), "1999/1/2");
    EXPECT_EQ(AddCentury("50"), "1950");
    EXPECT_EQ(AddCentury("49"), "2049");
}

TEST(TextUtil, DatesKeepTheirCenturyInEveryLocale) {
    // Written with a four-digit year in the locale's order and read back as the same date; a
    // two-digit year typed is read in the window 1930 to 2029.
    const struct {
        const char* locale;
        const char* pattern;
        const char* shown;   // 30 June 2035
        const char* entered; // typed 01021925
        QDate enteredDate;
        const char* twoDigits; // a typed date with a two-digit year ...
        QDate twoDigitsDate;   // ... and what it reads as
    } cases[] = {
        {"en_US", "mm/dd/yyyy", "6/30/2035", "1/2/1925", QDate(1925, 1, 2), "6/30/29", QDate(2029, 6, 30)},
        {"en_GB", "dd/mm/yyyy", "30/06/2035", "01/02/1925", QDate(1925, 2, 1), "30/06/30", QDate(1930, 6, 30)},
        {"de_DE", "dd.mm.yyyy", "30.06.2035", "01.02.1925", QDate(1925, 2, 1), "30.06.35", QDate(1935, 6, 30)},
    };
    for (const auto& c : cases) {
        test::ScopedLocale locale(c.locale);
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(ShortDatePattern(), c.pattern);
        EXPECT_EQ(DateToText(QDate(2035, 6, 30)), c.shown);
        // All but 1929-12-31 and 2030-01-01 lie further outside the two-digit window, but none is
        // inside it: written with two digits, 1925 would come back as 2025 and 2035 as 1935. The
        // round trip therefore holds only if the year is shown in full.
        for (const QDate date : {QDate(1925, 1, 2), QDate(1929, 12, 31), QDate(2030, 1, 1), QDate(2035, 6, 30)})
            EXPECT_EQ(TextToDateOrNull(DateToText(date)).toDateTime().date(), date) << DateToText(date).toStdString();
        // The entry is read as the locale reads "01/02/1925", and shown so that it reads back the same.
        QString entered;
        EXPECT_TRUE(ParseDateEntry("01021925", entered));
        EXPECT_EQ(entered, c.entered);
        EXPECT_EQ(TextToDateOrNull(entered).toDateTime().date(), c.enteredDate);
        // The samples sit on both sides of the window's edge: 29 reads as 2029, 30 as 1930.
        EXPECT_EQ(TextToDateOrNull(c.twoDigits).toDateTime().date(), c.twoDigitsDate);
    }
}

// A date typed with separators and a two-digit year is read in the order of the system's short date, or
// refused; never in a third order. A four-digit year shows its place, and month and day may then swap.
TEST(TextUtil, TwoDigitYearsAreReadInTheShortDateOrderAlone) {
    // "12/31/24" under C would need month 31, so it is refused and not turned round. "24.05.04"
    // under de_DE is 24 May 2004, although it looks like year first. "1/13/2024" under en_GB may
    // swap day and month, because the four-digit year leaves no doubt about its own place.
    const struct {
        const char* locale;
        const char* typed;
        QDate date; // invalid: refused
    } cases[] = {
        {"C", "24-05-04", QDate(2024, 5, 4)},       {"C", "12/31/24", QDate()},
        {"sv_SE", "26-12-01", QDate(2026, 12, 1)},  {"sv_SE", "01-31-12", QDate()},
        {"en_US", "5/4/24", QDate(2024, 5, 4)},     {"en_US", "13/1/24", QDate()},
        {"en_GB", "5/4/24", QDate(2024, 4, 5)},     {"en_GB", "12/13/24", QDate()},
        {"de_DE", "4.5.24", QDate(2024, 5, 4)},     {"de_DE", "24.05.04", QDate(2004, 5, 24)},
        {"en_GB", "1/13/2024", QDate(2024, 1, 13)}, {"sv_SE", "12/31/2024", QDate(2024, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        test::ScopedLocale locale(c.locale);
        QString result = "kept";
        EXPECT_EQ(ParseDateEntry(c.typed, result), c.date.isValid());
        // These entries have separators, so an accepted one is left as typed and the old result
        // stays.
        EXPECT_EQ(result, c.date.isValid() ? "kept" : "");
        // A refused entry gives null, which converts to an invalid QDate and so equals the empty
        // date in the table.
        EXPECT_EQ(TextToDateOrNull(c.typed).toDateTime().date(), c.date);
    }
}

// Digits alone are a date as six (in the short date form's order) or eight (month and day, then the year) in every
// locale, and no other count of digits is; a year of three digits is no date in any form.
TEST(TextUtil, DigitsAreADateAsSixOrEightAndAYearNeverHasThreeDigits) {
    // Eight digits end with the year even where the locale puts it first: "12142026" under sv_SE
    // is 14 December. When the first pair cannot be a month it is the day, as in "31122026" under
    // ja_JP.
    const struct {
        const char* locale;
        const char* typed;
        QDate date; // invalid: refused
    } cases[] = {
        {"en_US", "12142026", {2026, 12, 14}},
        {"de_DE", "14122026", {2026, 12, 14}},
        {"en_GB", "25112026", {2026, 11, 25}},
        {"ko_KR", "12152026", {2026, 12, 15}},
        {"lt_LT", "12152026", {2026, 12, 15}},
        {"ja_JP", "12202026", {2026, 12, 20}},
        {"ja_JP", "31122026", {2026, 12, 31}},
        {"en_US", "121426", {2026, 12, 14}},
        {"ja_JP", "261220", {2026, 12, 20}},
        {"sv_SE", "12142026", {2026, 12, 14}},
        {"sv_SE", "261214", {2026, 12, 14}},
        {"hu_HU", "12142026", {2026, 12, 14}},
        {"hu_HU", "261214", {2026, 12, 14}},
        {"C", "12142026", {2026, 12, 14}},
        {"en_US", "12142", {}},
        {"en_US", "1214202", {}},
        {"en_US", "1214", {}},
        {"en_US", "12/17/202", {}},
        {"de_DE", "17.12.202", {}},
        {"C", "202-12-17", {}},
        {"ko_KR", "202. 12. 17.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        test::ScopedLocale locale(c.locale);
        QString result = "kept";
        EXPECT_EQ(ParseDateEntry(c.typed, result), c.date.isValid());
        // Digits are rewritten in the locale's short date form, so the text shown no longer
        // depends on the rule for bare digits.
        EXPECT_EQ(result, c.date.isValid() ? vb::Format(c.date, "Short Date") : QString());
        // A refused entry has left an empty result, which reads as null and again matches the
        // invalid date.
        EXPECT_EQ(TextToDateOrNull(result).toDateTime().date(), c.date);
    }
    test::ScopedLocale locale("en_US");
    // TextToDateOrNull refuses three-digit years by itself, also with a time behind the date.
    for (const char* text : {"12/17/202", "17.12.202", "202-12-17", "202/12/17 10:20"})
        EXPECT_TRUE(TextToDateOrNull(text).isNull()) << text;
}

TEST(TextUtil, ClampToRange) {
    // Blanks around the number are allowed, but otherwise it must be written plainly: a leading
    // zero, a plus sign, a decimal point, an exponent or a thousands comma gives the default. 120
    // is cut to the upper limit, while 40000, which does not fit 16 bits, gives the default 50 and
    // not 100.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"120", "100"},  {"-7", "0"},   {"x", "50"},   {" 42 ", "42"},  {"042", "50"},
                 {"42.0", "50"},  {"4e1", "50"}, {"", "50"},    {"40000", "50"}, {"+42", "50"},
                 {"1,000", "50"}, {"0", "0"},    {"100", "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampToRange(c.text, 0, 100, 50), c.result) << c.text;
    // The default is clamped too.
    EXPECT_EQ(ClampToRange("x", 10, 20, 50), "20");
}

TEST(TextUtil, Paths) {
    // With the flag the name is cut at its first dot, so both endings go; FileExtension below
    // looks after the last dot.
    EXPECT_EQ(FileNameOfPath("/a/b.tar.gz", true), "b");
    EXPECT_EQ(FileNameOfPath("/a/b.tar.gz"), "b.tar.gz");
    EXPECT_EQ(FileNameOfPath("plain.txt"), "plain.txt");

    EXPECT_EQ(FileExtension("x.txt"), "txt");
    EXPECT_EQ(FileExtension("a.tar.gz"), "gz");
    // An ending of four letters is not taken as an extension, nor is a name that has nothing
    // before its dot.
    EXPECT_EQ(FileExtension("file.jpeg"), "");
    EXPECT_EQ(FileExtension(".txt"), "");

    EXPECT_EQ(FolderOfPath("/a/b.txt"), "/a/");
    EXPECT_EQ(FolderOfPath("/a/b.txt", true), "/a");
    EXPECT_EQ(FolderOfPath("b.txt"), "");

    // The path has 14 characters and must be shorter than the limit to stay whole, so 14 shortens
    // it and 15 does not.
    EXPECT_EQ(ShortenPath("/abc/def/g.txt", 14), "/abc/.../g.txt");
    EXPECT_EQ(ShortenPath("/abc/def/g.txt", 15), "/abc/def/g.txt");
    // As many folders as fit are kept before the file name: this result has 39 characters, and
    // "Reel 12" would add 8 more.
    EXPECT_EQ(ShortenPath("/Projects/Feature/Reel 12/Scans/Day 4/Roll A001.txt", 40),
              "/Projects/.../Scans/Day 4/Roll A001.txt");
    EXPECT_EQ(ShortenPath("//server/share/Reels/Roll A001.txt", 30), "//server/.../Roll A001.txt");
    // The first folder and the file name stay whole, so this result has 27 characters against a
    // limit of 15.
    EXPECT_EQ(ShortenPath("ab/cd/ef/gh/verylongfilename.txt", 15), "ab/.../verylongfilename.txt");
    EXPECT_EQ(ShortenPath("/Projects/x/y", 11), "");
}

TEST(TextUtil, IncrementName) {
    // The first run of digits counts up, not the last: "A12B34" gives "A13B34". Leading zeros are
    // kept. "VT999" may grow to "VT1000" in a width of 8, but in a width of 5 it stays as it is.
    // "ROLL009" becomes "ROLL010", of which the last five characters fit.
    const struct {
        const char* name;
        int16_t width;
        const char* next;
    } cases[] = {{"VT001", 8, "VT002"},
                 {"VT009", 8, "VT010"},
                 {"A12B34", 8, "A13B34"},
                 {"ROLL", 8, "ROLL"},
                 {"VT999", 8, "VT1000"},
                 {"VT999", 5, "VT999"},
                 {"", 8, ""},
                 {"VT199", 8, "VT200"},
                 {"X9", 2, "X9"},
                 {"ROLL009", 5, "LL010"}};
    for (const auto& c : cases)
        EXPECT_EQ(IncrementName(c.name, c.width), c.next) << c.name;
    EXPECT_THROW(IncrementName("VT001", -1), StrovelError);
}

TEST(TextUtil, DelayEnds) {
    QElapsedTimer timer;
    timer.start();
    Delay(30);
    // elapsed() counts whole milliseconds, so one is allowed for the part cut off.
    EXPECT_GE(timer.elapsed(), 29);
    timer.restart();
    // Zero and negative times return at once; the limit below covers both calls together.
    Delay(0);
    Delay(-5);
    EXPECT_LT(timer.elapsed(), 20);
}

TEST(TextUtil, Hex) {
    EXPECT_EQ(HexToInt("FF"), 255);
    EXPECT_EQ(HexToInt("ff"), 255);
    // Four digits are read as a signed 16-bit value, so 8000 and above turn negative.
    EXPECT_EQ(HexToInt("FFFF"), -1);
    EXPECT_EQ(HexToInt("8000"), -32768);
    // Reading stops at the first character that is no hex digit, and gives 0 when there is none
    // before it.
    EXPECT_EQ(HexToInt("1Gx"), 1);
    EXPECT_EQ(HexToInt("xyz"), 0);
    // Eight digits are read as signed 32 bits and must then fit 16: FFFFFFFF is -1 and fits, while
    // 10000 is 65536 and throws.
    EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
    EXPECT_EQ(HexToInt("00007FFF"), 32767);
    EXPECT_THROW(HexToInt("10000"), StrovelError);
    EXPECT_THROW(HexToInt("123456789"), StrovelError);

    EXPECT_EQ(CharToHex(""), "nn");
    EXPECT_EQ(CharToHex("A"), "41");
    EXPECT_EQ(CharToHex("\n"), "0A");
    EXPECT_EQ(CharToHex(QString(QChar(0x20AC))), "80"); // the euro sign in the 8-bit code page
    EXPECT_EQ(CharToHex(QString(QChar(0x4E00))), "3F"); // not in it: "?"
    EXPECT_EQ(TextToHex("OK"), "4F 4B");
    EXPECT_EQ(TextToHex(""), "");

    // The 32 bits are taken as unsigned, so -1 stands for 4294967296 - 1.
    EXPECT_EQ(UnsignedToDouble(-1), 4294967295.0);
    EXPECT_EQ(UnsignedToDouble(5), 5.0);
}

TEST(TextUtil, CodePageBothWays) {
    // Every byte reads as one character and writes back as the same byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = FromCodePage(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToCodePage(text), all);
    EXPECT_EQ(FromCodePage("\x80\xE9\x9F\x81"), QString::fromUtf8("€éŸ"));
    // The code page lacks the second character, so it becomes "?" and the bytes keep their places.
    EXPECT_EQ(ToCodePage(QString::fromUtf8("€ĀA")), QByteArray("\x80?A"));
}

TEST(TextUtil, TextCleaning) {
    EXPECT_EQ(RemoveApostrophes("it's 'quoted'"), "its quoted");
    // Both ends are trimmed as often as the characters occur, and the line break inside stays.
    EXPECT_EQ(TrimCharacters("\r\n\r\nA\r\nB\r\n\r\n", "\r\n"), "A\r\nB");
    EXPECT_EQ(TrimCharacters("xxxx", "x"), "");
    EXPECT_EQ(TrimCharacters("", "x"), "");
    EXPECT_EQ(TrimCharacters("xAx", ""), "xAx");
    // A fixed-width field padded with eight NULs loses its padding.
    EXPECT_EQ(CutAtNul(QString("ROLL") + QString(8, QChar(0))), "ROLL");
    EXPECT_EQ(CutAtNul("ROLL"), "ROLL");
}
