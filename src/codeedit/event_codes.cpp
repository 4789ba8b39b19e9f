/*
 * Keeps the In and Out points of an event's time-code and film rows in step while they are typed,
 * stepped or slid. Each point holds a text and a frame count: confirming or leaving a box goes
 * from text to count, stepping and sliding from count to text, and the row's length follows from
 * both points. Film points are written through PlaceFilmPoint and PickPerf, which share the row's
 * perfZero. The steps in m.steps must suit the current rates and gauge before a film point is
 * stepped, a point is slid or a KeyKode length is worked out.
 */
#include "codeedit/event_codes.h"

#include "codeedit/perf_cycle.h"
#include "foundation/footage.h"
#include "platform/vb.h"

#include <cmath>
#include <limits>

namespace strovel {

using namespace vb;

namespace {

// A count of the footage arithmetic (a double) as a whole number of frames; counts that large do not
// occur, so the bounds only keep the conversion defined.
int64_t ToCount(double value) {
    // NaN is the one value that differs from itself; llround has no defined result for it.
    if (!(value == value)) return 0;
    if (value >= 0x1p62) return int64_t(1) << 62;
    if (value <= -0x1p62) return -(int64_t(1) << 62);
    return std::llround(value);
}

QString FeetFrames(const EventCodes& m, const FilmRow& row, double count, int16_t perfZero) {
    return FilmFramesToFeetFrames(count, row.keyKode, m.gauge.perfsPerKey, m.gauge.perfsPerFrame, m.gauge.perfsPerFoot,
                                  perfZero);
}

// A code text of the footage arithmetic: the count's digits, "+" and two frame digits.
bool IsFeetFrames(const QString& ff) {
    // Eight characters are the least PlaceFilmPoint can split: seven for the box and at least one
    // in front of it.
    return ff.size() >= 8 && ff[ff.size() - 3] == QLatin1Char('+');
}

QString CheckFilmBox(const EventCodes& m, const FilmRow& row, const FilmPoint& p) {
    return row.keyKode ? ValidateKeyKodeFeetFrames(p.box, p.perf, m.gauge.perfsPerKey, m.gauge.perfsPerFrame)
                       : ValidateInkFeetFrames(p.box, p.perf, m.gauge.perfsPerFoot, m.gauge.perfsPerFrame);
}

// Runs through WrapFrames, so a point slid past the end of the count comes round, whereas
// StepTimeCode stops at zero. The length is left to the caller.
void SlideTimePoint(TimeCodeRow& row, bool outPoint, int step) {
    FrameCount& count = outPoint ? row.framesOut : row.framesIn;
    FrameCount moved = count + step;
    WrapFrames(moved, row.rate, row.drop);
    count = moved;
    (outPoint ? row.out : row.in) = FramesToTimeCode(moved, row.rate, row.drop);
}

// A film point moves by a step; a count below zero stops at zero, so no point leaves the film's start.
void SlideFilmPoint(EventCodes& m, FilmRow& row, bool outPoint, int step) {
    FilmPoint& p = row.point(outPoint);
    const int64_t moved = p.count + step;
    p.count = moved < 0 ? 0 : moved;
    PlaceFilmPoint(m, row, outPoint, p.count);
}

} // namespace

// Finds the smallest steps used to move picture, film and sound by the same time. At video 30 and
// film 24, five video frames and four film frames both last 1/6 second; at video 25, 25 and 24
// frames both last one second. Only a comment that is exactly "wild", in upper or lower case,
// counts as wild.
SyncSteps ComputeSyncSteps(int16_t videoRate, double filmRate, const QString& comments, const QString& gaugeId,
                           int16_t audioRate) {
    SyncSteps s;
    const bool film24 = filmRate == 24;
    const bool wild = comments.toUpper() == QLatin1String("WILD");
    const bool doubleRate = gaugeId == QLatin1String(kGaugeDoubleRate);
    switch (videoRate) {
    case 30:
    case 25:
        if (film24 && !wild) {
            s.iVideoStep = videoRate == 30 ? 5 : 25;
            s.iFilmStep = videoRate == 30 ? 4 : 24;
        } else if (!film24 && doubleRate) {
            s.iVideoStep = 1;
            s.iFilmStep = 2;
        } else {
            s.iVideoStep = 1;
            s.iFilmStep = 1;
        }
        s.iAudioStep = s.iVideoStep;
        break;
    case 24:
        if (film24) {
            s.iVideoStep = 4;
            s.iFilmStep = 4;
        } else if (doubleRate) {
            s.iVideoStep = 4;
            s.iFilmStep = 8;
        } else {
            s.iVideoStep = 1;
            s.iFilmStep = 1;
            s.invalidTransferRate = true;
        }
        // Four frames at 24 last as long as five at 30, 1/6 second.
        s.iAudioStep = audioRate == 24 ? 4 : 5;
        break;
    default:
        // Other video rates return the defaults, with iKKStep not derived.
        return s;
    }
    // On a gauge whose KeyKode counts down, forward in time means a lower count, hence the
    // negative step.
    s.iKKStep = gaugeId == QLatin1String(kGaugeCountsDown) ? int16_t(-s.iFilmStep) : s.iFilmStep;
    return s;
}

// --- Time-code rows ---

void RecalcTimeRow(TimeCodeRow& row) {
    row.framesIn = TimeCodeToFrames(row.in, row.rate, row.drop);
    row.framesOut = TimeCodeToFrames(row.out, row.rate, row.drop);
    RecalcTimeLength(row);
}

void RecalcTimeLength(TimeCodeRow& row) {
    // A row without both its codes has no length.
    if (!HasCodes(row)) {
        row.frames = 0;
        row.duration = QStringLiteral("00:00:00:00");
        return;
    }
    // An Out count below the In count gives a negative difference, which WrapFrames adjusts before
    // it is kept.
    FrameCount length = row.framesOut - row.framesIn;
    row.frames = WrapFrames(length, row.rate, row.drop);
    row.duration = TimeCodeDuration(row.in, row.out, row.rate, row.drop);
}

// A refused text returns false and leaves the row untouched. An accepted one is written back in
// its checked form and both points are counted again.
bool ConfirmTimeCode(TimeCodeRow& row, bool outPoint) {
    QString& box = outPoint ? row.out : row.in;
    const QString checked = ValidateTimeCode(box, row.rate, row.drop);
    if (checked.isEmpty()) return false;
    box = checked;
    RecalcTimeRow(row);
    return true;
}

void StepTimeCode(TimeCodeRow& row, bool outPoint, int step) {
    FrameCount& count = outPoint ? row.framesOut : row.framesIn;
    // A step below the start stops at zero: count 2 with step -5 becomes 0.
    count = count + step < 0 ? 0 : count + step;
    (outPoint ? row.out : row.in) = FramesToTimeCode(count, row.rate, row.drop);
    RecalcTimeLength(row);
}

void SetTimeRowDropFrame(TimeCodeRow& row, bool drop) {
    // The texts are checked under the new setting first and only then counted again, since the
    // same text can stand for another count.
    row.drop = drop;
    // A text the check refuses leaves the box empty under its new mask.
    const QString blank = drop ? QStringLiteral("  ;  ;  ;  ") : QStringLiteral("  :  :  :  ");
    for (QString* box : {&row.in, &row.out}) {
        const QString checked = ValidateTimeCode(*box, row.rate, drop);
        *box = checked.isEmpty() ? blank : checked;
    }
    RecalcTimeRow(row);
}

bool FitsCodeForm(const QString& text, const QString& mask) {
    if (text.size() != mask.size()) return false;
    // Only the digit places are compared. Separators are not, so with a mask like "##:##:##:##"
    // both ":" and ";" codes pass, while a blank box fails.
    for (qsizetype i = 0; i < mask.size(); ++i)
        if (mask[i] == QLatin1Char('#') && (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))) return false;
    return true;
}

