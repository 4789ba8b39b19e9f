#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// Opens the link to the current device (program INI [Communications] "Device"): its serial
// port with the model's line settings, or its UDP socket with ownership of the unit; then
// selects the unit and senses its hardware. True when the unit acknowledged "Select".
bool InitializeComm();
bool InitializeCommCOM();
bool InitializeCommNET(int16_t& slot);

// The serial line settings of a model's hardware ID, from the program INI's baud keys.
QString LineSettingsFor(int32_t hardwareId);

} // namespace strovel
