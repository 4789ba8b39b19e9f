#pragma once

// Numeric encodings of values sent to the units: single precision to the unit's 16-bit float.

#include <QStringView>
#include <array>
#include <cstdint>

namespace strovel {

inline constexpr char modMathFunctions[] = "modMathFunctions";

// The 16-bit float form (sign, five exponent bits, ten mantissa bits), high byte first. The value is
// cut toward zero; magnitudes beyond the largest finite value give the largest finite value and
// magnitudes below the smallest normal value give zero, both with the sign kept.
std::array<uint8_t, 2> SingleToHalfBytes(float value);

// The digits of a whole number of 0 or more in a base, read back as a decimal number.
double BaseDigits(double value, int base);

// The byte of the last eight binary digits of a text.
uint8_t BinaryTextToByte(QStringView text);

} // namespace strovel
