/*
 * Turns the status bytes of one packet into main window panels and the global video standard
 * flags. DecodeStatusSection runs the steps in a fixed order, linked through those globals:
 * ShowModelStatus stores the standard, and the format, resolution, frame rate and frame text steps
 * after it read it back. A step that fails leaves the later ones to work on the flags as they then
 * stand. The KeyKode alarm sounds from a timer that packets start and stop.
 */
#include "livestatus/status_section.h"
#include "foundation/skip_on_error.h"

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/formsopen.h"
#include "foundation/msgdialog.h"
#include "livestatus/frmstatus.h"
#include "livestatus/live_state.h"
#include "livestatus/status_rules.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_link.h"
#include "shell/projects.h"
#include "shell/sound_events.h"
#include "shell/window_hooks.h"

namespace strovel {

using namespace controls;

namespace {

using P = BroadcastPacket;

bool resolutionConflictOpen = false;

// Bit 0 is the lowest: for a byte 0x84, bits 2 and 7 give true and the rest false.
bool Bit(const BroadcastPacket& packet, int offset, int bit) {
    return (packet.at(offset) >> bit) & 1;
}

void ShowStatusBits(MainWindowControls& w, const BroadcastPacket& p) {
    w.pan24.SetVisible(Bit(p, P::kStatus, 3));
    w.panDLO.SetEnabled(Bit(p, P::kStatus, 4));
    w.pan30.SetVisible(Bit(p, P::kStatus, 5));
    w.panComm1.SetForeColor(vbGreen);
    w.panJam.SetEnabled(Bit(p, P::kStatus, 7));
    w.panLock.SetEnabled(Bit(p, P::kStatus + 1, 0));
    w.panFrame.SetEnabled(Bit(p, P::kStatus + 1, 2));
}

void ShowModelStatus(MainWindowControls& w, const BroadcastPacket& p, int16_t hardwareId) {
    // The current standard goes in so that a model unknown to the table hands it back and the
    // store below changes nothing.
    const ModelStatus status = DecodeModelStatus(hardwareId, p, CurrentStandard());
    const std::pair<const std::optional<bool>*, TextBox*> panels[] = {
        {&status.vrdr, &w.panVRdr}, {&status.lrdr, &w.panLRdr}, {&status.ancr, &w.panANCR}, {&status.vgen, &w.panVGen}};
    for (const auto& [lit, panel] : panels)
        if (lit->has_value()) panel->SetEnabled(**lit);
    StoreStandard(status.standard);
}

void ShowLoadFilm(MainWindowControls& w, const BroadcastPacket& p) {
    gbLoadFilm = Bit(p, P::kStatus + 2, 2);
    if (w.mnuToolsLoadFilm.Checked() && !gbLoadFilm) {
        // The telecine runs again: the load-film operation is over.
        w.mnuToolsLoadFilm.SetChecked(false);
        w.Toolbar1.Buttons(MainWindowControls::kLoadFilmButton).SetImage(MainWindowControls::ImageList1(13));
    }
}

void ShowVideoFormat(MainWindowControls& w, const BroadcastPacket& p, int16_t hardwareId) {
    if (ConfigNotInitialised(p)) {
        VideoStandard standard = CurrentStandard();
        // Only the six format flags fall; hd and hz50 stay, because ShowResolution still compares
        // gbHDResolution for this packet.
        standard.v525 = standard.v625 = standard.p24 = standard.i60 = standard.i50 = standard.p720 = false;
        StoreStandard(standard);
        // The panel's own text remembers that the state was entered. It is set before the box
        // opens, so packets decoded meanwhile return here, and also with warnings off, so
        // switching them on later in the same state shows no box.
        if (w.panDef.Text() == QLatin1String("Config")) return;
        // Entering the state: the warning shows once, until a valid standard arrives.
        w.panDef.SetText(QStringLiteral("Config"));
        w.panDef.SetForeColor(vbRed);
        w.panDef.SetEnabled(true);
        if (gbShowWarnings)
            MsgDialog(
                QStringLiteral("Device configuration may not be initialized.\n\nYou must reapply your configuration."),
                48, QStringLiteral("General"));
        return;
    }
    const FormatPanel panel = VideoFormatPanel(CurrentStandard(), hardwareId);
    w.panDef.SetForeColor(vbGreen);
    w.panDef.SetText(panel.text);
    w.panDef.SetEnabled(panel.enabled);
}

void ShowResolution(MainWindowControls& w) {
    w.panRes.SetEnabled(true);
    // On a conflict the panel keeps its text, so later packets find the conflict again until the
    // panel or the unit's flag changes.
    const ResolutionConflict conflict = CheckResolution(w.panRes.Text(), gbHDResolution);
    if (conflict == ResolutionConflict::None) {
        w.panRes.SetText(gbHDResolution ? QStringLiteral("HD") : QStringLiteral("SD"));
        return;
    }
    // One conflict at a time: packets decoded while its box or the options window is up raise
    // no second box, close nothing and open no nested window.
    if (resolutionConflictOpen) return;
    resolutionConflictOpen = true;
    // Clears the flag on every way out, the early return and an exception included; left set, it
    // would silence all later conflicts.
    struct Reset {
        ~Reset() { resolutionConflictOpen = false; }
    } reset;
    const bool projectOpen = !gsProjectFile.isEmpty();
    if (MsgDialog(ResolutionConflictText(conflict, projectOpen), 48, QStringLiteral("Video Resolution conflict")) != 1)
        return;
    if (projectOpen) CloseProject();
    RunWindowHook(gOptionsWindow.show, QStringLiteral("frmOptions"), QStringLiteral("modComm"),
                  QStringLiteral("ProcessBroadcast"));
}

void SetDefaultFrameRates() {
    // Only unset rates get a default; with no matching flag they stay 0 and the next packet tries
    // again.
    if (giVideoFrameRate != 0) return;
    auto set = [](int16_t video, int16_t codes) {
        giVideoFrameRate = video;
        giVideoTCRate = codes;
        giAudioTCRate = codes;
    };
    if (gbVideo525 || gbVideo1080i60) set(30, 30);
    if (gbVideo625 || gbVideo1080i50) set(25, 25);
    // Picture and time-code rates differ here: 24 frames with 30-frame codes. Being last, it also
    // wins if several flags are set.
    if (gbVideo1080p24) set(24, 30);
}

void ShowFrameTexts(MainWindowControls& w) {
    // An HD unit with none of the three 1080 flags matches neither branch and keeps the texts it
    // has.
    if (gbVideo1080p24) {
        w.panFrame.SetText(QStringLiteral("Ref"));
        w.pan30.SetText(QStringLiteral("A Pull"));
    } else if (gbVideo1080i60 || gbVideo1080i50 || !gbHDResolution) {
        w.panFrame.SetText(QStringLiteral("Frame"));
        w.pan30.SetText(QStringLiteral("1 : 1"));
    }
}

} // namespace

VideoStandard CurrentStandard() {
    // Filled by position, so the order must be that of the struct's members; two swapped flags
    // would still compile.
    return {gbVideo525,     gbVideo625,    gbVideo1080p24, gbVideo1080i60,
            gbVideo1080i50, gbVideo720p60, gbHDResolution, gb50Hz};
}

void StoreStandard(const VideoStandard& v) {
    gbVideo525 = v.v525;
    gbVideo625 = v.v625;
    gbVideo1080p24 = v.p24;
    gbVideo1080i60 = v.i60;
    gbVideo1080i50 = v.i50;
    gbVideo720p60 = v.p720;
    gbHDResolution = v.hd;
    gb50Hz = v.hz50;
}

bool ResolutionConflictOpen() {
    return resolutionConflictOpen;
}

void DecodeStatusSection(const BroadcastPacket& packet) {
    MainWindowControls& w = frmMDI();
    const int16_t hardwareId = gaHardwareID[giCurrentDevice];
    if (gaFormOpen[kFormStatus]) SkipOnError([&] { EncoderStatusView().ShowPacket(packet, hardwareId); });
    SkipOnError([&] { EvaluateKeyKodeAlarm(packet); });
    SkipOnError([&] { ShowStatusBits(w, packet); });
    SkipOnError([&] { ShowModelStatus(w, packet, hardwareId); });
    SkipOnError([&] { ShowLoadFilm(w, packet); });
    SkipOnError([&] { ShowVideoFormat(w, packet, hardwareId); });
    SkipOnError([&] { ShowResolution(w); });
    SkipOnError([&] { SetDefaultFrameRates(); });
    SkipOnError([&] { ShowFrameTexts(w); });
}

void EvaluateKeyKodeAlarm(const BroadcastPacket& packet) {
    if (FilmTimeCodeMode(packet)) return;
    MainWindowControls& w = frmMDI();
    if (KeyKodeMissing(packet, gbKKJamManual)) {
        if (!w.KKMissingTimer.Enabled()) {
            // First sound 5 s after the KeyKode went missing; a running alarm keeps its rhythm.
            w.KKMissingTimer.SetInterval(5000);
            w.KKMissingTimer.SetEnabled(true);
        }
        w.panKK.SetEnabled(true);
        w.panKK.SetForeColor(vbRed);
    } else {
        // Stopping the timer also re-arms the 5 s delay, which is set only when the alarm starts
        // from a stopped timer.
        w.KKMissingTimer.SetEnabled(false);
        w.panKK.SetForeColor(vbGreen);
        w.panKK.SetEnabled(Bit(packet, P::kStatus, 2));
    }
}

void KKMissingTimer_Timer() {
    PlayEventSound(QStringLiteral("KeyKodeMissing"));
    // The following ticks come at the interval the main window keeps in the timer's Tag.
    Timer& timer = frmMDI().KKMissingTimer;
    // Set again at each tick: with a Tag of 2000, sounds come 5, 7 and 9 s after the loss.
    timer.SetInterval(int(vb::Val(timer.Tag())));
}

} // namespace strovel
