#pragma once

#include <cstdint>

namespace strovel {

// Display options of the time bar, read from the user INI [DisplayOptions] by DisplayOptions and
// changed by the options window. Colours are 0x00BBGGRR.
inline bool gbDisplayVideoTC = false;
inline bool gbDisplayAudioTC = false;
inline bool gbDisplayKeyKode = false;
inline bool gbDisplayInk = false;
inline bool gbDisplayVideoUserBits = false;
inline bool gbDisplayAudioUserBits = false;
inline bool gbDisplayLeftJustify = false;
inline int32_t glColorVideoTC = 0;
inline int32_t glColorAudioTC = 0;
inline int32_t glColorKeyKode = 0;
inline int32_t glColorInk = 0;

// Reads the eleven display options from the user INI; a value that does not convert keeps the
// global as it was.
void DisplayOptions();
// Colours, shows and places the time bar's readouts from the display options.
void RebuildTimeBar();

} // namespace strovel
