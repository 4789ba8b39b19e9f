#include "production/daily_settings.h"

#include "shell/main_window_controls.h"

namespace strovel {

namespace {
template <typename R, typename F, typename... A> R Read(const F& reader, R fallback, A... args) {
    return reader ? reader(args...) : fallback;
}
} // namespace

bool DailyStartEventTicked() {
    return Read(gDailyRollSettings.startEventTicked, false);
}
QString DailyCaptureMode(int slot) {
    return Read(gDailyRollSettings.captureMode, QString(), slot);
}
bool DailyCaptureCamera(int slot) {
    return Read(gDailyRollSettings.captureCamera, false, slot);
}
bool DailyFieldOn(int slot) {
    return Read(gDailyRollSettings.fieldOn, false, slot);
}
QString DailyInkDelay() {
    return Read(gDailyRollSettings.inkDelay, QStringLiteral("0"));
}
QString DailyInkAdvance() {
    return Read(gDailyRollSettings.inkAdvance, QStringLiteral("0"));
}
int16_t DailyPerfsPerFoot() {
    return Read(gDailyRollSettings.perfsPerFoot, int16_t(64));
}
int16_t DailyPerfsPerFrame() {
    return Read(gDailyRollSettings.perfsPerFrame, int16_t(4));
}

QString LiveInkFeetFrames() {
    MainWindowControls& w = frmMDI();
    return w.lblInk(1).Caption() + w.lblInk(3).Caption() + w.lblInk(2).Caption();
}

bool CaptureButtonDown() {
    MainWindowControls& w = frmMDI();
    return w.Toolbar1.ButtonCount() >= MainWindowControls::kCaptureButton &&
           w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == controls::tbrPressed;
}

} // namespace strovel
