/*
 * Lets a daily roll steer capture, taking the current record of the Daily Roll window as the take
 * in hand. Moving on finds the next usable take, places the window on it and, if the configuration
 * asks for it, presets the unit's two foot-and-frame events from that take's ink points. Code that
 * only looks ahead or searches works on a clone of the recordset, so the window's position changes
 * only when a take is chosen. The configuration boxes are read for the current device's slot.
 */
#include "capture/capture_daily.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "events/frmevents.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/textutil.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "production/frmproduction.h"
#include "shell/main_window_controls.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kNoPoint = QStringLiteral("FFFF+FF");
const QString kNavigationError = QStringLiteral("Error getting next daily roll record.");

// A box's number: the number its text starts with, rounded to whole feet.
double wholeFeet(const QString& text) {
    return vb::RoundHalfEven(vb::Val(text.trimmed()));
}

// The strict reading of a delay box: a text that is not a number fails the caller.
double strictNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // An empty box fails here too, unlike in wholeFeet, which does not throw for text that is no
    // number.
    if (!ok) throw StrovelError(13, QStringLiteral("Type mismatch"), QStringLiteral("Main"));
    return value;
}

QString ink(const dao::Recordset& rs, const char* field) {
    return NzString(rs[QLatin1String(field)]);
}

void deselectAll(controls::Grid& grid) {
    // Removing the first bookmark shifts the others down, so index 0 is right until none are left.
    while (!grid.SelBookmarks().empty())
        grid.SelBookmarksRemove(0);
}

} // namespace

dao::Recordset* CaptureDailyRecordset() {
    frmProduction* window = DailyRollWindow();
    if (!window || !gaFormOpen[kFormProduction] || gsDailyFile.trimmed().isEmpty()) return nullptr;
    dao::Recordset& rs = window->Daily();
    // The pointer refers to the window's own recordset: callers must not close it or keep it
    // beyond the window's life.
    return rs.IsOpen() ? &rs : nullptr;
}

bool IsUsableDailyRecord(const dao::Recordset& rs) {
    const QVariant action = rs[QStringLiteral("Action")];
    const QVariant done = rs[QStringLiteral("Done")];
    // The null tests are needed because a null Done would convert to false and pass for a take
    // still to be done. Action 1 marks a skipped take.
    return !action.isNull() && !done.isNull() && !done.toBool() && action.toInt() != 1;
}

QString DailyInkPoint(const QString& point, double feet) {
    const QString text = point.trimmed();
    if (text.isEmpty() || text == kNoPoint) return kNoPoint;
    // The cast drops any fraction and needs feet within the 16-bit range; a negative value moves
    // the point earlier.
    return OffsetFeet(text, int16_t(feet));
}

void PresetDailyFootFrames() {
    dao::Recordset* rs = CaptureDailyRecordset();
    if (!rs || rs->Eof() || rs->Bof()) return;
    auto& cfg = ConfigDetail();
    const int slot = giCurrentDevice;
    // With a delay of 3 and an advance of 2, the In is preset 3 feet later and the Out 2 feet
    // earlier.
    const QString in = DailyInkPoint(ink(*rs, "Capture In Ink"), wholeFeet(cfg.txtInkDelay(slot).Text()));
    const QString out = GetDailyCaptureOut();
    // An Out that cannot be worked out is sent as nothing for the second event.
    PresetEventFootFrames(in,
                          out.isEmpty() ? QString() : DailyInkPoint(out, -wholeFeet(cfg.txtInkAdvance(slot).Text())));
}

