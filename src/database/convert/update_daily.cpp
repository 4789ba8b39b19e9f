/*
 * Brings a daily-roll file to kDailyDBVersion through an ordered ladder of steps, which all change
 * the one table [Daily]. Update_DAILY only fills in a ConversionKind and leaves the running of the
 * ladder to ConvertDatabaseFile. The order of the steps counts: 1.4.17 adds the Camera field that
 * 1.4.18 then alters, and 1.5.27 alters fields that 1.3.43 and 1.4.17 have added.
 */
#include "database/convert/update.h"

#include "database/convert/conversion.h"
#include "database/dbfiles.h"
#include "database/schemachange.h"
#include "database/versions.h"

namespace strovel {

namespace {

const QString kDaily = QStringLiteral("Daily");

// Lets a text field of [Daily] hold the empty text.
void AllowZeroLength(dao::Database& db, const QString& field) {
    dao::Field definition = db.TableDefs(kDaily).field(field);
    definition.AllowZeroLength = true;
    db.AlterField(kDaily, definition);
}

void AddDailyText(dao::Database& db, const QString& field, int size) {
    AddField(db, kDaily, field, kTextFieldType, size);
}

void Daily1_1_38(dao::Database& db) {
    AddDailyText(db, QStringLiteral("Capture In Ink"), 7);
    AddDailyText(db, QStringLiteral("Capture Out Ink"), 7);
}

void Daily1_3_43(dao::Database& db) {
    AddDailyText(db, QStringLiteral("Audio TC In"), 11);
    AddDailyText(db, QStringLiteral("KeyKode In Prefix"), 8);
    AddDailyText(db, QStringLiteral("KeyKode In"), 7);
}

// The comment moves into a wider field beside a new camera letter.
void Daily1_4_17(dao::Database& db) {
    // The rename frees the name Comment for the wider field and keeps the old values readable as
    // Old Comment; if it fails, the step ends before a field is added.
    if (!ModifyFieldName(db, kDaily, QStringLiteral("Comment"), QStringLiteral("Old Comment"), false)) return;
    AddDailyText(db, QStringLiteral("Comment"), 80);
    AddDailyText(db, QStringLiteral("Camera"), 2);
    dao::Recordset rows = db.OpenRecordset(kDaily, dao::dbOpenTable);
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        rows.SetField(QStringLiteral("Comment"), rows[QStringLiteral("Old Comment")]);
        // Camera starts as one space, not as the empty text; 1.4.18 is the step that lets the
        // field hold that.
        rows.SetField(QStringLiteral("Camera"), QStringLiteral(" "));
        rows.Update();
    }
    rows.Close();
    // The old field is the source of the copied comments, so it goes only after the pass over the
    // rows has ended.
    DeleteField(db, kDaily, QStringLiteral("Old Comment"));
}

void Daily1_4_18(dao::Database& db) {
    AllowZeroLength(db, QStringLiteral("Camera"));
}

// Every take records all four tracks unless its sound roll says MOS (or there is none).
void Daily1_5_1(dao::Database& db) {
    if (!AddField(db, kDaily, QStringLiteral("Audio Tracks"), kTextFieldType, kAudioTracksSize)) return;
    dao::Recordset rows = db.OpenRecordset(kDaily, dao::dbOpenTable);
    for (; !rows.Eof(); rows.MoveNext()) {
        const QVariant soundRoll = rows[QStringLiteral("Sound Roll")];
        // Trimming and upper-casing make " mos " count as MOS, which stores "" for the tracks; a
        // roll such as "MOS 2" is not that exact word and still gets "1234".
        const bool silent = soundRoll.isNull() || soundRoll.toString().trimmed().toUpper() == QLatin1String("MOS");
        rows.Edit();
        rows.SetField(QStringLiteral("Audio Tracks"), silent ? QString("") : QStringLiteral("1234"));
        rows.Update();
    }
    rows.Close();
}

// Must stay after 1.4.17: the Comment altered here is the field made anew there, not the narrower
// original.
void Daily1_5_27(dao::Database& db) {
    for (const char* field : {"Comment", "Ink Prefix", "Audio TC In", "KeyKode In Prefix", "KeyKode In"})
        AllowZeroLength(db, QString::fromLatin1(field));
}

// The older steps stand in a group entered up to and including 1.5.0; a group test "older than 1.5.1" is the
// same for normalised versions.
const QString kOlderDailySteps = QStringLiteral("0001.0005.0001");

} // namespace

std::vector<ConversionStep> DailyConversionSteps() {
    return {
        {QStringLiteral("0001.0001.0038"), kOlderDailySteps, false, Daily1_1_38},
        {QStringLiteral("0001.0003.0043"), kOlderDailySteps, false, Daily1_3_43},
        {QStringLiteral("0001.0004.0017"), kOlderDailySteps, false, Daily1_4_17},
        {QStringLiteral("0001.0004.0018"), kOlderDailySteps, false, Daily1_4_18},
        {QStringLiteral("0001.0005.0001"), QString(), false, Daily1_5_1},
        {QStringLiteral("0001.0005.0027"), QString(), false, Daily1_5_27},
    };
}

bool Update_DAILY(const QString& path) {
    ConversionKind kind;
    kind.procedure = QStringLiteral("Update_DAILY");
    kind.current = kDailyDBVersion;
    kind.fileWhat = QStringLiteral("Daily file");
    kind.earlyWarning =
        QStringLiteral("Daily file version precedes the original release version 1.1.0.  Unexpected results may occur.");
    kind.masterPath = gsMasterDailyPath;
    kind.steps = DailyConversionSteps();
    return ConvertDatabaseFile(path, kind);
}

} // namespace strovel
