/*
 * Checks what happens to head offsets and parameters when a telecine setup is added, copied,
 * renamed, saved from a working name or deleted. The setup name ties the rows of both tables to
 * their setup, so the tests look rows up by name before and after a storage call and compare them
 * as text. The system database supplies the templates and the user database holds the setups' own
 * rows. AddSetup marks its rows with an offset of 1234 and a parameter value of 7, which tells a
 * copy of a setup from a fresh template copy.
 */
#include "telecine_fixture.h"

namespace strovel::test {
namespace {

class TelecineStorageTest : public TelecineTest {
protected:
    // Selects the same columns as HeadOffsets(), again without the name, so that the two sorted
    // lists can be compared directly.
    static QStringList TemplateHeadOffsets() {
        return Rows(gdbSystem, "SELECT [Head Offset ID], [Video Standard], [Film Gauge], [Film Rate], "
                                         "[KeyKode Offset], [ARRI Offset], [AATON Offset] FROM [Head Offsets]");
    }
};

// Outer blanks go before the cut and case is ignored: " system default 2" becomes "system
// default", a match. "System Defaults old" also matches once cut to 14 characters, whereas "SYSTEM
// DEFAUL" has just 13 and the doubled inner blank shifts the text so that it differs.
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
    // Makes sure the source differs from the templates; otherwise a copy taken from the templates
    // by mistake would pass too.
    ASSERT_TRUE(offsetsA.join(';').contains("|1234|"));
    ASSERT_EQ(parametersA, QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=7"}));

    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups]", dao::dbOpenDynaset);
    StoreTelecineSetup(setups, true, {"B", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "0", "0"});
    CopySetupRows(QString("O'Neil A"), "B");

    EXPECT_EQ(HeadOffsets("B"), offsetsA);
    EXPECT_EQ(Parameters("B"), parametersA);
    // The source is read again because a copy must leave it in place, unlike a rename.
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

    // A null source stands for "no current setup" and makes the copy fall back to the templates.
    CopySetupRows(QVariant(), "B");

    EXPECT_EQ(HeadOffsets("B"), TemplateHeadOffsets());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] IS NULL"), QStringList());
    // The templates of every telecine type hold the same two parameters: one row each arrives.
    EXPECT_EQ(Parameters("B"), QStringList({"1/3 Film Timebase Trim - 3:2=0", "5/12 Frame Pulse Delay=0"}));
}

// Rows a name held before, which no saved setup owns, give way to the copy.
TEST_F(TelecineStorageTest, ACopyReplacesWhatItsTargetHeld) {
    AddSetup("A");
    // Class 9 is absent from A, and the template offsets given to "C" lack A's 1234, so a copy
    // that merged with the old rows instead of replacing them would show in either table.
    SetParameter("C", 9, 9, 99);
    CopyHeadOffsets(QVariant(), "C");
    CopySetupRows(QString("A"), "C");
    EXPECT_EQ(HeadOffsets("C"), HeadOffsets("A"));
    EXPECT_EQ(Parameters("C"), Parameters("A"));
}

TEST_F(TelecineStorageTest, RenameMovesEveryRowAndAnUnchangedNameKeepsThem) {
    AddSetup("A");
    const QStringList offsets = HeadOffsets("A");
    const QStringList parameters = Parameters("A");
    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] WHERE [Name] = 'A'",
                                                  dao::dbOpenDynaset);

    // Old and new name are equal here, so clearing the target name's rows as leftovers would wipe
    // the setup's own rows.
    StoreTelecineSetup(setups, false, {"A", "Same", "Generic", "2 Pulses per Frame", "No Frame Pulse", "3", "4"});
    EXPECT_EQ(HeadOffsets("A"), offsets);
    EXPECT_EQ(Parameters("A"), parameters);

    // The same recordset still stands on the saved row, so this second edit renames it. The
    // apostrophe checks that the new name reaches the row tables intact.
    StoreTelecineSetup(setups, false, {"C's", "Renamed", "Line Array", "8 Pulses per Frame", "No Frame Pulse", "5", "6"});
    EXPECT_EQ(HeadOffsets("C's"), offsets);
    EXPECT_EQ(Parameters("C's"), parameters);
    EXPECT_TRUE(HeadOffsets("A").isEmpty());
    EXPECT_TRUE(Parameters("A").isEmpty());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Telecine Setups] WHERE [Name] = ?", {"C's"}),
              QStringList({"C's|Renamed|Line Array|8 Pulses per Frame|No Frame Pulse|5|6"}));
}

