// The editing-system writers' choices, one table per rule: ALE columns, ODB standard codes and sequence
// digits, FLEx video and film records and dates, fractional standards, off-A-frame codes and values that
// would break a record.

#include "reports/export_fixture.h"
#include "reports/export_readers.h"
#include "support/scoped_locale.h"

#include <QRegularExpression>

using namespace strovel;
using namespace strovel::test;

namespace {

// Builds a variant of an event. The base arrives by value, so the caller's map stays as it was; a
// key in both maps takes the changed value and a new key is added. Keys compare with case, so "Ink
// out" and "Ink Out" would be two entries. An invalid QVariant() does not remove the key: the
// entry stays in the map with no value, which is how the tests below describe an event that lacks
// a field.
QVariantMap With(QVariantMap base, const QVariantMap& changes) {
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        base[it.key()] = it.value();
    return base;
}

// Runs one export per table row and compares the whole column line, names and order together. The
// expected line is 21 fixed names, the row's extra columns and the two ASC columns, so the first
// row gives 21 + 1 + 2 = 24.
TEST_F(ExportTest, AleColumnLineFollowsTheRollAndTheSettings) {
    struct Case {
        const char* gauge;
        bool legacy;
        const char* standard;
        bool hdBox;
        const char* ubSource;
        int16_t audioRate;
        const char* extra; // the columns between Pullin and ASC_SOP
        const char* sound; // column 12
    };
    // The rows vary several settings at once. With "Time Code" as the user bits source and an
    // audio rate of 24, the HD box turns "Sound TC24" into "Auxiliary TC1" and "Aux TC 24" into
    // "Auxiliary TC2". At 1080i/60 "Aux TC 24" is expected without "TC 24", and the 1080p/23.98
    // row, with its source spelt "time code", expects "TC 24" alone.
    const Case cases[] = {
        {"35 mm 4 perf", false, "NTSC", false, "User Bits", 30, "Ink Number", "Sound TC"},
        {"35 mm 3 perf", false, "NTSC", false, "User Bits", 30, "Perf|Ink Number", "Sound TC"},
        {"35 mm 3 perf", true, "NTSC", false, "User Bits", 30, "Ink Number|Auxiliary Ink", "Sound TC"},
        {"16 mm 20 frm/key", false, "PAL", false, "User Bits", 25, "Ink Number", "Sound TC"},
        {"35 mm 2 perf", false, "NTSC", false, "User Bits", 30, "Ink Number|Auxiliary Ink", "Sound TC"},
        {"35 mm 4 perf", false, "1080p/24", false, "Time Code", 24, "Ink Number|TC 24|Aux TC 24", "Sound TC24"},
        {"35 mm 4 perf", false, "1080p/24", true, "Time Code", 24, "Ink Number|TC 24|Auxiliary TC2", "Auxiliary TC1"},
        {"35 mm 4 perf", false, "1080p/23.98", false, "time code", 30, "Ink Number|TC 24", "Sound TC"},
        {"35 mm 4 perf", false, "1080i/60", false, "Time Code", 30, "Ink Number|Aux TC 24", "Sound TC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.standard + " " + c.ubSource);
        // The event of the previous row has to go first, because the check further down expects
        // exactly one row in the export.
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(With(SyncEvent(1), {{"Film Gauge", c.gauge}}));
        // These globals and settings are read during the export, so all of them must be set before
        // Export runs. Each row sets the full group, which keeps a value from the row before from
        // leaking in.
        gbLegacyKeyKode = c.legacy;
        gsVideoStandard = c.standard;
        giAudioTCRate = c.audioRate;
        settings.hdVideoTC = c.hdBox;
        settings.videoUBSource = c.ubSource;
        const AleFile ale = ReadAle(Export(kExportFormatALE));
        // A fatal check: after a reader error the columns and rows mean nothing, so the test ends
        // here instead of going on to the remaining cases.
        ASSERT_TRUE(ale.error.isEmpty()) << ale.error.toStdString();
        // Splitting the extra text at "|" gives one list entry per column: "Perf|Ink Number" puts
        // two names between Pullin and ASC_SOP.
        const QStringList expected = QStringList{"Name", "Tracks", "Tape", "FPS", "Start", "End", "Duration",
                                                 "Labroll", "Camroll", "Dailyroll", "Shoot Date", c.sound,
                                                 "Soundroll", "Scene", "Take", "Slate", "Descript", "Comments",
                                                 "KN Start", "KN End", "Pullin"} +
                                     QString(c.extra).split('|') + QStringList{"ASC_SOP", "ASC_SAT"};
        EXPECT_EQ(ale.columns, expected);
        ASSERT_EQ(ale.rows.size(), 1);
        // Under legacy KeyKode or another gauge the KeyKode moves to Auxiliary Ink; a legacy 3-perf roll has
        // no Perf value either.
        const bool inInk = QString(c.extra).contains("Auxiliary Ink");
        // The expected cell is derived from the row's own column list, so a new table row needs no
        // separate KeyKode expectation. The 2 perf row lists Auxiliary Ink, for example, so its KN
        // Start must be empty and the code must turn up in the ink column.
        EXPECT_EQ(ale.value(0, "KN Start"), inInk ? "" : "KU123456-0100+00");
        if (inInk) {
            EXPECT_EQ(ale.value(0, "Auxiliary Ink"), "KU123456-0100+00");
        }
    }
}

// Covers a gauge that the heading describes through another one: 8 perf is named in brackets
// behind 4 perf. The event is then changed in place for the second half, so both exports read the
// same single row.
TEST_F(ExportTest, AleOtherGaugeAndLegacyKeyKode) {
    AddEvent(With(SyncEvent(1), {{"Film Gauge", "35 mm 8 perf"}}));
    gbLegacyKeyKode = true;
    // The digit moves the dash in the edge code. With 6 it stands after the sixth character, so
    // KU123456 and 0100+00 are written KU1234-560100+00, with no dash left between prefix and
    // footage.
    settings.edgeStyleDigit = 6;
    const AleFile ale = ReadAle(Export(kExportFormatALE));
    EXPECT_EQ(ale.heading.value("FILM_FORMAT"), QStringList{"35 mm,4 perf (35 mm,8 perf)"});
    EXPECT_EQ(ale.value(0, "Auxiliary Ink"), "KU1234-560100+00");

    // A gauge the system database does not know: no FILM_FORMAT line at all.
    gdbProject.Execute("UPDATE [Events] SET [Film Gauge] = '16 mm'");
    EXPECT_FALSE(ReadAle(Export(kExportFormatALE)).heading.contains("FILM_FORMAT"));
}

// Sends the same two awkward values through all three formats, because a raw line break would
// split a record in each of them and a raw tab would shift the ALE columns.
TEST_F(ExportTest, LineBreaksAndTabsInsideValuesBecomeBlanks) {
    AddEvent(With(SyncEvent(1), {{"Comments", "one\ttwo\r\nthree"}, {"Scene Description", "a\nb"}}));
    const AleFile ale = ReadAle(Export(kExportFormatALE));
    ASSERT_TRUE(ale.error.isEmpty()) << ale.error.toStdString();
    // Characters are replaced one for one: the tab gives one blank and the CR LF pair gives two,
    // hence the double blank before "three".
    EXPECT_EQ(ale.value(0, "Comments"), "one two  three");
    EXPECT_EQ(ale.value(0, "Descript"), "a b");

    const OdbFile odb = ReadOdb(Export(kExportFormatODB));
    ASSERT_TRUE(odb.error.isEmpty()) << odb.error.toStdString();
    // ODB differs from ALE in one point: the tab stays in the value and just the CR and LF turn
    // into blanks.
    EXPECT_EQ(odb.lines.last()[25], "one\ttwo  three");

    const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1005));
    ASSERT_TRUE(flex.error.isEmpty()) << flex.error.toStdString();
    // The field is four columns wide. "a\nb" becomes the three characters "a b", and one blank of
    // padding fills the rest.
    EXPECT_EQ(FlexFile::field(flex.records("120").value(0), 11, 4), "a b ");
}

