/*
 * Shows the project's VT rolls in a grid and carries out adding, deleting and renaming them,
 * keeping the events and the event log's roll list in step. Toolbar buttons, the + and - keys and
 * a double click all lead to the same three commands. Adding and editing open a modal editor: an
 * add is stored here once the editor has closed with Tag "1", while an edit is stored by the
 * editor calling SaveVTRoll before it closes. Writes run in a transaction of gwsMain, so a roll
 * and its events change together or not at all. One file-level instance serves the open and unload
 * functions at the end.
 */
#include "events/frmvtroll.h"
#include "events/event_steps.h"

#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "events/frmvtrolldetail.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/gridlayout.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "users/event_permissions.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {
const QString kModule = QStringLiteral("frmVTRoll");
const QString kGridKey = QStringLiteral("VTRollGrid");
const QString kPositionKey = QStringLiteral("VTRollPosition");

// Owns the single window. It can hold a window that is not loaded, so VTRollWindow tests Loaded()
// as well as the pointer.
std::unique_ptr<frmVTRoll> gVTRollInstance;

} // namespace

// Typing "12a" gives eight blanks plus "12A", 11 characters, of which the last 8 are five blanks
// and "12A". Longer text loses its leading characters, and empty text becomes eight blanks.
QString VTRollName(const QString& typed) {
    return (QString(8, ' ') + typed.toUpper()).right(8);
}

frmVTRoll::frmVTRoll() : Form(kModule, controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("VT Rolls"));
    SetKeyPreview(true);
    SetUpListWindow(*this, panIcons, Toolbar1, btnEdit, dbVTRoll, tdgVTRoll,
                    {{QStringLiteral("VT Roll"), QStringLiteral("VT Roll")},
                     {QStringLiteral("Description"), QStringLiteral("Description")},
                     {QStringLiteral("Transfer Date"), QStringLiteral("Transfer Date")},
                     {QStringLiteral("User ID"), QStringLiteral("User ID")}},
                    {[this] { AddVTRoll(); }, [this] { DeleteVTRoll(); }, [this] { EditVTRoll(); }});
    tdgVTRoll.DblClick = [this] {
        if (!CaptureModeOn()) EditVTRoll();
    };
    Load = [this] { Form_Load(); };
    // The permission callbacks set in Form_Load capture this window, so they are cleared on
    // unload; otherwise they would point at a destroyed object.
    Unload = [](bool&) {
        gVTRollPermissionControls = {};
        gaFormOpen[kFormVTRoll] = false;
    };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
}

frmVTRoll::~frmVTRoll() = default;

void frmVTRoll::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    gaFormOpen[kFormVTRoll] = true;
    // The steps up to the layout each run in their own SkipOnError, so one that fails does not
    // keep the others from running.
    SkipOnError([&] { tdgVTRoll.Move(0, panIcons.Height(), tdgVTRoll.Width(), tdgVTRoll.Height()); });
    SkipOnError([&] {
        dbVTRoll.SetRecordset(gdbProject.OpenRecordset(QStringLiteral("SELECT * FROM [VT Rolls]"), dao::dbOpenDynaset));
    });
    // Default place at the right edge of the main window: a main window 12000 wide and 9000 high
    // gives left 8800 and height 5200. The bounds keep left from going below 0 and height below
    // 405. RestoreListLayout comes afterwards so that a stored place can replace this one.
    SkipOnError([&] {
        const controls::Form& main = frmMDI();
        Move(std::max(main.Width() - 3200, 0), 3800, 3200, std::max(main.Height() - 3800, 405));
    });
    SkipOnError([&] { RestoreListLayout(*this, tdgVTRoll, kGridKey, kPositionKey); });
    // The right to edit events is required in every case. On top of that the user must either hold
    // the project owner permission while gbProjectConfig is set, or be the project's owner by user
    // ID.
    const bool writable =
        HasPermission(glPermission, giPERM_EDIT_EVENTS) &&
        ((HasPermission(glPermission, giPERM_PROJECT_OWNER) && gbProjectConfig) || gsUserID == gsProjectOwner);
    readOnly_ = !writable;
    if (readOnly_) {
        SetCaption(Caption() + QStringLiteral(" (Read Only)"));
        btnEdit.SetCaption(QStringLiteral("View"));
        Toolbar1.Buttons(2).SetVisible(false);
    }
    gVTRollPermissionControls.setEditCaption = [this](const QString& caption) { btnEdit.SetCaption(caption); };
    gVTRollPermissionControls.setDeleteVisible = [this](bool visible) { Toolbar1.Buttons(2).SetVisible(visible); };
    // The caption also carries the state: readOnly_ is worked out again from its ending, so a
    // caption passed in must end in exactly "(Read Only)" to make the window read-only.
    gVTRollPermissionControls.setCaption = [this](const QString& caption) {
        SetCaption(caption);
        readOnly_ = caption.endsWith(QLatin1String("(Read Only)"));
    };
}

