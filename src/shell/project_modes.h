#pragma once

#include <cstdint>

// How the configuration editor is opened (gbProjectConfig, gbAddConfig), a project being created
// and its chosen configuration (gbNewProject, gsNewProjectConfig) and the open project's owner
// (gsProjectOwner) are the shell's project state.
#include "shell/project_state.h"

namespace strovel {

// Value limits from the system database's [Constants], loaded at start-up.
inline int16_t giFilmDelayDefault = 0;
inline int16_t giVideoDelayDefault = 0;
inline int16_t giMinEventSizeDefault = 0;
inline int16_t giKKJamPlayMin = 0;
inline int16_t giKKJamPlayMax = 0;
inline int16_t giKKJamPlayDefault = 0;
inline int16_t giKKJamShuttleMin = 0;
inline int16_t giKKJamShuttleMax = 0;
inline int16_t giKKJamShuttleDefault = 0;
inline int16_t giKKNoReadMin = 0;
inline int16_t giKKNoReadMax = 0;
inline int16_t giKKNoReadDefault = 0;

} // namespace strovel
