// The options window's "Devices" tab: the grid over [Devices], the resolution list built from the
// defined units, the one-active-per-kind rule and adding, editing and deleting rows.

#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/discovery.h"
#include "devicelink/link_state.h"
#include "platform/error.h"
#include "devices/device_rules.h"
#include "devices/frmdevicedetail.h"
#include "devices/frmoptions.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

// Held in the resolution list's Tag while RefreshDeviceList refills the list, so that its Click
// handler can tell this from a choice by the user.
const QString kNoRefresh = QStringLiteral("No Refresh");
// These texts are both shown and compared to find out which resolution is chosen, so each must be
// the same wherever it is used.
const QString kStandard = QStringLiteral("Standard Definition");
const QString kHigh = QStringLiteral("High Definition");
const QString kNoneSupported = QStringLiteral("None Supported");

// A row without a model code counts as model 0 instead of raising an error.
int16_t ModelOf(const dao::Recordset& rs) {
    const QVariant code = rs["Device"];
    return code.isNull() ? int16_t(0) : static_cast<int16_t>(code.toInt());
}

bool IsActive(const dao::Recordset& rs) {
    const QVariant active = rs["Active"];
    return !active.isNull() && active.toBool();
}

// The program's own errors carry a description as a QString. For other exceptions the text is
// plain bytes, read in the local 8-bit encoding.
QString ErrorDescription(const std::exception& e) {
    if (const auto* error = dynamic_cast<const StrovelError*>(&e)) return error->description();
    return QString::fromLocal8Bit(e.what());
}

bool OnRow(const dao::Recordset& rs) {
    // The open test comes first, so the position of a closed recordset is not asked for. An empty
    // recordset stands at both ends and fails here too.
    return rs.IsOpen() && !rs.Eof() && !rs.Bof();
}

// Whether a query over [Devices] has a row.
bool AnyDevice(const QString& sql) {
    dao::Recordset rs = gdbUser.OpenRecordset(sql, dao::dbOpenDynaset);
    // A DAO dynaset counts only the rows visited so far, so it is moved to the end before
    // counting. An empty one is not moved, since that would raise an error.
    if (!rs.Eof()) rs.MoveLast();
    const bool any = rs.RecordCount() != 0;
    rs.Close();
    return any;
}

} // namespace

