/*
 * Packs up to eight loose byte arguments into a message and sends it with or without an
 * acknowledge. Both senders take the same path: DataBytes cuts the arguments to the wanted length,
 * BuildMessage makes the message for the device slot, and the send engine gets it for the same
 * slot.
 */
#include "devicelink/command_catalogue.h"

#include "devicelink/framing.h"
#include "devicelink/send_engine.h"

namespace strovel {

namespace {
// With bLength 3 the loop stops before the fourth byte; 0 gives empty data.
QByteArray DataBytes(uint8_t bLength, std::initializer_list<uint8_t> bytes) {
    QByteArray data;
    for (uint8_t b : bytes) {
        if (data.size() >= bLength) break;
        data.append(static_cast<char>(b));
    }
    return data;
}
} // namespace

bool SendMessageBytes(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QString& sMsgName, uint8_t bLength, uint8_t b1,
                      uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8, int iDevice) {
    const QByteArray message =
        BuildMessage(bAddr, bID, bCmd, DataBytes(bLength, {b1, b2, b3, b4, b5, b6, b7, b8}), iDevice);
    return SendMessageWaitforACK(message, sMsgName, false, iDevice);
}

void SendMessageBytesNoACK(uint8_t bAddr, uint8_t bID, uint8_t bCmd, const QString& sMsgName, uint8_t bLength,
                           uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7,
                           uint8_t b8, int iDevice) {
    const QByteArray message =
        BuildMessage(bAddr, bID, bCmd, DataBytes(bLength, {b1, b2, b3, b4, b5, b6, b7, b8}), iDevice);
    SendMessageNoACK(message, sMsgName, iDevice);
}

} // namespace strovel
