/*
 * Decides which controls of the editor suit the connected unit and keeps its numeric boxes within
 * limits. The hardware id is first reduced to an effective model id, which depends on the HD
 * setting for two models, and HideControls shows, hides or enables frames, boxes and tabs from it.
 * It relies on gaHardwareID being set beforehand. The numeric rules are installed once as handlers
 * and act later, whenever a box is entered or left.
 */
#include "configuration/config_page_rules.h"

#include "configuration/film_telecine.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/textutil.h"
#include "shell/config_constants.h"

#include <cmath>

namespace strovel {

// Two ids stand for a different model in HD and in SD: 1280 becomes 256 or 1024, and 2560 becomes
// 512 or 2048. Other ids just lose their low byte, so 4099 gives 4096.
int EffectiveHardwareId(int hardwareId, bool hd) {
    if (hardwareId == 1280) return hd ? 256 : 1024;
    if (hardwareId == 2560) return hd ? 512 : 2048;
    return hardwareId & ~0xFF;
}

bool ShowsNoVideoIn(int effectiveId) {
    return effectiveId == 512 || effectiveId == 2048 || effectiveId == 8192 || effectiveId == 0x4500 ||
           effectiveId == 0x6800;
}

EncoderModelRules EncoderRulesOf(int effectiveId) {
    switch (effectiveId) {
    case 256:
        return {true, true, false, false, true};
    case 1024:
        return {true, true, true, false, true};
    case 4096:
        return {true, false, true, true, false};
    // An unlisted model gets the default rules, and HideControls then leaves the frame, the boxes
    // and the button as they are.
    default:
        return {};
    }
}

void frmConfigDetail::HideControls(int16_t slot) {
    const int e = EffectiveHardwareId(gaHardwareID[size_t(slot)], gbHDResolution);
    fraNoVideoIn(slot).SetVisible(ShowsNoVideoIn(e));
    if (slot == 1) {
        if (e == 512 || e == 2048 || e == 8192 || e == 0x6800) SSTab1(1).SetTabEnabled(2, IsCaptureDevice(1));
        if (e == 0x6800) SSTab1(1).SetTabEnabled(4, gbHDResolution);
        return;
    }
    const EncoderModelRules r = EncoderRulesOf(e);
    if (r.known) {
        fraAnc(0).SetVisible(r.ancShown);
        for (controls::CheckBox* box : {&chkEnableVITC(0), &chkShow2ndLineNumber(0), &chkLIneNumberSync(0)})
            box->SetVisible(r.vitcBoxesShown);
        // These two controls are only ever hidden here, never shown, so a control that FormLoad
        // has already hidden, such as chkOverride for a library entry, stays hidden.
        if (!r.overrideShown) chkOverride.SetVisible(false);
        if (!r.parametersShown) btnParameters.SetVisible(false);
    }
    SSTab1(0).SetTabEnabled(3, IsCaptureDevice(0));
}

// Perforations per frame of the chosen film gauge (0 when the gauge is not in the list).
static int PerfsOfGauge(const QString& gauge) {
    return LookupLong(gdbSystem, "Film Gauge", "Description", "Perf / Frame", gauge);
}

void frmConfigDetail::RoundDelayToGauge(controls::TextBox& box) {
    if (PerfsOfGauge(cmbFilmGauge.Text()) == 3) box.SetText(RoundUpToThreePerf(box.Text()));
}

void frmConfigDetail::InstallNumericFieldRules() {
    // The members are references, so each handler clamps to the limits as they stand when the box
    // is left, not when the rules were installed.
    struct Limits {
        const int16_t &min, &max, &def;
    };
    const Limits play{giKKJamPlayMin, giKKJamPlayMax, giKKJamPlayDefault};
    const Limits shuttle{giKKJamShuttleMin, giKKJamShuttleMax, giKKJamShuttleDefault};
    // At most 4 characters; select all on entry, clamp to the start-up limits on leaving, then the box's own extra
    // step.
    auto wire = [](controls::TextBox& box, Limits l, std::function<void()> after = {}) {
        box.SetMaxLength(4);
        box.GotFocus = [&box] { SelectAllText(box); };
        box.LostFocus = [&box, l, after] {
            box.SetText(ClampToRange(box.Text(), l.min, l.max, l.def));
            if (after) after();
        };
    };
    wire(txtPlayWindow, play);
    wire(txtShuttleWindow, shuttle);
    wire(txtDropoutDelay, {giKKNoReadMin, giKKNoReadMax, giKKNoReadDefault});
    wire(txtTCPlayWindow, play);
    wire(txtTCShuttleWindow, shuttle);
    wire(txtVideoDelay, {giVideoDelayMin, giVideoDelayMax, giVideoDelayDefault});
    wire(txtFilmDelay, {giFilmDelayMin, giFilmDelayMax, giFilmDelayDefault});
    const Limits ink{giInkDelayAdvanceMin, giInkDelayAdvanceMax, giInkDelayAdvanceDefault};
    for (int slot = 0; slot < 2; ++slot) {
        wire(txtMinEventSize(slot), {giMinEventSizeMin, giMinEventSizeMax, giMinEventSizeDefault});
        controls::TextBox& delay = txtInkDelay(slot);
        controls::TextBox& advance = txtInkAdvance(slot);
        if (slot == 0) {
            // Rounding follows the clamp and looks up the gauge at that moment, so a later change
            // of film gauge counts the next time the box is left.
            wire(delay, ink, [this, &delay] { RoundDelayToGauge(delay); });
            wire(advance, ink, [this, &advance] { RoundDelayToGauge(advance); });
        } else {
            // The second unit's delay may not be 0: a 0 that passes the clamp is turned into 1.
            // Its advance has no such step.
            wire(delay, ink, [&delay] {
                if (delay.Text() == QLatin1String("0")) delay.SetText("1");
            });
            wire(advance, ink);
        }
    }
}

} // namespace strovel
