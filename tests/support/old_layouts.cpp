/*
 * Turns copies of current database files into files of earlier releases by composing SQL text and
 * running it through SQLite. Project and daily-roll files each have a table of undo steps keyed by
 * version; MakeOld picks the steps the requested version lacks, adds the changes that apply to
 * every old file, and hands the whole to ExecSql. The user database has one fixed target version,
 * so its SQL is written out in full and goes through MakeOld with no undo table. Order matters
 * throughout, because later statements rely on what earlier ones removed or added.
 */
#include "support/old_layouts.h"

#include <QStringList>
#include <stdexcept>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace strovel::test {

namespace {

// Gives a column the declared type an older release had; the file keeps its rows.
QString Retype(const QString& table, const QString& column, const QString& now, const QString& before) {
    // Edits the stored CREATE TABLE text, which SQLite permits only while writable_schema is on;
    // MakeOld sees to that. The type in now must match the stored text exactly: otherwise
    // replace() changes nothing and the statement still succeeds.
    return QString("UPDATE sqlite_master SET sql = replace(sql, '\"%2\" %3', '\"%2\" %4') "
                   "WHERE type = 'table' AND name = '%1';")
        .arg(table, column, now, before);
}

// SQLite drops one column per ALTER TABLE and refuses a column that an index uses, so such an
// index has to be dropped earlier in the same SQL.
QString Drop(const QString& table, const QStringList& columns) {
    QString sql;
    for (const QString& column : columns)
        sql += QString("ALTER TABLE \"%1\" DROP COLUMN \"%2\";").arg(table, column);
    return sql;
}

const QStringList kColourFields = {"Red Slope",   "Green Slope", "Blue Slope", "Red Offset", "Green Offset",
                                   "Blue Offset", "Red Power",   "Green Power", "Blue Power"};

// What each project step creates, undone: the steps a file of a version has not had yet.
const std::vector<std::pair<QString, QString>>& ProjectUndo() {
    // Newest step first, each under the version that introduced it. The order is needed: the Audio
    // TC Rate column is dropped from Dummy Events before an older step drops that whole table, and
    // the other way round the ALTER TABLE would fail.
    static const std::vector<std::pair<QString, QString>> undo = {
        {"0003.0002.0008", Retype("Events", "Film Rate", "TEXT(50)", "TEXTNZ(50)")},
        {"0003.0001.0064", Drop("Events", {"Audio TC Rate"}) + Drop("Dummy Events", {"Audio TC Rate"})},
        {"0003.0001.0061", Drop("Configuration", {"CDL ANC Enable"})},
        {"0003.0001.0060", Drop("Configuration", {"Matte Aspect Ratio", "Matte Top Line", "Matte Bot Line",
                                                  "Matte PGM Ctrl", "Matte MON Ctrl", "Audio Time Rate", "CDL"}) +
                               Drop("Character Windows", {"CDL"}) + Drop("Project", {"User ID"})},
        {"0003.0000.0065", "DROP TABLE \"Dummy Events\";"},
        {"0003.0000.0057", Drop("Events", {"Saturation"}) + Drop("Daily", {"Saturation"})},
        {"0003.0000.0050", Retype("Configuration", "HDZ Parameter File", "TEXT(100)", "TEXT(55)")},
        {"0003.0000.0049", Drop("Configuration", {"ANC Fallback", "TAG Source"}) + Drop("Events", kColourFields) +
                               Drop("Daily", kColourFields)},
        {"0003.0000.0038", Drop("Character Windows", {"Order", "Core", "Production", "Film", "Field Production"}) +
                               Drop("Configuration", {"Production", "Film", "Field Production", "Text Message2",
                                                      "Text Message3"})},
        {"0003.0000.0001",
         Drop("Configuration", {"Resolution", "Input Video Type", "Output Video Type", "Output Video Std", "720P Ref",
                                "24 Hz Ref", "24 Hz Offset", "Active LUT", "PGM LUT Enable", "MON LUT Enable",
                                "MON ANC Enable", "ANC Delete Line", "PGM ANC Delete", "MON ANC Delete",
                                "No Video In"})},
    };
    return undo;
}

// The event layout before its widths and types were settled, and without the event log's indexes.
QString OlderEventTypes(const QString& table) {
    // Only declared types change here; MakeOldProject drops the two indexes itself.
    QString sql;
    // The collation is part of the text to replace, or it would be left standing behind SHORT.
    for (const char* perf : {"Perf In", "Perf Out", "Ink Perf In", "Ink Perf Out"})
        sql += Retype(table, perf, "TEXT(1) COLLATE NOCASE", "SHORT");
    sql += Retype(table, "Footage", "TEXT(8)", "TEXT(7)");
    for (const char* roll : {"Daily Roll", "Lab Roll", "Camera Roll", "Sound Roll", "Scene", "Slate"})
        sql += Retype(table, roll, "TEXT(10)", "TEXT(8)");
    sql += Retype(table, "Take", "TEXT(12)", "TEXT(4)");
    sql += Retype(table, "Production Date", "DATETIME", "TEXT(20) COLLATE NOCASE");
    sql += Retype(table, "Comments", "TEXT(255)", "LONGTEXT");
    // The quotes in Retype's pattern keep the two names apart: "Load" with its closing quote does
    // not match inside "Loaded".
    sql += Retype(table, "Load", "DOUBLE", "BIT DEFAULT 0");
    sql += Retype(table, "Loaded", "DATETIME", "BIT DEFAULT 0");
    return sql;
}

const std::vector<std::pair<QString, QString>>& DailyUndo() {
    // Newest first, as types are undone in a chain. For version 0001.0004.0010 the Comment column
    // goes from TEXT(80) to TEXTNZ(80) and then to TEXTNZ(50); in the reverse order the second
    // replacement would find nothing to match.
    static const std::vector<std::pair<QString, QString>> undo = {
        {"0001.0005.0027", Retype("Daily", "Comment", "TEXT(80)", "TEXTNZ(80)") +
                               Retype("Daily", "Ink Prefix", "TEXT(4)", "TEXTNZ(4)") +
                               Retype("Daily", "Audio TC In", "TEXT(11)", "TEXTNZ(11)") +
                               Retype("Daily", "KeyKode In Prefix", "TEXT(8)", "TEXTNZ(8)") +
                               Retype("Daily", "KeyKode In", "TEXT(7)", "TEXTNZ(7)")},
        {"0001.0005.0001", Drop("Daily", {"Audio Tracks"})},
        {"0001.0004.0018", Retype("Daily", "Camera", "TEXT(8)", "TEXTNZ(8)")},
        {"0001.0004.0017", Drop("Daily", {"Camera"}) + Retype("Daily", "Comment", "TEXTNZ(80)", "TEXTNZ(50)")},
        {"0001.0003.0043", Drop("Daily", {"Audio TC In", "KeyKode In Prefix", "KeyKode In"})},
        {"0001.0001.0038", Drop("Daily", {"Capture In Ink", "Capture Out Ink"})},
    };
    return undo;
}

// Turns 0003.0001.0064 into 3.1.64, the form written to the version row.
QString DisplayVersion(const QString& normalised) {
    QStringList parts;
    for (const QString& part : normalised.split('.'))
        parts << QString::number(part.toInt());
    return parts.join('.');
}

// Versions are compared as text, which works only because each part is padded to four digits. A
// step is undone when the version is below its threshold: 0003.0000.0060 loses the step of
// 0003.0000.0065 but keeps that of 0003.0000.0057. A version equal to a threshold keeps the step.
void MakeOld(const QString& path, const QString& version, const std::vector<std::pair<QString, QString>>& undo,
             const QString& always) {
    QString all = always;
    for (const auto& [threshold, statements] : undo)
        if (version < threshold) all += statements;
    // Columns go first; declared types are then rewritten in the stored schema, which the engine's own
    // column changes would otherwise write back.
    QString drops, retypes;
    // Splitting at every semicolon means that no statement may hold one inside a literal. Within
    // each of the two groups the statements keep their order.
    for (const QString& statement : all.split(';', Qt::SkipEmptyParts))
        (statement.trimmed().startsWith("UPDATE sqlite_master") ? retypes : drops) += statement + ';';
    // The schema is writable only around the retypes. A connection keeps the layout it has already
    // parsed, so the new types show once the file is opened again. arg() applies to the last
    // string alone.
    ExecSql(path, drops + "PRAGMA writable_schema = ON;" + retypes + "PRAGMA writable_schema = OFF;" +
                      QString("UPDATE \"General\" SET \"Database Version\" = '%1';").arg(DisplayVersion(version)));
}

} // namespace

