/*
 * Converts and checks the text the parameter windows hold for a device value. CheckParameterValue
 * judges typed text against the limits from ParameterValueLimits and returns a refusal message or
 * the value with its texts, while ParameterValueOfText returns the value alone, bounded by the
 * 32-bit range only. Both read hexadecimal through the same helpers, and DecHex writes it back. No
 * state is kept between calls.
 */
#include "devices/parameter_values.h"

#include "platform/vb.h"

#include <limits>

namespace strovel {

namespace {

constexpr int kMaxHexDigits = 8;

// True for an empty text as well, since no character fails, so a caller that needs at least one
// digit has to test for that itself.
bool AllOf(const QString& text, bool (*allowed)(QChar)) {
    for (QChar c : text)
        if (!allowed(c)) return false;
    return true;
}
bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(QChar c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

QString GreaterThan(int32_t maximum) {
    return "Parameter value is greater than maximimum permitted value ( " + QString::number(maximum) + " )";
}
QString LessThan(int32_t minimum) {
    return "Parameter value is less than minimum permitted value ( " + QString::number(minimum) + " )";
}

// The digits after every "&H" removed, or nothing when the text does not begin so.
std::optional<QString> HexDigits(const QString& text) {
    const QString upper = text.toUpper();
    if (!upper.contains(QLatin1String("&H"))) return std::nullopt;
    return QString(upper).remove(QLatin1String("&H"));
}

// Expects at most eight digits, which both callers ensure by dropping leading zeros and refusing
// longer text. The top bit becomes the sign: FFFFFF01 gives -255.
int32_t HexPattern(const QString& digits) {
    return digits.isEmpty() ? 0 : static_cast<int32_t>(digits.toUInt(nullptr, 16));
}

} // namespace

QString DecHex(int32_t lNumber, bool bIsHex) {
    if (!bIsHex) return QString::number(lNumber);
    // The unsigned cast yields the two's complement pattern instead of a minus sign, so -255 shows
    // as &HFFFFFF01.
    return "&H" + QString::number(static_cast<uint32_t>(lNumber), 16).toUpper();
}

bool IsGPIOPair(int classNumber, int parameter) {
    return parameter >= 0 && parameter < 5 && (classNumber == 15 || classNumber == 25);
}

ParameterLimits ParameterValueLimits(int classNumber, int parameter, bool editingGpio) {
    if (editingGpio && IsGPIOPair(classNumber, parameter)) {
        if (classNumber == 25) return {-255, 1024};
        // For class 15 the permitted sign depends on the parameter: number 2 takes -255 to 0,
        // number 3 takes 0 to 1024.
        return parameter <= 2 ? ParameterLimits{-255, 0} : ParameterLimits{0, 1024};
    }
    return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
}

ParameterValueCheck CheckParameterValue(const QString& text, bool hexMode, ParameterLimits limits) {
    ParameterValueCheck check;
    // A double can hold decimal input beyond 32 bits, so 3000000000 is compared with the maximum
    // and refused before the cast to int32_t.
    double number = 0;
    if (hexMode) {
        const std::optional<QString> digits = HexDigits(text);
        if (!digits) {
            check.message = QStringLiteral("Hexadecimal values must begin with '&H'");
            return check;
        }
        if (!AllOf(*digits, IsHexDigit)) {
            check.message = QStringLiteral("Hexadecimal values must contain 0-9, A-F only");
            return check;
        }
        // More digits than 32 bits hold: beyond any limit.
        QString significant = *digits;
        // Leading zeros do not count towards the eight digits: &H00000000FF is read as 255, while
        // &H100000000 has nine and is refused.
        while (significant.startsWith('0'))
            significant.remove(0, 1);
        if (significant.size() > kMaxHexDigits) {
            check.message = GreaterThan(limits.maximum);
            return check;
        }
        number = HexPattern(significant);
        check.decimalText = QString::number(static_cast<int32_t>(number));
    } else {
        QString rest = text.toUpper();
        const int minus = rest.indexOf('-');
        // Only one minus sign is taken out, so a second one stays and fails the digit test.
        if (minus >= 0) rest.remove(minus, 1);
        if (!AllOf(rest, IsDigit)) {
            check.message = QStringLiteral("Decimal values must contain 0-9 only");
            return check;
        }
        check.decimalText = text;
        number = vb::Val(text);
    }
    if (number < limits.minimum) {
        check.message = LessThan(limits.minimum);
        return check;
    }
    if (number > limits.maximum) {
        check.message = GreaterThan(limits.maximum);
        return check;
    }
    check.accepted = true;
    check.value = static_cast<int32_t>(number);
    check.shownText = hexMode ? DecHex(check.value, true) : text;
    return check;
}

std::optional<int32_t> ParameterValueOfText(const QString& text, bool hexMode) {
    if (hexMode) {
        const std::optional<QString> digits = HexDigits(text);
        if (!digits || !AllOf(*digits, IsHexDigit)) return std::nullopt;
        QString significant = *digits;
        while (significant.startsWith('0'))
            significant.remove(0, 1);
        if (significant.size() > kMaxHexDigits) return std::nullopt;
        return HexPattern(significant);
    }
    // Decimal text as the value check took it: its leading number.
    const double number = vb::Val(text);
    // Tested before the cast, because converting a double outside the int32_t range is undefined.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(number);
}

std::optional<uint8_t> ParameterByteOfText(const QString& text) {
    const QString trimmed = text.trimmed();
    // The digit test alone would let an empty text through; it also refuses signs and inner
    // blanks.
    if (trimmed.isEmpty() || !AllOf(trimmed, IsDigit)) return std::nullopt;
    bool ok = false;
    const qulonglong number = trimmed.toULongLong(&ok);
    if (!ok || number > 255) return std::nullopt;
    return static_cast<uint8_t>(number);
}

} // namespace strovel
