/*
 * Checks the reader that turns a colour server's text reply into ten colour-decision values, from
 * cutting single numbers out of a tag's content up to whole replies, their faults and the report
 * shown for bad ones. The values stand in fixed order from index 1: slope 1 to 3, offset 4 to 6,
 * power 7 to 9, saturation 10. The later tests cover the way back, from a float to a text that
 * fits its column, and the check of a text typed by hand. Each test stands alone and most walk a
 * table of cases, printing the input when one fails.
 */
#include "production/cdl_reader.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace strovel {
namespace {

// The character that ends a number is consumed with it, whatever it is. So "1.0-2.0" gives 1.0 and
// then 2.0, not -2.0, and two spaces in a row give an empty number between them. In "1e 2" the e
// has no digits after it, so it only ends the 1; the space then ends an empty number.
TEST(CDLReader, NextNumberTakesOneNumberAndItsEnd) {
    struct Case {
        const char* content;
        QStringList numbers;
    } cases[] = {
        {"1.0 1.0 1.0", {"1.0", "1.0", "1.0"}},
        {" 1.0 1.0", {"", "1.0", "1.0"}},
        {"1.0  2.0", {"1.0", "", "2.0"}},
        {"1.0-2.0", {"1.0", "2.0"}},
        {"1.2.3", {"1.2", "3"}},
        {"+1 -", {"+1", "-"}},
        // Colour tools write small values with an exponent.
        {"-0.1 1e-05 0.1", {"-0.1", "1e-05", "0.1"}},
        {"2E+3x4", {"2E+3", "4"}},
        {"1e 2", {"1", "", "2"}},
    };
    for (const Case& c : cases) {
        QString content = c.content;
        QStringList taken;
        // Each call shortens content in place, which is why the case text is copied first and how
        // the loop comes to its end.
        while (!content.isEmpty())
            taken << NextCDLNumber(content);
        EXPECT_EQ(taken, c.numbers) << c.content;
    }
}

// The second argument tells whether values below zero are allowed; both limits themselves are
// accepted.
TEST(CDLReader, RangeBoundsAreTheNearestFloats) {
    EXPECT_TRUE(CheckCDLRange(9999.9f, false));
    EXPECT_TRUE(CheckCDLRange(-9999.9f, true));
    EXPECT_FALSE(CheckCDLRange(-9999.9f, false));
    EXPECT_FALSE(CheckCDLRange(9999.91f, true));
    EXPECT_FALSE(CheckCDLRange(-0.0001f, false));
    EXPECT_TRUE(CheckCDLRange(0.0f, false));
}

// The values present in a reply as field texts ("-" where not present).
QString Present(const CDLReply& reply) {
    QStringList values;
    // Entry 0 is skipped, as the values are numbered from 1.
    for (int i = 1; i <= 10; ++i)
        values << (reply.entries[size_t(i)].present ? CDLFieldText(reply.entries[size_t(i)].value, 9) : "-");
    return values.join(' ');
}

// A value out of range makes the reply invalid and is left absent, while its neighbours are still
// read. An empty number counts as 0: the line break in "\n1 1 1" ends an empty first number,
// giving 0 1 1 with the last 1 left over. Unknown tags, such as the lower-case slope, leave a
// reply valid with nothing present. Validity and faults are separate: a stray end tag is reported
// but the reply stays valid, whereas tags left open make it invalid.
TEST(CDLReader, Replies) {
    const QString four = "<Slope>1.1 1.2 1.3</Slope><Offset>-0.1 0 0.1</Offset><Power>1 1 1</Power>"
                         "<Saturation>0.9</Saturation>";
    struct Case {
        QString reply;
        bool valid;
        const char* values;
        QStringList faults;
    } cases[] = {
        {four, true, "1.1 1.2 1.3 -0.1 0 0.1 1 1 1 0.9", {}},
        {"<?xml version=\"1.0\"?><ColorDecisionList><ColorDecision><ColorCorrection id=\"a b\"><SOPNode>"
         "<Slope>1.1 1.2 1.3</Slope><Offset>-0.1 0 0.1</Offset><Power>1 1 1</Power></SOPNode><SatNode>"
         "<Saturation>0.9</Saturation></SatNode></ColorCorrection></ColorDecision></ColorDecisionList>",
         true, "1.1 1.2 1.3 -0.1 0 0.1 1 1 1 0.9", {}},
        {"<Power>2 2 2</Power>", true, "- - - - - - 2 2 2 -", {}},
        {"<Slope>1 10000 1</Slope>", false, "1 - 1 - - - - - - -", {}},
        {"<Offset>-9999.9 0 9999.9</Offset>", true, "- - - -9999.9 0 9999.9 - - - -", {}},
        {"<Offset>-10000 0 0</Offset>", false, "- - - - 0 0 - - - -", {}},
        {"<Slope>-1 1 1</Slope>", false, "- 1 1 - - - - - - -", {}},
        {"<Slope></Slope>", true, "0 0 0 - - - - - - -", {}},
        {"<Slope>\n1 1 1</Slope>", true, "0 1 1 - - - - - - -", {}},
        {"<slope>1 1 1</slope>", true, "- - - - - - - - - -", {}},
        {"<Slope>1 1 1</lope>", true, "1 1 1 - - - - - - -", {}},
        {"<Slope><x>1 2 3</x></Slope>", true, "1 2 3 - - - - - - -", {}},
        {"<Slope >2 2 2</Slope>", true, "2 2 2 - - - - - - -", {}},
        {"<A><B></C></B></A>", true, "- - - - - - - - - -", {"XML Formatting Error"}},
        {"<A><B></B>", false, "- - - - - - - - - -", {"Mismatched XML tags"}},
        {"<Slope/>", false, "- - - - - - - - - -", {"Mismatched XML tags"}},
        {"<Offset>-0.1 1e-05 0.1</Offset>", true, "- - - -0.1 0.00001 0.1 - - - -", {}},
        {"<Slope>1 1e39 1</Slope>", false, "1 - 1 - - - - - - -", {}},
    };
    for (const Case& c : cases) {
        const CDLReading reading = ReadCDLReply(c.reply);
        EXPECT_EQ(reading.reply.valid, c.valid) << c.reply.toStdString();
        EXPECT_EQ(Present(reading.reply), c.values) << c.reply.toStdString();
        QStringList faults;
        for (const CDLReaderFault& f : reading.faults)
            faults << f.message;
        EXPECT_EQ(faults, c.faults) << c.reply.toStdString();
    }
}

TEST(CDLReader, FaultsCarryTheirSourceAndNumber) {
    const CDLReading endTag = ReadCDLReply("<A></C></A>");
    ASSERT_EQ(endTag.faults.size(), 1u);
    EXPECT_EQ(endTag.faults[0].error.number(), kErrCDLEndTag);
    EXPECT_EQ(endTag.faults[0].error.source(), "CDL UDP Parser");
    EXPECT_EQ(endTag.faults[0].error.description(), "\"</C>\" - end tag without beginning tag");
    // Eleven levels: the deepest cannot be stored (one report each) nor matched and decoded at their ends (two each),
    // and the tags stay balanced.
    QString deep;
    for (int i = 0; i < 11; ++i)
        deep += "<L>";
    deep += "<Slope>1 1 1</Slope>";
    for (int i = 0; i < 11; ++i)
        deep += "</L>";
    const CDLReading nested = ReadCDLReply(deep);
    // With Slope inside, the tags nest twelve deep. The two deepest give three reports each, 2 x
    // (1 + 2) = 6, so ten levels are held.
    EXPECT_EQ(nested.faults.size(), 6u);
    EXPECT_TRUE(nested.reply.valid);
    // Slope lies below the levels held, so its values are not taken although the reply is valid.
    EXPECT_FALSE(nested.reply.entries[1].present);
}

TEST(CDLReader, ValidationReportIsExact) {
    const CDLReply reply = ReadCDLReply("<Slope>1 10000 -0.5</Slope><Offset>-0.5 0 0</Offset>").reply;
    // Each value fills eight characters, with a space where a minus sign would stand, so the
    // columns line up. Power and saturation, absent from the reply, read "invalid" just like the
    // rejected 10000 and -0.5.
    EXPECT_EQ(CDLValidationReport(reply),
              "CDL Data Validation Error:\r\n\tSlope:   (R):  1      (G): invalid (B): invalid \r\n"
              "\tOffset:  (R): -0.5    (G):  0      (B):  0      \r\n"
              "\tPower:  (R): invalid (G): invalid (B): invalid \r\n\tSaturation  : invalid ");
    EXPECT_EQ(CDLValueText(0.95f, true), " 0.95   ");
}

// The width is the most characters a text may have, sign and point included. For -1.234567e-05 in
// nine, plain notation has room for two digits (-0.000012) and the exponent form for three, so
// -1.23e-05 wins. Rounding twice would show in 0.950004458: first to 0.9500045, then possibly up
// to 0.950005.
TEST(CDLReader, FieldTextsFitTheirColumn) {
    struct Case {
        float value;
        int width;
        const char* text;
    } cases[] = {{1.0f, 8, "1"},         {0.95f, 8, "0.95"},         {-0.0125f, 9, "-0.0125"},
                 {1e-05f, 9, "0.00001"}, {0.123456789f, 8, "0.123457"}, {-1234.567f, 9, "-1234.567"},
                 {9999.9f, 8, "9999.9"}, {1e-30f, 8, "1e-30"},
                 // Rounded once, to the most digits that fit in either form.
                 {-1.234567e-05f, 9, "-1.23e-05"}, {0.9876543209999999f, 9, "0.9876543"},
                 {1e-05f, 8, "0.00001"},           {0.0000025f, 9, "0.0000025"},
                 {0.0000025f, 8, "2.5e-06"},       {9876.543f, 8, "9876.543"},
                 {9876.543f, 9, "9876.543"},       {9.654321f, 8, "9.654321"},
                 {99.99999f, 8, "99.99999"},       {-972.912476f, 9, "-972.9125"},
                 {0.950004458f, 8, "0.950004"}};
    for (const Case& c : cases)
        EXPECT_EQ(CDLFieldText(c.value, c.width), c.text) << c.value;
}

// Texts are checked while being typed, so unfinished ones such as "", "." and a lone "-" must
// pass. Error 13 marks a text that is no number, 525 a number out of range.
TEST(CDLReader, FieldTextChecks) {
    struct Case {
        const char* text;
        bool negatives;
        long error; // 0 when accepted
    } cases[] = {{"", false, 0},     {".", false, 0},       {"-", true, 0},         {"-.", true, 13},
                 {"9999.9", false, 0}, {"9999.91", true, 525}, {"-9999.9", true, 0}, {"10000", false, 525},
                 {"-0.5", true, 0},  {"abc", false, 13}};
    for (const Case& c : cases) {
        // Reset for each case, so a call that throws nothing counts as accepted.
        long error = 0;
        try {
            CheckedCDLValue(c.text, c.negatives);
        } catch (const StrovelError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
} // namespace strovel
