// Project steps of release 1.4 and early 1.5: ANC and take settings, audio tracks per event, configurations and
// windows per device with the Glimmercast's own copy, its time-code sources, film time-code jam and the operating
// modes without "HD".

#include "database/convert/project_steps.h"

#include <vector>

#include "capture/capture_engine.h"
#include "database/configwindows.h"
#include "database/convert/steps.h"
#include "database/convert/update.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "database/parameterrows.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;
using convert::EditFirstRow;
using convert::EditRowsWhere;
using convert::Is;

namespace {

const QString kConfiguration = QStringLiteral("Configuration");
const QString kDaily = QStringLiteral("Daily");

// A sound roll that says the take has no sound: "MOS", blanks and letter case aside.
bool IsMos(const QVariant& soundRoll) {
    return soundRoll.toString().trimmed().toUpper() == QLatin1String("MOS");
}

} // namespace

// ANC is off for analogue video, on for every other mode (a Null mode included: off).
void Project1_4_1(dao::Database& db) {
    const bool onOff = AddField(db, kConfiguration, QStringLiteral("ANC On/Off"), dao::dbBoolean, 0);
    const bool line = AddField(db, kConfiguration, QStringLiteral("ANC Line"), dao::dbInteger, 0);
    if (!onOff || !line) return;
    EditEveryRow(db, kConfiguration, [](dao::Recordset& row) {
        const QVariant mode = row[QStringLiteral("Video Mode")];
        row.SetField(QStringLiteral("ANC On/Off"), !mode.isNull() && !Is(mode, "NTSC") && !Is(mode, "PAL"));
        row.SetField(QStringLiteral("ANC Line"), 9);
    });
}

void Project1_4_17(dao::Database& db) {
    if (AddText(db, kDaily, QStringLiteral("Camera"), 2))
        EditFirstRow(db, kDaily, [](dao::Recordset& row) { row.SetField(QStringLiteral("Camera"), QString("")); });
    if (AddField(db, kConfiguration, QStringLiteral("Append Camera to Take"), dao::dbBoolean, 0))
        EditFirstRow(db, kConfiguration,
                     [](dao::Recordset& row) { row.SetField(QStringLiteral("Append Camera to Take"), false); });
}

// The master project's configuration is named after it; the path must be the master's exactly.
void Project1_4_20(dao::Database& db) {
    if (db.Name() != gsMasterProjectPath) return;
    EditFirstRow(db, kConfiguration, [](dao::Recordset& row) { row.SetField(QStringLiteral("name"), QStringLiteral("MastProj")); });
}

void Project1_4_21(dao::Database& db) {
    if (AddField(db, kConfiguration, QStringLiteral("Auto Increment Take"), dao::dbBoolean, 0))
        EditFirstRow(db, kConfiguration,
                     [](dao::Recordset& row) { row.SetField(QStringLiteral("Auto Increment Take"), true); });
    dao::Field camera = db.TableDefs(kDaily).field(QStringLiteral("Camera"));
    camera.AllowZeroLength = true;
    db.AlterField(kDaily, camera);
}

// Events get the project's track setting as digits; a project with the setting field but no row to hold it
// gives all four tracks unless the event's sound roll says MOS. Tag placeholders are left out.
void Project1_5_1(dao::Database& db) {
    if (!AddField(db, QStringLiteral("Events"), QStringLiteral("Audio Tracks"), kTextFieldType, kAudioTracksSize))
        return;
    QString tracks;
    for (const dao::Field& field : db.TableDefs(QStringLiteral("Project")).Fields) {
        if (field.Name != QLatin1String("Audio Tracks")) continue;
        dao::Recordset project = db.OpenRecordset(QStringLiteral("Project"), dao::dbOpenTable);
        if (project.Eof()) {
            tracks = QStringLiteral("X");
        } else {
            const int16_t mask = vb::CInt(project[QStringLiteral("Audio Tracks")]);
            for (int track = 0; track < 4; ++track)
                if (mask & (1 << track)) tracks += QChar(u'1' + track);
        }
        project.Close();
        break;
    }
    const QStringList fields = {QStringLiteral("Comments"), QStringLiteral("Video TC In"), QStringLiteral("Video TC Out"),
                                QStringLiteral("Sound Roll"), QStringLiteral("Audio Tracks")};
    convert::EditEachWhere(convert::FieldsOf(db, QStringLiteral("Events"), fields), [&](dao::Recordset& row) {
        if (IsTagEvent(row)) return false;
        QString value = tracks;
        if (tracks == QLatin1String("X")) {
            const QVariant soundRoll = row[QStringLiteral("Sound Roll")];
            value = soundRoll.isNull() || IsMos(soundRoll) ? QString("") : QStringLiteral("1234");
        }
        row.SetField(QStringLiteral("Audio Tracks"), value);
        return true;
    });
}

