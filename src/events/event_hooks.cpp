#include "events/event_hooks.h"
#include "platform/vb.h"

#include "configuration/config_globals.h"
#include "configuration/config_readers.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_state.h"
#include "events/event_steps.h"
#include "livestatus/live_state.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace vb;

namespace {

// The configuration editor's values for the slot and the current configuration's globals; the rates
// stay at 30 while no configuration has set them.
EventConfiguration FromCurrentConfiguration(int slot) {
    EventConfiguration c;
    if (giVideoFrameRate > 0) c.videoFrameRate = giVideoFrameRate;
    if (giAudioTCRate > 0) c.audioTCRate = giAudioTCRate;
    c.prodMetaData = gbProdMetaData;
    c.captureAudio = ConfigBoxTicked(&frmConfigDetail::chkCaptureAudio, slot);
    c.captureKeyKode = ConfigBoxTicked(&frmConfigDetail::chkCaptureKK, slot);
    c.captureInk = ConfigBoxTicked(&frmConfigDetail::chkCaptureInk, slot);
    // Capture stimulus 13 (frame grab): row 13 of the Encoder, 43 of the Glimmercast.
    const int grabRow = 13 + 30 * slot;
    c.grabStartsOrEndsEvent = ConfigBoxTicked(&frmConfigDetail::chkStartEvent, grabRow) ||
                              ConfigBoxTicked(&frmConfigDetail::chkEndEvent, grabRow);
    c.videoMode = ConfigText(&frmConfigDetail::cmbVideoMode);
    c.filmGauge = ConfigText(&frmConfigDetail::cmbFilmGauge);
    c.filmRate = ConfigText(&frmConfigDetail::cmbFilmRate);
    return c;
}

} // namespace

EventConfiguration CurrentEventConfiguration(int slot) {
    return gEventLogHooks.configuration ? gEventLogHooks.configuration(slot) : FromCurrentConfiguration(slot);
}

bool ChangeCurrentDeviceForEvents(int slot, const QString& purpose) {
    if (gEventLogHooks.changeCurrentDevice) return gEventLogHooks.changeCurrentDevice(slot, purpose);
    // There are two slots: the one asked for is the other one, unless it is current already.
    return slot == giCurrentDevice || ChangeCurrentDevice(purpose);
}

bool CaptureModeOn() {
    try {
        return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == controls::tbrPressed;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace strovel
