/*
 * Gates a send to the unit on the current device, which ChangeCurrentDevice may change before the
 * answer is true.
 */
#include "production/unit_target.h"

#include "devicelink/device_models.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_state.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

bool CaptureDeviceCurrent(const QString& purpose) {
    MainWindowControls& w = frmMDI();
    const bool bothDevices = vb::Val(w.btnDevices(0).Tag()) != 0 && vb::Val(w.btnDevices(1).Tag()) != 0;
    // A slot whose Tag reads as zero holds no device to switch to.
    if (!bothDevices || IsCaptureDevice(giCurrentDevice)) return true;
    if (ChangeCurrentDevice(purpose)) return true;
    w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    return false;
}

} // namespace strovel
