// User database steps of releases 1.1 to 1.3: film options folded into one mask, the capture map, daily-roll
// import templates, display settings, the 24P test configurations, video standards and permissions.

#include "database/convert/steps.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "foundation/dblookup.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddBoolean;
using convert::AddInteger;
using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;
using convert::Is;
using convert::kCharacterWindows;
using convert::kConfigurations;
using convert::kGeneral;
using convert::SetFirstGeneral;

namespace {

// These steps bring the user database forward one change at a time: each adds fields or a table,
// fills the rows already there, and drops fields whose content has moved. Later steps build on
// earlier ones, so they must run in ascending order. User1_1_18 folds switches that User1_1_15
// adds, and the import table made by User1_1_39 is indexed in User1_2_24 and widened in
// User1_3_43. Capture-map values come from the system database through CaptureMapValue, so
// gdbSystem must be open before User1_1_38 and User1_3_8 run.
const QString kDailyRollImport = QStringLiteral("Daily Roll Import");

// A capture-map value of the system database for the row's capture mode; a Null mode cannot be a key.
int16_t CaptureMapValue(dao::Recordset& row, const QString& column) {
    const QVariant mode = row[QStringLiteral("Capture Mode")];
    // The throw leaves the row callback, so a single configuration without a capture mode stops
    // the whole step instead of getting a made-up map.
    if (mode.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kConvertModule);
    return LookupInteger(gdbSystem, QStringLiteral("Capture Modes"), QStringLiteral("Capture Mode"), column,
                         mode.toString());
}

// A Yes/No field as the original's number: True -1, False 0.
int YesNoNumber(const QVariant& value) {
    // Callers do arithmetic with the -1. As a bit pattern it has every bit set, so ANDing it with
    // a number returns that number, and multiplied by a negative weight it gives a positive bit. A
    // Null field converts to false and so counts as 0.
    return value.toBool() ? -1 : 0;
}

} // namespace

void User1_1_15(dao::Database& db) {
    for (const char* field : {"8perfenabled", "65mmenabled"}) {
        const QString name = QString::fromLatin1(field);
        // The explicit False gives User1_1_18 a value to fold; a Null switch there would turn the
        // row's whole mask Null.
        if (AddBoolean(db, kConfigurations, name))
            EditEveryRow(db, kConfigurations, [&](dao::Recordset& row) { row.SetField(name, false); });
    }
}

// The four film-option switches become the bits of one option mask.
void User1_1_18(dao::Database& db) {
    // The starting values 1 and 27 are written only when the add reports success, so a setting
    // that was already there keeps its number.
    if (AddInteger(db, kGeneral, QStringLiteral("Display Brightness")))
        SetFirstGeneral(db, QStringLiteral("Display Brightness"), 1);
    if (AddInteger(db, kGeneral, QStringLiteral("Horizontal Character Size")))
        SetFirstGeneral(db, QStringLiteral("Horizontal Character Size"), 27);
    // The order fixes the bits: the first switch is worth 1, then 2, 4 and 8. Reordering the list
    // would change the meaning of the stored masks. It is static so that the row callback can use
    // it without a capture.
    static const char* const kSwitches[] = {"3Perf Enabled", "ARRI Enabled", "8perfenabled", "65mmenabled"};
    if (AddInteger(db, kConfigurations, QStringLiteral("HWOptions"))) {
        EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
            QVariant mask = 0;
            // The weight starts negative because True is -1. With the first and third switches on,
            // the sum is (-1 * -1) + (-1 * -4) = 5.
            int weight = -1;
            for (const char* field : kSwitches) {
                const QVariant value = row[QString::fromLatin1(field)];
                // One Null switch makes the mask Null for good, since the next line then skips the
                // remaining switches. The row stores Null rather than a mask built from partial
                // knowledge.
                if (value.isNull()) mask = QVariant();
                if (!mask.isNull()) mask = mask.toInt() + YesNoNumber(value) * weight;
                weight *= 2;
            }
            row.SetField(QStringLiteral("HWOptions"), mask);
        });
    }
    // The switches may go only after the fold above has read them. This runs even when HWOptions
    // was there already, in which case no fold takes place.
    for (const char* field : kSwitches)
        DeleteField(db, kConfigurations, QString::fromLatin1(field));
}

