// Changes that the user database's stored configurations and a project's own configuration get alike, each on
// the configuration table it is given ([Configurations] or [Configuration]).

#include "database/convert/steps.h"

#include "database/keepinstep.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "platform/vb.h"

namespace strovel::convert {

namespace {

// FindVideoMode searches this by the old text in the first column. Modes whose text stays the
// same, such as "625i/50", are listed too, because a mode with no entry counts as one that cannot
// be converted.
constexpr VideoModeChange kVideoModes[] = {
    {"1080i/60", "1080i/59.94", 1, "HDSDI 4:2:2", "SDI 4:2:2", "525i/59.94"},
    {"1080i/50", "1080i/50", 1, "HDSDI 4:2:2", "SDI 4:2:2", "625i/50"},
    {"1080p/24", "1080p/23.98", 1, "HDSDI 4:2:2", "SDI 4:2:2", "525i/59.94"},
    {"720p/60", "720p/59.94", 1, "HDSDI 4:2:2", "SDI 4:2:2", "525i/59.94"},
    {"525i/60", "525i/59.94", 0, "SDI 4:2:2", "SDI 4:2:2", "525i/59.94"},
    {"625i/50", "625i/50", 0, "SDI 4:2:2", "SDI 4:2:2", "625i/50"},
    {"NTSC", "NTSC", 0, "ANALOG", "ANALOG", "NTSC"},
    {"PAL", "PAL", 0, "ANALOG", "ANALOG", "PAL"},
};

// A Null device matches no number. Without the test, toInt would turn Null into 0 and the row
// would pass for a device-0 row.
bool IsDevice(const QVariant& device, int number) {
    return !device.isNull() && device.toInt() == number;
}

// Filled row by row in ConvertOldVideoMode and emptied only by TakeUnknownVideoModes. It outlives
// a conversion, so entries of one that was rolled back stay here until they are taken.
QStringList gUnknownVideoModes;

} // namespace

// Looks up the row's old mode and only reads the row; storing the new settings is left to the
// caller. A null result has two meanings: the row had no mode (Null or blanks), which passes
// silently, or its mode is not in the table, which is logged and remembered for the message after
// the commit. The pointer leads into the constant table and stays valid.
const VideoModeChange* ConvertOldVideoMode(dao::Recordset& row, const QString& procedure) {
    const QVariant old = row[QStringLiteral("Old Video Mode")];
    const VideoModeChange* change = FindVideoMode(old);
    if (change || old.isNull() || old.toString().trimmed().isEmpty()) return change;
    // One text serves both the log and the later message. A device-0 row named A with the mode
    // 1080i/30 gives: Encoder configuration "A" (video mode "1080i/30"). A row with a Null device
    // is named as Glimmercast.
    const QString configuration =
        (IsDevice(row[QStringLiteral("Device")], 0) ? QStringLiteral("Encoder") : QStringLiteral("Glimmercast")) +
        QStringLiteral(" configuration \"") + row[QStringLiteral("Name")].toString() +
        QStringLiteral("\" (video mode \"") + old.toString() + QStringLiteral("\")");
    LogWarning(kConvertModule, procedure,
               configuration + QStringLiteral(": this video mode cannot be converted; its video settings are left "
                                              "empty and must be set again"));
    gUnknownVideoModes.append(configuration);
    return nullptr;
}

// The swap hands over the names and leaves the list empty in one step. ConvertDatabaseFile calls
// this twice: before the ladder, to discard leftovers, and after the commit, to get the names to
// show.
QStringList TakeUnknownVideoModes() {
    QStringList taken;
    taken.swap(gUnknownVideoModes);
    return taken;
}

// Shows nothing for an empty list. The dialog waits for the user, so ConvertDatabaseFile calls
// this only once its transaction has been committed.
void TellUnknownVideoModes(const QStringList& configurations) {
    if (configurations.isEmpty()) return;
    MsgDialog(QStringLiteral("These configurations had a video mode this version cannot convert. Their video "
                             "settings are empty; please set them again in the configuration editor:\n\n") +
                  configurations.join(QLatin1Char('\n')),
              vbExclamation, QStringLiteral("Video Mode"));
}

const VideoModeChange* FindVideoMode(const QVariant& old) {
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle.
    for (const VideoModeChange& change : kVideoModes)
        if (Is(old, change.old)) return &change;
    return nullptr;
}

// Makes the columns only and writes no row, unlike AddMatteAndCdl. EncoderOutputStandard depends
// on that difference: it takes a Null "Output Video Std" as not yet set.
void AddVideoSettingsFields(dao::Database& db, const QString& configurations) {
    AddText(db, configurations, QStringLiteral("Video Mode"), 15);
    AddText(db, configurations, QStringLiteral("Resolution"), 20);
    AddText(db, configurations, QStringLiteral("Input Video Type"), 20);
    AddText(db, configurations, QStringLiteral("Output Video Type"), 20);
    AddText(db, configurations, QStringLiteral("Output Video Std"), 15);
    AddText(db, configurations, QStringLiteral("720P Ref"), 30);
    AddText(db, configurations, QStringLiteral("24 Hz Ref"), 30);
    AddText(db, configurations, QStringLiteral("24 Hz Offset"), 2);
    AddField(db, configurations, QStringLiteral("Active LUT"), dao::dbByte, 0);
    AddField(db, configurations, QStringLiteral("PGM LUT Enable"), dao::dbBoolean, 0);
    AddField(db, configurations, QStringLiteral("MON LUT Enable"), dao::dbBoolean, 0);
    AddField(db, configurations, QStringLiteral("MON ANC Enable"), dao::dbBoolean, 0);
    AddField(db, configurations, QStringLiteral("ANC Delete Line"), dao::dbInteger, 0);
    AddField(db, configurations, QStringLiteral("PGM ANC Delete"), dao::dbBoolean, 0);
    AddField(db, configurations, QStringLiteral("MON ANC Delete"), dao::dbBoolean, 0);
    AddText(db, configurations, QStringLiteral("No Video In"), 25);
}

// Adds the fields first and then fills them, since a row can only be given values for fields its
// table already has. The audio rate is the one value the caller chooses; the others are fixed
// here.
void AddMatteAndCdl(dao::Database& db, const QString& configurations, int16_t audioRate) {
    AddText(db, configurations, QStringLiteral("Matte Aspect Ratio"), 50);
    AddField(db, configurations, QStringLiteral("Matte Top Line"), dao::dbInteger, 0);
    AddField(db, configurations, QStringLiteral("Matte Bot Line"), dao::dbInteger, 0);
    AddText(db, configurations, QStringLiteral("Matte PGM Ctrl"), 20);
    AddText(db, configurations, QStringLiteral("Matte MON Ctrl"), 20);
    AddField(db, configurations, QStringLiteral("Audio Time Rate"), dao::dbInteger, 0);
    AddField(db, configurations, QStringLiteral("CDL"), dao::dbBoolean, 0);
    // Every row is overwritten whatever it holds, so a second run on the same file would reset
    // matte settings made in the meantime.
    EditEveryRow(db, configurations, [&](dao::Recordset& row) {
        row.SetField(QStringLiteral("Matte Aspect Ratio"), QStringLiteral("1.85 Centered"));
        row.SetField(QStringLiteral("Matte Top Line"), 0);
        row.SetField(QStringLiteral("Matte Bot Line"), 0);
        row.SetField(QStringLiteral("Matte PGM Ctrl"), QStringLiteral("Off"));
        row.SetField(QStringLiteral("Matte MON Ctrl"), QStringLiteral("Off"));
        row.SetField(QStringLiteral("Audio Time Rate"), audioRate);
        row.SetField(QStringLiteral("CDL"), false);
    });
    // The windows table has the same name in both kinds of database, so only the configuration
    // table comes as a parameter.
    const QString windows = QStringLiteral("Character Windows");
    AddField(db, windows, QStringLiteral("CDL"), dao::dbBoolean, 0);
    EditEveryRow(db, windows, [](dao::Recordset& row) { row.SetField(QStringLiteral("CDL"), false); });
}

// Finds the parameter through the primary key, with the class before the parameter number. The
// fallback covers only a row that is not there; a row whose value is Null still goes through CInt.
int16_t SystemParameterInteger(dao::Database& db, int parameterClass, int parameter, int16_t missing) {
    dao::Recordset parameters =
        db.OpenRecordset(QStringLiteral("System Parameters"), dao::dbOpenTable, dao::dbReadOnly);
    // Seek needs a current index, and both work only on a table-type recordset, hence dbOpenTable
    // above.
    parameters.SetIndex(QStringLiteral("PrimaryKey"));
    parameters.Seek(QStringLiteral("="), {parameterClass, parameter});
    const bool found = !parameters.NoMatch();
    // Read before Close, after which the recordset has no current row.
    const QVariant value = found ? parameters[QStringLiteral("Value")] : QVariant();
    parameters.Close();
    return found ? vb::CInt(value) : missing;
}

// Windows get four group flags but configurations only three: "Core" has no switch there. The
// window rows receive no values in this step; only the configuration rows are filled.
void AddWindowGroups(dao::Database& db, const QString& configurations) {
    const QString windows = QStringLiteral("Character Windows");
    AddField(db, windows, QStringLiteral("Order"), dao::dbInteger, 0);
    for (const char* group : {"Core", "Production", "Film", "Field Production"})
        AddField(db, windows, QString::fromLatin1(group), dao::dbBoolean, 0);
    for (const char* group : {"Production", "Film", "Field Production"})
        AddField(db, configurations, QString::fromLatin1(group), dao::dbBoolean, 0);
    AddText(db, configurations, QStringLiteral("Text Message2"), 40);
    AddText(db, configurations, QStringLiteral("Text Message3"), 40);
    EditEveryRow(db, configurations, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Production"), true);
        row.SetField(QStringLiteral("Film"), true);
        row.SetField(QStringLiteral("Field Production"), true);
        row.SetField(QStringLiteral("Text Message2"), QString(""));
        row.SetField(QStringLiteral("Text Message3"), QString(""));
    });
}

