#pragma once

// Capture driven by a daily roll: the current record of the Daily Roll window is the take being
// captured; after each stored event the roll moves on to the next take still to be done.

#include <QString>

namespace strovel {

namespace dao {
class Recordset;
}

// The Daily Roll window's recordset while a daily roll is open in it, else nullptr.
dao::Recordset* CaptureDailyRecordset();
// A record is usable when it is neither done nor skipped (empty values are not usable).
bool IsUsableDailyRecord(const dao::Recordset& rs);
// Moves to the next usable take and presets its ink points; at the end of the roll ends capture mode.
void MoveToNextDailyRecord();
// The [Capture In Ink] of the record after the current one (of the current one when it is the last).
QString GetNextDailyCaptureIn();
// The Out point of the current take by the capture mode; "" on any error.
QString GetDailyCaptureOut();
// Makes the first usable record whose [Lab Roll] is the text current; True when one was found.
bool SearchForDailyRecord(const QString& sLabRoll, const QString& field);
// A daily capture ink moved by whole feet. An empty ink and "FFFF+FF" are no point and stay "FFFF+FF".
QString DailyInkPoint(const QString& ink, double feet);
// Presets the unit's two foot-and-frame events from the current take: its In moved later by the
// ink delay, its Out moved earlier by the ink advance.
void PresetDailyFootFrames();

} // namespace strovel
