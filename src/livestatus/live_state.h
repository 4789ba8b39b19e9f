#pragma once

#include <QString>
#include <cstdint>

#include "devicelink/link_states.h" // the video standard flags

namespace strovel {

// Drop-frame state of the last time and status packet; every video and audio time-code
// conversion takes them.
inline bool gbVideoDropFrame = false;
inline bool gbAudioDropFrame = false;
// The current KeyKode and ink perf ("1" to "3", "" none); capture latches them.
inline QString gsKKPerf;
inline QString gsInkPerf;
// The frame counter of the last trigger handed to capture (signed 24 bits, film frames).
inline int32_t glAbsCounter = 0;
// The unit reports 720p at 60 frames, and the whole-number rates of the high-definition
// standards (the other standard flags live with the link, which clears them).
inline bool gbVideo720p60 = false;
inline bool gb50Hz = false;
// The telecine is stopped so that film can be loaded (byte 50 bit 2).
inline bool gbLoadFilm = false;

// Set by the configuration download (declared here, where it is first read): the manual
// KeyKode jam mode.
inline bool gbKKJamManual = false;
// Set when the parameter lists go to a unit of hardware ID 0x4100: the unit supplies the
// production metadata itself (parameter 31 of class 1).
inline bool gbProdMetaData = false;

} // namespace strovel
