// The FTL files field by field, from the layouts of the four versions: header, roll record and event record.

#include "reports_fixture.h"

#include "reports/export_file.h"
#include "reports/ftl_export.h"

namespace strovel::test {
namespace {


class FtlTest : public ReportsTest {
protected:
    FtlTest() {
        AddRoll("12", "Day one");
        // A tag placeholder first: the roll record and the first event record come from the row after it.
        AddEvent({{"VT Roll", "12"}, {"Event Number", 1}, {"Comments", "Dummy Placeholder"}});
        // Several values do not go out as stored. The 100-character comment fills positions 211 to
        // 290, so 80 characters remain; "12ABCDEF" ends as 12ABCD in the last six columns of 2.0;
        // " CD345" with "0124+00" becomes CD34012400, trimmed, cut to four and without the plus
        // sign; the duration loses its hours and prints as 00:05:12.
        AddEvent({{"VT Roll", "12"},
                  {"Event Number", 12},
                  {"Camera Roll", "C1"},
                  {"Sound Roll", "S9"},
                  {"Production Date", QDateTime(QDate(2026, 3, 9), {})},
                  {"Scene", "12A"},
                  {"Take", "3"},
                  {"Video TC In", "01:00:00:08"},
                  {"Video TC Out", "01:00:01:00"},
                  {"Video Duration", "00:00:05:12"},
                  {"audio tc In", "10:00:00:00"},
                  {"Video TC Drop", true},
                  {"KeyKode In Prefix", "KU123456"},
                  {"KeyKode In", "1234+05"},
                  {"Perf In", "3"},
                  {"Perf Out", "1"},
                  {"Ink Prefix In", "AB12"},
                  {"Ink In", "0123+07"},
                  {"Ink Prefix Out", " CD345"},
                  {"Ink out", "0124+00"},
                  {"Pulldown In", "A"},
                  {"Pulldown Out", "B"},
                  {"Footage", "12+05"},
                  {"Film Gauge", "35 mm 4 perf"},
                  {"Film Rate", "24 frames per second (60i)"},
                  {"Scene Description", QString::fromUtf8("A dog café")},
                  {"Comments", QString(100, 'x')},
                  {"Print Date", QDateTime(QDate(2026, 3, 10), {})},
                  {"Load", 3.0},
                  {"Video Frames", 40},
                  {"Lab Roll", "L1"},
                  {"Daily Roll", "D100"},
                  {"Slate", "12ABCDEF"}});
        // Nearly empty: missing values must leave blank columns and keep the line's full length,
        // which EveryLineKeepsItsLength checks on lines[3].
        AddEvent({{"VT Roll", "12"}, {"Event Number", 13}, {"Video TC In", "01:00:02:00"}});
    }
    // The default mode text is five characters wide, with its trailing blank, and lands at
    // position 192 of the roll record.
    QStringList Lines(FtlVersion version, const QString& videoMode = "NTSC ") {
        // With this order the placeholder is met first, and WriteFtl has to pass over it to find
        // the roll's first event.
        dao::Recordset events =
            gdbProject.OpenRecordset("SELECT * FROM Events ORDER BY [Event ID]", dao::dbOpenDynaset);
        QStringList lines;
        // The sink writes to a local by reference, so it is valid only while this call runs.
        WriteFtl(version, events, videoMode, [&](const QString& line) { lines << line; });
        return lines;
    }
};

struct Field {
    FtlVersion version;
    int line; // 1 header, 2 roll record, 3 the first event record
    // Counts from 1, while QString::mid counts from 0; the test subtracts the one.
    int position;
    // UTF-8. Its length is also the width compared, so trailing blanks are part of the check.
    const char* text;
};

// The layouts' labels, values and literal texts at their positions.
const Field kFields[] = {
    // Header labels, every version.
    {FtlVersion::V10, 1, 1, "Record#  EVENT CAMROLL SOUNDROLL DOP"},
    {FtlVersion::V10, 1, 43, "SCENE  TAKE VTTC_IN     VTTC_OUT    DURATION NAGRA_IN"},
    {FtlVersion::V10, 1, 100, "VTTC_DROP NAGRA_DROP KEYIN"},
    {FtlVersion::V10, 1, 136, "KEYOUT         PULLIN PULLOUT FOOTAGE  DESCRIPT "},
    {FtlVersion::V10, 1, 211, "COMMENTS "},
    {FtlVersion::V10, 1, 292, "PRINTED  LOAD LOADED   DUR_FRAMES"},
    {FtlVersion::V11, 1, 315, "DUR_FRAMES PERFIN PERFOUT"},
    {FtlVersion::V11Ink, 1, 121, "KEYIN          KEYOUT"},
    {FtlVersion::V11Ink, 1, 326, "PERFIN PERFOUT"},
    {FtlVersion::V20, 1, 326, "PERFIN PERFOUT INK_IN       INK_OUT      LABROLL DLYROLL  SLATE "},
    // Roll records.
    {FtlVersion::V10, 2, 1, "      1      0                   04/28/92             "},
    {FtlVersion::V10, 2, 55, "                                                   .F.        .F.    "},
    {FtlVersion::V10, 2, 166, "    0+00 35mm 4P    24    NTSC               VTRoll00012 TDate03/09/26 XferOpAnn"},
    {FtlVersion::V10, 2, 263, " AsstEdO'Brien              "},
    {FtlVersion::V10, 2, 291, "   /  /          /  /   0         "},
    {FtlVersion::V11, 2, 1, "      1      0 1.10    1.10      07/28/94 "},
    {FtlVersion::V11, 2, 211, "VTRoll00012"},
    {FtlVersion::V11, 2, 315, "0                        "},
    {FtlVersion::V11Ink, 2, 1, "      1      0         1.10      07/28/94 "},
    {FtlVersion::V20, 2, 1, "      1      0 2.0     2.0       09/14/95 "},
    {FtlVersion::V20, 2, 192, "NTSC               VTR     12  TDate03/09/26"},
    // Event records: record 2 holds the row after the placeholder.
    {FtlVersion::V10, 3, 1, "      2     12 C1      S9        03/09/26 12A    3    "},
    {FtlVersion::V10, 3, 55, "01:00:00:08 01:00:01:00 00:05:12 10:00:00:00       .T.        .F. "},
    {FtlVersion::V10, 3, 121, "KU123456123405                "},
    {FtlVersion::V10, 3, 151, "A      B          12+05 "},
    {FtlVersion::V10, 3, 175, "A dog caf"},
    {FtlVersion::V10, 3, 185, "                          xxxxx"},
    {FtlVersion::V10, 3, 286, "xxxxx 03/10/26    3          40         "},
    {FtlVersion::V11, 3, 121, "KU123456123405"},
    {FtlVersion::V11, 3, 315, "40         3      1      "},
    {FtlVersion::V11Ink, 3, 121, "    AB12012307     CD34012400 "},
    {FtlVersion::V11Ink, 3, 326, "3      1      "},
    {FtlVersion::V20, 3, 121, "KU123456123405 "},
    {FtlVersion::V20, 3, 326, "3      1         AB12012307   CD34012400 L1      D100     12ABCD"},
};

// V20 is the fall-through, so a new version would be labelled "2.0" until it gets its own branch.
const char* Name(FtlVersion v) {
    return v == FtlVersion::V10 ? "1.0" : v == FtlVersion::V11 ? "1.1" : v == FtlVersion::V11Ink ? "1.1 ink" : "2.0";
}

// Each entry runs an export of its own. A wrong text is reported and the loop goes on; a missing
// line ends the test.
TEST_F(FtlTest, FieldsStandWhereTheLayoutsPutThem) {
    for (const Field& f : kFields) {
        SCOPED_TRACE(std::string(Name(f.version)) + " line " + std::to_string(f.line) + " at " +
                     std::to_string(f.position));
        const QStringList lines = Lines(f.version);
        ASSERT_GE(lines.size(), f.line);
        const QString text = QString::fromUtf8(f.text);
        // mid returns what is left when a line is too short, so that case fails as a mismatch.
        EXPECT_EQ(lines[f.line - 1].mid(f.position - 1, text.size()).toStdString(), text.toStdString());
    }
}

TEST_F(FtlTest, EveryLineKeepsItsLength) {
    // The widths include trailing blanks. A 1.0 event record is one character longer than its
    // header and roll record, 325 against 324; in the other versions the three agree.
    const struct {
        FtlVersion version;
        int header, roll, event;
    } lengths[] = {{FtlVersion::V10, 324, 324, 325},
                   {FtlVersion::V11, 339, 339, 339},
                   {FtlVersion::V11Ink, 339, 339, 339},
                   {FtlVersion::V20, 389, 389, 389}};
    for (const auto& l : lengths) {
        SCOPED_TRACE(Name(l.version));
        const QStringList lines = Lines(l.version, "");
        ASSERT_EQ(lines.size(), 4) << "header, roll record, two events: the placeholder gets no line";
        EXPECT_EQ(lines[0].size(), l.header);
        EXPECT_EQ(lines[1].size(), l.roll);
        EXPECT_EQ(lines[2].size(), l.event);
        EXPECT_EQ(lines[3].size(), l.event);
        EXPECT_EQ(lines[3].left(14), "      3     13") << "record numbers follow without a gap";
        // Positions 192 to 196, where the mode text goes; an empty text must not shift the columns
        // after it.
        EXPECT_EQ(lines[1].mid(191, 5), "     ") << "no video mode gives blanks";
    }
}

// Frames are scaled by 30/24: 08 becomes 10 and 16 becomes 20. Frame 01 would give 1.25, so it
// raises the message, and the export still writes its record.
TEST_F(FtlTest, TwentyFourFrameCodesGoOutAtThirty) {
    SetVideo("1080p/24", 24);
    gdbProject.Execute("UPDATE Events SET [Video Duration] = '00:00:05:16' WHERE [Event Number] = 12");
    gdbProject.Execute("UPDATE Events SET [Video TC In] = '01:00:02:01' WHERE [Event Number] = 13");
    // Queued before the export, because the message appears while Lines is running.
    prompts.answerMsgDialog("OK", "01:00:02:01 not an A frame, can not convert to output video rate.");
    const QStringList lines = Lines(FtlVersion::V10);
    EXPECT_EQ(lines[2].mid(54, 11), "01:00:00:10");
    EXPECT_EQ(lines[2].mid(78, 8), "00:05:20");
    EXPECT_EQ(lines[3].mid(54, 11), QString(11, ' ')) << "a code off an A frame leaves its column blank";
}

TEST_F(FtlTest, RollOfPlaceholdersOnlyGivesHeaderAndBlankRollRecord) {
    // Event number 1 is the placeholder, so the recordset is not empty but holds no row to fill
    // the roll record from.
    gdbProject.Execute("DELETE FROM Events WHERE [Event Number] > 1");
    for (FtlVersion v : {FtlVersion::V10, FtlVersion::V20}) {
        const QStringList lines = Lines(v);
        ASSERT_EQ(lines.size(), 2);
        // Positions 175 to 190 hold the film gauge and rate, which come from an event row.
        EXPECT_EQ(lines[1].mid(174, 16), QString(16, ' '));
        EXPECT_EQ(lines[1].mid(210, 11), v == FtlVersion::V10 ? "VTRoll     " : "VTR        ");
        // The label stays, and eight blanks stand for the date, as wide as 03/09/26.
        EXPECT_EQ(lines[1].mid(222, 13), "TDate        ");
    }
}

TEST_F(FtlTest, FileIsWindows1252WithCrLfAndMatchesItsGoldenFile) {
    const struct {
        FtlVersion version;
        const char* golden;
    } files[] = {{FtlVersion::V10, "reports/roll12_v10.FTL"},
                 {FtlVersion::V11, "reports/roll12_v11.FTL"},
                 {FtlVersion::V11Ink, "reports/roll12_v11ink.FTL"},
                 {FtlVersion::V20, "reports/roll12_v20.FTL"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.golden);
        const QString path = folders.programFile("out.FTL");
        {
            // The block ends this object's life before the bytes are read; Close is asserted
            // because a failed write would make the comparisons below meaningless.
            ExportFile file(path);
            dao::Recordset events =
                gdbProject.OpenRecordset("SELECT * FROM Events ORDER BY [Event ID]", dao::dbOpenDynaset);
            WriteFtl(f.version, events, "NTSC ", [&](const QString& line) { file.WriteLine(line); });
            ASSERT_TRUE(file.Close());
        }
        const QByteArray bytes = FileBytesOf(path);
        // Header, roll record and two events make four lines.
        EXPECT_EQ(bytes.count("\r\n"), 4);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // The accented letter is the single byte E9 here; as UTF-8 it would be C3 A9 and push the
        // later columns one byte to the right.
        EXPECT_TRUE(bytes.contains("A dog caf\xE9")) << "the file is Windows-1252";
        EXPECT_EQ(bytes, FileBytesOf(TestDataPath(f.golden)));
    }
}

} // namespace
} // namespace strovel::test
