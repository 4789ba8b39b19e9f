// Project steps of release 3.0: the video settings, window groups, colour decisions and tag placeholders.

#include "database/convert/project_steps.h"

#include "capture/capture_engine.h"
#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;
using convert::Number;

namespace {

const QString kConfiguration = QStringLiteral("Configuration");
const QString kEvents = QStringLiteral("Events");
const QString kDummyEvents = QStringLiteral("Dummy Events");

QString ReferenceDescription(int code) {
    return LookupString(gdbSystem, QStringLiteral("Reference Sources"), QStringLiteral("Code"),
                        QStringLiteral("Description"), QString::number(code));
}

} // namespace

// Release 3 splits the video mode into mode, resolution, input and output types and an output standard.
void Project3_0_1(dao::Database& db) {
    if (ModifyFieldName(db, kConfiguration, QStringLiteral("Video Mode"), QStringLiteral("Old Video Mode"), false)) {
        convert::AddVideoSettingsFields(db, kConfiguration);
    }
    const QString encoderReference = ReferenceDescription(5);
    const QString glimmercast24Hz = ReferenceDescription(3);
    const QString glimmercast720p = ReferenceDescription(7);
    EditEveryRow(db, kConfiguration, [&](dao::Recordset& row) {
        const bool encoder = Number(row[QStringLiteral("device")]) == 0 && !row[QStringLiteral("device")].isNull();
        const convert::VideoModeChange* change = convert::ConvertOldVideoMode(row, QStringLiteral("Update_PROJECT"));
        if (change) {
            row.SetField(QStringLiteral("Video Mode"), QString::fromLatin1(change->mode));
            row.SetField(QStringLiteral("Resolution"), QString::number(change->resolution));
            row.SetField(QStringLiteral("Input Video Type"), QString::fromLatin1(change->inputType));
            row.SetField(QStringLiteral("Output Video Type"),
                         QString::fromLatin1(encoder ? change->inputType : change->otherOutputType));
            row.SetField(QStringLiteral("Output Video Std"),
                         QString::fromLatin1(encoder ? change->mode : change->otherOutputStd));
        }
        row.SetField(QStringLiteral("24 Hz Ref"), encoder ? encoderReference : glimmercast24Hz);
        row.SetField(QStringLiteral("24 Hz Offset"), QStringLiteral("0"));
        row.SetField(QStringLiteral("720P ref"), encoder ? encoderReference : glimmercast720p);
        row.SetField(QStringLiteral("Active LUT"), 0);
        row.SetField(QStringLiteral("PGM LUT Enable"), false);
        row.SetField(QStringLiteral("MON LUT Enable"), false);
        row.SetField(QStringLiteral("MON ANC Enable"), encoder ? row[QStringLiteral("ANC On/Off")] : QVariant(false));
        row.SetField(QStringLiteral("ANC Delete Line"), row[QStringLiteral("ANC Line")]);
        row.SetField(QStringLiteral("PGM ANC Delete"), encoder);
        row.SetField(QStringLiteral("MON ANC Delete"), encoder);
        if (!encoder) row.SetField(QStringLiteral("White Flag"), false);
    });
    DeleteField(db, kConfiguration, QStringLiteral("Old Video Mode"));
}

// Window groups and two more text messages.
void Project3_0_38(dao::Database& db) {
    convert::AddWindowGroups(db, kConfiguration);
}

// A stored hardware ID is dropped from system configurations and from the Glimmercast's KeyKode-reader rows.
void Project3_0_42(dao::Database& db) {
    convert::DropStoredHardwareIds(db, kConfiguration);
}

