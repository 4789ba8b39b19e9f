#pragma once

#include "devicelink/broadcast_packet.h"

namespace strovel {

// The status section of a time and status or trigger packet, in its order: the status window's
// fields, the KeyKode-missing alarm, the status panels, the video standard, the load-film state,
// the video format and resolution panels (with their boxes), the default frame rates and the
// frame and pulldown texts. Each step stands alone: a failing one is skipped.
void DecodeStatusSection(const BroadcastPacket& packet);

// The KeyKode-missing alarm's evaluation of one packet, and its timer's tick.
void EvaluateKeyKodeAlarm(const BroadcastPacket& packet);
void KKMissingTimer_Timer();

// True while the resolution-conflict box or the options window it opens is up.
bool ResolutionConflictOpen();

// The video standard flags as one value, and back.
struct VideoStandard;
VideoStandard CurrentStandard();
void StoreStandard(const VideoStandard& standard);

} // namespace strovel
