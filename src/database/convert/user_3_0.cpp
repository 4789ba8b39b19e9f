// User database steps of release 3.0: separate input and output video settings, reference, LUT and ANC
// settings, retired-parameter tables, window groups, wider descriptions, device types and keys, and repairs.

#include "database/convert/steps.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "devicelink/device_models.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddBoolean;
using convert::AddInteger;
using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;
using convert::kConfigurations;
using convert::SystemParameterInteger;

namespace {

const QString kProcedure = QStringLiteral("Update_TSANUSER");
const QString kDevices = QStringLiteral("Devices");
const QString kTelecineParameters = QStringLiteral("Telecine Parameters");
const QString kDeletedTelecineParameters = QStringLiteral("Deleted Telecine Parameters");

void LogStep(const char* version) {
    LogAll(kConvertModule, kProcedure, QStringLiteral("adding version %1 changes").arg(QString::fromLatin1(version)));
}

// The code is passed to the lookup as text, so 2 is looked up as "2". The descriptions come from
// the system database, not from the one being converted.
QString ReferenceDescription(int code) {
    return LookupString(gdbSystem, QStringLiteral("Reference Sources"), QStringLiteral("Code"),
                        QStringLiteral("Description"), QString::number(code));
}

// A retired-parameter table with its fields and key; nothing when it exists. The key is built here, so an
// error while building it fails the conversion.
void MakeRetiredTable(dao::Database& db, const QString& table, bool perSetup) {
    // AddTable's result decides whether this call has a table to build, so a table from an earlier
    // run keeps its fields, key and rows.
    if (!AddTable(db, table)) return;
    QStringList key;
    // With the setup as the first part of the key, the same class and parameter can be stored once
    // for each telecine setup; without it, once in the whole table.
    if (perSetup) {
        AddText(db, table, QStringLiteral("Telecine Setup"), 40);
        key << QStringLiteral("Telecine Setup");
    }
    // A byte field holds 0 to 255, which bounds the class and parameter numbers the table can
    // take.
    AddField(db, table, QStringLiteral("Class"), dao::dbByte, 0);
    AddField(db, table, QStringLiteral("Parameter"), dao::dbByte, 0);
    AddText(db, table, QStringLiteral("Description"), 40);
    AddField(db, table, QStringLiteral("Value"), dao::dbLong, 0);
    // The placeholder field goes only after the real ones are in, so the table is never left
    // without a field.
    DeleteField(db, table, QStringLiteral("Dummy"));
    key << QStringLiteral("Class") << QStringLiteral("Parameter");
    db.AppendIndex(table, dao::CreateIndex(QStringLiteral("PrimaryKey"), key, true, true));
}

// A parameter's stored value as it is (Null or missing row: `missing`).
QVariant RawParameter(dao::Database& db, int parameterClass, int parameter, const QVariant& missing) {
    dao::Recordset parameters =
        db.OpenRecordset(QStringLiteral("System Parameters"), dao::dbOpenTable, dao::dbReadOnly);
    parameters.SetIndex(QStringLiteral("PrimaryKey"));
    parameters.Seek(QStringLiteral("="), {parameterClass, parameter});
    // Only a missing row gives `missing`. A stored Null comes back as Null, so callers have to
    // test for it, as User3_0_1 does for both values it reads this way.
    const QVariant value = parameters.NoMatch() ? missing : parameters[QStringLiteral("Value")];
    parameters.Close();
    return value;
}

} // namespace

int convert::GlimmercastReferenceCode(int p1, int p2, int p3) {
    // This test has to come first: three zeros would otherwise pass through the comparisons below
    // as a tie and give 3.
    if (p1 == 0 && p2 == 0 && p3 == 0) return 0;
    if (p1 < 0 && p2 < 0 && p3 < 0) return 4;
    // The comparisons are strict, which is what hands a tie to the later priority: 5, 2, 5 gives 3
    // and 5, 5, 3 gives 2. A mix of 0 and negative values is ranked the same way, so 0, 0, -1
    // gives 2.
    if (p1 > p2) return p1 > p3 ? 1 : 3;
    return p2 > p3 ? 2 : 3;
}