void frmOptions::BuildDevicesTab() {
    pnlTools.SetHeight(kListPanelHeight);
    Toolbar1.Move(0, 0, kListEditLeft - 60, kListPanelHeight);
    Toolbar1.AddButton(QStringLiteral("Add")).SetToolTipText(QStringLiteral("Add"));
    Toolbar1.AddButton(QStringLiteral("Delete")).SetToolTipText(QStringLiteral("Delete"));
    // Toolbar buttons count from 1, while the grid's columns below count from 0.
    Toolbar1.Buttons(1).SetImage(QStringLiteral("list-add"));
    Toolbar1.Buttons(2).SetImage(QStringLiteral("list-remove"));
    btnEdit.SetCaption(QStringLiteral("Edit"));
    btnEdit.Move(kListEditLeft, kListButtonTop, kListButtonWidth, kListButtonHeight);
    btnActivate.SetCaption(QStringLiteral("Acti&vate"));
    btnActivate.Move(kListEditLeft + kListButtonWidth + 60, kListButtonTop, kListButtonWidth + 200,
                     kListButtonHeight);
    btnActivate.SetDefault(true);
    dbDevices.SetVisible(false);
    tdgDevices.SetDataSource(&dbDevices);
    tdgDevices.AddColumn(QStringLiteral("Device"), QStringLiteral("Name"), 1500);
    // The three columns without a field name get their text from the fetch handler, which knows
    // them by position. Moving a column means changing the numbers there too.
    tdgDevices.AddColumn(QStringLiteral("Type"), QString(), 1300);
    tdgDevices.AddColumn(QStringLiteral("Res."), QString(), 800);
    tdgDevices.AddColumn(QStringLiteral("Port/Net ID"), QString(), 1300);
    tdgDevices.AddColumn(QStringLiteral("Active"), QStringLiteral("Active"), 800);
    // Column 4 is the fifth one, Active, whose true or false is shown as Yes or No.
    tdgDevices.Columns(4).SetNumberFormat(QStringLiteral("Yes/No"));
    FitColumnsToCaptions(tdgDevices);
    tdgDevices.SetAllowUpdate(false);
    ApplyColumnSizingRule(tdgDevices);
    fraResolution.SetCaption(QStringLiteral("Video Resolution"));
    cmbResolution.SetStyle(controls::vbComboDropdownList);
    // Both entries are only a start; RefreshDeviceList rebuilds the list from the devices that are
    // defined.
    cmbResolution.AddItem(kStandard);
    cmbResolution.AddItem(kHigh);
    chkAutoVideoStd.SetCaption(QStringLiteral("Auto Video Standard"));
    // The list's type is spelled out because the pointers have different types, from which the
    // loop could not deduce a common one.
    for (controls::Control* c :
         std::initializer_list<controls::Control*>{&pnlTools, &dbDevices, &tdgDevices, &fraResolution, &chkAutoVideoStd})
        c->SetTabPage(kDevicesTab);
    SetLayoutRows(&SSTab1, {{controls::LayoutCell(pnlTools, 2)},
                            {controls::LayoutCell(tdgDevices, 2)},
                            {controls::LayoutCell(fraResolution), controls::LayoutCell(chkAutoVideoStd)}});

    Toolbar1.ButtonClick = [this](controls::ToolbarButton& button) {
        SkipOnError([&] {
            // The buttons are told apart by their tooltip, so these texts must match the ones set
            // above.
            if (button.ToolTipText() == QLatin1String("Add")) AddDevice();
            if (button.ToolTipText() == QLatin1String("Delete")) DeleteDevice();
        });
    };
    btnEdit.Click = [this] {
        EditDevice();
        TrySetFocus(tdgDevices);
    };
    // Uses the handler as it stands at this point, so it must come after btnEdit.Click is set.
    tdgDevices.DblClick = btnEdit.Click;
    // The row can change through the grid or through the data control, so both events bring the
    // button's caption up to date.
    tdgDevices.RowColChange = [this](int, int) { UpdateActiveButton(); };
    dbDevices.Reposition = [this] { UpdateActiveButton(); };
    tdgDevices.UnboundColumnFetch = [this](dao::Bookmark bookmark, int col, QVariant& value) {
        tdgDevices_UnboundColumnFetch(bookmark, col, value);
    };
    btnActivate.Click = [this] { btnActivate_Click(); };
    cmbResolution.Click = [this] { cmbResolution_Click(); };
}

void frmOptions::tdgDevices_UnboundColumnFetch(dao::Bookmark bookmark, int col, QVariant& value) {
    try {
        // Moves mrsDevices and not the grid's own recordset, which is a clone of it. Bookmarks are
        // valid in both, so the grid's current row stays where it is while cells are drawn.
        mrsDevices.SetBookmark(bookmark);
        if (col == 1) value = DeviceTypeText(mrsDevices["Type"]);
        if (col == 2) value = ResolutionColumnText(ModelOf(mrsDevices));
        if (col == 3) value = PortColumnText(mrsDevices["CommType"], mrsDevices["Com Port"], mrsDevices["Ident"]);
    } catch (const std::exception&) {
        // A row gone meanwhile shows empty cells until the next refresh.
    }
}

