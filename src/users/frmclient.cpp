/*
 * Runs the client list window: it shows the Clients table in a grid and lets the user add, delete
 * and edit rows. Adding and editing both open the modal editor, which reads gbAddNew to tell them
 * apart, so the flag is set before the editor is shown. When adding, this window calls SaveClient
 * after the editor has hidden with result "1"; when editing, the editor's OK calls SaveClient
 * while it is still open. SaveClient reads the boxes straight from detail_, so the editor object
 * has to live until the save is over.
 */
#include "users/frmclient.h"

#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/prompts.h"
#include "users/frmclientdetail.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmClient");
// Loading and unloading use the same two keys, so a layout saved here is the one looked up next
// time.
const QString kPositionKey = QStringLiteral("ClientPosition");
const QString kGridKey = QStringLiteral("ClientGrid");
} // namespace

// Only sets the window up and connects its handlers; the rows are opened later, in Form_Load.
frmClient::frmClient(dao::Workspace workspace, dao::Database userDb)
    : Form(kModule), ws_(std::move(workspace)), userDb_(std::move(userDb)) {
    SetCaption(QStringLiteral("Clients"));
    SetWidth(7800);
    SetHeight(4800);
    SetKeyPreview(true);
    SetUpListWindow(*this, pnlTools, tbrTools, btnEdit, dbClients, tdgClients,
                    {{QStringLiteral("Name"), QStringLiteral("Name")},
                     {QStringLiteral("Contact"), QStringLiteral("Contact")},
                     {QStringLiteral("Phone"), QStringLiteral("Phone")},
                     {QStringLiteral("Fax"), QStringLiteral("Fax")},
                     {QStringLiteral("Default Configuration"), QStringLiteral("Config Name")}},
                    {[this] { AddRecord(); }, [this] { DeleteRecord(); }, [this] { EditRecord(); }});

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
}

// Defined here because unique_ptr needs the full editor type to delete it, and the header only
// forward-declares that type.
frmClient::~frmClient() = default;

void frmClient::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    ShowHourglass();
    // The guard restores the pointer on every way out, including an exception from OpenRecordset.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    dbClients.SetRecordset(
        userDb_.OpenRecordset(QStringLiteral("Select * from Clients Order by Name"), dao::dbOpenDynaset));
    CenterForm(*this);
    RestoreListLayout(*this, tdgClients, kGridKey, kPositionKey);
}

void frmClient::Form_Unload() {
    LogInfo(kModule, QStringLiteral("Form_UnLoad"), QStringLiteral("UnLoading"));
    SaveListLayout(*this, tdgClients, kGridKey, kPositionKey);
}

void frmClient::Form_KeyPress(int16_t& keyAscii) {
    // Only "+" and "-" are the window's; other characters reach the grid.
    if (keyAscii == '+') {
        // Zeroing the code swallows the key, so the grid does not receive it as well.
        keyAscii = 0;
        AddRecord();
    } else if (keyAscii == '-') {
        keyAscii = 0;
        DeleteRecord();
    }
}

void frmClient::ShowDetail() {
    // An existing editor is reused, so after a failed save the same object comes back with its
    // typed text.
    if (!detail_) detail_ = std::make_unique<frmClientDetail>(*this);
    detail_->Show(controls::vbModal, this);
}

void frmClient::AddRecord() {
    LogInfo(kModule, QStringLiteral("AddRecord"), QString());
    try {
        ShowHourglass();
        const auto normalPointer = qScopeGuard(RestoreNormalPointer);
        gbAddNew = true;
        // A failed save shows the editor again with what was typed, until it is saved or cancelled.
        for (;;) {
            ShowDetail();
            if (detail_->result != QLatin1String("1")) break;
            if (SaveClient(true)) {
                // LastModified marks the row just written; moving there makes the new client the
                // current one.
                dbClients.SetBookmark(Clients().LastModified());
                break;
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding client."), QString(), QString(), QString(), e);
        LogError(kModule, QStringLiteral("AddRecord"), QStringLiteral("Error adding client."));
    }
    // Runs after a save, a cancel and an exception alike; detail_ is null here if constructing the
    // editor threw.
    if (detail_) detail_->UnloadForm();
    detail_.reset();
    TrySetFocus(tdgClients);
}

void frmClient::DeleteRecord() {
    // Whatever the outcome, the grid has the focus afterwards.
    const auto focusGrid = qScopeGuard([this] { TrySetFocus(tdgClients); });
    try {
        // Tested before the name is read below, since an empty list has no current row to read.
        if (Clients().RecordCount() == 0) {
            MsgDialog(QStringLiteral("There are no clients to delete"), vbExclamation, QStringLiteral("Warning"));
            return;
        }
        // Cancel is the default button, so pressing Enter alone does not delete.
        if (MsgDialog(QStringLiteral("Delete Client:  ") + Clients()["Name"].toString().trimmed() +
                          QStringLiteral(" ?"),
                      vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) != vbOK)
            return;
        DeleteAndMove(Clients());
        dbClients.Sync();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting client."), QString(), QString(), QString(), e);
    }
}

void frmClient::EditRecord() {
    LogInfo(kModule, QStringLiteral("EditRecord"), QString());
    if (!HasCurrentRow(Clients())) return;
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    gbAddNew = false;
    // No save follows this call: by the time the editor hides after OK, it has already stored the
    // row.
    ShowDetail();
    detail_->UnloadForm();
    detail_.reset();
}

bool frmClient::SaveClient(bool add) {
    LogInfo(kModule, QStringLiteral("SaveClient"), QString());
    const frmClientDetail& editor = *detail_;
    // Taken before AddNew or Edit, so that the catch block can pass AbandonSave the row shown
    // beforehand.
    const ShownRow shown = RememberRow(ws_, Clients());
    try {
        ws_.BeginTrans();
        if (add)
            Clients().AddNew();
        else
            Clients().Edit();
        Clients().SetField(QStringLiteral("Name"), editor.txtName.Text());
        Clients().SetField(QStringLiteral("Contact"), editor.txtContact.Text());
        Clients().SetField(QStringLiteral("Address"), editor.txtAddress.Text());
        Clients().SetField(QStringLiteral("Phone"), editor.txtPhone.Text());
        Clients().SetField(QStringLiteral("Fax"), editor.txtFax.Text());
        Clients().SetField(QStringLiteral("Comments"), editor.txtComments.Text());
        // A combo without a selection has a ListIndex below 0 and is stored as an empty name.
        Clients().SetField(QStringLiteral("Config Name"),
                           editor.cmbConfigName.ListIndex() < 0 ? QString() : editor.cmbConfigName.Text());
        Clients().Update();
        dbClients.Sync();
        // Committing comes last, so an exception from any field, Update or Sync reaches the catch
        // block before anything is committed.
        ws_.CommitTrans();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving client."), QString(), QString(), QString(), e);
        LogError(kModule, QStringLiteral("SaveClient"), QStringLiteral("Unexpected error saving client."));
        AbandonSave(ws_, Clients(), shown);
        dbClients.Sync();
        return false;
    }
}

} // namespace strovel
