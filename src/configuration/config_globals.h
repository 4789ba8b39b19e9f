#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "shell/project_state.h"

namespace strovel {

// The current configuration's video standard and rates, set whenever a configuration is loaded
// into the editor or saved from it; every time-code conversion reads them.
inline QString gsVideoStandard;      // [Video Standards].[Internal Name], "" when unknown
inline int16_t giVideoFrameRate = 0; // 24, 25 or 30; 0 when the video mode is unknown
inline int16_t giVideoTCRate = 0;    // 30 for 24-frame video, else giVideoFrameRate
inline int16_t giAudioTCRate = 30;   // 24, 25 or 30
// The project file's name, or the configuration's name while no project is open.
inline QString gsConfigCaption;
// Per slot: the Miscellaneous Text window shows comments rather than the scene description.
inline std::array<bool, 2> gaFieldOn{};

} // namespace strovel
