// Project steps of releases 1.2 and 1.3: film user bits, time-code windows, the time-code breaks of the capture
// map, LTC sources, the project and event tags, report fields and the 24P video mode.

#include "database/convert/project_steps.h"

#include <QRandomGenerator>

#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "shell/project_open.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;
using convert::EditFirstRow;
using convert::Is;

namespace {

// Each step takes an open project database, adds or renames fields in it, and then fills the
// existing rows through a row callback. New fields come before the edits that name them, and an
// old field is deleted only after its values have been copied. The steps share no state in memory
// and pass data on through the tables alone, so they depend on release order: the roll field
// renamed in the 1.3.3 step is the one added in the 1.2.17 step.
const QString kConfiguration = QStringLiteral("Configuration");
const QString kEvents = QStringLiteral("Events");
const QString kReport = QStringLiteral("TEMP_REPORT");

// Gives every listed report field the same width of 12 characters and leaves existing rows
// unfilled. The names are read as Latin-1, so they must stay within that character set.
void AddReportTexts(dao::Database& db, std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        AddText(db, kReport, QString::fromLatin1(field), 12);
}

} // namespace

// Film user bits on events; time-code windows, dropout delay and virtual slate of the configuration.
void Project1_2_17(dao::Database& db) {
    AddField(db, kConfiguration, QStringLiteral("Capture Get Film UB"), dao::dbBoolean, 0);
    AddField(db, kConfiguration, QStringLiteral("TC Play Window"), dao::dbInteger, 0);
    AddField(db, kConfiguration, QStringLiteral("TC Shuttle Window"), dao::dbInteger, 0);
    AddField(db, kConfiguration, QStringLiteral("TC Dropout Delay"), dao::dbInteger, 0);
    AddText(db, kConfiguration, QStringLiteral("Virtual Slate Mode"), 40);
    AddField(db, kConfiguration, QStringLiteral("Capture Prod Data In"), dao::dbBoolean, 0);
    // The callback writes fields added just above, so it cannot move ahead of those calls. It goes
    // through EditFirstRow, unlike the later steps here that use EditEveryRow on the
    // configuration.
    EditFirstRow(db, kConfiguration, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Capture Get Film UB"), false);
        // The time-code windows and the dropout delay start from the KeyKode values of the same
        // row, so a project keeps the settings it had. The KK fields must therefore still exist
        // when this step runs.
        row.SetField(QStringLiteral("TC Play Window"), row[QStringLiteral("KK Play Window")]);
        row.SetField(QStringLiteral("TC Shuttle Window"), row[QStringLiteral("KK Shuttle Window")]);
        row.SetField(QStringLiteral("TC Dropout Delay"), row[QStringLiteral("KK Dropout Delay")]);
        row.SetField(QStringLiteral("Virtual Slate Mode"), QStringLiteral("On at Event Start for Duration"));
        row.SetField(QStringLiteral("Capture Prod Data In"), false);
    });
    AddField(db, QStringLiteral("General"), QStringLiteral("Last VT Roll"), dao::dbInteger, 0);
    // The lower-case name means the field added on the line before, so this relies on field names
    // matching regardless of letter case.
    EditFirstRow(db, QStringLiteral("General"), [](dao::Recordset& row) { row.SetField(QStringLiteral("last vt roll"), 0); });

    // One table drives both loops below, so a field added here is created and blanked together.
    // Camera, scene, take and camera roll hold 4 characters, the others 6.
    static const std::pair<const char*, int> kFilmUserBits[] = {
        {"Film UB 0", 6},  {"Film UB Date", 6},     {"Film UB Production", 6}, {"Film UB Camera", 4},
        {"Film UB Scene", 4}, {"Film UB Take", 4}, {"Film UB Cam Roll", 4},   {"Film UB 7", 6},
        {"Film UB 8", 6},  {"Film UB 9", 6},        {"Film UB 10", 6},         {"Film UB 11", 6},
        {"Film UB 12", 6}, {"Film UB 13", 6},       {"Film UB 14", 6}};
    for (const auto& [field, size] : kFilmUserBits)
        AddText(db, kEvents, QString::fromLatin1(field), size);
    // QString("") is an empty string but not a null one, so existing events get empty text instead
    // of Null. The pairs are collected first and written with a single call.
    std::vector<std::pair<QString, QVariant>> empty;
    for (const auto& [field, size] : kFilmUserBits)
        empty.emplace_back(QString::fromLatin1(field), QString(""));
    convert::SetEveryRow(db, kEvents, empty);
}

void Project1_2_24(dao::Database& db) {
    AddReportTexts(db, {"Total Reel Time"});
}

void Project1_3_3(dao::Database& db) {
    // Later steps must use the new spelling, as the old name is gone after this.
    ModifyFieldName(db, QStringLiteral("General"), QStringLiteral("Last VT Roll"), QStringLiteral("Last VTRoll"),
                    false);
}

// The capture map's time-code breaks, and its frame grab looked up again, for every configuration.
void Project1_3_8(dao::Database& db) {
    AddField(db, kConfiguration, QStringLiteral("Capture Mode VTR TC Break"), dao::dbInteger, 0);
    AddField(db, kConfiguration, QStringLiteral("Capture Mode ATR TC Break"), dao::dbInteger, 0);
    // The key is worked out from the row being edited, so two configurations with different
    // capture modes each get their own map values.
    EditEveryRow(db, kConfiguration, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Capture Mode VTR TC Break"), CaptureMapValue(CaptureModeKey(row), "VTR TC Break"));
        row.SetField(QStringLiteral("Capture Mode ATR TC Break"), CaptureMapValue(CaptureModeKey(row), "ATR TC Break"));
        // Unlike the two break fields, this one is not added here. It must already exist, and its
        // stored value is overwritten.
        row.SetField(QStringLiteral("Capture Mode Frame Grab"), CaptureMapValue(CaptureModeKey(row), "Frame Grab"));
    });
}

