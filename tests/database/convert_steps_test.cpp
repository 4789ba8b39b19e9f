/*
 * Runs single project conversion steps directly on a file of an earlier version and compares the
 * rows and fields they leave with literal text. A test gets its file from open(), calls one step
 * on it and reads the result through rows(), which joins fields with | and shows Null as ~. Some
 * steps also read the shared globals gdbUser, gdbSystem and gsUserID, so tests put the values they
 * need there before the step runs. Tests that loop over cases close the database at the end of
 * each pass, and TearDown closes one still open.
 */
#include <gtest/gtest.h>

#include "database/convert/project_steps.h"
#include "database/convert/steps.h"
#include "database/convert_fixture.h"
#include "database/schemachange.h"
#include "foundation/dblookup.h"
#include "database/versions.h"
#include "users/users.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Single steps run on a file of the version just below them.
class ConversionSteps : public ConvertTest {
protected:
    // The SQL runs on the closed file before gwsMain opens it. Configuration is emptied first, so
    // a test sees just the rows it inserts, and gsDBVersion is set to the version the file was
    // made at.
    dao::Database open(const QString& version, const QString& sql = QString()) {
        const QString path = oldProject(version);
        ExecSql(path, "DELETE FROM Configuration;" + sql);
        gsDBVersion = version;
        db_ = gwsMain.OpenDatabase(path);
        return db_;
    }
    void TearDown() override {
        // Looping tests have closed it already, hence the check; it has to happen before the base
        // class tears down.
        if (db_.IsOpen()) db_.Close();
        ConvertTest::TearDown();
    }
    dao::Database db_;
};

// Device 0 keeps a high-definition output (1080i/59.94), while Device 1 gets SDI at 525i/59.94 for
// the same old mode and loses both ANC switches and the White Flag. Modes match by exact case:
// '1080I/60' leaves the video fields Null, just as a Null mode does. The row with a Null Device
// gets the switch values of Device 1, not those of Device 0.
TEST_F(ConversionSteps, OldVideoModesBecomeModeResolutionTypesAndStandards) {
    dao::Database db = open("0001.0005.0087", R"sql(
        INSERT INTO Configuration (Device, Name, "Video Mode", "ANC On/Off", "ANC Line", "White Flag") VALUES
            (0, 'a', '1080i/60', 1, 9, 1), (1, 'a', '1080i/60', 1, 10, 1), (1, 'b', 'PAL', 0, 11, 1),
            (0, 'c', '1080I/60', 0, 12, 1), (NULL, 'd', NULL, 1, 13, 1);)sql");
    Project3_0_1(db);
    EXPECT_EQ(rows(db, "SELECT [Video Mode], [Resolution], [Input Video Type], [Output Video Type], "
                       "[Output Video Std], [MON ANC Enable], [ANC Delete Line], [PGM ANC Delete], [White Flag], "
                       "[24 Hz Offset], [No Video In] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"1080i/59.94|1|HDSDI 4:2:2|HDSDI 4:2:2|1080i/59.94|true|9|true|true|0|~",
                           "1080i/59.94|1|HDSDI 4:2:2|SDI 4:2:2|525i/59.94|false|10|false|false|0|~",
                           "PAL|0|ANALOG|ANALOG|PAL|false|11|false|false|0|~",
                           "~|~|~|~|~|false|12|true|true|0|~", "~|~|~|~|~|false|13|false|false|0|~"}));
    const QStringList references = rows(db, "SELECT [24 Hz Ref], [720P Ref] FROM [Configuration] ORDER BY [Config ID]");
    // The expected text is looked up by code in the system database, so the test pins the codes (5
    // and 5 for Device 0, 3 and 7 for Device 1) and not their wording.
    const auto reference = [](int code) {
        return LookupString(gdbSystem, "Reference Sources", "Code", "Description", QString::number(code));
    };
    EXPECT_EQ(references.value(0), reference(5) + "|" + reference(5));
    EXPECT_EQ(references.value(1), reference(3) + "|" + reference(7));
    EXPECT_FALSE(db.TableDefs("Configuration").HasField("Old Video Mode"));
}