// The single video mode becomes input and output settings; reference, LUT and ANC settings come from the stored
// system parameters; retired parameters get tables of their own; [General] gets the automatic video standard.
void User3_0_1(dao::Database& db) {
    LogDebug(kConvertModule, kProcedure, QStringLiteral("adding version 3.0.1 changes"));
    // The rename frees the name Video Mode for the new field and keeps the old values readable for
    // the conversion below. The new fields are added only when it succeeds.
    if (ModifyFieldName(db, kConfigurations, QStringLiteral("Video Mode"), QStringLiteral("Old Video Mode"), false)) {
        convert::AddVideoSettingsFields(db, kConfigurations);
    }
    MakeRetiredTable(db, QStringLiteral("Deleted Parameters"), false);
    MakeRetiredTable(db, kDeletedTelecineParameters, true);

    // The raw value is read here so that a missing row and a stored Null both arrive as Null and
    // count as 1 on the next line.
    const QVariant reference = RawParameter(db, 1, 32, QVariant());
    const int referenceValue = reference.isNull() ? 1 : reference.toInt();
    // Only -1 and -2 choose a reference of their own, codes 2 and 3. Any other value, including
    // the 1 used for a missing parameter, gives code 25.
    const int referenceCode = referenceValue == -1 ? 2 : referenceValue == -2 ? 3 : 25;
    const QString encoder24Hz = ReferenceDescription(referenceCode);
    const int16_t encoderOffset = SystemParameterInteger(db, 1, 18, 0);
    const int16_t lut = SystemParameterInteger(db, 1, 29, 0);
    // The fallback 62 is 2 + 4 + 8 + 16 + 32, so without a stored parameter the tests below find
    // bits 2, 4, 8 and 16 set and bit 1 clear. PGM LUT Enable then starts off for the Encoder.
    const int16_t flags = SystemParameterInteger(db, 1, 33, 62);
    const int16_t glimmercastOffset = SystemParameterInteger(db, 15, 10, 0);
    const int16_t p1 = SystemParameterInteger(db, 15, 12, 0);
    const int16_t p2 = SystemParameterInteger(db, 15, 13, 0);
    const int16_t p3 = SystemParameterInteger(db, 15, 14, 0);
    const int glimmercastCode = convert::GlimmercastReferenceCode(p1, p2, p3);
    // Code 0 means that no priority was set; it gets its text here and is not looked up.
    const QString glimmercast24Hz =
        glimmercastCode == 0 ? QStringLiteral("Not initialized") : ReferenceDescription(glimmercastCode);
    // Like the 24 Hz texts, these are looked up once before the edit and not again for each row.
    const QString encoder720p = ReferenceDescription(5);
    const QString glimmercast720p = ReferenceDescription(7);

    EditEveryRow(db, kConfigurations, [&](dao::Recordset& row) {
        const QVariant device = row[QStringLiteral("Device")];
        // A Null device is not taken for the Encoder, so such a row gets the Glimmercast's values
        // throughout.
        const bool encoder = !device.isNull() && device.toInt() == 0;
        // When ConvertOldVideoMode gives no change, the mode, resolution and type fields are not
        // written from it; the settings further down are still made.
        if (const convert::VideoModeChange* change = convert::ConvertOldVideoMode(row, kProcedure)) {
            row.SetField(QStringLiteral("Video Mode"), QString::fromLatin1(change->mode));
            row.SetField(QStringLiteral("Resolution"), QString::number(change->resolution));
            row.SetField(QStringLiteral("Input Video Type"), QString::fromLatin1(change->inputType));
            if (!encoder) {
                row.SetField(QStringLiteral("Output Video Type"), QString::fromLatin1(change->otherOutputType));
                row.SetField(QStringLiteral("Output Video Std"), QString::fromLatin1(change->otherOutputStd));
            }
        }
        const auto bit = [&](int value) { return (flags & value) != 0; };
        // The Encoder's output repeats its input. This has to follow the block above, because it
        // reads the Input Video Type and Video Mode that were set there.
        if (encoder) {
            row.SetField(QStringLiteral("Output Video Type"), row[QStringLiteral("Input Video Type")]);
            row.SetField(QStringLiteral("Output Video Std"), row[QStringLiteral("Video Mode")]);
        }
        row.SetField(QStringLiteral("24 Hz Ref"), encoder ? encoder24Hz : glimmercast24Hz);
        row.SetField(QStringLiteral("24 Hz Offset"), QString::number(encoder ? encoderOffset : glimmercastOffset));
        row.SetField(QStringLiteral("720P Ref"), encoder ? encoder720p : glimmercast720p);
        // Only the low four bits are kept, so the result lies between 0 and 15; a stored 18 gives
        // 2. Rows of other devices get 0.
        row.SetField(QStringLiteral("Active LUT"), encoder ? lut & 15 : 0);
        row.SetField(QStringLiteral("PGM LUT Enable"), encoder && bit(1));
        row.SetField(QStringLiteral("MON LUT Enable"), encoder && bit(2));
        // Three things must hold: the row is the Encoder's, its ANC On/Off is set and bit 16 is
        // set. A Null ANC On/Off reads as false.
        row.SetField(QStringLiteral("MON ANC Enable"),
                     encoder && row[QStringLiteral("ANC On/Off")].toBool() && bit(16));
        // The delete line starts as the line already in use, for both devices.
        row.SetField(QStringLiteral("ANC Delete Line"), row[QStringLiteral("ANC Line")]);
        row.SetField(QStringLiteral("PGM ANC Delete"), encoder && bit(4));
        row.SetField(QStringLiteral("MON ANC Delete"), encoder && bit(8));
    });
    // The old field can go only now that every row has been converted from it.
    DeleteField(db, kConfigurations, QStringLiteral("Old Video Mode"));

    AddInteger(db, convert::kGeneral, QStringLiteral("AutoVideoStd"));
    const QVariant automatic = RawParameter(db, 0, 0, 0);
    // The mask drops the sign bit and anything above it before the test for 0. A stored 5 or -1
    // still gives 1, while -2147483648 leaves no bit set and gives 0.
    const qint64 autoBits = automatic.isNull() ? 0 : (automatic.toLongLong() & 0x7FFFFFFF);
    convert::SetFirstGeneral(db, QStringLiteral("AutoVideoStd"), autoBits != 0 ? 1 : 0);
}