// LTC sources and the downconverter mode, the windows' ignore flag, a project tag drawn at random and the event
// tags made from it.
void Project1_3_12(dao::Database& db) {
    // Static storage lets the callback below read the table without capturing it.
    static const std::pair<const char*, const char*> kSources[] = {
        {"Audio LTC Time", "LTC Reader 2 Time"},
        {"Audio LTC UB", "LTC Reader 2 UB"},
        {"6210 Video Time", "LTC Reader 1 Time"},
        {"6210 Video UB", "LTC Reader 2 UB"},
        {"Downconverter Mode", "16 x 9 Letterbox"}};
    for (const char* field : {"Audio LTC Time", "Audio LTC UB", "6210 Video Time", "6210 Video UB"})
        AddText(db, kConfiguration, QString::fromLatin1(field), 50);
    AddText(db, kConfiguration, QStringLiteral("DownConverter Mode"), 25);
    EditEveryRow(db, kConfiguration, [](dao::Recordset& row) {
        for (const auto& [field, value] : kSources)
            row.SetField(QString::fromLatin1(field), QString::fromLatin1(value));
    });

    const QString windows = QStringLiteral("Character Windows");
    AddField(db, windows, QStringLiteral("Ignore"), dao::dbBoolean, 0);
    EditEveryRow(db, windows, [](dao::Recordset& row) { row.SetField(QStringLiteral("IGNORE"), false); });

    AddText(db, QStringLiteral("Project"), QStringLiteral("Project Tag"), 4);
    // The tag is drawn once, before any row is touched, because the project row and all event tags
    // must share it. A set gfnProjectRandom supplies the number in place of Qt's generator, which
    // yields a value from 0 up to but not including 1.
    const QString tag =
        ProjectTag(gfnProjectRandom ? gfnProjectRandom() : QRandomGenerator::global()->generateDouble());
    dao::Recordset project = db.OpenRecordset(QStringLiteral("Project"), dao::dbOpenTable);
    // An empty project table gets a new row to hold the tag; otherwise the first row is edited.
    // Either call must come before SetField, and Update is what stores the change.
    if (project.Eof())
        project.AddNew();
    else
        project.Edit();
    project.SetField(QStringLiteral("Project Tag"), tag);
    project.Update();
    project.Close();

    AddText(db, kEvents, QStringLiteral("Tag"), 8);
    AddText(db, kEvents, QStringLiteral("Video UB In"), 8);
    AddText(db, kEvents, QStringLiteral("Audio UB In"), 8);
    const QStringList fields = {QStringLiteral("Event ID"), QStringLiteral("Tag"), QStringLiteral("Audio UB In"),
                                QStringLiteral("Video UB In")};
    // The callback sees only the four listed fields, so any further field it uses must be added to
    // the list. Event ID is only read, to make each tag from the project tag and the event's own
    // number.
    EditEveryRow(db, kEvents, fields, [&](dao::Recordset& row) {
        row.SetField(QStringLiteral("tag"), EventTag(tag, static_cast<int32_t>(row[QStringLiteral("Event ID")].toLongLong())));
        row.SetField(QStringLiteral("Audio UB In"), QString(""));
        row.SetField(QStringLiteral("Video UB In"), QString(""));
    });
}

void Project1_3_20(dao::Database& db) {
    AddReportTexts(db, {"Converted Video TC In", "Converted Video TC Out", "Converted Video Duration"});
}

// The video mode is made anew; the old "24P" becomes "1080p/24" with its film rate.
void Project1_3_43(dao::Database& db) {
    // The rename has to come first, since it frees the name for the new field. If either call
    // returns false, the copying and the deletion are both skipped.
    if (ModifyFieldName(db, kConfiguration, QStringLiteral("Video Mode"), QStringLiteral("Old Video Mode"), false) &&
        AddText(db, kConfiguration, QStringLiteral("Video Mode"), 10)) {
        EditEveryRow(db, kConfiguration, [](dao::Recordset& row) {
            const QVariant old = row[QStringLiteral("Old Video Mode")];
            if (Is(old, "24P")) {
                row.SetField(QStringLiteral("Video Mode"), QStringLiteral("1080p/24"));
                row.SetField(QStringLiteral("Film Rate"), QStringLiteral("24 frames per second (24P)"));
            } else {
                // Any other mode, Null included, is carried over unchanged and leaves the film
                // rate alone: "NTSC" stays "NTSC", while "24P" takes the branch above.
                row.SetField(QStringLiteral("Video Mode"), old);
            }
        });
        // The old field is the only source of the copied values, so it goes only after every row
        // is done.
        DeleteField(db, kConfiguration, QStringLiteral("Old Video Mode"));
    }
    // These daily fields are added whether or not the video mode was converted.
    AddText(db, QStringLiteral("Daily"), QStringLiteral("Audio TC In"), 11);
    AddText(db, QStringLiteral("Daily"), QStringLiteral("KeyKode In Prefix"), 8);
    AddText(db, QStringLiteral("Daily"), QStringLiteral("KeyKode In"), 7);
}

} // namespace strovel
