// Saving the editor's configuration: one slot's record and its character windows in one
// transaction of the main workspace.

#include "configuration/config_globals.h"
#include "configuration/config_record.h"
#include "configuration/config_values.h"
#include "configuration/config_windows_sql.h"
#include "configuration/frmconfigdetail.h"
#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

namespace strovel {

using namespace vb;

namespace {

// Ends a save after its failure has been reported.
struct SaveAborted {};

// Runs one step of a slot's save: a failure is reported and, outside developer mode, ends the save.
void SaveStep(int16_t device, const std::function<void()>& work) {
    // Catches only standard exceptions; SaveAborted is not one, so it passes through to
    // PutConfiguration. In developer mode the function returns normally after the report, and the
    // caller goes on with its next step.
    try {
        work();
    } catch (const std::exception& e) {
        ReportError("Error updating configuration for device " + QString::number(device), QString(),
                    frmConfigDetail::kName, "PutConfiguration", e);
        if (!gbDevMode) throw SaveAborted{};
    }
}

// Reads the text by the control's kind, because a looked-up control comes as the base type. A
// missing control or a kind without text throws, which SaveStep then reports.
QString ControlText(const controls::Control* c) {
    if (!c) throw StrovelError(340, "Control array element does not exist");
    switch (c->kind()) {
    case controls::Kind::ComboBox:
        return static_cast<const controls::ComboBox*>(c)->Text();
    case controls::Kind::TextBox:
    case controls::Kind::MaskEdBox:
        return static_cast<const controls::TextBox*>(c)->Text();
    default:
        throw StrovelError(438, "Object doesn't support this property or method");
    }
}

// Guards the cast below: a missing control and one of another kind raise the same error.
const controls::CheckBox& Check(const controls::Control* c) {
    if (!c || c->kind() != controls::Kind::CheckBox) throw StrovelError(340, "Control array element does not exist");
    return *static_cast<const controls::CheckBox*>(c);
}

} // namespace

// The value a field of the record takes from the editor for a slot.
QVariant RecordFieldValue(frmConfigDetail& f, const RecordField& field, int slot) {
    // A per-slot field looks up its array element by the slot; any other field passes -1. Fields
    // without a control leave the pointer null, so their cases must not need it.
    const controls::Control* c = field.control.isEmpty() ? nullptr : f.Find(field.control, field.perSlot ? slot : -1);
    switch (field.value) {
    case RecordValue::Name: {
        // Trimming serves only the blank test. A name of spaces becomes "*", while " A" is stored
        // with its leading space.
        const QString name = f.txtConfigName.Text();
        return Trim(name).isEmpty() ? QStringLiteral("*") : name;
    }
    case RecordValue::Device:
        return slot;
    case RecordValue::ItemText:
    case RecordValue::BoxText:
        // The telecine list is the exception among the text fields: its value comes from
        // TelecineSetupName and not from the text shown.
        if (c == &f.cmbTelecineSetup) return f.TelecineSetupName();
        return ControlText(c);
    case RecordValue::Number:
        return Val(ControlText(c));
    case RecordValue::Flag:
        return Check(c).Value() == controls::vbChecked;
    case RecordValue::TriState: {
        // Being disabled outranks the tick: a ticked but disabled box gives 2, not 1.
        const auto& box = Check(c);
        return !box.Enabled() ? 2 : box.Value() == controls::vbChecked ? 1 : 0;
    }
    case RecordValue::CaptureMap:
        return f.EncodeCaptureMap(slot == 0 ? field.encoderRow : field.glimmercastRow);
    case RecordValue::VideoOffset:
        // The rate is the shared one that AfterField sets when "Video Mode" is saved, so the order
        // of the fields decides which rate this offset is formed with.
        return StoredOffset(f.txtVideoOffsetSign(slot).Text(), f.medVideoOffset(slot).Text(), giVideoFrameRate);
    case RecordValue::AudioOffset:
        return StoredOffset(f.txtAudioOffsetSign(slot).Text(), f.medAudioOffset(slot).Text(), giAudioTCRate);
    case RecordValue::VitcLines:
        // 3 is the fallback when neither of the first two options is selected, so option 3 itself
        // is not read.
        return f.optLines(1).Value() ? 1 : f.optLines(2).Value() ? 2 : 3;
    case RecordValue::Resolution:
        // The result is the text "0" or "1", not a number. Only an exact match gives "0"; an empty
        // list gives "1".
        return QString::number(ControlText(c) == QLatin1String("Standard Definition") ? 0 : 1);
    case RecordValue::AudioRate: {
        bool ok = false;
        // Two characters are enough for the rate: "30 fps" gives 30, and a single digit followed
        // by a space is trimmed. Text that is no whole number throws instead of storing 0.
        const int rate = Trim(Left(ControlText(c), 2)).toInt(&ok);
        if (!ok) throw StrovelError(13, "Type mismatch");
        return rate;
    }
    case RecordValue::Tag:
        return c ? c->Tag() : QString();
    case RecordValue::HWOptions:
        return gaHWOptions[slot];
    }
    return {};
}

// The KeyKode label's edge-style digit for the code editors: with a legacy KeyKode mode the last
// character of the encoding's [Edge Style] ID ("0" when it is no digit or there is no row), else "4".
static QString EdgeStyleDigit(bool legacy, const QString& encoding) {
    // With a legacy mode an ID ending in "3" gives "3" and one ending in a letter gives "0". An
    // empty ID yields a null character, which also falls outside the digits and gives "0".
    if (!legacy) return QStringLiteral("4");
    const QString id = LookupString(gdbSystem, "Edge Style", "Description", "Edge Style ID", encoding);
    const QChar last = id.isEmpty() ? QChar() : id.back();
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') ? QString(last) : QStringLiteral("0");
}

// The shared values that follow some fields: caption, video standard, sampling, KeyKode, capture panel.
static void AfterField(frmConfigDetail& f, const RecordField& field, int slot, const QVariant& value) {
    // Runs inside the same step as the field's own write, so an error here is reported in the same
    // way. Columns are matched by exact spelling, including the lower-case "device"; renaming one
    // in the record would silently drop its effect.
    const QString column = field.column;
    if (column == QLatin1String("device")) {
        // Without a project file the caption is the configuration name, which relies on the name
        // being the first field of the record.
        gsConfigCaption = gsProjectFile.isEmpty() ? RecordFieldValue(f, ConfigurationRecord().front(), slot).toString()
                                                  : FileNameOfPath(gsProjectFile, true);
        if (gaFormOpen[kFormStatus] && gfnShowStatusConfigCaption) gfnShowStatusConfigCaption(gsConfigCaption);
    } else if (column == QLatin1String("Video Mode")) {
        const QString mode = value.toString();
        gsVideoStandard = LookupString(gdbSystem, "Video Standards", "Description", "Internal Name", mode);
        giVideoFrameRate = LookupByte(gdbSystem, "Video Standards", "Description", "Frame Rate", mode);
        // Film rate 24 is counted with 30-frame time code; other rates are used unchanged, so 25
        // stays 25.
        giVideoTCRate = giVideoFrameRate == 24 ? 30 : giVideoFrameRate;
    } else if (column == QLatin1String("Input Video Type")) {
        const QString type = value.toString();
        gaVideoSampling[slot] = type.contains("4:4:4") ? "4:4:4" : type.contains("4:2:2") ? "4:2:2" : "???";
    } else if (column == QLatin1String("KeyKode") && slot == 0) {
        gbLegacyKeyKode = value.toString().contains("Legacy");
        frmMDI().lblKeyKode(1).SetTag(EdgeStyleDigit(gbLegacyKeyKode, f.cmbEdgeNumEncoding.Text()));
    } else if (column == QLatin1String("Capture Mode")) {
        if (IsCaptureDevice(slot)) frmMDI().panCapture.SetText(value.toString());
    }
}

// A configuration other than the one being saved holds the name for the slot already.
static bool NameTakenByOther(const QString& name, const QString& ownName, int16_t device, bool adding) {
    auto rs = gdbUser.OpenRecordset("SELECT [Name] FROM [Configurations] WHERE [Name] = ? AND [Device] = ?",
                                    dao::dbOpenSnapshot, 0, {name, device});
    // When an existing configuration is saved, a row spelled exactly like the loaded name is its
    // own and is passed over. When one is added there is no own row, so the first hit counts.
    for (; !rs.Eof(); rs.MoveNext())
        if (adding || rs["Name"].toString() != ownName) return true;
    return false;
}

// Finds or adds the slot's row, writes the fields and the windows in one transaction and leaves
// the outcome in the tag: "1" for success, "2" for an aborted save. Failures inside a step arrive
// as SaveAborted at the end, where the edit and the transaction are undone.
bool frmConfigDetail::PutConfiguration(int16_t device) {
    const QString procedure = QStringLiteral("PutConfiguration");
    LogInfo(kName, procedure, QString::number(device));
    ShowHourglass();
    mbCloseOnOK = true;
    if (mbReadOnly) {
        // A read-only editor keeps the stored configuration as it is; what it shows may still be sent.
        LogInfo(kName, procedure, "Read-only configuration: nothing stored for device " + QString::number(device));
        SetTag("1");
        RestoreNormalPointer();
        return true;
    }
    bool inTransaction = false;
    bool editing = false;
    // Starts as the global flag but may become true below for a project without a row. The global
    // stays as it was, and the name check and SaveWindows go by that one.
    bool adding = gbAddConfig;
    auto step = [device](const std::function<void()>& work) { SaveStep(device, work); };
    try {
        step([&] {
            mrsConfig = gbProjectConfig ? gdbProject.OpenRecordset("Configuration", dao::dbOpenTable)
                                        : gdbUser.OpenRecordset("Configurations", dao::dbOpenDynaset);
            IncProgress("Configuration Table Opened");
        });
        // Walks the rows to the one with this device and the loaded name. The break leaves the
        // recordset standing on it, and Edit below changes that row, so nothing may move the
        // recordset in between.
        if (!gbAddConfig) {
            bool found = false;
            bool deviceHasRow = false;
            step([&] {
                if (mrsConfig.Eof() && mrsConfig.Bof()) return; // no rows at all
                for (mrsConfig.MoveFirst(); !mrsConfig.Eof(); mrsConfig.MoveNext()) {
                    if (mrsConfig["Device"].toInt() != device) continue;
                    deviceHasRow = true;
                    const QVariant name = mrsConfig["Name"];
                    // A null name never matches, but its row has still been counted as one of the
                    // device's.
                    if (!name.isNull() && name.toString() == msLoadedConfigName) {
                        found = true;
                        break;
                    }
                }
            });
            // A new project file without the slot's row gets one, and so does a project that has no row for the
            // slot at all (made without its configuration): its editor's OK, Apply or Load then configures it.
            if (!found && gbProjectConfig && (gbNewProject || !deviceHasRow)) adding = true;
            if (!found && !adding) {
                MsgDialog("No configuration was found for the current device!");
                RestoreNormalPointer();
                return false;
            }
        }
        IncProgress(QString());
        const QString newName = txtConfigName.Text();
        // Checked before the transaction begins, and only where the name is new: on adding or
        // renaming in the user database. Project files skip it.
        if (!gbProjectConfig && (gbAddConfig || newName != msLoadedConfigName)) {
            step([&] {
                // Takes the name as it will be stored, so a blank box is checked as "*".
                if (NameTakenByOther(RecordFieldValue(*this, ConfigurationRecord().front(), device).toString(),
                                     msLoadedConfigName, device, gbAddConfig))
                    throw StrovelError(3022, "A configuration named \"" + Trim(newName) + "\" already exists.");
            });
        }
        gwsMain.BeginTrans();
        // The two flags record what has to be undone. Each is set only after its call has
        // succeeded and cleared only after Update or CommitTrans has, so a failed commit is still
        // rolled back.
        inTransaction = true;
        step([&] {
            if (adding)
                mrsConfig.AddNew();
            else
                mrsConfig.Edit();
            editing = true;
        });
        for (const RecordField& field : ConfigurationRecord()) {
            if (!RowGetsField(field, device)) continue;
            if (field.step) IncProgress(field.progress);
            step([&] {
                // The value is stored first and then handed to AfterField, whose shared rates and
                // flags later fields of this loop may read.
                const QVariant value = RecordFieldValue(*this, field, device);
                mrsConfig.SetField(field.column, value);
                AfterField(*this, field, device, value);
            });
        }
        step([&] {
            mrsConfig.Update();
            editing = false;
        });
        IncProgress("Saving Windows ...");
        // Runs before the commit, so that a failure in the windows also takes back the record
        // written above.
        SaveWindows(device);
        IncProgress("Committing Configuration ...");
        step([&] {
            gwsMain.CommitTrans();
            inTransaction = false;
        });
        IncProgress(QString());
        SetTag("1");
        RestoreNormalPointer();
        return true;
    } catch (const SaveAborted&) {
        // The pending edit is cancelled before the transaction is rolled back. Each has its own
        // try, so an error in the first does not prevent the second, and neither hides the failure
        // already reported.
        try {
            if (editing) mrsConfig.CancelUpdate();
        } catch (const std::exception&) {
        }
        try {
            if (inTransaction) gwsMain.Rollback();
        } catch (const std::exception&) {
        }
        SetTag("2");
        RestoreNormalPointer();
        return false;
    }
}

// Replaces the stored windows of the configuration by the staged ones; a slot whose staging
// failed keeps its stored windows (renamed along with the configuration).
void frmConfigDetail::SaveWindows(int16_t device) {
    const QString n = txtConfigName.Text();
    const QString o = msLoadedConfigName;
    auto run = [device](const std::function<void()>& work) { SaveStep(device, work); };
    if (gbProjectConfig) {
        // A project holds one configuration, so its windows are keyed by device alone. Both slots
        // are replaced whichever device is being saved, except one whose staging failed.
        for (int16_t slot = 0; slot < 2; ++slot) {
            if (mbUnstaged[slot]) continue;
            run([&] {
                // The old rows go first; copying onto them would leave the slot with both sets.
                gdbProject.Execute("DELETE * FROM [Character Windows] WHERE [Device] = ?", {slot}, dao::dbFailOnError);
            });
            run([&] {
                CopyWindowRows(gdbProject, "Character Windows", "Character Windows Temp", gsSystemDBPath,
                               "[Device] = ?", {slot});
            });
        }
        return;
    }
    // The staged rows get the new name before they are copied. Renaming "A" to "B" marks them "B",
    // deletes the stored rows of "A" below and then copies the "B" rows in.
    if (gbAddConfig || n != o) {
        run([&] {
            gdbSystem.Execute("UPDATE [Character Windows Temp] SET [Config Name] = ?", {n}, dao::dbFailOnError);
        });
        // Without staged rows there is nothing to copy, so the stored ones are renamed in place to
        // stay with their configuration.
        if (!gbAddConfig && mbUnstaged[device])
            run([&] {
                gdbUser.Execute(
                    "UPDATE [Character Windows] SET [Config Name] = ? WHERE [Config Name] = ? AND [Device] = ?",
                    {n, o, device}, dao::dbFailOnError);
            });
    }
    if (mbUnstaged[device]) return;
    // Names the rows to clear: those under the loaded name for an existing configuration, or any
    // left under the new name when one is added.
    const QString owner = gbAddConfig ? n : o;
    run([&] {
        gdbUser.Execute("DELETE * FROM [Character Windows] WHERE [Config Name] = ? AND [Device] = ?", {owner, device},
                        dao::dbFailOnError);
    });
    run([&] {
        CopyWindowRows(gdbUser, "Character Windows", "Character Windows Temp", gsSystemDBPath, "[Device] = ?",
                       {device});
    });
}

// Both calls run before the results are combined, so slot 1 is tried even if slot 0 failed. Each
// has its own transaction. The tag is set again because a success in slot 1 would have replaced
// slot 0's "2" with "1".
bool frmConfigDetail::SaveBothSlots() {
    const bool first = PutConfiguration(0);
    const bool second = PutConfiguration(1);
    if (!first || !second) SetTag("2");
    return first && second;
}

} // namespace strovel
