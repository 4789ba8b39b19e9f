// The drop-frame box of a chosen code source and the offset group of its side.

#include "configuration/code_sources.h"
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/link_state.h"

namespace strovel {

DropFrameOutcome DropFrameOfToken(const QString& token, bool rateIs30) {
    struct Row {
        const char* token;
        DropFrameOutcome outcome;
    };
    // A hand-set code may drop frames only at 30 frames per second; a slaved or read code takes
    // the source's own, so its box goes; film time code keeps its box's value but hides it.
    static const Row rows[] = {
        {"MANUAL", {true, true, false}},  {"SLAVE", {false, false, true}},     {"VITC", {false, false, false}},
        {"FILM TC", {false, true, true}}, {"SLAVE UB", {false, false, false}}, {"VITC UB", {false, false, false}},
    };
    const QString key = token.trimmed().toUpper();
    for (const Row& row : rows)
        if (key == QLatin1String(row.token)) {
            DropFrameOutcome out = row.outcome;
            if (key == QLatin1String("MANUAL")) out.shown = rateIs30;
            return out;
        }
    return {false, true, false};
}

void ShowOffsetGroup(frmConfigDetail& f, int slot, bool video, bool shown) {
    if (video) {
        f.txtVideoOffsetSign(slot).SetVisible(shown);
        f.medVideoOffset(slot).SetVisible(shown);
        f.updnVideoOffset(slot).SetVisible(shown);
        f.lblVideoOffset(slot).SetVisible(shown);
    } else {
        f.txtAudioOffsetSign(slot).SetVisible(shown);
        f.medAudioOffset(slot).SetVisible(shown);
        f.updnAudioOffset(slot).SetVisible(shown);
        f.lblAudioOffset(slot).SetVisible(shown);
    }
}

void ApplyCodeSourceDropFrame(frmConfigDetail& f, const QString& dropFrameText, controls::CheckBox& box) {
    const int slot = box.Index();
    const QString& name = box.Name();
    const bool video = name.contains(QLatin1String("Video"));
    const DropFrameOutcome out = DropFrameOfToken(dropFrameText, (video ? giVideoFrameRate : giAudioTCRate) == 30);
    box.SetVisible(out.shown);
    box.SetEnabled(out.enabled);

    // The time and user-bits sources of a side take turns deciding its offset group, except that
    // an LTC reader's time on the other source of the pair keeps the group as it is.
    auto holdsLtcTime = [](const controls::ComboBox& list) {
        return list.Text().contains(QLatin1String("LTC Reader Time"));
    };
    if (name == QLatin1String("chkVideo_TimeDF")) {
        if (!holdsLtcTime(f.cmbVideoUB(slot))) ShowOffsetGroup(f, slot, true, out.showsOffset);
    } else if (name == QLatin1String("chkVideo_UserBitsDF")) {
        if (!holdsLtcTime(f.cmbVideoTime(slot))) ShowOffsetGroup(f, slot, true, out.showsOffset);
    } else if (name == QLatin1String("chkAudio_TimeDF")) {
        if (!holdsLtcTime(f.cmbAudioUB(slot))) ShowOffsetGroup(f, slot, false, out.showsOffset);
    } else if (name == QLatin1String("chkAudio_UserBitsDF")) {
        const int id = gaHardwareID[size_t(slot)];
        if ((id == 0x6800 || id == 0x4500) && holdsLtcTime(f.cmbAudioTime(slot))) {
            if (slot == 0 && f.chkAudio_TimeDF(0).Visible()) ShowOffsetGroup(f, 0, false, false);
        } else if (!holdsLtcTime(f.cmbAudioTime(slot))) {
            ShowOffsetGroup(f, slot, false, out.showsOffset);
        }
    }
}

} // namespace strovel
