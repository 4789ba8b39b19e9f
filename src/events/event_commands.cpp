// The event log's commands: add, edit, delete, renumber and grab.
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "events/write_batch.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "users/list_rows.h"
#include "users/users.h"

#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {
const QString kDataValidation = QStringLiteral("Data Validation Error");
} // namespace

// Runs the editor modally, so the code after Show sees the result the editor left in gbDetailOK.
// The two checks return before detail_ is touched.
void frmEvents::AddEvent() {
    try {
        // A list with a single entry is still treated as having no VT Roll; adding needs at least
        // two entries.
        if (cmbVTRoll.ListCount() <= 1) {
            MsgDialog(QStringLiteral("You must Create a VT Roll before you can add events"), vbExclamation,
                      kDataValidation);
            return;
        }
        if (tdgEvents.SelBookmarks().size() > 1) {
            MsgDialog(QStringLiteral("You can not add events when more than one event record is selected"),
                      vbExclamation, kDataValidation);
            return;
        }
        // Both flags are set before the editor is built. Clearing gbDetailOK matters because a
        // value left from an earlier edit would otherwise move the grid to LastModified after a
        // cancelled add.
        gbAddNew = true;
        gbDetailOK = false;
        detail_ = std::make_unique<frmEventDetail>(*this);
        detail_->Show(controls::vbModal, this);
        if (gbDetailOK) dbEvents.SetBookmark(Events().LastModified());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding event."), QString(), QString(), QString(), e);
    }
    // Placed after the catch so that the editor is released whether it closed normally or threw.
    // The Loaded test skips the unload when the form is already gone.
    if (detail_ && detail_->Loaded()) detail_->UnloadForm();
    detail_.reset();
}

void frmEvents::EditEvent() {
    try {
        // Returns only when there is no current row and the recordset is at both ends, that is,
        // empty. A list that has rows still opens the editor.
        if (!HasCurrentRow(Events()) && Events().Eof() && Events().Bof()) return;
        gbAddNew = false;
        gbDetailOK = false;
        detail_ = std::make_unique<frmEventDetail>(*this);
        detail_->Show(controls::vbModal, this);
    } catch (const std::exception&) {
    }
    if (detail_ && detail_->Loaded()) detail_->UnloadForm();
    detail_.reset();
    FocusGrid();
}

// With none or one row selected, the recordset's current row is deleted; with two or more, the
// selected bookmarks are. Cancel is the default button in both questions.
void frmEvents::DeleteEvents() {
    dao::Recordset& rs = Events();
    try {
        if (rs.Eof() && rs.Bof()) {
            MsgDialog(QStringLiteral("There are no events to delete"), vbExclamation, QStringLiteral("Warning"));
            return;
        }
        const auto& selected = tdgEvents.SelBookmarks();
        const int flags = vbOKCancel + vbQuestion + vbDefaultButton2;
        if (selected.size() <= 1) {
            if (MsgDialog(QStringLiteral("Are you sure you want to delete event #: ") + NzString(rs["Event Number"]) +
                              QStringLiteral(" ?"),
                          flags, QStringLiteral("Confirmation")) == vbOK) {
                DeleteAndMove(rs);
                dbEvents.Sync();
            }
        } else {
            const int count = int(selected.size());
            if (MsgDialog(QStringLiteral("There are %1 events marked for deletion.\r\n\r\n"
                                         "Are you sure you want to delete these events ?")
                              .arg(count),
                          flags, QStringLiteral("Confirmation")) == vbOK) {
                // A copy, so that the loop walks a fixed list whatever the deletions do to the
                // grid's selection.
                const std::vector<dao::Bookmark> rows = selected;
                for (int i = 0; i < count; ++i) {
                    rs.SetBookmark(rows[i]);
                    rs.Delete();
                }
                // Removing entry 0 until none is left avoids indexes that shift as the selection
                // shrinks.
                while (!tdgEvents.SelBookmarks().empty())
                    tdgEvents.SelBookmarksRemove(0);
                // After a Delete the current row is the deleted one, so step off it. If the last
                // of 5 rows was deleted, MoveNext reaches Eof and MoveLast goes to the new last
                // row; with no rows left, MoveLast is skipped because it would raise an error.
                rs.MoveNext();
                if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
                dbEvents.Sync();
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting event."), QString(), QString(), QString(), e);
        // Some rows may already be gone when a later one fails, so the grid is brought up to date
        // here too.
        dbEvents.Sync();
    }
    FocusGrid();
}

void frmEvents::RenumberEvents() {
    dao::Recordset& rs = Events();
    if (rs.Eof() && rs.Bof()) return;
    const QString answer =
        Prompts().inputBox(QStringLiteral("Events currently shown in the list will be renumbered sequentially.\n\n\n"
                                          "Enter starting value for renumbering:"),
                           QStringLiteral("Renumber events?"), QStringLiteral("1"));
    const double value = Val(answer);
    // Val gives 0 both for "0" and for text without a number, so the text itself decides. "0"
    // starts at 0, "abc" and "0.0" are refused with a message, and an empty answer ends quietly.
    if (value == 0 && answer.trimmed() != QLatin1String("0")) {
        if (!answer.trimmed().isEmpty())
            MsgDialog(QStringLiteral("Starting value for renumbering is invalid.  Renumbering cancelled."),
                      vbExclamation, kDataValidation);
        return;
    }
    // Created after the early returns, so a cancelled question does not refresh the grid, while
    // both a finished and a failed renumbering do.
    const auto finish = qScopeGuard([this] {
        dbEvents.Sync();
        FocusGrid();
    });
    // Declared outside the try so that the catch can cancel an edit left open on it.
    dao::Recordset clone;
    try {
        // Counted wider than the column: a number past its 32-bit range raises "Overflow" (CLng) and
        // ends the walk with its report, instead of wrapping round to negative numbers.
        int64_t number = CLng(value);
        // The clone has its own current row, so walking it does not move the row selected in the
        // list.
        clone = rs.Clone();
        WriteBatch batch(gwsMain);
        for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext()) {
            // Converted before Edit, so an overflow leaves no edit open on that row. Starting at
            // 2147483647, the first row gets that number and the second raises the error.
            const int32_t stored = CLng(double(number));
            batch.BeforeRow();
            clone.Edit();
            clone.SetField(QStringLiteral("Event Number"), stored);
            clone.Update();
            batch.AfterRow();
            ++number;
        }
        batch.Finish();
    } catch (const std::exception& e) {
        // By now batch has been destroyed, since it lives inside the try; its cleanup therefore
        // runs before the edit is cancelled and the error reported.
        CancelEdit(clone);
        ReportError(QStringLiteral("Error renumbering events.  Renumbering cancelled."), QString(), QString(),
                    QString(), e);
    }
}

void frmEvents::Grab() {
    SendMessageBytesNoACK(1, 5, 0x74, QStringLiteral("Grab Frame for DLO"), 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace strovel