// Checks the standard code in both places where the ODB file carries it, the label line and the
// event line, together with the sequence digit worked out from the start code.
TEST_F(ExportTest, OdbStandardCodesAndSequenceDigits) {
    struct Case {
        bool hdBox;
        int16_t frameRate, tcRate;
        bool drop;
        const char* in;
        const char* code;
        const char* sequence;
    };
    // Four frames at 24 are five at 30, so 01:00:00:04 becomes 01:00:00:05, which is 3600 × 30 + 5
    // = 108005 frames. Drop frame skips 108 numbers in the first hour, which leaves 107897; the
    // remainder of 2 when divided by 5 gives digit 3, the distance to the next multiple of 5. The
    // HD box row accepts frame 05, which is no multiple of 4, because the stored code is exported
    // without conversion.
    const Case cases[] = {
        {false, 24, 30, false, "01:00:00:04", "N", "0"},   // 30 frames: 108005, a multiple of 5
        {false, 24, 30, true, "01;00;00;04", "ND", "3"},   // drop frame: 107897 leaves 2
        {true, 24, 30, false, "01:00:00:05", "P24", "0"},  // stored codes, sequence 0
        {false, 25, 25, false, "01:00:00:05", "P", "0"},
        {true, 30, 30, true, "01;00;00;05", "ND", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " " + c.code);
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(With(SyncEvent(1), {{"Video TC In", c.in}, {"Video TC Drop", c.drop}}));
        giVideoFrameRate = c.frameRate;
        giVideoTCRate = c.tcRate;
        settings.hdVideoTC = c.hdBox;
        const OdbFile odb = ReadOdb(Export(kExportFormatODB));
        ASSERT_TRUE(odb.error.isEmpty()) << odb.error.toStdString();
        // A file without events has 11 lines, as the placeholder test at the end shows, so one
        // event makes 12 and its line is index 11. The fatal check protects the indexing below.
        ASSERT_EQ(odb.lines.size(), 12);
        EXPECT_EQ(odb.lines[3][0], QString("label_std:") + c.code);
        EXPECT_EQ(odb.lines[11][7], c.code);
        EXPECT_EQ(odb.lines[11][4], c.sequence);
    }
}

