#pragma once

// Sending one device message to the Encoder, the Glimmercast or both, each over its own link:
// the single serial link port is moved to a serial unit's port for its send and put back
// afterwards, a network unit is addressed through its slot.

#include <QString>
#include <cstdint>

namespace strovel {

// The port argument of SendParameter for the slot's unit: for a serial unit the [Com Port] of
// the [Devices] row whose id the slot's device button holds (0 when no row has it), for a network
// unit 1 while its link is open, else 0. Database failures reach the caller.
int SlotPortArgument(int slot);

// Sends the message (bLength data bytes of b1..b6) to slot 0 when iEncoderPort is not 0 and then
// to slot 1 when iGlimmercastPort is not 0, each with the acknowledge wait. A serial unit's port
// argument is its COM number. Afterwards, and also after an error, the serial link port is back
// on the port number and in the open state it had before. Errors are reported, not raised. True
// when every unit the message went to acknowledged it.
bool SendParameter(int iEncoderPort, int iGlimmercastPort, uint8_t bAddr, uint8_t bID, uint8_t bCmd,
                   const QString& sMsgName, uint8_t bLength, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                   uint8_t b5, uint8_t b6);

} // namespace strovel
