// The export file and the field formatters the export writers share.

#include <QFile>
#include <gtest/gtest.h>

#include "configuration/config_globals.h"
#include "reports/export_file.h"
#include "reports/export_format.h"
#include "reports/export_text.h"
#include "support/scoped_value.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so it cannot pass for an
// empty export.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ExportFileTest, WritesWindows1252WithCrLfAfterEveryLine) {
    TempFolders folders;
    const QString path = folders.programFile("out.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These 56 bytes are longer than the 18 the export makes, so a writer that did not truncate
    // the file would leave a tail behind and fail the comparison.
    old.write("an older, longer file that the export must replace whole");
    old.close();

    ExportFile file(path);
    ASSERT_TRUE(file.IsOpen());
    // Three kinds of character in one line: é has the same number in Latin-1, € sits at 0x80 in
    // the code page, and the last has no place in it.
    file.WriteLine(u"caf\u00e9 \u20ac \u4e2d");
    file.WriteLine(u"");
    file.WriteLine(u"last");
    EXPECT_TRUE(file.Close());
    // No byte-order mark, é and € by the code page, "?" for a character it cannot hold.
    EXPECT_EQ(ReadAll(path), QByteArray("caf\xe9 \x80 ?\r\n\r\nlast\r\n"));
}

TEST(ExportFileTest, ReportsAFileThatCannotBeOpened) {
    TempFolders folders;
    // The parent folder does not exist, so the open fails.
    ExportFile file(folders.programFile("no-such-folder/out.txt"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ErrorText().isEmpty());
    // Writing to a file that failed to open must be harmless, and Close must still return false,
    // so a caller that checks only at the end learns of the failure.
    file.WriteLine(u"dropped");
    EXPECT_FALSE(file.Close());
}

TEST(ExportFileTest, LargeFilesArriveWhole) {
    TempFolders folders;
    const QString path = folders.programFile("big.txt");
    {
        // About 339,000 bytes in 50,000 lines, written with no call to Close, so that the
        // destructor alone has to deliver the end of the file.
        ExportFile file(path);
        for (int i = 0; i < 50000; ++i)
            file.WriteLine(QString::number(i));
    } // the destructor writes what is left
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("0\r\n1\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n49999\r\n"));
    // Start and end alone would not show a block lost in the middle; the count of line feeds does.
    EXPECT_EQ(bytes.count('\n'), 50000);
}

// The short text depends on all three inputs: 1080p/24 gives "1080 " in HD but "NTSC " at 30 codes
// without it, and PAL at 30 codes gives nothing. The export standard depends on the name alone and
// rounds fractional rates, so 1080p/23.98 becomes 1080p/24 and 720p/59.94 becomes 720p/60, while
// 525i/59.94 becomes NTSC. Lower-case "ntsc" gets no short text, so the match is case-sensitive.
TEST(ExportFormatTest, VideoFormatTextAndFractionalStandards) {
    struct Case {
        const char* standard;
        bool hd;
        int tcRate;
        const char* text;
        const char* exportStandard;
    };
    for (const Case& c : {
             Case{"NTSC", false, 30, "NTSC ", "NTSC"},
             Case{"525i/60", true, 30, "NTSC ", "525i/60"},
             Case{"525i/59.94", false, 30, "NTSC ", "NTSC"},
             Case{"PAL", false, 25, "PAL  ", "PAL"},
             Case{"625i/50", true, 25, "PAL  ", "625i/50"},
             Case{"PAL", false, 30, "", "PAL"},
             Case{"1080p/24", true, 30, "1080 ", "1080p/24"},
             Case{"1080p/24", false, 30, "NTSC ", "1080p/24"},
             Case{"1080p/23.98", true, 30, "1080 ", "1080p/24"},
             Case{"1080i/59.94", false, 30, "NTSC ", "1080i/60"},
             Case{"1080i/60", true, 30, "1080 ", "1080i/60"},
             Case{"1080i/50", true, 25, "1080 ", "1080i/50"},
             Case{"1080i/50", false, 25, "PAL  ", "1080i/50"},
             Case{"720p/59.94", true, 30, "720  ", "720p/60"},
             Case{"720p/60", false, 30, "NTSC ", "720p/60"},
             Case{"", false, 30, "", ""},
             Case{"ntsc", false, 30, "", "ntsc"},
         }) {
        EXPECT_EQ(ExportVideoStdText(c.standard, c.hd, c.tcRate), QString(c.text)) << c.standard << c.hd;
        EXPECT_EQ(ExportVideoStandard(c.standard), QString(c.exportStandard)) << c.standard;
    }
}

