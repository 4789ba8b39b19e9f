// The Capture pages: the capture mode's preset of every stimulus row, the rows' one-byte codes,
// the Start Delay and End Advance boxes that the rows using them bring into view, and the focus
// guard of the mode list.

#include "configuration/capture_map.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/skip_on_error.h"

#include <utility>

namespace strovel {

namespace {

// The [Capture Modes] column of each row a mode presets, in preset order.
const std::pair<const char*, int> kEncoderPreset[] = {
    {"Lock Entry", 1},    {"Lock Exit", 5},         {"Telecine Stop", 6},       {"GPI", 8},          {"Frame Grab", 13},
    {"KeyKode Break", 3}, {"Daily Roll Ink In", 9}, {"Daily Roll Ink Out", 10}, {"ATR TC Break", 12}};
// Where both lists have a stimulus, its row here is the Encoder's row plus 30: Lock Entry is 1 and
// 31, Frame Grab 13 and 43. The column names are shared, so the slot only decides which rows of
// check boxes are filled.
const std::pair<const char*, int> kGlimmercastPreset[] = {
    {"Lock Entry", 31},    {"Lock Exit", 35},    {"GPI", 38},          {"Frame Grab", 43},
    {"KeyKode Break", 33}, {"VTR TC Break", 41}, {"ATR TC Break", 42}, {"TAG Change", 44}};

} // namespace

// Enabled and shown, with its caption and unit labels, exactly when `on`; an enabled start delay
// of "0" becomes "1".
static void ShowDelayBox(controls::TextBox& box, controls::Label& caption, controls::Label& units, bool on,
                         bool isStartDelay) {
    box.SetEnabled(on);
    // Only the exact text "0" is replaced, and only while the box is in use; an end advance may
    // stay at 0.
    if (isStartDelay && on && box.Text() == QLatin1String("0")) box.SetText("1");
    box.SetVisible(on);
    caption.SetVisible(on);
    units.SetVisible(on);
}

// One delay box serves a group of rows, so a change to one row has the whole group looked at
// again: with 9 and 10 both ticked, clearing 9 leaves the box in view because 10 still needs it. A
// row outside both groups changes nothing.
void frmConfigDetail::StartRule(int row) {
    // A row the array does not hold counts as not ticked, so its boxes are not touched.
    auto ticked = [this](int r) {
        return chkStartEvent.Exists(r) &&
               (chkStartEvent(r).Value() == controls::vbChecked || chkStartNextEvent(r).Value() == controls::vbChecked);
    };
    if (row == 9 || row == 10)
        ShowDelayBox(txtInkDelay(0), lblInkDelay(0), lblInkDelayUnits(0), ticked(9) || ticked(10), true);
    if (row == 41 || row == 42 || row == 44)
        ShowDelayBox(txtInkDelay(1), lblInkDelay(1), lblInkDelayUnits(1), ticked(41) || ticked(42) || ticked(44), true);
}

// Works as StartRule does, but from the End Event boxes alone.
void frmConfigDetail::EndRule(int row) {
    auto ticked = [this](int r) { return chkEndEvent.Exists(r) && chkEndEvent(r).Value() == controls::vbChecked; };
    if (row == 9 || row == 10)
        ShowDelayBox(txtInkAdvance(0), lblInkAdvance(0), lblInkAdvanceUnits(0), ticked(9) || ticked(10), false);
    if (row == 41 || row == 42 || row == 44)
        ShowDelayBox(txtInkAdvance(1), lblInkAdvance(1), lblInkAdvanceUnits(1), ticked(41) || ticked(42) || ticked(44),
                     false);
}

int16_t frmConfigDetail::EncodeCaptureMap(int row) const {
    auto box = [](const controls::CheckBox& b) { return CaptureBox{b.Value(), b.Enabled()}; };
    return CaptureMapValue({box(chkStartEvent(row)), box(chkEndEvent(row)), box(chkStartNextEvent(row))});
}

void frmConfigDetail::DecodeCaptureMap(int row, int16_t value) {
    const CaptureRow state = CaptureRowOfValue(value);
    auto put = [](controls::CheckBox& b, const CaptureBox& s) {
        SkipOnError([&] { b.SetValue(s.value); });
        SkipOnError([&] { b.SetEnabled(s.enabled); });
        // A disabled box that still holds a tick stays in view; it is hidden only when it is both
        // disabled and clear.
        SkipOnError([&] { b.SetVisible(s.enabled || s.value != 0); });
    };
    put(chkStartEvent(row), state.start);
    put(chkEndEvent(row), state.end);
    put(chkStartNextEvent(row), state.next);
    // The rules come after all three boxes are set, because the start delay depends on the start
    // box and the start-next box together.
    SkipOnError([&] { StartRule(row); });
    SkipOnError([&] { EndRule(row); });
}

void frmConfigDetail::CaptureModeChosen(int slot) {
    const QString mode = cmbCaptureMode(slot).Text();
    auto preset = [&](const auto& rows) {
        // Each row is guarded by itself: a lookup that fails leaves that row as it was and the
        // remaining rows are still preset.
        for (const auto& entry : rows)
            SkipOnError([&] {
                DecodeCaptureMap(entry.second,
                                 LookupInteger(gdbSystem, "Capture Modes", "Capture Mode", entry.first, mode));
            });
    };
    if (slot == 0)
        preset(kEncoderPreset);
    else
        preset(kGlimmercastPreset);
}

void frmConfigDetail::InstallCaptureRules() {
    for (int slot = 0; slot < 2; ++slot) {
        lblInkDelay(slot).SetCaption("Start Delay:");
        lblInkAdvance(slot).SetCaption("End Advance:");
        const char* units = slot == 0 ? "Film Feet" : "'A'  Frames";
        lblInkDelayUnits(slot).SetCaption(units);
        lblInkAdvanceUnits(slot).SetCaption(units);
    }
    txtInkDelay(1).SetEnabled(false);
    // The handlers receive the array index of the control: a stimulus row for the check boxes, a
    // slot for the mode lists.
    chkStartEvent.On(&controls::CheckBox::Click, [this](int row) { StartRule(row); });
    chkEndEvent.On(&controls::CheckBox::Click, [this](int row) { EndRule(row); });
    cmbCaptureMode.On(&controls::ComboBox::Click, [this](int slot) { CaptureModeChosen(slot); });
    // A mode list on a page not shown passes the focus on.
    cmbCaptureMode.On(&controls::ComboBox::GotFocus, [this](int slot) {
        SkipOnError([&] {
            // The mode list counts as shown on tab 3 for slot 0 and on tab 2 for slot 1.
            if (SSTab1(slot).Tab() != (slot == 0 ? 3 : 2) && btnApply.CanFocus()) btnApply.SetFocus();
        });
    });
}

} // namespace strovel
