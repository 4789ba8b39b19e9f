// User database steps of release 1.4: the device table, the device and telecine parameter tables, the
// high-definition test configurations at 60i and 50i, ANC settings, take switches and the resolution.

#include "database/convert/steps.h"
#include "database/convert/update.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "devices/telecine_storage.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddBoolean;
using convert::AddInteger;
using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;
using convert::Is;
using convert::kConfigurations;

namespace {

// These steps create the device and parameter tables, add the high-definition test configurations
// and give existing rows their starting values. A new table follows one pattern: AddTable, the
// real fields, removal of the placeholder, then the index. Order matters across steps: User1_4_1
// builds on the 24P test configurations of User1_3_12 and merges two telecine type names before
// User1_4_6 copies parameters by type, and User1_4_20 extends the Devices table that User1_4_1
// makes.
const QString kDevices = QStringLiteral("Devices");

// A table made by AddTable gets its fields and loses the placeholder; false when the table was there already.
bool MakeParameterTable(dao::Database& db, const QString& table, bool perSetup) {
    // The false result lets User1_4_6 skip filling a table that may already hold parameters.
    if (!AddTable(db, table)) return false;
    if (perSetup) AddText(db, table, QStringLiteral("Telecine Setup"), 40);
    AddField(db, table, QStringLiteral("Class"), dao::dbByte, 0);
    AddField(db, table, QStringLiteral("Parameter"), dao::dbByte, 0);
    AddText(db, table, QStringLiteral("Description"), 40);
    AddField(db, table, QStringLiteral("Value"), dao::dbLong, 0);
    DeleteField(db, table, QStringLiteral("Dummy"));
    QStringList key = {QStringLiteral("Class"), QStringLiteral("Parameter")};
    // The setup goes in front, giving the key Telecine Setup, Class, Parameter. Two setups can
    // then hold the same class and parameter, which the shorter key is not meant for.
    if (perSetup) key.prepend(QStringLiteral("Telecine Setup"));
    convert::AppendIndexIgnoringErrors(db, table, QStringLiteral("PrimaryKey"), key, true, true);
    return true;
}

QString TextOf(const QVariant& value) {
    // Without this check a Null would turn into an empty string and be passed on as a telecine
    // type or setup name.
    if (value.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kConvertModule);
    return value.toString();
}

} // namespace

