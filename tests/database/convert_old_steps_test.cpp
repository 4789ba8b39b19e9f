/*
 * Runs single release-1 conversion steps on project files built at an older version and checks the
 * rows and fields they leave behind. A test hands a version and extra SQL to the fixture's open(),
 * calls a step function on the returned database and compares the rows as text, where Null reads
 * as ~ and a bar separates the columns. The database handle and the random source are shared state
 * that TearDown() closes and resets. The last test replaces the step bodies with empty ones and
 * counts the moves of the progress bar instead.
 */
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

#include "database/convert/project_steps.h"
#include "database/convert_fixture.h"
#include "database/versions.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "shell/project_open.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Single release-1 steps run on a file of the version just below them.
class OldProjectSteps : public ConvertTest {
protected:
    // Closes the earlier handle first because tests call this several times. The new one is kept
    // in db_ as well as returned, so that fields() and TearDown() reach the database the test
    // works on.
    dao::Database open(const QString& version, const QString& sql = QString()) {
        if (db_.IsOpen()) db_.Close();
        const QString path = oldProject(version);
        // Old configurations go before the test's own SQL runs, so the rows a test inserts are the
        // only ones and [Config ID] order is their insertion order. With no SQL the table stays
        // empty.
        ExecSql(path, "DELETE FROM Configuration;" + sql);
        gsDBVersion = version;
        db_ = gwsMain.OpenDatabase(path);
        return db_;
    }
    // The random source may be a lambda that refers to locals of the finished test, so it must not
    // outlive it. The database is closed before the base TearDown() runs.
    void TearDown() override {
        if (db_.IsOpen()) db_.Close();
        gfnProjectRandom = nullptr;
        ConvertTest::TearDown();
    }
    QStringList fields(const QString& table) {
        QStringList names;
        for (const dao::Field& field : db_.TableDefs(table).Fields)
            names << field.Name;
        return names;
    }
    dao::Database db_;
};

// Each flag is one bit of the mask: 3-perf 1, ARRI 2, 8-perf 4 and 65 mm 8, so 1, 0, 1, 0 gives 1
// + 4 = 5. A Null flag makes the whole mask Null instead of counting as off. Row b has all four
// flags on and would show 15 if the step went beyond the first row.
TEST_F(OldProjectSteps, TheFilmFormatFlagsBecomeTheHardwareOptionMaskOfTheFirstRow) {
    struct Case {
        const char* flags; // 3-perf, ARRI, 8-perf, 65 mm
        const char* mask;
    };
    for (const Case& c : {Case{"1, 1, 1, 1", "15"}, Case{"0, 1, 0, 0", "2"}, Case{"0, 0, 0, 0", "0"},
                          Case{"1, 0, 1, 0", "5"}, Case{"NULL, 1, 0, 0", "~"}}) {
        SCOPED_TRACE(c.flags);
        dao::Database db = open("0001.0001.0016",
                                QString("INSERT INTO Configuration (Name, \"3Perf Enabled\", \"ARRI Enabled\", "
                                        "\"8perfenabled\", \"65mmenabled\") VALUES ('a', %1), ('b', 1, 1, 1, 1);")
                                    .arg(c.flags));
        Project1_1_17(db);
        EXPECT_EQ(rows(db, "SELECT [HWOptions] FROM [Configuration] ORDER BY [Config ID]"), QStringList({c.mask, "~"}));
        for (const char* flag : {"3Perf Enabled", "ARRI Enabled", "8perfenabled", "65mmenabled"})
            EXPECT_FALSE(fields("Configuration").contains(flag));
    }
    // A mask that is there already is kept; the flags go all the same.
    dao::Database db = open("0001.0001.0016", "ALTER TABLE Configuration ADD COLUMN HWOptions SHORT;"
                                              "INSERT INTO Configuration (Name, HWOptions, \"3Perf Enabled\") "
                                              "VALUES ('a', 7, 0);");
    Project1_1_17(db);
    // The 7 contains the 3-perf bit although that flag is 0, so it can only be the stored mask and
    // not a newly computed one.
    EXPECT_EQ(rows(db, "SELECT [HWOptions] FROM [Configuration]"), QStringList({"7"}));
    EXPECT_FALSE(fields("Configuration").contains("3Perf Enabled"));
}

