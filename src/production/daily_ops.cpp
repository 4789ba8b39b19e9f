/*
 * Carries out the operator's commands on the Daily Roll list: add, edit, delete, renumber and
 * reset for retransfer. Adding and editing go through the modal record dialog, which reports back
 * through gbDetailOK; the other commands ask first and then work on the recordset directly.
 * Commands that change records directly finish by syncing dbDaily so that the grid shows the
 * result, and focus goes back to the grid.
 */
#include "events/write_batch.h"
#include "foundation/errors.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/vb.h"
#include "production/daily_rules.h"
#include "production/daily_settings.h"
#include "production/frmproddetail.h"
#include "production/frmproduction.h"
#include "shell/main_window_controls.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kConfirmation = QStringLiteral("Confirmation");
// The second button, Cancel, is the default, so pressing Enter by reflex changes nothing.
constexpr int kAskOkCancel = vbOKCancel + vbQuestion + vbDefaultButton2;
} // namespace

// Opens the record dialog for a new record or the current one and returns once it is closed. Both
// flags are set before the dialog is built, and gbDetailOK starts false so that an earlier
// dialog's result cannot be taken for this one's. SaveDaily needs detail_, which exists only
// during this call.
void frmProduction::ShowDetail(bool add) {
    gbAddNew = add;
    gbDetailOK = false;
    detail_ = std::make_unique<frmProdDetail>(*this);
    // Unloads the form before destroying it, and does so even when Show throws, so detail_ never
    // outlives the call.
    const auto release = qScopeGuard([this] {
        SkipOnError([this] { detail_->UnloadForm(); });
        detail_.reset();
    });
    detail_->Show(controls::vbModal, &frmMDI());
}

void frmProduction::AddDailyRecord() {
    try {
        ShowDetail(true);
        // LastModified is the bookmark of the record just written, so the list lands on the new
        // record; after a cancelled dialog it stays where it was.
        if (gbDetailOK) dbDaily.SetBookmark(Daily().LastModified());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding Daily Roll record."), QString(), QString(), QString(), e);
    }
    FocusGrid();
}

void frmProduction::EditDailyRecord() {
    SkipOnError([this] {
        if (!HasCurrentRow(Daily())) return;
        ShowDetail(false);
    });
}

void frmProduction::DeleteDailyRecords() {
    dao::Recordset& rs = Daily();
    if (!rs.IsOpen() || (rs.Eof() && rs.Bof())) {
        MsgDialog(QStringLiteral("There are no records to delete"), vbExclamation, QStringLiteral("Warning"));
        return;
    }
    const auto focusGrid = qScopeGuard([this] { FocusGrid(); });
    try {
        const std::vector<dao::Bookmark> selected = tdgDaily.SelBookmarks();
        // With one row or none selected, the recordset's current record is the one named in the
        // question and deleted, not the selection's bookmark.
        if (selected.size() <= 1) {
            if (MsgDialog(QStringLiteral("Are you sure you want to delete Daily Roll record:  ") +
                              NzString(rs[QStringLiteral("Event Number")]).trimmed() + QStringLiteral(" ?"),
                          kAskOkCancel, kConfirmation) != vbOK)
                return;
            DeleteAndMove(rs);
            dbDaily.Sync();
            return;
        }
        if (MsgDialog(QStringLiteral("There are %1 records marked for deletion.\r\n\r\nAre you sure you want to delete "
                                     "these records ?")
                          .arg(selected.size()),
                      kAskOkCancel, kConfirmation) != vbOK)
            return;
        // The bookmarks were copied before the first deletion. Each pass sets its own position, so
        // a plain Delete is enough until the last record, where DeleteAndMove is used because no
        // further SetBookmark follows to leave the deleted record.
        for (size_t i = 0; i < selected.size(); ++i) {
            rs.SetBookmark(selected[i]);
            if (i + 1 < selected.size())
                rs.Delete();
            else
                DeleteAndMove(rs);
        }
        tdgDaily.SelBookmarksClear();
        dbDaily.Sync();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting Daily Roll record."), QString(), QString(), QString(), e);
        // Some records may already be gone when an error comes, so the list is synced here as
        // well.
        SkipOnError([this] { dbDaily.Sync(); });
    }
}

void frmProduction::RenumberDailyRecords() {
    dao::Recordset& rs = Daily();
    if (!rs.IsOpen() || (rs.Eof() && rs.Bof())) return;
    const auto focusGrid = qScopeGuard([this] { FocusGrid(); });
    const QString answer = Prompts().inputBox(
        QStringLiteral("Daily records currently shown in the list will be renumbered sequentially.\n\n\n"
                       "Enter starting value for renumbering:"),
        QStringLiteral("Renumber daily records?"), QStringLiteral("1"));
    // An empty answer, which is also what a cancelled box gives, ends quietly; RenumberStartValue
    // cannot tell it from a bad one.
    if (answer.isEmpty()) return;
    const std::optional<double> start = RenumberStartValue(answer);
    if (!start) {
        MsgDialog(QStringLiteral("Starting value for renumbering is invalid.  Renumbering cancelled."), vbExclamation,
                  QStringLiteral("Data Validation Error"));
        return;
    }
    dao::Recordset clone;
    try {
        // Converted inside the try, so a start value too large for the conversion is reported
        // before any record is touched.
        int value = vb::CInt(*start);
        clone = rs.Clone();
        // Numbers follow the recordset's current order: a start of 10 over three records gives 10,
        // 11 and 12. Walking a clone leaves the grid's current record alone.
        for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext()) {
            clone.Edit();
            clone.SetField(QStringLiteral("Event Number"), value);
            clone.Update();
            ++value;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error renumbering events.  Renumbering cancelled."), QString(), QString(),
                    QString(), e);
    }
    // The clone may never have been opened if the conversion failed, so an error from closing it
    // is ignored.
    SkipOnError([&] { clone.Close(); });
    SkipOnError([this] { dbDaily.Sync(); });
}

void frmProduction::btnRedo_Click() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    dao::Recordset& rs = Daily();
    if (!rs.IsOpen() || (rs.Eof() && rs.Bof())) return;
    if (MsgDialog(QStringLiteral("Reset Daily Roll for retransfer?"), kAskOkCancel, kConfirmation) != vbOK) return;
    SkipOnError([this] { TrySetFocus(tdgDaily); });
    try {
        // The flag is set again before every move and every write in this loop, so neither depends
        // on it still being set from the step before.
        SkipNextReposition = true;
        dbDaily.MoveFirst();
        // The move goes through dbDaily while the end test and the edit use rs; the loop relies on
        // both sharing one position.
        while (!rs.Eof()) {
            rs.Edit();
            rs.SetField(QStringLiteral("Done"), false);
            SkipNextReposition = true;
            rs.Update();
            SkipNextReposition = true;
            dbDaily.MoveNext();
            // Window events are handled between records, so other handlers can run while the reset
            // is under way.
            PumpEvents();
        }
    } catch (const std::exception& e) {
        // The reset stops at the record that could not be written; the records before it are reset.
        CancelEdit(rs);
        ReportError(QStringLiteral("Error resetting the Daily Roll for retransfer."), QString(), QString(), QString(),
                    e);
    }
    // Cleared after success and failure alike, and before the MoveFirst below, so that later moves
    // are not skipped.
    SkipNextReposition = false;
    SkipOnError([this] {
        tdgDaily.SelBookmarksClear();
        dbDaily.MoveFirst();
        dbDaily.Sync();
    });
    FocusGrid();
}

} // namespace strovel
