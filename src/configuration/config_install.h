#pragma once

namespace strovel {

// Hands the configuration windows to the shell's hooks: the project configuration's show and
// unload, and Edit > System Configurations ....
void InstallConfigurationWindows();

} // namespace strovel