// A text field made anew at another size keeps its values in every row or, where a step fixes only the first
// row, in that one; a table without the field is left as it is.
TEST_F(ConversionSteps, ATextFieldResizedKeepsItsValuesInEveryRowOrTheFirst) {
    for (const bool firstRowOnly : {false, true}) {
        SCOPED_TRACE(firstRowOnly);
        dao::Database db = open("0001.0001.0044", R"sql(
            INSERT INTO Configuration (Name, "Operating Mode") VALUES ('a', 'Film'), ('b', NULL), ('c', 'Video');)sql");
        EXPECT_TRUE(convert::ResizeText(db, "Configuration", "Operating Mode", 40, firstRowOnly));
        // With firstRowOnly, 'Film' survives in row a and row c's 'Video' turns Null; otherwise
        // both survive. Row b is Null either way.
        EXPECT_EQ(rows(db, "SELECT [Name], [Operating Mode] FROM [Configuration] ORDER BY [Name]"),
                  firstRowOnly ? QStringList({"a|Film", "b|~", "c|~"}) : QStringList({"a|Film", "b|~", "c|Video"}));
        const dao::TableDef table = db.TableDefs("Configuration");
        EXPECT_EQ(table.field("Operating Mode").Size, 40);
        EXPECT_FALSE(table.HasField("Old Operating Mode"));
        // A missing field is reported by a false return, not by an exception, and the rows must be
        // the same afterwards.
        const QStringList before = rows(db, "SELECT * FROM [Configuration]");
        EXPECT_FALSE(convert::ResizeText(db, "Configuration", "No Such Field", 40, firstRowOnly));
        EXPECT_EQ(rows(db, "SELECT * FROM [Configuration]"), before);
        db.Close();
    }
}

