/*
 * Turns the bytes of a broadcast packet into captions and numbers. The decoders rest on two
 * readers: BcdValue, which refuses the digits A to F, and HexPair, which takes any byte. Fields of
 * several bytes lie lowest byte first, so their captions are put together from the last byte down.
 */
#include "livestatus/broadcast_fields.h"

#include "devicelink/framing.h"
#include "devicelink/keykode_table.h"

namespace strovel {

namespace {

std::array<QString, 256> BuildHexPairs() {
    std::array<QString, 256> pairs;
    for (int i = 0; i < 256; ++i)
        pairs[i] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    return pairs;
}

} // namespace

std::optional<int> BcdValue(uint8_t byte) {
    const int high = byte >> 4, low = byte & 0x0F;
    if (high > 9 || low > 9) return std::nullopt;
    return high * 10 + low;
}

const QString& HexPair(uint8_t byte) {
    // The table is built on the first call and kept until the program ends, so the returned
    // reference stays valid.
    static const std::array<QString, 256> pairs = BuildHexPairs();
    return pairs[byte];
}

std::array<std::optional<QString>, 4> TimeCodeCaptions(const BroadcastPacket& packet, int framesOffset) {
    std::array<std::optional<QString>, 4> captions;
    for (int i = 0; i < 4; ++i) {
        // Caption 0 is the hours, the last of the four bytes.
        if (const auto value = BcdValue(packet.at(framesOffset + 3 - i))) captions[i] = TwoDigitText(*value);
    }
    return captions;
}

std::array<QString, 4> UserBitsCaptions(const BroadcastPacket& packet, int firstOffset) {
    return {HexPair(packet.at(firstOffset + 3)), HexPair(packet.at(firstOffset + 2)),
            HexPair(packet.at(firstOffset + 1)), HexPair(packet.at(firstOffset))};
}

PerfMark DecodePerfMark(uint8_t byte) {
    // The bits do not count by their position: 0x40 alone is mark 1, 0x20 alone is mark 2, and
    // 0x60 is mark 3.
    const bool b20 = byte & 0x20, b40 = byte & 0x40;
    if (b20 && b40) return {QStringLiteral("3"), 3};
    if (b20) return {QStringLiteral("2"), 2};
    if (b40) return {QStringLiteral("1"), 1};
    return {QString(), 0};
}

KeyKodeCaptions DecodeKeyKode(const BroadcastPacket& packet, bool legacyKeyKode) {
    using P = BroadcastPacket;
    KeyKodeCaptions out;
    if (!legacyKeyKode) {
        const auto format = BcdValue(packet.at(P::kKeyKodeFormat));
        const auto id = BcdValue(packet.at(P::kKeyKodeId));
        // Both codes must be BCD, otherwise the whole prefix and number stay without a value.
        if (format && id)
            out.prefixNumber = KeyKodeIdPrefix(int16_t(*format), int16_t(*id)) +
                               HexPair(packet.at(P::kKeyKodeNumber + 2)) + HexPair(packet.at(P::kKeyKodeNumber + 1)) +
                               HexPair(packet.at(P::kKeyKodeNumber));
    }
    // The bytes 0x34, 0x12 show as "1234".
    out.feet = HexPair(packet.at(P::kKeyKodeFeet + 1)) + HexPair(packet.at(P::kKeyKodeFeet));
    if (const auto frames = BcdValue(packet.at(P::kKeyKodeFrames))) out.frames = TwoDigitText(*frames);
    return out;
}

InkCaptions DecodeInk(const BroadcastPacket& packet) {
    using P = BroadcastPacket;
    InkCaptions out;
    // The third character is the byte's first hexadecimal digit as written without a leading zero.
    const uint8_t digit = packet.at(P::kInkDigit);
    // HexPair pads to two digits, so 0x07 must take its second character, "7", while 0x3A takes
    // its first, "3".
    const QChar third = HexPair(digit).at(digit < 0x10 ? 1 : 0);
    out.prefix = HexPair(packet.at(P::kInkPair)) + third + KeyKodeIdLetter(99, packet.at(P::kInkLetter));
    out.feet = HexPair(packet.at(P::kInkFeet + 1)) + HexPair(packet.at(P::kInkFeet));
    out.frames = HexPair(packet.at(P::kInkFrames));
    return out;
}

int32_t FrameCounter(const BroadcastPacket& packet) {
    using P = BroadcastPacket;
    int32_t value =
        packet.at(P::kFrameCounter) + 256 * packet.at(P::kFrameCounter + 1) + 65536 * packet.at(P::kFrameCounter + 2);
    // Wraps the upper half to negative numbers: the bytes FF FF FF give 16,777,215 - 16,777,216 =
    // -1.
    if (value > 0x800000) value -= 0x1000000;
    return value;
}

std::optional<int16_t> CheckedHardwareId(int16_t slotValue, int32_t expectedCode, uint8_t highByte) {
    // For the code 4096 the high byte is not consulted: a slot with another value is set to 0.
    if (expectedCode == 4096) {
        if (slotValue != 4096) return int16_t(0);
        return std::nullopt;
    }
    // With an expected 512, a high byte of 2 keeps the slot and 3 gives 768.
    if (highByte == expectedCode / 256) return std::nullopt;
    // A 16-bit slot cannot hold a high byte of 128 or more: it keeps its value.
    if (highByte >= 128) return std::nullopt;
    return int16_t(highByte * 256);
}

} // namespace strovel
