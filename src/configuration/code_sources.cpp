/*
 * Keeps the editor's code-source lists and the boxes beside them in line with each other when a
 * source is picked. A Click, except in the tag list, first passes ConsumeSkipFlag on the list's
 * Tag; the time and user-bits lists then look up the source's drop-frame text, and slot 1 may go
 * on to a rule table or to ancillary spreading. Results reach other lists through GiveText, which
 * lets the target's own Click rules run, or through GiveTextQuietly, which holds them back by
 * means of that same Tag. InstallCodeSourceRules has to run before the lists and the editor's rule
 * hooks respond.
 */
#include "configuration/code_sources.h"

#include "configuration/film_telecine.h"
#include "configuration/frmconfigdetail.h"
#include "configuration/offsets.h"
#include "configuration/operating_mode.h"
#include "configuration/vitc_lines.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

const QString kNotUsed = QStringLiteral("Not Being Used");

controls::ComboBox& ListOf(frmConfigDetail& f, SourceList list, int slot) {
    switch (list) {
    case SourceList::VideoTime:
        return f.cmbVideoTime(slot);
    case SourceList::VideoUB:
        return f.cmbVideoUB(slot);
    case SourceList::AudioTime:
        return f.cmbAudioTime(slot);
    case SourceList::AudioUB:
        return f.cmbAudioUB(slot);
    case SourceList::KeyKode:
        return f.cmbKeyKode(slot);
    case SourceList::TagSource:
        // Leaves the switch for the return below it, so the function also has a result on the path
        // that matches no case.
        break;
    }
    return f.cmbTagSource(slot);
}

// The [Drop Frame] text of the source with this description; false when [Code Sources] has no
// such description.
bool DropFrameTextOf(const QString& description, QString& dropFrame) {
    auto rs = gdbSystem.OpenRecordset("SELECT [Drop Frame] FROM [Code Sources] WHERE [Description] = ?",
                                      dao::dbOpenSnapshot, dao::dbReadOnly, {description});
    // With no matching source the caller leaves the box as it was instead of applying a blank
    // token.
    if (rs.Eof()) return false;
    dropFrame = NzString(rs["Drop Frame"]);
    return true;
}

// Step 2 of the selection prologue: the chosen source's drop-frame token sets its box.
void LookUpDropFrame(frmConfigDetail& f, controls::ComboBox& list, controls::CheckBox& box) {
    // A failed lookup must not end the handler, since the rule tables and the spreading still have
    // to run after it.
    SkipOnError([&] {
        QString dropFrame;
        if (DropFrameTextOf(list.Text(), dropFrame)) ApplyCodeSourceDropFrame(f, dropFrame, box);
    });
}

using E = SourceEffect;
constexpr auto VT = SourceList::VideoTime;
constexpr auto VUB = SourceList::VideoUB;
constexpr auto AT = SourceList::AudioTime;
constexpr auto AUB = SourceList::AudioUB;
constexpr auto KK = SourceList::KeyKode;
constexpr auto TAG = SourceList::TagSource;

E Pick(SourceList list, const char* text, bool flagged = false) {
    // The effect keeps only the pointer to the text, so callers must pass literals or the static
    // marker arrays, which outlive the tables.
    return {E::Select, list, text, flagged};
}
E Lock(SourceList list) {
    return {E::Lock, list};
}
E Unlock(SourceList list) {
    return {E::Unlock, list};
}
E Fallback(E::Kind kind) {
    // The list member stays at its default, VideoTime; RunRules does not read it for the fallback
    // effects.
    return {kind};
}

// The VITC 1 reader's companions: user bits, the third VITC line's codes and the second line's
// reader as film data.
std::vector<E> VitcReaderPicks(bool flagged) {
    return {Pick(VUB, "VITC 1 Reader User Bits", flagged), Pick(AT, "VITC 3 Reader Time", flagged),
            Pick(AUB, "VITC 3 Reader User Bits", flagged)};
}