// sqlite3_open creates a file that does not exist, so a wrong path shows up only when the SQL
// misses its tables. Execution stops at the first failing statement, and with no transaction in
// the SQL the earlier ones stay applied.
void ExecSql(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) throw std::runtime_error("cannot open a test file");
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the file is closed before a failure
    // is thrown.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("test SQL failed: " + message + "\n" + sql.toStdString());
}

void MakeOldProject(const QString& path, const QString& version) {
    // Applied whatever the version. For versions below 0003.0000.0065 the Dummy Events table is
    // gone by the time the retypes run; their UPDATE then matches no row, which is no error.
    const QString always = "DROP INDEX \"Events|VT Roll\"; DROP INDEX \"Events|Event Number\";" +
                           OlderEventTypes("Events") + OlderEventTypes("Dummy Events") +
                           Retype("Daily", "Production Date", "DATETIME", "TEXT(20) COLLATE NOCASE");
    MakeOld(path, version, ProjectUndo(), always);
}

void MakeOldDaily(const QString& path, const QString& version) {
    const QString always = Retype("Daily", "Event Number", "DOUBLE", "LONG") +
                           Retype("Daily", "Action", "SHORT DEFAULT 0", "BYTE DEFAULT 0") +
                           Retype("Daily", "Production Date", "DATETIME", "TEXT(20) COLLATE NOCASE");
    MakeOld(path, version, DailyUndo(), always);
}

