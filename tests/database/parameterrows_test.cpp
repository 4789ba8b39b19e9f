/*
 * Checks the operations that bring a user's parameter, head offset and configuration rows up to
 * date, against real system, user and project files. A test first changes rows by SQL to imitate
 * an older or half-converted file, then runs the operation and compares tables as lists of text
 * rows. The system database supplies the expected content, so the tests hold no copy of the
 * templates themselves. The fixture opens fresh copies for each test, so changes made by one are
 * not seen by the next.
 */
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "database/parameterrows.h"
#include "database/stored_files.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

// The apostrophe and the double quotes would break a statement that pasted the name into its SQL
// text instead of binding it.
const QString kSetup = QStringLiteral("Ann's \"Rank\" Scanner");

class ParameterRows : public test::StoredFilesTest {
protected:
    void addSetup(const QString& name) {
        gdbUser.Execute("INSERT INTO [Telecine Setups] ([Name], [Telecine Type]) VALUES (?, 'Generic')", {name});
    }
    // Selects the same five columns in the same order as the template query in the test below, so
    // the two lists compare directly. The telecine name is left out because it is the one thing
    // that differs.
    QStringList offsetsOf(const QString& setup) {
        return rows(gdbUser,
                    "SELECT [Head Offset ID], [Video Standard], [Film Gauge], [Film Rate], [KeyKode Offset] FROM "
                    "[Head Offsets] WHERE [Telecine] = ? ORDER BY [Head Offset ID], [Video Standard]",
                    {setup});
    }
};

TEST_F(ParameterRows, EverySetupGetsTheHeadOffsetTemplatesItLacksAndKeepsLearnedOffsets) {
    const QStringList templates = rows(gdbSystem, "SELECT [Head Offset ID], [Video Standard], [Film Gauge], [Film Rate], "
                                                  "[KeyKode Offset] FROM [Head Offsets] ORDER BY [Head Offset ID], "
                                                  "[Video Standard]");
    ASSERT_FALSE(templates.isEmpty());
    addSetup(kSetup);
    // Makes a gap in the SYSTEM DEFAULT rows, to be filled again by the run. It must come before
    // the update to 17, so that a refilled row can be told from a kept one by its offset.
    gdbUser.Execute("DELETE * FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT' AND [Head Offset ID] = 101");
    gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 17 WHERE [Telecine] = 'SYSTEM DEFAULT'");
    ASSERT_TRUE(AddNewHeadOffsets());
    EXPECT_EQ(offsetsOf(kSetup), templates);
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] = 'SYSTEM DEFAULT'"), templates.size());
    // Only rows that survived the delete may hold 17; the refilled ones and those of the new setup
    // carry the template's offset. With 10 templates of which 2 have ID 101, this would expect 8.
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Head Offsets] WHERE [KeyKode Offset] = 17"),
              templates.size() - count(gdbSystem, "SELECT * FROM [Head Offsets] WHERE [Head Offset ID] = 101"));

    // A second run finds nothing lacking, so it must neither add rows nor reset offsets.
    const QStringList before = rows(gdbUser, "SELECT * FROM [Head Offsets]");
    ASSERT_TRUE(AddNewHeadOffsets());
    EXPECT_EQ(rows(gdbUser, "SELECT * FROM [Head Offsets]"), before);
}

TEST_F(ParameterRows, RetiredParametersMoveWithTheUsersValueAndNewOnesArrive) {
    // 1/20 and 1/21 are retired by the system database; the user still has both, and 1/21 is listed
    // as retired already (from an earlier, interrupted run).
    gdbUser.Execute("INSERT INTO [System Parameters] VALUES (1, 20, 'Burn-in Field Mode', 77), "
                    "(1, 21, 'Burn-in Field Colour', 5)");
    // The listed value 4 differs from the live value 5, so the result shows which one wins: the
    // live value replaces the listed one, and no second row appears.
    gdbUser.Execute("INSERT INTO [Deleted Parameters] VALUES (1, 21, 'Burn-in Field Colour', 4)");
    // A parameter the user lacks must come back exactly as the system database has it.
    gdbUser.Execute("DELETE * FROM [System Parameters] WHERE [Class] = 15 AND [Parameter] = 12");
    gdbUser.Execute("UPDATE [System Parameters] SET [Value] = 99 WHERE [Class] = 1 AND [Parameter] = 33");
    ASSERT_TRUE(AddNewSysParameters());
    EXPECT_EQ(rows(gdbUser, "SELECT * FROM [Deleted Parameters] ORDER BY [Parameter]"),
              QStringList({"1|20|Burn-in Field Mode|77", "1|21|Burn-in Field Colour|5"}));
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [System Parameters] WHERE [Class] = 1 AND [Parameter] IN (20, 21)"), 0);
    EXPECT_EQ(rows(gdbUser, "SELECT * FROM [System Parameters] WHERE [Class] = 15 AND [Parameter] = 12"),
              rows(gdbSystem, "SELECT * FROM [System Parameters] WHERE [Class] = 15 AND [Parameter] = 12"));
    EXPECT_EQ(rows(gdbUser, "SELECT [Value] FROM [System Parameters] WHERE [Class] = 1 AND [Parameter] = 33"),
              QStringList({"99"}));
    // Two retired rows went out and the missing one came back, so both tables end at the same
    // size.
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [System Parameters]"), count(gdbSystem, "SELECT * FROM [System Parameters]"));
}

