// Project steps of releases 3.1 and 3.2: film-rate texts, Glimmercast code sources, matte and colour-decision
// settings, the project's owner, audio rates and the empty film rate.

#include "database/convert/project_steps.h"

#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "users/users.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;

namespace {

const QString kModule = QStringLiteral("modConvert");
const QString kConfiguration = QStringLiteral("Configuration");
const QString kEvents = QStringLiteral("Events");
const QString kFilmRate = QStringLiteral("Film Rate");

void LogStep(const char* version) {
    LogAll(kModule, QStringLiteral("Update_PROJECT"),
           QStringLiteral("adding version %1 changes").arg(QString::fromLatin1(version)));
}

// The audio rate that goes with the first configuration's video standard (30 for a 24-frame or unknown one).
int16_t StandardAudioRate(dao::Database& db) {
    dao::Recordset configuration = db.OpenRecordset(kConfiguration, dao::dbOpenTable);
    if (configuration.Eof()) throw StrovelError(dao::errNoCurrentRecord, QStringLiteral("No current record."), kModule);
    const QVariant mode = configuration[QStringLiteral("Video Mode")];
    configuration.Close();
    int16_t rate = mode.isNull() ? 0
                                 : LookupInteger(gdbSystem, QStringLiteral("Video Standards"),
                                                 QStringLiteral("Description"), QStringLiteral("Frame Rate"),
                                                 mode.toString());
    return rate == 24 || rate == 0 ? 30 : rate;
}

QVariant FirstRowValue(dao::Database& db, const QString& table, const QString& field) {
    dao::Recordset rows = db.OpenRecordset(table, dao::dbOpenTable);
    if (rows.Eof()) throw StrovelError(dao::errNoCurrentRecord, QStringLiteral("No current record."), kModule);
    const QVariant value = rows[field];
    rows.Close();
    return value;
}

} // namespace

QVariant FilmRateDescriptions::Describe(const QVariant& rate) {
    if (rate.isNull()) return rate;
    bool number = false;
    const double value = rate.toString().trimmed().toDouble(&number);
    const char* key = !number ? nullptr : value == 24 ? "FR2424P" : value == 25 ? "FR2550I" : value == 30 ? "FR3060I" : nullptr;
    if (!key) return rate;
    auto found = descriptions_.find(QString::fromLatin1(key));
    if (found == descriptions_.end())
        found = descriptions_
                    .emplace(QString::fromLatin1(key),
                             LookupString(gdbSystem, kFilmRate, QStringLiteral("Film Rate ID"),
                                          QStringLiteral("Description"), QString::fromLatin1(key))
                                 .trimmed())
                    .first;
    return found->second;
}

// Numeric film rates become the system's film-rate descriptions.
void Project3_1_38(dao::Database& db, FilmRateDescriptions& rates) {
    EditEveryRow(db, kEvents, {kFilmRate}, [&](dao::Recordset& row) { row.SetField(kFilmRate, rates.Describe(row[kFilmRate])); });
}

// The Glimmercast's code sources follow its video time-code reader.
void Project3_1_50(dao::Database& db) {
    convert::GlimmercastCodeSources(db, kConfiguration);
}

// Matte, audio time rate and colour-decision settings, and the project's owner field.
void Project3_1_60(dao::Database& db) {
    int16_t rate = convert::SystemParameterInteger(gdbUser, 25, 26, 0);
    if (rate == 0) rate = StandardAudioRate(db);
    convert::AddMatteAndCdl(db, kConfiguration, rate);
    AddText(db, QStringLiteral("Project"), QStringLiteral("USER ID"), 8);
}

void Project3_1_61(dao::Database& db) {
    LogStep("3.1.61");
    convert::AddCdlAncEnable(db, kConfiguration);
}

// The project's owner: the user named as its telecine operator, else the first VT roll's user, else whoever
// converts it. The master project gets none.
void Project3_1_62(dao::Database& db) {
    LogStep("3.1.62");
    if (FileNameOfPath(db.Name()).toUpper() == QLatin1String("MASTPROJ.MDB")) return;
    const QVariant operatorName = FirstRowValue(db, QStringLiteral("Project"), QStringLiteral("Telecine Operator"));
    dao::Recordset users = gdbUser.OpenRecordset(QStringLiteral("Users"), dao::dbOpenTable);
    users.SetIndex(QStringLiteral("Name"));
    users.Seek(QStringLiteral("="), {operatorName.isNull() ? QString("") : operatorName.toString()});
    QVariant owner;
    if (!users.NoMatch()) {
        owner = users[QStringLiteral("User ID")];
    } else {
        dao::Recordset rolls = db.OpenRecordset(QStringLiteral("VT Rolls"), dao::dbOpenTable);
        owner = rolls.Eof() ? QVariant(gsUserID) : rolls[QStringLiteral("User ID")];
        rolls.Close();
    }
    users.Close();
    dao::Recordset project = db.OpenRecordset(QStringLiteral("Project"), dao::dbOpenTable);
    project.Edit();
    project.SetField(QStringLiteral("User ID"), owner);
    project.Update();
    project.Close();
}

// Events record their audio time-code rate; numeric film rates are described again.
void Project3_1_64(dao::Database& db, FilmRateDescriptions& rates) {
    LogStep("3.1.64");
    AddField(db, kEvents, QStringLiteral("Audio TC Rate"), dao::dbInteger, 0);
    const QVariant stored = FirstRowValue(db, kConfiguration, QStringLiteral("Audio Time Rate"));
    int16_t rate = 0;
    if (stored.isNull() || vb::CInt(stored) == 0) {
        rate = StandardAudioRate(db);
        EditEveryRow(db, kConfiguration, [&](dao::Recordset& row) { row.SetField(QStringLiteral("Audio Time Rate"), rate); });
    } else {
        rate = vb::CInt(stored);
    }
    EditEveryRow(db, kEvents, {kFilmRate, QStringLiteral("Audio TC Rate")}, [&](dao::Recordset& row) {
        row.SetField(kFilmRate, rates.Describe(row[kFilmRate]));
        row.SetField(QStringLiteral("Audio TC Rate"), rate);
    });
    const QString dummy = QStringLiteral("Dummy Events");
    AddField(db, dummy, QStringLiteral("Audio TC Rate"), dao::dbInteger, 0);
    convert::SetEveryRow(db, dummy, {{QStringLiteral("Audio TC Rate"), rate}});
}

// The Encoder's output standard defaults to its video mode.
void Project3_2_4(dao::Database& db) {
    LogStep("3.2.4");
    convert::EncoderOutputStandard(db, kConfiguration);
}

// An event's film rate may be empty; Null ones become empty.
void Project3_2_8(dao::Database& db) {
    LogStep("3.2.8");
    dao::Field rate = db.TableDefs(kEvents).field(kFilmRate);
    rate.AllowZeroLength = true;
    db.AlterField(kEvents, rate);
    db.Execute(QStringLiteral("UPDATE [Events] SET [Film Rate] = ? WHERE [Film Rate] IS NULL"), {QString("")},
               dao::dbFailOnError);
}

} // namespace strovel
