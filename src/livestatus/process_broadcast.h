#pragma once

#include "devicelink/broadcast_packet.h"

namespace strovel {

// Reads one broadcast packet of the current unit and decodes it into the time bar, the status
// panels and windows, the relays and, in capture mode, the capture triggers. Packets that arrive
// while the trigger step waits (a box of its own or of the capture engine) are held whole and
// decoded in order once it returns.
void DecodeBroadcast();

// The decoding steps of one packet (after it was read and the watchdog restarted).
void DecodeBroadcastPacket(const BroadcastPacket& packet);

// The time bar from a packet: every group whose frame is visible, all of them for a trigger.
void DecodeTimeBar(const BroadcastPacket& packet, bool trigger);

} // namespace strovel
