#include "telecine_fixture.h"

namespace strovel::test {
namespace {

class TelecineStorageTest : public TelecineTest {
protected:
    static QStringList TemplateHeadOffsets() {
        return Rows(gdbSystem, "SELECT [Head Offset ID], [Video Standard], [Film Gauge], [Film Rate], "
                                         "[KeyKode Offset], [ARRI Offset], [AATON Offset] FROM [Head Offsets]");
    }
};

TEST_F(TelecineStorageTest, SystemDefaultNamesByTheirFirstFourteenCharacters) {
    const struct {
        const char* name;
        bool systemDefault;
    } cases[] = {
        {"SYSTEM DEFAULT", true},       {" system default 2", true}, {"System Defaults old", true},
        {"SYSTEM DEFAUL", false},       {"", false},                 {"MY SYSTEM DEFAULT", false},
        {"SYSTEM  DEFAULT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSystemDefaultSetup(c.name), c.systemDefault) << c.name;
}

TEST_F(TelecineStorageTest, AddedSetupCopiesTheCurrentSetupsRowsUnderItsName) {
    AddSetup("O'Neil A");
    const QStringList offsetsA = HeadOffsets("O'Neil A");
    const QStringList parametersA = Parameters("O'Neil A");
    ASSERT_FALSE(offsetsA.isEmpty());
    ASSERT_TRUE(offsetsA.join(';').contains("|1234|"));
    ASSERT_EQ(parametersA, QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=7"}));

    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups]", dao::dbOpenDynaset);
    StoreTelecineSetup(setups, true, {"B", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "0", "0"});
    CopyRowsForNewSetup(QString("O'Neil A"), "B");

    EXPECT_EQ(HeadOffsets("B"), offsetsA);
    EXPECT_EQ(Parameters("B"), parametersA);
    EXPECT_EQ(HeadOffsets("O'Neil A"), offsetsA);
    EXPECT_EQ(Parameters("O'Neil A"), parametersA);
}

TEST_F(TelecineStorageTest, AddToAnEmptyListTakesEveryTemplateOnceUnderTheNewName) {
    gdbUser.Execute("DELETE * FROM [Telecine Setups]");
    gdbUser.Execute("DELETE * FROM [Head Offsets]");
    gdbUser.Execute("DELETE * FROM [Telecine Parameters]");
    // Leftovers without a name are cleared first.
    gdbUser.Execute("INSERT INTO [Head Offsets] ([Head Offset ID], [Video Standard], [KeyKode Offset]) "
                    "VALUES (99, 'NTSC', 5)");

    CopyRowsForNewSetup(QVariant(), "B");

    EXPECT_EQ(HeadOffsets("B"), TemplateHeadOffsets());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] IS NULL"), QStringList());
    // The templates of every telecine type hold the same two parameters: one row each arrives.
    EXPECT_EQ(Parameters("B"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=0"}));
}

// Rows the setup window made under the new name are kept; rows a new name held before, which no
// saved setup owns, give way to the copy.
TEST_F(TelecineStorageTest, TablesTheNewSetupHasRowsInAlreadyAreLeftAlone) {
    AddSetup("A");
    SetParameter("B", 9, 9, 99);
    CopyRowsForNewSetup(QString("A"), "B", {"B"});
    EXPECT_EQ(HeadOffsets("B"), HeadOffsets("A"));
    EXPECT_EQ(Parameters("B"), QStringList({"9/9 Own=99"}));

    SetParameter("C", 9, 9, 99);
    CopyHeadOffsets(QVariant(), "C");
    CopyRowsForNewSetup(QString("A"), "C");
    EXPECT_EQ(HeadOffsets("C"), HeadOffsets("A"));
    EXPECT_EQ(Parameters("C"), Parameters("A"));
}

TEST_F(TelecineStorageTest, RenameMovesEveryRowAndAnUnchangedNameKeepsThem) {
    AddSetup("A");
    const QStringList offsets = HeadOffsets("A");
    const QStringList parameters = Parameters("A");
    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] WHERE [Name] = 'A'",
                                                  dao::dbOpenDynaset);

    StoreTelecineSetup(setups, false, {"A", "Same", "Generic", "2 Pulses per Frame", "No Frame Pulse", "3", "4"});
    EXPECT_EQ(HeadOffsets("A"), offsets);
    EXPECT_EQ(Parameters("A"), parameters);

    StoreTelecineSetup(setups, false, {"C's", "Renamed", "Line Array", "8 Pulses per Frame", "No Frame Pulse", "5", "6"});
    EXPECT_EQ(HeadOffsets("C's"), offsets);
    EXPECT_EQ(Parameters("C's"), parameters);
    EXPECT_TRUE(HeadOffsets("A").isEmpty());
    EXPECT_TRUE(Parameters("A").isEmpty());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Telecine Setups] WHERE [Name] = ?", {"C's"}),
              QStringList({"C's|Renamed|Line Array|8 Pulses per Frame|No Frame Pulse|5|6"}));
}

// A head-offset window opened from the setup window for the new name before the save made that
// name's rows (and a type change its parameters): the rename keeps them and adds none of the old
// name's over them.
TEST_F(TelecineStorageTest, RenameKeepsTheRowsTheNewNameHoldsOnePerKey) {
    AddSetup("Alpha");
    const qsizetype offsets = HeadOffsets("Alpha").size();
    CopyHeadOffsets(QString("Alpha"), "Gamma", HeadOffsetFilter::MissingRows);
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 4321 WHERE [Telecine] = 'Gamma' AND "
                    "[Video Standard] = '525i/60' AND [Film Gauge] = 'FG354P' AND [Film Rate] = 'FR3060I'");
    SetParameter("Gamma", 5, 12, 55, "Frame Pulse Delay");
    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] WHERE [Name] = 'Alpha'",
                                                  dao::dbOpenDynaset);

    StoreTelecineSetup(setups, false, {"Gamma", "", "Generic", "2 Pulses per Frame", "No Frame Pulse", "3", "4"},
                       {"Gamma"});

    EXPECT_EQ(HeadOffsets("Gamma").size(), offsets);
    EXPECT_EQ(Rows(gdbUser, "SELECT [Video Standard], [Film Gauge], [Film Rate] FROM [Head Offsets] WHERE "
                            "[Telecine] = 'Gamma' GROUP BY [Video Standard], [Film Gauge], [Film Rate] HAVING "
                            "Count(*) > 1"),
              QStringList());
    EXPECT_EQ(Rows(gdbUser, "SELECT [KeyKode Offset] FROM [Head Offsets] WHERE [Telecine] = 'Gamma' AND "
                            "[Video Standard] = '525i/60' AND [Film Gauge] = 'FG354P' AND [Film Rate] = 'FR3060I'"),
              QStringList("4321"));
    EXPECT_EQ(Parameters("Gamma"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=55"}));
    EXPECT_TRUE(HeadOffsets("Alpha").isEmpty());
}

// Rows of an empty setup name are leftovers as much as rows without one.
TEST_F(TelecineStorageTest, AnAddedSetupClearsRowsOfAnEmptyNameLikeNullOnes) {
    AddSetup("A");
    SetParameter("", 5, 12, 9);
    gdbUser.Execute("INSERT INTO [Head Offsets] ([Telecine], [Head Offset ID], [Video Standard]) VALUES ('', 99, 'NTSC')");
    CopyRowsForNewSetup(QString("A"), "B");
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = '' OR [Telecine Setup] IS "
                            "NULL"),
              QStringList());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] = '' OR [Telecine] IS NULL"),
              QStringList());
}