void MoveToNextDailyRecord() {
    frmProduction* window = DailyRollWindow();
    if (!window) return;
    frmEvents& log = CaptureEventLog();
    try {
        // The records passed over are walked on the recordset; the window follows once, to the take found.
        controls::Data& daily = window->dbDaily;
        dao::Recordset& rs = daily.Recordset();
        // Stepping before testing keeps the take just captured from being found again, even if its
        // record still counts as usable.
        do
            rs.MoveNext();
        while (!rs.Eof() && !IsUsableDailyRecord(rs));
        if (rs.Eof()) {
            // The recordset now stands past its last record, so the window is put back on a real
            // one before capture mode ends.
            daily.MoveLast();
            EndCaptureMode();
            ShowEndOfDailyRoll();
            log.bDailyEventFound = false;
            log.dbEvents.Sync();
        } else {
            // The window has to be on the found take first, because the preset reads the current
            // record.
            daily.SetBookmark(rs.GetBookmark());
            if (ConfigDetail().chkStartEvent(9).Value() == 1) PresetDailyFootFrames();
            log.bDailyEventFound = true;
        }
        daily.Sync();
    } catch (const std::exception& e) {
        ReportError(kNavigationError, QString(), QStringLiteral("Main"), QStringLiteral("MoveToNextDailyRecord"), e);
    }
}

QString GetNextDailyCaptureIn() {
    try {
        dao::Recordset* rs = CaptureDailyRecordset();
        if (!rs) return QString();
        // A clone has its own position but shares bookmarks with its source, so it can start at
        // the current take and step ahead without moving the window. The guard closes it on every
        // way out, exceptions included.
        dao::Recordset copy = rs->Clone();
        const auto closing = qScopeGuard([&] { copy.Close(); });
        copy.SetBookmark(rs->GetBookmark());
        copy.MoveNext();
        return copy.Eof() ? ink(*rs, "Capture In Ink") : ink(copy, "Capture In Ink");
    } catch (const std::exception&) {
        return QString();
    }
}

QString GetDailyCaptureOut() {
    try {
        dao::Recordset* rs = CaptureDailyRecordset();
        if (!rs) return QString();
        auto& cfg = ConfigDetail();
        const int slot = giCurrentDevice;
        // Only in this mode does a take's end depend on its successor; in the others the record's
        // own Out is used, as it is for the last take of the roll.
        if (cfg.cmbCaptureMode(slot).Text().toUpper() != QLatin1String("DAILY ROLL IN"))
            return ink(*rs, "Capture Out Ink");
        dao::Recordset copy = rs->Clone();
        const auto closing = qScopeGuard([&] { copy.Close(); });
        copy.SetBookmark(rs->GetBookmark());
        copy.MoveNext();
        if (copy.Eof()) return ink(*rs, "Capture Out Ink");
        // With both boxes at zero there is no Out point, and DailyInkPoint passes that marker
        // through unchanged. Otherwise the take ends at the next one's In, which an advance of 2
        // turns into 2 feet before it. A box that is not a number throws, giving an empty Out.
        if (strictNumber(cfg.txtInkDelay(slot).Text()) == 0 && strictNumber(cfg.txtInkAdvance(slot).Text()) == 0)
            return kNoPoint;
        return ink(copy, "Capture In Ink");
    } catch (const std::exception&) {
        return QString();
    }
}

bool SearchForDailyRecord(const QString& sLabRoll, const QString&) {
    frmProduction* window = DailyRollWindow();
    dao::Recordset* rs = CaptureDailyRecordset();
    if (!window || !rs) return false;
    bool found = false;
    try {
        dao::Recordset copy = rs->Clone();
        const auto closing = qScopeGuard([&] { copy.Close(); });
        for (copy.MoveFirst(); !copy.Eof(); copy.MoveNext()) {
            // The first match in recordset order wins, and the text must match exactly. If two
            // takes share a lab roll and the first is done, the second is chosen.
            if (IsUsableDailyRecord(copy) && NzString(copy[QStringLiteral("Lab Roll")]) == sLabRoll) {
                found = true;
                window->dbDaily.SetBookmark(copy.GetBookmark());
                break;
            }
        }
        // The grid's selection is cleared whether or not a take was found.
        deselectAll(window->tdgDaily);
        window->dbDaily.Sync();
    } catch (const std::exception& e) {
        ReportError(kNavigationError, QString(), QStringLiteral("Main"), QStringLiteral("SearchForDailyRecord"), e);
    }
    return found;
}

} // namespace strovel