namespace {

// The columns of the user database's tables that the version steps create (and keep), undone.
const QStringList kUserConfigurationFields = {
    "Device", "Resolution", "Input Video Type", "Output Video Type", "Output Video Std", "720P Ref", "24 Hz Ref",
    "24 Hz Offset", "Active LUT", "PGM LUT Enable", "MON LUT Enable", "CDL ANC Enable", "Matte Aspect Ratio",
    "Matte Top Line", "Matte Bot Line", "Matte PGM Ctrl", "Matte MON Ctrl", "No Video In", "ANC Fallback",
    "Audio LTC Time", "Audio LTC UB", "Audio Time Rate", "Virtual Slate Mode", "SDI Prog Out", "DownConverter Mode",
    "HDZ Process Mode", "HDZ Horiz Filter", "HDZ Vert Filter", "HDZ Parameter File", "Video TC Offset",
    "Audio TC Offset", "ANC Line", "ANC On/Off", "MON ANC Enable", "ANC Delete Line", "PGM ANC Delete",
    "MON ANC Delete", "TC Play Window", "TC Shuttle Window", "Film TC Jam", "Capture Get KK", "Capture Get Audio",
    "Capture Get Ink", "Capture Get Comments", "Clear Comments on Capture", "Append Camera to Take",
    "Auto Increment Take", "Capture In Delay", "Capture Out Advance", "Capture Mode Lock Entry",
    "Capture Mode Lock Exit", "Capture Mode GPI", "Capture Mode Frame Grab", "Capture Mode VTR TC Break",
    "Capture Mode ATR TC Break", "Capture Mode TAG Change", "Capture Mode Telecine Stop",
    "Capture Mode KeyKode Break", "Capture Mode Daily Roll Ink In", "Capture Mode Daily Roll Ink Out",
    "Text Message2", "Text Message3", "Film", "Production", "Field Production", "CDL", "HWOptions", "TAG Source",
    "TC Dropout Delay", "Capture Prod Data In"};

// Columns of those releases that the steps drop, with the types they had.
const char* const kRetiredConfigurationColumns = R"sql(
    "3Perf Enabled" BIT DEFAULT 0, "ARRI Enabled" BIT DEFAULT 0, "Capture Start KK" BIT DEFAULT 0,
    "Capture Start GPI" BIT DEFAULT 0, "Capture Start VTR" BIT DEFAULT 0, "Capture Start ATR" BIT DEFAULT 0,
    "Capture Start Grab" BIT DEFAULT 0, "Gen Mode" TEXT(20) COLLATE NOCASE, "VITC1 Lines" SHORT,
    "VITC2 Lines" SHORT, "Drop Frame" BIT DEFAULT 0, "RDR Assign" TEXT(20) COLLATE NOCASE,
    "KK Jam" TEXT(20) COLLATE NOCASE, "Key Info" TEXT(20) COLLATE NOCASE, "Char Size" SHORT, "Char Style" SHORT,
    "Video Standard" TEXT(10) COLLATE NOCASE, "KK Head Offset" SHORT, "Horz Char Size" SHORT,
    "Display Level" SHORT, "RAM Test" BIT DEFAULT 0, "Serial Test" BIT DEFAULT 0, "Film Frame" BIT DEFAULT 0,
    "Full Stop" BIT DEFAULT 0, "Auto Centre" BIT DEFAULT 0, "VCG Fields" SHORT, "VCG Symbols" BIT DEFAULT 0,
    "No Code Jam" BIT DEFAULT 0, "VCG GPI" BIT DEFAULT 0, "KK Stats View" BIT DEFAULT 0, "RAM View" BIT DEFAULT 0,
    "NoVRAM View" BIT DEFAULT 0)sql";

} // namespace

