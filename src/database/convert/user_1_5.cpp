// User database steps of release 1.5: the Glimmercast's configuration records and windows, the test
// configurations' new names, retired configuration fields and the later configuration settings.

#include <QStringList>
#include <vector>

#include "database/configwindows.h"
#include "database/convert/steps.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "database/parameterrows.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddBoolean;
using convert::AddInteger;
using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;
using convert::kCharacterWindows;
using convert::kConfigurations;

namespace {

// Adds a Yes/No field and, only when it was added now, sets it False in every row.
void AddFlagWhenMissing(dao::Database& db, const QString& table, const QString& field) {
    // The result of AddBoolean gates the edit, so a field that was there before keeps the values
    // stored in it.
    if (AddBoolean(db, table, field))
        EditEveryRow(db, table, [&](dao::Recordset& row) { row.SetField(field, false); });
}

} // namespace

// Standard-definition test configurations, and high-definition names for the earlier ones.
void User1_5_15(dao::Database&) {
    // Each entry gives the new name, the configuration to copy and the video mode, in the order
    // AddTestConfiguration takes them. No film rate is passed, so a copy keeps its source's.
    static const char* const kCopies[][3] = {
        {"System Default SD60I KeyKode Test Config", "System Default NTSC KeyKode Test Config", "525i/60"},
        {"System Default SD60I BiPhase Test Config", "System Default NTSC Bi-Phase Test Config", "525i/60"},
        {"System Default SD50I KeyKode Test Config", "System Default PAL KeyKode Test Config", "625i/50"},
        {"System Default SD50I BiPhase Test Config", "System Default PAL Bi-Phase Test Config", "625i/50"}};
    // The step leaves its database argument unused because AddTestConfiguration works on gdbUser
    // itself. A name that is already stored is kept as it is, so its entry changes nothing.
    for (const auto& copy : kCopies)
        convert::AddTestConfiguration(QString::fromLatin1(copy[0]), QString::fromLatin1(copy[1]),
                                      QString::fromLatin1(copy[2]));
    // Here the present name comes first and the new one second, the reverse of the order in
    // kCopies.
    static const char* const kNames[][2] = {
        {"System Default 24P Bi-Phase Test Config", "System Default HD24P BiPhase Test Config"},
        {"System Default 24P KeyKode Test Config", "System Default HD24P KeyKode Test Config"},
        {"System Default 60I Bi-Phase Test Config", "System Default HD60I BiPhase Test Config"},
        {"System Default 60I KeyKode Test Config", "System Default HD60I KeyKode Test Config"},
        {"System Default 50I Bi-Phase Test Config", "System Default HD50I BiPhase Test Config"},
        {"System Default 50I KeyKode Test Config", "System Default HD50I KeyKode Test Config"}};
    for (const auto& name : kNames)
        RenameConfig(QString::fromLatin1(name[0]), QString::fromLatin1(name[1]));
}

// Every configuration and window becomes the Encoder's (device 0) and gets a copy for the Glimmercast (1).
void User1_5_20(dao::Database& db) {
    AddInteger(db, kConfigurations, QStringLiteral("Device"));
    // This edit sets Device in every row, whether or not the field was added just now. It has to
    // run before the AddConfig loop, or it would turn the copies for device 1 back into device 0.
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) { row.SetField(QStringLiteral("Device"), 0); });
    AddInteger(db, kCharacterWindows, QStringLiteral("Device"));
    AddBoolean(db, kCharacterWindows, QStringLiteral("Ignore1"));
    AddBoolean(db, kCharacterWindows, QStringLiteral("Double Height"));
    // The windows get their values before the configurations are copied, for the same reason as
    // the Device edit above.
    EditEveryRow(db, kCharacterWindows, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Device"), 0);
        row.SetField(QStringLiteral("Ignore1"), false);
        row.SetField(QStringLiteral("Double Height"), false);
    });
    // The names as they are now, so that the copies made below are not visited; the last row first.
    QStringList names;
    dao::Recordset rows = db.OpenRecordset(kConfigurations, dao::dbOpenSnapshot);
    for (; !rows.Eof(); rows.MoveNext()) {
        const QVariant name = rows[QStringLiteral("Name")];
        // A Null name stops the step with an error. Without the test, toString() would turn it
        // into an empty name and the loop below would try to copy that.
        if (name.isNull())
            throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kConvertModule);
        // Prepending turns the order round: rows A, B, C are copied as C, B, A.
        names.prepend(name.toString());
    }
    // The reading ends here, before AddConfig starts to add rows to the same table.
    rows.Close();
    // Source and copy share the name and differ in the device, so from this step on a name can
    // occur twice in the table, once for device 0 and once for device 1.
    for (const QString& name : names)
        AddConfig(name, name, 1);
}

