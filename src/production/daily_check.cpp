/*
 * Checks the Daily Roll capture points before a capture and answers true when it may go ahead.
 * ValidateDailyInOut walks a clone of the daily recordset, so the grid's own record stays put
 * until there is a fault to show. Each examined record's points are shifted by the start delay and
 * end advance and compared with each other or with the next record's in point, depending on the
 * capture mode. The first fault gives a message, moves the grid to the offending record and
 * answers false.
 */
#include "devicelink/link_state.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "production/daily_settings.h"
#include "production/frmproduction.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kWarning = QStringLiteral("Warning");
const QString kGreaterThanPrevious =
    QStringLiteral("Daily Roll In Capture Point must be greater than In Point of previous event including all Delays");
const QString kInMode = QStringLiteral("\r\nin 'Daily Roll In' Capture mode");
const QString kInOutMode = QStringLiteral("\r\nin 'Daily Roll In & Out' Capture mode");

// A capture field as text; a Null field reads as no point.
QString Ink(const dao::Recordset& rs, const char* name) {
    return NzString(rs[QLatin1String(name)]);
}

// Only Use records not yet captured, with both capture fields stored, are checked themselves.
bool Examined(const dao::Recordset& rs) {
    const QVariant action = rs[QStringLiteral("Action")];
    // The Null test has to come first: a null QVariant converts to 0, which would pass for the Use
    // action.
    return !action.isNull() && action.toInt() == 0 && !rs[QStringLiteral("Done")].toBool() &&
           !rs[QStringLiteral("Capture In Ink")].isNull() && !rs[QStringLiteral("Capture Out Ink")].isNull();
}
} // namespace

bool frmProduction::ValidateDailyInOut() {
    dao::Recordset& rs = Daily();
    if (!rs.IsOpen() || (rs.Bof() && rs.Eof())) return true;
    // A unit with either bit of this mask set is not checked at all; the index is masked to 0 or 1
    // to stay within the two devices.
    if (uint16_t(gaHardwareID[size_t(giCurrentDevice & 1)]) & 0xA00) return true;

    dao::Recordset clone;
    // Runs on every way out from here on, and after refuse has taken its bookmark from the clone,
    // which must still be open then.
    const auto closing = qScopeGuard([&] {
        SkipOnError([&] { clone.Close(); });
        FocusGrid();
    });
    // Refuses capture, naming the record the clone stands on.
    auto refuse = [&](const QString& message) {
        if (!message.isEmpty()) MsgDialog(message, vbExclamation, kWarning);
        MoveToRecord(clone.GetBookmark());
        return false;
    };
    try {
        clone = rs.Clone();
        clone.MoveFirst();
        const int16_t delay = vb::CInt(vb::Val(DailyInkDelay()));
        const int16_t advance = vb::CInt(vb::Val(DailyInkAdvance()));
        // Both readers look at the record the clone stands on when they are called, so the same
        // in() gives the next record's point after a MoveNext.
        auto in = [&] { return OffsetFeet(Ink(clone, "Capture In Ink"), delay); };
        auto out = [&] { return OffsetFeet(Ink(clone, "Capture Out Ink"), int16_t(-advance)); };
        const QString mode = DailyCaptureMode(0).toUpper();

        if (mode == QLatin1String("DAILY ROLL IN")) {
            while (!clone.Eof()) {
                if (!Examined(clone)) {
                    clone.MoveNext();
                    continue;
                }
                const QString inR = in();
                const QString outR = out();
                clone.MoveNext();
                if (!clone.Eof()) {
                    // The next record is compared even if it is itself skipped or done. Points are
                    // compared as text, which follows footage only while both have the same
                    // zero-padded width: "0099+10" sorts before "0100+00", but "99+10" would not.
                    if (!(in() > inR)) return refuse(kGreaterThanPrevious + kInMode);
                    continue;
                }
                // Only a last record that was examined gets here. It has no successor to bound it,
                // so its own out point does, unless that is blank or zero.
                if (outR == QLatin1String("0000+00") || outR.isEmpty() || inR < outR) return true;
                // The clone is past the end, where there is no bookmark to take; refuse needs it
                // back on the last record.
                clone.MoveLast();
                return refuse(QStringLiteral("Daily Roll In Capture Point of last event must be less than Out Point "
                                             "including all Delays") +
                              kInMode);
            }
            return true;
        }
        if (mode == QLatin1String("DAILY ROLL IN & OUT")) {
            while (!clone.Eof()) {
                if (!Examined(clone)) {
                    clone.MoveNext();
                    continue;
                }
                const QString inR = in();
                const QString outR = out();
                if (!(inR < outR))
                    return refuse(
                        QStringLiteral("Daily Roll In Capture Point must be less than Out Point including all Delays") +
                        kInOutMode);
                clone.MoveNext();
                // Here the next in point must lie beyond this record's out point, not just its in
                // point, since both ends are captured.
                if (!clone.Eof() && !(in() > outR)) return refuse(kGreaterThanPrevious + kInOutMode);
            }
            return true;
        }
        // Another capture mode takes its points elsewhere: nothing here to check.
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error checking the Daily Roll capture points."), QString(), QString(), QString(),
                    e);
        // The failure may have left the clone closed or off either end, so the move is made only
        // from a real record, and a second error is dropped.
        SkipOnError([&] {
            if (clone.IsOpen() && !clone.Eof() && !clone.Bof()) MoveToRecord(clone.GetBookmark());
        });
        return false;
    }
}

} // namespace strovel