// Checks which 300 and 301 records appear and in what order, depending on the FLEx version, the HD
// resolution, the HD box and the user bits source.
TEST_F(ExportTest, FlexVideoRecords) {
    struct Case {
        int version;
        bool hdResolution, hdBox;
        const char* ubSource;
        const char* records; // the labels of the video records, in order
    };
    // Version 1007 pairs each 300 with a 301, while 1005 writes the 300 alone. HDSRC needs "Time
    // Code" as the source; with "User Bits" it drops out. For 1007 with HD resolution, the box
    // decides whether the NTSC pair follows, and the box without HD resolution gives no video
    // record at all.
    const Case cases[] = {
        {1005, true, false, "Time Code", "300 NTSC "},
        {1005, false, true, "Time Code", "300 1080 |300 HDSRC"},
        {1005, false, true, "User Bits", "300 1080 "},
        {1007, true, true, "Time Code", "300 1080 |301 Vid Std 1080|300 HDSRC|301 Vid Std 1080"},
        {1007, true, false, "User Bits", "300 1080 |301 Vid Std 1080|300 NTSC |301 Vid Std NTSC"},
        {1007, true, false, "Time Code",
         "300 1080 |301 Vid Std 1080|300 HDSRC|301 Vid Std 1080|300 NTSC |301 Vid Std NTSC"},
        {1007, false, true, "Time Code", ""},
        {1007, false, false, "Time Code", "300 NTSC |301 Vid Std NTSC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 hd %2 box %3 %4").arg(c.version).arg(c.hdResolution).arg(c.hdBox).arg(c.ubSource)
                         .toStdString());
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(SyncEvent(1));
        gbHDResolution = c.hdResolution;
        settings.hdVideoTC = c.hdBox;
        // The standard text is five characters wide, its trailing blank included. It has to match
        // the box, since the expected labels name 1080 with the box ticked and NTSC without it.
        settings.videoStd = c.hdBox ? "1080 " : "NTSC ";
        settings.videoUBSource = c.ubSource;
        const FlexFile flex = ReadFlex(Export(c.version == 1005 ? kExportFormatFLEx1005 : kExportFormatFLEx1007));
        ASSERT_TRUE(flex.error.isEmpty()) << flex.error.toStdString();
        QStringList labels;
        // Cuts each record down to its label: 9 characters for a 300, such as "300 NTSC " with its
        // blank, and 16 for a 301, such as "301 Vid Std 1080". File order is kept, so the joined
        // text also checks the sequence.
        for (const QString& line : flex.lines)
            if (line.startsWith("300 ") || line.startsWith("301 ")) labels << line.left(line.startsWith("300") ? 9 : 16);
        EXPECT_EQ(labels.join('|').toStdString(), c.records);
        // 1007 writes its 401 record for every event, 1005 none.
        EXPECT_EQ(flex.records("401").size(), c.version == 1007 ? 1 : 0);
    }
}

