#pragma once

// Small readers shared by the time code and footage arithmetic. Typed codes are read by position,
// not by separators, so these mirror the Left/Right/Mid slicing the codes are defined by.

#include <QStringView>
#include <cstdint>

namespace strovel::codefields {

inline bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
inline bool IsBlank(QChar c) {
    return c.unicode() == u' ';
}

// The first n characters (all of them when shorter).
inline QStringView Left(QStringView s, qsizetype n) {
    return s.first(n < s.size() ? n : s.size());
}
// The last n characters (all of them when shorter).
inline QStringView Right(QStringView s, qsizetype n) {
    return s.last(n < s.size() ? n : s.size());
}
// n characters from the 1-based position start; empty past the end.
inline QStringView Mid(QStringView s, qsizetype start, qsizetype n) {
    if (start - 1 >= s.size()) return {};
    return Left(s.sliced(start - 1), n);
}

// Blanks removed at both ends.
inline QStringView TrimBlanks(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Digits read from the left, blanks skipped, up to the first other character; no digit gives 0.
// Values beyond the 64-bit range saturate (callers treat anything that large as an overflow).
// Reading may go on in a second text as if the two were one: pass the first's value and stop flag.
inline int64_t DigitsValue(QStringView s, int64_t value = 0, bool* stopped = nullptr) {
    constexpr int64_t kCap = INT64_MAX / 10 - 9;
    if (stopped && *stopped) return value;
    for (QChar c : s) {
        if (IsBlank(c)) continue;
        if (!IsDigit(c)) {
            if (stopped) *stopped = true;
            break;
        }
        value = value > kCap ? INT64_MAX : value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// True when the text reads as a whole number: one or more digits with only blanks around them.
inline bool IsPlainNumber(QStringView s) {
    QStringView t = TrimBlanks(s);
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!IsDigit(c)) return false;
    return true;
}

// A typed field: blanks at both ends removed, filled with zeros on the right and cut to width.
// Writes exactly width characters.
inline void NormaliseField(QStringView field, int width, QChar* out) {
    QStringView t = TrimBlanks(field);
    for (int i = 0; i < width; ++i)
        out[i] = i < t.size() ? t[i] : QChar(u'0');
}

// Writes value (0..99) as two digits.
inline void PutTwoDigits(int value, char* out) {
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

} // namespace strovel::codefields
