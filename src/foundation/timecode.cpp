#include "foundation/timecode.h"

#include "foundation/codefields.h"

namespace strovel {

using namespace codefields;

namespace {

constexpr int32_t kDropFrameDay = 2589408;
constexpr int32_t kNominal30Hour = 108000;
constexpr int32_t kNominal30Minute = 1800;

bool IsKnownRate(int16_t rate) {
    return rate == 24 || rate == 25 || rate == 30;
}

// Brings a count into [0, day). Counts within one day either side need a single step; anything
// further out is taken modulo the day so that the fields stay in range.
int32_t IntoDay(int32_t n, int32_t day) {
    if (n < 0)
        n += day;
    else if (n >= day)
        n -= day;
    if (n < 0 || n >= day) {
        n %= day;
        if (n < 0) n += day;
    }
    return n;
}

// Drop-frame count -> position of its label at 30 frames per second.
int32_t DropFrameLabelPosition(int32_t n) {
    int32_t k = n / 999;
    if (k % 2 != 0) --k;
    n += k;
    const int32_t r = n % kNominal30Hour;
    const int32_t m = r / kNominal30Minute;
    const int32_t f = r % kNominal30Minute;
    if (f < (m % 10) * 200) n += 2;
    return n;
}

struct Fields {
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
};

// The four fields of a time code, taken by position whatever the separators.
struct FieldTexts {
    QStringView hours, minutes, seconds, frames;
    explicit FieldTexts(QStringView s)
        : hours(Left(s, 2)), minutes(Left(Right(s, 8), 2)), seconds(Left(Right(s, 5), 2)), frames(Right(s, 2)) {}
};

int FieldValue(QStringView field) {
    return int(DigitsValue(field));
}

} // namespace

FrameCount FramesPerDay(int16_t rate, bool dropFrame) {
    if (!IsKnownRate(rate)) return 0;
    if (rate == 30 && dropFrame) return kDropFrameDay;
    return int32_t(rate) * 86400;
}

FrameCount DropFrameCount(FrameCount nominal) {
    const int32_t n = IntoDay(nominal, FramesPerDay(30, false));
    const int32_t hours = n / kNominal30Hour;
    const int32_t minutes = (n % kNominal30Hour) / kNominal30Minute;
    return hours * 108 + (minutes / 10) * 18 + (minutes % 10) * 2;
}

FrameCount TimeCodeToFrames(QStringView timeCode, int16_t rate, bool dropFrame) {
    const FieldTexts f(timeCode);
    if (!IsPlainNumber(f.frames)) return 0;
    const int64_t seconds = (int64_t(FieldValue(f.hours)) * 60 + FieldValue(f.minutes)) * 60 + FieldValue(f.seconds);
    auto count = FrameCount(seconds * rate + FieldValue(f.frames));
    if (rate == 30 && dropFrame) count -= DropFrameCount(count);
    return count;
}

void FramesToTimeCode(FrameCount frames, int16_t rate, bool dropFrame, char (&out)[11]) {
    Fields v;
    if (IsKnownRate(rate)) {
        int32_t n = IntoDay(frames, FramesPerDay(rate, dropFrame));
        if (rate == 30 && dropFrame) n = DropFrameLabelPosition(n);
        const int32_t perMinute = rate * 60;
        const int32_t perHour = perMinute * 60;
        v.hours = n / perHour;
        v.minutes = (n % perHour) / perMinute;
        v.seconds = (n % perMinute) / rate;
        v.frames = n % rate;
    }
    const char sep = dropFrame ? ';' : ':';
    PutTwoDigits(v.hours, out);
    out[2] = sep;
    PutTwoDigits(v.minutes, out + 3);
    out[5] = sep;
    PutTwoDigits(v.seconds, out + 6);
    out[8] = sep;
    PutTwoDigits(v.frames, out + 9);
}

QString FramesToTimeCode(FrameCount frames, int16_t rate, bool dropFrame) {
    char text[11];
    FramesToTimeCode(frames, rate, dropFrame, text);
    return QString::fromLatin1(text, 11);
}

FrameCount WrapFrames(FrameCount& frames, int16_t rate, bool dropFrame) {
    if (IsKnownRate(rate)) frames = IntoDay(frames, FramesPerDay(rate, dropFrame));
    return frames;
}

QString TimeCodeDuration(QStringView inCode, QStringView outCode, int16_t rate, bool dropFrame) {
    // A rate the arithmetic does not know gives the zero duration, as its time codes would; its
    // counts are not computed, since they need not fit 32 bits.
    if (!IsKnownRate(rate)) return FramesToTimeCode(0, rate, dropFrame);
    FrameCount d = TimeCodeToFrames(outCode, rate, dropFrame) - TimeCodeToFrames(inCode, rate, dropFrame);
    WrapFrames(d, rate, dropFrame);
    return FramesToTimeCode(d, rate, dropFrame);
}

CodeCheck CheckTimeCode(QStringView text, int16_t rate, bool dropFrame) {
    const FieldTexts typed(text);
    // A field holds digits and blanks only: anything else is no time code (a damaged stored one).
    for (QStringView field : {typed.hours, typed.minutes, typed.seconds, typed.frames})
        for (QChar c : field)
            if (!IsDigit(c) && !IsBlank(c)) return {QString(), QStringLiteral("Invalid time code.")};
    // HH?MM?SS?FF with each field normalised in place.
    QChar result[11];
    NormaliseField(typed.hours, 2, result);
    NormaliseField(typed.minutes, 2, result + 3);
    NormaliseField(typed.seconds, 2, result + 6);
    NormaliseField(typed.frames, 2, result + 9);
    const QChar sep = dropFrame ? u';' : u':';
    result[2] = result[5] = result[8] = sep;

    auto value = [&](int at) { return FieldValue(QStringView(result + at, 2)); };
    const int hours = value(0), minutes = value(3), seconds = value(6);

    // Labels 00 and 01 do not exist at second 00 of a minute that is not a tenth minute.
    const bool firstTwoFrames = result[9] == u'0' && (result[10] == u'0' || result[10] == u'1');
    if (dropFrame && firstTwoFrames && result[6] == u'0' && result[7] == u'0' && minutes % 10 != 0) {
        result[9] = u'0';
        result[10] = u'2';
    }

    if (hours > 23) return {QString(), QStringLiteral("Invalid time code.  Hours cannot exceed 23.")};
    if (minutes > 59) return {QString(), QStringLiteral("Invalid time code.  Minutes cannot exceed 59.")};
    if (seconds > 59) return {QString(), QStringLiteral("Invalid time code.  Seconds cannot exceed 59.")};
    if (value(9) > rate - 1)
        return {QString(), QStringLiteral("Invalid time code.  Frames cannot exceed ") + QString::number(rate - 1)};
    return {QString(result, 11), QString()};
}

CodeCheck CheckUserBits(QStringView text) {
    QChar result[11];
    for (int pair = 0; pair < 4; ++pair) {
        NormaliseField(Mid(text, 1 + pair * 3, 2), 2, result + pair * 3);
        if (pair < 3) result[pair * 3 + 2] = u' ';
    }
    for (QChar c : result) {
        const char16_t u = c.unicode();
        if (!(u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')))
            return {QStringLiteral("00 00 00 00"),
                    QStringLiteral("Invalid user bits.  Values can only be hex digits 0 thru F.")};
    }
    return {QString(result, 11), QString()};
}

QString ValidateTimeCode(QStringView text, int16_t rate, bool dropFrame) {
    return ApplyCodeCheck(CheckTimeCode(text, rate, dropFrame));
}

QString ValidateUserBits(QStringView text) {
    return ApplyCodeCheck(CheckUserBits(text));
}

} // namespace strovel