// The setup window's own rows become the saved setup's, whatever the name it is saved under: the rows
// that name and the setup's old name held go, and nothing stays under the working name.
TEST_F(TelecineStorageTest, TheWorkingRowsBecomeTheSavedSetupsRows) {
    // The name under which the setup window keeps its unsaved rows; passing it as the last
    // argument of StoreTelecineSetup makes the save take the rows from there.
    const QString working = WorkingSetupName();
    const struct {
        const char* what;
        bool add;
        QString name;
    } cases[] = {
        {"edited under its own name", false, "Alpha"},
        {"edited under its name in other case", false, "ALPHA"},
        {"renamed over leftovers", false, "Gamma"},
        {"added over leftovers", true, "Gamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the setups saved by the previous round, whose name would clash with a new
        // "Alpha". Their offsets and parameters are cleared separately at the end of the loop.
        gdbUser.Execute("DELETE * FROM [Telecine Setups] WHERE [Name] <> 'SYSTEM DEFAULT'");
        AddSetup("Alpha");
        // Leftovers under the other name, and a working copy of Alpha with one offset and one
        // parameter changed.
        CopyHeadOffsets(QVariant(), "Gamma");
        SetParameter("Gamma", 9, 9, 99);
        CopySetupRows(QString("Alpha"), working);
        // 4321 here and 55 below differ from the 1234 and 7 that AddSetup gives Alpha, so the
        // checks after the save can tell which of the two sets survived.
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 4321 WHERE [Telecine] = ? AND [Head Offset ID] "
                        "= 101",
                        {working});
        gdbUser.Execute("UPDATE [Telecine Parameters] SET [Value] = 55 WHERE [Telecine Setup] = ? AND [Class] = 5",
                        {working});
        const QStringList offsets = HeadOffsets(working);
        const QStringList parameters = Parameters(working);
        ASSERT_NE(offsets, HeadOffsets("Alpha"));
        dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] WHERE [Name] = 'Alpha'",
                                                      dao::dbOpenDynaset);

        StoreTelecineSetup(setups, c.add, {c.name, "", "Generic", "2 Pulses per Frame", "No Frame Pulse", "3", "4"},
                           working);

        EXPECT_EQ(HeadOffsets(c.name), offsets);
        EXPECT_EQ(Parameters(c.name), parameters);
        // HeadOffsets() leaves the name out, so the stored spelling is read here: after saving as
        // "ALPHA" the rows must say "ALPHA", not "Alpha".
        EXPECT_EQ(Rows(gdbUser, "SELECT [Telecine] FROM [Head Offsets] WHERE [Telecine] = ? GROUP BY [Telecine]",
                       {c.name}),
                  QStringList(c.name)) << "the rows take the name as saved";
        EXPECT_TRUE(HeadOffsets(working).isEmpty());
        EXPECT_TRUE(Parameters(working).isEmpty());
        if (c.add) {
            EXPECT_FALSE(HeadOffsets("Alpha").isEmpty()) << "the setup copied keeps its rows";
        } else if (!SameSetupName(c.name, "Alpha")) {
            // Checked just for a real rename. When the names differ by case alone, a lookup of
            // "Alpha" may find the rows that were just saved.
            EXPECT_TRUE(HeadOffsets("Alpha").isEmpty());
            EXPECT_TRUE(Parameters("Alpha").isEmpty());
        }
        setups.Close();
        // The next round starts from empty row tables for both names, whichever of them this round
        // saved under.
        for (const QString& name : {QString("Alpha"), QString("Gamma")})
            DeleteSetupRows(name);
    }
}