// The last part is brought to three digits: 9 becomes 009, 1234 keeps its last three as 234, and a
// missing part becomes 000. An empty version must still give some text, whose wording is left open
// here.
TEST(ExportFormatTest, VersionText) {
    EXPECT_EQ(ExportVersionText("3.2.9"), "3.2.009");
    EXPECT_EQ(ExportVersionText("1.0.1234"), "1.0.234");
    EXPECT_EQ(ExportVersionText("4.1"), "4.1.000");
    EXPECT_FALSE(ExportVersionText("").isEmpty());
}

TEST(ExportFormatTest, ConvertToOutputRate) {
    ScopedValue rate(giVideoFrameRate, int16_t(24));
    ScopedValue tcRate(giVideoTCRate, int16_t(30));
    // Frames are multiplied by 5/4, so 8 becomes 10 and 20 becomes 25. Only multiples of 4 give
    // whole numbers. A blank in place of a leading zero is accepted, and an empty code gives "00",
    // not an empty text.
    for (auto [in, out] : {std::pair{"01:00:00:00", "01:00:00:00"}, std::pair{"01:00:00:04", "01:00:00:05"},
                           std::pair{"01:00:00:08", "01:00:00:10"}, std::pair{"01:00:00:12", "01:00:00:15"},
                           std::pair{"01:00:00:16", "01:00:00:20"}, std::pair{"01:00:00:20", "01:00:00:25"},
                           std::pair{"01:00:00: 8", "01:00:00:10"}, std::pair{"", "00"}})
        EXPECT_EQ(ConvertToOutputRate(in), QString(out)) << in;

    // Off an A frame: one message, and no code.
    ScriptedPrompts prompts;
    // Frame 5 would become 6.25, so there is no code to give: the operator is told and the result
    // is empty.
    prompts.answerMsgDialog("OK", "01:00:00:05 not an A frame, can not convert to output video rate.");
    EXPECT_EQ(ConvertToOutputRate("01:00:00:05"), "");
    EXPECT_EQ(prompts.asked().size(), 1u);

    // At 25 and 30 frames the code passes through unchanged, even on a frame that was refused at
    // 24.
    for (int16_t other : {int16_t(25), int16_t(30)}) {
        ScopedValue r(giVideoFrameRate, other);
        EXPECT_EQ(ConvertToOutputRate("01:00:00:05"), "01:00:00:05");
    }
}

