/*
 * Converts between film footage and frame counts, and normalises, pads and shifts typed footage.
 * Footage to frames runs through ComputeFilmFrames, which returns a result or a message and shows
 * nothing itself; FeetFramesToFilmFrames adds the report. The way back writes characters into a
 * caller's buffer, which the QString overload wraps. For three perfs per frame both directions use
 * start tables, one by the key's own perf and one by the perf at key zero. The row tests at the
 * end tell whether an event carries a kind of footage or time code.
 */
#include "foundation/footage.h"

#include <cmath>
#include <initializer_list>

#include "foundation/codefields.h"
#include "foundation/errors.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

using namespace codefields;

namespace {

// Start frame of keys 0, 1 and 2 of the cycle by the perf at key zero (index 0 for perf 1,
// 1 for perf 2, 2 for perf 3 and any other value).
constexpr int kStartsByPerfAtZero[3][3] = {{0, 21, 42}, {0, 21, 43}, {0, 22, 43}};

int PerfAtZeroRow(int16_t perf) {
    return perf == 1 ? 0 : perf == 2 ? 1 : 2;
}

// Rounds halves to the even neighbour, and the whole part below, without a library call for the
// values of this arithmetic (beyond 2^52 every double is whole already).
double RoundEven(double v) {
    // The negated comparison also catches NaN, which is returned as it came, so the conversion to
    // int64_t below stays in range.
    if (!(std::fabs(v) < 0x1p52)) return v;
    auto whole = int64_t(v); // toward zero
    const double fraction = v - double(whole);
    // An exact half moves away from zero only when the whole part is odd: 2.5 stays 2, 3.5 becomes
    // 4 and -1.5 becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1)))
        ++whole;
    else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1)))
        --whole;
    return double(whole);
}

double Floor(double v) {
    if (!(std::fabs(v) < 0x1p52)) return v;
    const auto whole = double(int64_t(v));
    // The conversion cuts toward zero, which is one too high for negative fractions: -1.5 gives
    // -1, so 1 is taken off.
    return whole > v ? whole - 1 : whole;
}

constexpr long kErrDivisionByZero = 11;

// Shows a failure of the film-frame calculation to the operator.
void ReportFilmFramesError(const FilmFramesResult& r) {
    const StrovelError error(r.errorNumber,
                             r.errorNumber == vb::kErrOverflow ? QStringLiteral("Overflow")
                                                               : QStringLiteral("Division by zero"),
                             QStringLiteral("Strovel"));
    ReportError(r.error, QString(), QString(), QString(), error);
}

} // namespace

int ThreePerfKeyStart(int keyMod3, int16_t ownPerf) {
    // By the key's own perf; perf 1 and any value but 2 and 3 share a row.
    static constexpr int kStarts[3][3] = {{0, 22, 43}, {0, 21, 43}, {0, 21, 42}};
    // A remainder outside 0 to 2 would read past the row, so it gives start 0.
    if (keyMod3 < 0 || keyMod3 > 2) return 0;
    const int row = ownPerf == 2 ? 1 : ownPerf == 3 ? 2 : 0;
    return kStarts[row][keyMod3];
}

int ThreePerfKeyIndex(int frameInCycle, int16_t perfAtKeyZero) {
    const int* starts = kStartsByPerfAtZero[PerfAtZeroRow(perfAtKeyZero)];
    // The highest start is tested first. With perf 3 at key zero the starts are 0, 22 and 43, so
    // frame 21 is in key 0, frame 22 in key 1 and frame 43 in key 2.
    return frameInCycle >= starts[2] ? 2 : frameInCycle >= starts[1] ? 1 : 0;
}

int ThreePerfFrameInKey(int frameInCycle, int16_t perfAtKeyZero) {
    // With perf 1 at key zero, frame 45 falls in key 2, which starts at 42, and so has offset 3.
    return frameInCycle -
           kStartsByPerfAtZero[PerfAtZeroRow(perfAtKeyZero)][ThreePerfKeyIndex(frameInCycle, perfAtKeyZero)];
}