void frmOptions::RefreshDeviceList() {
    // Each failing step shows its error and the next one runs.
    auto step = [](auto&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            MsgDialog(ErrorDescription(e), vbOKOnly);
        }
    };
    step([&] {
        // Opened afresh, so rows added or deleted since the last refresh are taken into account.
        mrsDevices = gdbUser.OpenRecordset(QStringLiteral("SELECT * FROM Devices"), dao::dbOpenDynaset);
    });
    step([&] {
        // A clone has no current row of its own: the grid starts on the first.
        dbDevices.SetRecordset(mrsDevices.Clone());
        if (dbDevices.RowCount() > 0) dbDevices.MoveFirst();
    });
    // Set before the list is touched: selecting an entry below can run cmbResolution_Click, which
    // without this mark would call this method again.
    cmbResolution.SetTag(kNoRefresh);
    // Must be read before the list is cleared, as it is needed to select the same resolution
    // again.
    const QString remembered = cmbResolution.Text();
    step([&] { cmbResolution.Clear(); });
    step([&] {
        // The ranges here and in the next step overlap. Models 1 to 3 offer only standard
        // definition, 6 to 12 only high definition, and 4, 5, 13 and 14 offer both, so a single
        // model 4 device gives two entries.
        if (AnyDevice(QStringLiteral("SELECT * FROM Devices WHERE [Device] Between 1 and 5 OR [Device] BETWEEN 13 "
                                     "AND 14")))
            cmbResolution.AddItem(kStandard);
    });
    step([&] {
        if (AnyDevice(QStringLiteral("SELECT * FROM Devices WHERE [Device] Between 4 and 14")))
            cmbResolution.AddItem(kHigh);
    });
    step([&] {
        // With neither resolution available the list holds this one text, which
        // CheckDevicesDefined looks for.
        if (cmbResolution.ListCount() == 0) {
            cmbResolution.AddItem(kNoneSupported);
            cmbResolution.SetListIndex(0);
            return;
        }
        // Goes backwards, so that without a match it ends on index 0, the first entry. With both
        // entries and "High Definition" remembered, it stops at once on index 1.
        for (int i = cmbResolution.ListCount() - 1; i >= 0; --i) {
            cmbResolution.SetListIndex(i);
            if (cmbResolution.Text() == remembered) break;
        }
    });
    step([&] { dbDevices.Refresh(); });
    // Failures above are caught within their steps, so the mark is removed after those too and the
    // user's next choice is handled again.
    cmbResolution.SetTag(QString());
    UpdateActiveButton();
}

void frmOptions::UpdateActiveButton() {
    // With no current row the caption is left as it was.
    if (!OnRow(Devices())) return;
    // The ampersand stands before the v in both captions, so the access key does not change with
    // the state.
    btnActivate.SetCaption(IsActive(Devices()) ? QStringLiteral("Deacti&vate") : QStringLiteral("Acti&vate"));
}

// Flips the current row, so callers must place the recordset first. Switching on clears the other
// active devices of the same kind, which calls this method again for them; those rows are active
// and take the other branch, so it goes no deeper.
void frmOptions::ToggleActive() {
    dao::Recordset& rs = Devices();
    if (!OnRow(rs)) return;
    if (!IsActive(rs)) {
        int kind = 0;
        // A kind of 0 asks the method to work it out from the current row. When it returns true
        // its guard has already moved back to that row, so the edit below hits the right device.
        if (!ClearOtherDevices(kind)) return;
        rs.Edit();
        rs.SetField(QStringLiteral("Active"), true);
        rs.Update();
    } else {
        rs.Edit();
        rs.SetField(QStringLiteral("Active"), false);
        rs.Update();
        // A network unit is let go, so another computer may take it.
        if (rs["CommType"].toInt() == kCommNetwork) SetStrovelOwnership(int16_t(rs["Type"].toInt()), true);
    }
    dbDevices.Sync();
    UpdateActiveButton();
}

