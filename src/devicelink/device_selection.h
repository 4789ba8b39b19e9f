#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// Set by each caller that (re)initialises a link: the first failed connection check is told in
// a box, which clears it.
inline bool gbReportNoResponse = false;
// User INI [General] "ShowChangeDeviceWarnings".
inline bool gbShowChangeDeviceWarnings = true;

// The device button handler: makes the clicked slot's device current.
void btnDevices_Click(int index);
// True when the unit that answers is the configured model (then told its video standard).
bool CheckCommDevice();
// Asks the unit for its video standard and sends the standard to use.
void SenseVideoStandard();
// Reads whether the unit's character windows are on (in the Select state only).
void SenseCharOnOff();
// Asks to make the other device current for the purpose; true when it has been made current.
bool ChangeCurrentDevice(const QString& purpose);

// What SenseVideoStandard sends for a sensed standard.
struct VideoStandardChoice {
    bool standardsGiven = false; // false: the four texts are empty
    QString inputStandard, inputType, outputStandard, outputType;
    bool longerAck = false; // the acknowledge wait is lengthened twenty times for the call
};
struct ProjectVideo {
    bool open = false;
    QString inputType, outputType, videoMode;
};
VideoStandardChoice ChooseVideoStandard(int sensed, bool highDefinition, const ProjectVideo& project, int slot,
                                        int32_t hardwareId);
// Twenty times the acknowledge wait, held to what the 16-bit setting can take.
int16_t LongerAckTimeout(int16_t timeout);

} // namespace strovel