bool HasCodes(const TimeCodeRow& row) {
    return FitsCodeForm(row.in, kTimeMask) && FitsCodeForm(row.out, kTimeMask);
}

bool HasCodes(const FilmRow& row) {
    return FitsCodeForm(row.in.box, kFilmMask) && FitsCodeForm(row.out.box, kFilmMask);
}

// --- Film rows ---

int64_t FilmCount(const EventCodes& m, const FilmRow& row, const FilmPoint& p) {
    // The leading part of the count: the KeyKode prefix (none in legacy mode) or the ink lead
    // digit. From a box such as "0012+08" the first four characters are the feet and the last two
    // the frames; the size limits keep a short box from being read past its end.
    const QString prefixPart = row.keyKode ? (m.legacyKeyKode ? QString() : p.prefix) : p.lead;
    const QStringView box(p.box);
    return ToCount(FeetFramesToFilmFrames(prefixPart, box.first(std::min<qsizetype>(4, box.size())),
                                          box.last(std::min<qsizetype>(2, box.size())), row.keyKode,
                                          m.gauge.perfsPerKey, m.gauge.perfsPerFrame, m.gauge.perfsPerFoot, p.perf));
}

void RecalcFilmLength(EventCodes& m, FilmRow& row) {
    // A row without both its codes has no length.
    if (!HasCodes(row)) {
        row.frames = 0;
        row.ff.clear();
        return;
    }
    // KeyKode that counts down has its In above its Out: In 500 and Out 480 give 20 frames.
    row.frames = row.keyKode && m.steps.iKKStep <= 0 ? row.in.count - row.out.count : row.out.count - row.in.count;
    // A negative length (an Out not typed yet) has no footage to show.
    row.ff = row.frames < 0 ? QString() : FeetFrames(m, row, double(row.frames), 1);
}

