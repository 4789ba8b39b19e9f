#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

// The 53-byte broadcast packet as the readers hand it over, with 0-based byte offsets.
// Every reader and decoder uses these names, never raw indexes.
struct BroadcastPacket {
    static constexpr int kSize = 53;
    static constexpr int kHeaderSize = 5;
    // A network packet: 00, then the packet from bAddr through the last data byte.
    static constexpr int kDatagramSize = 51;

    enum Offset : int {
        kStx = 0,            // 0x02
        kLength = 1,         // 0x32: bytes from kAddr through the last data byte
        kAddr = 2,           // 0x0F
        kId = 3,             // 0x00
        kCmd = 4,            // 0xBB
        kType = 5,           // packet type, or the trigger code of a trigger packet
        kHardwareIdHigh = 6, // type 0: high byte of the hardware ID; Glimmercast triggers: a flag byte
        kVideoTimeCode = 7,  // 4 BCD bytes: frames, seconds, minutes, hours
        kVideoTcFlags = 11,  // bit 0: drop frame
        kVideoUserBits = 12, // 4 bytes, the last shown first
        kKeyKodePerf = 16,   // bits 5 and 6
        kKeyKodeFrames = 17,
        kKeyKodeFeet = 18,   // 2 BCD bytes, the second the high digits
        kKeyKodeNumber = 20, // 3 BCD bytes, the last the high digits
        kKeyKodeId = 23,     // manufacturer and film id code
        kKeyKodeFormat = 24,
        kAudioTimeCode = 25, // 4 BCD bytes: frames, seconds, minutes, hours
        kAudioTcFlags = 29,
        kAudioUserBits = 30,
        kInkPerf = 34,
        kInkFrames = 35,
        kInkFeet = 36,
        kInkLetter = 38,
        kInkDigit = 39,
        kInkPair = 40,
        kFrameCounter = 41, // 24 bits, least significant byte first
        kJamReason = 44,
        kKeyKodePerfValue = 45,
        kBiphaseDifference = 46,
        kScanTrack = 47,
        kStatus = 48, // 3 bytes of status bits
        kPulldownField = 51,
        kChecksum = 52,
    };

    // Packet types of kType.
    static constexpr int kTypeTimeStatus = 0;
    static constexpr int kTypeLastTrigger = 207;
    static constexpr int kTypeKeyKodeStatus = 208;
    static constexpr int kTypeKeyKodeSetup = 209;
    static constexpr int kTypeMetadataFirst = 224;
    static constexpr int kTypeProductionMetadata = 226;
    static constexpr int kTypeMetadataLast = 227;
    static constexpr int kTypeError = 253;
    static constexpr int kTypeText = 254;

    std::array<uint8_t, kSize> bytes{};

    uint8_t at(int offset) const { return bytes[offset]; }
    int type() const { return bytes[kType]; }
    QByteArray toByteArray() const { return QByteArray(reinterpret_cast<const char*>(bytes.data()), kSize); }
};

// The five header bytes 02 32 0F 00 BB.
inline constexpr std::array<uint8_t, BroadcastPacket::kHeaderSize> kBroadcastHeader{0x02, 0x32, 0x0F, 0x00, 0xBB};

// The header the serial reader searches for, set by the link initialisation.
inline QByteArray gsBroadcastHeader = QByteArray("\x02\x32\x0F\x00\xBB", 5);

// The last packet read.
inline BroadcastPacket gaBroadcast;

} // namespace strovel