// The daily-roll defaults record all four tracks unless the sound roll says MOS (a Null roll: all four).
void Project1_5_16(dao::Database& db) {
    if (!AddField(db, kDaily, QStringLiteral("Audio Tracks"), kTextFieldType, kAudioTracksSize)) return;
    EditFirstRow(db, kDaily, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Audio Tracks"), IsMos(row[QStringLiteral("Sound Roll")]) ? QString("") : QStringLiteral("1234"));
    });
}

// Configurations and windows belong to a device: the existing ones to the Encoder (0); a project with one
// configuration gets the Glimmercast's (1) as a copy of it, with copies of its windows.
void Project1_5_20(dao::Database& db) {
    if (AddField(db, kConfiguration, QStringLiteral("Device"), dao::dbInteger, 0))
        EditFirstRow(db, kConfiguration, [](dao::Recordset& row) { row.SetField(QStringLiteral("device"), 0); });
    if (AddField(db, QStringLiteral("Character Windows"), QStringLiteral("Device"), dao::dbInteger, 0))
        EditEveryRow(db, QStringLiteral("Character Windows"), [](dao::Recordset& row) { row.SetField(QStringLiteral("device"), 0); });

    // The rows as they stood before any copy, taken from the last to the first.
    dao::Recordset snapshot = db.OpenRecordset(kConfiguration, dao::dbOpenSnapshot);
    const long count = snapshot.RecordCount();
    std::vector<QString> names;
    if (count < 2) {
        if (snapshot.Eof()) dao::Raise(dao::errNoCurrentRecord);
        snapshot.MoveLast();
        for (; !snapshot.Bof(); snapshot.MovePrevious()) {
            const QVariant name = snapshot[QStringLiteral("name")];
            if (name.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kConvertModule);
            names.push_back(name.toString());
        }
    }
    snapshot.Close();
    for (const QString& name : names)
        AddConfig(name, name, 1, db);
}

void Project1_5_27(dao::Database& db) {
    // The release's commit point before this step commits nothing: the conversion is one transaction.
    DeleteField(db, QStringLiteral("Project"), QStringLiteral("Audio Tracks"));
}

// The Glimmercast's time and user-bit sources move out of the model-specific fields.
void Project1_5_40(dao::Database& db) {
    EditRowsWhere(db, kConfiguration, [](dao::Recordset& row) {
        const QVariant device = row[QStringLiteral("device")];
        if (device.isNull() || device.toInt() != 1) return false;
        row.SetField(QStringLiteral("Video Time"), row[QStringLiteral("6210 Video Time")]);
        row.SetField(QStringLiteral("Video UB"), row[QStringLiteral("6210 Video UB")]);
        return true;
    });
    // The release's commit point here commits nothing either.
    DeleteField(db, kConfiguration, QStringLiteral("6210 Video Time"));
    DeleteField(db, kConfiguration, QStringLiteral("6210 Video UB"));
}

// A misspelt dropout delay goes; film time-code jam follows KeyKode; the operating modes lose their "HD ".
void Project1_5_42(dao::Database& db) {
    DeleteField(db, kConfiguration, QStringLiteral("TC Dropopout Delay"));
    if (AddText(db, kConfiguration, QStringLiteral("Film TC Jam"), 50))
        EditEveryRow(db, kConfiguration,
                     [](dao::Recordset& row) { row.SetField(QStringLiteral("Film TC Jam"), row[QStringLiteral("KeyKode")]); });
    dao::Recordset configurations = db.OpenRecordset(kConfiguration, dao::dbOpenTable);
    RenameOperatingModes(configurations);
    configurations.Close();
}

} // namespace strovel
