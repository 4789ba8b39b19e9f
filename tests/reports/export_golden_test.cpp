// One roll written in every editing-system format and compared byte for byte with files composed by hand
// from the formats' record tables; the readers then read each file back against the events.

#include <QFile>

#include "reports/export_fixture.h"
#include "reports/export_readers.h"
#include "support/scoped_locale.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// The last character is not in Windows-1252, so the files must hold "?" in its place; the ALE test
// checks this on its first row.
const QString kComment = QString::fromUtf8("Caf\u00e9 \u20ac \u4e2d");

// Puts eight events on VT01: two tag placeholders, then six real ones numbered 3 to 8 that differ
// in gauge, ink, colour decision, drop frame and sound. Each format's test writes the same roll,
// so any changed value here calls for new golden files in all four formats.
class GoldenExportTest : public ExportTest {
protected:
    // The base constructor has already opened the databases and made the roll, so events can be
    // added at once. The order of the calls is free, since OpenRoll sorts by Event Number, but the
    // numbers decide the order in the files.
    GoldenExportTest() {
        // Two tag placeholders first: one marked "Dummy", one without video codes.
        AddEvent({{"Event Number", 1},
                  {"Comments", "Dummy 1A2B0001"},
                  {"Video TC In", "00:59:00:00"},
                  {"Video TC Out", "00:59:01:00"},
                  {"Film Gauge", "16 mm 20 frm/key"},
                  {"Film Rate", "30 frames per second (60i)"}});
        // Recognised by its missing video codes; its scene "X" must not turn up in any file.
        AddEvent({{"Event Number", 2}, {"Film Gauge", "35 mm 3 perf"}, {"Scene", "X"}});
        // Defaults for the real events. An event that names one of these fields keeps its own
        // value: event 4 has Perf In 2 and Pulldown In BB, while event 6 changes only the
        // pulldown.
        const QVariantMap common{{"Film Rate", "24 frames per second (24P)"}, {"Perf In", "1"}, {"Pulldown In", "AA"}};
        // Takes the map by value because it fills in the missing defaults. In the events below,
        // video codes in and out all fall on frames divisible by 4, for example :08, :12 and :20.
        // Any other frame cannot be converted from 24 to 30 and would raise a message, and the
        // tests require that none is asked. Durations and frame counts must agree too: 00:00:04:08
        // is 4 x 24 + 8 = 104.
        const auto add = [&](QVariantMap fields) {
            for (auto it = common.cbegin(); it != common.cend(); ++it)
                if (!fields.contains(it.key())) fields[it.key()] = it.value();
            // Audio codes are stored at 30 frames already, unlike the video codes at 24. Event 3
            // lasts 4 seconds and 8 video frames, which is 4 seconds and 10 audio frames, so its
            // sound ends at 10:00:04:10.
            AddEvent(fields);
        };
        // 35 mm 4 perf with KeyKode and ink and a whole colour decision.
        add({{"Event Number", 3},          {"Video TC In", "01:00:00:00"},  {"Video TC Out", "01:00:04:08"},
             {"Video Duration", "00:00:04:08"}, {"Video Frames", 104},      {"Video UB In", "01020304"},
             {"audio tc In", "10:00:00:00"}, {"audio tc out", "10:00:04:10"}, {"Audio Tracks", "12"},
             {"ABS Frames In", 1600},      {"ABS Frames Out", 1704},        {"KeyKode In Prefix", "KU123456"},
             {"KeyKode In", "0100+00"},    {"KeyKode Out Prefix", "KU123456"}, {"KeyKode out", "0106+08"},
             {"Ink Prefix In", "AB12"},    {"Ink In", "0050+00"},           {"Ink Prefix Out", "AB12"},
             {"Ink out", "0056+08"},       {"Footage", "0100+00"},          {"Film Gauge", "35 mm 4 perf"},
             {"Daily Roll", "D1"},         {"Lab Roll", "L1"},              {"Camera Roll", "A001"},
             {"Sound Roll", "S01"},        {"Scene", "12"},                 {"Take", "3"},
             {"Slate", "7"},               {"Scene Description", "Exterior, day"}, {"Production Date", "2004-12-05"},
             {"Comments", kComment},       {"Red Slope", "1.0"},            {"Green Slope", "1.1"},
             {"Blue Slope", "1.2"},        {"Red Offset", "0.0123"},        {"Green Offset", "-0.05"},
             {"Blue Offset", "0"},         {"Red Power", "1.0"},            {"Green Power", "1.0"},
             {"Blue Power", "1.0"},        {"Saturation", "1.0"}});
        // 35 mm 3 perf on perf 2, no ink, no colour decision.
        add({{"Event Number", 4},          {"Video TC In", "01:00:10:00"},  {"Video TC Out", "01:00:12:04"},
             {"Video Duration", "00:00:02:04"}, {"Video Frames", 52},       {"Video UB In", "05060708"},
             {"audio tc In", "10:00:10:00"}, {"audio tc out", "10:00:12:05"}, {"Audio Tracks", "1234"},
             {"ABS Frames In", 2000},      {"ABS Frames Out", 2052},        {"KeyKode In Prefix", "KU123457"},
             {"KeyKode In", "0125+10"},    {"KeyKode Out Prefix", "KU123457"}, {"KeyKode out", "0128+14"},
             {"Perf In", "2"},             {"Pulldown In", "BB"},           {"Footage", "0125+10"},
             {"Film Gauge", "35 mm 3 perf"}, {"Daily Roll", "D1"},          {"Lab Roll", "L1"},
             {"Camera Roll", "A002"},      {"Sound Roll", "S01"},           {"Scene", "13"},
             {"Take", "1"},                {"Scene Description", "Interior"}, {"Production Date", "2004-12-05"}});
        // 35 mm 2 perf, drop frame video and audio.
        add({{"Event Number", 5},          {"Video TC In", "01;00;20;08"},  {"Video TC Out", "01;00;22;12"},
             {"Video Duration", "00;00;02;04"}, {"Video Frames", 52},       {"Video TC Drop", true},
             {"Video UB In", "09101112"},  {"audio tc In", "10;00;20;00"},  {"audio tc out", "10;00;22;02"},
             {"Audio TC Drop", true},      {"Audio Tracks", "1"},           {"ABS Frames In", 1000},
             {"ABS Frames Out", 1240},     {"KeyKode In Prefix", "KU123458"}, {"KeyKode In", "0200+04"},
             {"KeyKode Out Prefix", "KU123458"}, {"KeyKode out", "0215+04"}, {"Footage", "0062+08"},
             {"Film Gauge", "35 mm 2 perf"}, {"Daily Roll", "D1"},          {"Lab Roll", "L2"},
             {"Camera Roll", "A003"},      {"Sound Roll", "S02"},           {"Scene", "14"},
             {"Take", "2"},                {"Scene Description", "Car"},    {"Production Date", "2004-12-06"}});
        // 16 mm, 20 frames a key, with only a saturation.
        add({{"Event Number", 6},          {"Video TC In", "01:00:30:12"},  {"Video TC Out", "01:00:31:16"},
             {"Video Duration", "00:00:01:04"}, {"Video Frames", 28},       {"Video UB In", "13141516"},
             {"audio tc In", "10:00:30:00"}, {"audio tc out", "10:00:31:05"}, {"Audio Tracks", "12"},
             {"ABS Frames In", 3000},      {"ABS Frames Out", 3028},        {"KeyKode In Prefix", "KJ220011"},
             {"KeyKode In", "0010+05"},    {"KeyKode Out Prefix", "KJ220011"}, {"KeyKode out", "0011+13"},
             {"Pulldown In", "CD"},        {"Footage", "0010+05"},          {"Film Gauge", "16 mm 20 frm/key"},
             {"Daily Roll", "D2"},         {"Lab Roll", "L3"},              {"Camera Roll", "B001"},
             {"Sound Roll", "S02"},        {"Scene", "15"},                 {"Take", "1"},
             {"Scene Description", "Street"}, {"Production Date", "2004-12-06"}, {"Saturation", "0.9"}});
        // A WILD event with KeyKode: sound only, no film record.
        add({{"Event Number", 7},          {"Video TC In", "01:00:40:16"},  {"Video TC Out", "01:00:41:20"},
             {"Video Duration", "00:00:01:04"}, {"Video Frames", 28},       {"Video UB In", "17181920"},
             {"audio tc In", "10:00:40:00"}, {"audio tc out", "10:00:41:05"}, {"Audio Tracks", "12"},
             {"ABS Frames In", 4000},      {"ABS Frames Out", 4028},        {"KeyKode In Prefix", "KU123459"},
             {"KeyKode In", "0300+00"},    {"KeyKode Out Prefix", "KU123459"}, {"KeyKode out", "0301+12"},
             {"Footage", "0300+00"},       {"Film Gauge", "35 mm 4 perf"},  {"Daily Roll", "D2"},
             {"Camera Roll", "WILD"},      {"Sound Roll", "S03"},           {"Scene", "16"},
             {"Take", "1"},                {"Scene Description", "Ambience"}});
        // A MOS event with ink: picture only, no sound record.
        add({{"Event Number", 8},          {"Video TC In", "01:00:50:20"},  {"Video TC Out", "01:00:52:00"},
             {"Video Duration", "00:00:01:04"}, {"Video Frames", 28},       {"Video UB In", "21222320"},
             {"ABS Frames In", 5000},      {"ABS Frames Out", 5028},        {"KeyKode In Prefix", "KU123460"},
             {"KeyKode In", "0400+08"},    {"KeyKode Out Prefix", "KU123460"}, {"KeyKode out", "0402+04"},
             {"Ink Prefix In", "AB12"},    {"Ink In", "0090+00"},           {"Ink Prefix Out", "AB12"},
             {"Ink out", "0092+04"},       {"Footage", "0400+08"},          {"Film Gauge", "35 mm 4 perf"},
             {"Daily Roll", "D2"},         {"Lab Roll", "L4"},              {"Camera Roll", "A004"},
             {"Sound Roll", "MOS"},        {"Scene", "17"},                 {"Take", "4"},
             {"Scene Description", "Insert"}, {"Production Date", "2004-12-06"}});
    }