// Makes room for the current row's device by switching off the other active ones of its kind.
// False means that the caller must not activate it: there is no row, the model has no kind, or the
// user said no.
bool frmOptions::ClearOtherDevices(int& kind) {
    dao::Recordset& rs = Devices();
    if (!OnRow(rs)) return false;
    if (kind == 0) kind = DeviceKindOfModel(ModelOf(rs));
    if (kind == 0) return false;
    const dao::Bookmark remembered = rs.GetBookmark();
    // Runs on each way out from here, a refusal or an exception included, so the caller finds the
    // recordset on the row it left.
    const auto back = qScopeGuard([&] {
        SkipOnError([&] { rs.SetBookmark(remembered); });
        dbDevices.Sync();
    });
    const QString unit = kind == 1 ? QStringLiteral("Encoder device") : kind == 2 ? QStringLiteral("Glimmercast device")
                                                                                  : QStringLiteral("Auxiliary");
    const QString question = QStringLiteral("You may only have one ") + unit +
                             QStringLiteral(" active at a time. Would you like to deactivate your previous device?");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // Skips inactive rows, the device to be activated itself and devices of another kind, so
        // an active encoder does not stand in the way of a Glimmercast unit.
        if (!IsActive(rs) || rs.GetBookmark() == remembered || DeviceKindOfModel(ModelOf(rs)) != kind) continue;
        if (MsgDialog(question, vbYesNo) != vbYes) return false;
        // ToggleActive works on the shared recordset and syncs the grid, so the place is kept and
        // restored before the loop moves on.
        const dao::Bookmark here = rs.GetBookmark();
        ToggleActive();
        rs.SetBookmark(here);
    }
    return true;
}

// True means that the device was found and is now the current row, not that its state changed: the
// user may still have refused to switch off another one.
bool frmOptions::ToggleActiveID(int32_t id) {
    dao::Recordset& rs = Devices();
    // An empty recordset has no first row to move to.
    if (!rs.IsOpen() || rs.RecordCount() == 0) return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs["ID"].toInt() != id) continue;
        ToggleActive();
        return true;
    }
    return false;
}

void frmOptions::SetDefaultDevices() {
    const QString resolution = cmbResolution.Text();
    // With "None Supported" or no text there is no resolution to choose defaults for.
    if (resolution != kStandard && resolution != kHigh) return;
    const bool hd = resolution == kHigh;
    struct Kind {
        std::function<int32_t()> firstActive;
        const char* sdKey;
        const char* hdKey;
        bool (*isKind)(int16_t);
    };
    // Only encoders and Glimmercast units have remembered defaults; for the auxiliary kind nothing
    // is chosen here.
    const Kind kinds[] = {{FirstActiveEncoderId, "SDEncoder", "HDEncoder", IsEncoderModel},
                          {FirstActiveGlimmercastId, "SDGlimmercast", "HDGlimmercast", IsGlimmercastModel}};
    for (const Kind& kind : kinds) {
        SkipOnError([&] {
            // An active device of this kind is left alone. It also means that the toggle below can
            // only switch a device on, since none of the kind is active.
            if (kind.firstActive() != 0) return;
            // A missing entry reads as "0" and ends this step. Val takes the leading number, so
            // "12" gives ID 12.
            const auto id = static_cast<int32_t>(vb::Val(ReadIni(QStringLiteral("Communications"),
                                                                 QString::fromLatin1(hd ? kind.hdKey : kind.sdKey),
                                                                 QStringLiteral("0"), gsIniFile)));
            if (id == 0) return;
            const int16_t model = ModelCodeOfDeviceId(id);
            // The remembered ID may by now belong to a device of another kind or one that can't do
            // this resolution, so both are checked before it is switched on.
            if (kind.isKind(model) && ResolutionSupportsModel(resolution, model)) ToggleActiveID(id);
        });
    }
}