// The old capture switches give way to the capture map of the configuration's capture mode.
void User1_1_38(dao::Database& db) {
    // Eleven characters is the exact length of the "00:00:00:00" written below.
    AddText(db, kConfigurations, QStringLiteral("Video TC Offset"), 11);
    AddText(db, kConfigurations, QStringLiteral("Audio TC Offset"), 11);
    struct MapEntry {
        const char* column;
        const char* startSwitch; // the old switch that may set bit 0, or nullptr
    };
    // Each column names a field of the system's Capture Modes table and, with "Capture Mode " in
    // front, the new field here. Only three entries have an old switch to carry over.
    static const MapEntry kMap[] = {{"Lock Entry", nullptr},         {"Lock Exit", nullptr},
                                    {"Telecine Stop", nullptr},      {"GPI", "Capture Start GPI"},
                                    {"Frame Grab", "Capture Start Grab"}, {"KeyKode Break", "Capture Start KK"},
                                    {"Daily Roll Ink In", nullptr},  {"Daily Roll Ink Out", nullptr}};
    for (const MapEntry& entry : kMap)
        AddInteger(db, kConfigurations, QStringLiteral("Capture Mode ") + QString::fromLatin1(entry.column));
    for (const char* field : {"Capture Get Audio", "Capture Get KK", "Capture Get Ink"})
        AddBoolean(db, kConfigurations, QString::fromLatin1(field));
    AddInteger(db, kConfigurations, QStringLiteral("Capture In Delay"));
    AddInteger(db, kConfigurations, QStringLiteral("Capture Out Advance"));
    // All new fields exist by now and the old switches have not been deleted yet, so each row can
    // be read and written in one pass.
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Video TC Offset"), QStringLiteral("00:00:00:00"));
        row.SetField(QStringLiteral("Audio TC Offset"), QStringLiteral("00:00:00:00"));
        for (const MapEntry& entry : kMap) {
            int value = CaptureMapValue(row, QString::fromLatin1(entry.column));
            // The old switch counts only where the system's value has bit 16. A value of 16 with
            // the switch on gives -1 & 16 = 16, so bit 0 is set and 17 is stored. A value of 8
            // gives 0 and stays 8, as does any value whose switch is off or Null.
            if (entry.startSwitch && (YesNoNumber(row[QString::fromLatin1(entry.startSwitch)]) & (value & 16)) != 0)
                value |= 1;
            row.SetField(QStringLiteral("Capture Mode ") + QString::fromLatin1(entry.column), value);
        }
        for (const char* field : {"Capture Get Audio", "Capture Get KK", "Capture Get Ink"})
            row.SetField(QString::fromLatin1(field), true);
        row.SetField(QStringLiteral("Capture In Delay"), 0);
        row.SetField(QStringLiteral("Capture Out Advance"), 0);
    });
    // The deletion has to follow the row pass, which still reads three of these. The VTR and ATR
    // switches have no entry in kMap, so their settings are not carried over.
    for (const char* field : {"Capture Start KK", "Capture Start GPI", "Capture Start VTR", "Capture Start ATR",
                              "Capture Start Grab"})
        DeleteField(db, kConfigurations, QString::fromLatin1(field));
}

// The table of daily-roll import templates.
void User1_1_39(dao::Database& db) {
    // A table that is already there is left as it stands, with its fields and templates untouched.
    if (!AddTable(db, kDailyRollImport)) return;
    AddText(db, kDailyRollImport, QStringLiteral("Name"), 50);
    AddInteger(db, kDailyRollImport, QStringLiteral("Event Number"));
    AddBoolean(db, kDailyRollImport, QStringLiteral("Header"));
    for (const char* field : {"Daily Roll", "Lab Roll", "Camera Roll", "Sound Roll", "Slate", "Scene", "Take",
                              "SceneTake Join", "Scene Description", "Comment", "Production Date", "Date Format",
                              "Capture In Ink", "Capture Out Ink"})
        AddInteger(db, kDailyRollImport, QString::fromLatin1(field));
    // The placeholder that AddTable creates goes last, so the table is not left without a field at
    // any point.
    DeleteField(db, kDailyRollImport, QStringLiteral("Dummy"));
}