// Checks how the gauge, the ink numbers and the video standard shape the film record: its number,
// its label, the film rate and the perf columns.
TEST_F(ExportTest, FlexFilmRecords) {
    struct Case {
        const char* gauge;
        bool ink;
        const char* standard;
        const char* start; // label and rate text
        const char* perf;  // columns 79-80
    };
    // The start text is 19 characters: number, name and gauge take 13 and the rate takes 6. The
    // rate depends on gauge and standard together: Showscan reads 47.96 under NTSC and 50.00 under
    // 1080i/60, while 65 mm 15 perf reads 24.00 under 1080i/50. The perf columns are filled in the
    // 16 mm row alone.
    const Case cases[] = {
        {"16 mm 40 frm/foot", true, "NTSC", "200 ACMAD 16 23.98 ", "1 "},
        {"35 mm 8 perf", false, "PAL", "201 Cine  8P 24.00 ", "  "},
        {"65 mm (120) 15 perf", false, "1080i/50", "201 Cine  65 24.00 ", "  "},
        {"65 mm (120) Showscan", false, "1080i/60", "201 Cine  65 50.00 ", "  "},
        {"65 mm (120) Showscan", false, "NTSC", "201 Cine  65 47.96 ", "  "},
        {"35 mm 4 perf", false, "SECAM", "200 Cine  35       ", "  "}, // no rate text: blanks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.standard);
        gdbProject.Execute("DELETE FROM [Events]");
        QVariantMap e = With(SyncEvent(1), {{"Film Gauge", c.gauge}});
        // Ink numbers go in as a full set, prefix and number for both in and out. The row that has
        // them expects the label ACMAD where the others expect Cine.
        if (c.ink) e = With(e, {{"Ink Prefix In", "AB12"}, {"Ink In", "0001+00"}, {"Ink Prefix Out", "AB12"},
                                {"Ink out", "0002+00"}});
        AddEvent(e);
        gsVideoStandard = c.standard;
        const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1005));
        // The gauge decides whether the record is a 200 or a 201, so both kinds are collected, and
        // the count of one also proves that an event does not get both.
        QStringList film = flex.records("200") + flex.records("201");
        ASSERT_EQ(film.size(), 1);
        EXPECT_EQ(film[0].size(), 80);
        EXPECT_EQ(film[0].left(19), c.start);
        EXPECT_EQ(film[0].right(2), c.perf);
    }
    // A gauge outside the table gets no film record.
    gdbProject.Execute("UPDATE [Events] SET [Film Gauge] = '35 mm 4 perf reverse'");
    // The event changed here is the one left over from the last table row, so this export still
    // runs under that row's standard.
    const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1005));
    EXPECT_TRUE(flex.records("200").isEmpty());
    EXPECT_TRUE(flex.records("201").isEmpty());
}