void frmVTRoll::Form_KeyPress(int16_t& keyAscii) {
    if (keyAscii != '+' && keyAscii != '-') return;
    const int button = keyAscii == '+' ? 1 : 2;
    // Cleared before the button is checked, so the key is used up even when the command cannot
    // run.
    keyAscii = 0;
    // The keys stand for the toolbar buttons and act only while those can be pressed.
    const controls::ToolbarButton& b = Toolbar1.Buttons(button);
    if (!Toolbar1.Visible() || !Toolbar1.Enabled() || !b.Visible() || !b.Enabled()) return;
    if (button == 1)
        AddVTRoll();
    else
        DeleteVTRoll();
}

// Returns only when the modal editor is hidden. The object is kept so that the caller can read its
// Tag and boxes, and a second call shows the same editor again; ReleaseDetail must follow.
void frmVTRoll::ShowDetail() {
    if (!detail_) detail_ = std::make_unique<frmVTRollDetail>(*this);
    detail_->Show(controls::vbModal, MainWindowForm());
}

void frmVTRoll::ReleaseDetail() {
    if (detail_ && detail_->Loaded()) detail_->UnloadForm();
    detail_.reset();
}

void frmVTRoll::ReselectInEventLog(QString text, bool orAll) {
    frmEvents* log = EventLogWindow();
    if (!log) return;
    log->ResetVTRollCombo();
    const int index = FindListIndex(log->cmbVTRoll, text);
    // Selecting comes after the refill because ResetVTRollCombo makes a choice of its own. A text
    // no longer in the list gives entry 0 with orAll, otherwise no entry.
    SkipOnError([&] { log->cmbVTRoll.SetListIndex(index >= 0 ? index : (orAll ? 0 : -1)); });
}

// Needs an existing editor in detail_, and for an edit a current row. The row is remembered before
// the transaction starts so that AbandonSave can go back to it.
bool frmVTRoll::SaveVTRoll(bool bAdd) {
    const frmVTRollDetail& editor = *detail_;
    dao::Recordset& rs = Rolls();
    const ShownRow shown = RememberRow(gwsMain, rs);
    try {
        gwsMain.BeginTrans();
        // Read before the row is overwritten, because the events are still stored under this name
        // and the UPDATE below finds them by it.
        const QString oldName = bAdd ? QString() : NzString(rs["VT Roll"]);
        const QString name = VTRollName(editor.txtVTRoll.Text());
        if (bAdd)
            rs.AddNew();
        else
            rs.Edit();
        rs.SetField(QStringLiteral("VT Roll"), name);
        rs.SetField(QStringLiteral("Description"), editor.txtDescription.Text());
        rs.SetField(QStringLiteral("Transfer Date"), TextToDateOrNull(editor.txtTransferDate.Text()));
        rs.SetField(QStringLiteral("User ID"), editor.txtUserID.Text().toUpper());
        rs.Update();
        // The roll's events keep their roll under its new name.
        if (!bAdd && oldName != name)
            gdbProject.Execute(QStringLiteral("UPDATE [Events] SET [VT Roll] = ? WHERE [VT Roll] = ?"), {name, oldName},
                               dao::dbFailOnError);
        // Committed only after the events have followed, so no event is left under a roll name
        // that is gone.
        gwsMain.CommitTrans();
        dbVTRoll.Sync();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving VT Roll."), QString(), QString(), QString(), e);
        AbandonSave(gwsMain, rs, shown);
        dbVTRoll.Sync();
        return false;
    }
}