// The capture map of the first configuration from its mode; "Start Next Event" (1) is added to GPI, frame grab
// and KeyKode break where the mode enables it (16) and the old switch was on.
TEST_F(OldProjectSteps, TheCaptureMapComesFromTheModeWithStartNextEventFromTheOldSwitches) {
    // Sixteen carries the enabling 16 in GPI, frame grab and KeyKode break (16, 20 = 16 + 4, 17 =
    // 16 + 1). Four has a plain 4 there, so the switches must not change it.
    gdbSystem.Execute("INSERT INTO [Capture Modes] ([Capture Mode], [Lock Entry], [Lock Exit], [Telecine Stop], [GPI], "
                      "[Frame Grab], [KeyKode Break], [Daily Roll Ink In], [Daily Roll Ink Out]) VALUES "
                      "('Sixteen', 16, 20, 16, 16, 20, 17, 4, 16), ('Four', 16, 16, 16, 4, 4, 4, 16, 16)",
                      {}, dao::dbFailOnError);
    struct Case {
        const char* mode;
        const char* switches; // GPI, Grab, KK
        const char* map;      // the eight values in stimulus order
    };
    // With all switches on, GPI 16 becomes 17 and frame grab 20 becomes 21, but KeyKode break 17
    // stays 17 because its 1 is already set; a switch that is off does not remove it. A Null
    // switch counts as off. The name in small letters with a trailing space matches no mode and
    // gives zeros.
    const Case cases[] = {
        {"Sixteen", "1, 1, 1", "16|20|16|17|21|17|4|16"},
        {"Sixteen", "0, 0, 0", "16|20|16|16|20|17|4|16"},
        {"Sixteen", "1, NULL, 0", "16|20|16|17|20|17|4|16"},
        {"Four", "1, 1, 1", "16|16|16|4|4|4|16|16"},
        {"sixteen ", "1, 1, 1", "0|0|0|0|0|0|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode, c.switches).toStdString());
        dao::Database db = open("0001.0001.0037",
                                QString("INSERT INTO Configuration (Name, \"Capture Mode\", \"Capture Start GPI\", "
                                        "\"Capture Start Grab\", \"Capture Start KK\") VALUES ('a', '%1', %2);"
                                        "INSERT INTO Configuration (Name, \"Capture Mode\") VALUES ('b', 'Sixteen');")
                                    .arg(c.mode, c.switches));
        Project1_1_38(db);
        const QString map = "[Capture Mode Lock Entry], [Capture Mode Lock Exit], [Capture Mode Telecine Stop], "
                            "[Capture Mode GPI], [Capture Mode Frame Grab], [Capture Mode KeyKode Break], "
                            "[Capture Mode Daily Roll Ink In], [Capture Mode Daily Roll Ink Out]";
        const QString rest = "[Video TC Offset], [Audio TC Offset], [Capture Get Audio], [Capture Get KK], "
                             "[Capture Get Ink], [Capture In Delay], [Capture Out Advance]";
        // The second configuration names a valid mode too, yet its fifteen fields stay Null, as
        // the step fills the first row alone.
        EXPECT_EQ(rows(db, "SELECT " + map + ", " + rest + " FROM [Configuration] ORDER BY [Config ID]"),
                  QStringList({QString(c.map) + "|00:00:00:00|00:00:00:00|true|true|true|0|0",
                               "~|~|~|~|~|~|~|~|~|~|~|~|~|~|~"}));
        for (const char* gone : {"Capture Start KK", "Capture Start GPI", "Capture Start VTR", "Capture Start ATR",
                                 "Capture Start Grab"})
            EXPECT_FALSE(fields("Configuration").contains(gone));
        EXPECT_TRUE(fields("Daily").contains("Capture Out Ink"));
    }
    // A configuration without a capture mode cannot be converted.
    dao::Database db = open("0001.0001.0037", "INSERT INTO Configuration (Name) VALUES ('a');");
    EXPECT_THROW(Project1_1_38(db), std::exception);
}

// Shorter names get spaces in front: AB six, ROLL7 three, the full 12345678 none. An empty name
// and a Null one on an event both become eight spaces. ROLL7 is missing from [VT Rolls] and is
// padded all the same.
TEST_F(OldProjectSteps, VtRollNamesAreRightAlignedInEightCharacters) {
    dao::Database db = open("0001.0001.0040", R"sql(
        DELETE FROM "VT Rolls";
        INSERT INTO "VT Rolls" ("VT Roll") VALUES ('AB'), ('12345678'), ('');
        INSERT INTO Events ("Event Number", "VT Roll") VALUES (1, 'AB'), (2, NULL), (3, 'ROLL7');)sql");
    Project1_1_41(db);
    EXPECT_EQ(rows(db, "SELECT [VT Roll] FROM [VT Rolls] ORDER BY rowid"),
              QStringList({"      AB", "12345678", "        "}));
    EXPECT_EQ(rows(db, "SELECT [VT Roll] FROM [Events] ORDER BY [Event Number]"),
              QStringList({"      AB", "        ", "   ROLL7"}));
    // Without VT rolls the events keep their names.
    db = open("0001.0001.0040", "DELETE FROM \"VT Rolls\"; INSERT INTO Events (\"Event Number\", \"VT Roll\") "
                                "VALUES (1, 'AB');");
    Project1_1_41(db);
    EXPECT_EQ(rows(db, "SELECT [VT Roll] FROM [Events]"), QStringList({"AB"}));
}

// The window name must match exactly: keykode in small letters and the Null name keep the values
// they were inserted with.
TEST_F(OldProjectSteps, KeyKodeAndInkNumberWindowsGetTheirLengthsAndTheFileItsRelease) {
    dao::Database db = open("0001.0001.0054", R"sql(
        INSERT INTO "Character Windows" ("Config Name", Name, Length, "Symbol Length", "Symbol On") VALUES
            ('a', 'KeyKode', 1, 1, 0), ('a', 'Ink Numbers', 1, 1, 0), ('a', 'keykode', 1, 1, 0),
            ('a', NULL, 1, 1, 0);)sql");
    Project1_1_55(db);
    EXPECT_EQ(rows(db, "SELECT [Length], [Symbol Length], [Symbol On] FROM [Character Windows] ORDER BY rowid"),
              QStringList({"8|9|true", "8|5|true", "1|1|false", "1|1|false"}));
    // The file was built at 1.1.54, so the step itself must have written the new release.
    EXPECT_EQ(rows(db, "SELECT [Database Version] FROM [General]"), QStringList({"0001.0001.0055"}));
}

// One draw r gives the project tag (r x 65536 rounded half to even, last four hexadecimal digits); each event's
// tag is that tag and the last four hexadecimal digits of its [Event ID].
TEST_F(OldProjectSteps, TheProjectTagIsDrawnOnceAndEventTagsAreMadeFromIt) {
    struct Case {
        double r;
        const char* tag;
    };
    // 0.5 x 65536 is 32768, hexadecimal 8000; 0.1 gives 6553.6, rounded to 6554 or 199A. The
    // largest double below 1 rounds up to 65536, hexadecimal 10000, whose last four digits are
    // 0000 again.
    for (const Case& c : {Case{0.0, "0000"}, Case{0.5, "8000"}, Case{std::nextafter(1.0, 0.0), "0000"},
                          Case{0.1, "199A"}}) {
        SCOPED_TRACE(c.r);
        int draws = 0;
        gfnProjectRandom = [&] {
            ++draws;
            return c.r;
        };
        dao::Database db = open("0001.0003.0011", R"sql(
            INSERT INTO Configuration (Name, "Capture Mode") VALUES ('a', 'GPI'), ('b', 'GPI');
            INSERT INTO "Character Windows" ("Config Name", Name) VALUES ('a', 'w');
            INSERT INTO Events ("Event ID", "Event Number") VALUES (10, 1), (65546, 2);)sql");
        Project1_3_12(db);
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(rows(db, "SELECT [Project Tag] FROM [Project]"), QStringList({c.tag}));
        // 65546 is 1000A in hexadecimal and 10 is A, so both events end in 000A: IDs that lie
        // 65536 apart share a tag. The other two fields come out as empty strings, not Null.
        EXPECT_EQ(rows(db, "SELECT [Tag], [Video UB In], [Audio UB In] FROM [Events] ORDER BY [Event ID]"),
                  QStringList({QString(c.tag) + "000A||", QString(c.tag) + "000A||"}));
        EXPECT_EQ(rows(db, "SELECT [Audio LTC Time], [Audio LTC UB], [6210 Video Time], [6210 Video UB], "
                           "[DownConverter Mode] FROM [Configuration]"),
                  QStringList(2, "LTC Reader 2 Time|LTC Reader 2 UB|LTC Reader 1 Time|LTC Reader 2 UB|16 x 9 Letterbox"));
        EXPECT_EQ(rows(db, "SELECT [Ignore] FROM [Character Windows]"), QStringList({"false"}));
    }
    // An empty [Project] gets a row holding only the tag.
    gfnProjectRandom = [] { return 0.5; };
    dao::Database db = open("0001.0003.0011", "DELETE FROM Project;");
    Project1_3_12(db);
    EXPECT_EQ(rows(db, "SELECT [Name], [Project Tag] FROM [Project]"), QStringList({"~|8000"}));
}

// The film rates start as x so that a change shows. The mode is compared with its letter case, so
// 24p keeps both its values, as do NTSC and a Null mode.
TEST_F(OldProjectSteps, OnlyTheExact24PBecomes1080p24WithItsFilmRate) {
    dao::Database db = open("0001.0003.0042", R"sql(
        INSERT INTO Configuration (Name, "Video Mode", "Film Rate") VALUES ('a', '24P', 'x'), ('b', '24p', 'x'),
            ('c', 'NTSC', 'x'), ('d', NULL, 'x');)sql");
    Project1_3_43(db);
    EXPECT_EQ(rows(db, "SELECT [Video Mode], [Film Rate] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"1080p/24|24 frames per second (24P)", "24p|x", "NTSC|x", "~|x"}));
    EXPECT_EQ(db.TableDefs("Configuration").field("Video Mode").Size, 10);
    EXPECT_FALSE(fields("Configuration").contains("Old Video Mode"));
    EXPECT_TRUE(fields("Daily").contains("KeyKode In"));
}

// Letter case counts, so ntsc is not taken for analogue and gets true, while a Null mode gets
// false like NTSC and PAL. [ANC Line] becomes 9 whatever the mode.
TEST_F(OldProjectSteps, AncIsOffForAnalogueVideoOnly) {
    dao::Database db = open("0001.0004.0000", R"sql(
        INSERT INTO Configuration (Name, "Video Mode") VALUES ('a', 'NTSC'), ('b', 'PAL'), ('c', '1080i/60'),
            ('d', 'ntsc'), ('e', NULL);)sql");
    Project1_4_1(db);
    EXPECT_EQ(rows(db, "SELECT [ANC On/Off], [ANC Line] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"false|9", "false|9", "true|9", "true|9", "false|9"}));
    // With one of the two fields there already no row changes.
    db = open("0001.0004.0000", "ALTER TABLE Configuration ADD COLUMN \"ANC On/Off\" BIT;"
                                "INSERT INTO Configuration (Name, \"Video Mode\") VALUES ('a', 'NTSC');");
    Project1_4_1(db);
    EXPECT_EQ(rows(db, "SELECT [ANC On/Off], [ANC Line] FROM [Configuration]"), QStringList({"~|~"}));
}

// Events take the project's track mask as digits; without a project row to hold it, every event records all
// four tracks unless its sound roll says MOS (or it has none). Tag placeholders are left out.
TEST_F(OldProjectSteps, EventsGetTheirAudioTracksFromTheProjectMaskOrTheirSoundRoll) {
    // Event 1 has a roll saying mos in small letters between spaces, 2 a Null roll, 3 an empty
    // one, and 4 has dummy in the middle of its comment. Event 5, commented Dummy, and event 6,
    // without video times, are the placeholders and stay Null in each case below.
    const QString events = R"sql(
        INSERT INTO Events ("Event Number", "Sound Roll", Comments, "Video TC In", "Video TC Out") VALUES
            (1, ' mos ', NULL, '01:00:00:00', '01:00:01:00'), (2, NULL, NULL, '01:00:00:00', '01:00:01:00'),
            (3, '', NULL, '01:00:00:00', '01:00:01:00'), (4, 'S1', 'a dummy take', '01:00:00:00', '01:00:01:00'),
            (5, 'S1', 'Dummy', '01:00:00:00', '01:00:01:00'), (6, 'S1', NULL, NULL, NULL);)sql";
    struct Case {
        const char* project; // SQL on [Project]
        const char* tracks;  // events 1 to 6
    };
    // Each of the low four bits stands for a track: 5 = 1 + 4 gives tracks 1 and 3, -1 has all
    // four set, and 16 has none, so it gives an empty string like 0. Without a project row event 3
    // records all four, because its roll is empty and not Null. A field that is missing or spelled
    // in small letters gives empty strings, as the project row itself still exists.
    const Case cases[] = {
        {"UPDATE Project SET \"Audio Tracks\" = 5", "13|13|13|13|~|~"},
        {"UPDATE Project SET \"Audio Tracks\" = 15", "1234|1234|1234|1234|~|~"},
        {"UPDATE Project SET \"Audio Tracks\" = -1", "1234|1234|1234|1234|~|~"},
        {"UPDATE Project SET \"Audio Tracks\" = 0", "||||~|~"},
        {"UPDATE Project SET \"Audio Tracks\" = 16", "||||~|~"},
        {"DELETE FROM Project", "||1234|1234|~|~"},
        {"ALTER TABLE Project DROP COLUMN \"Audio Tracks\"", "||||~|~"},
        {"ALTER TABLE Project RENAME COLUMN \"Audio Tracks\" TO \"audio tracks\"", "||||~|~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        dao::Database db = open("0001.0005.0000", QString(c.project) + ";" + events);
        Project1_5_1(db);
        EXPECT_EQ(rows(db, "SELECT [Audio Tracks] FROM [Events] ORDER BY [Event Number]").join('|'), c.tracks);
        EXPECT_EQ(db.TableDefs("Events").field("Audio Tracks").Size, 50);
    }
    // The daily defaults: all four tracks unless the sound roll says MOS; a Null roll records all four.
    for (const auto& [roll, tracks] : {std::pair{"NULL", "1234"}, std::pair{"' Mos'", ""}, std::pair{"'S1'", "1234"}}) {
        SCOPED_TRACE(roll);
        // A Null roll gives all four tracks here, whereas an event with a Null roll and no project
        // row got none above.
        dao::Database db = open("0001.0005.0015", QString("UPDATE Daily SET \"Sound Roll\" = %1;").arg(roll));
        Project1_5_16(db);
        EXPECT_EQ(rows(db, "SELECT [Audio Tracks] FROM [Daily]"), QStringList({tracks}));
    }
}

// Null is not read as 0: a mask of 0 converts to empty track lists, a Null one makes the step
// throw even though no event is inserted.
TEST_F(OldProjectSteps, ANullProjectTrackMaskCannotBeConverted) {
    dao::Database db = open("0001.0005.0000", "UPDATE Project SET \"Audio Tracks\" = NULL;");
    EXPECT_THROW(Project1_5_1(db), std::exception);
}

// The one configuration becomes the Encoder's and gets a Glimmercast copy with copies of its own windows; the
// staging table is wider than the project's windows at this release, so the copy goes column by column name.
TEST_F(OldProjectSteps, TheGlimmercastGetsACopyOfTheOnlyConfigurationAndItsWindows) {
    // The window of Other has no configuration in the file; it shows that windows are copied by
    // [Config Name] and not by their own name.
    dao::Database db = open("0001.0005.0019", R"sql(
        INSERT INTO Configuration (Name, "Video Mode") VALUES ('Job', 'NTSC');
        INSERT INTO "Character Windows" ("Config Name", Name, Top, Ignore) VALUES ('Job', 'KeyKode', 3, 1),
            ('Job', 'Ink Numbers', 4, 0), ('Other', 'KeyKode', 5, 0);)sql");
    // Pins the width of the project's table before the step, since the test is about copying
    // between tables of different width.
    ASSERT_EQ(db.TableDefs("Character Windows").Fields.size(), 19u);
    Project1_5_20(db);
    EXPECT_EQ(rows(db, "SELECT [Name], [Device], [Video Mode] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"Job|0|NTSC", "Job|1|NTSC"}));
    // Three windows become five: the old ones all get device 0, and the two of Job are added again
    // with device 1 and the same values.
    EXPECT_EQ(rows(db, "SELECT [Config Name], [Name], [Top], [Ignore], [Device] FROM [Character Windows] "
                       "ORDER BY rowid"),
              QStringList({"Job|KeyKode|3|true|0", "Job|Ink Numbers|4|false|0", "Other|KeyKode|5|false|0",
                           "Job|KeyKode|3|true|1", "Job|Ink Numbers|4|false|1"}));

    // Two configurations are copied no further; none cannot be converted.
    db = open("0001.0005.0019", "INSERT INTO Configuration (Name) VALUES ('a'), ('b');"
                                "INSERT INTO \"Character Windows\" (\"Config Name\", Name) VALUES ('a', 'w');");
    Project1_5_20(db);
    EXPECT_EQ(rows(db, "SELECT [Name], [Device] FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({"a|0", "b|~"}));
    EXPECT_EQ(count(db, "SELECT * FROM [Character Windows]"), 1);
    // Without SQL, open() leaves no configuration to copy.
    db = open("0001.0005.0019");
    EXPECT_THROW(Project1_5_20(db), std::exception);
}

// [Film TC Jam] takes the [KeyKode] text, Null included. A leading HD and its space are cut from
// the operating mode, so HD Test becomes Test, but hd test in small letters stays.
TEST_F(OldProjectSteps, FilmTimeCodeJamFollowsKeyKodeAndOperatingModesLoseTheirHd) {
    // Adds a misspelt twin of [TC Dropout Delay]. The step must drop the twin and leave the delays
    // 3 to 6 in the other field alone.
    dao::Database db = open("0001.0005.0041", R"sql(
        ALTER TABLE Configuration ADD COLUMN "TC Dropopout Delay" SHORT;
        INSERT INTO Configuration (Device, Name, KeyKode, "Operating Mode", "TC Dropout Delay") VALUES
            (0, 'a', 'KeyKode Reader 1', 'HD Test', 3), (1, 'a', NULL, 'hd test', 4), (0, 'b', 'x', 'Test', 5),
            (0, 'c', 'y', 'HD Multi-Camera Episodic', 6);)sql");
    Project1_5_42(db);
    EXPECT_EQ(rows(db, "SELECT [Film TC Jam], [Operating Mode], [TC Dropout Delay] FROM [Configuration] "
                       "ORDER BY [Config ID]"),
              QStringList({"KeyKode Reader 1|Test|3", "~|hd test|4", "x|Test|5", "y|Multi-Camera Episodic|6"}));
    EXPECT_FALSE(fields("Configuration").contains("TC Dropopout Delay"));
}

TEST_F(OldProjectSteps, TheTagChangeSettingComesFromTheCaptureModeAndANullModeKeepsItsBreaks) {
    // The expected row is read from the system database, so the test follows the GPI mode as
    // stored there. value(0) is empty if there is no such mode, which the assertion catches.
    const QString gpi = rows(gdbSystem, "SELECT [TAG Change], [VTR TC Break], [ATR TC Break] FROM [Capture Modes] "
                                        "WHERE [Capture Mode] = 'GPI'")
                            .value(0);
    ASSERT_FALSE(gpi.isEmpty());
    dao::Database db = open("0001.0005.0056", R"sql(
        INSERT INTO Configuration (Device, Name, "Capture Mode", "Capture Mode VTR TC Break",
            "Capture Mode ATR TC Break") VALUES (0, 'a', 'GPI', 1, 1), (1, 'a', NULL, 7, 8), (0, 'b', 'None', 7, 8);)sql");
    Project1_5_57(db);
    // Mode None overwrites the stored 7 and 8 with zeros; a Null mode keeps them and sets just the
    // first field to 0.
    EXPECT_EQ(rows(db, "SELECT [Capture Mode TAG Change], [Capture Mode VTR TC Break], [Capture Mode ATR TC Break] "
                       "FROM [Configuration] ORDER BY [Config ID]"),
              QStringList({gpi, "0|7|8", "0|0|0"}));
    for (const char* gone : {"Gen Mode", "Char Style", "NoVRAM View"})
        EXPECT_FALSE(fields("Configuration").contains(gone));
}

// The downconverter's parameter folder lies in the program folder; a folder too long for the field leaves it
// empty with a W line instead of failing the conversion.
TEST_F(OldProjectSteps, TheParameterFolderIsTheProgramsHdzFolderWhenItFits) {
    const QString logPath = file("Strovel.log");
    gsLogFile.clear();
    InitLogFile(logPath);
    SetLogLevel(giLOG_WARNINGS);
    // The variable belongs to the whole process, so its value is kept here and put back after the
    // loop.
    const QByteArray program = qgetenv("STROVEL_PROGRAM_DIR");
    for (int length : {60, 120}) {
        SCOPED_TRACE(length);
        // Five characters of /tmp/ and the padding make exactly 60 or 120. With /HDZ/ behind it
        // the path has 65 characters, which fit the field of 100, or 125, which do not.
        const QString programFolder = "/tmp/" + QString(length - 5, 'p');
        qputenv("STROVEL_PROGRAM_DIR", programFolder.toUtf8());
        dao::Database db = open("0001.0005.0079", "INSERT INTO Configuration (Device, Name) VALUES (0, 'a'), (1, 'a');");
        Project1_5_80(db);
        const QString expected = length == 60 ? programFolder + "/HDZ/" : "";
        EXPECT_EQ(rows(db, "SELECT [HDZ Process Mode], [HDZ Horiz Filter], [HDZ Vert Filter], [HDZ Parameter File] "
                           "FROM [Configuration]"),
                  QStringList(2, "Field Processing|Default|Default|" + expected));
        EXPECT_EQ(db.TableDefs("Configuration").field("HDZ Parameter File").Size, 100);
    }
    qputenv("STROVEL_PROGRAM_DIR", program);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    gsLogFile.clear();
    SetLogLevel(0);
    // Two files with two configurations each were converted, yet one line is expected: the warning
    // comes once per step run, not per row, and only for the long folder.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" W ") && lines[0].contains("[HDZ Parameter File]")) << lines[0].toStdString();
}

TEST_F(OldProjectSteps, TheSdiOutputFollowsTheOldWindowParameter) {
    struct Case {
        const char* value; // "" no row
        const char* text;
    };
    // A missing row differs from a stored 0. -256 still gives All Windows while -257, one lower,
    // gives Virtual Slate Windows; a positive 5 counts as All Windows too.
    for (const Case& c : {Case{"", "No Windows"}, Case{"0", "Clean"}, Case{"-1", "All Windows"},
                          Case{"-256", "All Windows"}, Case{"-257", "Virtual Slate Windows"},
                          Case{"5", "All Windows"}}) {
        SCOPED_TRACE(c.value);
        // The row of the previous round would still be there, so it is removed first. For the
        // empty value nothing is inserted and the parameter stays missing.
        gdbUser.Execute("DELETE FROM [System Parameters] WHERE [Class] = 0 AND [Parameter] = 3");
        if (*c.value)
            gdbUser.Execute("INSERT INTO [System Parameters] ([Class], [Parameter], [Value]) VALUES (0, 3, ?)",
                            {QString(c.value).toInt()});
        dao::Database db = open("0001.0005.0082", "INSERT INTO Configuration (Device, Name) VALUES (0, 'a'), (1, 'a');");
        Project1_5_83(db);
        EXPECT_EQ(rows(db, "SELECT [SDI Prog Out] FROM [Configuration]"), QStringList(2, c.text));
    }
}

TEST_F(OldProjectSteps, TheLastStepAddsTheEpisodeForgetsTheProductionPlaceAndClearsComments) {
    gsUserIniFile = file("User.INI");
    WriteIni("Desktop", "ProductionPosition", "1,2,3,4", gsUserIniFile);
    dao::Database db = open("0001.0005.0086", "INSERT INTO Configuration (Device, Name, \"Capture Get Film UB\") "
                                              "VALUES (0, 'a', 0), (1, 'a', NULL);");
    Project1_5_87(db);
    EXPECT_EQ(rows(db, "SELECT [Episode] FROM [Project]"), QStringList({""}));
    // The old field was 0 in one row and Null in the other, yet both get true: the new setting
    // does not depend on it.
    EXPECT_EQ(rows(db, "SELECT [Clear Comments on Capture] FROM [Configuration]"), QStringList({"true", "true"}));
    EXPECT_FALSE(fields("Configuration").contains("Capture Get Film UB"));
    EXPECT_EQ(ReadIni("Desktop", "ProductionPosition", "unset", gsUserIniFile), "");
    // Cleared so that later tests do not go on using this test's INI file.
    gsUserIniFile.clear();
}

// The progress bar moves once before each step test of the groups a file enters.
TEST_F(OldProjectSteps, TheBarAdvancesOnceBeforeEachStepOfTheGroupsAFileEnters) {
    // Each body is replaced by one that does nothing, so the count depends on the versions alone
    // and a database that was never opened can be passed in.
    std::vector<ConversionStep> steps = ProjectConversionSteps();
    for (ConversionStep& step : steps)
        step.run = [](dao::Database&) {};
    dao::Database none;
    const auto advances = [&](const char* version, const char* last) {
        gsDBVersion = version;
        return RunConversionSteps(none, steps, nullptr, last);
    };
    EXPECT_EQ(advances("0001.0000.0009", ""), 32);
    EXPECT_EQ(advances("0001.0004.0005", "0001.0005.0042"), 10);
    EXPECT_EQ(advances("0001.0005.0010", "0001.0005.0042"), 6);
    // The bar also moves for steps of its group that the file is already past, so the count ending
    // at 1.5.48 is subtracted to leave the 7 that follow.
    EXPECT_EQ(advances("0001.0005.0050", "0001.0005.0087") - advances("0001.0005.0050", "0001.0005.0048"), 7);
    EXPECT_EQ(advances("0001.0005.0087", ""), 0);
    // A file at a group's own threshold skips the group: 1.2.24 runs the steps of 1.3 onwards.
    EXPECT_EQ(advances("0001.0002.0024", "0001.0003.0043"), 5);
}

} // namespace
