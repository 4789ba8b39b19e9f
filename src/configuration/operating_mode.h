#pragma once

// The operating mode of a configuration and the source lists it offers each unit: the VITC modes
// the mode allows, and the lists rebuilt from [Time Code Assignments] for a VITC mode and a slot.

#include <QString>

namespace strovel {

class frmConfigDetail;

// The combo that a [Time Code Assignments] field token fills on a slot ("" when the token fills
// nothing there). "Edge Style" and "Film TC" name the one combo on the Encoder's page.
QString ComboOfFieldToken(const QString& token, int slot);

// Whether a unit leaves VITC modes 1 and 2 to the mode "HD Video Downconvert" (the KeyKode
// reader, hardware ID 4096, offers them in every mode).
bool OffersLowVitcModes(const QString& modeName, int encoderHardwareId);

// The handler of the mode combo: describes the mode, offers its VITC modes and rebuilds both
// slots' lists for the highest one.
void SelectOperatingMode(frmConfigDetail& f);
// Rebuilds one slot's source lists for a VITC mode, giving each its selection back.
void ChangeLines(frmConfigDetail& f, int vitcMode, int slot);

void InstallOperatingModeRules(frmConfigDetail& f);

} // namespace strovel