void User3_0_38(dao::Database& db) {
    convert::AddWindowGroups(db, kConfigurations);
}

// Descriptions of the four parameter tables grow from 40 to 50 characters.
void User3_0_39(dao::Database& db) {
    // MakeRetiredTable creates its tables with 40 characters, so the two Deleted tables need this
    // step even when User3_0_1 has only just made them.
    for (const char* table :
         {"System Parameters", "Telecine Parameters", "Deleted Parameters", "Deleted Telecine Parameters"})
        convert::ResizeText(db, QString::fromLatin1(table), QStringLiteral("Description"), 50);
}

void User3_0_42(dao::Database& db) {
    LogStep("3.0.42");
    convert::DropStoredHardwareIds(db, kConfigurations);
}

// Each device gets its type from its model code; the table is keyed on type and name.
void User3_0_46(dao::Database& db) {
    AddInteger(db, kDevices, QStringLiteral("Type"));
    // Every row needs its type before the index below is built, since Type is part of the primary
    // key and a key field cannot be Null.
    EditEveryRow(db, kDevices, [](dao::Recordset& row) {
        const int16_t model = vb::CInt(row[QStringLiteral("Device")]);
        // The tests run in order and the first match decides; a model that none of them knows gets
        // 99.
        row.SetField(QStringLiteral("Type"), IsEncoderModel(model)              ? 0
                                             : IsGlimmercastModel(model)        ? 1
                                             : IsTelecineControllerModel(model) ? 9
                                                                                : 99);
    });
    // Two devices may share a name as long as their types differ. If two rows agree in both, the
    // append fails quietly and the table goes on without this key.
    convert::AppendIndexIgnoringErrors(db, kDevices, QStringLiteral("PrimaryKey"),
                                       {QStringLiteral("Type"), QStringLiteral("Name")}, true, true);
}

