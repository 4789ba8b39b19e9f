#pragma once

#include <cstdint>

#include "platform/controls/controls.h"

namespace strovel {

// The "Status VCG Control" window: four keys that steer the status window of the current unit's
// character generator, each one "Preset Debug Parameter" sent while the unit broadcasts.
class frmStsWinCtrl : public controls::Form {
public:
    frmStsWinCtrl();

    controls::CommandButton btnUp{*this, "btnUp"};
    controls::CommandButton btnSelect{*this, "btnSelect"};
    controls::CommandButton btnDown{*this, "btnDown"};
    controls::CommandButton btnEsc{*this, "btnEsc"};

    // Values sent on opening, closing and for the keys.
    static constexpr uint8_t kOpened = 4, kClosed = 0, kUp = 6, kDown = 7, kSelect = 8, kEsc = 9;

    // A key pressed in the window (a Qt key code, with the keypad flag); true when it pressed a
    // button. Every other key is swallowed.
    bool KeyDown(int qtKey, bool keypad);

private:
    void SendValue(uint8_t value);
    uint8_t class_ = 29;
};

// The window, created on first use.
frmStsWinCtrl& StatusVcgControlWindow();

} // namespace strovel
