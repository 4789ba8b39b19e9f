// What the head-offset tables select and store, apart from their windows.

#include "table_fixture.h"

#include "headoffset/offset_table_rules.h"

namespace strovel::test {
namespace {

using namespace headoffset;

// Two lookups from the hardware ID: the family of standards a table may list, and the one standard
// in use now. An ID can serve one table and not another, as 16640 has the HD family for KeyKode
// and none for ARRI. The HD operation flag does not move 1024 out of SD or 256 out of HD.
TEST(OffsetTableRules, TheUnitsFamilyAndStandardFollowItsHardwareID) {
    const QStringList sd{"525i/60", "625i/50"};
    const QStringList hd{"1080p/24", "1080i/60", "1080i/50", "720p/60"};
    const struct {
        OffsetTable table;
        int id;
        bool hdOperation;
        QStringList family;
    } families[] = {
        {OffsetTable::KeyKode, 4096, true, {"NTSC", "PAL"}},
        {OffsetTable::KeyKode, 1024, true, sd},
        {OffsetTable::ARRI, 1280, false, sd},
        {OffsetTable::Matrix, 17664, true, hd},
        {OffsetTable::KeyKode, 256, false, hd},
        {OffsetTable::KeyKode, 16640, false, hd},
        {OffsetTable::ARRI, 16640, true, {}},
        {OffsetTable::KeyKode, 512, false, {}},
    };
    for (const auto& c : families)
        EXPECT_EQ(FamilyStandards(c.table, c.id, c.hdOperation), c.family) << c.id << " " << int(c.table);

    // Several flags are set at once to show which standard wins: NTSC for 4096, and 1080i/60 ahead
    // of 1080p/24 for 256. A flag outside the unit's family is ignored, so 1024 with HD flags
    // alone gets an empty standard, which also stands for none reported.
    VideoFlags all;
    all.v525 = all.v625 = all.v1080p24 = all.v1080i60 = all.v1080i50 = all.v720p60 = true;
    VideoFlags hdOnly = all;
    hdOnly.v525 = hdOnly.v625 = false;
    VideoFlags p24;
    p24.v1080p24 = true;
    const struct {
        OffsetTable table;
        int id;
        VideoFlags flags;
        const char* standard;
    } standards[] = {
        {OffsetTable::KeyKode, 4096, all, "NTSC"},
        {OffsetTable::KeyKode, 256, all, "1080i/60"},
        {OffsetTable::KeyKode, 16640, p24, "1080p/24"},
        {OffsetTable::ARRI, 16640, p24, ""},
        {OffsetTable::Matrix, 1024, hdOnly, ""},
        {OffsetTable::KeyKode, 1280, hdOnly, "1080i/60"},
        {OffsetTable::ARRI, 17664, p24, "1080p/24"},
        {OffsetTable::KeyKode, 1024, VideoFlags{}, ""},
    };
    for (const auto& c : standards)
        EXPECT_EQ(UnitStandard(c.table, c.id, c.flags), c.standard) << c.id << " " << int(c.table);
}

// The facts are tested in order and only the first cause is reported: the first row has all three
// and warns about the link. The film time-code tables skip the second fact, so Matrix with only
// that one set stays writable. An empty text in a row stands for no warning.
TEST(OffsetTableRules, TheFirstCauseOfReadOnlyWarnsInEachTablesWords) {
    const QString tail = "\nHead Offsets will be Read Only.";
    const struct {
        OffsetTable table;
        LinkFacts facts;
        QString warning;
    } cases[] = {
        {OffsetTable::KeyKode, {true, true, false},
         "Strovel is not communicatign with the hardware\nand cannot determine Video Standard." + tail},
        {OffsetTable::KeyKode, {false, true, false}, "Device configuration has not be initialized." + tail},
        {OffsetTable::KeyKode, {false, false, false}, "Video Input Missing." + tail},
        {OffsetTable::KeyKode, {false, false, true}, ""},
        {OffsetTable::ARRI, {true, false, true},
         "Strovel is not communication with the Encoder\nand cannot determine Video Standard." + tail},
        {OffsetTable::Matrix, {false, true, true}, ""},
        {OffsetTable::Matrix, {false, true, false}, "Video Reference to Encoder Missing." + tail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOnlyWarning(c.table, c.facts).value_or(QString()), c.warning) << c.warning.toStdString();
}

// Windows hand back text, and no value means the row is left alone. For KeyKode, -1 is never
// stored, and 0 is stored from Adjust but not from Learn. Film time-code offsets may be negative,
// so their Learn uses -255 for no result, which lies outside the -127 to 127 an offset can have.
TEST(OffsetTableRules, EachCalibrationResultIsStoredByItsOwnRule) {
    const struct {
        OffsetTable table;
        CalibrationUse use;
        const char* result;
        std::optional<double> stored;
    } cases[] = {
        {OffsetTable::KeyKode, CalibrationUse::Learn, "3078", 3078},
        {OffsetTable::KeyKode, CalibrationUse::Learn, "-1", std::nullopt},
        {OffsetTable::KeyKode, CalibrationUse::Learn, "0", std::nullopt},
        {OffsetTable::KeyKode, CalibrationUse::Adjust, "0", 0},
        {OffsetTable::KeyKode, CalibrationUse::Adjust, "-1", std::nullopt},
        {OffsetTable::KeyKode, CalibrationUse::Adjust, "", std::nullopt},
        {OffsetTable::ARRI, CalibrationUse::Learn, "-255", std::nullopt},
        {OffsetTable::ARRI, CalibrationUse::Learn, "-5", -5},
        {OffsetTable::Matrix, CalibrationUse::Adjust, "0", 0},
        {OffsetTable::Matrix, CalibrationUse::Adjust, "abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetToStore(c.table, c.use, c.result), c.stored) << c.result << " " << int(c.table);

    // The range is symmetric, so -128 is refused although a signed byte could hold it. Blanks
    // around a number are accepted; an empty text or trailing letters are not.
    for (const auto& [typed, fits] : std::vector<std::pair<QVariant, bool>>{
             {"-127", true}, {"127", true}, {"128", false}, {"-128", false}, {"12x", false}, {"", false}, {" 5 ", true}})
        EXPECT_EQ(FilmTCOffsetFits(typed), fits) << typed.toString().toStdString();
}

// The filters run on the shipped templates, under a setup name with an apostrophe.
class OffsetSelectionTest : public TelecineTest {
protected:
    // The setup name is a member with an initializer, so it is already set when this body runs,
    // although it is declared further down.
    OffsetSelectionTest() { CopyHeadOffsets(QVariant(), kSetup); }
    // Returns the gauges in the order the query gives them; the callers compare whole lists, so
    // the order counts as well as the content. The setup name travels as a bound parameter, which
    // is what lets its apostrophe through.
    static QStringList Gauges(const BoundSql& s) {
        QStringList gauges;
        dao::Recordset rs = gdbUser.OpenRecordset(s.sql, dao::dbOpenSnapshot, dao::dbReadOnly, s.params);
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(rs["Film Rate"].toString(), "FR3060I");
            gauges << rs["Film Gauge"].toString();
        }
        return gauges;
    }
    const QString kSetup = "Bob's setup";
    // Sorted by name, the order the selections are expected to return.
    const QStringList kAll{"FG1620", "FG352P", "FG353P", "FG354P", "FG354R", "FG358P", "FG6615P", "FG665P", "FG668P"};
};

// The 16 values of the counter cover all settings of the four options, one bit each. FG1620,
// FG354P and FG354R depend on no option, so with all bits clear those three remain.
TEST_F(OffsetSelectionTest, EveryOptionCombinationListsTheGaugesItAllows) {
    for (int bits = 0; bits < 16; ++bits) {
        const GaugeOptions o{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
        QStringList expected;
        for (const QString& g : kAll) {
            // The expected list is worked out here on its own, apart from the query; the FG6
            // prefix takes in all three 65 mm gauges.
            const bool out = (g == "FG353P" && !o.threePerf) || (g == "FG358P" && !o.eightPerf) ||
                             (g.startsWith("FG6") && !o.mm65) || (g == "FG352P" && !o.twoPerf);
            if (!out) expected << g;
        }
        EXPECT_EQ(Gauges(FinalSelection(OffsetTable::KeyKode, kSetup, "525i/60", o)), expected) << bits;
    }
    // The film time-code tables have lists of their own: ARRI ignores the options, and Matrix
    // heeds only three-perf, which adds FG353P.
    const QStringList common{"FG1620", "FG354P"};
    EXPECT_EQ(Gauges(FinalSelection(OffsetTable::ARRI, kSetup, "525i/60", {true, true, true, true})),
              QStringList({"FG1620", "FG354P", "FG354R"}));
    EXPECT_EQ(Gauges(FinalSelection(OffsetTable::Matrix, kSetup, "525i/60", {false, true, true, true})), common);
    EXPECT_EQ(Gauges(FinalSelection(OffsetTable::Matrix, kSetup, "525i/60", {true, false, false, false})),
              QStringList({"FG1620", "FG353P", "FG354P"}));
}

TEST_F(OffsetSelectionTest, WithoutAStandardEveryStandardsRowsAreListedAndOtherSetupsStayOut) {
    // A second setup with the same rows would show up in the result if the filter on the setup
    // were lost.
    CopyHeadOffsets(QVariant(), "Other");
    const BoundSql all = FinalSelection(OffsetTable::ARRI, kSetup, QString(), {});
    dao::Recordset rs = gdbUser.OpenRecordset(all.sql, dao::dbOpenSnapshot, dao::dbReadOnly, all.params);
    QSet<QString> standards;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs["Telecine"].toString(), kSetup);
        standards.insert(rs["Video Standard"].toString());
    }
    // The shipped rows cover at least eight standards, so a filter left on one standard or family
    // would fall short.
    EXPECT_GE(standards.size(), 8);
    EXPECT_FALSE(SelectionEmpty(FirstSelection(kSetup, {"NTSC", "PAL"})));
    EXPECT_TRUE(SelectionEmpty(FirstSelection("Nobody's", {"NTSC", "PAL"})));
}

} // namespace
} // namespace strovel::test