void MakeOldUser(const QString& path) {
    // The rows are sorted out first because the conditions read the Device columns, which the Drop
    // calls below remove. Head Offsets loses the standards longer than 10 characters, the width
    // its column gets further down; '1080p/24' has 8, so it stays and is renamed.
    QString sql = "DROP TABLE Devices; DROP TABLE \"System Parameters\"; DROP TABLE \"Telecine Parameters\";"
                  "DROP TABLE \"Deleted Parameters\"; DROP TABLE \"Deleted Telecine Parameters\";"
                  "DROP TABLE \"Daily Roll Import\"; DROP INDEX \"Users|Name\";"
                  "DROP INDEX \"Character Windows|First\"; DROP INDEX \"Character Windows|WindName\";"
                  "DROP INDEX \"Head Offsets|First\";"
                  // The first releases had the Encoder's records only, and the four NTSC and PAL test setups.
                  "DELETE FROM Configurations WHERE Device <> 0 OR (Name NOT LIKE '%NTSC%' AND Name NOT LIKE '%PAL%');"
                  "DELETE FROM \"Character Windows\" WHERE Device <> 0 OR"
                  " (\"Config Name\" NOT LIKE '%NTSC%' AND \"Config Name\" NOT LIKE '%PAL%');"
                  "DELETE FROM \"Head Offsets\" WHERE length(\"Video Standard\") > 10;"
                  "UPDATE \"Head Offsets\" SET \"Video Standard\" = '24P' WHERE \"Video Standard\" = '1080p/24';"
                  "UPDATE Configurations SET \"Video Mode\" = '525i/60' WHERE Name LIKE '%NTSC KeyKode%';"
                  "INSERT INTO \"Telecine Setups\" VALUES ('Suite 2', 'Second suite', 'Philips Spirit Step 2',"
                  " '4 Pulses per Frame', 'Active Low', 2, 2);";
    sql += Drop("General", {"Display Brightness", "Horizontal Character Size", "Resolution", "AutoVideoStd", "Comments"});
    sql += Drop("Users", {"Permission"});
    sql += Drop("Configurations", kUserConfigurationFields);
    sql += Drop("Character Windows", {"Ignore", "Device", "Ignore1", "Double Height", "Order", "Core", "Production",
                                      "Film", "Field Production", "CDL"});
    // Splitting at commas works because no type in the list contains one. Each piece is a complete
    // column definition, trimmed of its line break.
    for (const QString& column : QString(kRetiredConfigurationColumns).split(',', Qt::SkipEmptyParts))
        sql += "ALTER TABLE Configurations ADD COLUMN " + column.trimmed() + ';';
    // The update needs the columns just added. The new users are given three values without a
    // column list, which fits only after Permission has been dropped.
    sql += "UPDATE Configurations SET \"3Perf Enabled\" = 1, \"Capture Start GPI\" = 1, \"Capture Start KK\" = 0;"
           "DELETE FROM Users; INSERT INTO Users VALUES ('ADMIN', 'System Administrator', 'OLDPASS'),"
           " ('JDOE', 'Jo Doe', 'X1Y2Z3');";
    // SQLite does not enforce declared lengths, so narrowing them here leaves the stored values as
    // they are.
    sql += Retype("Users", "Password", "TEXT(128)", "TEXT(24)") +
           Retype("Head Offsets", "Video Standard", "TEXTNZ(15)", "TEXT(10)") +
           Retype("Configurations", "Video Mode", "TEXT(15)", "TEXT(10)") +
           Retype("Configurations", "Operating Mode", "TEXT(40)", "TEXT(20)") +
           Retype("Configurations", "Character Style", "TEXT(30)", "TEXT(20)") +
           Retype("Configurations", "Text Message", "TEXT(40)", "TEXT(30)");
    // With an empty undo table, sql alone makes the change, and the version row becomes 1.0.9.
    MakeOld(path, "0001.0000.0009", {}, sql);
}

} // namespace strovel::test
