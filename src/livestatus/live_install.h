#pragma once

namespace strovel {

// Installs the live status behind the hooks the link and the main window leave for it: the
// broadcast decoder, the status and KeyKode reader windows, the KeyKode alarm's tick, the
// remote-link handlers and Tools > "Activate Remote Link".
void InstallLiveStatus();
// The remote-link handlers alone.
void InstallRemoteHost();
// The Encoder Status window behind the main window's hook, alone.
void InstallEncoderStatusWindow();

} // namespace strovel