// Text that is too long is cut on different sides: Padded keeps the left end, while RightAligned
// and ZeroPadded keep the right end, so "12345" in four places becomes "2345". An empty value in
// ZeroPadded gives blanks, not zeros.
TEST(ExportFormatTest, FixedWidthFields) {
    struct Case {
        // Declared as QString so that the % expressions are turned into text while their temporary
        // parts are still alive.
        QString made, expected;
    } cases[] = {
        {Padded(u"ab", 4), "ab  "},         {Padded(u"abcdef", 4), "abcd"},       {Padded(u"", 3), "   "},
        {RightAligned(u"12", 4), "  12"},   {RightAligned(u"12345", 4), "2345"},  {ZeroPadded(u"12", 5), "00012"},
        {ZeroPadded(u"1234567", 5), "34567"}, {ZeroPadded(u"", 5), "     "},
        // In one expression, as the writers make their records.
        {u"[" % Padded(u"x", 2) % RightAligned(u"7", 3) % ZeroPadded(u"7", 3) % Blanks(2) % u"]", "[x   7007  ]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, c.expected);
}

// The first eight characters are taken in pairs, short input is filled with zeros on the right,
// and the rest is ignored. Nothing checks the ranges: 78 passes as a frame number, and the letters
// of user bits pass as they are.
TEST(ExportFormatTest, DigitsToTimeCode) {
    EXPECT_EQ(DigitsToTimeCode("12345678"), "12:34:56:78");
    EXPECT_EQ(DigitsToTimeCode("12345678", true), "12;34;56;78");
    EXPECT_EQ(DigitsToTimeCode("1234"), "12:34:00:00");
    EXPECT_EQ(DigitsToTimeCode("123456789"), "12:34:56:78");
    EXPECT_EQ(DigitsToTimeCode(""), "00:00:00:00");
    EXPECT_EQ(DigitsToTimeCode("0A1B2C3D"), "0A:1B:2C:3D");
}

// Each value is quoted and followed by a comma, except the last on a line. Quotes inside a value
// are not doubled, so a reader must split at quote-comma-quote, as ReadOdb does. Null gives an
// empty pair of quotes, and numbers are quoted like text.
TEST(ExportFormatTest, OdbValues) {
    EXPECT_EQ(OdbValue(QVariant()), "\"\",");
    EXPECT_EQ(OdbLastValue(QString("a,b")), "\"a,b\"");
    EXPECT_EQ(OdbValue(QString("say \"hi\"")), "\"say \"hi\"\",");
    EXPECT_EQ(OdbValue(12), "\"12\",");
}

// Film rate and standard are judged together. A Null rate gives 29.97 under NTSC but .00 under
// 625i/50, and a 24-frame 60i rate gives an empty text under both standards tried here.
TEST(ExportFormatTest, FlexRateText) {
    struct Case {
        QVariant rate;
        const char* standard;
        const char* text;
    };
    for (const Case& c : {
             Case{"24 frames per second (24P)", "1080p/24", "23.98 "},
             Case{"30 frames per second (60i)", "NTSC", "29.97 "},
             Case{QVariant(), "NTSC", "29.97 "},
             Case{"25 frames per second (50i)", "PAL", "25.00 "},
             Case{QVariant(), "625i/50", ".00 "},
             Case{"24 frames per second (60i)", "525i/59.94", ""},
             Case{"24 frames per second (60i)", "SECAM", ""},
         })
        EXPECT_EQ(FlexRateText(c.rate, c.standard), QString(c.text)) << c.standard;
}

TEST(ExportFormatTest, FlexFilmFields) {
    // The prefix is matched by case, so "ku123456" is unknown. Unknown, empty and Null prefixes
    // give six blanks, which keeps the field's width.
    for (auto [prefix, text] : {std::pair{"KU123456", "EASTM "}, std::pair{"EB", "EASTM "}, std::pair{"F1", "FUJI  "},
                                std::pair{"A1", "AGFA  "}, std::pair{"ku123456", "      "}, std::pair{"", "      "}})
        EXPECT_EQ(KeyKodeMakerText(QString(prefix)), QString(text)) << prefix;
    EXPECT_EQ(KeyKodeMakerText(QVariant()), "      ");

    // Eight places for the prefix, a blank, six for the footage, the separator and two for the
    // frames: 18 characters in all. Longer prefixes lose their end, longer footages their
    // beginning, and the separator passed in replaces the "+" of the value.
    EXPECT_EQ(FlexKeyKodeText("KU123456", "1234+05", "+"), "KU123456 001234+05");
    EXPECT_EQ(FlexKeyKodeText("KU12", "1234+05", "&"), "KU12     001234&05");
    EXPECT_EQ(FlexKeyKodeText("KU12345678", "1234+05", "+"), "KU123456 001234+05");
    EXPECT_EQ(FlexKeyKodeText(QVariant(), "1234+05", "+"), "         001234+05");
    EXPECT_EQ(FlexKeyKodeText("KU", "FFFF+FF", "+"), "KU       00FFFF+FF");
    EXPECT_EQ(FlexKeyKodeText("KU", "1234567+01", "+"), "KU       234567+01");
    // Values that cannot be formed give nothing; the writer blanks the field.
    EXPECT_EQ(FlexKeyKodeText("KU", QVariant(), "+"), "");
    // A value with no digits before the "+" cannot be formed.
    EXPECT_EQ(FlexKeyKodeText("KU", "+5", "+"), "");

    // Without ink numbers the footage is worked out from the frame count at 16 frames a foot: 100
    // is 6 feet and 4 frames. With them the stored text is used, and the count does not stand in
    // for a Null ink value. A Null or negative count gives nothing.
    EXPECT_EQ(FlexInkText("+", false, QVariant(), 100), "000006+04");
    EXPECT_EQ(FlexInkText("+", true, "0123+15", 100), "000123+15");
    EXPECT_EQ(FlexInkText("+", true, QVariant(), 100), "");
    EXPECT_EQ(FlexInkText("+", false, "0123+15", QVariant()), "");
    EXPECT_EQ(FlexInkText("+", false, QVariant(), -5), "");

    // An empty text counts as zero footage, whereas Null gives no field at all.
    EXPECT_EQ(FlexFootageText("+", QString("")), "000000+00");
    EXPECT_EQ(FlexFootageText("+", "12345+07"), "012345+07");
    EXPECT_EQ(FlexFootageText("+", QVariant()), "");
}

} // namespace
