/*
 * Runs the user list: it shows the Users table in a grid, opens the modal editor for adding and
 * editing, and stores what the editor holds. gbAddNew is set before the editor opens and decides
 * who calls SaveUser: this window once the editor has hidden with result "1", or the editor's own
 * OK for an existing user. SaveUser takes texts from the boxes, but permission and passwordChanges
 * from fields that the editor's OK fills, so OK has to run first.
 */
#include "users/frmsecurity.h"

#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "users/event_permissions.h"
#include "users/frmsecuritydetail.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/password.h"
#include "users/user_id.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmSecurity");
const QString kPositionKey = QStringLiteral("SecurityPosition");
const QString kGridKey = QStringLiteral("SecurityGrid");
} // namespace

frmSecurity::frmSecurity(dao::Workspace workspace, dao::Database userDb)
    : Form(kModule), ws_(std::move(workspace)), userDb_(std::move(userDb)) {
    SetCaption(QStringLiteral("Security - Users"));
    SetWidth(5400);
    SetHeight(4200);
    SetKeyPreview(true);
    SetUpListWindow(
        *this, pnlTools, tbrTools, btnEdit, dbUsers, tdgUsers,
        {{QStringLiteral("User ID"), QStringLiteral("User ID")}, {QStringLiteral("Name"), QStringLiteral("Name")}},
        {[this] { AddRecord(); }, [this] { DeleteRecord(); }, [this] { EditRecord(); }});
    // Wide enough for a full name such as "System Administrator".
    tdgUsers.Columns(1).SetWidth(2880);

    Load = [this] { Form_Load(); };
    // Saves under the same keys that Form_Load restores from.
    Unload = [this](bool&) { SaveListLayout(*this, tdgUsers, kGridKey, kPositionKey); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
}

// Placed where the editor's full type is known, which unique_ptr needs to delete it.
frmSecurity::~frmSecurity() = default;

void frmSecurity::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    // The query asks for no order, so the sequence of the rows is up to the database.
    dbUsers.SetRecordset(userDb_.OpenRecordset(QStringLiteral("SELECT * FROM [Users]"), dao::dbOpenDynaset));
    CenterForm(*this);
    RestoreListLayout(*this, tdgUsers, kGridKey, kPositionKey);
}

void frmSecurity::Form_KeyPress(int16_t& keyAscii) {
    // Copied before the code is zeroed, so the tests below still see the typed key.
    const int16_t key = keyAscii;
    // Every typed character is taken here; none reaches the grid.
    keyAscii = 0;
    if (key == '+')
        AddRecord();
    else if (key == '-')
        DeleteRecord();
}

void frmSecurity::ShowDetail() {
    // Created for the first showing and reused on a retry, which keeps the typed text.
    if (!detail_) detail_ = std::make_unique<frmSecurityDetail>(*this);
    detail_->Show(controls::vbModal, this);
}

void frmSecurity::AddRecord() {
    try {
        gbAddNew = true;
        // A failed save shows the editor again with what was typed, until it is saved or cancelled.
        for (;;) {
            ShowDetail();
            if (detail_->result != QLatin1String("1")) break;
            if (SaveUser(true)) {
                // Makes the row just written the current one, so the list stands on the new user.
                dbUsers.SetBookmark(Users().LastModified());
                break;
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding User."), QString(), QString(), QString(), e);
    }
    if (detail_) detail_->UnloadForm();
    // Dropping the editor here makes the next Add or Edit start from a fresh object.
    detail_.reset();
    TrySetFocus(tdgUsers);
}

void frmSecurity::DeleteRecord() {
    // Whatever the outcome, the grid has the focus afterwards.
    const auto focusGrid = qScopeGuard([this] { TrySetFocus(tdgUsers); });
    try {
        const QString id = Users()["User ID"].toString().trimmed();
        // The ID is trimmed and compared without case, so "Admin " is refused just like "ADMIN".
        if (id.compare(gsADMIN_USER_ID, Qt::CaseInsensitive) == 0) {
            MsgDialog(QStringLiteral("Cannot delete System Administrator user:  ADMIN"), vbExclamation);
            return;
        }
        // Cancel is the default button, so Enter alone deletes nobody.
        if (MsgDialog(QStringLiteral("Delete User:  ") + id + QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) != vbOK)
            return;
        DeleteAndMove(Users());
        dbUsers.Sync();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting user."), QString(), QString(), QString(), e);
    }
}

void frmSecurity::EditRecord() {
    if (!HasCurrentRow(Users())) return;
    gbAddNew = false;
    // OK in the editor calls SaveUser(false) itself, so nothing is left to save once it hides.
    ShowDetail();
    detail_->UnloadForm();
    detail_.reset();
}

bool frmSecurity::SaveUser(bool add) {
    const frmSecurityDetail& editor = *detail_;
    // Remembered before AddNew or Edit touches the recordset, for AbandonSave in the catch block.
    const ShownRow shown = RememberRow(ws_, Users());
    try {
        const QString id = NormaliseUserID(editor.txtUserID.Text());
        // The ID names the user's INI file: never store one that could leave the program folder.
        if (!IsValidUserID(id)) throw StrovelError(5, QStringLiteral("Invalid user ID \"%1\".").arg(id), kModule);
        ws_.BeginTrans();
        if (add)
            Users().AddNew();
        else
            Users().Edit();
        Users().SetField(QStringLiteral("User ID"), id);
        // Without a change the stored hash is kept. That fits only an unchanged ID, which holds
        // because the editor refuses a changed ID without a new password.
        if (editor.passwordChanges)
            Users().SetField(QStringLiteral("Password"), HashPassword(id, editor.txtNewPassword.Text()));
        Users().SetField(QStringLiteral("Name"), editor.txtName.Text());
        Users().SetField(QStringLiteral("Permission"), editor.permission);
        Users().Update();
        dbUsers.Sync();
        ws_.CommitTrans();
        // Saving one's own record takes effect at once, but only after the commit, so a failed
        // save leaves the session's permissions alone.
        if (id == gsUserID) {
            glPermission = editor.permission;
            ApplyEventPermissions();
        }
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving user."), QString(), QString(), QString(), e);
        AbandonSave(ws_, Users(), shown);
        dbUsers.Sync();
        // False makes AddRecord show the editor again, or keeps the editor open when its own OK
        // made the call.
        return false;
    }
}

} // namespace strovel
