/*
 * Edits one VT roll in a modal dialog on behalf of the list window, which supplies the recordset
 * and the save. gbAddNew, set by the caller beforehand, decides whether loading proposes a new
 * roll or shows the current row, and whether OK stores the data itself. The result goes back
 * through Tag, "1" for accepted and "2" for cancelled or failed. Closing only hides the form, so
 * the list can still read the boxes until it releases the editor.
 */
#include "events/frmvtrolldetail.h"
#include "events/event_steps.h"

#include "events/frmvtroll.h"
#include "foundation/date_box.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "users/list_rows.h"
#include "users/users.h"

#include <QDate>
#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {} // namespace

frmVTRollDetail::frmVTRollDetail(frmVTRoll& list)
    : Form(QStringLiteral("frmVTRollDetail"), controls::FormKind::Dialog), list_(list) {
    lblVTRoll.SetCaption(QStringLiteral("VT Roll:"));
    lblDescription.SetCaption(QStringLiteral("Description:"));
    lblTransferDate.SetCaption(QStringLiteral("Transfer Date:"));
    lblUserID.SetCaption(QStringLiteral("User ID:"));
    // Matches the 8 characters VTRollName keeps, so a typed name is not cut when stored.
    txtVTRoll.SetMaxLength(8);
    txtDescription.SetMaxLength(40);
    txtTransferDate.SetMaxLength(20);
    txtUserID.SetMaxLength(8);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnOK.SetEnabled(false);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    Load = [this] { Form_Load(); };
    // OK needs something other than blanks, since a blank name would be stored as eight blanks.
    txtVTRoll.Change = [this] { btnOK.SetEnabled(!txtVTRoll.Text().trimmed().isEmpty()); };
    // The handler copies the pointer; a reference to the loop variable would dangle once the loop
    // ends.
    for (controls::TextBox* box : {&txtVTRoll, &txtDescription, &txtTransferDate, &txtUserID})
        box->GotFocus = [box] { SelectAllText(*box); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] {
        SetTag(QStringLiteral("2"));
        Hide();
    };
}

void frmVTRollDetail::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        if (gbAddNew) {
            SetCaption(QStringLiteral("Add VT Roll"));
            ProposeVTRoll();
        } else {
            SetCaption(QStringLiteral("Edit VT Roll"));
            LoadVTRollFields();
        }
        if (MainWindowForm()) CenterForm(*this);
        // The editor follows its window: a read-only window's editor only shows.
        if (list_.ReadOnly()) {
            SetCaption(Caption() + QStringLiteral(" (Read Only)"));
            for (controls::TextBox* box : {&txtVTRoll, &txtDescription, &txtTransferDate, &txtUserID})
                box->SetEnabled(false);
        }
    } catch (const std::exception& e) {
        // Restored before the message so that it does not appear under the hourglass; the guard
        // would act only on leaving.
        RestoreNormalPointer();
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), QString(), QString(), e);
    }
}

// Each box is filled on its own, so a field that cannot be read leaves the others filled.
void frmVTRollDetail::LoadVTRollFields() {
    const dao::Recordset& rs = list_.Rolls();
    SkipOnError([&] { txtVTRoll.SetText(NzString(rs["VT Roll"])); });
    SkipOnError([&] { txtDescription.SetText(NzString(rs["Description"])); });
    SkipOnError(
        [&] { txtTransferDate.SetText(rs["Transfer Date"].isNull() ? QString() : DateToText(rs["Transfer Date"])); });
    SkipOnError([&] { txtUserID.SetText(NzString(rs["User ID"])); });
}

void frmVTRollDetail::ProposeVTRoll() {
    SkipOnError([&] {
        // Moving in a clone leaves the list's current row where it is. With no rolls MoveLast
        // fails, the box stays empty and the next step proposes "1", with the description "VT Roll
        // 1".
        dao::Recordset clone = list_.Rolls().Clone();
        clone.MoveLast();
        txtVTRoll.SetText(IncrementName(NzString(clone["VT Roll"]), 8));
    });
    if (txtVTRoll.Text().isEmpty()) txtVTRoll.SetText(QStringLiteral("1"));
    txtDescription.SetText(QStringLiteral("VT Roll ") + txtVTRoll.Text().trimmed());
    txtUserID.SetText(gsUserID);
    SkipOnError([&] { txtTransferDate.SetText(DateToText(QDate::currentDate())); });
}

void frmVTRollDetail::btnOK_Click() {
    try {
        // In a read-only window OK acts like Cancel, so nothing is stored.
        if (list_.ReadOnly()) {
            SetTag(QStringLiteral("2"));
            Hide();
            return;
        }
        // A Transfer Date that is no date is refused with the editor open, what was typed and the stored date kept.
        if (!DateBoxTaken(txtTransferDate)) return;
        // Editing saves here; a failed save keeps the editor open with what was typed.
        if (!gbAddNew && !list_.SaveVTRoll(false)) return;
        // For an edit the row is already stored here. For an add nothing is stored yet: AddVTRoll
        // sees this Tag and saves, showing the editor again if that is refused.
        SetTag(QStringLiteral("1"));
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving."), QString(), QString(), QString(), e);
        // Closing as cancelled keeps AddVTRoll from storing the boxes after an unexpected error.
        SetTag(QStringLiteral("2"));
        Hide();
    }
}

} // namespace strovel
