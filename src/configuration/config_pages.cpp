// The editor's activation (run on every showing), the focus and help topic of each page, and the
// hot key that dumps the communication trace.

#include "configuration/config_filter.h"
#include "configuration/config_globals.h"
#include "configuration/config_page_rules.h"
#include "configuration/film_telecine.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/skip_on_error.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

namespace strovel {

// The answer comes from a fixed table for the slot: 0 takes the Encoder's, any other value the
// Glimmercast's. The rows must stay in tab order, since page 2 of slot 0 gives "cmbFilmGauge" with
// topics 67 and 74, while page 2 of slot 1 gives "cmbCaptureMode" with 68 and 75.
PageTopic PageTopicOf(int slot, int page) {
    // Encoder: Codes, Outputs, Film, Capture, Telecine, Windows, Video; Glimmercast: Codes,
    // Outputs, Capture, Windows, DownConverter, Video.
    static const PageTopic encoder[] = {{"cmbVideoTime", true, 65, 72},
                                        {"cmbLTCTime", true, 66, 73},
                                        {"cmbFilmGauge", false, 67, 74},
                                        {"cmbCaptureMode", true, 68, 75},
                                        {"cmbTelecineSetup", false, 69, 76},
                                        {"tdgWindows", true, 70, 77},
                                        {}};
    static const PageTopic glimmercast[] = {{"cmbVideoTime", true, 65, 72},
                                            {"cmbLTCTime", true, 66, 73},
                                            {"cmbCaptureMode", true, 68, 75},
                                            {"tdgWindows", true, 70, 77},
                                            {},
                                            {}};
    if (page < 0) return {};
    // The limits 7 and 6 are the table lengths and must change with them. A page past the end gets
    // an empty topic, on which PageChosen leaves focus and help alone.
    if (slot == 0) return page < 7 ? encoder[page] : PageTopic{};
    return page < 6 ? glimmercast[page] : PageTopic{};
}

namespace {

// Reads a yes/no column of the option's row. A set column means "hide", so FormActivate negates
// the result before using it as visibility.
bool MiscOptionIgnored(const QString& option, const char* field) {
    return LookupBoolean(gdbSystem, "Misc Options", "Description", field, option);
}

// The ANC encoder and deleter, LUT and reference frames of a slot by its unit's hardware ID.
void ShowAncFrames(frmConfigDetail& f, int slot) {
    const int hw = gaHardwareID[size_t(slot)];
    const bool hd = gbHDResolution;
    auto enable = [&](std::initializer_list<controls::Control*> controls, bool on) {
        for (controls::Control* c : controls)
            SkipOnError([&] { c->SetEnabled(on); });
    };
    controls::Control *anc = &f.chkAnc(slot), *monAnc = &f.chkMonAncEnc(slot), *ancLine = &f.txtAncLine(slot);
    controls::Control *pgmDel = &f.chkPgmAncDel(slot), *monDel = &f.chkMonAncDel(slot),
                      *delLine = &f.txtANCLineDel(slot);
    // These models show the ANC and reference frames in high definition only, and the LUT and
    // deleter frames in neither resolution.
    if (hw == 256 || hw == 1024 || hw == 1280) {
        f.fraLUT(slot).SetVisible(false);
        f.fraAnc(slot).SetVisible(hd);
        f.fraReference(slot).SetVisible(hd);
        if (hd) {
            f.fraAnc(slot).SetEnabled(true);
            enable({anc, ancLine}, true);
            monAnc->SetVisible(false);
        }
        f.fraAncDel(slot).SetVisible(false);
        enable({pgmDel, monDel, delLine}, true);
    } else if (hw == 0x4100 || hw == 0x4500) {
        // All four frames follow the resolution together. In standard definition they are hidden
        // and the six controls keep whatever enabled state they had.
        for (auto* frame : {&f.fraLUT, &f.fraAnc, &f.fraAncDel, &f.fraReference})
            (*frame)(slot).SetVisible(hd);
        if (hd) enable({anc, monAnc, ancLine, pgmDel, monDel, delLine}, true);
    } else {
        // Any other ID has its ANC, deleter and LUT frames hidden and the six controls disabled;
        // only the reference frame still follows the resolution.
        f.fraLUT(slot).SetVisible(false);
        f.fraAnc(slot).SetVisible(false);
        f.fraAncDel(slot).SetVisible(false);
        enable({anc, monAnc, ancLine, pgmDel, monDel, delLine}, false);
        f.fraReference(slot).SetVisible(hd);
    }
}

} // namespace

// Brings the controls in line with the hardware IDs, the resolution and the stored options on each
// showing. The steps are wrapped one by one; merging two would make the second depend on the
// success of the first.
void frmConfigDetail::FormActivate() {
    SkipOnError([&] { LogInfo(kName, "Form_Activate", QString()); });
    // The first activation after loading keeps the start device already set; later ones take the
    // current device.
    if (mbLoading)
        mbLoading = false;
    else
        miStartDevice = giCurrentDevice;
    SkipOnError([&] {
        if (miStartDevice >= 0 && miStartDevice < 2 && tabDevices.TabEnabled(miStartDevice))
            tabDevices.SetTab(miStartDevice);
    });
    // These two flags must be set before the next step, which shows the film time-code frame when
    // either is true. Only slot 0's audio list is consulted.
    SkipOnError([&] {
        const QString audio = cmbAudioTime(0).Text();
        gbARRIReader = audio.contains("ARRI Code Reader Time");
        gbMatrixReader = audio.contains("Matrix Time Code Reader Time");
    });
    SkipOnError([&] { fraFilmTCSettings.SetVisible(gbARRIReader || gbMatrixReader); });
    SkipOnError([&] { fraKKReader.SetVisible(false); });
    SkipOnError([&] { controls::Fire(chkStartEvent(9).Click); });
    SkipOnError([&] { controls::Fire(chkEndEvent(9).Click); });
    SkipOnError([&] { controls::Fire(chkStartEvent(41).Click); });
    SkipOnError([&] { fraMatte(0).SetVisible(!MiscOptionIgnored("Letterbox Mask", "Ignore")); });
    SkipOnError([&] { fraMatte(1).SetVisible(!MiscOptionIgnored("Letterbox Mask", "Ignore1")); });
    SkipOnError([&] { chkCDLAnc(0).SetVisible(!MiscOptionIgnored("CDL IN VANC", "Ignore")); });
    SkipOnError([&] {
        const int hw = gaHardwareID[0];
        // The 1280 qualifies only in standard definition, where it counts as a 1024; in high
        // definition it counts as a 256, which has no such frame here.
        fraSDIProgOut(0).SetVisible(hw == 1024 || (hw == 1280 && !gbHDResolution) || hw == 0x4100 || hw == 0x4500);
    });
    SkipOnError([&] {
        // Clearing the low 8 bits groups the variants of a model: 8197 (0x2005) becomes 0x2000 and
        // so shows the three down-converter frames.
        const int family = gaHardwareID[1] & ~0xFF;
        const bool downConverter = family == 0x2000 || family == 0x6800;
        fraSDIProgOut(1).SetVisible(downConverter);
        fraProcessing.SetVisible(downConverter);
        fraFilter.SetVisible(downConverter);
    });
    SkipOnError([&] { cmbVidTCRate(1).SetVisible(false); });
    SkipOnError([&] { cmbAudTCRate(1).SetVisible(IsCaptureDevice(1)); });
    for (int slot = 0; slot < 2; ++slot)
        SkipOnError([&] {
            // The flag is read only when the recordset stands on a row; a closed or empty one
            // gives false.
            auto& rs = dbWindows(slot).Recordset();
            gaFieldOn[slot] = rs.IsOpen() && !rs.Eof() && !rs.Bof() && rs["Field On"].toBool();
        });
    SkipOnError([&] { RefreshWindowList(0); });
    SkipOnError([&] { RefreshWindowList(1); });
    SkipOnError([&] { ShowFilterRowOnActivation(*this); });
    for (int slot = 0; slot < 2; ++slot)
        SkipOnError([&] { ShowAncFrames(*this, slot); });
    SkipOnError([&] {
        // While the Encoder's tab is enabled the video mode can be chosen and the input standard
        // is greyed; without it the input standard is opened.
        if (tabDevices.TabEnabled(0)) {
            cmbVideoMode.SetEnabled(true);
            cmbInputVideoStd.SetEnabled(false);
        } else {
            cmbInputVideoStd.SetEnabled(true);
        }
    });
    SkipOnError([&] {
        if (btnOK.CanFocus()) btnOK.SetFocus();
    });
    RestoreNormalPointer();
    // The exchange clears the flag before the report, so the message appears once and not again at
    // the next activation. It comes after the pointer is restored.
    if (std::exchange(mbTellMissingSetup, false)) SkipOnError([&] { ReportMissingTelecineSetup(*this); });
}

void frmConfigDetail::PageChosen(int slot) {
    const int page = SSTab1(slot).Tab();
    // Pages 5 and 3 are the Windows pages of the two tables above, where Enter should press the
    // slot's Edit button. This runs even for a hidden tab strip.
    SkipOnError([&] { btnEdit(slot).SetDefault(page == (slot == 0 ? 5 : 3)); });
    if (!SSTab1(slot).Visible()) return;
    const PageTopic topic = PageTopicOf(slot, page);
    // Pages with an empty topic (6 for the Encoder, 4 and 5 for the Glimmercast) end here, keeping
    // the present focus and help topic.
    if (!topic.control) return;
    SkipOnError([&] {
        // An index of -1 asks for a control that is not an array element.
        controls::Control* first = Find(topic.control, topic.indexed ? slot : -1);
        if (first && first->CanFocus()) first->SetFocus();
    });
    SSTab1(slot).SetHelpContextID(gbProjectConfig ? topic.projectHelp : topic.storedHelp);
}

void frmConfigDetail::InstallPageRules() {
    fraKKReader.SetCaption("3380 KeyKode Reader");
    // Both tab strips end in PageChosen, which reads the page itself. The device tab's index
    // serves directly as the slot.
    SSTab1.On(&controls::TabStrip::Click, [this](int slot, int) { PageChosen(slot); });
    tabDevices.Click = [this](int) { PageChosen(tabDevices.Tab()); };
    // Ctrl+D anywhere in the editor dumps the communication trace.
    SetKeyPreview(true);
    // Ctrl+D arrives as character code 4.
    KeyPress = [](int16_t& key) {
        if (key == 4) SkipOnError([] { controls::Fire(frmMDI().mnuToolsDbgComm.Click); });
    };
}

} // namespace strovel
