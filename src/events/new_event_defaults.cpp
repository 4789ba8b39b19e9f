// A new event continues the event the log stands on: next number and take, the same production,
// roll and colour-decision fields, both its In and Out codes at that event's Out codes.
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/event_steps.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "users/list_rows.h"

namespace strovel {

using namespace vb;

// Each step runs in its own SkipOnError, so a read that throws costs only its own field and the
// later ones are still filled. Nothing is written to the recordset here; the values wait in the
// editor until the event is saved.
void frmEventDetail::LoadNewEventDefaults() {
    dao::Recordset& rs = log_.Events();
    SkipOnError([&] { txtField(0).SetText(IncrementName(NzString(rs["Event Number"]), 10)); });
    static const char* kCarried1[4] = {"Print Date", "Load", "Loaded", "Scene"};
    // Fields 1 to 4 take these columns in order. Field 5, the take, stands apart because it is
    // incremented and not copied.
    for (int i = 0; i < 4; ++i)
        SkipOnError([&] { txtField(i + 1).SetText(NzString(rs[kCarried1[i]])); });
    SkipOnError([&] { txtField(5).SetText(IncrementName(NzString(rs["Take"]), 4)); });
    static const char* kCarried2[8] = {"Slate",      "Production Date", "Scene Description", "Sound Roll",
                                       "Daily Roll", "Lab Roll",        "Camera Roll",       "Comments"};
    // The offset of 6 puts Slate in field 6 and Comments in field 13, the same indexes SaveSingle
    // reads back.
    for (int i = 0; i < 8; ++i)
        SkipOnError([&] { txtField(i + 6).SetText(NzString(rs[kCarried2[i]])); });
    auto cdl = CDLLabels();
    for (int i = 0; i < 10; ++i)
        SkipOnError([&] { cdl[i]->SetCaption(NzString(rs[kCDLFields[i]])); });

    controls::ComboBox& roll = cmbField(2);
    // The previous event's roll comes first. The next step relies on the index this one leaves
    // behind, so the two must stay in this order.
    SkipOnError([&] { roll.SetListIndex(FindListIndex(roll, NzString(rs["VT Roll"]))); });
    SkipOnError([&] {
        // The fallback runs only when that roll was not found and the list has rows to choose
        // from.
        if (roll.ListIndex() >= 0 || roll.ListCount() == 0) return;
        const QString filter = log_.cmbVTRoll.Text();
        // With the log filtered on "ALL" no single roll is meant, so the first row is taken;
        // otherwise the filter's own roll is looked up.
        roll.SetListIndex(filter.trimmed() == QLatin1String("ALL") ? 0 : FindListIndex(roll, filter));
    });

    // These values have no field of their own to fill: they go into editor members that SaveSingle
    // later writes to the new row.
    SkipOnError([&] { bVideoDropFrame = CBool(rs["Video TC Drop"]); });
    SkipOnError([&] { bAudioDropFrame = CBool(rs["Audio TC Drop"]); });
    SkipOnError([&] { lABSFramesIn = CLng(rs["ABS Frames In"]); });
    SkipOnError([&] { lABSFramesOut = CLng(rs["ABS Frames Out"]); });
    SkipOnError([&] { sFootage = FieldText(rs["Footage"]); });
    SkipOnError([&] { iKKPerfIn = CInt(Val(NzString(rs["Perf In"]))); });
    SkipOnError([&] { iKKPerfOut = CInt(Val(NzString(rs["Perf Out"]))); });
    SkipOnError([&] { iInkPerfIn = CInt(Val(NzString(rs["Ink Perf In"]))); });
    SkipOnError([&] { iInkPerfOut = CInt(Val(NzString(rs["Ink Perf Out"]))); });

    // Both In and Out start at the previous event's Out; an empty source keeps the initial text.
    const std::pair<controls::Label*, const char*> codes[] = {{&lblVideoIn, "Video TC Out"},
                                                              {&lblVideoOut, "Video TC Out"},
                                                              {&lblKKInPrefix, "KeyKode Out Prefix"},
                                                              {&lblKKOutPrefix, "KeyKode Out Prefix"},
                                                              {&lblKKIn, "KeyKode out"},
                                                              {&lblKKOut, "KeyKode out"},
                                                              {&lblInkInPrefix, "Ink Prefix Out"},
                                                              {&lblInkOutPrefix, "Ink Prefix Out"},
                                                              {&lblInkIn, "Ink out"},
                                                              {&lblInkOut, "Ink out"},
                                                              {&lblAudioIn, "audio tc out"},
                                                              {&lblAudioOut, "audio tc out"}};
    for (const auto& code : codes)
        SkipOnError([&] {
            const QString text = NzString(rs[code.second]);
            // A source of blanks counts as empty too, but a caption that is copied keeps its
            // spaces.
            if (!text.trimmed().isEmpty()) code.first->SetCaption(text);
        });

    if (lblKeyKode.Enabled() || lblInk.Enabled()) {
        // With no event to continue (an empty log) the gauge and rate come from the configuration.
        const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
        // The row test matters: without it, a read on an empty log could throw and SkipOnError
        // would drop the whole step, including the fallback to the configured gauge or rate.
        const auto rowText = [&rs](const char* field) { return HasCurrentRow(rs) ? NzString(rs[field]) : QString(); };
        SkipOnError([&] {
            const QString gauge = rowText("Film Gauge");
            cmbFilmGauge.SetListIndex(
                FindListIndex(cmbFilmGauge, gauge.trimmed().isEmpty() ? config.filmGauge : gauge));
        });
        SkipOnError([&] {
            const QString rate = rowText("Film Rate");
            cmbFilmRate.SetListIndex(FindListIndex(cmbFilmRate, rate.trimmed().isEmpty() ? config.filmRate : rate));
        });
    }

    SkipOnError([&] { SetAudioTracks(NzString(rs["Audio Tracks"])); });
}

} // namespace strovel