FilmFramesResult ComputeFilmFrames(QStringView prefix, QStringView feet, QStringView frames, bool keyKode,
                                   int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot, int16_t perf) {
    // All three gauge values are checked whichever kind of footage is asked for, so a zero perfs
    // per foot also fails a KeyKode calculation.
    if (perfsPerFrame == 0) return {0, QStringLiteral("Per per frame can not be 0."), kErrDivisionByZero};
    if (perfsPerFoot == 0) return {0, QStringLiteral("Per per foot can not be 0."), kErrDivisionByZero};
    if (perfsPerKey == 0) return {0, QStringLiteral("Per per Key Number can not be 0."), kErrDivisionByZero};

    int64_t key;
    int per;
    if (keyKode) {
        // The last four characters of the prefix and the feet read as one number.
        bool stopped = false;
        // The prefix value is the starting value for the feet: a prefix ending in 1234 with feet
        // 5678 gives key 12345678.
        key = DigitsValue(feet, DigitsValue(Right(prefix, 4), 0, &stopped), &stopped);
        per = perfsPerKey;
    } else {
        // Compared before the sum: either value may be saturated at the largest 64-bit number.
        const int64_t prefixValue = DigitsValue(prefix);
        const int64_t feetValue = DigitsValue(feet);
        // The feet take four decimal places, so prefix 12 and feet 345 give 120345. With both
        // values held to the 32-bit range the product fits easily in 64 bits.
        key = prefixValue > INT32_MAX || feetValue > INT32_MAX ? INT64_MAX : prefixValue * 10000 + feetValue;
        per = perfsPerFoot;
    }
    // Counts above the 32-bit limit are an overflow here, although the 64-bit variable could hold
    // them.
    if (key > INT32_MAX) return {0, QStringLiteral("Error calculating Film Frames."), vb::kErrOverflow};

    // The frames are added as typed, without a comparison with the largest frame of the key.
    const double frameValue = double(DigitsValue(frames));
    // Three keys of `per` perfs at three perfs a frame make exactly `per` frames, so whole cycles
    // are counted first and the start within the cycle is added. Key 100 with 64 perfs per key,
    // own perf 1 and 5 frames gives 33 * 64 + 22 + 5 = 2139. The integer division is needed to
    // drop the partial cycle.
    if (perfsPerFrame == 3)
        return {double(key / 3) * per + ThreePerfKeyStart(int(key % 3), perf) + frameValue, QString()};
    // Multiplied before it is divided: the product is exact, so a whole number of frames stays whole.
    return {double(key) * per / perfsPerFrame + frameValue, QString()};
}

double FeetFramesToFilmFrames(QStringView prefix, QStringView feet, QStringView frames, bool keyKode,
                              int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot, int16_t perf) {
    const FilmFramesResult r =
        ComputeFilmFrames(prefix, feet, frames, keyKode, perfsPerKey, perfsPerFrame, perfsPerFoot, perf);
    // Failed results carry 0 frames, so the caller gets 0 once the operator has seen the message.
    if (!r.error.isEmpty()) ReportFilmFramesError(r);
    return r.frames;
}

// The buffer gets no terminating zero; the returned length is the only end mark. A length of 0
// means the gauge gives no footage.
int FilmFramesToFeetFrames(double count, bool keyKode, int16_t perfsPerKey, int16_t perfsPerFrame, int16_t perfsPerFoot,
                           int16_t perfAtKeyZero, char (&out)[12]) {
    static constexpr char kNegative[] = "Negative";
    // Written as a negation so that NaN also ends here instead of reaching the integer
    // conversions.
    if (!(count >= 0)) {
        std::copy_n(kNegative, 8, out);
        return 8;
    }
    const int per = keyKode ? perfsPerKey : perfsPerFoot;
    const int width = keyKode ? 8 : 5;
    // Zero gauge values never come from the gauge table; they give no footage rather than a fault.
    if (per == 0 || perfsPerFrame == 0) return 0;

    double key;
    double frames;
    if (perfsPerFrame == 3) {
        // The cycle is the frames of three keys, 64 for 64 perfs per key; rounding removes what
        // the division by 3 leaves behind.
        const double cycle = RoundEven(double(per) / 3 * 3);
        const double base = Floor(count / cycle) * 3;
        // The frames left after the whole cycles. Count 2139 with a cycle of 64 gives base 99 and
        // offset 27; with perf 3 at key zero that is key 100, frame 5, written as "00000100+05"
        // for KeyKode.
        const auto offset = int64_t(RoundEven(count - base / 3 * cycle));
        const int inCycle = int(offset);
        key = base + ThreePerfKeyIndex(inCycle, perfAtKeyZero);
        frames = double(ThreePerfFrameInKey(inCycle, perfAtKeyZero));
    } else {
        const double framesPerKey = RoundEven(double(per) / perfsPerFrame);
        // A key shorter than half a frame, or exactly half, rounds to 0 frames and would be
        // divided by in the next step.
        if (framesPerKey == 0) return 0;
        // With 64 perfs per key and 4 per frame a key has 16 frames, so count 35 is key 2, frame
        // 3.
        key = Floor(count / framesPerKey);
        frames = RoundEven(count - key * framesPerKey);
    }

    // The key count's last width digits, "+", the frames' last two digits.
    const int64_t modulus = width == 8 ? 100000000 : 100000;
    // Only the low digits are kept: ink key 123456 is written as 23456. From 2^62 on, the
    // remainder is taken in floating point, because converting a double too large for int64_t is
    // undefined.
    auto digits = key < 0x1p62 ? int64_t(key) % modulus : int64_t(std::fmod(key, double(modulus)));
    // Filled from the right, so short keys get leading zeros.
    for (int i = width - 1; i >= 0; --i, digits /= 10)
        out[i] = char('0' + digits % 10);
    out[width] = '+';
    PutTwoDigits(frames < 0x1p62 ? int(int64_t(frames) % 100) : int(std::fmod(frames, 100.0)), out + width + 1);
    return width + 3;
}

