#include "events/event_hooks.h"
#include "platform/vb.h"

#include "events/event_steps.h"
#include "foundation/logging.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace vb;

EventConfiguration CurrentEventConfiguration(int slot) {
    return gEventLogHooks.configuration ? gEventLogHooks.configuration(slot) : EventConfiguration{};
}

bool CheckForTagEvents() {
    if (!gEventLogHooks.checkForTagEvents) return true;
    return gEventLogHooks.checkForTagEvents();
}

bool ChangeCurrentDeviceForEvents(int slot, const QString& purpose) {
    if (!gEventLogHooks.changeCurrentDevice) {
        LogInfo(QStringLiteral("frmEvents"), QStringLiteral("ChangeCurrentDevice"),
                QStringLiteral("not available yet"));
        return false;
    }
    return gEventLogHooks.changeCurrentDevice(slot, purpose);
}

bool CaptureModeOn() {
    try {
        return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == controls::tbrPressed;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace strovel
