/*
 * Carries a choice made on the Video pages to the lists, boxes and global rates that depend on it.
 * InstallVideoRules ties each list's Click to its handler. The standard's handler does the most:
 * it sets giVideoFrameRate, refills the rate and film lists, mirrors its position into the other
 * standard lists and then fires the output type's Click, so that the second slot's lists follow.
 * Most steps have a SkipOnError of their own, so an error in one does not keep the later ones from
 * running, but their order matters because later steps read what earlier ones set.
 */
#include "configuration/config_video.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/skip_on_error.h"
#include "platform/vb.h"
#include "shell/config_constants.h"

namespace strovel {

ReferenceBoxes ReferenceBoxesOf(const QString& internalName) {
    ReferenceBoxes r;
    r.ref24Hz = r.offset = internalName.right(2) == QLatin1String("24");
    // Adds to the line above and so must follow it. A name that begins with "720" and does not end
    // in "24" gets the 24 Hz and 720p boxes but no offset; one that meets both tests gets all
    // three.
    if (internalName.left(3) == QLatin1String("720")) r.ref24Hz = r.ref720p = true;
    return r;
}

void UntickDropFrameOffRate(controls::CheckBox& box, int videoFrameRate, int audioRate) {
    // The control's own name tells which rate applies, so renaming a box changes its rule. A name
    // with neither word is left alone, and no box is ever ticked here.
    if (box.Name().contains("Video")) {
        if (videoFrameRate != 30) box.SetValue(controls::vbUnchecked);
    } else if (box.Name().contains("Audio") && audioRate != 30) {
        box.SetValue(controls::vbUnchecked);
    }
}

namespace {

// The rate a slot's audio list shows (the number its entry begins with).
int AudioRateOf(frmConfigDetail& f, int slot) {
    // Val reads only the leading number, so "25 frames" gives 25. Text without one gives 0, which
    // counts as a rate other than 30.
    return int(vb::Val(f.cmbAudTCRate(slot).Text()));
}

// A ticked drop-frame box whose code's rate is not 30 would make the download send drop frame at
// 24 or 25 frames: after a rate changed, each such box is unticked.
void UntickOffRateBoxes(frmConfigDetail& f, int slot, bool videoToo) {
    const int audio = AudioRateOf(f, slot);
    // A change of audio rate leaves the video rate as it was, so AudioRateChosen passes false and
    // the video boxes are not touched.
    if (videoToo) {
        SkipOnError([&] { UntickDropFrameOffRate(f.chkVideo_TimeDF(slot), giVideoFrameRate, audio); });
        SkipOnError([&] { UntickDropFrameOffRate(f.chkVideo_UserBitsDF(slot), giVideoFrameRate, audio); });
    }
    SkipOnError([&] { UntickDropFrameOffRate(f.chkAudio_TimeDF(slot), giVideoFrameRate, audio); });
    SkipOnError([&] { UntickDropFrameOffRate(f.chkAudio_UserBitsDF(slot), giVideoFrameRate, audio); });
}

void SelectSamePosition(controls::ComboBox& list, int index) {
    // The standard list and the input standard list each pass their position to the other on
    // Click. Leaving an index that already matches ends that round trip. Copying by position needs
    // both lists to hold their standards in the same order; -1, for no selection, changes nothing.
    if (index >= 0 && index < list.ListCount() && list.ListIndex() != index) list.SetListIndex(index);
}

// A list refilled from a lookup table for one internal standard name, its first entry selected.
void RefillForStandard(controls::ComboBox& list, const QString& table, const QString& sortField,
                       const QString& ignoreField, const QString& internalName) {
    list.Clear();
    // Table and field names become part of the SQL text, so they must be constants of the code;
    // the standard's name is bound as a parameter.
    LoadCombo(gdbSystem, list, table, "Description", sortField,
              "[Video Standard] = ? AND [" + ignoreField + "] = False", {internalName});
    SelectListIndex(list, 0);
}

void AudioRateChosen(frmConfigDetail& f, int slot) {
    SkipOnError([&] {
        // The one global audio rate follows slot 0; slot 1 may set it only while it is the capture
        // device.
        if (slot == 0 || IsCaptureDevice(1)) giAudioTCRate = int16_t(AudioRateOf(f, slot));
    });
    UntickOffRateBoxes(f, slot, false);
}

void InputTypeChosen(frmConfigDetail& f, int slot) {
    controls::ComboBox& output = f.cmbOutputVideoType(slot);
    if (slot == 0) {
        SkipOnError([&] {
            // The Encoder puts out the type it takes in, so its output list is cut down to that
            // single entry.
            output.Clear();
            output.AddItem(f.cmbInputVideoType(0).Text());
            output.SetListIndex(0);
        });
        return;
    }
    // The Glimmercast outputs only the types of code 0 and 1, whatever its input.
    const int kept = output.ListIndex();
    SkipOnError([&] {
        output.Clear();
        LoadCombo(gdbSystem, output, "Output Video Types", "Description", "Order", "Ignore1 = False AND [Code] <= 1");
    });
    SkipOnError([&] { SelectListIndex(output, kept); });
}

void OutputTypeChosen(frmConfigDetail& f, int slot) {
    if (slot == 1) {
        controls::ComboBox& standards = f.cmbOutputVideoStd(1);
        SkipOnError([&] {
            standards.Clear();
            // "SDI 4:2:2" keeps the standards that are not HD and any other type keeps the HD
            // ones, in both cases only those offered for the chosen input standard.
            const bool sd = f.cmbOutputVideoType(1).Text() == QLatin1String("SDI 4:2:2");
            LoadCombo(gdbSystem, standards, "Output Video Standards", "Output Standard", "Order",
                      QString("Ignore1 = False AND [Input Standard] = ? AND ") + (sd ? "NOT [Is HD]" : "[Is HD]"),
                      {f.cmbInputVideoStd.Text()});
            SelectListIndex(standards, 0);
        });
        // The character size stays where the new list still offers it.
        controls::ComboBox& size = f.cmbCharacterSize(1);
        SkipOnError([&] {
            // The text is kept in Tag because the refill can move entries: the size is found again
            // by its text, not by its position.
            size.SetTag(size.Text());
            size.Clear();
            LoadCombo(gdbSystem, size, "Character Sizes", "Description", "Description", "Ignore1 = False");
            const int i = FindListIndex(size, size.Tag());
            if (i >= 0) size.SetListIndex(i);
        });
    }
    // Comes last because the limits are looked up from the output standard and character size that
    // the steps above may have changed.
    SkipOnError([&] { f.RefreshRasterLimits(int16_t(slot)); });
}

} // namespace

void VideoStandardChosen(frmConfigDetail& f) {
    const QString standard = f.cmbVideoMode.Text();
    // The rate comes first since the rate lists and drop-frame checks below read it. If the lookup
    // raises an error, the earlier rate stays in force.
    SkipOnError(
        [&] { giVideoFrameRate = LookupByte(gdbSystem, "Video Standards", "Description", "Frame Rate", standard); });
    SkipOnError([&] {
        // Time code does not run at 24: a 24-frame standard gives a time-code rate of 30, while 25
        // stays 25. The audio lists are filled by the same rule, but the video lists get the true
        // frame rate.
        giVideoTCRate = giVideoFrameRate == 24 ? 30 : giVideoFrameRate;
        for (int slot = 0; slot < 2; ++slot)
            f.FillFrameRateCombo(f.cmbVidTCRate(slot), giVideoFrameRate, false);
        for (int slot = 0; slot < 2; ++slot)
            f.FillFrameRateCombo(f.cmbAudTCRate(slot), giVideoFrameRate == 24 ? 30 : giVideoFrameRate, true);
    });
    QString internal;
    SkipOnError(
        [&] { internal = LookupString(gdbSystem, "Video Standards", "Description", "Internal Name", standard); });
    SkipOnError([&] { RefillForStandard(f.cmbFilmRate, "Film Rate", "Description", "Ignore", internal); });
    SkipOnError(
        [&] { RefillForStandard(f.cmbProcessingMode, "Down Converter Process Modes", "Order", "Ignore1", internal); });
    const int position = f.cmbVideoMode.ListIndex();
    // Must precede the raster limits of slot 0, which are looked up from this list's text.
    SkipOnError([&] { SelectSamePosition(f.cmbOutputVideoStd(0), position); });
    SkipOnError([&] { f.RefreshRasterLimits(0); });
    SkipOnError([&] { SelectSamePosition(f.cmbInputVideoStd, position); });
    SkipOnError([&] {
        // Unless slot 1 is the capture device, its audio rate follows the one shown for slot 0.
        if (!IsCaptureDevice(1)) SelectSamePosition(f.cmbAudTCRate(1), f.cmbAudTCRate(0).ListIndex());
    });
    // Fired only after the input standard has been moved, because the handler filters the second
    // slot's output standards by that list's text.
    SkipOnError([&] { controls::Fire(f.cmbOutputVideoType(1).Click); });
    SkipOnError([&] { controls::Fire(f.cmbMatteAspect(0).Click); });
    const ReferenceBoxes refs = ReferenceBoxesOf(internal);
    for (int slot = 0; slot < 2; ++slot)
        SkipOnError([&] {
            f.cmb24HzRef(slot).SetEnabled(refs.ref24Hz);
            f.cmbRefOffset(slot).SetEnabled(refs.offset);
            f.cmb720pRef(slot).SetEnabled(refs.ref720p);
        });
    // Done last, when both audio lists have their final selection; an earlier check would read
    // rates that are about to change.
    for (int slot = 0; slot < 2; ++slot)
        UntickOffRateBoxes(f, slot, true);
}

void InstallVideoRules(frmConfigDetail& f) {
    // The operating mode's rules do not run again after a change of standard: that would put the
    // VITC mode and its lines back to the mode's defaults.
    f.cmbVideoMode.Click = [&f] { VideoStandardChosen(f); };
    // Only moves the standard list; the consequences of a new standard stay in that list's own
    // handler.
    f.cmbInputVideoStd.Click = [&f] { SelectSamePosition(f.cmbVideoMode, f.cmbInputVideoStd.ListIndex()); };
    f.cmbAudTCRate.On(&controls::ComboBox::Click, [&f](int slot) { AudioRateChosen(f, slot); });
    f.cmbInputVideoType.On(&controls::ComboBox::Click, [&f](int slot) { InputTypeChosen(f, slot); });
    f.cmbOutputVideoType.On(&controls::ComboBox::Click, [&f](int slot) { OutputTypeChosen(f, slot); });
}

} // namespace strovel
