#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// Model codes of the device table ([Devices].[Device]), model names and hardware IDs.
int16_t ModelCodeFromName(const QString& name);
bool IsStandardDefinitionModel(int16_t code);
bool IsHighDefinitionModel(int16_t code);
bool IsNetworkCapableModel(int16_t code);
bool IsEncoderModel(int16_t code);
bool IsGlimmercastModel(int16_t code);
bool IsTelecineControllerModel(int16_t code);
// The model name of a hardware ID, "Unknown" when there is none.
QString ModelNameOfHardwareId(int32_t hardwareId);
// The hardware ID a model name stands for, 4096 for an unknown name.
int32_t HardwareIdFromModelName(const QString& name);

// Readers of the user database's [Devices]: the model code of a device id (0 when no row has
// it) and the id of the first active Encoder or Glimmercast device (0 when there is none).
// Database failures reach the caller.
int16_t ModelCodeOfDeviceId(int32_t deviceId);
int32_t FirstActiveEncoderId();
int32_t FirstActiveGlimmercastId();

// Whether events are captured from the slot (program INI [General] "CaptureDevice", else the
// Encoder device button and the Glimmercast's 6210DLO option decide).
bool IsCaptureDevice(int slot);
// The slot that captures, -1 when neither does.
int CaptureDeviceIndex();

} // namespace strovel
