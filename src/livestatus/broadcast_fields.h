#pragma once

// The broadcast packet's fields as the decoder reads them: pure functions over the packet's
// bytes, so every rule is tested from tables without a window or a unit.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "devicelink/broadcast_packet.h"

namespace strovel {

// The number a byte's two hexadecimal digits spell as decimal digits (0x45 gives 45); none
// when a digit is A to F.
std::optional<int> BcdValue(uint8_t byte);
// The byte as two upper-case hexadecimal digits ("0A").
const QString& HexPair(uint8_t byte);

// A time code's hours, minutes, seconds and frames captions from its four BCD bytes (frames
// first in the packet); a byte without a BCD value gives no text, so its caption is kept.
std::array<std::optional<QString>, 4> TimeCodeCaptions(const BroadcastPacket& packet, int framesOffset);
// User bits as four hex pairs, the last byte first.
std::array<QString, 4> UserBitsCaptions(const BroadcastPacket& packet, int firstOffset);

// The perf mark of bits 0x20 and 0x40: the perf text ("1" to "3", "" for none) and the mark
// shown (1 to 3, 0 for none).
struct PerfMark {
    QString text;
    int mark = 0;
};
PerfMark DecodePerfMark(uint8_t byte);

// The KeyKode captions: prefix and number (none in legacy mode or without a BCD code), feet,
// frames (none without a BCD value).
struct KeyKodeCaptions {
    std::optional<QString> prefixNumber;
    QString feet;
    std::optional<QString> frames;
};
KeyKodeCaptions DecodeKeyKode(const BroadcastPacket& packet, bool legacyKeyKode);

// The ink captions: prefix (four characters), feet, frames.
struct InkCaptions {
    QString prefix;
    QString feet;
    QString frames;
};
InkCaptions DecodeInk(const BroadcastPacket& packet);

// The signed 24-bit frame counter of bytes 41 to 43 (8,388,608 itself stays positive).
int32_t FrameCounter(const BroadcastPacket& packet);

// The hardware-ID check of a time and status packet: the slot's new value, or none when it
// keeps its value.
std::optional<int16_t> CheckedHardwareId(int16_t slotValue, int32_t expectedCode, uint8_t highByte);

} // namespace strovel
