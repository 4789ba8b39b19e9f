/*
 * Runs single user database conversion steps on gdbUser and checks the resulting tables as text.
 * at() has the ladder build a user database of the wanted version, adds the test's SQL and opens a
 * transaction; the test then calls one or more steps in ascending order and queries the result.
 * Nothing is committed after that: the next at() or TearDown rolls the work back. Steps also draw
 * on state outside the tables, namely the ini file and the STROVEL_PROGRAM_DIR variable, which
 * tests set before the call.
 */
#include <gtest/gtest.h>

#include "database/convert/user_steps.h"
#include "database/convert_user_fixture.h"
#include "database/schemachange.h"
#include "foundation/settings.h"

using namespace strovel;
using namespace strovel::test;

namespace {

// Single steps on a user database at the version just below them, made by the ladder from the oldest file.
class UserSteps : public UserConvertTest {
protected:
    // The user database at `version`, with `sql` run on it; gsDBVersion says where it comes from.
    // The steps run in a transaction, as in a conversion (and as quickly); the test's end rolls it back.
    dao::Database at(const QString& version, const QString& sql = QString()) {
        // A looping test calls at() again with the last pass's transaction still open. It has to
        // end before oldUser closes and replaces the file and runs a transaction of its own.
        endTransaction();
        oldUser(version, sql);
        // Set after oldUser, which puts kOldest there to start the ladder.
        gsDBVersion = version;
        gwsMain.BeginTrans();
        return gdbUser;
    }
    void TearDown() override {
        // Rolled back first, so that the base class does not tear down with a transaction still
        // open.
        endTransaction();
        UserConvertTest::TearDown();
    }
    static void endTransaction() {
        // Transactions nest and Rollback ends just the innermost, hence the loop down to level 0.
        while (gwsMain.IsValid() && gwsMain.TransactionLevel() > 0)
            gwsMain.Rollback();
    }
    // The rows of a query on one line each, so that a difference shows as text.
    static std::string table(dao::Database db, const QString& sql, const QVariantList& params = {}) {
        // A query without rows gives an empty string, which some tests expect as "".
        return rows(db, sql, params).join('\n').toStdString();
    }
    static std::string lines(const QStringList& expected) { return expected.join('\n').toStdString(); }
};

// Each switch that is on adds its own bit: 3Perf alone gives 1, ARRI with 65mm gives 10, and all
// four give 15, which leaves 4 for 8perf. A Null switch makes the whole mask Null instead of
// counting as off, as the PAL Bi row shows.
TEST_F(UserSteps, TheFilmSwitchesFoldIntoTheOptionMaskTrueCountingMinusOne) {
    dao::Database db = at("0001.0001.0015", R"sql(
        UPDATE Configurations SET "3Perf Enabled" = 1, "ARRI Enabled" = 0 WHERE Name LIKE '%NTSC Bi%';
        UPDATE Configurations SET "3Perf Enabled" = 1, "ARRI Enabled" = 1, "8perfenabled" = 1, "65mmenabled" = 1
            WHERE Name LIKE '%NTSC Key%';
        UPDATE Configurations SET "3Perf Enabled" = NULL, "ARRI Enabled" = 1 WHERE Name LIKE '%PAL Bi%';
        UPDATE Configurations SET "3Perf Enabled" = 0, "ARRI Enabled" = 1, "65mmenabled" = 1
            WHERE Name LIKE '%PAL Key%';)sql");
    User1_1_18(db);
    EXPECT_EQ(table(db, "SELECT [HWOptions] FROM [Configurations] ORDER BY [Config ID]"),
              lines({"1", "15", "~", "10"}));
    EXPECT_FALSE(db.TableDefs("Configurations").HasField("3Perf Enabled"));
    EXPECT_EQ(table(db, "SELECT [Display Brightness], [Horizontal Character Size] FROM [General]"),
              lines({"1|27"}));
}

// An old switch that is on sets bit 0 of the mode's value: GPI and Frame Grab go from 112 to 113,
// while KeyKode Break is 113 already. A switch that is 0 or Null leaves 112. A mode unknown to the
// system database gives 0 in the capture fields and does not stop the step.
TEST_F(UserSteps, TheCaptureMapComesFromTheModeAndTheOldSwitchesSetBitZero) {
    // System modes: "Lock Entry to Lock Exit" has GPI 112, Frame Grab 112 and KeyKode Break 113.
    dao::Database db = at("0001.0001.0018", R"sql(
        UPDATE Configurations SET "Capture Start GPI" = 1, "Capture Start Grab" = 1, "Capture Start KK" = 1
            WHERE Name LIKE '%NTSC Bi%';
        UPDATE Configurations SET "Capture Start GPI" = 0, "Capture Start Grab" = NULL WHERE Name LIKE '%NTSC Key%';
        UPDATE Configurations SET "Capture Mode" = 'No Such Mode' WHERE Name LIKE '%PAL Bi%';)sql");
    User1_1_38(db);
    const QString fields = "SELECT [Capture Mode Lock Entry], [Capture Mode GPI], [Capture Mode Frame Grab], "
                           "[Capture Mode KeyKode Break], [Capture Mode Daily Roll Ink Out], [Video TC Offset], "
                           "[Capture Get KK] FROM [Configurations] ORDER BY [Config ID]";
    EXPECT_EQ(table(db, fields), lines({"116|113|113|113|0|00:00:00:00|true", "116|112|112|113|0|00:00:00:00|true",
                                             "0|0|0|0|0|00:00:00:00|true", "116|113|112|113|0|00:00:00:00|true"}));
    EXPECT_FALSE(db.TableDefs("Configurations").HasField("Capture Start GPI"));
    // Run straight after 1.1.38, this step takes the first row's Frame Grab from 113 back to 112
    // and gives the VTR TC Break field 112 too.
    User1_3_8(db);
    EXPECT_EQ(rows(db, "SELECT [Capture Mode Frame Grab], [Capture Mode VTR TC Break] FROM [Configurations]").value(0),
              "112|112");
}

// Unlike an unknown mode, which yields zeros, a Null mode must raise an exception and so stop the
// conversion.
TEST_F(UserSteps, ANullCaptureModeStopsTheCaptureMap) {
    dao::Database db = at("0001.0001.0018", "UPDATE Configurations SET \"Capture Mode\" = NULL WHERE Name LIKE '%PAL%';");
    EXPECT_THROW(User1_1_38(db), std::exception);
}

TEST_F(UserSteps, VideoStandardsPermissionsAndTheTestConfigurationsOfRelease13) {
    dao::Database db = at("0001.0003.0017", R"sql(
        INSERT INTO "Head Offsets" (Telecine, "Head Offset ID", "Video Standard") VALUES ('T', 1, '24P'),
            ('T', 2, '1080i/60'), ('T', 3, '24p'), ('T', 4, NULL);
        INSERT INTO Users VALUES ('ADMINS', 'not the administrator', 'x');
        INSERT INTO "Character Windows" ("Config Name", Name, Length) VALUES ('W', 'keykode', 3), ('W', 'KeyKode', 3);)sql");
    // Only the exact text '24P' is renamed; '24p' and Null pass through. The Users insert above
    // has three values and no permission, so Permission is new here. ADMIN gets -32753, which is
    // -32768 + 15, the sixteen-bit sign bit on top of the usual 15. The ID must match in full,
    // since ADMINS gets plain 15.
    User1_3_43(db);
    EXPECT_EQ(table(db, "SELECT [Video Standard] FROM [Head Offsets] WHERE Telecine = 'T' ORDER BY [Head Offset ID]"),
              lines({"1080p/24", "1080i/60", "24p", "~"}));
    EXPECT_EQ(table(db, "SELECT [User ID], [Permission] FROM [Users] ORDER BY [Name]"),
              lines({"JDOE|15", "ADMINS|15", "ADMIN|-32753"}));
    // 1.3.12 made the 24P test configurations from the NTSC ones; 1.3.43 named their mode anew.
    EXPECT_EQ(table(db, "SELECT [Video Mode], [Film Rate] FROM [Configurations] WHERE [Name] LIKE '*24P*'"),
              lines({"1080p/24|24 frames per second (24P)", "1080p/24|24 frames per second (24P)"}));
    // Two 24P configurations exist, and each must own as many windows as the factory
    // configuration. Queries through db use * as the wildcard, while the SQL given to at() runs
    // directly on the file and uses %.
    EXPECT_EQ(count(db, "SELECT * FROM [Character Windows] WHERE [Config Name] LIKE '*24P*'"),
              2 * count(db, "SELECT * FROM [Character Windows] WHERE [Config Name] = ?", {kFactoryConfig}));
    // 1.1.55 set the KeyKode window's symbols, exactly by name.
    EXPECT_EQ(table(db, "SELECT [Name], [Length] FROM [Character Windows] WHERE [Config Name] = 'W'"),
              lines({"keykode|3", "KeyKode|3"}));
    // The ladder ran this step before the 'W' windows were inserted, so it is called again to
    // reach them. 'KeyKode' gets length 8 and symbol length 9; 'keykode' is left alone.
    User1_1_55(db);
    EXPECT_EQ(table(db, "SELECT [Name], [Length], [Symbol Length] FROM [Character Windows] WHERE [Config Name] = 'W'"),
              lines({"keykode|3|~", "KeyKode|8|9"}));
}

TEST_F(UserSteps, AnEmptyVideoStandardOfAHeadOffsetStopsItsRecreation) {
    dao::Database db = at("0001.0003.0017",
                          "INSERT INTO \"Head Offsets\" (Telecine, \"Video Standard\") VALUES ('T', '');");
    // A Null standard passes this step, as the test before shows, but an empty text must raise an
    // exception.
    EXPECT_THROW(User1_3_43(db), std::exception);
}

TEST_F(UserSteps, DevicesTelecineTypesAndAncOfRelease14) {
    struct Case {
        const char* commPort; // "" no key
        const char* devices;  // the [Devices] rows left by 1.4.20
    };
    const Case cases[] = {{"", ""}, {"2", "1|7730TR|2|false"}, {"3x", "1|7730TR|3|false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commPort);
        // A port written in the pass before would otherwise still be there for the case without a
        // key.
        QFile::remove(gsIniFile);
        if (*c.commPort) WriteIni("Communications", "CommPort", c.commPort, gsIniFile);
        dao::Database db = at("0001.0003.0053", R"sql(
            UPDATE "Telecine Setups" SET "Telecine Type" = 'PHILIPS SPIRIT STEP 1' WHERE Name = 'SYSTEM DEFAULT';
            UPDATE Configurations SET "Video Mode" = NULL WHERE Name LIKE '%NTSC Key%';)sql");
        User1_4_1(db);
        EXPECT_EQ(table(db, "SELECT [Telecine Type] FROM [Telecine Setups] ORDER BY [Name]"),
                  lines({"Philips Spirit", "PHILIPS SPIRIT STEP 1"}));
        // The four high-definition test configurations are copied from the 24P ones.
        EXPECT_EQ(table(db, "SELECT [Video Mode], [ANC On/Off], [ANC Line] FROM [Configurations] ORDER BY [Config ID]"),
                  lines({"NTSC|false|9", "~|false|9", "PAL|false|9", "PAL|false|9", "1080p/24|true|9",
                         "1080p/24|true|9", "1080i/60|true|9", "1080i/60|true|9", "1080i/50|true|9",
                         "1080i/50|true|9"}));
        EXPECT_EQ(count(db, "SELECT * FROM [Devices]"), 4);
        // The steps run in version order because the check below is on what they leave together.
        // Of the four device rows just one remains, with its port from the ini file, or none if
        // the key is absent. '3x' counts as port 3, so the leading digits are enough.
        User1_4_6(db);
        User1_4_17(db);
        User1_4_18(db);
        User1_4_20(db);
        EXPECT_EQ(table(db, "SELECT [Device], [Name], [Com Port], [Active] FROM [Devices]"), c.devices);
    }
}

// If a Devices table is there already, neither its two columns nor its single row may change, but
// the configurations must still get their ANC line.
TEST_F(UserSteps, AnExistingDeviceTableGetsNothingFromRelease14ButTheAncSettings) {
    dao::Database db = at("0001.0003.0053", "CREATE TABLE Devices (\"Device\" SHORT, \"Name\" TEXT(20) COLLATE NOCASE);"
                                            "INSERT INTO Devices VALUES (5, 'Mine');");
    User1_4_1(db);
    EXPECT_EQ(table(db, "SELECT * FROM [Devices]"), lines({"5|Mine"}));
    EXPECT_EQ(count(db, "SELECT * FROM [Configurations] WHERE [ANC Line] = 9"),
              count(db, "SELECT * FROM [Configurations]"));
}

TEST_F(UserSteps, EveryConfigurationGetsAGlimmercastCopyWithItsWindowsAndDeviceMovesToItsPlace) {
    dao::Database db = at("0001.0005.0015");
    // Counted before the step, since it doubles both tables: the existing rows become Device 0 and
    // the copies Device 1.
    const long configurations = count(db, "SELECT * FROM [Configurations]");
    const long windows = count(db, "SELECT * FROM [Character Windows]");
    User1_5_20(db);
    EXPECT_EQ(count(db, "SELECT * FROM [Configurations] WHERE [Device] = 0"), configurations);
    EXPECT_EQ(count(db, "SELECT * FROM [Configurations] WHERE [Device] = 1"), configurations);
    EXPECT_EQ(count(db, "SELECT * FROM [Character Windows] WHERE [Device] = 1"), windows);
    EXPECT_EQ(table(db, "SELECT [Name], [Top], [Left] FROM [Character Windows] WHERE [Device] = 1 ORDER BY [Config Name], [Name]"),
              table(db, "SELECT [Name], [Top], [Left] FROM [Character Windows] WHERE [Device] = 0 ORDER BY [Config Name], [Name]"));
    // [Device] stands twentieth: nothing changes. Without [Ignore] before it, it moves to the end, values kept.
    User1_5_35(db);
    EXPECT_EQ(db.TableDefs("Character Windows").Fields[19].Name, "Device");
    // Without this field Device stands nineteenth, which makes the second call move it.
    DeleteField(db, "Character Windows", "Ignore");
    User1_5_35(db);
    const dao::TableDef moved = db.TableDefs("Character Windows");
    EXPECT_EQ(moved.Fields.back().Name, "Device");
    EXPECT_FALSE(moved.HasField("Old Device"));
    EXPECT_EQ(count(db, "SELECT * FROM [Character Windows] WHERE [Device] = 1"), windows);
}

// Every configuration's downconverter parameter folder is the program's HDZ folder; a program folder too long for
// the field leaves it empty with a W line instead of failing the conversion.
TEST_F(UserSteps, TheParameterFolderIsTheProgramsHdzFolderWhenItFits) {
    // Kept so that the variable can be put back right after the step in each pass.
    const QByteArray program = qgetenv("STROVEL_PROGRAM_DIR");
    for (const int length : {60, 120}) {
        SCOPED_TRACE(length);
        dao::Database db = at("0001.0005.0079");
        const int configurations = rows(db, "SELECT [Name] FROM [Configurations]").size();
        // "/tmp/" has five characters, so the folder is exactly `length` long. With "/HDZ/" added
        // it comes to 65 or 125 characters, on either side of the field's size of 100.
        const QString programFolder = "/tmp/" + QString(length - 5, 'p');
        qputenv("STROVEL_PROGRAM_DIR", programFolder.toUtf8());
        // Created before the step, so that a warning written by the step is among those it
        // returns.
        const WarningLog log(file("Strovel.log"));
        User1_5_80(db);
        qputenv("STROVEL_PROGRAM_DIR", program);
        const QString expected = length == 60 ? programFolder + "/HDZ/" : "";
        EXPECT_EQ(rows(db, "SELECT [HDZ Process Mode], [HDZ Horiz Filter], [HDZ Vert Filter], [HDZ Parameter File] "
                           "FROM [Configurations]"),
                  QStringList(configurations, "Field Processing|Default|Default|" + expected));
        EXPECT_EQ(db.TableDefs("Configurations").field("HDZ Parameter File").Size, 100);
        const QStringList warnings = log.warnings();
        EXPECT_EQ(warnings.size(), length == 60 ? 0 : 1) << warnings.join('\n').toStdString();
        // The warning has to name the folder that was left out, since the field itself no longer
        // shows it.
        if (length == 120) {
            EXPECT_TRUE(warnings.value(0).contains(programFolder + "/HDZ/"));
        }
    }
}

TEST_F(UserSteps, TheSdiOutputWindowsFollowTheSystemParameter) {
    dao::Database db = at("0001.0005.0080");
    struct Case {
        const char* value; // "" no row, "~" Null
        const char* text;
    };
    // A value with no known meaning (5) and a Null both give an empty text, while a missing row
    // gives "No Windows". These must stay distinct.
    const Case cases[] = {{"0", "Clean"},          {"-257", "Virtual Slate Windows"},
                          {"-256", "All Windows"}, {"-1", "All Windows"},
                          {"5", ""},               {"~", ""},
                          {"", "No Windows"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        db.Execute("DELETE * FROM [System Parameters]");
        if (*c.value)
            db.Execute("INSERT INTO [System Parameters] (Class, Parameter, [Value]) VALUES (0, 3, ?)",
                       {QString(c.value) == "~" ? QVariant() : QVariant(QString(c.value).toInt())});
        // The step runs again for each case on the same database, so it also has to work when its
        // field is already there. DISTINCT giving one line shows that all configurations got the
        // same text.
        User1_5_83(db);
        EXPECT_EQ(table(db, "SELECT DISTINCT [SDI Prog Out] FROM [Configurations]"), lines({c.text}));
    }
}

TEST_F(UserSteps, TheGlimmercastsReferenceIsItsHighestPriority) {
    struct Case {
        int p1, p2, p3, code; // 0: "Not initialized"
    };
    // The largest number wins, and on a tie the later one: 5, 5, 1 gives 2 and 1, 5, 5 gives 3.
    // Three zeros give 0. If all are negative the code is 4, even though -1 is the largest of -1,
    // -3, -2.
    const Case cases[] = {{0, 0, 0, 0},  {-1, -3, -2, 4}, {5, 5, 1, 2}, {5, 1, 5, 3},
                          {1, 5, 5, 3},  {0, 0, -1, 2},   {7, 2, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(convert::GlimmercastReferenceCode(c.p1, c.p2, c.p3), c.code) << c.p1 << c.p2 << c.p3;
}

// Rows come in Device order. Device 0 gets offset -1, LUT 15 and the ANC settings, while Device 1
// gets zeros and false. For 1080i/50, Device 1 puts out SDI at 625i/50. The unknown mode 'Odd'
// leaves the video fields Null. Parameters 12 to 14 of class 15 are 7, 2 and 3, so the first is
// highest and Device 1's 24 Hz reference is the Priority 1 entry.
TEST_F(UserSteps, OldVideoModesSplitAndTheSystemParametersGiveReferenceLutAndAnc) {
    dao::Database db = at("0001.0005.0087", R"sql(
        INSERT INTO "System Parameters" (Class, Parameter, Value) VALUES (1, 29, -1), (1, 32, 5), (1, 18, -1),
            (15, 12, 7), (15, 13, 2), (15, 14, 3), (0, 0, -1);
        UPDATE Configurations SET "Video Mode" = '1080i/50', "ANC On/Off" = 1 WHERE Name LIKE '%SD50I Key%';
        UPDATE Configurations SET "Video Mode" = 'Odd' WHERE Name LIKE '%SD50I Bi%';)sql");
    User3_0_1(db);
    const QString fields = "SELECT [Video Mode], [Resolution], [Input Video Type], [Output Video Type], "
                           "[Output Video Std], [24 Hz Offset], [Active LUT], [PGM LUT Enable], [MON LUT Enable], "
                           "[MON ANC Enable], [PGM ANC Delete], [ANC Delete Line], [No Video In] FROM [Configurations] "
                           "WHERE [Name] = ? ORDER BY [Device]";
    EXPECT_EQ(table(db, fields, {"System Default PAL Bi-Phase Test Config"}),
              lines({"PAL|0|ANALOG|ANALOG|PAL|-1|15|false|true|false|true|9|~",
                           "PAL|0|ANALOG|ANALOG|PAL|0|0|false|false|false|false|9|~"}));
    EXPECT_EQ(table(db, fields, {"System Default SD50I KeyKode Test Config"}),
              lines({"1080i/50|1|HDSDI 4:2:2|HDSDI 4:2:2|1080i/50|-1|15|false|true|true|true|9|~",
                           "1080i/50|1|HDSDI 4:2:2|SDI 4:2:2|625i/50|0|0|false|false|false|false|9|~"}));
    EXPECT_EQ(rows(db, fields, {"System Default SD50I BiPhase Test Config"}).value(1),
              "~|~|~|~|~|0|0|false|false|false|false|9|~");
    EXPECT_EQ(table(db, "SELECT DISTINCT [Device], [24 Hz Ref], [720P Ref] FROM [Configurations] ORDER BY [Device]"),
              lines({"0|Internal 24 Hz|Video Reference", "1|Priority 1: 6 Hz Input|Input Video"}));
    EXPECT_EQ(table(db, "SELECT [AutoVideoStd] FROM [General]"), lines({"1"}));
    EXPECT_TRUE(db.TableDefs("Deleted Telecine Parameters").HasIndex("PrimaryKey"));
    EXPECT_FALSE(db.TableDefs("Configurations").HasField("Old Video Mode"));
}

// A signed sixteen-bit number ends at 32767. 40000 must raise an exception and not wrap round to
// -25536, and Null must not pass as 0.
TEST_F(UserSteps, AParameterThatIsNoSixteenBitNumberStopsTheVideoSplit) {
    for (const char* value : {"NULL", "40000"}) {
        SCOPED_TRACE(value);
        dao::Database db = at("0001.0005.0087", QString("INSERT INTO \"System Parameters\" (Class, Parameter, Value) "
                                                        "VALUES (15, 13, %1);").arg(value));
        EXPECT_THROW(User3_0_1(db), std::exception);
    }
}

TEST_F(UserSteps, AdministratorsBecomeProjectOwnersAndRatesAndStandardsAreRepaired) {
    dao::Database db = at("0003.0001.0061", R"sql(
        DELETE FROM Users;
        INSERT INTO Users ("User ID", Name, Permission) VALUES ('A', 'a', -32768), ('B', 'b', 31), ('C', 'c', -32737);
        UPDATE Configurations SET "Audio Time Rate" = 0;
        UPDATE Configurations SET "Audio Time Rate" = 25 WHERE Name LIKE '%NTSC Bi%';
        UPDATE Configurations SET "Video Mode" = NULL, "Audio Time Rate" = NULL WHERE Name LIKE '%NTSC Key%';
        UPDATE Configurations SET "Output Video Std" = NULL;)sql");
    User3_1_62(db);
    // Bit 16 is set on the negative permissions: -32768 becomes -32752. -32737 is -32768 + 31 and
    // has the bit already, so it stays; adding 16 blindly would give -32721. The plain 31 is
    // unchanged.
    EXPECT_EQ(table(db, "SELECT [Permission] FROM [Users] ORDER BY [User ID]"),
              lines({"-32752", "31", "-32737"}));
    EXPECT_TRUE(db.TableDefs("Users").HasIndex("Name"));
    User3_1_64(db);
    // Checked after both steps. A rate of 0 or Null is replaced according to the video mode, with
    // PAL giving 25 and the 24P mode or no mode giving 30, while a rate already set, such as 25 on
    // NTSC, is kept. The output standard is filled in on Device 0 where a mode is known; Device 1
    // rows stay Null.
    User3_2_4(db);
    const QString fields = "SELECT [Audio Time Rate], [Output Video Std] FROM [Configurations] WHERE [Name] = ? "
                           "ORDER BY [Device]";
    EXPECT_EQ(table(db, fields, {"System Default NTSC Bi-Phase Test Config"}), lines({"25|NTSC", "25|~"}));
    EXPECT_EQ(table(db, fields, {"System Default NTSC KeyKode Test Config"}), lines({"30|~", "30|~"}));
    EXPECT_EQ(table(db, fields, {"System Default PAL KeyKode Test Config"}), lines({"25|PAL", "25|~"}));
    EXPECT_EQ(rows(db, fields, {"System Default HD24P KeyKode Test Config"}).value(0), "30|1080p/23.98");
}

} // namespace
