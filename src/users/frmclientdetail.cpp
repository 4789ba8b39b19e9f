/*
 * Holds one client's fields in boxes and leaves every write to the list window. Form_Load fills
 * the boxes from the list's current row, or for a new client sets only the configuration. OK
 * checks the name first; when editing it then saves through the list, and for a new client it only
 * sets result and leaves the save to the list. The dialog hides instead of unloading itself, so
 * the list can still read the boxes afterwards.
 */
#include "users/frmclientdetail.h"

#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "users/editor_rules.h"
#include "users/frmclient.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmClientDetail");
} // namespace

frmClientDetail::frmClientDetail(frmClient& list) : Form(kModule, controls::FormKind::Dialog), list_(list) {
    SetCaption(QStringLiteral("Client Details"));
    SetWidth(6000);
    SetHeight(6400);
    // Pairs each label with its caption; the references make the loop act on the form's own
    // labels, not on copies.
    const struct {
        controls::Label& label;
        const char* caption;
    } labels[] = {{lblName, "Client Name:"}, {lblConfigName, "Default Configuration:"},
                  {lblContact, "Contact:"},  {lblAddress, "Address:"},
                  {lblPhone, "Phone:"},      {lblFax, "Fax:"},
                  {lblComments, "Comments:"}};
    for (const auto& l : labels)
        l.label.SetCaption(QString::fromLatin1(l.caption));
    txtName.SetMaxLength(40);
    cmbConfigName.SetStyle(controls::vbComboDropdownList);
    txtContact.SetMaxLength(30);
    txtAddress.SetMaxLength(255);
    txtAddress.SetMultiLine(true);
    txtPhone.SetMaxLength(20);
    txtFax.SetMaxLength(20);
    txtComments.SetMaxLength(255);
    txtComments.SetMultiLine(true);
    btnOK.SetCaption(QStringLiteral("OK"));
    // Stays disabled until the Change handler of the name box finds more than blanks in it.
    btnOK.SetEnabled(false);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    // Without this, clicking Cancel would first validate the name box, and a name with an
    // apostrophe would keep the user from leaving.
    btnCancel.SetCausesValidation(false);

    // The handler captures the pointer by value, because the loop variable is gone by the time a
    // box gets the focus.
    for (controls::TextBox* box : {&txtName, &txtContact, &txtAddress, &txtPhone, &txtFax, &txtComments})
        box->GotFocus = [box] { SelectAllText(*box); };
    Load = [this] { Form_Load(); };
    txtName.Change = [this] { btnOK.SetEnabled(!txtName.Text().trimmed().isEmpty()); };
    // Leaving the name box with an apostrophe in it says so and keeps the focus there.
    txtName.Validate = [this](bool& cancel) {
        if (RefuseApostrophe()) cancel = true;
    };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
}

void frmClientDetail::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QString());
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        // The combo is filled before anything is selected, because SelectConfiguration searches
        // its entries.
        LoadCombo(list_.UserDb(), cmbConfigName, QStringLiteral("Configurations"), QStringLiteral("Name"),
                  QStringLiteral("Name"));
        // Comes before the client's own configuration is selected, so that the later choice
        // replaces this one.
        SelectListIndex(cmbConfigName, 0);
        dao::Recordset& rs = list_.Clients();
        if (gbAddNew) {
            SetCaption(QStringLiteral("Add Client"));
            // A new client starts with the configuration of the client selected in the list; the
            // first client of an empty list keeps the first configuration.
            if (HasCurrentRow(rs)) SelectConfiguration(rs["Config Name"].toString());
        } else {
            SetCaption(QStringLiteral("Edit Client"));
            txtName.SetText(rs["Name"].toString());
            txtContact.SetText(rs["Contact"].toString());
            txtAddress.SetText(rs["Address"].toString());
            txtPhone.SetText(rs["Phone"].toString());
            txtFax.SetText(rs["Fax"].toString());
            txtComments.SetText(rs["Comments"].toString());
            SelectConfiguration(rs["Config Name"].toString());
        }
        CenterOverForm(*this, list_);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), QString(), QString(), e);
    }
}

void frmClientDetail::SelectConfiguration(const QString& name) {
    SelectListIndex(cmbConfigName, FindListIndex(cmbConfigName, name));
}

// Shared by the name box's Validate handler and by OK, so both apply the same rule with the same
// message.
bool frmClientDetail::RefuseApostrophe() {
    if (!ClientNameHasApostrophe(txtName.Text())) return false;
    MsgDialog(QStringLiteral("Client name may not contain apostrophe characters."), vbExclamation,
              QStringLiteral("Data Validation Error"));
    return true;
}

void frmClientDetail::btnOK_Click() {
    LogInfo(kModule, QStringLiteral("btnOK"), QString());
    try {
        // The name is checked here too: OK can be pressed without the name box losing the focus.
        if (RefuseApostrophe()) {
            TrySetFocus(txtName);
            return;
        }
        // A failed save keeps the editor open with what was typed (the list has reported the error).
        if (!gbAddNew && !list_.SaveClient(false)) return;
        // When editing, this is reached only after SaveClient returned true; when adding, "1"
        // tells the list to do the save.
        result = QStringLiteral("1");
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving."), QString(), QString(), QString(), e);
        // An exception ends the dialog like a cancel, so the list's add loop stops instead of
        // saving.
        result = QStringLiteral("2");
        Hide();
    }
}

void frmClientDetail::btnCancel_Click() {
    LogInfo(kModule, QStringLiteral("btnCancel"), QString());
    // For a new client, "2" ends the list's add loop without a save.
    result = QStringLiteral("2");
    Hide();
}

} // namespace strovel
