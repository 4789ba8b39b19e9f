/*
 * Turns four buttons and their key equivalents into one-byte commands for the current unit's
 * status display. Clicks and KeyDown meet in the buttons' Click handlers, which all go through
 * SendValue. Loading picks the class number from giCurrentDevice and sends kOpened; unloading
 * sends kClosed, so both ends of a session are reported to the unit. No acknowledgement is
 * awaited.
 */
#include "livestatus/frmstswinctrl.h"

#include <Qt>

#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "livestatus/frmstatus.h"

namespace strovel {

using namespace controls;

frmStsWinCtrl::frmStsWinCtrl() : Form(QStringLiteral("frmStsWinCtrl"), FormKind::MdiChild) {
    SetCaption(QStringLiteral("Status VCG Control"));
    SetKeyPreview(true);
    btnUp.SetCaption(QStringLiteral("Up"));
    btnSelect.SetCaption(QStringLiteral("Select"));
    btnDown.SetCaption(QStringLiteral("Down"));
    btnEsc.SetCaption(QStringLiteral("Esc"));
    btnUp.Move(120, 120, 900, 600);
    btnSelect.Move(1080, 120, 900, 600);
    btnDown.Move(120, 780, 900, 600);
    btnEsc.Move(1080, 780, 900, 600);
    btnUp.Click = [this] { SendValue(kUp); };
    btnDown.Click = [this] { SendValue(kDown); };
    btnSelect.Click = [this] { SendValue(kSelect); };
    btnEsc.Click = [this] { SendValue(kEsc); };
    // Typed characters never reach the buttons.
    KeyPress = [](int16_t& key) { key = 0; };

    Load = [this] {
        gaFormOpen[kFormStsWinCtrl] = true;
        try {
            const frmStatus& status = EncoderStatusView();
            // Centres this window on the status window: with that one at left 6000 and 2880 wide,
            // left becomes 6000 + 1440 - 1100 = 6340.
            Move(status.Left() + status.Width() / 2 - 1100, status.Top() + status.Height() / 2 - 1000, 2200, 2000);
            RestoreFormPosition(*this, gsUserIniFile, QStringLiteral("Desktop"),
                                QStringLiteral("StatusWindowControlPosition"));
        } catch (const std::exception&) {
        }
        // Set before the first SendValue, which puts it in the message; it then holds until the
        // next load.
        class_ = giCurrentDevice == 0 ? 29 : 28;
        SendValue(kOpened);
    };
    Unload = [this](bool&) {
        SendValue(kClosed);
        gaFormOpen[kFormStsWinCtrl] = false;
    };
}

bool frmStsWinCtrl::KeyDown(int qtKey, bool keypad) {
    CommandButton* button = nullptr;
    switch (qtKey) {
    case Qt::Key_Up:
    case Qt::Key_8:
        button = &btnUp;
        break;
    case Qt::Key_Down:
    case Qt::Key_2:
        button = &btnDown;
        break;
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_4:
        button = &btnEsc;
        break;
    case Qt::Key_Return:
    case Qt::Key_Right:
    case Qt::Key_6:
        button = &btnSelect;
        break;
    case Qt::Key_Enter:
        button = &btnSelect;
        break; // the keypad's Enter (its separator key)
    case Qt::Key_Comma:
    case Qt::Key_Period:
        // Digits count from either part of the keyboard, but comma and period only from the
        // keypad.
        button = keypad ? &btnSelect : nullptr;
        break;
    default:
        break;
    }
    if (!button) return false;
    // Goes through the button, so a key and a mouse click send the same value.
    button->UserClick();
    return true;
}

void frmStsWinCtrl::SendValue(uint8_t value) {
    try {
        // For class 29 the name ends in "29-33", the same two numbers that the message carries.
        SendMessageBytesNoACK(15, 0, 0xC0, kPresetDebugParameter.name() + QStringLiteral("%1-33").arg(class_), 6, 33,
                              class_, 0, 0, 0, value, 0, 0);
    } catch (const std::exception&) {
        // The sender handles its own failures.
    }
}

frmStsWinCtrl& StatusVcgControlWindow() {
    static frmStsWinCtrl window;
    return window;
}

} // namespace strovel