// Keeps the low byte of the options and clears the rest, for rows of either device whose name
// starts with "System" and for device-1 rows whose second byte is 0x10. A device-1 row with 0x1005
// (4101) ends up with 5, while 0x2005 (8197) stays unless the name qualifies. Null options stay
// Null.
void DropStoredHardwareIds(dao::Database& db, const QString& configurations) {
    EditEveryRow(db, configurations, [](dao::Recordset& row) {
        const QVariant options = row[QStringLiteral("HWOptions")];
        if (options.isNull()) return;
        const int value = options.toInt();
        const QVariant name = row[QStringLiteral("Name")];
        const bool system = !name.isNull() && name.toString().left(6) == QLatin1String("System");
        // The comparison is case-sensitive, and a name shorter than six characters simply fails
        // it.
        const bool reader = IsDevice(row[QStringLiteral("Device")], 1) && (value & 0xFF00) == 0x1000;
        if (system || reader) row.SetField(QStringLiteral("HWOptions"), value & 255);
    });
}

// Replaces a field by a newly defined one of the same name, carrying the values across under a
// temporary "Old " name. `copy` may convert each value and sees the whole row; without it the
// value moves as it is. With firstRowOnly the other rows lose their old values when the old field
// is dropped, so it suits only tables whose first row is the one that counts.
bool RecreateField(dao::Database& db, const QString& table, const QString& field, const std::function<bool()>& add,
                   const std::function<QVariant(dao::Recordset&, const QVariant&)>& copy, bool firstRowOnly) {
    const QString old = QStringLiteral("Old ") + field;
    // The rename frees the name, as a table cannot hold two fields called alike. If it is not
    // done, nothing else is touched.
    if (!ModifyFieldName(db, table, field, old, false)) return false;
    add();
    const auto restore = [&](dao::Recordset& row) {
        const QVariant value = row[old];
        row.SetField(field, copy ? copy(row, value) : value);
    };
    if (firstRowOnly)
        EditFirstRow(db, table, restore);
    else
        EditEveryRow(db, table, restore);
    // Must come last: until here the old field holds the only copy of values not yet carried over.
    DeleteField(db, table, old);
    return true;
}