// Switches off each active device that can't work at the chosen resolution and then returns to the
// row the user was on.
void frmOptions::DeactivateUnsupportedDevices() {
    dao::Recordset& rs = Devices();
    if (!OnRow(rs)) return;
    const QString resolution = cmbResolution.Text();
    const dao::Bookmark remembered = rs.GetBookmark();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const int16_t model = ModelOf(rs);
        // Telecine controllers stay active whatever the resolution is.
        if (!IsActive(rs) || IsTelecineControllerModel(model)) continue;
        if (ResolutionSupportsModel(resolution, model)) continue;
        // Toggling syncs the grid as well, so the loop's place is kept over the call, as in
        // ClearOtherDevices.
        const dao::Bookmark here = rs.GetBookmark();
        ToggleActive();
        rs.SetBookmark(here);
    }
    rs.SetBookmark(remembered);
    dbDevices.Sync();
}

void frmOptions::btnActivate_Click() {
    dao::Recordset& rs = Devices();
    if (OnRow(rs)) {
        const dao::Bookmark remembered = rs.GetBookmark();
        // A device that does not support the chosen resolution is left as it is, whether the click
        // was meant to switch it on or off.
        if (ResolutionSupportsModel(cmbResolution.Text(), ModelOf(rs))) ToggleActive();
        rs.SetBookmark(remembered);
        dbDevices.Sync();
        UpdateActiveButton();
    }
    // Enabled even when there was no row or nothing was toggled.
    btnApply.SetEnabled(true);
}

void frmOptions::cmbResolution_Click() {
    btnApply.SetEnabled(true);
    if (cmbResolution.Tag() == kNoRefresh) return;
    // The device rules follow the resolution at once, before any save.
    SkipOnError([this] { DeactivateUnsupportedDevices(); });
    // Must come after the unsupported devices are off, because a default is chosen only for a kind
    // with no active device. On a change to high definition, a standard-only encoder is switched
    // off first and the HDEncoder entry can then take its place.
    SkipOnError([this] { SetDefaultDevices(); });
    RefreshDeviceList();
}

void frmOptions::AddDevice() {
    try {
        ShowHourglass();
        const auto normalPointer = qScopeGuard(RestoreNormalPointer);
        // Guards run in reverse order, so the window is unloaded and released before the pointer
        // goes back to normal. It has to live until then, since SaveDevice and the activate check
        // read its controls.
        const auto done = qScopeGuard([this] {
            if (deviceWindow_) deviceWindow_->UnloadForm();
            deviceWindow_.reset();
            btnApply.SetEnabled(true);
        });
        gbAddNew = true;
        deviceWindow_ = std::make_unique<frmDeviceDetail>(dbDevices);
        deviceWindow_->Show(controls::vbModal, this);
        // A result other than 1 means that the window was not accepted, and nothing is stored.
        if (vb::Val(deviceWindow_->result) != 1 || !SaveDevice(true)) return;
        // After an add, a DAO recordset does not stand on the new row. Without this move
        // ToggleActive would flip whichever row was current before.
        Devices().SetBookmark(Devices().LastModified());
        dbDevices.Sync();
        if (deviceWindow_->chkActivate.Value() == controls::vbChecked) ToggleActive();
        RefreshDeviceList();
        // Follows the refresh because the new device may have changed which resolutions the list
        // offers and which one is selected.
        SetDefaultDevices();
    } catch (const std::exception& e) {
        RestoreNormalPointer();
        ReportError(QStringLiteral("Error adding device."), QString(), QString(), QString(), e);
    }
}