// [Device] of the windows moves to its place as the twentieth field.
void User1_5_35(dao::Database& db) {
    const dao::TableDef windows = db.TableDefs(kCharacterWindows);
    // Fields count from 0, so the twentieth is Fields[19]. A table with fewer than 20 fields
    // raises here instead of being read past its end.
    if (windows.Fields.size() < 20) dao::Raise(dao::errItemNotFound);
    // With the field already in its place there is nothing to do, so a second run changes nothing.
    if (windows.Fields[19].Name == QLatin1String("Device")) return;
    const QString old = QStringLiteral("Old Device");
    // The move is a rename, an add, a copy and a delete. The rename comes first to free the name
    // for the new field; if it fails, the step ends with the table's fields as they were.
    if (!ModifyFieldName(db, kCharacterWindows, QStringLiteral("Device"), old, false)) return;
    AddInteger(db, kCharacterWindows, QStringLiteral("Device"));
    // The values must be copied while both fields exist, since the delete below takes the old ones
    // with it.
    EditEveryRow(db, kCharacterWindows,
                 [&](dao::Recordset& row) { row.SetField(QStringLiteral("Device"), row[old]); });
    DeleteField(db, kCharacterWindows, old);
}

// The Glimmercast's rows take its own time-code fields into the common ones, which then go.
void User1_5_40(dao::Database& db) {
    EditRowsWhere(db, kConfigurations, [](dao::Recordset& row) {
        const QVariant device = row[QStringLiteral("Device")];
        // Returning false passes the row over. A Null device counts as not being the
        // Glimmercast's.
        if (device.isNull() || device.toInt() != 1) return false;
        row.SetField(QStringLiteral("Video Time"), row[QStringLiteral("6210 Video Time")]);
        row.SetField(QStringLiteral("Video UB"), row[QStringLiteral("6210 Video UB")]);
        return true;
    });
    // The fields go only after the copy above. What they held in rows of other devices is dropped
    // without being copied.
    DeleteField(db, kConfigurations, QStringLiteral("6210 Video Time"));
    DeleteField(db, kConfigurations, QStringLiteral("6210 Video UB"));
}

// Film TC Jam starts out with the row's KeyKode value, but only when the field was added now, so a
// value stored earlier survives another run.
void User1_5_42(dao::Database& db) {
    if (AddText(db, kConfigurations, QStringLiteral("Film TC Jam"), 50))
        EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
            row.SetField(QStringLiteral("Film TC Jam"), row[QStringLiteral("KeyKode")]);
        });
    // RenameOperatingModes works on a recordset that this step opens and also closes.
    dao::Recordset configurations = db.OpenRecordset(kConfigurations, dao::dbOpenTable);
    RenameOperatingModes(configurations);
    configurations.Close();
}

// User1_5_20 adds the same field, so this step matters for a table that still lacks it; otherwise
// the stored flags stay as they are.
void User1_5_48(dao::Database& db) {
    AddFlagWhenMissing(db, kCharacterWindows, QStringLiteral("Ignore1"));
}

// As with Ignore1, this fills in a field that User1_5_20 also adds, and leaves existing values
// alone.
void User1_5_52(dao::Database& db) {
    AddFlagWhenMissing(db, kCharacterWindows, QStringLiteral("Double Height"));
}

void User1_5_53(dao::Database& db) {
    convert::ResizeText(db, kConfigurations, QStringLiteral("Character Style"), 30);
}

