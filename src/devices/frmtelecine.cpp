/*
 * Runs the modal list of telecine setups and the hooks that open it. ShowTelecineSetups creates
 * the one list window, and the list in turn owns one setup window at a time, which learns from
 * gbAddNew whether it adds or edits. Storing and sending go through SaveTelecine and SendTelecine,
 * which hand the work to shared functions; after a change dbTelecine is synchronised so that the
 * grid shows the stored rows. Loading stops the main window's timer, and unloading puts it back as
 * it was.
 */
#include "devices/frmtelecine.h"

#include "database/dbfiles.h"
#include "devices/frmparam.h"
#include "devices/frmtelecinedetail.h"
#include "devices/telecine_rows.h"
#include "devices/telecine_send.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmTelecine");
// Loading and unloading must use the same two keys, or the saved grid layout and position would
// not be found again.
const QString kGridKey = QStringLiteral("TelecineGrid");
const QString kPositionKey = QStringLiteral("TelecinePosition");
// Shared by the list and ListCurrentTelecineSetup, so that both agree on which setup comes first.
const QString kSetupsSql = QStringLiteral("SELECT * FROM [Telecine Setups] ORDER BY Name");

// Returns the holder itself by reference, so ShowTelecineSetups can fill and empty it. It is null
// while no list exists.
std::unique_ptr<frmTelecine>& Instance() {
    static std::unique_ptr<frmTelecine> instance;
    return instance;
}

} // namespace

bool MayChangeTelecineSetups() {
    return (glPermission & giPERM_TELECINE_SETUPS) != 0;
}

frmTelecine::frmTelecine() : Form(kModule) {
    SetCaption(QStringLiteral("Telecine Setups"));
    SetWidth(6000);
    SetHeight(4200);
    // Lets the form see typed characters before the grid does, which Form_KeyPress depends on.
    SetKeyPreview(true);
    // The three actions are told apart by position: add, delete, edit.
    SetUpListWindow(*this, panIcons, Toolbar1, btnEdit, dbTelecine, tdgTelecine,
                    {{QStringLiteral("Name"), QStringLiteral("Name")},
                     {QStringLiteral("Description"), QStringLiteral("Description")}},
                    {[this] { AddTelecineSetup(); }, [this] { DeleteTelecineSetup(); },
                     [this] { EditTelecineSetup(); }});
    tdgTelecine.Columns(0).SetWidth(2000);
    tdgTelecine.Columns(1).SetWidth(3000);

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
}

frmTelecine::~frmTelecine() = default;

void frmTelecine::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    SkipOnError([&] {
        // The state must be read before the timer is stopped; the other way round, unloading would
        // always leave it off.
        mbTimer1Enabled = frmMDI().Timer1.Enabled();
        frmMDI().Timer1.SetEnabled(false);
    });
    // If the query fails the window still opens, without a recordset, which is why
    // CurrentSetupName asks whether it is open.
    SkipOnError([&] { dbTelecine.SetRecordset(gdbUser.OpenRecordset(kSetupsSql, dao::dbOpenDynaset)); });
    // Centred until the user places it.
    SkipOnError([&] { CenterForm(*this); });
    SkipOnError([&] { RestoreListLayout(*this, tdgTelecine, kGridKey, kPositionKey); });
    if (!MayChangeTelecineSetups()) {
        Toolbar1.SetVisible(false);
        btnEdit.SetCaption(QStringLiteral("View"));
        SetCaption(Caption() + QStringLiteral(" (Read Only)"));
    }
}

// The setup window goes first, since it holds a reference to this list. The separate guards let
// the timer be restored even when an earlier step fails.
void frmTelecine::Form_Unload() {
    SkipOnError([&] { ReleaseSetupWindow(); });
    SkipOnError([&] { SaveListLayout(*this, tdgTelecine, kGridKey, kPositionKey); });
    SkipOnError([&] { frmMDI().Timer1.SetEnabled(mbTimer1Enabled); });
}

void frmTelecine::Form_KeyPress(int16_t& keyAscii) {
    const int16_t key = keyAscii;
    // Every typed character is taken here; none reaches the grid.
    keyAscii = 0;
    // Hiding the toolbar does not stop the keys, so the right is tested here too.
    if (!MayChangeTelecineSetups()) return;
    if (key == '+')
        AddTelecineSetup();
    else if (key == '-')
        DeleteTelecineSetup();
}

QVariant frmTelecine::CurrentSetupName() {
    dao::Recordset& rs = Setups();
    // The order matters: the current row is asked for only once the recordset is known to be open.
    if (!rs.IsOpen() || !HasCurrentRow(rs)) return QVariant();
    return rs["Name"];
}

// Returns when the setup window closes but keeps the object, so the caller can still read its Tag
// and must then release it.
void frmTelecine::ShowSetupWindow() {
    ReleaseSetupWindow();
    detail_ = std::make_unique<frmTelecineDetail>(*this);
    detail_->Show(controls::vbModal, this);
}