// Joins the digits in front of the "+" into one number for PerfAtZero: ink lead "1" with box
// "0012+08" gives 10012; a KeyKode prefix ending in "1234" with box "0056+08" gives 12340056.
void SetPerfZeroFrom(EventCodes& m, FilmRow& row, bool outPoint) {
    const FilmPoint& p = row.point(outPoint);
    QString digits;
    if (!row.keyKode)
        digits = p.lead + p.box.left(4);
    else if (m.legacyKeyKode)
        digits = p.box.left(4);
    else
        digits = p.prefix.right(4) + p.box.left(4);
    row.perfZero = PerfAtZero(Val(digits), p.perf);
}

// Returns false with the row unchanged for a negative count or a text that cannot be split.
// Otherwise "10012+08" on an ink row becomes lead "1" and box "0012+08"; on a KeyKode row the
// first four characters replace the end of the prefix, except in legacy mode.
bool PlaceFilmPoint(EventCodes& m, FilmRow& row, bool outPoint, int64_t count) {
    if (count < 0) return false;
    const QString ff = FeetFrames(m, row, double(count), row.perfZero);
    if (!IsFeetFrames(ff)) return false;
    FilmPoint& p = row.point(outPoint);
    p.count = count;
    p.box = ff.right(7);
    if (!row.keyKode)
        p.lead = ff.left(1);
    else if (!m.legacyKeyKode)
        p.prefix = p.prefix.left(4) + ff.left(4);
    const int16_t perf = row.keyKode ? GetKKPerf(ff, row.perfZero) : GetInkPerf(ff, row.perfZero);
    PickPerf(m, row, outPoint, perf, false);
    return true;
}

// With byOperator set, perfZero is taken from this point and the other point is moved along
// through PlaceFilmPoint. That calls back here with byOperator false, which returns before moving
// anything else, so the two functions do not chase each other.
void PickPerf(EventCodes& m, FilmRow& row, bool outPoint, int16_t perf, bool byOperator) {
    FilmPoint& p = row.point(outPoint);
    p.perf = perf;
    const int64_t before = p.count;
    if (byOperator) SetPerfZeroFrom(m, row, outPoint);
    p.box = CheckFilmBox(m, row, p);
    p.count = FilmCount(m, row, p);
    RecalcFilmLength(m, row);
    if (!byOperator) return;
    // The other point follows by the same number of frames; where it would fall below the film's
    // start it stays and is counted again.
    FilmPoint& other = row.point(!outPoint);
    // If this point went from 100 to 102, an Out at 200 goes to 202 and the length stays the same.
    const int64_t moved = other.count + (p.count - before);
    if (moved < 0 || !PlaceFilmPoint(m, row, !outPoint, moved)) {
        other.count = FilmCount(m, row, other);
        RecalcFilmLength(m, row);
    }
}

