// Loading a stored configuration row into the editor's controls, and staging its windows.

#include "configuration/capture_map.h"
#include "configuration/config_globals.h"
#include "configuration/config_values.h"
#include "configuration/config_windows_sql.h"
#include "configuration/film_telecine.h"
#include "configuration/frmconfig.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/project_state.h"

#include <array>
#include <cmath>
#include <memory>

namespace strovel {

using namespace vb;

namespace {

// "list": the item equal to the stored text, else item 0 (no selection in an empty list).
void SelectStored(controls::ComboBox& list, const QVariant& stored, int fallback = 0) {
    // A negative index means nothing to select, and the list keeps its present selection.
    const int i = FindListIndex(list, NzString(stored), fallback);
    if (i >= 0) list.SetListIndex(i);
}

// "switch": on for True or any other non-zero number, and when the value cannot be tested.
bool SwitchOn(const dao::Recordset& rs, const QString& column) {
    // Starts as on, so a column that cannot be read leaves the switch on; only Null, False and a
    // numeric zero turn it off.
    bool on = true;
    try {
        const QVariant v = rs[column];
        if (v.isNull())
            on = false;
        else if (v.typeId() == QMetaType::Bool)
            on = v.toBool();
        else {
            bool number = false;
            const double d = v.toString().trimmed().toDouble(&number);
            // Text that is not a number counts as on: "0" and "0.0" give off, "-1" and "yes" give
            // on.
            on = !number || d != 0;
        }
    } catch (const std::exception&) {
    }
    return on;
}

void SetSwitch(controls::CheckBox& box, const dao::Recordset& rs, const QString& column) {
    box.SetValue(SwitchOn(rs, column) ? controls::vbChecked : controls::vbUnchecked);
}

// "flag byte": bit 0 of the value read as a byte (True is 255); Null or a number outside a byte
// leaves the box.
void SetFlagByte(controls::CheckBox& box, const QVariant& v) {
    // Unlike SetSwitch, which clears the box on Null, this keeps whatever the box showed before.
    if (v.isNull()) return;
    const int byte = v.typeId() == QMetaType::Bool ? (v.toBool() ? 255 : 0) : CInt(v);
    // Of the numbers, 3 checks the box because its lowest bit is set, 2 clears it, and -1 or 256
    // changes nothing.
    if (byte < 0 || byte > 255) return;
    box.SetValue((byte & 1) ? controls::vbChecked : controls::vbUnchecked);
}

// Null has no whole number to show, so callers test for it first and supply their own default.
QString WholeNumber(const QVariant& v) {
    return QString::number(CLng(v));
}

// The operating mode and VITC mode of one slot's row rebuild the source lists of both slots, so the
// other slot's source rules run again. A source that stays the same has not been chosen again: its
// drop-frame box keeps the state its own row gave it (a stored 2 stays disabled).
class KeepDropFrameStates {
public:
    // Takes the slot to protect, not the one being loaded. It keeps pointers to the form's
    // controls, so the form must outlive the object.
    KeepDropFrameStates(frmConfigDetail& f, int slot)
        : kept_{Kept{&f.cmbVideoTime(slot), &f.chkVideo_TimeDF(slot), {}, true},
                Kept{&f.cmbVideoUB(slot), &f.chkVideo_UserBitsDF(slot), {}, true},
                Kept{&f.cmbAudioTime(slot), &f.chkAudio_TimeDF(slot), {}, true},
                Kept{&f.cmbAudioUB(slot), &f.chkAudio_UserBitsDF(slot), {}, true}} {
        for (Kept& k : kept_) {
            // The source text is remembered with the enabled state, because the text decides later
            // whether that state is still valid.
            k.source = k.list->Text();
            k.enabled = k.box->Enabled();
        }
    }
    // Restoring happens on destruction, so the object's lifetime must span the changes that
    // rebuild the lists. Where a rebuild left a different source selected, the state set by the
    // source rules stands.
    ~KeepDropFrameStates() {
        for (const Kept& k : kept_)
            if (k.list->Text() == k.source) k.box->SetEnabled(k.enabled);
    }
    // A copy would restore the boxes a second time at its own destruction and could overwrite
    // states set in between.
    KeepDropFrameStates(const KeepDropFrameStates&) = delete;
    KeepDropFrameStates& operator=(const KeepDropFrameStates&) = delete;

private:
    struct Kept {
        controls::ComboBox* list;
        controls::CheckBox* box;
        QString source;
        bool enabled = true;
    };
    std::array<Kept, 4> kept_;
};

} // namespace

// Leaves mrsConfig positioned on the slot's row when it returns true; callers read their fields
// from that current row. After a failed search the position has moved, so the fields must not be
// read. An error while reading counts as not found.
bool frmConfigDetail::FindSlotRow(int16_t device) {
    try {
        // The current row may already be the right one, in which case the recordset is not moved.
        if (mrsConfig["Device"].toInt() == device) return true;
        // Taken before MoveFirst, since the search moves away from the row that supplies the name.
        // A Null name matches no row.
        const QVariant name = mrsConfig["Name"];
        for (mrsConfig.MoveFirst(); !mrsConfig.Eof(); mrsConfig.MoveNext())
            if (!name.isNull() && mrsConfig["Name"].toString() == name.toString() &&
                mrsConfig["Device"].toInt() == device)
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

// While reports are held, only their number is kept and the text is dropped; ReleaseMissingRows
// later shows one fixed message for all of them.
void frmConfigDetail::ReportMissingRow(const QString& text) {
    if (holdMissingRows_)
        ++heldMissingRows_;
    else
        MsgDialog(text);
}

void frmConfigDetail::ReleaseMissingRows(bool show) {
    holdMissingRows_ = false;
    // The count is cleared whether or not the message is shown, so old reports cannot surface at a
    // later release.
    const bool held = heldMissingRows_ > 0;
    heldMissingRows_ = 0;
    if (held && show) MsgDialog("No configuration was found for the current device!");
}

// Loads one slot's row in an order that matters: modes and rates first, then the sources with
// their rules, then the values those rules could disturb, and the windows last. Steps are wrapped
// separately in SkipOnError, so a missing column or bad value costs one control and not the rest
// of the load.
void frmConfigDetail::GetConfiguration(int16_t device) {
    ShowHourglass();
    LogInfo(kName, "GetConfiguration", QString::number(device));
    // Without a row no control is touched, and the pointer is restored on this path too.
    if (!FindSlotRow(device)) {
        ReportMissingRow("No configuration was found for the current device!");
        RestoreNormalPointer();
        return;
    }
    // The device number is also the index into the paired controls: 0 selects the encoder's and 1
    // the GLIMMERCAST's.
    const int d = device;
    const bool enc = d == 0, glim = d == 1;
    dao::Recordset& rs = mrsConfig;
    auto field = [&rs](const char* column) { return rs[QString::fromLatin1(column)]; };
    // The field is read inside SkipOnError, so a failing read leaves the list's selection as it
    // was.
    auto list = [&](controls::ComboBox& box, const char* column) {
        SkipOnError([&] { SelectStored(box, field(column)); });
    };
    auto text = [&](controls::TextBox& box, const char* column) {
        SkipOnError([&] { box.SetText(NzString(field(column))); });
    };

    SkipOnError([&] { txtConfigName.SetText(NzString(field("Name"))); });
    SkipOnError([&] {
        QString shown = QStringLiteral("Standard Definition");
        try {
            const QVariant v = field("Resolution");
            bool number = false;
            const double n = v.toString().trimmed().toDouble(&number);
            // Null and non-zero numbers show High Definition; zero, text that is not a number and
            // an unreadable column keep Standard Definition.
            if (v.isNull() || (number && n != 0)) shown = QStringLiteral("High Definition");
        } catch (const std::exception&) {
        }
        SelectStored(cmbResolution, shown);
    });
    bool modeReplaced = false;
    // Guards the other slot, 1 for device 0 and 0 for device 1, and must exist before the video
    // mode, operating mode and VITC mode are changed below.
    auto keepOther = std::make_unique<KeepDropFrameStates>(*this, 1 - d);
    SkipOnError([&] {
        const QVariant stored = field("Video Mode");
        SelectStored(cmbVideoMode, stored);
        // Looked up by the text now shown, not the stored one, so a fallback to the first item
        // also yields that item's standard.
        gsVideoStandard =
            LookupString(gdbSystem, "Video Standards", "Description", "Internal Name", cmbVideoMode.Text());
        // True when the list could not show the stored mode; the stored VITC lines are then
        // replaced by defaults further down.
        modeReplaced = NzString(stored) != cmbVideoMode.Text();
    });
    SkipOnError([&] {
        const int before = cmbModeName.ListIndex();
        SelectStored(cmbModeName, field("Operating Mode"));
        // When the selection does not move, the rule is called directly, so it is applied even if
        // the row repeats the mode already shown.
        if (cmbModeName.ListIndex() == before && rules.SelectOperatingMode) rules.SelectOperatingMode();
    });
    SkipOnError([&] {
        giVideoFrameRate = LookupByte(gdbSystem, "Video Standards", "Description", "Frame Rate", cmbVideoMode.Text());
        // A rate of 24 counts time code at 30, while others such as 25 are used unchanged. The
        // audio list below follows the same rule, but the video list is filled from the frame rate
        // itself.
        giVideoTCRate = giVideoFrameRate == 24 ? 30 : giVideoFrameRate;
        FillFrameRateCombo(cmbVidTCRate(d), giVideoFrameRate, false);
        FillFrameRateCombo(cmbAudTCRate(d), giVideoFrameRate == 24 ? 30 : giVideoFrameRate, true);
    });
    list(cmbInputVideoType(d), "Input Video Type");
    list(cmbOutputVideoType(d), "Output Video Type");
    if (glim) {
        SkipOnError([&] {
            // The input standard is chosen by position, not by text, so both lists must hold the
            // standards in the same order. The bound covers a shorter input list.
            const int i = cmbVideoMode.ListIndex();
            if (i >= 0 && i < cmbInputVideoStd.ListCount()) cmbInputVideoStd.SetListIndex(i);
        });
        list(cmbOutputVideoStd(1), "Output Video Std");
    }
    list(cmb720pRef(d), "720P Ref");
    list(cmb24HzRef(d), "24 Hz Ref");
    list(cmbRefOffset(d), "24 Hz Offset");
    SkipOnError([&] {
        // This column stores a list position rather than an item's text; a position outside the
        // list leaves the selection alone.
        const int i = NzInteger(field("Active LUT"));
        if (i >= 0 && i < cmbActiveLUT(d).ListCount()) cmbActiveLUT(d).SetListIndex(i);
    });
    SetSwitch(chkPgmOutLUT(d), rs, "PGM LUT Enable");
    SetSwitch(chkMonOutLUT(d), rs, "MON LUT Enable");
    if (enc) {
        SetSwitch(chkCDLAnc(0), rs, "CDL ANC Enable");
        // Chosen before the matte lines are read, so that stored lines replace any that the choice
        // of a ratio fills in. A Null line leaves its box as it stands.
        list(cmbMatteAspect(0), "Matte Aspect Ratio");
        for (auto entry : {std::pair{&txtMatteTop(0), "Matte Top Line"}, {&txtMatteBot(0), "Matte Bot Line"}})
            SkipOnError([&] {
                const QVariant v = field(entry.second);
                if (!v.isNull()) entry.first->SetText(NzString(v));
            });
        list(cmbPGMMatte(0), "Matte PGM Ctrl");
        list(cmbMONMatte(0), "Matte MON Ctrl");
    }
    SkipOnError([&] {
        // The fallback of -1 tells a missing item apart from item 0. The default then depends on
        // the slot: item 0 for slot 0 and item 1 for slot 1, if the list is that long.
        const int i = FindListIndex(cmbNoVideoIn(d), NzString(field("No Video In")), -1);
        if (i >= 0)
            cmbNoVideoIn(d).SetListIndex(i);
        else if (d < cmbNoVideoIn(d).ListCount())
            cmbNoVideoIn(d).SetListIndex(d);
    });
    SkipOnError([&] {
        const QVariant v = field("VITC Lines");
        const int n = v.isNull() ? 0 : CInt(v);
        // Null is read as 0, which like any number outside 1 to 3 leaves the chosen option button
        // as it is.
        if (n >= 1 && n <= 3) optLines(n).SetValue(true);
    });
    // Ends the guard here, after the last change that rebuilds the source lists; the other slot's
    // drop-frame boxes get their states back before this slot's own sources are loaded.
    keepOther.reset();
    list(cmbVideoTime(d), "Video Time");
    list(cmbVideoUB(d), "Video UB");
    if (glim) SetSwitch(chkANCFallback, rs, "ANC Fallback");
    // The source rules are optional callbacks, and an unset one is passed over. Each runs after
    // its list has its stored selection, so that it works from the loaded source.
    SkipOnError([&] {
        if (rules.SelectVideoTimeSource) rules.SelectVideoTimeSource(d);
    });
    SkipOnError([&] {
        if (rules.SelectVideoUBSource) rules.SelectVideoUBSource(d);
    });
    list(cmbAudioTime(d), "Audio Time");
    SkipOnError([&] {
        if (rules.SelectAudioTimeSource) rules.SelectAudioTimeSource(d);
    });
    list(cmbAudioUB(d), "Audio UB");
    SkipOnError([&] {
        if (rules.SelectAudioUBSource) rules.SelectAudioUBSource(d);
    });
    list(cmbKeyKode(d), "KeyKode");
    if (enc) list(cmbInk(0), "Ink");
    list(cmbLTCTime(d), "LTC Time");
    list(cmbLTCUserBits(d), "LTC UB");
    if (enc) {
        list(cmbLTC2Time(0), "Audio LTC Time");
        list(cmbLTC2UserBits(0), "Audio LTC UB");
    }
    SkipOnError([&] {
        // giAudioTCRate is shared by both slots, so only a capture device's row may change it; a
        // Null rate keeps the present value.
        if (!IsCaptureDevice(d)) return;
        const QVariant v = field("Audio Time Rate");
        if (!v.isNull()) giAudioTCRate = CInt(v);
    });
    // Items are matched by their full text, so a rate of 30 looks for "30 FPS". The list must
    // already have been filled for the current video mode.
    SkipOnError(
        [&] { cmbAudTCRate(d).SetListIndex(FindListIndex(cmbAudTCRate(d), QString::number(giAudioTCRate) + " FPS")); });
    list(cmbVITC1Time(d), "VITC1 Time");
    list(cmbVITC1UserBits(d), "VITC1 UB");
    list(cmbVITC2Time(d), "VITC2");
    list(cmbVITC3Time(d), "VITC3 Time");
    list(cmbVITC3UserBits(d), "VITC3 UB");
    if (enc) {
        list(cmbFilmGauge, "Film Gauge");
        list(cmbFilmRate, "Film Rate");
        list(cmbEdgeNumEncoding, "Edge Style");
        list(cmbTelecineType, "Telecine Type");
        list(cmbBiPhaseRate, "Biphase Rate");
        list(cmbFramePulse, "Frame Pulse Handling");
        SkipOnError([&] {
            const QVariant v = field("Film Delay");
            // The default stands in for Null only; a stored 0 is shown as 0.
            txtFilmDelay.SetText(v.isNull() ? QString::number(giFilmDelayDefault) : WholeNumber(v));
        });
        SkipOnError([&] {
            const QVariant v = field("Video Delay");
            txtVideoDelay.SetText(v.isNull() ? QString::number(giVideoDelayDefault) : WholeNumber(v));
        });
        SkipOnError([&] { SelectStoredTelecineSetup(*this, field("Telecine Setup")); });
        SkipOnError([&] {
            // A stored override under a hidden box is loaded as off, so it cannot act where the
            // operator has no way to see it.
            const bool on = chkOverride.Visible() && SwitchOn(rs, "Override Telecine");
            chkOverride.SetValue(on ? controls::vbChecked : controls::vbUnchecked);
        });
        SkipOnError([&] { LoadTelecineSetup(); });
    }
    SetSwitch(chkEnableVITC(d), rs, "VITC On/Off");
    list(cmbCharacterSize(d), "Character Size");
    list(cmbCharacterStyle(d), "Character Style");
    list(cmbVirtualSlateMode(d), "Virtual Slate Mode");
    list(cmbSDIProgOut(d), "SDI Prog Out");
    if (glim) {
        list(cmbDownConverterMode, "DownConverter Mode");
        list(cmbProcessingMode, "HDZ Process Mode");
        list(cmbHorizFilter, "HDZ Horiz Filter");
        list(cmbVertFilter, "HDZ Vert Filter");
        SkipOnError([&] {
            const QString path = NzString(field("HDZ Parameter File"));
            // Tag holds the full path and the box only a shortened form, so code that needs the
            // file must read Tag.
            txtFilterFile.SetTag(path);
            txtFilterFile.SetText(ShortenPath(path, 55));
        });
    }
    // Loaded after the source rules, which can change these boxes, so the row has the last word.
    // The pairs are copied into named captures because C++17 lambdas cannot capture structured
    // bindings.
    for (auto [box, column] : {std::pair{&chkVideo_TimeDF(d), "Video Time DF"},
                               {&chkVideo_UserBitsDF(d), "Video UB DF"},
                               {&chkAudio_TimeDF(d), "audio Time DF"},
                               {&chkAudio_UserBitsDF(d), "audio UB DF"}})
        SkipOnError([&, box = box, column = column] {
            // The column holds a number rather than a plain switch: a stored "2" arrives as 2,
            // which disables the box.
            SetDropFrameBox(int(std::lround(Val(NzString(field(column))))), *box);
        });
    // Works in two steps: the stored offset goes into the box as it is, then the box's text is
    // split into a sign and a display text at the given rate. Null becomes a zero offset.
    auto offset = [&](controls::MaskEdBox& box, controls::TextBox& sign, const char* column, int16_t rate) {
        SkipOnError([&] {
            const QVariant v = field(column);
            box.SetText(v.isNull() ? QStringLiteral("00:00:00:00") : v.toString());
        });
        // Skipped separately from the read, so after a failed read the conversion works on
        // whatever text the box still holds.
        SkipOnError([&] {
            const ShownOffset shown = OffsetToShow(box.Text(), rate);
            sign.SetText(shown.sign);
            box.SetText(shown.text);
        });
    };
    // Both rates come from the steps above, so moving these calls earlier would convert the
    // offsets at the rates of the previously loaded row.
    offset(medVideoOffset(d), txtVideoOffsetSign(d), "Video TC Offset", giVideoFrameRate);
    offset(medAudioOffset(d), txtAudioOffsetSign(d), "Audio TC Offset", giAudioTCRate);
    text(txtVITC1_LineNum1(d), "VITC1 Line1");
    text(txtVITC1_LineNum2(d), "VITC1 Line2");
    text(txtVITC2_LineNum1(d), "VITC2 Line1");
    text(txtVITC2_LineNum2(d), "VITC2 Line2");
    text(txtVITC3_LineNum1(d), "VITC3 Line1");
    text(txtVITC3_LineNum2(d), "VITC3 Line2");
    SkipOnError([&] {
        // The stored line numbers belong to a standard that could not be selected. The defaults
        // must come after the line texts, which would otherwise overwrite them.
        if (modeReplaced && rules.SetVitcLineDefaults) rules.SetVitcLineDefaults(d);
    });
    SetSwitch(chkShow2ndLineNumber(d), rs, "Show 2nd Line Number");
    SetSwitch(chkLIneNumberSync(d), rs, "Synchronize Line Numbers");
    text(txtAncLine(d), "ANC Line");
    SetSwitch(chkAnc(d), rs, "ANC On/Off");
    SetSwitch(chkMonAncEnc(d), rs, "MON ANC Enable");
    text(txtANCLineDel(d), "ANC Delete Line");
    SetSwitch(chkPgmAncDel(d), rs, "PGM ANC Delete");
    SetSwitch(chkMonAncDel(d), rs, "MON ANC Delete");
    text(txtWhiteFlagLine1(d), "White Flag Line1");
    SetSwitch(chkWhiteFlag(d), rs, "White Flag");
    if (enc) {
        // One window or delay box with its column and limits; def serves both for Null and as the
        // fallback of the clamp.
        struct Limit {
            controls::TextBox* box;
            const char* column;
            int16_t def, min, max;
        };
        // The TC windows share the defaults and limits of the KK windows, so changing one of those
        // constants affects both kinds of box.
        for (const Limit& l :
             {Limit{&txtPlayWindow, "KK Play Window", giKKJamPlayDefault, giKKJamPlayMin, giKKJamPlayMax},
              Limit{&txtShuttleWindow, "KK Shuttle Window", giKKJamShuttleDefault, giKKJamShuttleMin,
                    giKKJamShuttleMax},
              Limit{&txtDropoutDelay, "KK Dropout Delay", giKKNoReadDefault, giKKNoReadMin, giKKNoReadMax},
              Limit{&txtTCPlayWindow, "TC Play Window", giKKJamPlayDefault, giKKJamPlayMin, giKKJamPlayMax},
              Limit{&txtTCShuttleWindow, "TC Shuttle Window", giKKJamShuttleDefault, giKKJamShuttleMin,
                    giKKJamShuttleMax}})
            SkipOnError([&] {
                const QVariant v = field(l.column);
                l.box->SetText(ClampToRange(v.isNull() ? QString::number(l.def) : WholeNumber(v), l.min, l.max, l.def));
            });
        list(cmbFilmTC, "Film TC Jam");
    }
    list(cmbCaptureMode(d), "Capture Mode");
    // These are flag bytes, so a Null column leaves the box with the state of the row loaded
    // before it, where a switch column would clear it.
    for (auto [box, column] : {std::pair{&chkCaptureKK(d), "Capture Get KK"},
                               {&chkCaptureAudio(d), "Capture Get Audio"},
                               {&chkCaptureInk(d), "Capture Get Ink"},
                               {&chkCaptureComments(d), "Capture Get Comments"},
                               {&chkClearComments(d), "Clear Comments on Capture"},
                               {&chkCaptureCamera(d), "Append Camera to Take"},
                               {&chkAutoIncTake(d), "Auto Increment Take"}})
        SkipOnError([&, box = box, column = column] { SetFlagByte(*box, field(column)); });
    for (auto [box, column] :
         {std::pair{&txtInkDelay(d), "Capture In Delay"}, {&txtInkAdvance(d), "Capture Out Advance"}})
        SkipOnError([&, box = box, column = column] {
            const QVariant v = field(column);
            // A Null delay or advance is shown as 0, so no value from an earlier row remains.
            box->SetText(v.isNull() ? QStringLiteral("0") : WholeNumber(v));
        });
    SkipOnError([&] {
        const QVariant v = field("Minimum Event Size");
        txtMinEventSize(d).SetText(v.isNull() ? QString::number(giMinEventSizeDefault) : WholeNumber(v));
    });
    // Each stored map goes to DecodeCaptureMap together with the number paired here. The numbers
    // must agree with that function, and the column names with the row.
    const std::vector<std::pair<const char*, int>> encoderMap{
        {"Capture Mode Lock Entry", 1},        {"Capture Mode Lock Exit", 5},
        {"Capture Mode Telecine Stop", 6},     {"Capture Mode GPI", 8},
        {"Capture Mode Frame Grab", 13},       {"Capture Mode KeyKode Break", 3},
        {"Capture Mode Daily Roll Ink In", 9}, {"Capture Mode Daily Roll Ink Out", 10}};
    // The columns common to both tables have numbers 30 higher here: Lock Entry is 1 above and 31
    // here, GPI 8 and 38. The tag and time code breaks have no counterpart in the encoder's table.
    const std::vector<std::pair<const char*, int>> glimmercastMap{
        {"Capture Mode Lock Entry", 31}, {"Capture Mode Lock Exit", 35},    {"Capture Mode GPI", 38},
        {"Capture Mode Frame Grab", 43}, {"Capture Mode VTR TC Break", 41}, {"Capture Mode ATR TC Break", 42},
        {"Capture Mode TAG Change", 44}};
    for (const auto& entry : enc ? encoderMap : glimmercastMap)
        SkipOnError([&] {
            const QVariant v = field(entry.first);
            // A Null map is not decoded, so it is not the same as a stored 0, which is.
            if (!v.isNull()) DecodeCaptureMap(entry.second, CInt(v));
        });
    text(txtTextMessage(d), "Text Message");
    text(txtTextMessage2(d), "Text Message2");
    text(txtTextMessage3(d), "Text Message3");
    SkipOnError([&] {
        const QVariant v = field("Slate Length");
        medSlateLength(d).SetText(v.isNull() ? QStringLiteral("0") : WholeNumber(v));
    });
    for (auto [box, column] : {std::pair{&chkFilm(d), "Film"},
                               {&chkProduction(d), "Production"},
                               {&chkFieldProd(d), "Field Production"},
                               {&chkCDL(d), "CDL"}})
        SkipOnError([&, box = box, column = column] { SetFlagByte(*box, field(column)); });

    // Must come after the name box is filled, because staging empties that box again when a
    // configuration is being added. It catches its own errors, so the pointer is restored even
    // when staging fails.
    StageWindows(device);
    RestoreNormalPointer();
}

// Replaces the slot's staged windows by the configuration's, in one transaction, and takes the
// availability flags from the templates. On failure the old staged rows stay and the slot is
// marked unstaged.
void frmConfigDetail::StageWindows(int16_t device) {
    try {
        // Marked unstaged before any work and cleared only after RestageSlot has returned, so an
        // error at any point in between leaves the mark set.
        mbUnstaged[device] = true;
        QString source = gsUserDBPath;
        QString condition = "[Config Name] = ? AND [Device] = ?";
        // The values must follow the order of the question marks in the condition; a change to one
        // needs the same change to the other.
        QVariantList params{frmConfig::CurrentLibraryName(), device};
        if (gbAddConfig) {
            // Only the name is emptied for a new configuration; its windows still come from the
            // current library entry, whose name is already in the parameters. Adding takes
            // precedence over the project flag.
            txtConfigName.SetText(QString());
        } else if (gbProjectConfig) {
            source = gsProjectFile;
            // Project windows are selected by device alone, so the parameter list shrinks to one
            // value with the condition.
            condition = "[Device] = ?";
            params = {device};
        }
        RestageSlot(gwsMain, gdbSystem, device, source, condition, params, [device] {
            // Availability from the templates, paired by position in [Number] order.
            auto templates =
                gdbSystem.OpenRecordset("SELECT * FROM [Character Windows] WHERE [Device] = ? ORDER BY [Number]",
                                        dao::dbOpenDynaset, 0, {device});
            auto staged =
                gdbSystem.OpenRecordset("SELECT * FROM [Character Windows Temp] WHERE [Device] = ? ORDER BY [Number]",
                                        dao::dbOpenDynaset, 0, {device});
            // The third template is paired with the third staged row even if their numbers differ.
            // The loop stops at the shorter side, so surplus staged rows keep their own flags.
            for (; !templates.Eof() && !staged.Eof(); templates.MoveNext(), staged.MoveNext()) {
                // A DAO row must be opened with Edit before its fields are set, and the changes
                // are lost if the loop moves on without Update. Only the two availability flags
                // are taken from the template.
                staged.Edit();
                staged.SetField("IGNORE", templates["IGNORE"]);
                staged.SetField("IGNORE1", templates["IGNORE1"]);
                staged.Update();
            }
        });
        mbUnstaged[device] = false;
    } catch (const std::exception& e) {
        // The failure is logged without a dialog and the load carries on; mbUnstaged is what tells
        // other code that the staged rows are not this configuration's.
        LogInfo(kName, "GetConfiguration", "Windows of device " + QString::number(device) + " not staged: " + e.what());
    }
}

} // namespace strovel
