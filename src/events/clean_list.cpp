// Cleaning a roll's events of gaps and overlaps in video time code, and removing its comments.
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmcleanlist.h"
#include "events/frmevents.h"
#include "events/write_batch.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/timecode.h"
#include "platform/vb.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {
const QString kDataValidation = QStringLiteral("Data Validation Error");

// The kind, "gap" or "overlap", replaces every %1 in the text, so "%1s" becomes its plural.
// Returns the button pressed, which CleanList keeps as its standing answer.
int AskFinding(const QString& kind) {
    return MsgDialog(QStringLiteral("Video Time Code %1 detected.\r\n"
                                    "Strovel will recalculate Video Out point to eliminate the %1\r\n"
                                    "Press 'Yes' to automatically remove all %1s\r\n"
                                    "Press 'No' to only remove this %1\r\n"
                                    "Press 'Cancel' to abort the list cleaning")
                         .arg(kind),
                     vbYesNoCancel + vbQuestion, kDataValidation);
}
} // namespace

// Compares each event's Out with the In of the event after it, using two cursors on the same rows,
// and trims the earlier event where they differ in a way the options cover. This relies on the
// list being in ascending time code order, so the sort is set and the list refreshed before the
// recordset is fetched.
void frmEvents::CleanList() {
    if (cmbVTRoll.ListIndex() < 1) {
        MsgDialog(QStringLiteral("You must choose a VT Roll before you can begin cleaning a VTRoll event list."),
                  vbExclamation);
        UserActivate();
        TrySetFocus(cmbVTRoll);
        return;
    }
    iEventOrderColumn = 4;
    bEventOrderAscending = true;
    RefreshEventList();
    const CleanListOptions options = cleanList_ ? cleanList_->Options() : CleanListOptions{};
    // Starting at vbYes trims without asking. Starting at vbNo asks at each finding until the user
    // presses Yes, which then holds for the rest of the walk.
    int answer = options.notify ? vbNo : vbYes;
    const QString roll = cmbVTRoll.Text().trimmed();
    dao::Recordset& rs = Events();
    const long count = rs.Eof() && rs.Bof() ? 0 : rs.RecordCount();
    // With fewer than two events there is no pair to compare, and the second cursor would have no
    // row to start on.
    if (count < 2) {
        MsgDialog((count == 1 ? QStringLiteral("There is only one event in VT Roll ")
                              : QStringLiteral("There are no events in VT Roll ")) +
                      roll,
                  vbInformation);
        return;
    }
    const int16_t rate = CurrentEventConfiguration(giCurrentDevice).videoFrameRate;
    walkGauges_.emplace();
    // The guard clears the gauges however the function is left, including by an exception, so they
    // last for this walk only.
    const auto forgetGauges = qScopeGuard([this] { walkGauges_.reset(); });
    try {
        WriteBatch batch(gwsMain);
        rs.MoveFirst();
        // The clone shares the rows but has its own position and starts without a current row, so
        // it is placed on the first event and then moved one ahead.
        dao::Recordset next = rs.Clone();
        next.MoveFirst();
        next.MoveNext();
        // Trims the current event so that its Out meets the next event's In; false when cancelled.
        auto trim = [&](const QString& kind) {
            if (answer != vbYes) answer = AskFinding(kind);
            if (answer == vbCancel) return false;
            const bool drop = CBool(rs["Video TC Drop"]);
            // The new length runs from In to In and does not depend on the old Out: at 25 frames
            // without drop, 01:00:00:00 and 01:00:10:00 give 250 frames, whether Out was a second
            // early or two seconds late. The current event's drop setting is applied to both
            // codes.
            const int32_t duration = TimeCodeToFrames(next["Video TC In"].toString(), rate, drop) -
                                     TimeCodeToFrames(rs["Video TC In"].toString(), rate, drop);
            batch.BeforeRow();
            TrimEvent(duration);
            batch.AfterRow();
            return true;
        };
        while (!next.Eof()) {
            const QVariant out = rs["Video TC Out"];
            const QVariant nextIn = next["Video TC In"];
            // A pair with a missing time code is passed over, and the walk goes on with the next
            // one.
            if (!out.isNull() && !nextIn.isNull()) {
                // The codes are compared as text, which follows time order only while both have
                // the same zero-padded layout.
                if (options.gaps && out.toString() < nextIn.toString() && !trim(QStringLiteral("gap"))) break;
                if (answer == vbCancel) break;
                // Out is read afresh here, because closing a gap just above may have changed it
                // since it was stored in out.
                if (options.overlaps && rs["Video TC Out"].toString() > nextIn.toString() &&
                    !trim(QStringLiteral("overlap")))
                    break;
            }
            // Both cursors move together to stay one row apart. The loop ends with rs on the last
            // event, whose Out is left alone.
            rs.MoveNext();
            next.MoveNext();
        }
        // Also reached after Cancel, which only breaks the loop, so the batch is finished as after
        // a full walk and only the closing message is left out.
        batch.Finish();
    } catch (const std::exception& e) {
        // The events trimmed so far stay trimmed; the walk ends.
        ReportError(QStringLiteral("Error cleaning event list."), QString(), QString(), QString(), e);
        dbEvents.Sync();
        return;
    }
    dbEvents.Sync();
    if (answer == vbCancel) return;
    dbEvents.MoveFirst();
    MsgDialog(QStringLiteral("Event list cleaning for VT Roll ") + roll +
                  QStringLiteral(" complete.\r\n\r\nEvents are sorted in Video Time Code Order"),
              vbInformation);
}

// Works on the events the window has loaded, in their present order, since no row depends on its
// neighbour here.
void frmEvents::RemoveComments() {
    if (cmbVTRoll.ListIndex() < 1) {
        MsgDialog(QStringLiteral("You must choose a VT Roll before you can remove comments from a VTRoll event list."),
                  vbExclamation);
        UserActivate();
        TrySetFocus(cmbVTRoll);
        return;
    }
    if (MsgDialog(QStringLiteral("Do you want to permanently remove all the comments?"), vbYesNo + vbExclamation) !=
        vbYes)
        return;
    const QString roll = cmbVTRoll.Text().trimmed();
    dao::Recordset& rs = Events();
    if (rs.Eof() && rs.Bof()) {
        MsgDialog(QStringLiteral("There are no events in VT Roll ") + roll, vbInformation);
        return;
    }
    try {
        WriteBatch batch(gwsMain);
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            batch.BeforeRow();
            // If storing the row raises, this edit is still open, so the handler cancels it before
            // the list is synchronised.
            rs.Edit();
            rs.SetField(QStringLiteral("Comments"), QString(""));
            rs.Update();
            batch.AfterRow();
        }
        batch.Finish();
    } catch (const std::exception& e) {
        // The rows emptied so far stay emptied.
        CancelEdit(rs);
        ReportError(QStringLiteral("Error removing comments."), QString(), QString(), QString(), e);
        dbEvents.Sync();
        return;
    }
    dbEvents.Sync();
    dbEvents.MoveFirst();
    MsgDialog(QStringLiteral("All Comments removed from VT Roll ") + roll, vbInformation);
}

} // namespace strovel
