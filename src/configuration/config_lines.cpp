/*
 * Keeps typed video line numbers within the chosen standard's limits by replacing a box's text
 * when the focus leaves it. ANC and white-flag boxes pass column names to GetValidLine, while
 * matte boxes go through ValidMatteLine with limits read at that moment, so a later change of
 * video mode takes effect without reinstalling anything. Choosing an aspect ratio either unlocks
 * the matte boxes or fills and locks them. The installed handlers hold references to the form and
 * its boxes, which must outlive them.
 */
#include "configuration/config_lines.h"

#include "configuration/frmconfigdetail.h"
#include "configuration/vitc_lines.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"

namespace strovel {

namespace {

// The limits and the fallback are narrowed to 16 bits before the clamp, so they must fit that
// range.
int Clamped(const QString& text, int minimum, int maximum, int fallback) {
    return ClampToRange(text, int16_t(minimum), int16_t(maximum), int16_t(fallback)).toInt();
}

// A line box brought within limits of the standard's row on leaving it.
void ValidateOnLeaving(frmConfigDetail& f, controls::TextBox& box, const char* minColumn, const char* maxColumn,
                       const char* defaultColumn) {
    // The handlers run long after this function returns: the boxes are held by reference, and the
    // column names as bare pointers that need static storage, such as string literals.
    box.GotFocus = [&box] { SelectAllText(box); };
    box.LostFocus = [&f, &box, minColumn, maxColumn, defaultColumn] {
        SkipOnError(
            [&] { box.SetText(QString::number(GetValidLine(f, box.Text(), minColumn, maxColumn, defaultColumn))); });
    };
}

void MatteLineLeft(frmConfigDetail& f, controls::TextBox& box, bool top) {
    SkipOnError([&] {
        const bool progressive =
            LookupBoolean(gdbSystem, "Video Standards", "Description", "Is Progressive", f.cmbVideoMode.Text());
        const MatteLimits limits{GetLine(f, "F1 Matte LineNum Min"), GetLine(f, "F1 Matte LineNum Max"),
                                 GetLine(f, "F2 Matte LineNum Min"), GetLine(f, "F2 Matte LineNum Max")};
        box.SetText(ValidMatteLine(box.Text(), top, progressive, limits));
    });
}

} // namespace

QString ValidMatteLine(const QString& typed, bool top, bool progressive, const MatteLimits& l) {
    // Field 2's limits are ignored here, so they may be unset for a progressive standard.
    if (progressive) return QString::number(Clamped(typed, l.f1Min, l.f1Max, top ? l.f1Min : l.f1Max));
    const int whole = Clamped(typed, l.f1Min, l.f2Max, top ? l.f1Min : l.f2Max);
    bool number = false;
    const double value = typed.trimmed().toDouble(&number);
    // Text that is not a number, a fraction or a line outside both fields differs from the clamped
    // value and is replaced by it.
    if (!number || value != whole) return QString::number(whole);
    // Between the last line of field 1 and the first of field 2, both included.
    const int between = Clamped(typed, l.f1Max, l.f2Min, top ? l.f2Min : l.f2Max);
    // If field 1 ends at 560 and field 2 starts at 584, a typed 570 clamps to itself and becomes
    // 584 for the top or 560 for the bottom; 300 clamps to 560, differs, and stays.
    if (value == between) return QString::number(top ? l.f2Min : l.f1Max);
    return typed;
}

void MatteAspectChosen(frmConfigDetail& f, int slot) {
    const QString ratio = f.cmbMatteAspect(slot).Text();
    controls::TextBox& top = f.txtMatteTop(slot);
    controls::TextBox& bottom = f.txtMatteBot(slot);
    if (ratio == QLatin1String("Custom")) {
        top.SetEnabled(true);
        bottom.SetEnabled(true);
        return;
    }
    const QString output = f.cmbOutputVideoStd(slot).Text();
    const QString lines = output.contains("1080") ? "1080" : output.contains("720") ? "720" : QString();
    // Any other output standard leaves the line texts alone, yet the boxes are still locked below.
    if (!lines.isEmpty()) {
        SkipOnError([&] {
            top.SetText(QString::number(
                LookupInteger(gdbSystem, "Matte Aspect Ratios", "Description", lines + " Top Line", ratio)));
        });
        // Looked up apart from the top line, so a failure of one does not prevent the other.
        SkipOnError([&] {
            bottom.SetText(QString::number(
                LookupInteger(gdbSystem, "Matte Aspect Ratios", "Description", lines + " Bot Line", ratio)));
        });
    }
    top.SetEnabled(false);
    bottom.SetEnabled(false);
}

void InstallLineRules(frmConfigDetail& f) {
    for (int slot = 0; slot < 2; ++slot) {
        ValidateOnLeaving(f, f.txtAncLine(slot), "ANC LineNum Min", "ANC LineNum Max", "ANC Line1Num Default");
        // The white flag keeps to the first VITC code's limits of mode 1, whatever the VITC mode.
        ValidateOnLeaving(f, f.txtWhiteFlagLine1(slot), "VITC1 Line1Num Min", "VITC1 Line1Num Max",
                          "VITC1 Line1Num Default1");
        for (const bool top : {true, false}) {
            controls::TextBox& box = top ? f.txtMatteTop(slot) : f.txtMatteBot(slot);
            box.GotFocus = [&box] { SelectAllText(box); };
            box.LostFocus = [&f, &box, top] { MatteLineLeft(f, box, top); };
        }
    }
    f.cmbMatteAspect.On(&controls::ComboBox::Click, [&f](int slot) { MatteAspectChosen(f, slot); });
}

} // namespace strovel
