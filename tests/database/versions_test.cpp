/*
 * Checks how version texts are normalised and compared, and how the system database is accepted or
 * refused at start-up. Normalising turns a stored version into fixed-width text, so that plain
 * text comparison gives version order; the start-up check rests on that. The start-up tests change
 * the version row in a freshly built file, run the check, and then look at its result, the
 * dialogs, the log and the program stamp.
 */
#include <QVariant>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "database/master_build.h"
#include "database/versions.h"
#include "foundation/log_fixture.h"
#include "platform/error.h"
#include "strovel_version.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

TEST(NormalizeVersion, GivesThreeGroupsOfFourDigitsAndSetsTheParts) {
    // Each part is read as the number at its start, so "4 beta" gives 4 and "x" gives 0. It is
    // then padded to four characters and cut to the last four: 12345 becomes 2345 and -1 becomes
    // "00-1". Everything after the second dot is the build, so "4.5" rounds to the even 4.
    const struct {
        const char* stored;
        const char* normalised;
    } cases[] = {
        {"3.2.4", "0003.0002.0004"},          {"1.5.27", "0001.0005.0027"},  {"03.02.004", "0003.0002.0004"},
        {"0003.0002.0004", "0003.0002.0004"}, {"3.2.4.1", "0003.0002.0004"}, // the build part is "4.1"
        {"4 beta.x.2", "0004.0000.0002"},     {" 3.10.0", "0003.0010.0000"}, {"12345.1.1", "2345.0001.0001"},
        {"1.2.5.5", "0001.0002.0006"}, // "5.5" rounds half to even: 6
        {"1.2.4.5", "0001.0002.0004"},        {"-1.0.0", "00-1.0000.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NormalizeVersion(QString(c.stored)), c.normalised);
        // The result is also left in the global version, which callers can read afterwards.
        EXPECT_EQ(gsDBVersion, c.normalised);
    }
    // The three numeric globals hold the unpadded values.
    NormalizeVersion(QString("3.10.27"));
    EXPECT_EQ(giDBVersionMajor, 3);
    EXPECT_EQ(giDBVersionMinor, 10);
    EXPECT_EQ(giDBVersionBuild, 27);
}

TEST(NormalizeVersion, RefusesNullMissingDotsAndPartsBeyondSixteenBits) {
    // Two dots are required, and each number must fit in 16 bits, from -32768 to 32767. So 40000
    // and -32769 are refused, while the 12345 above is merely shortened.
    for (const QVariant& stored : {QVariant(), QVariant(QString()), QVariant(QString("3")), QVariant(QString("3.2")),
                                   QVariant(QString("40000.1.1")), QVariant(QString("1.1.-32769"))}) {
        SCOPED_TRACE(stored.toString().toStdString());
        EXPECT_THROW(NormalizeVersion(stored), StrovelError);
    }
}

TEST(NormalizeVersion, ComparesAsTextInVersionOrder) {
    // Without the padding "8" would sort after "12" as text; "0008" sorts before "0012".
    EXPECT_TRUE(IsOlderVersion(NormalizeVersion(QString("1.3.8")), NormalizeVersion(QString("1.3.12"))));
    EXPECT_TRUE(IsOlderVersion("0003.0002.0003", kSystemDBMinimumVersion));
    // The minimum itself is not older, so a file at exactly that version passes.
    EXPECT_FALSE(IsOlderVersion("0003.0002.0004", kSystemDBMinimumVersion));
    EXPECT_FALSE(IsOlderVersion("0003.0010.0000", kSystemDBMinimumVersion));
    EXPECT_TRUE(IsOlderVersion("0001.0000.0009", kFirstReleaseVersion));
}

TEST(NormalizeVersion, ProgramStampFillsOnlyTheRevision) {
    // The revision always takes three digits, keeping the last three of a longer number: 1234
    // becomes 234. Major and minor are written as they are.
    EXPECT_EQ(ProgramVersionStamp(3, 2, 9), "S3.2.009");
    EXPECT_EQ(ProgramVersionStamp(3, 2, 1234), "S3.2.234");
    EXPECT_EQ(ProgramVersionStamp(3, 2, 0), "S3.2.000");
    EXPECT_EQ(ProgramVersionStamp(10, 12, 45), "S10.12.045");
}

// The start-up check on a system database built from its SQL source, changed to each case.
class UpdateTsanSys : public test::LogTest {
protected:
    UpdateTsanSys() {
        // Sets the path that the open below uses, so the file is built in the same folder under
        // the expected name.
        SetDatabasePaths(folders.programFolder());
        test::BuildMasterFile("TsanSys", folders.programFolder(), kSystemDBFile);
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
    }
    // Closes the file and drops the workspace before the base class is destroyed.
    ~UpdateTsanSys() override {
        gdbSystem.Close();
        gwsMain = dao::Workspace();
    }
    // A table just opened stands on its first stored row, which need not be the one with the
    // lowest ID.
    QString firstStamp() {
        dao::Recordset general = gdbSystem.OpenRecordset("General", dao::dbOpenTable);
        return general["Program Version"].toString();
    }
    // Built from the program's own version numbers, so the tests need no change when these do.
    const QString stamp = ProgramVersionStamp(STROVEL_VERSION_MAJOR, STROVEL_VERSION_MINOR, STROVEL_VERSION_PATCH);
};

TEST_F(UpdateTsanSys, CurrentFileIsAcceptedAndStamped) {
    ScriptedPrompts script;
    EXPECT_TRUE(Update_TSANSYS());
    EXPECT_EQ(firstStamp(), stamp);
    EXPECT_EQ(gsDBVersion, "0003.0002.0004");
    EXPECT_EQ(logBodies(), QStringList({"I Checking version of " + gsSystemDBPath,
                                        "I " + gsSystemDBPath + " Ver: 0003.0002.0004 is compatible."}));
}

TEST_F(UpdateTsanSys, NewerAndDifferentlyWrittenVersionsPass) {
    // The first is the minimum version written differently; the others are newer but would sort
    // wrongly as raw text, "10" before "3" and "3.10" before "3.2".
    for (const char* version : {"03.02.0004", "3.10.0", "10.0.0"}) {
        SCOPED_TRACE(version);
        ScriptedPrompts script;
        gdbSystem.Execute("UPDATE General SET [Database Version] = ?", {QString(version)});
        EXPECT_TRUE(Update_TSANSYS());
    }
}

TEST_F(UpdateTsanSys, OlderFileIsRefusedWithoutStamp) {
    // A recognisable stamp, so the last check can show that a refused file was not stamped.
    gdbSystem.Execute("UPDATE General SET [Database Version] = '3.2.3', [Program Version] = 'old'");
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", 1);
    EXPECT_FALSE(Update_TSANSYS());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Warning");
    const QString closing = ") is incompatible with this version of the program.  Program is being terminated.";
    // The message shows the normalised version, not the stored "3.2.3".
    EXPECT_EQ(script.asked()[0].text,
              "The version of your system configuration file (" + gsSystemDBPath + " Ver: 0003.0002.0003" + closing);
    // The log entry is an error and begins with "Your", but ends in the same sentence as the
    // dialog.
    EXPECT_EQ(logBodies().last(), "E Your " + gsSystemDBPath + " Ver: 0003.0002.0003" + closing);
    EXPECT_EQ(firstStamp(), "old");
}

TEST_F(UpdateTsanSys, UnreadableVersionIsReportedAndEndsTheCheck) {
    // No rows, a Null version, and a version with one dot.
    const char* const changes[] = {"DELETE * FROM General", "UPDATE General SET [Database Version] = Null",
                                   "UPDATE General SET [Database Version] = '3.2'"};
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        gdbSystem.Execute(change);
        ScriptedPrompts script;
        script.answerWindow("frmMsgDialog", 1);
        EXPECT_FALSE(Update_TSANSYS());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.startsWith("Error checking TSANSYS database version.\n\n"));
    }
}

TEST_F(UpdateTsanSys, VersionComesFromTheLastRowByKeyAndStampGoesIntoTheFirstStoredRow) {
    // Stored first: a newer key; stored second: the lowest key, which holds an old version.
    gdbSystem.Execute("DELETE * FROM General");
    // Key order and stored order disagree here, which separates the two rules. The version comes
    // from ID 9, the highest key, and passes; taken from ID 1 it would be 1.0.0 and be refused.
    gdbSystem.Execute("INSERT INTO General (ID, [Database Version], [Program Version]) VALUES (9, '3.2.4', 'first')");
    gdbSystem.Execute("INSERT INTO General (ID, [Database Version], [Program Version]) VALUES (1, '1.0.0', 'second')");
    ScriptedPrompts script;
    EXPECT_TRUE(Update_TSANSYS());
    // Read in stored order: ID 9 comes first and has the stamp, while ID 1 keeps its old text.
    dao::Recordset general = gdbSystem.OpenRecordset("General", dao::dbOpenTable);
    EXPECT_EQ(general["Program Version"].toString(), stamp);
    general.MoveNext();
    EXPECT_EQ(general["Program Version"].toString(), "second");
}

} // namespace
