#include "foundation/encodings.h"

#include <bit>
#include <cmath>

namespace strovel {

std::array<uint8_t, 2> SingleToHalfBytes(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const float magnitude = std::fabs(value);
    uint16_t half;
    if (std::isnan(magnitude) || magnitude < 0x1p-14f) {
        half = sign; // below the smallest normal value (and no number at all): zero
    } else if (magnitude >= 65504.0f) {
        half = sign | 0x7BFFu; // the largest finite value
    } else {
        // Sign, the exponent's top bit and low four bits, the ten high mantissa bits.
        half = uint16_t(sign | ((bits >> 16) & 0x4000u) | ((bits >> 13) & 0x3C00u) | ((bits >> 13) & 0x03FFu));
    }
    return {uint8_t(half >> 8), uint8_t(half & 0xFF)};
}

double BaseDigits(double value, int base) {
    double digits = 0;
    double place = 1;
    // Negative and endless values (never passed) give 0 rather than a loop without end.
    if (!std::isfinite(value)) return 0;
    while (value > 0 && base > 1) {
        const double digit = std::fmod(value, base);
        digits += digit * place;
        // Each digit is written in decimal, so one of ten or more takes more places.
        place *= digit >= 100 ? 1000 : digit >= 10 ? 100 : 10;
        value = std::floor(value / base);
    }
    return digits;
}

uint8_t BinaryTextToByte(QStringView text) {
    const QStringView last = text.size() > 8 ? text.last(8) : text;
    int byte = 0;
    for (QChar c : last)
        byte = byte * 2 + (c.unicode() - u'0');
    return uint8_t(byte);
}

} // namespace strovel
