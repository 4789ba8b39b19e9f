#pragma once

#include <cstdint>

namespace strovel {

// Limits and defaults of the numeric device settings, from the system database's [Constants]
// table; 0 until InitConfigConstants has read them.
inline int16_t giDisplayBrightnessMin = 0, giDisplayBrightnessMax = 0, giDisplayBrightnessDefault = 0;
inline int16_t giFilmDelayMin = 0, giFilmDelayMax = 0, giFilmDelayDefault = 0;
inline int16_t giHorizontalSizeMin = 0, giHorizontalSizeMax = 0, giHorizontalSizeDefault = 0;
inline int16_t giKKJamPlayMin = 0, giKKJamPlayMax = 0, giKKJamPlayDefault = 0;
inline int16_t giKKJamShuttleMin = 0, giKKJamShuttleMax = 0, giKKJamShuttleDefault = 0;
inline int16_t giKKNoReadMin = 0, giKKNoReadMax = 0, giKKNoReadDefault = 0;
inline int16_t giVideoDelayMin = 0, giVideoDelayMax = 0, giVideoDelayDefault = 0;
inline int16_t giMinEventSizeMin = 0, giMinEventSizeMax = 0, giMinEventSizeDefault = 0;
inline int16_t giInkDelayAdvanceMin = 0, giInkDelayAdvanceMax = 0, giInkDelayAdvanceDefault = 0;

// Film perforations per frame, per foot and per KeyKode key: 4-perf 35 mm until a configuration's
// film gauge replaces them.
inline int16_t giPerfsPerFrame = 4;
inline int16_t giPerfsPerFoot = 64;
inline int16_t giPerfsPerKey = 64;

// Sets the perforation counts and reads the 27 limits from the first [Constants] record of the
// system database. A field that is missing, empty or out of range keeps its global; nothing is
// reported.
void InitConfigConstants();

} // namespace strovel