// An Out box below the In box means the four-digit counter has rolled over: In "9990+00" with Out
// "0010+05" gives the Out a lead of "2", so its count lies above the In. Comparing texts works
// because the boxes are zero-padded to one width.
QString InkOutLead(const QString& inBox, const QString& outBox) {
    return outBox < inBox ? QStringLiteral("2") : QStringLiteral("1");
}

void LeaveFilmBox(EventCodes& m, FilmRow& row, bool outPoint) {
    FilmPoint& p = row.point(outPoint);
    p.box = CheckFilmBox(m, row, p);
    if (row.keyKode) {
        p.count = FilmCount(m, row, p);
    } else {
        // One box can change the Out lead, so both ink points are counted again; a KeyKode point
        // depends only on its own prefix and box.
        row.in.lead = QStringLiteral("1");
        row.out.lead = InkOutLead(row.in.box, row.out.box);
        row.in.count = FilmCount(m, row, row.in);
        row.out.count = FilmCount(m, row, row.out);
    }
    RecalcFilmLength(m, row);
}

void LeaveFilmPrefix(EventCodes& m, FilmRow& row, bool outPoint) {
    FilmPoint& p = row.point(outPoint);
    p.prefix = row.keyKode ? PadKeyKodePrefix(p.prefix) : PadInkPrefix(p.prefix);
    const int64_t before = p.count;
    p.count = FilmCount(m, row, p);
    // The loaded count moves by the same amount, so its distance to the current count is not
    // changed by a new prefix: 100 and 90 become 1100 and 1090.
    if (row.keyKode) (outPoint ? m.kkFramesOutLoaded : m.kkFramesInLoaded) += p.count - before;
    RecalcFilmLength(m, row);
}

void KeepLoadedCounts(EventCodes& m) {
    // The counts below are copied in any case, so kkLoaded tells whether they came from two
    // complete codes.
    m.kkLoaded = m.kkEnabled && HasCodes(m.kk);
    m.kkFramesInLoaded = m.kk.in.count;
    m.kkFramesOutLoaded = m.kk.out.count;
}

void StepFilmPoint(EventCodes& m, FilmRow& row, bool outPoint, int direction) {
    // Uses iFilmStep for KeyKode as well, so direction refers to the count itself, unlike
    // SlidePoints, which uses the signed iKKStep.
    SlideFilmPoint(m, row, outPoint, direction * m.steps.iFilmStep);
}

// --- Sliding ---

void SlidePoints(EventCodes& m, int index) {
    if (index >= 0 && index <= 11) {
        // Even indexes move back and odd ones forward, and each pair is a group. Index 5 is group
        // 2 forward: both points of the video alone. Index 0 moves the In points of all enabled
        // codes back.
        const int sign = index % 2 == 0 ? -1 : 1;
        const int group = index / 2;
        // Groups 0 and 1 move the In or the Out point of the video and every enabled code; the others
        // both points of their own code.
        auto move = [group](bool wanted, auto slide) {
            if (!wanted) return;
            if (group != 1) slide(false);
            if (group != 0) slide(true);
        };
        const bool all = group <= 1;
        move(group <= 2, [&](bool out) { SlideTimePoint(m.video, out, sign * m.steps.iVideoStep); });
        // A group of its own moves its code without asking whether it is enabled; the flags count
        // only for groups 0 and 1.
        move(group == 3 || (all && m.audioOn), [&](bool out) { SlideTimePoint(m.audio, out, sign * m.steps.iAudioStep); });
        move(group == 4 || (all && m.kkOn), [&](bool out) { SlideFilmPoint(m, m.kk, out, sign * m.steps.iKKStep); });
        move(group == 5 || (all && m.inkOn), [&](bool out) { SlideFilmPoint(m, m.ink, out, sign * m.steps.iFilmStep); });
    }
    // Needed here because SlideTimePoint leaves the length alone. An index out of range moves
    // nothing but still refreshes all four lengths.
    RecalcTimeLength(m.video);
    RecalcTimeLength(m.audio);
    RecalcFilmLength(m, m.kk);
    RecalcFilmLength(m, m.ink);
}

} // namespace strovel