void frmVTRoll::AddVTRoll() {
    try {
        // Set before the editor opens: its load and its OK button both choose between add and edit
        // by this flag.
        gbAddNew = true;
        // A refused save shows the editor again with what was typed, until it is saved or cancelled.
        for (;;) {
            ShowDetail();
            if (detail_->Tag() != QLatin1String("1")) break;
            if (SaveVTRoll(true)) {
                // In DAO a new record does not become the current one after Update, so the list is
                // moved to it by its bookmark.
                dbVTRoll.SetBookmark(Rolls().LastModified());
                if (frmEvents* log = EventLogWindow()) ReselectInEventLog(log->cmbVTRoll.Text(), false);
                break;
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding VT Roll."), QString(), QString(), QString(), e);
    }
    ReleaseDetail();
    TrySetFocus(tdgVTRoll);
}

void frmVTRoll::DeleteVTRoll() {
    // Gives the focus back to the grid on every way out, including an empty list and a declined
    // question.
    const auto focusGrid = qScopeGuard([this] { TrySetFocus(tdgVTRoll); });
    dao::Recordset& rs = Rolls();
    try {
        if (!HasCurrentRow(rs)) {
            MsgDialog(QStringLiteral("There are no VT Rolls to delete"), vbExclamation, QStringLiteral("Warning"));
            return;
        }
        // Kept in a variable because the row can no longer be read after the delete. The untrimmed
        // form is needed to match the events; only the message trims it.
        const QString name = NzString(rs["VT Roll"]);
        if (MsgDialog(QStringLiteral("WARNING:  ANY ASSOCIATED EVENTS WILL ALSO BE DELETED!\n\nDelete VT Roll:  ") +
                          name.trimmed() + QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) != vbOK)
            return;
        const ShownRow shown = RememberRow(gwsMain, rs);
        try {
            // The roll and its events go together, as the warning says.
            gwsMain.BeginTrans();
            gdbProject.Execute(QStringLiteral("DELETE FROM [Events] WHERE [VT Roll] = ?"), {name}, dao::dbFailOnError);
            DeleteAndMove(rs);
            gwsMain.CommitTrans();
        } catch (...) {
            // Undoes the half-done delete and goes back to the remembered row, then rethrows so
            // that the outer handler reports it.
            AbandonSave(gwsMain, rs, shown);
            dbVTRoll.Sync();
            throw;
        }
        dbVTRoll.Sync();
        // If the log was showing the deleted roll, it falls back to entry 0.
        if (frmEvents* log = EventLogWindow()) ReselectInEventLog(log->cmbVTRoll.Text(), true);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting VT Roll."), QString(), QString(), QString(), e);
    }
}

// The editor's OK does the saving, so the outcome is judged by comparing the roll's name before
// and after, not by the Tag.
void frmVTRoll::EditVTRoll() {
    dao::Recordset& rs = Rolls();
    if (!HasCurrentRow(rs)) return;
    QString oldName;
    SkipOnError([&] { oldName = NzString(rs["VT Roll"]); });
    gbAddNew = false;
    SkipOnError([&] { ShowDetail(); });
    ReleaseDetail();
    SkipOnError([&] {
        const QString newName = NzString(rs["VT Roll"]);
        frmEvents* log = EventLogWindow();
        if (newName == oldName || !log) return;
        const QString chosen = log->cmbVTRoll.Text();
        // If the log showed "12A" and that roll became "12B", the log now shows "12B"; if it
        // showed another roll, that one stays chosen.
        ReselectInEventLog(chosen != oldName ? chosen : newName, false);
    });
}

void frmVTRoll::SaveGridLayout(const QString& keyBase) {
    // The qualifier is needed: the member of the same name hides the free function.
    strovel::SaveGridLayout(tdgVTRoll, gsUserIniFile, gsDESKTOP_SECTION, keyBase);
}

frmVTRoll* VTRollWindow() {
    return gVTRollInstance && gVTRollInstance->Loaded() ? gVTRollInstance.get() : nullptr;
}

frmVTRoll& OpenVTRollWindow() {
    if (!gVTRollInstance) gVTRollInstance = std::make_unique<frmVTRoll>();
    frmVTRoll& window = *gVTRollInstance;
    if (window.WindowState() == controls::vbMinimized) window.SetWindowState(controls::vbNormal);
    window.Show();
    return window;
}

void UnloadVTRollWindow() {
    if (gVTRollInstance) {
        // Unloading first lets the Unload handler run while the window still exists.
        if (gVTRollInstance->Loaded()) gVTRollInstance->UnloadForm();
        gVTRollInstance.reset();
    }
}

} // namespace strovel
