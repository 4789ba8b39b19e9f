/*
 * Takes each broadcast packet from the link through the time bar, the status section, the relays
 * and last the trigger step. The trigger step can wait on a box, and DecodeBroadcast may be
 * entered again meanwhile; the flag inTriggerStep makes that nested call queue its packet in
 * `held` instead of decoding it. The outer call empties the queue in order of arrival. gaBroadcast
 * is shared with the relays, so it must hold the packet being decoded at every step.
 */
#include "livestatus/process_broadcast.h"
#include "foundation/skip_on_error.h"

#include <deque>

#include "devicelink/broadcast_reader.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "livestatus/broadcast_fields.h"
#include "livestatus/live_state.h"
#include "livestatus/relays.h"
#include "livestatus/status_section.h"
#include "livestatus/trigger_step.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace controls;

namespace {

using P = BroadcastPacket;

// True while the trigger step runs; packets read meanwhile wait in `held`.
bool inTriggerStep = false;
// Filled at the back by nested calls and emptied from the front by the outer call alone.
std::deque<BroadcastPacket> held;

// Labels 0 to 3 hold the digit groups and 4 to 6 the separators between them. A group without a
// caption keeps what it showed before.
void ShowTimeCode(ControlArray<Label>& labels, const BroadcastPacket& packet, int framesOffset, bool drop) {
    const auto captions = TimeCodeCaptions(packet, framesOffset);
    for (int i = 0; i < 4; ++i)
        if (captions[i]) SetLabelCaption(labels(i), *captions[i]);
    // The separators follow the drop bit whenever they disagree with it, also after the group
    // was hidden while the drop state changed.
    const QString separator = drop ? QStringLiteral(";") : QStringLiteral(":");
    // Label 4 stands for all three separators, so they must be written together.
    if (labels(4).Caption() != separator)
        for (int i = 4; i <= 6; ++i)
            labels(i).SetCaption(separator);
}

void ShowUserBits(ControlArray<Label>& labels, const BroadcastPacket& packet, int firstOffset) {
    const auto captions = UserBitsCaptions(packet, firstOffset);
    for (int i = 0; i < 4; ++i)
        SetLabelCaption(labels(i), captions[i]);
}

// Marks are numbered 1 to 3 and 0 means none. With mark 2, marks 1 and 3 are hidden before 2 is
// shown; with 0 all three go dark.
void ShowPerf(ControlArray<Label>& marks, QString& perfText, uint8_t byte) {
    const PerfMark perf = DecodePerfMark(byte);
    perfText = perf.text;
    for (int i = 1; i <= 3; ++i)
        if (i != perf.mark) marks(i).SetVisible(false);
    if (perf.mark) marks(perf.mark).SetVisible(true);
}

void ShowKeyKode(MainWindowControls& w, const BroadcastPacket& packet) {
    ShowPerf(w.linKKPerf, gsKKPerf, packet.at(P::kKeyKodePerf));
    const KeyKodeCaptions kk = DecodeKeyKode(packet, gbLegacyKeyKode);
    // The prefix and the frames are optional: without them the labels keep their last captions,
    // while the feet are written for every packet.
    if (kk.prefixNumber) SetLabelCaption(w.lblKeyKode(0), *kk.prefixNumber);
    SetLabelCaption(w.lblKeyKode(1), kk.feet);
    if (kk.frames) SetLabelCaption(w.lblKeyKode(2), *kk.frames);
}

void ShowInk(MainWindowControls& w, const BroadcastPacket& packet) {
    ShowPerf(w.linInkPerf, gsInkPerf, packet.at(P::kInkPerf));
    const InkCaptions ink = DecodeInk(packet);
    SetLabelCaption(w.lblInk(0), ink.prefix);
    SetLabelCaption(w.lblInk(1), ink.feet);
    SetLabelCaption(w.lblInk(2), ink.frames);
}

void RunTriggerStepHoldingPackets(const BroadcastPacket& packet) {
    inTriggerStep = true;
    SkipOnError([&] { RunTriggerStep(packet); });
    // If the flag stayed set, each later packet would be queued as nested and none decoded.
    inTriggerStep = false;
}

} // namespace

