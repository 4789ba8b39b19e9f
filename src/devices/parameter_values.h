#pragma once

// Device parameter values as the parameter windows show and take them: decimal text, or "&H" and
// upper-case hexadecimal digits of the 32-bit pattern; the value limits of the GPIO pin parameters.

#include <QString>
#include <cstdint>
#include <optional>

namespace strovel {

// The value as the Value column and the value box show it: "&H" and the digits without leading
// zeros (a negative value in eight digits) in hexadecimal, else decimal digits with a leading "-".
QString DecHex(int32_t lNumber, bool bIsHex);

// A parameter that sets the function of a GPIO pin: numbers 0 to 4 of class 15 (the Glimmercast)
// or class 25 (the Encoder).
bool IsGPIOPair(int classNumber, int parameter);

// The value limits of a parameter: the full 32-bit range, narrower for a GPIO pin being edited.
struct ParameterLimits {
    int32_t minimum;
    int32_t maximum;
};
ParameterLimits ParameterValueLimits(int classNumber, int parameter, bool editingGpio);

// What the value check makes of the value box's text.
struct ParameterValueCheck {
    bool accepted = false;
    QString message;     // why it was refused
    QString decimalText; // accepted: the value for the hidden decimal box
    QString shownText;   // accepted: the value box's text (hexadecimal normalised)
    int32_t value = 0;
};
ParameterValueCheck CheckParameterValue(const QString& text, bool hexMode, ParameterLimits limits);

// The value box's text as the value stored: the hexadecimal digits after "&H" as a 32-bit pattern,
// or the decimal number; nothing for a text that is neither or does not fit 32 bits.
std::optional<int32_t> ParameterValueOfText(const QString& text, bool hexMode);

// A class or parameter box's text as its byte: a whole number 0 to 255, blanks around it allowed.
std::optional<uint8_t> ParameterByteOfText(const QString& text);

} // namespace strovel
