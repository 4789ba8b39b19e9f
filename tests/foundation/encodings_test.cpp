/*
 * Checks the conversion of floats to two-byte half-precision values, high byte first, and the
 * small helpers that turn numbers into digits of another base and binary text into a byte. The
 * expected bytes fix the rounding direction, the limits at both ends of the range and the byte
 * order in a data block.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "foundation/encodings.h"

using namespace strovel;

namespace {

// The casts are needed because braces do not accept a narrowing from int.
std::array<uint8_t, 2> Bytes(int high, int low) {
    return {uint8_t(high), uint8_t(low)};
}

} // namespace

TEST(Encodings, SingleToHalfBytesCutsTowardZero) {
    // For -1.2 the fraction 0.2 x 1024 = 204.8 is cut to 204, which is 0xCC; rounding would give
    // 0xCD. Likewise 65535 stays at the largest finite value, 65504.
    const struct {
        float value;
        std::array<uint8_t, 2> bytes;
    } cases[] = {
        {1.0f, Bytes(0x3C, 0x00)},     {-0.5f, Bytes(0xB8, 0x00)},    {2.5f, Bytes(0x41, 0x00)},
        {1.25f, Bytes(0x3D, 0x00)},    {0.0f, Bytes(0x00, 0x00)},     {-0.0f, Bytes(0x80, 0x00)},
        {-1.2f, Bytes(0xBC, 0xCC)},    {1.0007f, Bytes(0x3C, 0x00)},  {65504.0f, Bytes(0x7B, 0xFF)},
        {65535.0f, Bytes(0x7B, 0xFF)}, {0x1p-14f, Bytes(0x04, 0x00)}, {0.0001f, Bytes(0x06, 0x8D)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleToHalfBytes(c.value), c.bytes) << c.value;
}

TEST(Encodings, SingleToHalfBytesClampsToTheRepresentableRange) {
    // Beyond the largest finite value: the largest finite value, sign kept (never infinity or a wrap).
    EXPECT_EQ(SingleToHalfBytes(65536.0f), Bytes(0x7B, 0xFF));
    EXPECT_EQ(SingleToHalfBytes(1e9f), Bytes(0x7B, 0xFF));
    EXPECT_EQ(SingleToHalfBytes(-1e9f), Bytes(0xFB, 0xFF));
    EXPECT_EQ(SingleToHalfBytes(INFINITY), Bytes(0x7B, 0xFF));
    // Below the smallest normal value: zero, sign kept (not an unrelated value near 1.31).
    EXPECT_EQ(SingleToHalfBytes(0.00002f), Bytes(0x00, 0x00));
    EXPECT_EQ(SingleToHalfBytes(-0.00002f), Bytes(0x80, 0x00));
    // Just under 2^-14, about 0.00006104. The half format could hold it as a subnormal, but zero
    // is expected.
    EXPECT_EQ(SingleToHalfBytes(0.000061f), Bytes(0x00, 0x00));
    EXPECT_EQ(SingleToHalfBytes(1e-30f), Bytes(0x00, 0x00));
}

TEST(Encodings, PowerGroupDataBytes) {
    std::vector<uint8_t> data{0x60, 0x03};
    for (float v : {1.0f, 1.0f, 1.2f}) {
        const auto b = SingleToHalfBytes(v);
        data.insert(data.end(), b.begin(), b.end());
    }
    EXPECT_EQ(data, (std::vector<uint8_t>{0x60, 0x03, 0x3C, 0x00, 0x3C, 0x00, 0x3C, 0xCC}));
}

TEST(Encodings, DigitHelpers) {
    // The digits are returned as a decimal number: 5 is 101 in base 2, hence one hundred and one.
    EXPECT_EQ(BaseDigits(5, 2), 101);
    EXPECT_EQ(BaseDigits(0, 2), 0);
    EXPECT_EQ(BaseDigits(255, 2), 11111111);
    EXPECT_EQ(BaseDigits(255, 16), 1515); // 15 and 15, each written in decimal
    EXPECT_EQ(BaseDigits(17, 16), 11);
    EXPECT_EQ(BaseDigits(-3, 2), 0); // never passed; must not loop
    EXPECT_EQ(BaseDigits(INFINITY, 2), 0);
    EXPECT_EQ(BinaryTextToByte(u"101"), 5);
    EXPECT_EQ(BinaryTextToByte(u"111111111"), 255);
    // Nine digits stand for 257, of which the low eight bits remain: 257 - 256 = 1.
    EXPECT_EQ(BinaryTextToByte(u"100000001"), 1);
    EXPECT_EQ(BinaryTextToByte(u""), 0);
}