    // The marker makes a missing golden file show up as a difference on the first line, instead of
    // matching an export that came out empty.
    static QByteArray Golden(const QString& name) {
        QFile f(TestDataPath("exports/" + name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
    }

    // Compares line by line first, so that a difference names its line.
    static void ExpectSame(const QByteArray& written, const QByteArray& golden) {
        // Splitting at LF leaves the CR on each line, so a wrong line ending counts as a
        // difference too.
        const QList<QByteArray> a = written.split('\n'), b = golden.split('\n');
        // Runs only over the lines both files have; the size check after it catches lines missing
        // or added at the end.
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
        EXPECT_EQ(a.size(), b.size());
        // Compared as a plain bool, so a failure does not print both files whole. The lines above
        // have already named the differences.
        EXPECT_TRUE(written == golden);
    }

    // Set before this class's constructor body adds the events, and held through the export, so
    // that text which depends on the locale, such as dates and decimals, cannot vary with the
    // machine.
    ScopedLocale locale{"en_US"};
};

// Checks the bytes first, then their meaning through ReadAle, which shares no code with the
// writer. A slip made alike in the writer and the golden file can still be caught by the second
// step.
TEST_F(GoldenExportTest, Ale) {
    const QByteArray written = Export(kExportFormatALE);
    ExpectSame(written, Golden("roll.ale"));
    EXPECT_TRUE(prompts.asked().empty());

    const AleFile ale = ReadAle(written);
    // An assertion that stops the test, because the checks below index into what the reader found.
    ASSERT_TRUE(ale.error.isEmpty()) << ale.error.toStdString();
    EXPECT_EQ(ale.heading.value("TAPE"), QStringList{"VT01"});
    EXPECT_EQ(ale.heading.value("FIELD_DELIM").value(0), "TABS");
    EXPECT_EQ(ale.heading.value("FPS"), QStringList{"24"});
    ASSERT_EQ(ale.rows.size(), 6); // the tag placeholders are left out
    const char* scenes[] = {"12", "13", "14", "15", "16", "17"};
    // Row i holds event i + 3, since both placeholders are dropped.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ale.value(i, "Scene"), scenes[i]);
        EXPECT_EQ(ale.value(i, "Tape"), "VT01");
    }
    // Row 0 is event 3, whose comment has one character outside the code page.
    EXPECT_EQ(ale.value(0, "Comments"), "Caf\u00e9 \u20ac ?");
    // Event 7 has no picture, so only its two sound tracks are named, although it carries video
    // codes and KeyKode.
    EXPECT_EQ(ale.value(4, "Tracks"), "A1A2"); // WILD
    EXPECT_EQ(ale.value(5, "Tracks"), "V");    // MOS
    EXPECT_EQ(ale.value(5, "Sound TC"), "");
    // Event 4 has no colour decision. The column still gets its three bracket pairs, filled with
    // blanks, rather than an empty value.
    EXPECT_EQ(ale.value(1, "ASC_SOP"), "(  )(  )(  )");
}

// The first eight lines vary in their number of fields; from index 8 on, each line must have 26.
// Three of those come before the events, the last of them holding the column names, so event 3
// stands at index 11 and event n at index n + 8.
TEST_F(GoldenExportTest, Odb) {
    const QByteArray written = Export(kExportFormatODB);
    ExpectSame(written, Golden("roll.odb"));
    EXPECT_TRUE(prompts.asked().empty());

    const OdbFile odb = ReadOdb(written);
    ASSERT_TRUE(odb.error.isEmpty()) << odb.error.toStdString();
    ASSERT_EQ(odb.lines.size(), 8 + 3 + 6);
    for (qsizetype i = 8; i < odb.lines.size(); ++i)
        EXPECT_EQ(odb.lines[i].size(), 26) << "line " << i + 1;
    EXPECT_EQ(odb.lines[10][9], "start keycode");
    EXPECT_EQ(odb.lines[11][21], "12");                      // scene
    EXPECT_EQ(odb.lines[11][24], "Exterior, day");           // a comma inside a value stays
    // Event 5 starts at 01;00;20;08. Frame 8 of 24 becomes 10 of 30, and the stored semicolons are
    // replaced except for the last.
    EXPECT_EQ(odb.lines[13][2], "01:00:20;10");              // drop frame: ";" before the frames only
    EXPECT_EQ(odb.lines[15][5], "A1A2");                     // WILD
    EXPECT_EQ(odb.lines[16][5], "V");                        // MOS
}

TEST_F(GoldenExportTest, Flex1005And1007) {
    // Both versions share the checks below; only the golden file differs. The trace adds the file
    // name to each failure, which would otherwise not tell which version it came from.
    for (auto [format, name] : {std::pair{kExportFormatFLEx1005, "roll_1005.flex"},
                                std::pair{kExportFormatFLEx1007, "roll_1007.flex"}}) {
        SCOPED_TRACE(name);
        const QByteArray written = Export(format);
        ExpectSame(written, Golden(name));
        const FlexFile flex = ReadFlex(written);
        ASSERT_TRUE(flex.error.isEmpty()) << flex.error.toStdString();
        // Must stop on failure, as records are picked by index below. Records of one number keep
        // the order of the file, so the third 110 record belongs to event 5.
        ASSERT_EQ(flex.records("100").size(), 6);
        EXPECT_EQ(flex.lines[0].size(), 79);
        // Columns count from 1: the event number takes columns 10 to 13 and is right-aligned,
        // whereas the scene on the next line is left-aligned in eight places.
        EXPECT_EQ(FlexFile::field(flex.records("100")[0], 10, 4), "   3");
        EXPECT_EQ(FlexFile::field(flex.records("110")[2], 11, 8), "14      ");
        EXPECT_EQ(flex.records("400").size(), 5); // not for the MOS event
        // Only events 3 and 6 have a saturation, so the second 702 record is event 6's, with 0.9.
        EXPECT_EQ(flex.records("702")[1], "702 ASC_SAT 0.9   ");
        // The film records: none for the WILD event.
        EXPECT_EQ(flex.records("200").size() + flex.records("201").size(), 5u);
    }
    EXPECT_TRUE(prompts.asked().empty());
}

} // namespace