// Hidden groups are skipped to save work, except on a trigger: ShowKeyKode and ShowInk also store
// gsKKPerf and gsInkPerf, which capture latches and which must then be current even if their
// panels are hidden.
void DecodeTimeBar(const BroadcastPacket& packet, bool trigger) {
    MainWindowControls& w = frmMDI();
    const bool videoDrop = packet.at(P::kVideoTcFlags) & 1;
    const bool audioDrop = packet.at(P::kAudioTcFlags) & 1;
    if (trigger || w.panVideo.Visible())
        SkipOnError([&] { ShowTimeCode(w.lblVideoTC, packet, P::kVideoTimeCode, videoDrop); });
    if (trigger || w.panU1.Visible()) SkipOnError([&] { ShowUserBits(w.lblU1, packet, P::kVideoUserBits); });
    if (trigger || w.panKeyKode.Visible()) SkipOnError([&] { ShowKeyKode(w, packet); });
    if (trigger || w.panAudio.Visible())
        SkipOnError([&] { ShowTimeCode(w.lblAudioTC, packet, P::kAudioTimeCode, audioDrop); });
    if (trigger || w.panU3.Visible()) SkipOnError([&] { ShowUserBits(w.lblU3, packet, P::kAudioUserBits); });
    if (trigger || w.panInk.Visible()) SkipOnError([&] { ShowInk(w, packet); });
    // The drop-frame states are stored for every packet that gets here, whether or not a time-code
    // group is visible.
    gbVideoDropFrame = videoDrop;
    gbAudioDropFrame = audioDrop;
}

void DecodeBroadcastPacket(const BroadcastPacket& packet) {
    const int type = packet.type();
    const bool trigger = type != 0 && type < P::kTypeMetadataFirst;
    if (type == P::kTypeTimeStatus) {
        SkipOnError([&] {
            // The reference writes straight into the current device's slot, and an empty result
            // leaves the known ID alone.
            int16_t& slot = gaHardwareID[giCurrentDevice];
            if (const auto id = CheckedHardwareId(slot, giDeviceCode, packet.at(P::kHardwareIdHigh))) slot = *id;
        });
    }
    if (type < P::kTypeKeyKodeStatus) {
        DecodeTimeBar(packet, trigger);
        DecodeStatusSection(packet);
    }
    // The relays go before the trigger step, so a box that waits there cannot hold back the
    // controller's frame.
    SkipOnError([&] { RelayPacket(packet); });
    RunTriggerStepHoldingPackets(packet);
}

void DecodeBroadcast() {
    Host().LogAll(QStringLiteral("modComm"), QStringLiteral("ProcessBroadcast"), QString());
    // The packet the trigger step works on stays in gaBroadcast while a nested one is read.
    const bool nested = inTriggerStep;
    const BroadcastPacket outer = nested ? gaBroadcast : BroadcastPacket{};
    const bool read = GetBroadcastPacket();
    if (nested) {
        if (read) {
            // A held packet restarts the watchdog on receipt, although its decoding is put off.
            StartLinkWatchdog();
            held.push_back(gaBroadcast);
        }
        // Needed after a failed read too: the outer call's packet is a reference to gaBroadcast,
        // so the waiting trigger step would otherwise continue on other data.
        gaBroadcast = outer;
        return;
    }
    if (!read) return;
    StartLinkWatchdog();
    DecodeBroadcastPacket(gaBroadcast);
    while (!held.empty()) {
        // The relay senders build their frames from gaBroadcast and not from the packet argument,
        // so the held packet has to be put there first. It leaves the queue before it is decoded,
        // because its own trigger step may append more packets, which this loop then also takes.
        gaBroadcast = held.front();
        held.pop_front();
        DecodeBroadcastPacket(gaBroadcast);
    }
}

} // namespace strovel
