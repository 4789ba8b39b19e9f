/*
 * Turns a device command into the bytes its slot's link expects and checks the sums of incoming
 * data. BuildMessage chooses by gaCommType between a serial frame, which has a length and a
 * checksum byte, and a plain datagram, which has neither. Helpers for BCD bytes and two-digit
 * texts stand apart from that path.
 */
#include "devicelink/framing.h"

#include "devicelink/broadcast_packet.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "platform/error.h"

#include <cstdlib>

namespace strovel {

// The outer modulo turns 256 into 0 when the sum is already a multiple of 256. Bytes 03 0F 00 35
// sum to 71, giving 185 (B9).
uint8_t FrameChecksum(const char* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<uint8_t>(bytes[i]);
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

QByteArray BuildMessageCOM(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData) {
    // With 252 data bytes the length byte is 255; one more would wrap it to 0.
    if (sData.size() > kMaxSerialData)
        throw StrovelError(6, QStringLiteral("Overflow"), QStringLiteral("BuildMessageCOM"));
    QByteArray frame;
    frame.reserve(sData.size() + 6);
    frame.append('\x02');
    frame.append(static_cast<char>(sData.size() + 3));
    frame.append(static_cast<char>(bAddr));
    frame.append(static_cast<char>(bID));
    frame.append(static_cast<char>(bCmd));
    frame.append(sData);
    // Added last because it covers everything before it except the leading 02.
    frame.append(static_cast<char>(FrameChecksum(frame.constData() + 1, static_cast<int>(frame.size()) - 1)));
    return frame;
}

QByteArray BuildMessageNET(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData) {
    QByteArray datagram;
    datagram.reserve(sData.size() + 4);
    datagram.append('\x00');
    datagram.append(static_cast<char>(bAddr));
    datagram.append(static_cast<char>(bID));
    datagram.append(static_cast<char>(bCmd));
    datagram.append(sData);
    return datagram;
}

QByteArray BuildMessage(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QByteArray& sData, int iDevice) {
    const int slot = iDevice < 0 ? giCurrentDevice : iDevice;
    // A slot past the end becomes type -1, so it is reported below without reading outside the
    // table.
    const int type = slot < kDeviceSlots ? gaCommType[slot] : -1;
    if (type == kCommSerial) return BuildMessageCOM(bAddr, bID, bCmd, sData);
    if (type == kCommNetwork) return BuildMessageNET(bAddr, bID, bCmd, sData);
    ReportInvalidCommType(type, slot);
    return {};
}

QByteArray BuildMessage(const DeviceCommand& command, const QByteArray& sData, int iDevice) {
    return BuildMessage(command.bAddr, command.bID, command.bCmd, sData, iDevice);
}

void ReportInvalidCommType(int type, int slot) {
    // The error is only built for the report, not thrown, so the caller carries on.
    const StrovelError error(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("modComm"));
    Host().ReportError(
        QStringLiteral("Invalid communications type (%1) for %2").arg(type).arg(Host().DeviceButtonTag(slot)),
        QString(), QString(), QString(), error);
}

bool ValidatePacketChecksum(int n) {
    unsigned sum = 0;
    for (int i = 1; i < n && i < BroadcastPacket::kSize; ++i)
        sum += gaBroadcast.bytes[i];
    if (sum % 256 == 0) return true;
    if (Host().TraceOn()) Host().Trace(QString::number(sum, 16).toUpper() + QStringLiteral(" BAD CKSUM "));
    return false;
}

// A reply of zero or one byte sums to 0 and passes, so the length needs its own check.
bool ValidateReplyChecksum(const QByteArray& sReply) {
    unsigned sum = 0;
    for (int i = 1; i < sReply.size(); ++i)
        sum += static_cast<uint8_t>(sReply[i]);
    return sum % 256 == 0;
}

uint8_t IntToBCD(int16_t n) {
    // Widening to int first lets -32768 work: 32768 % 100 = 68 gives 0x68.
    const int value = std::abs(static_cast<int>(n)) % 100;
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

void BuildTwoDigitTable() {
    for (int i = 0; i < 60; ++i)
        gaTwoDigits[i] = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

QString TwoDigitText(int n) {
    const int value = std::abs(n);
    if (value >= 60) return QStringLiteral("00");
    // The table fills itself on first use, so no start-up call is required.
    if (gaTwoDigits[value].isEmpty()) BuildTwoDigitTable();
    return gaTwoDigits[value];
}

} // namespace strovel