// Settings the units no longer take go; the capture map gains tag changes and the time-code breaks again.
void User1_5_57(dao::Database& db) {
    // Char Style goes, while Character Style, which User1_5_53 resizes, is a different field and
    // stays. DeleteField reports its own failure, so one field that cannot be deleted does not
    // keep the rest from going.
    for (const char* field :
         {"Gen Mode",       "VITC1 Lines",  "VITC2 Lines",   "Drop Frame",  "RDR Assign",   "KK Jam",
          "Key Info",       "Char Size",    "Char Style",    "Video Standard", "KK Head Offset", "Horz Char Size",
          "Display Level",  "RAM Test",     "Serial Test",   "Film Frame",  "Full Stop",    "Auto Centre",
          "VCG Fields",     "VCG Symbols",  "No Code Jam",   "VCG GPI",     "KK Stats View", "RAM View",
          "NoVRAM View"})
        DeleteField(db, kConfigurations, QString::fromLatin1(field));
    AddInteger(db, kConfigurations, QStringLiteral("Capture Mode TAG Change"));
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        const QVariant mode = row[QStringLiteral("Capture Mode")];
        // Without a capture mode there is nothing to look up: the new field gets 0 and the two
        // break fields keep what they hold.
        if (mode.isNull()) {
            row.SetField(QStringLiteral("Capture Mode TAG Change"), 0);
            return;
        }
        // Each name serves twice, as the column read from Capture Modes and as the end of the
        // field written. TAG Change, for example, is stored in Capture Mode TAG Change. The two
        // break fields are not added here, so they must exist already.
        for (const char* column : {"TAG Change", "VTR TC Break", "ATR TC Break"})
            row.SetField(QStringLiteral("Capture Mode ") + QString::fromLatin1(column),
                         LookupInteger(gdbSystem, QStringLiteral("Capture Modes"), QStringLiteral("Capture Mode"),
                                       QString::fromLatin1(column), mode.toString()));
    });
}

void User1_5_68(dao::Database& db) {
    convert::ResizeText(db, kConfigurations, QStringLiteral("Text Message"), 40);
}

// Down-converter settings; the filter file path is made at the width the program keeps it in, and a program
// folder too long even for that leaves it empty rather than failing the conversion.
void User1_5_80(dao::Database& db) {
    // The field's width and the limit for the path come from this one constant and must stay
    // equal, so that the path fits the field. User3_0_50 sizes the field to 100 as well.
    constexpr int kParameterFileSize = 100;
    AddText(db, kConfigurations, QStringLiteral("HDZ Process Mode"), 25);
    AddText(db, kConfigurations, QStringLiteral("HDZ Horiz Filter"), 25);
    AddText(db, kConfigurations, QStringLiteral("HDZ Vert Filter"), 25);
    AddText(db, kConfigurations, QStringLiteral("HDZ Parameter File"), kParameterFileSize);
    // The path is worked out once, before the edit, and every row gets the same one.
    const QString parameterFile = convert::HdzParameterFolder(kParameterFileSize, QStringLiteral("Update_TSANUSER"));
    EditEveryRow(db, kConfigurations, [&](dao::Recordset& row) {
        row.SetField(QStringLiteral("HDZ Process Mode"), QStringLiteral("Field Processing"));
        row.SetField(QStringLiteral("HDZ Horiz Filter"), QStringLiteral("Default"));
        row.SetField(QStringLiteral("HDZ Vert Filter"), QStringLiteral("Default"));
        row.SetField(QStringLiteral("HDZ Parameter File"), parameterFile);
    });
    AddNewHeadOffsets();
}

// The SDI output's windows follow the system parameter (0, 3).
void User1_5_83(dao::Database& db) {
    AddText(db, kConfigurations, QStringLiteral("SDI Prog Out"), 25);
    dao::Recordset parameters = db.OpenRecordset(QStringLiteral("System Parameters"), dao::dbOpenTable);
    // Seek looks through the current index, so the index has to be chosen first; the two values
    // are the parts of its key.
    parameters.SetIndex(QStringLiteral("PrimaryKey"));
    parameters.Seek(QStringLiteral("="), {0, 3});
    // This text stands when the parameter has no row; a row that is found replaces it below.
    QString windows = QStringLiteral("No Windows");
    if (!parameters.NoMatch()) {
        const QVariant value = parameters[QStringLiteral("Value")];
        // A Null value counts as 1 and so takes the same branch as a positive number.
        const qint64 number = value.isNull() ? 1 : value.toLongLong();
        // The order of the tests matters, because a number below -256 is also below 0. So 0 gives
        // Clean, -300 gives Virtual Slate Windows, and both -256 and -1 give All Windows.
        windows = number == 0       ? QStringLiteral("Clean")
                  : number < -256   ? QStringLiteral("Virtual Slate Windows")
                  : number < 0      ? QStringLiteral("All Windows")
                                    : QString("");
    }
    parameters.Close();
    EditEveryRow(db, kConfigurations, [&](dao::Recordset& row) { row.SetField(QStringLiteral("SDI PRog Out"), windows); });
}

// The rename carries the old field's values over to the new name, where they would be read as a
// different setting, so every row is then set to True.
void User1_5_87(dao::Database& db) {
    ModifyFieldName(db, kConfigurations, QStringLiteral("Capture Get Film UB"),
                    QStringLiteral("Clear Comments on Capture"), false);
    EditEveryRow(db, kConfigurations,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("Clear Comments on Capture"), true); });
}

} // namespace strovel
