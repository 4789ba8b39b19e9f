/*
 * Keeps the VITC line numbers of both slots within the limits of the selected video standard and
 * moves dependent lines along with the first. When the first box gets the focus, its number goes
 * into iLineNum1AtFocus; when it loses the focus, the typed line is clamped and SyncFirstLine
 * works out the other lines from the difference. SyncFirstLine handles plain numbers, so the
 * handler around it reads the boxes before and writes the changed ones after. The check boxes
 * decide visibility and enabling, and the checked VITC mode decides which limits apply and which
 * lines are derived.
 */
#include "configuration/vitc_lines.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/vb.h"

#include <cmath>

namespace strovel {

namespace {

// The VITC mode a column group is chosen by: 1 or 2 by their buttons, else 3.
int CheckedMode(frmConfigDetail& f) {
    return f.optLines(1).Value() ? 1 : f.optLines(2).Value() ? 2 : 3;
}

// The first row's column group of a VITC mode.
QString FirstRowGroup(int mode) {
    // Mode 2 gives "VITC2 Line1Num"; callers append " Min", " Max" or a default's name to get a
    // [Video Standards] column.
    return QString("VITC%1 Line1Num").arg(mode);
}

bool IsNumber(const QString& text, int& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Fractions are rounded, halves away from zero: "12.5" gives 13. Text that is no number gives
    // 0 and false.
    value = ok ? int(std::lround(v)) : 0;
    return ok;
}

// Puts a validated line into a box.
void Validate(frmConfigDetail& f, controls::TextBox& box, const QString& group, const char* defaultColumn) {
    box.SetText(QString::number(
        GetValidLine(f, box.Text(), group + " Min", group + " Max", group + " " + QLatin1String(defaultColumn))));
}

controls::TextBox& Line1(frmConfigDetail& f, int code, int slot) {
    return code == 0 ? f.txtVITC1_LineNum1(slot) : code == 1 ? f.txtVITC2_LineNum1(slot) : f.txtVITC3_LineNum1(slot);
}
controls::TextBox& Line2(frmConfigDetail& f, int code, int slot) {
    return code == 0 ? f.txtVITC1_LineNum2(slot) : code == 1 ? f.txtVITC2_LineNum2(slot) : f.txtVITC3_LineNum2(slot);
}

VitcLines ReadLines(frmConfigDetail& f, int slot) {
    VitcLines out;
    for (int code = 0; code < 3; ++code) {
        out.line1IsNumber[code] = IsNumber(Line1(f, code, slot).Text(), out.line1[code]);
        out.line2IsNumber[code] = IsNumber(Line2(f, code, slot).Text(), out.line2[code]);
    }
    return out;
}

void FirstLineLostFocus(frmConfigDetail& f, int slot) {
    const int mode = CheckedMode(f);
    // Clamping comes first, so the shift is measured from the accepted line: 10 at focus, 99 typed
    // and a maximum of 20 give a shift of 10, not 89.
    SkipOnError([&] { Validate(f, f.txtVITC1_LineNum1(slot), FirstRowGroup(mode), "Default1"); });
    const VitcLines before = ReadLines(f, slot);
    const bool duplicates = f.chkShow2ndLineNumber(slot).Value() == controls::vbChecked;
    const bool synchronised = f.chkLIneNumberSync(slot).Value() == controls::vbChecked;
    const VitcLines after =
        SyncFirstLine(before, f.iLineNum1AtFocus, mode, duplicates, synchronised,
                      [&f](const QString& group, bool isMax) { return GetLine(f, group + (isMax ? " Max" : " Min")); });
    // The first line differs only when a range check failed and put it back to the number it had
    // at focus.
    if (after.line1[0] != before.line1[0])
        SkipOnError([&] { f.txtVITC1_LineNum1(slot).SetText(QString::number(after.line1[0])); });
    // Boxes moved by the shift get their new number; a shift of 0 rewrites them unchanged.
    for (int code = 0; code < 3; ++code) {
        if (code > 0 && (after.line1[code] != before.line1[code] || mode == 3))
            SkipOnError([&] { Line1(f, code, slot).SetText(QString::number(after.line1[code])); });
        if (after.line2[code] != before.line2[code])
            SkipOnError([&] { Line2(f, code, slot).SetText(QString::number(after.line2[code])); });
    }
}

} // namespace

int16_t GetLine(frmConfigDetail& f, const QString& column) {
    try {
        return LookupInteger(gdbSystem, "Video Standards", "Description", column, f.cmbVideoMode.Text());
    } catch (const std::exception& e) {
        // The error is reported and 0 returned, so for callers a failed lookup looks the same as a
        // stored limit of 0.
        ReportError("Unexpected error at Getting Line number." + column, QString(), frmConfigDetail::kName, "GetLine",
                    e);
        return 0;
    }
}

int16_t GetValidLine(frmConfigDetail& f, const QString& text, const QString& minColumn, const QString& maxColumn,
                     const QString& defaultColumn) {
    const int16_t minimum = GetLine(f, minColumn);
    const int16_t maximum = GetLine(f, maxColumn);
    const int16_t fallback = GetLine(f, defaultColumn);
    return int16_t(ClampToRange(text, minimum, maximum, fallback).toInt());
}

VitcLines SyncFirstLine(VitcLines lines, int atFocus, int mode, bool duplicates, bool synchronised,
                        const std::function<int(const QString& group, bool isMax)>& limits) {
    if (synchronised) {
        const int shift = lines.line1[0] - atFocus;
        struct Check {
            int* value;
            QString group;
        };
        std::vector<Check> checks;
        if (mode == 1 && duplicates) checks.push_back({&lines.line2[0], "VITC1 Line1Num"});
        if (mode == 2) {
            checks.push_back({&lines.line1[1], "VITC2 Line2Num"});
            if (duplicates) {
                checks.push_back({&lines.line2[0], "VITC2 Line1Num"});
                checks.push_back({&lines.line2[1], "VITC2 Line2Num"});
            }
        }
        if (mode == 3 && duplicates) checks.push_back({&lines.line2[0], "VITC3 Line1Num"});
        bool inRange = true;
        for (const Check& c : checks) {
            // A box that holds no number takes part as 0, although it would not be moved.
            const int moved = *c.value + shift;
            // Both limits are inclusive, and the first failure ends the loop, which saves the
            // remaining lookups.
            if (moved < limits(c.group, false) || moved > limits(c.group, true)) {
                inRange = false;
                break;
            }
        }
        auto move = [shift](int& value, bool isNumber) {
            if (isNumber) value += shift;
        };
        if (!inRange) {
            lines.line1[0] = atFocus;
        } else if (mode == 1) {
            if (duplicates) move(lines.line2[0], lines.line2IsNumber[0]);
        } else if (mode == 2) {
            move(lines.line1[1], lines.line1IsNumber[1]);
            if (duplicates) {
                move(lines.line2[0], lines.line2IsNumber[0]);
                move(lines.line2[1], lines.line2IsNumber[1]);
            }
        } else if (duplicates) {
            move(lines.line2[0], lines.line2IsNumber[0]);
            // Only the first code's second line was range-checked; the other two follow it, as 18
            // gives 19 and 20.
            lines.line2[1] = lines.line2[0] + 1;
            lines.line2[2] = lines.line2[0] + 2;
        }
    }
    // Stands outside the synchronised branch, since the three codes occupy consecutive lines in
    // mode 3 whatever the check box says. It has to come after a possible revert: a first line
    // back at 14 gives 15 and 16.
    if (mode == 3) {
        lines.line1[1] = lines.line1[0] + 1;
        lines.line1[2] = lines.line1[0] + 2;
    }
    return lines;
}

void EnableVitcLineControls(frmConfigDetail& f, int row, int slot, bool& enabled) {
    if (f.chkEnableVITC(slot).Value() == controls::vbUnchecked) enabled = false;
    const controls::OleColor colour = enabled ? controls::vbWindowBackground : controls::vb3DLight;
    auto combo = [&](controls::ComboBox& list) {
        list.SetEnabled(enabled);
        list.SetBackColor(colour);
    };
    switch (row) {
    case 1:
        f.lblVITC1(slot).SetEnabled(enabled);
        combo(f.cmbVITC1Time(slot));
        combo(f.cmbVITC1UserBits(slot));
        break;
    case 2:
        f.lblVITC2(slot).SetEnabled(enabled);
        combo(f.cmbVITC2Time(slot));
        break;
    case 3:
        f.lblVITC3(slot).SetEnabled(enabled);
        combo(f.cmbVITC3Time(slot));
        combo(f.cmbVITC3UserBits(slot));
        break;
    default:
        // Leaves before the line boxes are touched, as Line1 and Line2 would take an unknown row
        // for the third.
        return;
    }
    // The line boxes only change colour here; whether they can be typed into is settled by
    // EnableLineNumberBoxes.
    Line1(f, row - 1, slot).SetBackColor(colour);
    Line2(f, row - 1, slot).SetBackColor(colour);
}

void ShowSecondLineNumbers(frmConfigDetail& f, int slot) {
    const bool visible = f.chkShow2ndLineNumber(slot).Value() == controls::vbChecked;
    for (int code = 0; code < 3; ++code)
        Line2(f, code, slot).SetVisible(visible);
}

void EnableLineNumberBoxes(frmConfigDetail& f, int slot) {
    // Dependent boxes are locked while synchronised, since they follow the first line. The first
    // code's first box is left alone here, being the one that leads.
    const bool editable = f.chkLIneNumberSync(slot).Value() != controls::vbChecked &&
                          f.chkEnableVITC(slot).Value() != controls::vbUnchecked;
    f.txtVITC1_LineNum2(slot).SetEnabled(editable);
    // The second code's lines are typed only in mode 2: mode 1 sets them to 0 and mode 3 derives
    // them from the first code.
    const bool secondCode = f.optLines(2).Value() && editable;
    f.txtVITC2_LineNum1(slot).SetEnabled(secondCode);
    f.txtVITC2_LineNum2(slot).SetEnabled(secondCode);
    f.txtVITC3_LineNum1(slot).SetEnabled(false);
    f.txtVITC3_LineNum2(slot).SetEnabled(false);
}

void SetVitcLineDefaults(frmConfigDetail& f, int slot) {
    const int mode = CheckedMode(f);
    const QString first = FirstRowGroup(mode);
    // The first code's lines are clamped before the others, because mode 3 adds 1 and 2 to the
    // clamped numbers: 14 and 16 give 15 and 17, then 16 and 18.
    SkipOnError([&] { Validate(f, f.txtVITC1_LineNum1(slot), first, "Default1"); });
    SkipOnError([&] { Validate(f, f.txtVITC1_LineNum2(slot), first, "Default2"); });
    if (mode == 2) {
        // "Line2Num" names the limits of the second code, while the 1 or 2 ending the box name
        // tells its first line from its duplicate.
        SkipOnError([&] { Validate(f, f.txtVITC2_LineNum1(slot), "VITC2 Line2Num", "Default1"); });
        SkipOnError([&] { Validate(f, f.txtVITC2_LineNum2(slot), "VITC2 Line2Num", "Default2"); });
    } else if (mode == 1) {
        // Lines the mode does not use show 0: the second and third code in mode 1, the third in
        // mode 2.
        f.txtVITC2_LineNum1(slot).SetText("0");
        f.txtVITC2_LineNum2(slot).SetText("0");
    }
    if (mode == 3) {
        SkipOnError([&] {
            const int line1 = int(vb::Val(f.txtVITC1_LineNum1(slot).Text()));
            const int line2 = int(vb::Val(f.txtVITC1_LineNum2(slot).Text()));
            f.txtVITC2_LineNum1(slot).SetText(QString::number(line1 + 1));
            f.txtVITC2_LineNum2(slot).SetText(QString::number(line2 + 1));
            f.txtVITC3_LineNum1(slot).SetText(QString::number(line1 + 2));
            f.txtVITC3_LineNum2(slot).SetText(QString::number(line2 + 2));
        });
    } else {
        f.txtVITC3_LineNum1(slot).SetText("0");
        f.txtVITC3_LineNum2(slot).SetText("0");
    }
    ShowSecondLineNumbers(f, slot);
    EnableLineNumberBoxes(f, slot);
}

void InstallVitcLineRules(frmConfigDetail& f) {
    using CK = controls::CheckBox;
    using TB = controls::TextBox;
    for (int slot = 0; slot < 2; ++slot) {
        f.fraVITC(slot).SetCaption(QStringLiteral("VITC"));
        f.lblVITC1(slot).SetCaption(QStringLiteral("1st Line"));
        f.lblVITC2(slot).SetCaption(QStringLiteral("2nd Line"));
        f.lblVITC3(slot).SetCaption(QStringLiteral("3rd Line"));
        f.chkEnableVITC(slot).SetCaption(QStringLiteral("VITC Enabled"));
        f.chkShow2ndLineNumber(slot).SetCaption(QStringLiteral("Encode duplicate VITC Lines"));
        f.chkLIneNumberSync(slot).SetCaption(QStringLiteral("Synchronize Line Numbers"));
        f.txtVITC3_LineNum1(slot).SetEnabled(false);
        f.txtVITC3_LineNum2(slot).SetEnabled(false);
        for (int code = 0; code < 3; ++code) {
            Line1(f, code, slot).SetMaxLength(2);
            Line2(f, code, slot).SetMaxLength(2);
        }
    }
    f.chkEnableVITC.On(&CK::Click, [&f](int slot) {
        for (int row = 1; row <= 3; ++row) {
            bool on = f.chkEnableVITC(slot).Value() == controls::vbChecked;
            EnableVitcLineControls(f, row, slot, on);
        }
    });
    f.chkShow2ndLineNumber.On(&CK::Click, [&f](int slot) { ShowSecondLineNumbers(f, slot); });
    f.chkLIneNumberSync.On(&CK::Click, [&f](int slot) { EnableLineNumberBoxes(f, slot); });
    for (auto* boxes :
         {&f.txtVITC1_LineNum2, &f.txtVITC2_LineNum1, &f.txtVITC2_LineNum2, &f.txtVITC3_LineNum1, &f.txtVITC3_LineNum2})
        boxes->On(&TB::GotFocus, [boxes](int slot) { SelectAllText((*boxes)(slot)); });
    f.txtVITC1_LineNum1.On(&TB::GotFocus, [&f](int slot) {
        int value = 0;
        IsNumber(f.txtVITC1_LineNum1(slot).Text(), value);
        // One field serves both slots, which works because a single box has the focus at a time.
        // An empty box is remembered as 0.
        f.iLineNum1AtFocus = int16_t(value);
        SelectAllText(f.txtVITC1_LineNum1(slot));
    });
    f.txtVITC1_LineNum1.On(&TB::LostFocus, [&f](int slot) { FirstLineLostFocus(f, slot); });
    f.txtVITC1_LineNum2.On(&TB::LostFocus, [&f](int slot) {
        const int mode = CheckedMode(f);
        SkipOnError([&] { Validate(f, f.txtVITC1_LineNum2(slot), FirstRowGroup(mode), "Default2"); });
        // Only mode 3 derives the other second lines; this happens with or without synchronising.
        if (mode != 3) return;
        SkipOnError([&] {
            const int line2 = int(vb::Val(f.txtVITC1_LineNum2(slot).Text()));
            f.txtVITC2_LineNum2(slot).SetText(QString::number(line2 + 1));
            f.txtVITC3_LineNum2(slot).SetText(QString::number(line2 + 2));
        });
    });
    f.txtVITC2_LineNum1.On(&TB::LostFocus, [&f](int slot) {
        SkipOnError([&] { Validate(f, f.txtVITC2_LineNum1(slot), "VITC2 Line2Num", "Default1"); });
    });
    f.txtVITC2_LineNum2.On(&TB::LostFocus, [&f](int slot) {
        SkipOnError([&] { Validate(f, f.txtVITC2_LineNum2(slot), "VITC2 Line2Num", "Default2"); });
    });
    f.rules.SetVitcLineDefaults = [&f](int slot) { SetVitcLineDefaults(f, slot); };
}

} // namespace strovel