// Three of the four old pulse settings become the low filtered one; only "Active High" becomes the
// high one. A text outside the list is kept. The slate mode changes only on device-1 rows, and
// only when the caller asks for it.
void FilteredFramePulses(dao::Database& db, const QString& table, bool glimmercastSlate) {
    static const std::pair<const char*, const char*> kFramePulses[] = {
        {"Latch negative transition", "Active Low Filtered"},
        {"Active Low", "Active Low Filtered"},
        {"Sample at Vertical Sync", "Active Low Filtered"},
        {"Active High", "Active High Filtered"}};
    EditEveryRow(db, table, [&](dao::Recordset& row) {
        const QVariant pulse = row[QStringLiteral("Frame Pulse Handling")];
        for (const auto& [old, now] : kFramePulses)
            if (Is(pulse, old)) {
                row.SetField(QStringLiteral("Frame Pulse Handling"), QString::fromLatin1(now));
                break;
            }
        if (glimmercastSlate && IsDevice(row[QStringLiteral("Device")], 1) &&
            Is(row[QStringLiteral("Virtual Slate Mode")], "On between Events and for Duration"))
            row.SetField(QStringLiteral("Virtual Slate Mode"), QStringLiteral("On at Event Start for Duration"));
    });
}

// "Video Time" decides the other five sources of a device-1 row, overwriting what they held. The
// film ancillary reader supplies all five; "VITC 1 Reader" spreads them, with audio from VITC 3
// and KeyKode and ink from VITC 2. Rows with another video time are left alone.
void GlimmercastCodeSources(dao::Database& db, const QString& configurations) {
    EditRowsWhere(db, configurations, [](dao::Recordset& row) {
        if (!IsDevice(row[QStringLiteral("Device")], 1)) return false;
        const QVariant videoTime = row[QStringLiteral("Video Time")];
        if (Is(videoTime, "Film Ancillary Data Reader")) {
            for (const char* field : {"Video UB", "Audio Time", "Audio UB", "KeyKode", "Ink"})
                row.SetField(QString::fromLatin1(field), QStringLiteral("Film Ancillary Data Reader"));
            return true;
        }
        if (Is(videoTime, "VITC 1 Reader")) {
            row.SetField(QStringLiteral("Video UB"), QStringLiteral("VITC 1 Reader User Bits"));
            row.SetField(QStringLiteral("Audio Time"), QStringLiteral("VITC 3 Reader"));
            row.SetField(QStringLiteral("Audio UB"), QStringLiteral("VITC 3 Reader User Bits"));
            row.SetField(QStringLiteral("KeyKode"), QStringLiteral("VITC 2 Reader"));
            row.SetField(QStringLiteral("Ink"), QStringLiteral("VITC 2 Reader"));
            return true;
        }
        return false;
    });
}

void AddCdlAncEnable(dao::Database& db, const QString& configurations) {
    AddField(db, configurations, QStringLiteral("CDL ANC Enable"), dao::dbBoolean, 0);
    EditEveryRow(db, configurations,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("CDL ANC Enable"), false); });
}

// Fills only a Null standard on device-0 rows, so a value already chosen survives. A row with
// "525i/59.94" as its video mode gets the same text as its output standard; if the mode is Null
// too, the standard remains Null.
void EncoderOutputStandard(dao::Database& db, const QString& configurations) {
    EditRowsWhere(db, configurations, [](dao::Recordset& row) {
        if (!IsDevice(row[QStringLiteral("Device")], 0) || !row[QStringLiteral("Output Video Std")].isNull())
            return false;
        row.SetField(QStringLiteral("Output Video Std"), row[QStringLiteral("Video Mode")]);
        return true;
    });
}

} // namespace strovel::convert
