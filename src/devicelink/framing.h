#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

struct DeviceCommand;

// A serial frame carries at most this many data bytes (its length byte is data + 3).
inline constexpr int kMaxSerialData = 252;

// The serial frame: 02, LEN, bAddr, bID, bCmd, data, checksum. Raises StrovelError for more
// than 252 data bytes.
QByteArray BuildMessageCOM(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData);
// The datagram: 00, bAddr, bID, bCmd, data.
QByteArray BuildMessageNET(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData);
// The message for the link of the slot (default the current device); an unknown link kind is
// reported and gives an empty message.
QByteArray BuildMessage(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData, int iDevice = -1);
// The same for a catalogued command.
QByteArray BuildMessage(const DeviceCommand& command, const QByteArray& sData = {}, int iDevice = -1);

// Reports a link kind other than serial or network for the slot ("Invalid communications type").
void ReportInvalidCommType(int type, int slot);

// The checksum byte of the bytes from LEN on: (256 - sum mod 256) mod 256.
uint8_t FrameChecksum(const char* bytes, int count);
// True when the first n bytes of the last broadcast packet sum to 0 modulo 256 from LEN on;
// a bad sum goes to the trace.
bool ValidatePacketChecksum(int n);
// True when a reply frame's bytes from LEN through its checksum sum to 0 modulo 256.
bool ValidateReplyChecksum(const QByteArray& sReply);

// The packed BCD byte of the last two decimal digits of |n| (123 gives 0x23).
uint8_t IntToBCD(int16_t n);

// The texts "00" to "59" of the time display.
inline std::array<QString, 60> gaTwoDigits;
void BuildTwoDigitTable();
// "00" to "59" for |n| below 60, "00" otherwise.
QString TwoDigitText(int n);

} // namespace strovel
