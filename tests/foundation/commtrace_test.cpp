/*
 * Tests the communication trace: a ring of text entries, the time read from each entry, and the
 * dump file written from the ring. The ring and its write index are globals, so CreateDebugLog has
 * to come before entries are added, and the fixture drops the ring after each test. An end marker
 * follows the newest entry and separates it from the oldest. The dump reads the entries out up to
 * that marker, filtered by time or by kind, and writes them below a header.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/commtrace.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

class CommTraceTest : public test::FolderTest {
protected:
    ~CommTraceTest() override {
        // Without this, the next test would start with the ring and the write position of the one
        // before.
        gaDebugLog.reset();
        glDebugLogIndex = 0;
    }
};

// A broadcast entry as the packet reader writes it.
const QString kBroadcast = "< 45,296.17 Loop: 3\r\n"
                           "02320F00BB 0101 0000000000 00000000 000000000000000000 0000000000 00000000 "
                           "00000000000000 000000 00000000 00000000 7C";

} // namespace

// The marker always takes up one slot, so a ring of 4 holds at most 3 entries.
TEST_F(CommTraceTest, RingKeepsCapacityLessOneEntriesBeforeTheMarker) {
    CreateDebugLog(4);
    AddToDebugBuffer("a");
    EXPECT_EQ(*gaDebugLog, std::vector<QString>({"a", gsDEBUG_LOG_EOF, "", ""}));
    EXPECT_EQ(glDebugLogIndex, 1);
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 1/4");
    // The entries b and c fill slots 1 and 2 and push the marker to slot 3. Then d takes slot 3
    // and the marker wraps to slot 0, where it overwrites a, the oldest entry.
    for (const char* text : {"b", "c", "d"})
        AddToDebugBuffer(text);
    EXPECT_EQ(*gaDebugLog, std::vector<QString>({gsDEBUG_LOG_EOF, "b", "c", "d"}));
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 3/4");

    // Flushing empties the slots but keeps the capacity; the marker goes too.
    FlushDebugLog();
    EXPECT_EQ(*gaDebugLog, std::vector<QString>(4));
    EXPECT_EQ(glDebugLogIndex, 0);

    // A ring without slots, like no ring at all further down, drops the entry silently instead of
    // failing.
    CreateDebugLog(0);
    AddToDebugBuffer("lost");
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 0/0");
    EXPECT_EQ(FirstDebugLogTime(), 0);
    gaDebugLog.reset();
    EXPECT_NO_THROW(AddToDebugBuffer("no ring"));
}

TEST_F(CommTraceTest, EntriesCarryTheirTimeReference) {
    // The time is rounded to whole seconds, with 0 for entries that carry none. A time that rounds
    // to 0, such as 0.20, cannot be told from a missing one.
    struct Case {
        const char* entry;
        int32_t time;
    } cases[] = {
        {"> 45,296.17   02 32 0F", 45296},
        {"> 45,296.50   02", 45296}, // halves go to the even second
        {"> 45,297.50   02", 45298},
        {"< 999.50 Loop: 3", 1000},
        {"* 45,296.17 Change to Select", 45296},
        {"[Frm Err] ", 0},
        {"****** EOF ******", 0},
        {" BAD CKSUM ", 0},
        {"> 0.20 x", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugLogEntryTime(c.entry), c.time) << c.entry;
    // 12 hours, 34 minutes and 56 seconds are 43,200 + 2,040 + 56 = 45,296 seconds since midnight.
    // The next case gives 999 seconds, which stays below the first thousands separator.
    EXPECT_EQ(CommLogTimeField(QTime(12, 34, 56, 170)), "45,296.17");
    EXPECT_EQ(CommLogTimeField(QTime(0, 16, 39, 500)), "999.50");

    CreateDebugLog(5);
    // This entry has no time of its own, so the search goes on to the next one and finds 100.
    AddToDebugBuffer("[EvCTS] ");
    AddToDebugBuffer("> 100.00   01");
    AddToDebugBuffer("> 200.00   01");
    EXPECT_EQ(FirstDebugLogTime(), 100);
}

TEST_F(CommTraceTest, DumpFileMatchesTheGoldenFile) {
    CreateDebugLog(8);
    for (const QString& entry : {QString("[Frm Err] "), QString("> 45,290.00   01 05 A0 ... Select"), kBroadcast,
                                 QString("   "), QString("* 45,297.00 Change to Broadcast")})
        AddToDebugBuffer(entry);
    CommDumpOptions options;
    // The clock and the version are fixed, because both would otherwise differ from the golden
    // file on another day or build.
    options.now = QDateTime(QDate(2011, 4, 27), QTime(14, 3, 27));
    options.version = "3.2.9";
    const QString path = folders.programFile("capture.txt");
    WriteCommDump(path, options);
    QFile written(path), golden(test::TestDataPath("commdump_verbose.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The short date depends on the locale, so the golden file holds a placeholder that is filled
    // in here in the current form.
    expected.replace("@DATE@", QDate(2011, 4, 27).toString(vb::ShortDateQtPattern()).toLatin1());
    EXPECT_EQ(QString::fromLatin1(written.readAll()), QString::fromLatin1(expected));
}

TEST_F(CommTraceTest, DumpChoosesEntries) {
    CreateDebugLog(8);
    for (const QString& entry : {QString("[Frm Err] "), QString("> 45,290.00   01 05 A0"), kBroadcast,
                                 QString("* 45,297.00 Change to Broadcast")})
        AddToDebugBuffer(entry);
    CommDumpOptions options;
    options.verbose = false;
    EXPECT_EQ(CommDumpHeader(options).size(), 3u);
    EXPECT_EQ(CommDumpHeader(options)[1].size(), 117);
    EXPECT_EQ(CommDumpHeader(options)[2].size(), 117);

    // From a start time on: entries before the first reference at or after it are left out.
    options.dumpAll = false;
    // The broadcast entry at 45,296.17 rounds to 45296 and is the first to qualify. From there on
    // everything is kept, the end marker included.
    options.startTime = 45296;
    EXPECT_EQ(CommDumpEntries(options),
              std::vector<QString>({kBroadcast, "* 45,297.00 Change to Broadcast", gsDEBUG_LOG_EOF}));
    // Hiding data-log packets drops the broadcast entry but keeps the sent message.
    options.dumpAll = true;
    options.hideDataLog = true;
    EXPECT_EQ(CommDumpEntries(options), std::vector<QString>({"[Frm Err] ", "> 45,290.00   01 05 A0",
                                                              "* 45,297.00 Change to Broadcast", gsDEBUG_LOG_EOF}));
    // A just-flushed ring dumps nothing but the header.
    FlushDebugLog();
    EXPECT_TRUE(CommDumpEntries(options).empty());
}

// The dump is written in the code page that CharToHex reads texts in: Windows-1252, whose bytes 0x80 to 0x9F
// are printable characters (Latin-1 has control codes there).
TEST_F(CommTraceTest, DumpWritesTheWindowsCodePage) {
    // The two arrays run in parallel: the character at one position must be written as the byte at
    // the same position. The five bytes 81, 8D, 8F, 90 and 9D are left out, as Windows-1252
    // assigns them no printable character.
    const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                             0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    const unsigned char bytes[] = {0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8E, 0x91,
                                   0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9E, 0x9F};
    QString entry = "* 45,297.00 ";
    QByteArray expected = entry.toLatin1();
    for (size_t i = 0; i < std::size(high); ++i) {
        entry += QChar(high[i]);
        expected += char(bytes[i]);
    }
    entry += QString(QChar(0xE9)) + QChar(0x4E00); // Latin-1 as it is; outside the code page "?"
    expected += "\xE9?\r\n";
    CreateDebugLog(4);
    AddToDebugBuffer(entry);
    const QString path = folders.programFile("capture.txt");
    WriteCommDump(path, CommDumpOptions());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Looks for the line inside the file, since the header comes before it.
    EXPECT_TRUE(written.readAll().contains(expected));
}

// The folder does not exist, and the write must report that as an error instead of losing the dump
// silently.
TEST_F(CommTraceTest, DumpToAnUnwritablePathRaises) {
    CreateDebugLog(2);
    EXPECT_THROW(WriteCommDump(folders.programFile("no/such/capture.txt"), CommDumpOptions()), StrovelError);
}