void User1_1_45(dao::Database& db) {
    convert::ResizeText(db, kConfigurations, QStringLiteral("Operating Mode"), 40);
}

void User1_1_50(dao::Database& db) {
    AddBoolean(db, kConfigurations, QStringLiteral("Capture Get Comments"));
    // Existing configurations start with comment capture off, unlike the audio, KeyKode and ink
    // captures, which User1_1_38 turned on.
    EditEveryRow(db, kConfigurations,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("Capture Get Comments"), false); });
}

// The KeyKode and ink windows get their symbol layout.
void User1_1_55(dao::Database& db) {
    EditRowsWhere(db, kCharacterWindows, [](dao::Recordset& row) {
        const QVariant name = row[QStringLiteral("name")];
        // Zero doubles as the mark for a window that is neither of the two. Such a row returns
        // false before any field has been set.
        const int symbolLength = Is(name, "KeyKode") ? 9 : Is(name, "Ink Numbers") ? 5 : 0;
        if (symbolLength == 0) return false;
        row.SetField(QStringLiteral("Length"), 8);
        row.SetField(QStringLiteral("Symbol Length"), symbolLength);
        row.SetField(QStringLiteral("Symbol On"), true);
        return true;
    });
}

// Time-code windows start as copies of the KeyKode ones; virtual slate and production-data capture.
void User1_2_17(dao::Database& db) {
    AddBoolean(db, kConfigurations, QStringLiteral("Capture Get Film UB"));
    AddInteger(db, kConfigurations, QStringLiteral("TC Play Window"));
    AddInteger(db, kConfigurations, QStringLiteral("TC Shuttle Window"));
    AddInteger(db, kConfigurations, QStringLiteral("TC Dropout Delay"));
    AddText(db, kConfigurations, QStringLiteral("Virtual Slate Mode"), 40);
    AddBoolean(db, kConfigurations, QStringLiteral("Capture Prod Data In"));
    // Each configuration takes over its own KeyKode timings rather than a fixed default, so values
    // the user has tuned also apply to time code at first. The KeyKode fields themselves stay.
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Capture Get Film UB"), false);
        row.SetField(QStringLiteral("TC Play Window"), row[QStringLiteral("KK Play Window")]);
        row.SetField(QStringLiteral("TC Shuttle Window"), row[QStringLiteral("KK Shuttle Window")]);
        row.SetField(QStringLiteral("TC Dropout Delay"), row[QStringLiteral("KK Dropout Delay")]);
        row.SetField(QStringLiteral("Virtual Slate Mode"), QStringLiteral("On at Event Start for Duration"));
        row.SetField(QStringLiteral("Capture Prod Data In"), false);
    });
}

void User1_2_24(dao::Database& db) {
    // The table comes from User1_1_39, which makes it without an index.
    convert::AppendIndexIgnoringErrors(db, kDailyRollImport, QStringLiteral("Name"), {QStringLiteral("Name")});
}

// Time-code breaks join the capture map; the frame-grab entry is read again.
void User1_3_8(dao::Database& db) {
    AddInteger(db, kConfigurations, QStringLiteral("Capture Mode VTR TC Break"));
    AddInteger(db, kConfigurations, QStringLiteral("Capture Mode ATR TC Break"));
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        // Frame Grab was filled by User1_1_38 and is overwritten here with the plain system value.
        // A stored 17, where the old grab switch had added bit 0, becomes 16 again if the system
        // value is 16. The GPI and KeyKode Break entries keep their added bit.
        for (const char* column : {"VTR TC Break", "ATR TC Break", "Frame Grab"})
            row.SetField(QStringLiteral("Capture Mode ") + QString::fromLatin1(column),
                         CaptureMapValue(row, QString::fromLatin1(column)));
    });
}

