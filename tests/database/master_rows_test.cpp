/*
 * Checks the rows that ship in the master files: the keys and names the program looks up, and the
 * texts that have to name rows of other lists. Nearly all of it is data. Each entry of kChecks
 * pairs a file and a query with one expected value, and a single test runs them in turn, with the
 * system database attached as "sys" so that a query can compare two files. Two more tests deal
 * with what the table does not cover, the administrator's password hash and the KeyKode
 * manufacturers. The files are only read.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include "database/master_build.h"

using namespace strovel::test;

namespace {

// The shipped rows. The user database's file is opened with the system database attached as
// "sys" so that its rows can be checked against the lists they name.
using ShippedRows = MasterFilesTest;

// One entry of the table below. Two kinds of query are common. Some count rows that must exist,
// and there the expected number equals the length of the list in the query, so a name added to the
// list raises the number as well. Others count rows that break a rule and expect "0", which makes
// them suitable for long conditions joined with OR, though a failure then tells only that some row
// is wrong and not which one.
struct Check {
    // Has to be a file name that schema::MasterFiles() lists, because only those are built for the
    // suite.
    const char* file;
    // Shown as the trace of a failing check; without it a failure would give just two short
    // values.
    const char* what;
    // Several facts can be folded into the one value. Counts joined with || read as digits: "11"
    // is one project and one take, and "70" is seven named modes and no others that start with "HD
    // ". Differences are used where two totals must match, as with one perf offset for every perf
    // of every gauge. The query on video standards adds the number of repeated codes to the number
    // of odd frame rates; neither can be negative, so 0 means that both are zero.
    const char* sql; // gives one value
    // Compared as text, since scalar() returns text. SQLite gives 1 for a true comparison, so
    // "1,1,1" is one setup followed by two totals that agree, and "14,14,14" is 14 names with 14
    // rows for each of the two devices. Blanks count too: the first VT roll is a 1 with padding in
    // front of it, and nothing trims it on the way.
    const char* expected;
};

// Rows the program looks up by key, and texts that must name rows of the lists they come from.
const Check kChecks[] = {
    {"TsanSys.mdb", "version of the last row by key",
     "SELECT \"Database Version\" FROM General ORDER BY ID DESC LIMIT 1", "0003.0002.0004"},
    {"TsanUsrM.mdb", "version in the first row", "SELECT \"Database Version\" FROM General ORDER BY rowid LIMIT 1",
     "0003.0002.0004"},
    {"MastProj.mdb", "version in the first row", "SELECT \"Database Version\" FROM General ORDER BY rowid LIMIT 1",
     "0003.0002.0008"},
    {"MastDly.mdb", "version in the first row", "SELECT \"Database Version\" FROM General ORDER BY rowid LIMIT 1",
     "0001.0005.0027"},
    {"KKID.MDB", "a version in the last row",
     "SELECT \"Database Version\" <> '' FROM General ORDER BY rowid DESC LIMIT 1", "1"},
    {"MastProj.mdb", "one project and one take row",
     "SELECT (SELECT count(*) FROM Project) || (SELECT count(*) FROM Daily)", "11"},
    {"MastProj.mdb", "the first VT roll of a new project", "SELECT group_concat(\"VT Roll\", '|') FROM \"VT Rolls\"",
     "       1"},
    {"TsanSys.mdb", "one row of value limits, every limit set",
     "SELECT count(*) FROM Constants WHERE \"Display Brightness Min\" <= \"Display Brightness Default\" AND "
     "\"Display Brightness Default\" <= \"Display Brightness Max\" AND \"Horizontal Size Default\" = 27 AND "
     "\"Film Delay Units\" <> '' AND \"Ink Delay Advance Max\" IS NOT NULL AND \"Min Event Size Max\" IS NOT NULL",
     "1"},
    {"TsanSys.mdb", "misc options asked for by name (any letter case)",
     "SELECT count(*) FROM \"Misc Options\" WHERE Description IN "
     "('24 FPS Audio TC', 'Bitmapped VANC group select', 'CDL in VANC', 'Letterbox Mask')",
     "4"},
    {"TsanSys.mdb", "code-source tokens asked for by field value",
     "SELECT count(*) FROM \"Code Sources\" WHERE \"Field Value\" IN ('ABS', 'ANC', 'ATRT', 'ATRU', 'FCLK', "
     "'KEYKODE', 'LOGABS', 'LOGINK', 'LOGKK', 'LOGTAG', 'LTC2GT', 'LTC2GU', 'LTCT', 'LTCU', 'TAG', 'VITC1T', "
     "'VITC1U', 'VITC2', 'VITC3T', 'VITC3U', 'VTRT', 'VTRU', '_OFF')",
     "23"},
    {"TsanSys.mdb", "source descriptions the editor's rules select by name",
     "SELECT count(*) FROM \"Code Sources\" WHERE Description IN ('Not Being Used', 'VITC 1 Reader User Bits', "
     "'VITC 3 Reader Time', 'VITC 3 Reader User Bits', 'VITC 2 Reader', 'Video LTC Reader User Bits', "
     "'Video Recorder User Bits', 'Film Ancillary Data Reader Tag', 'Film Ancillary Data Reader', "
     "'ARRI Code Reader Time', 'Matrix Time Code Reader Time')",
     "11"},
    {"TsanSys.mdb", "film gauges named in code",
     "SELECT count(*) FROM \"Film Gauge\" WHERE \"Film Gauge ID\" IN ('FG352P', 'FG353P', 'FG354R', 'FG358P', "
     "'FG665P') OR \"Film Gauge ID\" LIKE 'FG6%'",
     "7"},
    {"TsanSys.mdb", "film rates named in code",
     "SELECT count(DISTINCT \"Film Rate ID\") FROM \"Film Rate\" WHERE \"Film Rate ID\" IN ('FR24P', 'FR2424P', "
     "'FR2550I', 'FR3060I', 'FR3060P')",
     "5"},
    {"TsanSys.mdb", "one description for each film rate ID",
     "SELECT count(*) FROM (SELECT \"Film Rate ID\" FROM \"Film Rate\" GROUP BY \"Film Rate ID\" "
     "HAVING count(DISTINCT Description) > 1 OR count(DISTINCT Code) > 1)",
     "0"},
    {"TsanSys.mdb", "capture modes named in code",
     "SELECT count(*) FROM \"Capture Modes\" WHERE \"Capture Mode\" IN ('DAILY ROLL IN', 'DAILY ROLL IN & OUT', "
     "'ATR TimeCode Break')",
     "3"},
    {"TsanSys.mdb", "capture-map bytes are encodable (0 to 119, bit 3 clear)",
     "SELECT count(*) FROM \"Capture Modes\", (SELECT 1) WHERE (\"Lock Entry\" | \"Lock Exit\" | \"Telecine Stop\" | "
     "GPI | \"Frame Grab\" | \"KeyKode Break\" | \"Daily Roll Ink In\" | \"Daily Roll Ink Out\" | \"VTR TC Break\" | "
     "\"ATR TC Break\" | \"TAG Change\") & ~119",
     "0"},
    {"TsanSys.mdb", "operating modes named in code, plain names only",
     "SELECT (SELECT count(*) FROM \"Operating Mode\" WHERE Name IN ('HD Video Downconvert', 'Test', "
     "'Bi-Phase Accuracy Test', 'KeyKode Accuracy Test', 'Multi-Camera Episodic', 'Pre-stripe Timecode', "
     "'Slate & Chase')) || (SELECT count(*) FROM \"Operating Mode\" WHERE Name LIKE 'HD %' AND Name <> "
     "'HD Video Downconvert')",
     "70"},
    {"TsanSys.mdb", "reference codes the conversions look up",
     "SELECT count(*) FROM \"Reference Sources\" WHERE Code IN (1, 2, 3, 4, 5, 7, 25)", "7"},
    {"TsanSys.mdb", "video standards run at 24, 25 or 30 frames with unique codes",
     "SELECT count(*) - count(DISTINCT Code) + sum(\"Frame Rate\" NOT IN (24, 25, 30)) FROM \"Video Standards\"", "0"},
    {"TsanSys.mdb", "every film rate names a video standard",
     "SELECT count(*) FROM \"Film Rate\" WHERE \"Video Standard\" NOT IN (SELECT \"Internal Name\" FROM "
     "\"Video Standards\")",
     "0"},
    {"TsanSys.mdb", "a raster for every character size on every standard",
     "SELECT (SELECT count(*) FROM \"Character Sizes\") * (SELECT count(*) FROM \"Video Standards\") - "
     "(SELECT count(*) FROM \"Character Max Positions\" p JOIN \"Character Sizes\" s ON s.Description = p.Description "
     "JOIN \"Video Standards\" v ON v.\"Internal Name\" = p.\"Video Standard\")",
     "0"},
    {"TsanSys.mdb", "every assignment names a source of its field's table",
     "SELECT count(*) FROM \"Time Code Assignments\" a WHERE NOT EXISTS (SELECT 1 FROM \"Code Sources\" c WHERE "
     "c.\"Field Value\" = a.\"Field Value\" AND a.\"Field Name\" NOT IN ('Edge Style', 'Film TC') AND NOT "
     "(a.\"Field Name\" = 'LOGKK' AND a.Device = 0)) AND NOT EXISTS (SELECT 1 FROM \"KeyKode Jam Modes\" k WHERE "
     "k.\"Field Value\" = a.\"Field Value\" AND (a.\"Field Name\" = 'Film TC' OR (a.\"Field Name\" = 'LOGKK' AND "
     "a.Device = 0))) AND NOT EXISTS (SELECT 1 FROM \"Edge Style\" e WHERE e.\"Edge Style ID\" = a.\"Field Value\" "
     "AND a.\"Field Name\" = 'Edge Style')",
     "0"},
    {"TsanSys.mdb", "every mode offers VITC mode 3 on both devices",
     "SELECT count(*) FROM \"Operating Mode\" m WHERE (SELECT count(DISTINCT Device) FROM \"Time Code Assignments\" a "
     "WHERE a.Name = m.Name AND a.\"VITC Mode\" = 3) <> 2",
     "0"},
    {"TsanSys.mdb", "the text windows and the windows the program names",
     "SELECT group_concat(Number, ',') FROM (SELECT Number FROM \"Character Windows\" WHERE Device = 0 AND Name IN "
     "('Text', 'Text2', 'Text3', 'Miscellaneous Text', 'KeyKode', 'Ink Numbers', 'Debug', 'Debug2', 'Debug3') "
     "ORDER BY Number)",
     "2,4,14,15,23,34,35,36,37"},
    {"TsanSys.mdb", "head-offset templates have no telecine and fit their columns",
     "SELECT count(*) FROM \"Head Offsets\" h WHERE Telecine IS NOT NULL OR length(\"Video Standard\") > 15 OR "
     "\"Film Gauge\" NOT IN (SELECT \"Film Gauge ID\" FROM \"Film Gauge\") OR \"Film Rate\" NOT IN "
     "(SELECT \"Film Rate ID\" FROM \"Film Rate\" r WHERE r.\"Video Standard\" = h.\"Video Standard\")",
     "0"},
    {"TsanSys.mdb", "a target perf offset for every perf of every gauge",
     "SELECT sum(\"Perf / Frame\") - (SELECT count(*) FROM \"Perf Offset\") FROM \"Film Gauge\"", "0"},
    {"TsanSys.mdb", "telecine types name existing default rates and handlings",
     "SELECT count(*) FROM \"Telecine Types\" WHERE \"Bi-Phase\" NOT IN (SELECT Code FROM \"Biphase Rate\") OR "
     "\"Frame Handling\" NOT IN (SELECT Code FROM \"Frame Handling\")",
     "0"},
    {"TsanSys.mdb", "a pin function for 0 as input and as output on each device",
     "SELECT count(*) FROM \"New GPIO Pins\" WHERE \"Parameter Value\" = 0", "4"},
    {"TsanUsrM.mdb", "the factory telecine setup with every head offset and its model's parameters",
     "SELECT (SELECT count(*) FROM \"Telecine Setups\" WHERE Name = 'SYSTEM DEFAULT') || ',' || "
     "((SELECT count(*) FROM \"Head Offsets\" WHERE Telecine = 'SYSTEM DEFAULT') = "
     "(SELECT count(*) FROM sys.\"Head Offsets\")) || ',' || ((SELECT count(*) FROM \"Telecine Parameters\") = "
     "(SELECT count(*) FROM sys.\"Telecine Parameters\" WHERE \"Telecine Type\" = (SELECT \"Telecine Type\" FROM "
     "\"Telecine Setups\")))",
     "1,1,1"},
    {"TsanUsrM.mdb", "the device parameters of the release",
     "SELECT count(*) FROM sys.\"System Parameters\" s WHERE NOT EXISTS (SELECT 1 FROM \"System Parameters\" u "
     "WHERE u.Class = s.Class AND u.Parameter = s.Parameter AND u.Value = s.Value)",
     "0"},
    {"TsanUsrM.mdb", "two rows for each factory configuration, one per device",
     "SELECT count(DISTINCT Name) || ',' || sum(Device = 0) || ',' || sum(Device = 1) FROM Configurations "
     "WHERE Name LIKE 'System Default %'",
     "14,14,14"},
    {"TsanUsrM.mdb", "the test configurations that the conversions copy from",
     "SELECT count(*) FROM Configurations WHERE Device = 0 AND Name IN ('System Default NTSC Bi-Phase Test Config', "
     "'System Default NTSC KeyKode Test Config', 'System Default PAL KeyKode Test Config', "
     "'System Default PAL Bi-Phase Test Config')",
     "4"},
    {"TsanUsrM.mdb", "every template window in every factory configuration",
     "SELECT count(*) FROM Configurations c, sys.\"Character Windows\" t WHERE t.Device = c.Device AND NOT EXISTS "
     "(SELECT 1 FROM \"Character Windows\" w WHERE w.\"Config Name\" = c.Name AND w.Name = t.Name AND "
     "w.Device = t.Device AND w.Number = t.Number)",
     "0"},
    {"TsanUsrM.mdb", "factory configurations name rows of the system lists",
     "SELECT count(*) FROM Configurations c WHERE "
     "\"Video Mode\" NOT IN (SELECT Description FROM sys.\"Video Standards\") OR "
     "\"Output Video Std\" NOT IN (SELECT Description FROM sys.\"Video Standards\") OR "
     "\"Operating Mode\" NOT IN (SELECT Name FROM sys.\"Operating Mode\") OR "
     "\"Input Video Type\" NOT IN (SELECT Description FROM sys.\"Video Types\") OR "
     "\"Output Video Type\" NOT IN (SELECT Description FROM sys.\"Output Video Types\") OR "
     "\"720P Ref\" NOT IN (SELECT Description FROM sys.\"Reference Sources\") OR "
     "\"24 Hz Ref\" NOT IN (SELECT Description FROM sys.\"Reference Sources\") OR "
     "\"Matte Aspect Ratio\" NOT IN (SELECT Description FROM sys.\"Matte Aspect Ratios\") OR "
     "\"No Video In\" NOT IN (SELECT Description FROM sys.\"No Video In Styles\") OR "
     "\"Film Gauge\" NOT IN (SELECT Description FROM sys.\"Film Gauge\") OR "
     "\"Film Rate\" NOT IN (SELECT r.Description FROM sys.\"Film Rate\" r JOIN sys.\"Video Standards\" v ON "
     "v.\"Internal Name\" = r.\"Video Standard\" WHERE v.Description = c.\"Video Mode\") OR "
     "\"Edge Style\" NOT IN (SELECT Description FROM sys.\"Edge Style\") OR "
     "\"Telecine Type\" NOT IN (SELECT Telecine FROM sys.\"Telecine Types\") OR "
     "\"Biphase Rate\" NOT IN (SELECT Description FROM sys.\"Biphase Rate\") OR "
     "\"Frame Pulse Handling\" NOT IN (SELECT Description FROM sys.\"Frame Handling\") OR "
     "\"Telecine Setup\" NOT IN (SELECT Name FROM \"Telecine Setups\") OR "
     "\"Character Size\" NOT IN (SELECT Description FROM sys.\"Character Sizes\") OR "
     "\"Character Style\" NOT IN (SELECT Description FROM sys.\"Character Styles\") OR "
     "\"Virtual Slate Mode\" NOT IN (SELECT Description FROM sys.\"Virtual Slate Modes\") OR "
     "\"SDI Prog Out\" NOT IN (SELECT Description FROM sys.\"SDI Program Output\") OR "
     "\"DownConverter Mode\" NOT IN (SELECT Description FROM sys.\"Down Converter Modes\") OR "
     "\"HDZ Horiz Filter\" NOT IN (SELECT Description FROM sys.\"Down Converter Filters\") OR "
     "\"Film TC Jam\" NOT IN (SELECT Description FROM sys.\"KeyKode Jam Modes\") OR "
     "\"Capture Mode\" NOT IN (SELECT \"Capture Mode\" FROM sys.\"Capture Modes\") OR "
     "\"Video Time\" NOT IN (SELECT Description FROM sys.\"Code Sources\") OR "
     "\"Audio UB\" NOT IN (SELECT Description FROM sys.\"Code Sources\") OR "
     "\"KeyKode\" NOT IN (SELECT Description FROM sys.\"Code Sources\" UNION SELECT Description FROM "
     "sys.\"KeyKode Jam Modes\")",
     "0"},
};

// Runs the whole table and carries on after a failure, so one run reports each entry that does not
// hold. The capture-map entry shows how a rule on bits is put into a query: 119 is 64+32+16+4+2+1,
// which leaves out the 8 of bit 3. The columns of a row are combined with | and masked with the
// complement of 119, so a row holding 8 anywhere leaves 8 and is counted, while values made of the
// allowed bits leave 0.
TEST_F(ShippedRows, RowsTheProgramLooksUpArePresentAndConsistent) {
    for (const Check& check : kChecks) {
        // Names the current entry in a failure message, as the loop gives each of them the same
        // source line.
        SCOPED_TRACE(check.what);
        // A new connection for each entry, so the database attached below never meets an earlier
        // one under the same name.
        SqliteFile db(path(check.file));
        // Attached for every file, the system database included, so that the loop needs no special
        // case. SQLite looks up a name without a prefix in the opened file first and in the
        // attached one afterwards. A query on the user database therefore has to write sys. for
        // tables that both files have, such as "Character Windows" or "Head Offsets"; without the
        // prefix it would compare the user's table with itself.
        db.rows(QString("ATTACH DATABASE '%1' AS sys").arg(path("TsanSys.mdb")));
        // A query that gives no row yields an empty text and so fails against the expected value.
        // A query that cannot be prepared is also reported by rows(), with SQLite's message and
        // the SQL.
        EXPECT_EQ(db.scalar(check.sql).toStdString(), check.expected);
    }
}

// Verifies the stored hash with libsodium directly and not through the program's own password
// code, so the shipped row is tested against the storage rule itself. A blank password adds
// nothing to the user ID, which leaves "ADMIN" as the text to verify.
TEST_F(ShippedRows, AdministratorHasEveryPermissionAndABlankPassword) {
    SqliteFile db(path("TsanUsrM.mdb"));
    const QStringList admin = db.rows("SELECT Password, Permission FROM Users WHERE \"User ID\" = 'ADMIN'");
    // Stops the test here when the row is missing or doubled, because the lines below take the
    // first row without asking.
    ASSERT_EQ(admin.size(), 1);
    // The row comes as one text with a tab between its columns; section 0 is the hash and the
    // section after it the permission.
    const QByteArray hash = admin.first().section('\t', 0, 0).toLatin1();
    // The same value that the conversion test expects for ADMIN, so a converted file and a new one
    // give the administrator equal rights.
    EXPECT_EQ(admin.first().section('\t', 1), "-32737");
    // libsodium has to be initialised before use. It returns 0 the first time, 1 when it was
    // already initialised and a negative number on failure, so both 0 and 1 are accepted.
    ASSERT_GE(sodium_init(), 0);
    // The stored text is the user ID followed by the trimmed, upper-cased password: "ADMIN".
    EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "ADMIN", 5), 0);
    // The counterpart of the check above: user ADMIN with the password X must not match. The
    // function returns 0 only for a match, and its last argument is the length without the closing
    // zero, 6 for "ADMINX".
    EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "ADMINX", 6), 0);
}

// The table has one row per manufacturer and the columns C0 to C99, one for each identifier, and
// every one of those cells has to hold a single character.
TEST_F(ShippedRows, KeyKodeTableHasSixManufacturersWithOneLetterPerIdentifier) {
    SqliteFile db(path("KKID.MDB"));
    // Takes the first letter of each name and joins them, so one comparison covers the number of
    // rows, their order and the initials. A seventh row would make the text longer, and two rows
    // that changed places would swap their letters.
    EXPECT_EQ(db.scalar("SELECT group_concat(substr(MANUF, 1, 1), '') FROM \"KeyKode IDs\""), "AKFIEO");
    QStringList codes;
    // Builds one condition per column, from length(C0) <> 1 up to length(C99) <> 1, instead of
    // writing out a hundred of them.
    for (int i = 0; i < 100; ++i)
        codes << QString("length(C%1) <> 1").arg(i);
    // With the conditions joined by OR, a row is counted as soon as one of its cells is empty or
    // longer than one character; 0 means that no row has such a cell.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"KeyKode IDs\" WHERE " + codes.join(" OR ")), "0");
}

} // namespace