// Steps that give every event the same new values: each event gets them, a Null film rate becomes empty and a set
// one stays.
TEST_F(ConversionSteps, StepsSettingEveryEventGiveEachItsValues) {
    struct Case {
        const char* version;
        void (*step)(dao::Database&);
        const char* query;
        QStringList expected;
    };
    // "||" stands for three empty texts; Nulls would read "~|~|~". The queries carry no ORDER BY
    // because the loop appends it.
    const Case cases[] = {
        {"0001.0002.0016", Project1_2_17, "SELECT [Film UB 0], [Film UB Cam Roll], [Film UB 14] FROM [Events]",
         {"||", "||"}},
        {"0003.0000.0048", Project3_0_49, "SELECT [Red Slope], [Green Offset], [Blue Power] FROM [Events]",
         {"||", "||"}},
        {"0003.0000.0056", Project3_0_57, "SELECT [Saturation] FROM [Events]", {"", ""}},
        {"0003.0002.0007", Project3_2_8, "SELECT [Film Rate] FROM [Events]", {"", "24 frames per second (24P)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        dao::Database db = open(c.version, "INSERT INTO Configuration (Name) VALUES ('a');");
        // Two events, so that a step reaching just one of them fails. The Null and the set film
        // rate matter to the last case alone.
        db.Execute("INSERT INTO [Events] ([Event Number], [Film Rate]) VALUES (1, NULL), (2, '24 frames per second (24P)')");
        c.step(db);
        EXPECT_EQ(rows(db, QString(c.query) + " ORDER BY [Event Number]"), c.expected);
        db.Close();
    }
}

// The value drops by 4096 on Device 1 rows, whatever the name, and on Device 0 rows whose name
// starts with 'System' in that exact case: 4101 becomes 5 and 4167 becomes 71. 'system y' and the
// Device 0 'Job' keep 4167. 583 does not contain 4096 and stays, as does Null.
TEST_F(ConversionSteps, StoredHardwareIdsLeaveSystemAndReaderRows) {
    dao::Database db = open("0003.0000.0038", R"sql(
        INSERT INTO Configuration (Device, Name, HWOptions) VALUES (0, 'System X', 4101), (0, 'system y', 4167),
            (1, 'Job', 4167), (1, 'Job', 583), (0, 'Job', 4167), (1, '', 4167), (1, 'Job', NULL);)sql");
    Project3_0_42(db);
    EXPECT_EQ(rows(db, "SELECT [HWOptions] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"5", "4167", "71", "583", "4167", "71", "~"}));
}

// An event moves to Dummy Events when its comment starts with 'Dummy' (10, 11, 65546) or when it
// has neither comment nor time codes (13). Event 12 has 'dummy' in lower case inside its comment,
// and event 14 has one time code, so both stay. ID 65546 is 65536 + 10: cut to sixteen bits it
// would collide with event 10.
TEST_F(ConversionSteps, TagPlaceholdersMoveWithTheirIdsAndFramePulsesTakeTheirNewNames) {
    dao::Database db = open("0003.0000.0057", R"sql(
        INSERT INTO Configuration (Device, "Frame Pulse Handling", "Virtual Slate Mode") VALUES
            (0, 'Active Low', 'On between Events and for Duration'),
            (1, 'active high', 'On between Events and for Duration'), (1, 'Active High', 'Off');
        INSERT INTO Events ("Event ID", "Event Number", Comments, "Video TC In", "Video TC Out") VALUES
            (10, 1, 'Dummy Placeholder', '01:00:00:00', '01:00:01:00'), (11, 2, 'Dummy', NULL, NULL),
            (12, 3, 'a dummy take', '01:00:00:00', '01:00:01:00'), (13, 4, NULL, NULL, NULL),
            (14, 5, NULL, '01:00:00:00', NULL), (65546, 6, 'Dummy', NULL, NULL);)sql");
    Project3_0_65(db);
    EXPECT_EQ(rows(db, "SELECT [Frame Pulse Handling], [Virtual Slate Mode] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"Active Low Filtered|On between Events and for Duration",
                           "active high|On at Event Start for Duration", "Active High Filtered|Off"}));
    EXPECT_EQ(rows(db, "SELECT [Event ID] FROM [Events] ORDER BY [Event ID]"), QStringList({"12", "14"}));
    EXPECT_EQ(rows(db, "SELECT [Event ID], [Event Number] FROM [Dummy Events] ORDER BY [Event ID]"),
              QStringList({"10|1", "11|2", "13|4", "65546|6"}));
    EXPECT_TRUE(db.TableDefs("Dummy Events").index("PrimaryKey").Primary);
    // Later placeholders are numbered above the moved ones.
    dao::Recordset dummy = db.OpenRecordset("Dummy Events");
    // AddNew already assigns the new ID, so it can be read without saving the row. A counter
    // starting below the moved IDs would later run into the primary key.
    dummy.AddNew();
    EXPECT_GT(dummy["Event ID"].toLongLong(), 65546);
    dummy.CancelUpdate();
    dummy.Close();
}

// Bare numbers are trimmed and replaced by their description, so ' 30 ' is found as 30. '23.98',
// Null and a finished description stay as they are. Dummy Events get the audio rate too, but their
// film rate '24' is not converted.
TEST_F(ConversionSteps, NumericFilmRatesBecomeDescriptionsAndEventsGetTheAudioRate) {
    dao::Database db = open("0003.0001.0062", R"sql(
        INSERT INTO Configuration (Device, "Video Mode", "Audio Time Rate") VALUES (0, '1080p/23.98', NULL);
        INSERT INTO Events ("Event Number", "Film Rate") VALUES (1, '24'), (2, ' 30 '), (3, '25'), (4, '23.98'),
            (5, NULL), (6, '24 frames per second (24P)');
        INSERT INTO "Dummy Events" ("Event Number", "Film Rate") VALUES (7, '24');)sql");
    FilmRateDescriptions rates;
    Project3_1_64(db, rates);
    EXPECT_EQ(rows(db, "SELECT [Film Rate], [Audio TC Rate] FROM [Events] ORDER BY [Event Number]"),
              QStringList({"24 frames per second (24P)|30", "30 frames per second (60i)|30",
                           "25 frames per second (50i)|30", "23.98|30", "~|30",
                           "24 frames per second (24P)|30"}));
    EXPECT_EQ(rows(db, "SELECT [Film Rate], [Audio TC Rate] FROM [Dummy Events]"), QStringList({"24|30"}));
    EXPECT_EQ(rows(db, "SELECT [Audio Time Rate] FROM [Configuration]"), QStringList({"30"}));
    // A rate the system database does not describe becomes the empty text.
    gdbSystem.Execute("DELETE FROM [Film Rate] WHERE [Film Rate ID] = 'FR3060I'");
    // A new object is used because the first was filled or used while the row still existed. The
    // answer must be an empty text, not a Null.
    FilmRateDescriptions fresh;
    EXPECT_EQ(fresh.Describe(" 30 "), QVariant(QString("")));
}

TEST_F(ConversionSteps, TheAudioTimeRateFollowsTheSystemParameterElseTheStandard) {
    struct Case {
        const char* parameter; // [Value] of class 25 parameter 26, "" no row
        const char* mode;
        int rate;
    };
    // The first case pairs parameter 25 with a mode that gives 30 by itself, as the third case
    // shows, so the parameter must win over the mode.
    for (const Case& c : {Case{"25", "1080p/23.98", 25}, Case{"24", "PAL", 24}, Case{"", "1080p/23.98", 30},
                          Case{"", "625i/50", 25}}) {
        SCOPED_TRACE(c.parameter);
        // gdbUser stays the same through the loop, so the row of the pass before has to go first.
        gdbUser.Execute("DELETE FROM [System Parameters] WHERE [Class] = 25 AND [Parameter] = 26");
        if (*c.parameter)
            gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Value]) VALUES (25, 26, ?)",
                            {QString(c.parameter).toInt()});
        dao::Database db =
            open("0003.0001.0050", QString("INSERT INTO Configuration (Device, \"Video Mode\") VALUES (0, '%1');"
                                           "INSERT INTO \"Character Windows\" (Name) VALUES ('w');")
                                       .arg(c.mode));
        Project3_1_60(db);
        EXPECT_EQ(rows(db, "SELECT [Audio Time Rate], [Matte Aspect Ratio], [CDL] FROM [Configuration]"),
                  QStringList({QString("%1|1.85 Centered|false").arg(c.rate)}));
        EXPECT_EQ(rows(db, "SELECT [CDL] FROM [Character Windows]"), QStringList({"false"}));
        db_.Close();
    }
}