// Reader assignments, the windows' ignore flag and two 24P test configurations.
void User1_3_12(dao::Database& db) {
    // The first name of each pair is the new field, the second the text stored in it for every
    // configuration.
    static const std::pair<const char*, const char*> kReaders[] = {{"Audio LTC Time", "LTC Reader 2 Time"},
                                                                   {"Audio LTC UB", "LTC Reader 2 UB"},
                                                                   {"6210 Video Time", "LTC Reader 1 Time"},
                                                                   {"6210 Video UB", "LTC Reader 2 UB"}};
    for (const auto& [field, reader] : kReaders)
        AddText(db, kConfigurations, QString::fromLatin1(field), 50);
    AddBoolean(db, kCharacterWindows, QStringLiteral("Ignore"));
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        for (const auto& [field, reader] : kReaders)
            row.SetField(QString::fromLatin1(field), QString::fromLatin1(reader));
    });
    EditEveryRow(db, kCharacterWindows, [](dao::Recordset& row) { row.SetField(QStringLiteral("Ignore"), false); });
    const QString rate = QStringLiteral("24 frames per second (24P)");
    // Both are derived from the NTSC test configurations and in turn serve User1_4_1 as sources,
    // so their names must stay as written. Their "24P" mode is renamed later by User1_3_43.
    convert::AddTestConfiguration(QStringLiteral("System Default 24P Bi-Phase Test Config"),
                         QStringLiteral("System Default NTSC Bi-Phase Test Config"), QStringLiteral("24P"), rate);
    convert::AddTestConfiguration(QStringLiteral("System Default 24P KeyKode Test Config"),
                         QStringLiteral("System Default NTSC KeyKode Test Config"), QStringLiteral("24P"), rate);
}

void User1_3_17(dao::Database& db) {
    AddText(db, kConfigurations, QStringLiteral("DownConverter Mode"), 25);
    // The field name differs from the one added above only in case, which DAO ignores when it
    // looks up a field.
    EditEveryRow(db, kConfigurations,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("Downconverter Mode"), QStringLiteral("16 x 9 Letterbox")); });
}

// "24P" becomes "1080p/24"; users get permission masks; import templates get three more columns.
void User1_3_43(dao::Database& db) {
    const QString headOffsets = QStringLiteral("Head Offsets");
    const QString standard = QStringLiteral("Video Standard");
    const QString to1080p24 = QStringLiteral("1080p/24");
    // RecreateField takes two callbacks: the first makes the field anew, the second turns each old
    // value into the one to store. Anything other than "24P" passes through unchanged.
    convert::RecreateField(
        db, headOffsets, standard,
        // Made at the master's width (the Part's 10 cannot hold "1080p/23.98", which the system's head-offset
        // templates bring at 1.5.80); empty texts are refused.
        [&] { return AddField(db, headOffsets, standard, kTextFieldType, 15, false); },
        [&](dao::Recordset&, const QVariant& old) { return Is(old, "24P") ? QVariant(to1080p24) : old; });
    convert::RecreateField(
        db, kConfigurations, QStringLiteral("Video Mode"),
        [&] { return AddText(db, kConfigurations, QStringLiteral("Video Mode"), 10); },
        [&](dao::Recordset& row, const QVariant& old) {
            // Only converted rows have their film rate set; the others return early and keep both
            // mode and rate.
            if (!Is(old, "24P")) return old;
            row.SetField(QStringLiteral("Film Rate"), QStringLiteral("24 frames per second (24P)"));
            return QVariant(to1080p24);
        });
    const QString users = QStringLiteral("Users");
    AddInteger(db, users, QStringLiteral("Permission"));
    EditEveryRow(db, users, [](dao::Recordset& row) {
        // In 16 bits -32753 is hex 800F and 15 is hex 000F. ADMIN therefore has the same four low
        // bits as everyone else plus the top bit, which makes the number negative.
        row.SetField(QStringLiteral("Permission"), Is(row[QStringLiteral("User ID")], "ADMIN") ? -32753 : 15);
    });
    for (const char* field : {"Audio TC In", "KeyKode In Prefix", "KeyKode In"})
        AddInteger(db, kDailyRollImport, QString::fromLatin1(field));
    // Templates saved before this step get 0 in the new columns, so they do not hold Null there.
    EditEveryRow(db, kDailyRollImport, [](dao::Recordset& row) {
        for (const char* field : {"Audio TC In", "KeyKode In Prefix", "KeyKode In"})
            row.SetField(QString::fromLatin1(field), 0);
    });
}

} // namespace strovel
