#include "production/import_format.h"

#include <gtest/gtest.h>

namespace strovel::test {
namespace {

QString Joined(const QStringList& list) {
    return list.join('|');
}

TEST(ImportHeader, KindColumnsAndCaptionFromTheFirstLine) {
    const struct {
        const char* bytes;
        ImportKind kind;
        const char* header;
        const char* sample;
    } cases[] = {
        {"Scene\tTake\tSlate\r\n1\t2\t3\r\n", ImportKind::Tab, "Scene|Take|Slate", "Scene\tTake\tSlate"},
        {"\"Scene\",\"Take\"\r\n", ImportKind::QuoteComma, "Scene|Take", "Scene,Take"},
        {"Scene,Take\r\n", ImportKind::Comma, "Scene|Take", "Scene,Take"},
        // A blank between the quote and the comma: the comma is not right after a quote.
        {"\"Scene\" ,\"Take\"\r\n", ImportKind::Comma, "Scene |Take", "Scene ,Take"},
        // A comma inside quotes stays in its column and shows once in the sample.
        {"\"c\",\"a,b\"\r\n", ImportKind::QuoteComma, "c|a,b", "c,a,b"},
        // Commas in a tab file belong to the text of no column.
        {"a\tb,c\r\n", ImportKind::Tab, "a|bc", "a\tb,c"},
        // Leading blank lines are skipped, by any line end.
        {"\r\n\n\r\nA\tB\r\n", ImportKind::Tab, "A|B", "A\tB"},
        // A lone LF ends the first line.
        {"A\tB\nC\tD\n", ImportKind::Tab, "A|B", "A\tB"},
        // Two blanks before the first tab make a Deva log.
        {"A  B\tC\r\n", ImportKind::Deva, "A|BC", "A  B\tC"},
        // A file without a line end: its one line; no delimiter at all: one column.
        {"Scene\tTake", ImportKind::Tab, "Scene|Take", "Scene\tTake"},
        {"Scene Take\r\n", ImportKind::None, "Scene Take", "Scene Take"},
        {"", ImportKind::None, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ImportHeader h = ReadImportHeader(QByteArray(c.bytes));
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(Joined(h.header), c.header);
        EXPECT_EQ(h.columns, h.header.size());
        EXPECT_EQ(h.sample, c.sample);
    }
}

TEST(ImportHeader, Captions) {
    EXPECT_EQ(ReadImportHeader("Scene\tTake\tSlate\r\n").caption, "This file contains 3 Tab  delimited columns.");
    EXPECT_EQ(ReadImportHeader("\"A\",\"B\"").caption, "This file contains 2 QuoteComma  delimited columns.");
    EXPECT_EQ(ReadImportHeader("one column\r\n").caption, "This file contains 1   delimited columns.");
}

TEST(ImportHeader, DevaLogHeader) {
    const ImportHeader h =
        ReadImportHeader("\r\n*FILENAME       TIMECODE        USER-BITS       RECORD LENGTH   RATE\r\n"
                         "012KAB04\t01:02:03:15\t11:22:33:44\t00:00:00:00\t48000\r\n");
    EXPECT_EQ(h.kind, ImportKind::Deva);
    EXPECT_EQ(Joined(h.header), "*FILENAME|TIMECODE|USER-BITS|RECORD LENGTH|RATE");
    EXPECT_EQ(h.caption, "This Deva file contains 5 white space delimited columns.");
}

TEST(ImportHeader, WindowsCodePageBytes) {
    // 0xE9 is "é" and 0x80 the euro sign in Windows-1252.
    const ImportHeader h = ReadImportHeader("Sc\xE9ne\t\x80uro\r\n");
    EXPECT_EQ(Joined(h.header), QString::fromUtf8("Scéne|€uro"));
    EXPECT_EQ(h.sample, QString::fromUtf8("Scéne\t€uro"));
}

QString Rows(const QByteArray& bytes, ImportKind kind, bool skipHeader) {
    QStringList rows;
    for (const QStringList& row : ReadImportRows(bytes, kind, skipHeader))
        rows << "[" + row.join('|') + "]";
    return rows.join(' ');
}

TEST(ImportRows, LinesAndHeader) {
    const QByteArray file("H1\tH2\r\na\tb\r\nc\td\r\ne\tf\r\n");
    EXPECT_EQ(Rows(file, ImportKind::Tab, true), "[a|b] [c|d] [e|f]");
    EXPECT_EQ(Rows(file, ImportKind::Tab, false), "[H1|H2] [a|b] [c|d] [e|f]");
    const struct {
        const char* bytes;
        bool header;
        const char* rows;
    } cases[] = {
        // An empty line in the middle is a row; an unterminated last line is a row.
        {"a\r\n\r\nb", false, "[a] [] [b]"},
        // Lone LF, CR and CR LF each end one line.
        {"a\nb\rc\r\nd\n", false, "[a] [b] [c] [d]"},
        {"a\n\nb\n", false, "[a] [] [b]"},
        // Blank lines before the header go with it.
        {"\r\n\r\nH\r\na\r\n", true, "[a]"},
        // Only a header: nothing.
        {"H", true, ""},
        // Codes outside 32 to 126 are dropped.
        {"H\r\nSc\xE9ne\x01\x7F\t2\r\n", true, "[Scne|2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Rows(c.bytes, ImportKind::Tab, c.header), c.rows);
    }
}

// The first line that the header shows is the line that the header option skips.
TEST(ImportRows, HeaderShownIsHeaderSkipped) {
    const struct {
        const char* bytes;
        ImportKind kind;
    } cases[] = {
        {"\"\"\nScene,Take\n12A,3", ImportKind::Comma},
        {"\"\r\n\r\n\"\"\"\r\nScene,Take\r\n12A,3\r\n", ImportKind::Comma},
        {"\"\"\nScene\tTake\n12A\t3\n", ImportKind::Tab},
        {"\n\"\"\n\"Scene\",\"Take\"\n\"12A\",\"3\"\n", ImportKind::QuoteComma},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ImportHeader h = ReadImportHeader(QByteArray(c.bytes));
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(Joined(h.header), "Scene|Take");
        EXPECT_EQ(Rows(c.bytes, c.kind, true), "[12A|3]");
    }
}

TEST(ImportRows, DelimitedSplitting) {
    const struct {
        ImportKind kind;
        const char* line;
        const char* row;
    } cases[] = {
        {ImportKind::Tab, "a,b\t\"c\"\td", "a,b|c|d"},
        {ImportKind::Comma, "\"12A\",x\ty,\"d\"", "12A|xy|d"},
        // Quoted commas: a field ends only at a comma right after a quote.
        {ImportKind::QuoteComma, "\"12A\",\"a,b\",c,\"d\"", "12A|a,b|c,d"},
        {ImportKind::QuoteComma, "\"a\" ,\"b\"", "a ,b"},
        {ImportKind::QuoteComma, "\"a\"\t,\"b\"", "a,b"},
        {ImportKind::Tab, "\t\t", "||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Rows(c.line, c.kind, false), QStringLiteral("[%1]").arg(c.row));
    }
}

TEST(ImportRows, DevaLines) {
    const QByteArray log("\r\n*FILENAME       TIMECODE        USER-BITS       RECORD LENGTH   RATE\r\n"
                         "012KAB04\t01:02:03:15\t11:22:33:44\t00:00:00:00\t48000\r\n"
                         "GEOFF01\t00:00:01:00\r\n"
                         "A B  C   D  \tE\r\n"
                         "  *EOF  \r\n");
    EXPECT_EQ(Rows(log, ImportKind::Deva, true), "[012KAB04|01:02:03:15|11:22:33:44|00:00:00:00|48000] "
                                                 "[GEOFF01|00:00:01:00] [A B|C|D||E]");
    // Without the header option the empty first line and the header are rows too.
    EXPECT_EQ(Rows("\r\n*F  T\r\n*EOF", ImportKind::Deva, false), "[] [*F|T]");
    // Only the end line goes: lines holding EOF elsewhere stay.
    EXPECT_EQ(Rows("*EOF2\r\nEOF\r\n*EOF\r\n", ImportKind::Deva, false), "[*EOF2] [EOF]");
}

} // namespace
} // namespace strovel::test
