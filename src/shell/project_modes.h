#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// How the configuration editor is opened: the open project's own configuration, or (neither
// set) a named configuration of the library; a project being created and the configuration
// chosen for it in the new-project window ("" when none).
inline bool gbProjectConfig = false;
inline bool gbNewProject = false;
inline QString gsNewProjectConfig;
// The user ID of the open project's owner, set when the project is opened.
inline QString gsProjectOwner;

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