// FLEx readers find values by column, so an absent value must leave blanks of the same width. One
// export with two incomplete events checks this across several record types.
TEST_F(ExportTest, FlexFieldsKeepTheirWidthWithoutValues) {
    // No shoot date, no frame counts, no KeyKode footage, a negative count, no time codes to convert.
    AddEvent(With(SyncEvent(1), {{"Film Gauge", "35 mm 2 perf"}, {"ABS Frames Out", QVariant()},
                                 {"Video Duration", QVariant()}}));
    // The first event, 35 mm 2 perf, supplies the 201 record and this one the 200 record, so the
    // two sets of gaps can be told apart below.
    AddEvent(With(SyncEvent(2), {{"ABS Frames In", -20}, {"Footage", QVariant()}, {"KeyKode In", "1"}}));
    settings.videoStd.clear(); // a standard no export names
    const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1007));
    ASSERT_TRUE(flex.error.isEmpty()) << flex.error.toStdString();
    // The label takes 15 characters and the date 8, which makes the 23 compared here.
    EXPECT_EQ(flex.records("012").value(0).left(23), "012 Shoot Date " + QString(8, ' '));
    for (const QString& record : flex.records("100") + flex.records("200") + flex.records("201") +
                                     flex.records("300") + flex.records("301"))
        EXPECT_EQ(record.size(), 80) << record.toStdString();
    const QString film201 = flex.records("201").value(0);
    // FlexFile::field counts columns from 1. The in count is padded with zeros to nine digits, and
    // the absent out count beside it leaves nine blanks rather than zeros.
    EXPECT_EQ(FlexFile::field(film201, 29, 9), "000001600");
    EXPECT_EQ(FlexFile::field(film201, 39, 9), "         ");
    const QString film200 = flex.records("200").value(0);
    // These 19 columns span both counts and the blank between them, 9 + 1 + 9. Just the in count
    // was made negative, yet the whole span is expected blank.
    EXPECT_EQ(FlexFile::field(film200, 29, 19), "                   ");
    EXPECT_EQ(FlexFile::field(film200, 59, 18), "                  ");
    // This field carries the text of settings.videoStd, five wide, so the cleared setting shows up
    // as five blanks.
    EXPECT_EQ(FlexFile::field(flex.records("100")[0], 39, 5), "     ");
}

// A time code the event lacks leaves its whole field blank, tenth included, as the other exports leave it;
// the record keeps its width.
TEST_F(ExportTest, FlexMissingCodesLeaveTheirWholeFieldBlank) {
    struct Blank {
        const char* record; // the label the record starts with
        int occurrence;     // of that label in the event's block
        int column;
    };
    // Each row takes one code away and lists the places where it would have been printed. One code
    // can feed several records: the duration appears in three 300 records, the video out code in
    // two 301 records.
    const struct {
        const char* missing;
        std::vector<Blank> blanks;
    } cases[] = {
        {"Video TC Out", {{"301 Vid Std 1080", 0, 35}, {"301 Vid Std NTSC", 0, 35}}},
        {"Video TC In", {{"300 1080 ", 0, 33}, {"300 NTSC ", 0, 33}}},
        {"Video Duration", {{"300 1080 ", 0, 51}, {"300 HDSRC", 0, 51}, {"300 NTSC ", 0, 51}}},
        {"audio tc out", {{"401 ", 0, 35}}},
        {"audio tc In", {{"110 ", 0, 67}}},
    };
    // This combination gives the longest set of video records, the 1080, HDSRC and NTSC pairs, so
    // the labels in the table can all be found.
    gbHDResolution = true;
    settings.hdVideoTC = false;
    settings.videoUBSource = "Time Code";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(With(SyncEvent(1), {{c.missing, QVariant()}, {"Audio TC Drop", false}}));
        const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1007));
        ASSERT_TRUE(flex.error.isEmpty()) << flex.error.toStdString();
        for (const Blank& b : c.blanks) {
            QStringList records;
            for (const QString& line : flex.lines)
                if (line.startsWith(b.record)) records << line;
            // Guards the index on the next line: a label that does not occur often enough ends the
            // test instead of reading past the list.
            ASSERT_GT(records.size(), b.occurrence) << b.record;
            // Thirteen columns hold an eleven-character code such as 01:00:00:00, a separator and
            // the tenth.
            EXPECT_EQ(FlexFile::field(records[b.occurrence], b.column, 13), QString(13, ' ')) << b.record;
        }
        for (const QString& line : flex.lines) {
            // Finds the half-blank form in any line, not just at the listed columns: eleven blanks
            // followed by ".0" or ",0" mean that the code was left out but its tenth was still
            // written.
            EXPECT_FALSE(line.contains(QRegularExpression("\\s{11}[.,]0"))) << line.toStdString();
            if (line.startsWith("1") || line.startsWith("3") || line.startsWith("40")) {
                EXPECT_EQ(line.size(), 80) << line.toStdString();
            }
        }
    }
}