// The ANC fallback follows system parameter (15, 25); the tag source starts automatic.
void User3_0_49(dao::Database& db) {
    LogStep("3.0.49");
    // The new field stands for the whole step: when it is not added now, TAG Source is not added
    // either and no row is touched.
    if (!AddBoolean(db, kConfigurations, QStringLiteral("ANC Fallback"))) return;
    AddText(db, kConfigurations, QStringLiteral("TAG Source"), 50);
    const int16_t fallback = SystemParameterInteger(db, 15, 25, 0);
    EditEveryRow(db, kConfigurations, [&](dao::Recordset& row) {
        // Zero counts as on, so a missing parameter, read as 0, turns the fallback on; only a
        // negative value turns it off.
        row.SetField(QStringLiteral("ANC Fallback"), fallback >= 0);
        row.SetField(QStringLiteral("TAG Source"), QStringLiteral("Auto"));
    });
}

void User3_0_50(dao::Database& db) {
    LogStep("3.0.50");
    convert::ResizeText(db, kConfigurations, QStringLiteral("HDZ Parameter File"), 100);
}

// Devices on the network: communication type, ident and address.
void User3_0_51(dao::Database& db) {
    LogStep("3.0.51");
    AddInteger(db, kDevices, QStringLiteral("CommType"));
    AddText(db, kDevices, QStringLiteral("Ident"), 2);
    // Fifteen characters hold the longest dotted address, four groups of three digits and three
    // dots.
    AddText(db, kDevices, QStringLiteral("IP Address"), 15);
    // The edit does not depend on whether the fields were added now: it resets all three in every
    // row, even where they held values.
    EditEveryRow(db, kDevices, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("CommType"), 0);
        row.SetField(QStringLiteral("Ident"), QString(""));
        row.SetField(QStringLiteral("IP Address"), QString(""));
    });
}

void User3_0_60(dao::Database& db) {
    LogStep("3.0.60");
    const QStringList key = {QStringLiteral("Telecine Setup"), QStringLiteral("Class"), QStringLiteral("Parameter")};
    // Tables that already have the key make the append fail, which is passed over;
    // MakeRetiredTable builds the same key for the deleted ones. User3_0_64 then seeks through
    // this index.
    convert::AppendIndexIgnoringErrors(db, kTelecineParameters, QStringLiteral("PrimaryKey"), key, true, true);
    convert::AppendIndexIgnoringErrors(db, kDeletedTelecineParameters, QStringLiteral("PrimaryKey"), key, true, true);
}

// Every telecine setup gets the film timebase trim (1, 3) unless it has it.
void User3_0_64(dao::Database& db) {
    LogStep("3.0.64");
    dao::Recordset setups = db.OpenRecordset(QStringLiteral("Telecine Setups"), dao::dbOpenTable);
    dao::Recordset parameters = db.OpenRecordset(kTelecineParameters, dao::dbOpenTable);
    // The seek below gives its values in the order of this key: setup, class, parameter.
    parameters.SetIndex(QStringLiteral("PrimaryKey"));
    for (; !setups.Eof(); setups.MoveNext()) {
        const QVariant name = setups[QStringLiteral("Name")];
        parameters.Seek(QStringLiteral("="), {name, 1, 3});
        // A setup that has the parameter keeps its value, so running the step again adds no second
        // row.
        if (!parameters.NoMatch()) continue;
        parameters.AddNew();
        parameters.SetField(QStringLiteral("Telecine Setup"), name);
        parameters.SetField(QStringLiteral("Class"), 1);
        parameters.SetField(QStringLiteral("Parameter"), 3);
        parameters.SetField(QStringLiteral("Value"), 20);
        parameters.SetField(QStringLiteral("Description"), QStringLiteral("Film Timebase Trim - 3:2"));
        parameters.Update();
    }
    CloseRecordsets({&parameters, &setups});
}

void User3_0_65(dao::Database& db) {
    LogStep("3.0.65");
    convert::FilteredFramePulses(db, QStringLiteral("Telecine Setups"), false);
    convert::FilteredFramePulses(db, kConfigurations, true);
}

} // namespace strovel