void frmTelecine::ReleaseSetupWindow() {
    if (detail_ && detail_->Loaded()) detail_->UnloadForm();
    detail_.reset();
}

void frmTelecine::AddTelecineSetup() {
    try {
        gbAddNew = true;
        // The setup window's save gave the new setup its rows, before it was sent.
        ShowSetupWindow();
        // Only a Tag of 1 moves the list to the row just written; otherwise the current row stays.
        if (vb::Val(detail_->Tag()) == 1) dbTelecine.SetBookmark(Setups().LastModified());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding Telecine Setup."), QString(), kModule,
                    QStringLiteral("AddTelecineSetup"), e);
    }
    // Stands outside the try block, so the setup window is released after a failure as well.
    SkipOnError([&] { ReleaseSetupWindow(); });
    TrySetFocus(tdgTelecine);
}

// Also serves the View button, so it does not ask for the right to change setups.
void frmTelecine::EditTelecineSetup() {
    if (!HasCurrentRow(Setups())) return;
    gbAddNew = false;
    ShowSetupWindow();
    ReleaseSetupWindow();
    dbTelecine.Sync();
}

void frmTelecine::DeleteTelecineSetup() {
    const auto focusGrid = qScopeGuard([this] { TrySetFocus(tdgTelecine); });
    try {
        const QString name = Setups()["Name"].toString();
        if (IsSystemDefaultSetup(name)) {
            MsgDialog(QStringLiteral("System Default Telecine Setups cannot be deleted."), vbOKOnly + vbInformation,
                      QStringLiteral("Warning"));
            return;
        }
        // Cancel is the default button, so pressing Enter at once deletes nothing. Trimming
        // affects only the message; the deletion uses the name as stored.
        if (MsgDialog(QStringLiteral("WARNING:  Deleting a Telecine Setup may affect existing projects.\n\n"
                                     "Delete Telecine Setting:  ") +
                          vb::Trim(name) + QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) != vbOK)
            return;
        // The dependent rows go before the setup itself. If this step fails, the setup is still
        // listed and can be deleted again.
        DeleteSetupRows(name);
        DeleteAndMove(Setups());
        dbTelecine.Sync();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting Telecine Setup."), QString(), kModule,
                    QStringLiteral("DeleteTelecineSetup"), e);
        SkipOnError([&] { dbTelecine.Sync(); });
    }
}

bool frmTelecine::SaveTelecine(const bool& bAdd, const TelecineSetupFields& setup, const QString& rowsFrom) {
    try {
        StoreTelecineSetup(Setups(), bAdd, setup, rowsFrom);
        dbTelecine.Sync();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving Telecine."), QString(), kModule,
                    QStringLiteral("SaveTelecine"), e);
        // Guarded so that a second error here cannot escape after the first was reported; the
        // caller just gets false.
        SkipOnError([&] { dbTelecine.Sync(); });
        return false;
    }
}

void frmTelecine::SendTelecine(const TelecineSetupFields& setup) {
    SendTelecineSetup(setup);
}

frmTelecine* TelecineListWindow() {
    return Instance().get();
}

// Null both when the list is closed and when it is open without a setup window.
frmTelecineDetail* EditedTelecineSetup() {
    frmTelecine* list = TelecineListWindow();
    return list ? list->SetupWindow() : nullptr;
}

QVariant ListCurrentTelecineSetup() {
    // The list object exists before it has loaded its rows; until then the query below answers. An
    // open but empty list returns Null without querying.
    if (frmTelecine* list = TelecineListWindow(); list && list->Loaded()) return list->CurrentSetupName();
    dao::Recordset first = gdbUser.OpenRecordset(kSetupsSql, dao::dbOpenSnapshot, dao::dbReadOnly);
    const QVariant name = first.Eof() ? QVariant() : first["Name"];
    first.Close();
    return name;
}

void ShowTelecineSetups() {
    std::unique_ptr<frmTelecine>& list = Instance();
    if (list) return; // already open: its modal loop is running
    list = std::make_unique<frmTelecine>();
    // Runs on every way out, including an exception from Show. Without the reset, the check above
    // would refuse to open the list again.
    const auto release = qScopeGuard([&list] {
        if (list && list->Loaded()) list->UnloadForm();
        list.reset();
    });
    list->Show(controls::vbModal, &frmMDI());
}

void InstallTelecineWindows() {
    gTelecineSetupsWindow = [] { ShowTelecineSetups(); };
    // A pair of actions, open and close. The close action only unloads a loaded list; releasing
    // the object is left to ShowParameterList.
    gParametersWindow = {[] { ShowParameterList(); },
                         [] {
                             if (frmParam* list = ParameterListWindow(); list && list->Loaded()) list->UnloadForm();
                         }};
}

} // namespace strovel