// The locale decides day or month first and the separator, but the year stays last with two
// digits: sv_SE gives 12-05-04, although its own short date starts with the year.
TEST_F(ExportTest, FlexDatesInTheShortDateOrder) {
    AddEvent(With(SyncEvent(1), {{"Production Date", "2004-12-05"}}));
    for (auto [name, dates] : {std::pair{"en_US", "12/05/04 Transfer Date 12/06/04"},
                               std::pair{"en_GB", "05/12/04 Transfer Date 06/12/04"},
                               std::pair{"sv_SE", "12-05-04 Transfer Date 12-06-04"}}) {
        ScopedLocale locale(name);
        // mid counts from 0, so 15 skips "012 Shoot Date ". The 31 characters are two dates of 8
        // and the 15 of " Transfer Date " between them.
        EXPECT_EQ(ReadFlex(Export(kExportFormatFLEx1005)).records("012").value(0).mid(15, 31), dates) << name;
    }
}

// Standards running at 59.94 or 23.98 must be exported as NTSC with film rate 23.98. The 2 perf
// gauge is chosen because it yields a 201 record, where that rate is read.
TEST_F(ExportTest, FractionalStandardsExportAsTheirWholeRateFamily) {
    struct Case {
        const char* standard;
        int16_t frameRate, tcRate;
    };
    for (const Case& c : {Case{"525i/59.94", 30, 30}, Case{"1080i/59.94", 30, 30}, Case{"1080p/23.98", 24, 30},
                          Case{"720p/59.94", 30, 30}}) {
        SCOPED_TRACE(c.standard);
        gdbProject.Execute("DELETE FROM [Events]");
        AddEvent(With(SyncEvent(1), {{"Film Gauge", "35 mm 2 perf"}}));
        gsVideoStandard = c.standard;
        giVideoFrameRate = c.frameRate;
        giVideoTCRate = c.tcRate;
        // The test fills the setting itself, from the function under test, so the 100 record below
        // shows the text that ExportVideoStdText returned.
        settings.videoStd = ExportVideoStdText(c.standard, false, c.tcRate);
        EXPECT_EQ(settings.videoStd, "NTSC ");
        const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1005));
        EXPECT_EQ(FlexFile::field(flex.records("201").value(0), 14, 6), "23.98 ");
        EXPECT_EQ(FlexFile::field(flex.records("100").value(0), 39, 5), "NTSC ");
    }
}

// In contrast to the five-character family text, the Vid Std field of version 1007 names the exact
// standard. A single event serves all rows, since nothing but globals changes between them.
TEST_F(ExportTest, Flex1007VidStdNamesTheStandardItself) {
    struct Case {
        const char* standard;
        int16_t frameRate, tcRate;
        const char* vidStd;
    };
    AddEvent(SyncEvent(1));
    settings.hdVideoTC = true; // only the HD pair and the 401 record carry the standard's name
    // The names pass through unchanged except 1080p/24, which is written 1080Psf/24.
    for (const Case& c : {Case{"525i/59.94", 30, 30, "525i/59.94"}, Case{"525i/60", 30, 30, "525i/60"},
                          Case{"1080i/59.94", 30, 30, "1080i/59.94"}, Case{"1080i/60", 30, 30, "1080i/60"},
                          Case{"1080p/23.98", 24, 30, "1080p/23.98"}, Case{"1080p/24", 24, 30, "1080Psf/24"},
                          Case{"720p/59.94", 30, 30, "720p/59.94"}, Case{"720p/60", 30, 30, "720p/60"}}) {
        SCOPED_TRACE(c.standard);
        gsVideoStandard = c.standard;
        giVideoFrameRate = c.frameRate;
        giVideoTCRate = c.tcRate;
        const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1007));
        // Pads the name to the 13 columns of the field, so "720p/60" is followed by six blanks and
        // leftover characters behind a short name would fail the comparison.
        const QString expected = QString(c.vidStd).leftJustified(13);
        ASSERT_EQ(flex.records("301").size(), 2) << "the HD pair and the source pair";
        EXPECT_EQ(FlexFile::field(flex.records("301").value(0), 13, 13), expected);
        EXPECT_EQ(FlexFile::field(flex.records("401").value(0), 13, 13), expected);
    }
}