QString FilmFramesToFeetFrames(double count, bool keyKode, int16_t perfsPerKey, int16_t perfsPerFrame,
                               int16_t perfsPerFoot, int16_t perfAtKeyZero) {
    char text[12];
    const int n = FilmFramesToFeetFrames(count, keyKode, perfsPerKey, perfsPerFrame, perfsPerFoot, perfAtKeyZero, text);
    // The length must be passed, as the buffer is not terminated; 0 gives an empty string.
    return QString::fromLatin1(text, n);
}

int LargestFrameInKey(int16_t perf, int16_t perfsPer, int16_t perfsPerFrame) {
    if (perfsPer == 0 || perfsPerFrame == 0) return 15;
    const int q = perfsPer / perfsPerFrame;
    const int rem = perfsPer % perfsPerFrame;
    // Frames count from 0, so q whole frames end at q - 1 unless the key's perf position lets the
    // remainder hold one more. With 64 perfs and 3 per frame, q is 21 and rem 1: perf 3 gives 21,
    // perfs 1 and 2 give 20.
    return (rem != 0 && perfsPerFrame - perf < rem) ? q : q - 1;
}

CodeCheck CheckFeetFrames(QStringView text, int16_t perf, int16_t perfsPer, int16_t perfsPerFrame) {
    // FFFF+FF, each part normalised in place.
    QChar result[7];
    const qsizetype plus = text.indexOf(u'+');
    if (plus >= 0) {
        NormaliseField(text.first(plus), 4, result);
        // Mid counts from 1 while plus counts from 0, so plus + 2 is the character just after the
        // "+".
        NormaliseField(Mid(text, plus + 2, 2), 2, result + 5);
    } else {
        // Declared outside the inner block because text becomes a view into it and is read after
        // that block ends.
        QString filled;
        if (text.size() < 5) {
            // Zeros are added on the right: "123" becomes "123000" and is read as 1230+00.
            filled = text.toString().leftJustified(6, u'0');
            text = filled;
        }
        NormaliseField(Mid(text, 1, 2), 2, result);
        NormaliseField(Mid(text, 3, 2), 2, result + 2);
        NormaliseField(Right(text, 2), 2, result + 5);
    }
    result[4] = u'+';

    const int largest = LargestFrameInKey(perf, perfsPer, perfsPerFrame);
    if (DigitsValue(QStringView(result + 5, 2)) > largest) {
        // Only the frames are reset; the feet stay as typed and go back together with the message.
        result[5] = result[6] = u'0';
        return {QString(result, 7), QStringLiteral("Maximum frames can only be %1.").arg(largest)};
    }
    return {QString(result, 7), QString()};
}

QString ValidateKeyKodeFeetFrames(QStringView text, int16_t perf, int16_t perfsPerKey, int16_t perfsPerFrame) {
    return ApplyCodeCheck(CheckFeetFrames(text, perf, perfsPerKey, perfsPerFrame));
}

QString ValidateInkFeetFrames(QStringView text, int16_t perf, int16_t perfsPerFoot, int16_t perfsPerFrame) {
    return ApplyCodeCheck(CheckFeetFrames(text, perf, perfsPerFoot, perfsPerFrame));
}

