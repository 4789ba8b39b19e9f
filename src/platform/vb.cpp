#include "platform/vb.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/error.h"

namespace strovel::vb {

namespace {

[[noreturn]] void Raise(long number) {
    switch (number) {
    case kErrInvalidCall:
        throw StrovelError(number, "Invalid procedure call or argument", "Strovel");
    case kErrOverflow:
        throw StrovelError(number, "Overflow", "Strovel");
    case kErrInvalidNull:
        throw StrovelError(number, "Invalid use of Null", "Strovel");
    default:
        throw StrovelError(kErrTypeMismatch, "Type mismatch", "Strovel");
    }
}

// Reads "&H…" or "&O…" digits from `s` at `pos` (just after the radix letter); up to 16 bits
// gives a signed Integer, up to 32 bits a signed Long, more is an overflow.
double RadixNumber(const QString& s, qsizetype pos, int base, qsizetype* end) {
    uint64_t value = 0;
    qsizetype i = pos;
    for (; i < s.size(); ++i) {
        const int digit = QString(s.at(i)).toInt(nullptr, base == 16 ? 16 : 8);
        const bool ok = base == 16 ? s.at(i).isDigit() || QStringLiteral("abcdefABCDEF").contains(s.at(i))
                                   : (s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('7'));
        if (!ok) break;
        value = value * uint64_t(base) + uint64_t(digit);
        if (value > 0xFFFFFFFFull) Raise(kErrOverflow);
    }
    if (end) *end = i;
    if (value <= 0xFFFF) return double(int16_t(uint16_t(value)));
    return double(int32_t(uint32_t(value)));
}

// Length of the decimal number at the start of `s` (sign, digits, ".", exponent), 0 if none.
qsizetype DecimalLength(const QString& s) {
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
        ++i, ++digits;
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128)
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s.at(i))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-'))) ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128)
            ++j;
        if (j > expStart) i = j;
    }
    return i;
}

// A decimal number beyond the range of a double: infinity when its magnitude is huge, zero when
// it is tiny, with its sign. `s` holds digits, "." and an exponent after "E", as DecimalLength takes them.
double OutOfRange(std::string_view s, bool negative) {
    const size_t e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    const size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    // The power of ten of the first significant digit (the value is not zero, or it would be in range).
    long magnitude = whole.empty() ? -long(fraction.find_first_not_of('0')) - 1 : long(whole.size()) - 1;
    if (e != std::string_view::npos) {
        long exponent = 0;
        for (char c : s.substr(e + 1))
            if (c >= '0' && c <= '9') exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
        magnitude += s.substr(e + 1).starts_with('-') ? -exponent : exponent;
    }
    const double value = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

// Reads a decimal number with "." as its point whatever the locale of the C library.
double ParseDecimal(const QString& s) {
    QByteArray ascii = s.toLatin1();
    for (char& c : ascii)
        if (c == 'd' || c == 'D' || c == 'e') c = 'E';
    std::string_view text(ascii.constData(), size_t(ascii.size()));
    if (text.empty()) return 0;
    // from_chars takes no "+" sign; the sign is kept apart for a value out of range.
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return OutOfRange(text, negative);
    if (error != std::errc()) return 0;
    return negative ? -value : value;
}

// The text as a whole number, or nothing: what the conversion functions accept.
std::optional<double> TextNumber(const QString& text) {
    QString s = RTrim(LTrim(text));
    if (s.isEmpty()) return std::nullopt;
    if (s.startsWith(QLatin1Char('&')) && s.size() > 2) {
        const QChar radix = s.at(1).toUpper();
        if (radix == QLatin1Char('H') || radix == QLatin1Char('O')) {
            qsizetype end = 0;
            const double value = RadixNumber(s, 2, radix == QLatin1Char('H') ? 16 : 8, &end);
            if (end == s.size()) return value;
            return std::nullopt;
        }
    }
    s.remove(QLatin1Char(','));
    if (s.size() > 1 && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')))
        s = s.front() + LTrim(s.mid(1));
    const qsizetype length = DecimalLength(s);
    if (length == 0 || length != s.size()) return std::nullopt;
    return ParseDecimal(s);
}

} // namespace

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar radix = s.at(1).toUpper();
        if (radix == QLatin1Char('H')) return RadixNumber(s, 2, 16, nullptr);
        if (radix == QLatin1Char('O')) return RadixNumber(s, 2, 8, nullptr);
        return 0;
    }
    const qsizetype length = DecimalLength(s);
    return length == 0 ? 0.0 : ParseDecimal(s.left(length));
}

double CDbl(const QVariant& value) {
    if (value.isNull() && value.typeId() != QMetaType::QString) Raise(kErrInvalidNull);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? kTrue : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const auto number = TextNumber(value.toString());
        if (!number) Raise(kErrTypeMismatch);
        return *number;
    }
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) Raise(kErrTypeMismatch);
        return number;
    }
    }
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

int16_t CInt(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(kErrOverflow);
    return int16_t(r);
}
int16_t CInt(bool value) {
    return value ? int16_t(kTrue) : int16_t(0);
}
int16_t CInt(const QVariant& value) {
    return CInt(CDbl(value));
}

int32_t CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(kErrOverflow);
    return int32_t(r);
}
int32_t CLng(bool value) {
    return value ? kTrue : 0;
}
int32_t CLng(const QVariant& value) {
    return CLng(CDbl(value));
}

bool CBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = Trim(value.toString());
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    return CDbl(value) != 0;
}

QString NumberText(double value) {
    if (value == 0) return QStringLiteral("0");
    // A whole number of up to 15 digits reads the same as its integer (the common case, made cheaply).
    if (std::abs(value) < 1e15 && value == std::trunc(value)) return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15).toUpper();
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString Str(double value) {
    const QString text = NumberText(value);
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text;
}

QString Trim(const QString& text) {
    return RTrim(LTrim(text));
}

QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString Left(const QString& text, int length) {
    if (length < 0) Raise(kErrInvalidCall);
    return text.left(length);
}

QString Right(const QString& text, int length) {
    if (length < 0) Raise(kErrInvalidCall);
    return text.right(length);
}

QString Mid(const QString& text, int start, int length) {
    if (start < 1 || length < -1) Raise(kErrInvalidCall);
    if (start > text.size()) return QString();
    return text.mid(start - 1, length);
}

int InStr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs) {
    if (start < 1) Raise(kErrInvalidCall);
    if (start > text.size()) return 0;
    if (find.isEmpty()) return start;
    return int(text.indexOf(find, start - 1, cs)) + 1;
}

QString ShortDateQtPattern() {
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    if (pattern.contains(QLatin1String("MMM")) || !pattern.contains(QLatin1Char('M')))
        return QStringLiteral("yyyy-MM-dd");
    // The year always in four digits, so that a date written and read back keeps its century.
    static const QRegularExpression year(QStringLiteral("y+"));
    pattern.replace(year, QStringLiteral("yyyy"));
    return pattern;
}

} // namespace strovel::vb