// The ANC fallback follows the retired system parameter 15/25; the colour-decision fields start empty.
void Project3_0_49(dao::Database& db) {
    if (AddField(db, kConfiguration, QStringLiteral("ANC Fallback"), dao::dbBoolean, 0)) {
        AddText(db, kConfiguration, QStringLiteral("TAG Source"), 50);
        dao::Recordset deleted = gdbUser.OpenRecordset(QStringLiteral("Deleted Parameters"), dao::dbOpenTable,
                                                       dao::dbReadOnly);
        deleted.SetIndex(QStringLiteral("PrimaryKey"));
        deleted.Seek(QStringLiteral("="), {15, 25});
        int16_t lookup = 0;
        if (!deleted.NoMatch()) lookup = vb::CInt(deleted[QStringLiteral("Value")]);
        deleted.Close();
        EditEveryRow(db, kConfiguration, [&](dao::Recordset& row) {
            row.SetField(QStringLiteral("ANC Fallback"), lookup >= 0);
            row.SetField(QStringLiteral("TAG Source"), QStringLiteral("Auto"));
        });
    }
    static const std::pair<const char*, int> kColourFields[] = {
        {"Red Slope", 8},  {"Green Slope", 8},  {"Blue Slope", 8},  {"Red Offset", 9}, {"Green Offset", 9},
        {"Blue Offset", 9}, {"Red Power", 8}, {"Green Power", 8}, {"Blue Power", 8}};
    std::vector<std::pair<QString, QVariant>> empty;
    for (const auto& [field, size] : kColourFields)
        empty.emplace_back(QString::fromLatin1(field), QString(""));
    for (const QString& table : {kEvents, QStringLiteral("Daily")}) {
        for (const auto& [field, size] : kColourFields)
            AddText(db, table, QString::fromLatin1(field), size);
        db.SetEveryRow(table, empty);
    }
}

// The downconverter's parameter file path grows from 55 to 100 characters.
void Project3_0_50(dao::Database& db) {
    convert::ResizeText(db, kConfiguration, QStringLiteral("HDZ Parameter File"), 100);
}

void Project3_0_57(dao::Database& db) {
    for (const QString& table : {kEvents, QStringLiteral("Daily")}) {
        AddText(db, table, QStringLiteral("Saturation"), 8);
        db.SetEveryRow(table, {{QStringLiteral("Saturation"), QString("")}});
    }
}

namespace {

// [Dummy Events] made field by field as [Events] is, keyed on [Event ID].
void MakeDummyEvents(dao::Database& db) {
    AddTable(db, kDummyEvents);
    for (const dao::Field& field : db.TableDefs(kEvents).Fields) {
        const int type = (field.Attributes & dao::dbAutoIncrField) ? kAutoNumberFieldType
                         : field.Type == dao::dbText                ? kTextFieldType
                                                                    : field.Type;
        AddField(db, kDummyEvents, field.Name, type, field.Size, field.AllowZeroLength, field.Attributes);
    }
    DeleteField(db, kDummyEvents, QStringLiteral("Dummy"));
    try {
        db.AppendIndex(kDummyEvents, dao::CreateIndex(QStringLiteral("PrimaryKey"), {QStringLiteral("Event ID")}, true));
    } catch (const std::exception&) {
        // A table that had a key already keeps it.
    }
}

// Tag placeholders move to [Dummy Events] keeping their [Event ID]; columns go by name, so a [Dummy Events] that
// existed before takes them into its own fields of those names.
void MoveTagEvents(dao::Database& db) {
    const dao::TableDef dummy = db.TableDefs(kDummyEvents);
    QStringList columns;
    for (const dao::Field& field : db.TableDefs(kEvents).Fields)
        if (dummy.HasField(field.Name)) columns << QLatin1Char('[') + field.Name + QLatin1Char(']');
    const QString list = columns.join(QStringLiteral(", "));
    std::vector<QVariant> tags;
    dao::Recordset events = convert::FieldsOf(db, kEvents,
                                              {QStringLiteral("Event ID"), QStringLiteral("Comments"),
                                               QStringLiteral("Video TC In"), QStringLiteral("Video TC Out")});
    for (; !events.Eof(); events.MoveNext())
        if (IsTagEvent(events)) tags.push_back(events[QStringLiteral("Event ID")]);
    events.Close();
    for (const QVariant& id : tags) {
        db.Execute("INSERT INTO [Dummy Events] (" + list + ") SELECT " + list + " FROM [Events] WHERE [Event ID] = ?",
                   {id}, dao::dbFailOnError);
        db.Execute(QStringLiteral("DELETE FROM [Events] WHERE [Event ID] = ?"), {id}, dao::dbFailOnError);
    }
}

} // namespace

// New frame-pulse and virtual-slate values; tag placeholders leave the event list for a table of their own.
void Project3_0_65(dao::Database& db) {
    convert::FilteredFramePulses(db, kConfiguration, true);
    MakeDummyEvents(db);
    MoveTagEvents(db);
}

} // namespace strovel