void User1_4_1(dao::Database& db) {
    AddBoolean(db, kConfigurations, QStringLiteral("ANC On/Off"));
    AddInteger(db, kConfigurations, QStringLiteral("ANC Line"));
    EditRowsWhere(db, QStringLiteral("Telecine Setups"), [](dao::Recordset& row) {
        const QVariant type = row[QStringLiteral("Telecine Type")];
        // Rows of any other type return false with nothing set. The two variants become one type,
        // which is the name User1_4_6 later copies parameters for.
        if (!Is(type, "Philips Spirit Step 1") && !Is(type, "Philips Spirit Step 2")) return false;
        row.SetField(QStringLiteral("Telecine Type"), QStringLiteral("Philips Spirit"));
        return true;
    });
    struct TestConfig {
        const char* name;
        const char* source;
        const char* mode;
        const char* rate;
    };
    // Each 24P source is used twice, once for 1080i/60 and once for 1080i/50; mode and rate must
    // be changed together.
    static const TestConfig kTests[] = {
        {"System Default 60i Bi-Phase Test Config", "System Default 24P Bi-Phase Test Config", "1080i/60",
         "24 frames per second (60i)"},
        {"System Default 60i KeyKode Test Config", "System Default 24P KeyKode Test Config", "1080i/60",
         "24 frames per second (60i)"},
        {"System Default 50i Bi-Phase Test Config", "System Default 24P Bi-Phase Test Config", "1080i/50",
         "25 frames per second (50i)"},
        {"System Default 50i KeyKode Test Config", "System Default 24P KeyKode Test Config", "1080i/50",
         "25 frames per second (50i)"},
    };
    // This comes before the pass over the configurations, so that rows added here also get their
    // ANC values.
    for (const TestConfig& test : kTests)
        convert::AddTestConfiguration(QString::fromLatin1(test.name), QString::fromLatin1(test.source),
                                      QString::fromLatin1(test.mode), QString::fromLatin1(test.rate));
    // A Null video mode counts as neither standard-definition mode: ANC off, as for the analogue ones.
    EditEveryRow(db, kConfigurations, [](dao::Recordset& row) {
        const QVariant mode = row[QStringLiteral("Video Mode")];
        row.SetField(QStringLiteral("ANC On/Off"), !mode.isNull() && !Is(mode, "PAL") && !Is(mode, "NTSC"));
        row.SetField(QStringLiteral("ANC Line"), 9);
    });
    // The default devices are written only into a table made just now; an existing device list is
    // left alone.
    if (AddTable(db, kDevices)) {
        AddInteger(db, kDevices, QStringLiteral("Device"));
        AddText(db, kDevices, QStringLiteral("Name"), 20);
        AddInteger(db, kDevices, QStringLiteral("Com Port"));
        DeleteField(db, kDevices, QStringLiteral("Dummy"));
        convert::AppendIndexIgnoringErrors(db, kDevices, QStringLiteral("Device"), {QStringLiteral("Device")});
        // A missing entry reads as "0", and Val turns text that does not start with a number into
        // 0. An entry of "2" gives port 2.
        const int16_t port = vb::CInt(vb::Val(ReadIni(QStringLiteral("Communications"), QStringLiteral("CommPort"),
                                                      QStringLiteral("0"), gsIniFile)));
        // Only the first device inherits the port from the settings file; the other three start at
        // 0.
        const std::pair<const char*, int16_t> kDefaults[] = {{"7730TR", port}, {"RO6120TR", 0}, {"ZU6210", 0},
                                                             {"POGLE", 0}};
        dao::Recordset devices = db.OpenRecordset(kDevices, dao::dbOpenTable);
        // Device numbers run from 1 to 4 in the order of kDefaults, so moving an entry would give
        // a device another number.
        int model = 1;
        for (const auto& [name, comPort] : kDefaults) {
            devices.AddNew();
            devices.SetField(QStringLiteral("device"), model++);
            devices.SetField(QStringLiteral("name"), QString::fromLatin1(name));
            devices.SetField(QStringLiteral("com port"), comPort);
            devices.Update();
        }
        devices.Close();
    }
    AddInteger(db, convert::kGeneral, QStringLiteral("Resolution"));
    convert::SetFirstGeneral(db, QStringLiteral("Resolution"), 0);
}

// The device and telecine parameter tables; every telecine setup gets its telecine type's parameters.
void User1_4_6(dao::Database& db) {
    MakeParameterTable(db, QStringLiteral("System Parameters"), false);
    // Stopping here when the table exists keeps the loop from adding the same parameters a second
    // time.
    if (!MakeParameterTable(db, QStringLiteral("Telecine Parameters"), true)) return;
    dao::Recordset setups = db.OpenRecordset(QStringLiteral("Telecine Setups"), dao::dbOpenTable);
    for (; !setups.Eof(); setups.MoveNext()) {
        const QString type = TextOf(setups[QStringLiteral("Telecine Type")]);
        // A setup with a Null type or name throws and ends the step, so no setup is passed over
        // silently.
        CopyTelecineParameters(type, TextOf(setups[QStringLiteral("Name")]));
    }
    setups.Close();
}

void User1_4_17(dao::Database& db) {
    AddBoolean(db, kConfigurations, QStringLiteral("Append Camera to Take"));
    const QString imports = QStringLiteral("Daily Roll Import");
    AddInteger(db, imports, QStringLiteral("Camera"));
    EditEveryRow(db, kConfigurations,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("Append Camera to Take"), false); });
    // The import table dates from User1_1_39; its existing templates get 0 for the new column.
    EditEveryRow(db, imports, [](dao::Recordset& row) { row.SetField(QStringLiteral("Camera"), 0); });
}

void User1_4_18(dao::Database& db) {
    // Existing configurations get True only when the field is new, so a choice the user has
    // already made is kept.
    if (AddBoolean(db, kConfigurations, QStringLiteral("Auto Increment Take")))
        EditEveryRow(db, kConfigurations,
                     [](dao::Recordset& row) { row.SetField(QStringLiteral("Auto Increment Take"), true); });
}

void User1_4_20(dao::Database& db) {
    AddField(db, kDevices, QStringLiteral("ID"), kAutoNumberFieldType, 0);
    AddBoolean(db, kDevices, QStringLiteral("Active"));
    // FixDevices comes last, once both the ID and Active fields are in place. It is not handed db,
    // and this step itself writes no value to Active.
    FixDevices();
}

} // namespace strovel