TEST_F(TelecineStorageTest, AFailedSaveChangesNoTable) {
    AddSetup("A");
    AddSetup("B");
    const QStringList before = AllSetupTables();
    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] ORDER BY Name", dao::dbOpenDynaset);
    setups.FindFirst("[Name] = 'A'");
    const dao::Bookmark shown = setups.GetBookmark();

    const struct {
        const char* why;
        TelecineSetupFields fields;
    } cases[] = {
        {"another setup's name", {"B", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "0", "0"}},
        {"a delay that is not a number", {"D", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "x", "0"}},
    };
    for (const auto& c : cases) {
        EXPECT_ANY_THROW(StoreTelecineSetup(setups, false, c.fields)) << c.why;
        EXPECT_EQ(AllSetupTables(), before) << c.why;
        EXPECT_EQ(gwsMain.TransactionLevel(), 0) << c.why;
        EXPECT_EQ(setups.EditMode(), dao::dbEditNone) << c.why;
        EXPECT_EQ(setups.GetBookmark(), shown) << c.why;
    }
}

TEST_F(TelecineStorageTest, DeleteTakesTheSetupsRowsOnly) {
    AddSetup("A");
    AddSetup("B");
    const QStringList offsetsB = HeadOffsets("B");
    DeleteSetupRows("A");
    EXPECT_TRUE(HeadOffsets("A").isEmpty());
    EXPECT_TRUE(Parameters("A").isEmpty());
    EXPECT_EQ(HeadOffsets("B"), offsetsB);
}

TEST_F(TelecineStorageTest, MissingRowsFilterKeepsLearnedOffsets) {
    AddSetup("A");
    gdbUser.Execute("DELETE * FROM [Head Offsets] WHERE [Telecine] = 'A' AND [Head Offset ID] <> 101");
    const QStringList kept = HeadOffsets("A");
    ASSERT_FALSE(kept.isEmpty());

    CopyHeadOffsets(QVariant(), "A", HeadOffsetFilter::MissingRows);

    const QStringList after = HeadOffsets("A");
    EXPECT_EQ(after.size(), TemplateHeadOffsets().size());
    for (const QString& row : kept)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
}

TEST_F(TelecineStorageTest, TemplateCopyAddsAndOverwritesTheTypesParametersOnly) {
    const QStringList generic = {"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=0"};
    // On an empty setup: one row per template row, in class and parameter order.
    CopyTelecineParameters("Generic", "E");
    EXPECT_EQ(Parameters("E"), generic);

    // Over the setup's own 5/12 and beside a row the template lacks; then a second time.
    SetParameter("F", 5, 12, 99);
    SetParameter("F", 40, 1, -3, "Extra");
    for (int round = 0; round < 2; ++round) {
        CopyTelecineParameters("Generic", "F");
        EXPECT_EQ(Parameters("F"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=0",
                                                "40/1 Extra=-3"}))
            << round;
    }

    // A type without templates or a name the query cannot take changes nothing and raises nothing.
    CopyTelecineParameters("No Such Type", "F");
    CopyTelecineParameters("Generic'", "F'");
    EXPECT_EQ(Parameters("F").size(), 3);
    EXPECT_TRUE(Parameters("F'").isEmpty());
}

TEST_F(TelecineStorageTest, TemplateCopyWithoutItsTablesReturns) {
    gdbSystem.DeleteTable("Telecine Parameters");
    CopyTelecineParameters("Generic", "E");
    EXPECT_TRUE(Parameters("E").isEmpty());
}

} // namespace
} // namespace strovel::test
