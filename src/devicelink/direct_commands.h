#pragma once

#include <cstdint>

namespace strovel {

// The code the set-codes dialog opens on: 1 video time code, 2 video user bits, 3 KeyKode
// prefix, 4 KeyKode feet and frames, 5 audio time code, 6 audio user bits, 7 ink prefix, 8 ink
// feet and frames.
inline int16_t giEditField = 0;

// The time bar's code label arrays.
enum class CodeLabel { VideoTC, U1, KeyKode, AudioTC, U3, Ink };
// The click on a code label: the field it stands for, then the gate.
void CodeLabelClick(CodeLabel label, int index);
int16_t EditFieldOf(CodeLabel label, int index);

// The operator's commands to the current unit from the main window's menus and toolbar.
void SetCodesGate();
void mnuEditSetTimeCodes_Click();
void mnuToolsGrabKK_Click();
void mnuToolsGrabTC_Click();
void mnuToolsLoadFilm_Click();
void ToggleGeneratorRunHold();
void ToggleArriTCJam();
void ToggleMatrixTCJam();
void mnuToolsJamOn_Click();
void ToggleCharGenWindows();
void mnuToolsCharOn_Click();
void mnuToolsUpgrade_Click();
void mnuToolsUpLoad_Click();

} // namespace strovel