// When converting from 24 to 30 frames, a code must fall on a multiple of 4. Frames 05 and 06 do
// not, so the user gets one message per code and the output fields stay empty, while the export
// itself still completes.
TEST_F(ExportTest, OffAFrameCodesAreReportedOnceEachAndLeftEmpty) {
    AddEvent(With(SyncEvent(1), {{"Video TC In", "01:00:00:05"}, {"Video TC Out", "01:00:02:06"}}));
    const QString message = " not an A frame, can not convert to output video rate.";
    // Answers are queued before the export, in the order the dialogs appear: in code first, then
    // out code. Every export reports again, so the pair is queued anew for each format.
    prompts.answerMsgDialog("OK", "01:00:00:05" + message).answerMsgDialog("OK", "01:00:02:06" + message);
    const AleFile ale = ReadAle(Export(kExportFormatALE));
    ASSERT_EQ(ale.rows.size(), 1);
    EXPECT_EQ(ale.value(0, "Start"), "");
    EXPECT_EQ(ale.value(0, "End"), "");
    // The duration survives although start and end are empty, and the unconverted in code is still
    // available in the 24-frame column.
    EXPECT_EQ(ale.value(0, "Duration"), "00:00:02:00");
    EXPECT_EQ(ale.value(0, "TC 24"), "01:00:00:05");

    prompts.answerMsgDialog("OK", "01:00:00:05" + message).answerMsgDialog("OK", "01:00:02:06" + message);
    const OdbFile odb = ReadOdb(Export(kExportFormatODB));
    ASSERT_EQ(odb.lines.size(), 12);
    EXPECT_EQ(odb.lines[11][2], "");
    EXPECT_EQ(odb.lines[11][4], ""); // no sequence digit without a start code

    prompts.answerMsgDialog("OK", "01:00:00:05" + message).answerMsgDialog("OK", "01:00:02:06" + message);
    const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1007));
    // The converted record comes last among the 300 records, after the HD ones, which are not what
    // this check is about.
    const QString output300 = flex.records("300").last();
    EXPECT_EQ(output300.size(), 80);
    EXPECT_EQ(FlexFile::field(output300, 33, 11), "           ");
    // No answer may be left in the queue: a leftover would mean that a code was not reported in
    // one of the three exports.
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// Neither event counts as a take: one carries the comment "Dummy", the other has nothing but a
// number and a gauge. The three formats must then write their heading alone, with no event
// records.
TEST_F(ExportTest, ARollOfTagPlaceholdersOnly) {
    AddEvent({{"Event Number", 1}, {"Comments", "Dummy"}, {"Video TC In", "01:00:00:00"}});
    AddEvent({{"Event Number", 2}, {"Film Gauge", "65 mm (120) 5 perf"}});
    const FlexFile flex = ReadFlex(Export(kExportFormatFLEx1007));
    QStringList numbers;
    for (const QString& line : flex.lines)
        numbers << line.left(3);
    EXPECT_EQ(numbers.join(','), "000,010,011,013");
    EXPECT_EQ(flex.records("013").value(0).trimmed(), "013 Notes Dailies");

    const AleFile ale = ReadAle(Export(kExportFormatALE));
    EXPECT_TRUE(ale.error.isEmpty());
    EXPECT_TRUE(ale.rows.isEmpty());
    // The TAPE line is present with a single empty value, which is different from a heading
    // without the line.
    EXPECT_EQ(ale.heading.value("TAPE"), QStringList{""});
    EXPECT_EQ(ReadOdb(Export(kExportFormatODB)).lines.size(), 11);

    ExportFile file(folders.programFile("ftl.txt"));
    dao::Recordset rs = OpenRoll();
    // The writer turns down a format number that is not its own by returning false, so a caller
    // has to check the result.
    EXPECT_FALSE(WriteEditingExport(3, file, rs, settings)); // an FTL format is not an editing-system one
}

} // namespace
