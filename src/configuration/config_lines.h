#pragma once

// Typed video line numbers of the Outputs and Video pages: the ANC encoder's line, the white-flag
// line and the matte's top and bottom lines, each brought within the chosen standard's limits
// when its box is left; and the matte lines that a named aspect ratio fixes.

#include <QString>

namespace strovel {

class frmConfigDetail;

// The matte line limits of a standard: first and last line of field 1 and of field 2 (a
// progressive standard uses field 1's only).
struct MatteLimits {
    int f1Min = 0, f1Max = 0, f2Min = 0, f2Max = 0;
};
// The text a matte line box shows once left: typed lines within a field stay; on an interlaced
// standard a line between the fields moves to the first line of field 2 (top) or the last line of
// field 1 (bottom); beyond the fields it is clamped; what is not a plain number becomes the first
// line (top) or the last line (bottom).
QString ValidMatteLine(const QString& typed, bool top, bool progressive, const MatteLimits& limits);

void MatteAspectChosen(frmConfigDetail& f, int slot);
void InstallLineRules(frmConfigDetail& f);

} // namespace strovel