// Rows of an empty setup name are leftovers as much as rows without one.
TEST_F(TelecineStorageTest, AnAddedSetupClearsRowsOfAnEmptyNameLikeNullOnes) {
    AddSetup("A");
    SetParameter("", 5, 12, 9);
    gdbUser.Execute("INSERT INTO [Head Offsets] ([Telecine], [Head Offset ID], [Video Standard]) VALUES ('', 99, 'NTSC')");
    // Source and target both have names, yet the copy also clears the unnamed rows from both
    // tables.
    CopySetupRows(QString("A"), "B");
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = '' OR [Telecine Setup] IS "
                            "NULL"),
              QStringList());
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] = '' OR [Telecine] IS NULL"),
              QStringList());
}

TEST_F(TelecineStorageTest, AFailedSaveChangesNoTable) {
    AddSetup("A");
    AddSetup("B");
    // Includes the staging tables, so rows left behind there by an abandoned save would be noticed
    // as well.
    const QStringList before = AllSetupTables();
    dao::Recordset setups = gdbUser.OpenRecordset("SELECT * FROM [Telecine Setups] ORDER BY Name", dao::dbOpenDynaset);
    setups.FindFirst("[Name] = 'A'");
    // Both failing saves are edits of A's row, and the recordset must still stand on it
    // afterwards.
    const dao::Bookmark shown = setups.GetBookmark();

    const struct {
        const char* why;
        TelecineSetupFields fields;
    } cases[] = {
        {"another setup's name", {"B", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "0", "0"}},
        {"a delay that is not a number", {"D", "", "Generic", "1 Pulse per Frame", "No Frame Pulse", "x", "0"}},
    };
    for (const auto& c : cases) {
        // The first case fails because "B" is already taken, the second because "x" is no number.
        // They share one recordset, so the second also relies on the first having left no edit or
        // transaction open.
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
    // A and B hold equal rows apart from the name, so a delete that missed its name condition
    // would show up in B.
    const QStringList offsetsB = HeadOffsets("B");
    DeleteSetupRows("A");
    EXPECT_TRUE(HeadOffsets("A").isEmpty());
    EXPECT_TRUE(Parameters("A").isEmpty());
    EXPECT_EQ(HeadOffsets("B"), offsetsB);
}

TEST_F(TelecineStorageTest, MissingRowsFilterKeepsLearnedOffsets) {
    AddSetup("A");
    // Leaves the single row with the learned offset 1234, so every other template row counts as
    // missing.
    gdbUser.Execute("DELETE * FROM [Head Offsets] WHERE [Telecine] = 'A' AND [Head Offset ID] <> 101");
    const QStringList kept = HeadOffsets("A");
    ASSERT_FALSE(kept.isEmpty());

    CopyHeadOffsets(QVariant(), "A", HeadOffsetFilter::MissingRows);

    const QStringList after = HeadOffsets("A");
    // An equal count shows that row 101 was not added a second time; the loop below shows that its
    // 1234 was not overwritten by the template.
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
    // Class 40 has no template, so this row must survive with its value of -3, while 5/12 goes
    // from 99 to the template's 0 and also takes its description.
    SetParameter("F", 40, 1, -3, "Extra");
    // The second round must find the rows of the first and overwrite them rather than add
    // duplicates.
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
    // The table is dropped from the test's own copy of the system file. The call must then return
    // without throwing and without writing rows.
    gdbSystem.DeleteTable("Telecine Parameters");
    CopyTelecineParameters("Generic", "E");
    EXPECT_TRUE(Parameters("E").isEmpty());
}

} // namespace
} // namespace strovel::test