bool frmOptions::SaveDevice(bool add) {
    const frmDeviceDetail& window = *deviceWindow_;
    const bool serial = window.optCommType(0).Value();
    dao::Recordset& rs = Devices();
    // Noted before the transaction and any edit, so that a failed save can go back to the row that
    // was shown.
    const ShownRow shown = RememberRow(gwsMain, rs);
    try {
        gwsMain.BeginTrans();
        QString name;
        std::optional<AnnouncedDevice> unit;
        if (serial) {
            name = window.cmbDevices.Text();
        } else {
            unit = window.getNetworkDevice();
            // Goes to the handler below, which reports it and abandons the transaction already
            // begun.
            if (!unit) throw std::runtime_error("No network device has been chosen.");
            name = unit->modelName;
        }
        // The name is passed as a parameter, so an apostrophe in it can't break the query.
        dao::Recordset same = gdbUser.OpenRecordset(QStringLiteral("SELECT * FROM Devices WHERE [Name]=?"),
                                                    dao::dbOpenDynaset, 0, {name});
        if (!same.Eof()) same.MoveLast();
        // Only an add is refused for a duplicate name: when editing, the row found may be the
        // edited one itself.
        if (add && same.RecordCount() != 0) {
            MsgDialog(QStringLiteral("Duplicate Device Already Defined."), vbOKOnly);
            same.Close();
            // The transaction was opened before the check, so it has to be closed on this way out
            // too.
            gwsMain.Rollback();
            return false;
        }
        if (add)
            rs.AddNew();
        else
            rs.Edit();
        // The unit is empty for a serial device and is dereferenced only on the network branch.
        WriteDeviceLink(rs, serial, name, PortOfEntry(window.cmbPorts.Text()), serial ? nullptr : &*unit);
        rs.Update();
        same.Close();
        // Committed only after the update has gone through; an error before this point leads to
        // the handler below.
        gwsMain.CommitTrans();
        dbDevices.Sync();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving device."), QString(), QString(), QString(), e);
        AbandonSave(gwsMain, rs, shown);
        dbDevices.Sync();
        return false;
    }
}

void frmOptions::EditDevice() {
    if (!OnRow(Devices())) return;
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    gbAddNew = false;
    const dao::Bookmark remembered = Devices().GetBookmark();
    SkipOnError([this] {
        deviceWindow_ = std::make_unique<frmDeviceDetail>(dbDevices);
        deviceWindow_->Show(controls::vbModal, this);
    });
    // A step of its own, so the window is released even when creating or showing it failed.
    SkipOnError([this] {
        if (deviceWindow_) deviceWindow_->UnloadForm();
        deviceWindow_.reset();
    });
    RefreshDeviceList();
    // The refresh has reopened the recordset and moved to the first row. If the old bookmark no
    // longer fits, the error is skipped and the grid stays there.
    SkipOnError([&] { dbDevices.SetBookmark(remembered); });
    btnApply.SetEnabled(true);
}

void frmOptions::DeleteDevice() {
    // Set up before the checks, so the grid gets the focus back after a refusal, a Cancel or an
    // error as well as after a deletion.
    const auto focusGrid = qScopeGuard([this] {
        TrySetFocus(tdgDevices);
        btnApply.SetEnabled(true);
    });
    try {
        dao::Recordset& rs = Devices();
        if (!rs.IsOpen() || rs.RecordCount() == 0 || !OnRow(rs)) {
            MsgDialog(QStringLiteral("There are no devices to delete"), vbExclamation, QStringLiteral("Warning"));
            return;
        }
        // Cancel is the default button, so pressing Enter by mistake deletes nothing.
        if (MsgDialog(QStringLiteral("Delete Device:  ") + rs["Name"].toString().trimmed() + QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) == vbOK) {
            rs.Delete();
            // Rebuilds the resolution list as well: deleting the last device that supports a
            // resolution removes that entry.
            RefreshDeviceList();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting device."), QString(), QString(), QString(), e);
    }
}

bool frmOptions::CheckDevicesDefined() {
    // Judges by the text in the list and not by the table, so it depends on RefreshDeviceList
    // having run after the last change. Devices whose models fall outside the ranges there don't
    // count.
    if (cmbResolution.Text() != kNoneSupported) return true;
    MsgDialog(QStringLiteral("There are no Encoder or Glimmercast devices defined. Add a device to continue."),
              vbCritical);
    return false;
}

} // namespace strovel