TEST_F(ParameterRows, RetiredTelecineParametersMoveOutOfEverySetup) {
    // The name's length serves as the value, so the moved rows can be traced to their setups: 20
    // for the quoted name, 1 for B and C.
    for (const QString& setup : {kSetup, QString("B"), QString("C")}) {
        addSetup(setup);
        gdbUser.Execute("INSERT INTO [Telecine Parameters] VALUES (?, 1, 20, 'Burn-in Field Mode', ?)",
                        {setup, setup.size()});
    }
    // C is already listed with 0; the expected "C|1" shows that the live value overwrites it.
    gdbUser.Execute("INSERT INTO [Deleted Telecine Parameters] VALUES ('C', 1, 20, 'Burn-in Field Mode', 0)");
    // Counted after the inserts, so subtracting the three added rows gives the number that must
    // remain.
    const long kept = count(gdbUser, "SELECT * FROM [Telecine Parameters]") - 3;
    ASSERT_TRUE(DeleteCineParameters());
    EXPECT_EQ(count(gdbUser, "SELECT * FROM [Telecine Parameters]"), kept);
    EXPECT_EQ(rows(gdbUser, "SELECT [Telecine Setup], [Value] FROM [Deleted Telecine Parameters] WHERE [Class] = 1 "
                            "AND [Parameter] = 20 ORDER BY [Telecine Setup]"),
              QStringList({kSetup + "|" + QString::number(kSetup.size()), "B|1", "C|1"}));
}

TEST_F(ParameterRows, AFailureIsReportedWithTheOperationsMessage) {
    ScriptedPrompts script;
    // Both of the next two operations need this table, so a single drop makes each of them fail.
    dropSystemTable("Deleted Parameters");
    // The answer is scripted before the call because the dialog opens during it.
    script.answerMsgDialog("OK", "Error adding new System Parameters.");
    EXPECT_FALSE(AddNewSysParameters());
    script.answerMsgDialog("OK", "Error deleteing old Telecine Parameters.");
    EXPECT_FALSE(DeleteCineParameters());
    dropSystemTable("Head Offsets");
    script.answerMsgDialog("OK", "Error adding new head offset records.");
    EXPECT_FALSE(AddNewHeadOffsets());
}

TEST_F(ParameterRows, OldOperatingModeTextsAreRenamedExactly) {
    // The whole text must match, including letter case: "HD Test" loses its prefix, while "hd
    // test" and "HD Test Two" stay as they are. Null stays Null.
    const struct {
        QVariant stored;
        QVariant renamed;
    } cases[] = {
        {"HD Bi-Phase Accuracy Test", "Bi-Phase Accuracy Test"},
        {"HD KeyKode Accuracy Test", "KeyKode Accuracy Test"},
        {"HD Multi-Camera Episodic", "Multi-Camera Episodic"},
        {"HD Pre-stripe Timecode", "Pre-stripe Timecode"},
        {"HD Test", "Test"},
        {"hd test", "hd test"},
        {"HD Test Two", "HD Test Two"},
        {QVariant(), QVariant()},
    };
    dao::Database project = openProject();
    for (const auto& c : cases)
        project.Execute("INSERT INTO [Configuration] ([Name], [Device], [Operating Mode]) VALUES ('P', 0, ?)",
                        {c.stored});
    dao::Recordset table = project.OpenRecordset("Configuration", dao::dbOpenTable);
    RenameOperatingModes(table);
    EXPECT_TRUE(table.Eof());
    table.Close();
    // Null is written as "~", the way rows() shows it.
    QStringList expected;
    for (const auto& c : cases)
        expected << (c.renamed.isNull() ? QString("~") : c.renamed.toString());
    // Without an ORDER BY, the comparison relies on rows coming back in the order they were
    // inserted, and on the table holding no others.
    EXPECT_EQ(rows(project, "SELECT [Operating Mode] FROM [Configuration]"), expected);
}

} // namespace
