#pragma once

// The program-wide mouse pointer (the original's screen pointer): the hourglass while the program is
// busy, the normal pointer again afterwards. Nothing happens without a screen.
namespace strovel {

void ShowHourglass();
// Drops every hourglass set before.
void RestoreNormalPointer();

} // namespace strovel