TEST_F(ConversionSteps, TheOwnerIsTheOperatorsUserElseTheFirstRollsElseWhoConverts) {
    gsUserID = "WHOEVER";
    // The first user as "Name|User ID"; section() below takes the two halves apart.
    const QString user = rows(gdbUser, "SELECT [Name], [User ID] FROM [Users]").value(0);
    ASSERT_FALSE(user.isEmpty());
    struct Case {
        QString operatorName;
        const char* rolls;
        QString owner;
    };
    // The first case also has a roll by ROLLER, so the operator's user must win over it. The
    // second has two rolls to show that the first one counts, and the third has none, leaving
    // gsUserID.
    const Case cases[] = {{user.section('|', 0, 0), "('R1', 'ROLLER')", user.section('|', 1, 1)},
                          {"Nobody", "('R1', 'ROLLER'), ('R2', 'OTHER')", "ROLLER"},
                          {"Nobody", "", "WHOEVER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatorName.toStdString());
        QString sql = "UPDATE Project SET \"Telecine Operator\" = '" + c.operatorName + "'; DELETE FROM \"VT Rolls\";";
        if (*c.rolls) sql += QString("INSERT INTO \"VT Rolls\" (\"VT Roll\", \"User ID\") VALUES %1;").arg(c.rolls);
        dao::Database db = open("0003.0001.0061", sql);
        Project3_1_62(db);
        EXPECT_EQ(rows(db, "SELECT [User ID] FROM [Project]"), QStringList({c.owner}));
        db_.Close();
    }
    // The global outlives this test and must not pass its value on to the next.
    gsUserID.clear();
}

TEST_F(ConversionSteps, DeviceRowsWithoutAPortGoAndKnownModelsGetTheirCodes) {
    gdbUser.Execute("DELETE FROM [Devices]");
    gdbUser.Execute("INSERT INTO [Devices] ([Device], [Name], [Type], [Com Port], [Active]) VALUES "
                    "(0, '7730TR', 0, 1, True), (0, 'RO6120TR', 0, 0, False), (0, 'ZU6210', 0, 0, False), "
                    "(0, 'RO6120TR', 1, 2, False), (0, 'zu6210', 1, 3, False), (0, 'POGLE', 0, 4, True), "
                    "(0, 'ZU6210', 2, NULL, False), (0, 'Other', 0, 5, True)",
                    {}, dao::dbFailOnError);
    // The two rows with port 0 are removed, but the ZU6210 with a Null port stays. Codes are given
    // by exact name, so 'zu6210' keeps 0 and its Active value. Active changes as well: 7730TR is
    // switched off, RO6120TR and ZU6210 are switched on, POGLE stays on.
    FixDevices();
    EXPECT_EQ(rows(gdbUser, "SELECT [Name], [Device], [Active] FROM [Devices] ORDER BY rowid"),
              QStringList({"7730TR|1|false", "RO6120TR|6|true", "zu6210|0|false", "POGLE|20|true",
                           "ZU6210|7|true", "Other|0|true"}));
}

} // namespace