// Copies the parts one after another in argument order, which becomes the order in which RunRules
// carries the effects out.
template <class... V> std::vector<E> Join(V&&... parts) {
    std::vector<E> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

// The 0x6800 unit's ancillary spreading: each other source list already on an ancillary source
// takes the chosen text, and the film data list the film text, or "Not Being Used" when the
// tested text is no film source; every target's own rules are skipped.
void SpreadAncillary(frmConfigDetail& f, SourceList chosenList, const QString& chosen, const QString& filmTest,
                     const QString& filmText) {
    for (SourceList other : {VT, VUB, AT, AUB}) {
        // The chosen list already holds the text and is the source of the spreading.
        if (other == chosenList) continue;
        SkipOnError([&] {
            controls::ComboBox& list = ListOf(f, other, 1);
            // A list on some other kind of source is left alone; only one that already shows an
            // ancillary source follows the choice.
            if (list.Text().contains(QLatin1String("Ancillary"))) GiveTextQuietly(list, chosen);
        });
    }
    // Unlike the four lists above, the film data list is written whatever it held before. The
    // tested text and the text given are separate because a user-bits choice may take one of them
    // from the matching time list.
    SkipOnError(
        [&] { GiveTextQuietly(f.cmbKeyKode(1), filmTest.contains(QLatin1String("Film")) ? filmText : kNotUsed); });
    SkipOnError([&] { f.chkANCFallback.SetVisible(true); });
}

// Runs the effects of the first row that applies, each step on its own.
void RunRules(frmConfigDetail& f, const SourceRuleTable& table, SourceList chosenList) {
    // Both texts are read before the effects change the lists, so the row is picked from the state
    // the user left. The rules work on slot 1 only.
    const QString chosen = ListOf(f, chosenList, 1).Text();
    const QString videoTime = f.cmbVideoTime(1).Text();
    const int row = FirstPassingRow(table, chosen, videoTime);
    // Without a matching row the locks and the fallback box keep the state that the previous
    // choice gave them.
    if (row < 0) return;
    for (const SourceEffect& e : table[size_t(row)].effects)
        SkipOnError([&] {
            switch (e.kind) {
            case E::Select: {
                QString text = QString::fromLatin1(e.text);
                // The tables are shared and static, so a marker is replaced here, when the effect
                // runs, by what the list shows at that moment.
                if (text == QLatin1String(kChosenVideoTime)) text = f.cmbVideoTime(1).Text();
                if (text == QLatin1String(kChosenVideoUB)) text = f.cmbVideoUB(1).Text();
                controls::ComboBox& target = ListOf(f, e.list, 1);
                // An unflagged pick that changes the target sets off its Click, for example
                // SelectVideoUBSource, which then updates that list's drop-frame box. A flagged
                // pick leaves that box and the target's other rules untouched.
                if (e.flagged)
                    GiveTextQuietly(target, text);
                else
                    GiveText(target, text);
                break;
            }
            case E::Lock:
            case E::Unlock:
                ListOf(f, e.list, 1).SetLocked(e.kind == E::Lock);
                break;
            case E::ShowFallback:
            case E::HideFallback:
                f.chkANCFallback.SetVisible(e.kind == E::ShowFallback);
                break;
            case E::ClearHideFallback:
                // Cleared as well as hidden, so that a tick does not stay behind in a box the user
                // cannot see. HideFallback keeps the value.
                f.chkANCFallback.SetValue(controls::vbUnchecked);
                f.chkANCFallback.SetVisible(false);
                break;
            case E::SpreadAncillary:
                // For a user-bits choice the video time decides whether the film data list gets a
                // film source, while the text it receives is the chosen user bits. The video time
                // is the one read before the spreading, which may replace it.
                SpreadAncillary(f, chosenList, chosen, videoTime, chosen);
                break;
            }
        });
}

// The film time-code reader flags follow the Encoder's audio time source; the film time-code
// settings show while either reader is chosen, and the code head offset follows the reader.
void RefreshReaderFlags(frmConfigDetail& f) {
    // The old flags are kept to compare with, so the head offset caption is looked up again only
    // when one of them changes.
    const bool arri = gbARRIReader, matrix = gbMatrixReader;
    SkipOnError([&] {
        // Slot 0 is read whichever slot was clicked, so a choice in slot 1 leaves both flags as
        // slot 0 demands.
        const QString source = f.cmbAudioTime(0).Text();
        gbARRIReader = source.contains(QLatin1String("ARRI Code Reader Time"));
        gbMatrixReader = source.contains(QLatin1String("Matrix Time Code Reader Time"));
    });
    SkipOnError([&] { f.fraFilmTCSettings.SetVisible(gbARRIReader || gbMatrixReader); });
    if (arri != gbARRIReader || matrix != gbMatrixReader)
        SkipOnError([&] { f.lblTCHeadOffset.SetCaption(LookupCodeHeadOffsets(f)); });
}

// On the Encoder the LTC reader's time is no user-bits source while the audio time's drop-frame
// box is shown: the user bits take "HEX User Bits" instead, without its own rules.
bool SwitchToHexUserBits(frmConfigDetail& f) {
    // The test depends on the visibility of the audio time's box, so LookUpDropFrame for the audio
    // time must have run before this is called from its handler.
    if (!f.cmbAudioUB(0).Text().contains(QLatin1String("LTC Reader Time")) || !f.chkAudio_TimeDF(0).Visible())
        return false;
    GiveTextQuietly(f.cmbAudioUB(0), QStringLiteral("HEX User Bits"));
    return true;
}

} // namespace

