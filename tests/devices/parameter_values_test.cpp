/*
 * Checks how parameter values pass between numbers and the text a user types or sees, with no
 * window, database or unit involved. Typed text is tested for its form and then against limits
 * that depend on the class and parameter being edited. Accepted text yields both a 32-bit value
 * and the form to show; refused text yields a message. Most tests run a table of cases, so a new
 * rule is best covered by a new row.
 */
#include "devices/parameter_values.h"

#include <gtest/gtest.h>
#include <limits>

namespace strovel {
namespace {

// With the whole 32-bit range allowed, a case can fail only on the form of its text or on
// overflow. The limits test also expects this range wherever no pin rule applies.
constexpr ParameterLimits kFull{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

// Hexadecimal shows the two's complement pattern without leading zeros: -13 is 2^32 - 13, or
// FFFFFFF3.
TEST(ParameterValuesTest, DecHexWritesThe32BitPattern) {
    const struct {
        int32_t value;
        const char* dec;
        const char* hex;
    } cases[] = {
        {0, "0", "&H0"},
        {255, "255", "&HFF"},
        {65535, "65535", "&HFFFF"},
        {-1, "-1", "&HFFFFFFFF"},
        {-13, "-13", "&HFFFFFFF3"},
        {std::numeric_limits<int32_t>::min(), "-2147483648", "&H80000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecHex(c.value, false), c.dec);
        EXPECT_EQ(DecHex(c.value, true), c.hex);
    }
}

// Hexadecimal text is read as a bit pattern, so &HFFFFFFFF is -1 and falls below a minimum of 0.
// Size is judged by value, not by digit count: &H0000000001 is accepted as 1, &H100000000 is too
// large. Empty decimal text counts as 0 but stays empty, while a bare &H is shown as &H0.
TEST(ParameterValuesTest, ValueCheckTakesWhatEachModeAllows) {
    const struct {
        const char* text;
        bool hex;
        ParameterLimits limits;
        const char* message; // "" when accepted
        int32_t value;
        const char* shown;
    } cases[] = {
        {"FF", true, kFull, "Hexadecimal values must begin with '&H'", 0, ""},
        {"&HFG", true, kFull, "Hexadecimal values must contain 0-9, A-F only", 0, ""},
        {"&hff", true, kFull, "", 255, "&HFF"},
        {"&H", true, kFull, "", 0, "&H0"},
        {"&H00FF", true, kFull, "", 255, "&HFF"},
        {"&HFFFF", true, kFull, "", 65535, "&HFFFF"},
        {"&HFFFFFFFF", true, kFull, "", -1, "&HFFFFFFFF"},
        {"&H100000000", true, kFull, "Parameter value is greater than maximimum permitted value ( 2147483647 )", 0,
         ""},
        {"&H0000000001", true, kFull, "", 1, "&H1"},
        {"-255", false, kFull, "", -255, "-255"},
        {"", false, kFull, "", 0, ""},
        {"--5", false, kFull, "Decimal values must contain 0-9 only", 0, ""},
        {"1.5", false, kFull, "Decimal values must contain 0-9 only", 0, ""},
        {"2147483648", false, kFull, "Parameter value is greater than maximimum permitted value ( 2147483647 )", 0,
         ""},
        {"-2147483649", false, kFull, "Parameter value is less than minimum permitted value ( -2147483648 )", 0, ""},
        // Class 15 parameter 1 being edited: -255 to 0.
        {"1", false, {-255, 0}, "Parameter value is greater than maximimum permitted value ( 0 )", 0, ""},
        {"-256", false, {-255, 0}, "Parameter value is less than minimum permitted value ( -255 )", 0, ""},
        {"&HFFFFFFFF", true, {0, 1024}, "Parameter value is less than minimum permitted value ( 0 )", 0, ""},
    };
    for (const auto& c : cases) {
        const ParameterValueCheck check = CheckParameterValue(c.text, c.hex, c.limits);
        EXPECT_EQ(check.message, c.message) << c.text;
        EXPECT_EQ(check.accepted, QString(c.message).isEmpty()) << c.text;
        if (!check.accepted) continue;
        EXPECT_EQ(check.value, c.value) << c.text;
        EXPECT_EQ(check.shownText, c.shown) << c.text;
        // The plain conversion must agree with the check on all text that the check accepts.
        EXPECT_EQ(ParameterValueOfText(c.text, c.hex), c.value) << c.text;
    }
}

// In class 15, parameters 0 and 2 take -255 to 0, and 3 and 4 take 0 to 1024. Class 25 parameters
// 0 and 4 take both ranges together, and parameter 5 is already unlimited. With editing false,
// 15/1 is unlimited too.
TEST(ParameterValuesTest, GpioLimitsOnlyWhenEditingAPinParameter) {
    const struct {
        int cls, parameter;
        bool editing;
        int32_t min, max;
    } cases[] = {
        {15, 0, true, -255, 0},   {15, 2, true, -255, 0},       {15, 3, true, 0, 1024},
        {15, 4, true, 0, 1024},   {25, 0, true, -255, 1024},    {25, 4, true, -255, 1024},
        {25, 5, true, kFull.minimum, kFull.maximum}, {15, 1, false, kFull.minimum, kFull.maximum},
        {5, 1, true, kFull.minimum, kFull.maximum},
    };
    for (const auto& c : cases) {
        const ParameterLimits limits = ParameterValueLimits(c.cls, c.parameter, c.editing);
        EXPECT_EQ(limits.minimum, c.min) << c.cls << "/" << c.parameter;
        EXPECT_EQ(limits.maximum, c.max) << c.cls << "/" << c.parameter;
    }
}

// Spaces around the number and leading zeros are accepted, a space inside it is not. The 23-digit
// number must be refused rather than wrap round into a byte.
TEST(ParameterValuesTest, ClassAndParameterBoxesMustBeBytes) {
    EXPECT_EQ(ParameterByteOfText(" 25 "), uint8_t(25));
    EXPECT_EQ(ParameterByteOfText("255"), uint8_t(255));
    EXPECT_EQ(ParameterByteOfText("0"), uint8_t(0));
    EXPECT_EQ(ParameterByteOfText("0001"), uint8_t(1));
    for (const char* bad : {"", "256", "-1", "1.5", "1e2", "abc", "2 5", "99999999999999999999999"})
        EXPECT_FALSE(ParameterByteOfText(bad).has_value()) << bad;
}

} // namespace
} // namespace strovel
