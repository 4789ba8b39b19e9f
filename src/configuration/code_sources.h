#pragma once

// The rules of the editor's code-source lists: the one-shot skip flag, the drop-frame box and
// offset group of a chosen source, the Glimmercast's rule tables for the video sources, the tag
// source rule, the audio sources (film time-code readers, "HEX User Bits", ancillary spreading),
// the film data list and the focus redirects. The tables are plain data so that tests read them
// without a window.

#include <QString>
#include <QStringList>
#include <vector>

namespace strovel {

class frmConfigDetail;
namespace controls {
class CheckBox;
class ComboBox;
} // namespace controls

// The Glimmercast unit with a rule set of its own.
inline constexpr int kAncillaryUnitId = 0x6800;

// --- Drop frame ---------------------------------------------------------------------------

// What a source's drop-frame token makes of its box; `showsOffset` says whether the offset
// group of that side is shown (where the group follows the box at all).
struct DropFrameOutcome {
    bool shown = false;
    bool enabled = true;
    bool showsOffset = false;
};
// The token is trimmed and taken in upper case; `rateIs30` is the box's code rate being 30.
DropFrameOutcome DropFrameOfToken(const QString& token, bool rateIs30);

// Sets the box's shown and enabled states from the chosen source's drop-frame text and shows or
// hides the offset group of its side.
void ApplyCodeSourceDropFrame(frmConfigDetail& f, const QString& dropFrameText, controls::CheckBox& box);
// Shows or hides a slot's four offset controls (sign, box, arrows, label) of one side.
void ShowOffsetGroup(frmConfigDetail& f, int slot, bool video, bool shown);

// --- Skip flag ------------------------------------------------------------------------------

// The flag step of a list's Click: true when the run is to be skipped (the flag is then "False").
// A flag that is no truth value skips when `unreadableSkips` (the four source lists), else runs.
bool ConsumeSkipFlag(controls::ComboBox& list, bool unreadableSkips = true);
// Gives a drop-down list a text; a text the list lacks (error 383) changes nothing.
void GiveText(controls::ComboBox& list, const QString& text);
// Gives a list a text without running its own rules. The flag is clear again afterwards, also
// when the selection did not change and so no Click took it.
void GiveTextQuietly(controls::ComboBox& list, const QString& text);

// --- Rule tables --------------------------------------------------------------------------

enum class SourceList { VideoTime, VideoUB, AudioTime, AudioUB, KeyKode, TagSource };

// One effect of a Glimmercast source rule, in the order the row lists them.
struct SourceEffect {
    enum Kind { Select, Lock, Unlock, ShowFallback, HideFallback, ClearHideFallback, SpreadAncillary };
    Kind kind;
    SourceList list = SourceList::VideoTime;
    // Select: the text given, or one of the two markers below for the current video source.
    const char* text = "";
    // Select: the target's skip flag is set first, so its own rules do not run.
    bool flagged = false;
};
inline constexpr char kChosenVideoTime[] = "<video time>";
inline constexpr char kChosenVideoUB[] = "<video user bits>";

// A row applies when its tested text contains one of `anyOf` (case counts); the first row that
// applies is the only one.
struct SourceRuleRow {
    QStringList anyOf;
    // The test reads the video time rather than the chosen text.
    bool testsVideoTime = false;
    std::vector<SourceEffect> effects;
};
using SourceRuleTable = std::vector<SourceRuleRow>;

const SourceRuleTable& VideoTimeRulesAncillaryUnit();
const SourceRuleTable& VideoTimeRulesOtherUnits();
const SourceRuleTable& VideoUBRulesAncillaryUnit();
// The index of the row that applies, -1 when none does.
int FirstPassingRow(const SourceRuleTable& table, const QString& chosen, const QString& videoTime);

// --- Handlers -------------------------------------------------------------------------------

void SelectVideoTimeSource(frmConfigDetail& f, int slot);
void SelectVideoUBSource(frmConfigDetail& f, int slot);
void SelectAudioTimeSource(frmConfigDetail& f, int slot);
void SelectAudioUBSource(frmConfigDetail& f, int slot);

// Sets the source lists' handlers, styles and flags and fills the editor's rule hooks.
void InstallCodeSourceRules(frmConfigDetail& f);
// Installs the rules of the operating mode, the code sources, the VITC lines, the offsets and the
// film and telecine settings on the editor.
void InstallCodeRules(frmConfigDetail& f);

} // namespace strovel
