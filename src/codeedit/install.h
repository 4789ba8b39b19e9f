#pragma once

namespace strovel {

// Installs the event-code editor into the event editor's hook and the set-codes dialog into the device
// link's, so that "Edit Codes" and Edit > Set Codes reach them.
void InstallCodeEditWindows();

} // namespace strovel
