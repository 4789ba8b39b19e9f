// The units' factory reset and parameters from the options window's "Hardware" tab, and the one
// instance of the options window that the program's openers reach through its hook.

#include "configuration/config_download.h"
#include "configuration/film_telecine.h"
#include "devicelink/framing.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/send_engine.h"
#include "devices/frmoptions.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "platform/prompts.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"
#include "users/users.h"

#include <QScopeGuard>
#include <memory>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmOptions");
constexpr int kYesNoQuestionSecond = vbYesNo + vbQuestion + vbDefaultButton2;

// The holder is built on first use and stays null while no options window exists. It is returned
// by reference so that ShowOptionsWindow can fill and empty the same pointer that OptionsWindow
// reads.
std::unique_ptr<frmOptions>& Instance() {
    static std::unique_ptr<frmOptions> instance;
    return instance;
}

// A button that is already down is left alone, so its value is not assigned a second time.
void MakeCurrent(int slot) {
    controls::CheckBox& button = frmMDI().btnDevices(slot);
    if (button.Value() != controls::vbChecked) button.SetValue(controls::vbChecked);
}

} // namespace

// Slot 0 is the encoder and slot 1 the Glimmercast. Nothing is selected or sent until the first
// question is answered with Yes; the second question only chooses which reset is sent.
void FactoryReset(int slot) {
    // The reset takes the unit a while: each try waits twenty times as long, and the wait is put
    // back however the handler ends.
    const int16_t saved = giAckTimeout;
    // The guard exists before the wait is changed, so the early return after a No restores it as
    // well.
    const auto restore = qScopeGuard([saved] { giAckTimeout = saved; });
    giAckTimeout = ScaledAckWait(saved, 20);
    const QString unit = slot == 0 ? QStringLiteral("Encoder ") : QStringLiteral("Glimmercast ");
    if (MsgDialog(QStringLiteral("The ") + unit + QStringLiteral(" will be reset to Factory Settings.  Are you sure?"),
                  kYesNoQuestionSecond, QStringLiteral("Confirmation")) != vbYes)
        return;
    // Selecting the unit is best effort: a failure in either step is skipped and the reset still
    // goes out, addressed by the slot.
    SkipOnError([slot] { MakeCurrent(slot); });
    SkipOnError([] { SendSelect(); });
    const bool reboot = MsgDialog(QStringLiteral("Do you want to reboot the unit after the factory reset?"),
                                  kYesNoQuestionSecond, QStringLiteral("Confirmation")) == vbYes;
    MsgDialog(QStringLiteral("Factory Reset takes several seconds please be patient."), vbInformation, QString());
    bool acknowledged = false;
    SkipOnError([&] {
        // The payload is a single byte, 13 with a reboot and 9 without. If building or sending
        // throws, acknowledged stays false and the closing box shows the error text.
        const QByteArray message = BuildMessage(15, 0, 0x2F, QByteArray(1, char(reboot ? 13 : 9)), slot);
        acknowledged = SendMessageWaitforACK(
            message, reboot ? QStringLiteral("Factory Reset Most with Reboot") : QStringLiteral("Factory Reset Most"),
            true, slot);
    });
    QString text = QStringLiteral("Factory Reset error.");
    if (acknowledged && reboot)
        text = QStringLiteral("Factory Reset operation complete.  Please wait for the ") + unit +
               QStringLiteral(" to reboot to complete the reset.");
    else if (acknowledged)
        text = QStringLiteral("Factory Reset operation complete.  Please power your ") + unit +
               QStringLiteral(" Off and On to complete the reset.");
    MsgDialog(text, vbInformation, QString());
}

// The read-only flag and the title are set before the window opens, and the unit is selected
// first.
void ShowUnitParameters(int slot) {
    gbReadOnly = (glPermission & giPERM_TELECINE_SETUPS) == 0;
    gsCurrentTelecine = slot == 0 ? QStringLiteral("Encoder Parameters") : QStringLiteral("Glimmercast Parameters");
    SkipOnError([slot] { MakeCurrent(slot); });
    SkipOnError([] { SendSelect(); });
    RunWindowHook(gParametersWindow.show, QStringLiteral("frmParam"), kModule, QStringLiteral("btnParameters_Click"));
}

frmOptions* OptionsWindow() {
    return Instance().get();
}

void ShowOptionsWindow() {
    std::unique_ptr<frmOptions>& options = Instance();
    if (options) return; // already open: its modal loop is running
    options = std::make_unique<frmOptions>();
    // The guard is set before Show, so the window is unloaded if still loaded and then destroyed
    // even when Show throws. Afterwards the pointer is null and the window can be opened again.
    const auto release = qScopeGuard([&options] {
        if (options && options->Loaded()) options->UnloadForm();
        options.reset();
    });
    options->Show(controls::vbModal, &frmMDI());
}

void InstallOptionsWindow() {
    gOptionsWindow = {[] { ShowOptionsWindow(); },
                      [] {
                          // Closing only unloads the form. The object itself is released by the
                          // guard in ShowOptionsWindow once Show returns.
                          if (OptionsWindow() && OptionsWindow()->Loaded()) OptionsWindow()->UnloadForm();
                      }};
    gfnShowUnitParameters = [](int slot) { ShowUnitParameters(slot); };
}

} // namespace strovel