QString PadKeyKodePrefix(QStringView text) {
    const QString s = TrimBlanks(text).toString().toUpper();
    // In a legacy mode the prefix keeps whatever length was typed and is just trimmed and put in
    // upper case.
    if (s.size() == 8 || gbLegacyKeyKode) return s;
    if (s.isEmpty()) return QStringLiteral("??000000");
    if (s.size() == 1) return s + QStringLiteral("?000000");
    // "AB" becomes "AB000000"; anything longer than eight characters is cut to eight.
    return (s + QStringLiteral("000000")).left(8);
}

QString PadInkPrefix(QStringView text) {
    const QString s = TrimBlanks(text).toString().toUpper();
    switch (s.size()) {
    case 0:
        return QStringLiteral("000 ");
    case 1:
        return s + QStringLiteral("00 ");
    case 2:
        return s + QStringLiteral("0 ");
    case 4:
        return s;
    default:
        // Three characters get the closing blank, "123" becoming "123 "; texts of five or more
        // also get one and are not cut.
        return s + u' ';
    }
}

QString OffsetFeet(QStringView footage, int16_t offsetFeet) {
    if (footage == QLatin1StringView(gsNO_FEET_FRAMES)) return footage.toString();
    // Adding 10000 first settles small negative offsets: 5 feet moved by -10 gives 9995. An offset
    // such as -32768 still leaves a negative remainder, which the next line lifts into 0 to 9999.
    int64_t feet = (DigitsValue(Left(footage, 4)) + 10000 + offsetFeet) % 10000;
    if (feet < 0) feet += 10000;
    QString frames = Mid(footage, 6, 2).toString();
    if (frames.size() < 2) frames = frames.rightJustified(2, u'0');
    return QStringLiteral("%1+%2").arg(feet, 4, 10, QChar(u'0')).arg(frames);
}

namespace {

// True when none of the fields is Null and none of the first `texts` fields holds empty text. Each field
// is read once.
bool RowHasValues(const EventRowFields& row, std::initializer_list<const QString*> fields, size_t texts) {
    size_t i = 0;
    for (const QString* name : fields) {
        const QVariant value = row(*name);
        // The position counter advances with each field that is not Null, and a Null ends the
        // loop, so it matches the field's place in the list.
        if (value.isNull() || (i++ < texts && value.toString().isEmpty())) return false;
    }
    return true;
}

// The field names, made once: a recordset finds a name it was asked for before without a look-up.
const QString kKeyIn = QStringLiteral("KeyKode In"), kKeyInPrefix = QStringLiteral("KeyKode In Prefix"),
              kKeyOut = QStringLiteral("KeyKode out"), kKeyOutPrefix = QStringLiteral("KeyKode Out Prefix");
const QString kInkIn = QStringLiteral("Ink In"), kInkInPrefix = QStringLiteral("Ink Prefix In"),
              kInkOut = QStringLiteral("Ink out"), kInkOutPrefix = QStringLiteral("Ink Prefix Out");
const QString kAudioIn = QStringLiteral("audio tc In"), kAudioOut = QStringLiteral("audio tc out"),
              kAudioDrop = QStringLiteral("Audio TC Drop");

} // namespace

bool HasKeyKode(const EventRowFields& row) {
    return RowHasValues(row, {&kKeyIn, &kKeyInPrefix, &kKeyOut, &kKeyOutPrefix}, 4);
}

bool HasInkNumbers(const EventRowFields& row) {
    return RowHasValues(row, {&kInkIn, &kInkInPrefix, &kInkOut, &kInkOutPrefix}, 4);
}

bool HasAudioTimeCode(const EventRowFields& row) {
    // The drop flag comes third and is outside the two text fields, so it must be present but may
    // read as empty text.
    return RowHasValues(row, {&kAudioIn, &kAudioOut, &kAudioDrop}, 2);
}

namespace {

EventRowFields CurrentRow(const dao::Recordset& events) {
    // The record set is captured by reference, so the returned function must not outlive it; the
    // callers below use it within one expression.
    return [&events](const QString& name) { return events[name]; };
}

} // namespace

bool HasKeyKode(const dao::Recordset& events) {
    return HasKeyKode(CurrentRow(events));
}
bool HasInkNumbers(const dao::Recordset& events) {
    return HasInkNumbers(CurrentRow(events));
}
bool HasAudioTimeCode(const dao::Recordset& events) {
    return HasAudioTimeCode(CurrentRow(events));
}

// Both arguments are ignored; the prefix is a null string for every input.
QString EmptyKeyKodePrefix(QStringView, int) {
    return QString();
}

} // namespace strovel
