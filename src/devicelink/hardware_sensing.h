#pragma once

#include <QString>
#include <optional>

namespace strovel {

// What hardware sensing changes on the main window for a hardware ID: the status panels'
// captions (unset: left as they are) and the "KeyKode Reader" toolbar button's enabled state.
struct HardwarePanels {
    std::optional<QString> vrdr, lrdr, vgen, ancr, jam, kk;
    std::optional<bool> keyKodeReaderEnabled;
};
HardwarePanels PanelsForHardware(int32_t hardwareId, bool hdResolution, bool rdxOption, bool kkRdrOption);

// Asks the current unit for its hardware ID and options and records them for the current slot
// (gaHardwareID, gaHWOptions, the eight option flags); without an answer the values remembered
// in the program INI ("EncoderOffline" / "GlimmercastOffline") stand in. The main window is then
// adapted to the model and the values are remembered for the next off-line start.
void GetHWOptions();

} // namespace strovel