bool ConsumeSkipFlag(controls::ComboBox& list, bool unreadableSkips) {
    // The Tag is text and may hold a truth word or a number: "True" and "-1" skip, "False" and "0"
    // run. Text that is neither falls back on unreadableSkips.
    const QString flag = list.Tag().trimmed();
    bool skip = unreadableSkips;
    if (flag.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        skip = true;
    else if (flag.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        skip = false;
    else {
        bool number = false;
        const double value = flag.toDouble(&number);
        if (number) skip = value != 0;
    }
    // Resetting the flag makes the skip last for one run. Unreadable text that skipped is replaced
    // too, so the next Click on that list runs.
    if (skip) list.SetTag(QStringLiteral("False"));
    return skip;
}

void GiveText(controls::ComboBox& list, const QString& text) {
    try {
        list.SetText(text);
    } catch (const StrovelError& e) {
        // Only the error for a text missing from the list is swallowed; any other one goes on to
        // the caller.
        if (e.number() != controls::errTextReadOnly) throw;
    }
}

void GiveTextQuietly(controls::ComboBox& list, const QString& text) {
    // The flag must be set before the text, because the Click that reads it can come while SetText
    // is still running.
    list.SetTag(QStringLiteral("True"));
    try {
        GiveText(list, text);
    } catch (...) {
        // A flag left at "True" after a failure would swallow the user's next pick in this list.
        list.SetTag(QStringLiteral("False"));
        throw;
    }
    list.SetTag(QStringLiteral("False"));
}

// For the 0x6800 unit. The picks in the VITC row are flagged, so the user-bits table, which would
// lock the lists, does not run as a side effect of a video time choice.
const SourceRuleTable& VideoTimeRulesAncillaryUnit() {
    static const SourceRuleTable table{
        {{"Ancillary"}, false, {{E::SpreadAncillary}, Fallback(E::ShowFallback)}},
        {{"LTC"}, false, {Fallback(E::HideFallback)}},
        {{"VITC 1 Reader"},
         false,
         Join(VitcReaderPicks(true), std::vector<E>{Pick(KK, "VITC 2 Reader", true), Fallback(E::ClearHideFallback)})},
    };
    return table;
}

// For units other than 0x6800. Row order matters: a text with both "Film" and "Ancillary Time"
// takes the film row, which locks the dependent lists to the video time. The RP188 and LTC rows
// unlock the two user-bits lists, the audio time and the film data again. The film row's tag pick
// survives SelectTagSource because the video time is a film source by then.
const SourceRuleTable& VideoTimeRulesOtherUnits() {
    static const SourceRuleTable table{
        {{"Film"},
         false,
         {Pick(VUB, kChosenVideoTime), Pick(AT, kChosenVideoTime), Pick(AUB, kChosenVideoTime), Lock(VUB), Lock(AT),
          Lock(AUB), Pick(KK, kChosenVideoTime), Lock(KK), Fallback(E::ShowFallback),
          Pick(TAG, "Film Ancillary Data Reader Tag"), Lock(TAG)}},
        {{"RP188", "Ancillary Time"},
         false,
         {Pick(VUB, kChosenVideoTime), Pick(AT, "Not Being Used"), Pick(AUB, "Not Being Used"), Unlock(VUB), Unlock(AT),
          Unlock(AUB), Pick(KK, "Not Being Used"), Unlock(KK), Fallback(E::ShowFallback),
          Pick(TAG, "Video Recorder User Bits"), Unlock(TAG)}},
        {{"LTC"},
         false,
         {Pick(VUB, "Video LTC Reader User Bits"), Pick(AT, "Not Being Used"), Pick(AUB, "Not Being Used"), Unlock(VUB),
          Unlock(AT), Unlock(AUB), Pick(KK, "Not Being Used"), Unlock(KK), Fallback(E::HideFallback),
          Pick(TAG, "Video Recorder User Bits"), Lock(TAG)}},
        {{"VITC 1 Reader"},
         false,
         Join(VitcReaderPicks(false), std::vector<E>{Lock(VUB), Lock(AT), Lock(AUB), Pick(KK, "VITC 2 Reader"),
                                                     Lock(KK), Fallback(E::ClearHideFallback)})},
    };
    return table;
}

// The LTC row has no effects but still ends the search. With "Video LTC Reader User Bits" chosen
// while the video time is on the VITC 1 reader, row 1 applies and nothing changes; without that
// row the last one would put the user bits back to the VITC reader and lock them.
const SourceRuleTable& VideoUBRulesAncillaryUnit() {
    static const SourceRuleTable table{
        {{"Ancillary"}, false, {{E::SpreadAncillary}, Fallback(E::ShowFallback)}},
        {{"LTC"}, false, {}},
        {{"VITC 1 Reader"},
         true,
         Join(VitcReaderPicks(true), std::vector<E>{Lock(VUB), Lock(AT), Lock(AUB), Pick(KK, "VITC 2 Reader", true),
                                                    Lock(KK), Fallback(E::ClearHideFallback)})},
    };
    return table;
}

int FirstPassingRow(const SourceRuleTable& table, const QString& chosen, const QString& videoTime) {
    for (size_t i = 0; i < table.size(); ++i) {
        // A row may look at the video time instead of the chosen text. In the user-bits table,
        // "HEX User Bits" chosen beside "VITC 1 Reader Time" fails rows 0 and 1, which test the
        // choice, and gives 2.
        const QString& tested = table[i].testsVideoTime ? videoTime : chosen;
        for (const QString& part : table[i].anyOf)
            if (tested.contains(part, Qt::CaseSensitive)) return int(i);
    }
    return -1;
}

void SelectVideoTimeSource(frmConfigDetail& f, int slot) {
    // A skipped run does nothing at all, not even the drop-frame lookup.
    if (ConsumeSkipFlag(f.cmbVideoTime(slot))) return;
    LookUpDropFrame(f, f.cmbVideoTime(slot), f.chkVideo_TimeDF(slot));
    if (slot != 1) return;
    // The table is picked by the unit in slot 1 at the time of the click, so a changed unit takes
    // effect with the next choice.
    RunRules(f, gaHardwareID[1] == kAncillaryUnitId ? VideoTimeRulesAncillaryUnit() : VideoTimeRulesOtherUnits(),
             SourceList::VideoTime);
}

void SelectVideoUBSource(frmConfigDetail& f, int slot) {
    if (ConsumeSkipFlag(f.cmbVideoUB(slot))) return;
    LookUpDropFrame(f, f.cmbVideoUB(slot), f.chkVideo_UserBitsDF(slot));
    if (slot == 1 && gaHardwareID[1] == kAncillaryUnitId) RunRules(f, VideoUBRulesAncillaryUnit(), SourceList::VideoUB);
}

void SelectAudioTimeSource(frmConfigDetail& f, int slot) {
    if (ConsumeSkipFlag(f.cmbAudioTime(slot))) return;
    LookUpDropFrame(f, f.cmbAudioTime(slot), f.chkAudio_TimeDF(slot));
    // Runs for both slots and before the slot 1 branch returns.
    RefreshReaderFlags(f);
    if (slot == 1) {
        const QString text = f.cmbAudioTime(1).Text();
        if (gaHardwareID[1] == kAncillaryUnitId && text.contains(QLatin1String("Ancillary")))
            SpreadAncillary(f, SourceList::AudioTime, text, text, text);
        return;
    }
    SkipOnError([&] {
        // Comes after the lookup that may show the audio time's drop-frame box. Only when the user
        // bits were switched is the audio side's offset group of slot 0 hidden.
        if (SwitchToHexUserBits(f)) ShowOffsetGroup(f, 0, false, false);
    });
}

void SelectAudioUBSource(frmConfigDetail& f, int slot) {
    if (ConsumeSkipFlag(f.cmbAudioUB(slot))) return;
    // Done before the lookup below, which then works on "HEX User Bits" rather than on the text
    // that was just replaced.
    if (slot == 0) SkipOnError([&] { SwitchToHexUserBits(f); });
    LookUpDropFrame(f, f.cmbAudioUB(slot), f.chkAudio_UserBitsDF(slot));
    if (slot != 1) return;
    const QString text = f.cmbAudioUB(1).Text();
    // The choice itself is tested for "Film", but the film data list receives the audio time's
    // text.
    if (gaHardwareID[1] == kAncillaryUnitId && text.contains(QLatin1String("Ancillary")))
        SpreadAncillary(f, SourceList::AudioUB, text, text, f.cmbAudioTime(1).Text());
}

namespace {

// The film data list: only the 0x6800 unit spreads an ancillary choice to its other lists.
void SelectFilmDataSource(frmConfigDetail& f, int slot) {
    // Passes false, so a Tag that is no truth value lets the rules run here, where the other four
    // lists would skip.
    if (ConsumeSkipFlag(f.cmbKeyKode(slot), false)) return;
    const QString text = f.cmbKeyKode(slot).Text();
    if (slot != 1 || gaHardwareID[1] != kAncillaryUnitId || !text.contains(QLatin1String("Ancillary"))) return;
    for (SourceList list : {VT, VUB, AT, AUB})
        SkipOnError([&] {
            controls::ComboBox& target = ListOf(f, list, 1);
            // Quiet, because the rules of the target lists would otherwise spread the same choice
            // back to this one.
            if (target.Text().contains(QLatin1String("Ancillary"))) GiveTextQuietly(target, text);
        });
}

// A film tag source stays only while the video time comes from a film source.
void SelectTagSource(frmConfigDetail& f, int slot) {
    SkipOnError([&] {
        // The replacement text has no "Film" in it, so the Click it sets off finds nothing more to
        // change and the rule ends there.
        if (!f.cmbVideoTime(slot).Text().contains(QLatin1String("Film")) &&
            f.cmbTagSource(slot).Text().contains(QLatin1String("Film")))
            GiveText(f.cmbTagSource(slot), QStringLiteral("Video Recorder User Bits"));
    });
}

// A list on a page that is not shown passes the focus to the first control of the page shown.
void MoveFocus(controls::Control* target) {
    if (target && target->CanFocus()) SkipOnError([&] { target->SetFocus(); });
}

void VideoTimeGotFocus(frmConfigDetail& f, int slot) {
    // The first control of each page the tab strip may show (nullptr: the focus stays).
    const std::vector<controls::Control*> encoder{
        nullptr, &f.cmbLTCTime(0), &f.cmbFilmGauge, &f.cmbCaptureMode(0), &f.cmbTelecineSetup, &f.tdgWindows(0)};
    const std::vector<controls::Control*> glimmercast{nullptr, &f.cmbLTCTime(1), &f.cmbCaptureMode(1),
                                                      &f.tdgWindows(1)};
    // The position in the list is the page number of the slot's tab strip: page 2 leads to the
    // film gauge in slot 0 and to the capture mode in slot 1.
    const auto& firsts = slot == 0 ? encoder : glimmercast;
    const int page = f.SSTab1(slot).Tab();
    // A page number outside the list leaves the focus where it is, as does the nullptr of page 0.
    if (page >= 0 && page < int(firsts.size())) MoveFocus(firsts[size_t(page)]);
}

} // namespace

void InstallCodeSourceRules(frmConfigDetail& f) {
    // The film data lists get a readable flag from the start, so their first Click takes the plain
    // "False" path.
    for (int slot = 0; slot < 2; ++slot)
        f.cmbKeyKode(slot).SetTag(QStringLiteral("False"));
    f.chkANCFallback.SetVisible(false);
    for (int slot = 0; slot < 2; ++slot) {
        for (controls::CheckBox* box : {&f.chkVideo_TimeDF(slot), &f.chkVideo_UserBitsDF(slot),
                                        &f.chkAudio_TimeDF(slot), &f.chkAudio_UserBitsDF(slot)})
            box->SetCaption(QStringLiteral("Drop Frame"));
        f.chkVideo_TimeDF(slot).SetVisible(false);
        f.chkVideo_UserBitsDF(slot).SetVisible(false);
    }

    using CB = controls::ComboBox;
    // The handlers hold the editor by reference, so it must outlive them.
    f.cmbVideoTime.On(&CB::Click, [&f](int slot) { SelectVideoTimeSource(f, slot); });
    f.cmbVideoUB.On(&CB::Click, [&f](int slot) { SelectVideoUBSource(f, slot); });
    f.cmbAudioTime.On(&CB::Click, [&f](int slot) { SelectAudioTimeSource(f, slot); });
    f.cmbAudioUB.On(&CB::Click, [&f](int slot) { SelectAudioUBSource(f, slot); });
    f.cmbKeyKode.On(&CB::Click, [&f](int slot) { SelectFilmDataSource(f, slot); });
    f.cmbTagSource.On(&CB::Click, [&f](int slot) { SelectTagSource(f, slot); });
    f.cmbVideoTime.On(&CB::GotFocus, [&f](int slot) { VideoTimeGotFocus(f, slot); });
    f.cmbLTCTime.On(&CB::GotFocus, [&f](int slot) {
        // This list belongs to page 1; reached while another page is shown, it hands the focus to
        // the Apply button.
        if (f.SSTab1(slot).Tab() != 1) MoveFocus(&f.btnApply);
    });

    // The hooks call the same functions as the Clicks, so a call through them also uses up a
    // pending skip flag.
    f.rules.SelectVideoTimeSource = [&f](int slot) { SelectVideoTimeSource(f, slot); };
    f.rules.SelectVideoUBSource = [&f](int slot) { SelectVideoUBSource(f, slot); };
    f.rules.SelectAudioTimeSource = [&f](int slot) { SelectAudioTimeSource(f, slot); };
    f.rules.SelectAudioUBSource = [&f](int slot) { SelectAudioUBSource(f, slot); };
}

void InstallCodeRules(frmConfigDetail& f) {
    InstallOperatingModeRules(f);
    InstallCodeSourceRules(f);
    InstallVitcLineRules(f);
    InstallOffsetRules(f);
    InstallFilmTelecineRules(f);
}

} // namespace strovel
