#pragma once

// The VITC frame of each unit: which rows are in use, which line boxes show and may be typed
// into, the line defaults of a VITC mode and how the other lines follow the first code's first
// line while synchronised.

#include <QString>
#include <cstdint>
#include <functional>

namespace strovel {

class frmConfigDetail;

// The line limits of the video standard the editor shows: a [Video Standards] column of its row
// (0 when the row or the value is missing), and a typed line brought within a group's limits.
int16_t GetLine(frmConfigDetail& f, const QString& column);
int16_t GetValidLine(frmConfigDetail& f, const QString& text, const QString& minColumn, const QString& maxColumn,
                     const QString& defaultColumn);

// The six line boxes of a unit as numbers (a box that is no number reads 0) and which of them
// hold numbers at all.
struct VitcLines {
    int line1[3] = {0, 0, 0};
    int line2[3] = {0, 0, 0};
    bool line1IsNumber[3] = {true, true, true};
    bool line2IsNumber[3] = {true, true, true};
};

// The synchronised move of the dependent lines when the first code's first line moved from
// `atFocus` to `lines.line1[0]`. The range checks run in order; the first that fails reverts the
// first line to `atFocus` and moves nothing. `limits(group, isMax)` gives a group's Min or Max.
// `mode` is the checked VITC mode and `duplicates` whether the second lines are encoded. A box
// that is no number is not moved. Mode 3 then puts the other codes' first lines at +1 and +2.
VitcLines SyncFirstLine(VitcLines lines, int atFocus, int mode, bool duplicates, bool synchronised,
                        const std::function<int(const QString& group, bool isMax)>& limits);

// Switches one VITC row (1 to 3) of a unit on or off; `enabled` turns False while the unit's VITC
// is switched off.
void EnableVitcLineControls(frmConfigDetail& f, int row, int slot, bool& enabled);
void ShowSecondLineNumbers(frmConfigDetail& f, int slot);
void EnableLineNumberBoxes(frmConfigDetail& f, int slot);
void SetVitcLineDefaults(frmConfigDetail& f, int slot);

void InstallVitcLineRules(frmConfigDetail& f);

} // namespace strovel
