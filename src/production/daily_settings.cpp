/*
 * Gives the daily-roll windows their settings from one of two sources. A reader set in
 * gDailyRollSettings wins; otherwise the value comes from the configuration editor's controls or
 * from the globals. The choice is made anew at every call, so a change in either source shows at
 * the next read.
 */
#include "production/daily_settings.h"

#include "configuration/config_globals.h"
#include "configuration/config_readers.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {
// The fallback is an argument and so is evaluated even when a reader is set. That suits plain
// globals; the functions that fall back on the editor's controls use a conditional instead, which
// leaves the controls untouched when a reader answers.
template <typename R, typename F, typename... A> R Read(const F& reader, R fallback, A... args) {
    return reader ? reader(args...) : fallback;
}

// A box of the Encoder's capture settings as typed; "0" while no configuration is loaded.
QString EncoderFeet(controls::ControlArray<controls::TextBox> frmConfigDetail::*box) {
    return ConfigDetailExists() ? ConfigText(box, 0) : QStringLiteral("0");
}
} // namespace

bool DailyStartEventTicked() {
    // Capture stimulus 9, the daily-roll ink in row of the Encoder.
    return gDailyRollSettings.startEventTicked ? gDailyRollSettings.startEventTicked()
                                               : ConfigBoxTicked(&frmConfigDetail::chkStartEvent, 9);
}
QString DailyCaptureMode(int slot) {
    return gDailyRollSettings.captureMode ? gDailyRollSettings.captureMode(slot)
                                          : ConfigText(&frmConfigDetail::cmbCaptureMode, slot);
}
bool DailyCaptureCamera(int slot) {
    return gDailyRollSettings.captureCamera ? gDailyRollSettings.captureCamera(slot)
                                            : ConfigBoxTicked(&frmConfigDetail::chkCaptureCamera, slot);
}
bool DailyFieldOn(int slot) {
    // gaFieldOn is indexed only for slots 0 and 1, and any other slot reads as false; a reader
    // that is set gets the slot unchecked.
    return Read(gDailyRollSettings.fieldOn, slot == 0 || slot == 1 ? gaFieldOn[slot] : false, slot);
}
QString DailyInkDelay() {
    return gDailyRollSettings.inkDelay ? gDailyRollSettings.inkDelay() : EncoderFeet(&frmConfigDetail::txtInkDelay);
}
QString DailyInkAdvance() {
    return gDailyRollSettings.inkAdvance ? gDailyRollSettings.inkAdvance()
                                         : EncoderFeet(&frmConfigDetail::txtInkAdvance);
}
int16_t DailyPerfsPerFoot() {
    return Read(gDailyRollSettings.perfsPerFoot, giPerfsPerFoot);
}
int16_t DailyPerfsPerFrame() {
    return Read(gDailyRollSettings.perfsPerFrame, giPerfsPerFrame);
}

QString LiveInkFeetFrames() {
    MainWindowControls& w = frmMDI();
    // The labels are joined in the order 1, 3, 2 because the third holds the "+" between feet and
    // frames: "0100", "+" and "05" give "0100+05".
    return w.lblInk(1).Caption() + w.lblInk(3).Caption() + w.lblInk(2).Caption();
}

} // namespace strovel
