#include "foundation/msgdialog_layout.h"

#include <algorithm>

namespace strovel {

namespace {

constexpr int kLabelDesignLeft = 1200;
constexpr int kLabelLeftWithoutIcon = 240;
constexpr int kLabelDesignWidth = 1080;
constexpr int kCheckBoxRoom = 300;
constexpr int kMinHeight = 2000;
constexpr int kGapBelowLabel = 120;
// The right margin beside the label and the step (a pixel) of the width search.
constexpr int kRightMargin = 480;
constexpr int kWidthStep = 15;

QStringList GroupCaptions(int group) {
    switch (group) {
    case 1:
        return {"OK", "Cancel"};
    case 2:
        return {"Abort", "Retry", "Ignore"};
    case 3:
        return {"Yes", "No", "Cancel"};
    case 4:
        return {"Yes", "No"};
    case 5:
        return {"Retry", "Cancel"};
    default:
        // Groups 6 and 7 would leave no button to close the dialog: they show "OK" like group 0.
        return {"OK"};
    }
}

// The label is as wide as its whole text needs before it grows taller: the narrowest width, up to the widest
// the screen allows, at which it is as low as at that widest (heights fall as the width grows).
int FitLabelWidth(const std::function<int(int)>& heightAt, int widest) {
    int narrow = kLabelDesignWidth;
    int wide = std::max(narrow, widest);
    const int least = heightAt(wide);
    if (heightAt(narrow) <= least) return narrow;
    while (wide - narrow > kWidthStep) {
        const int middle = (narrow + wide) / 2;
        if (heightAt(middle) <= least)
            wide = middle;
        else
            narrow = middle;
    }
    return wide;
}

} // namespace

int MsgButtonCode(const QString& caption) {
    static const QStringList codes = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return int(codes.indexOf(caption)) + 1;
}

MsgDialogLayout LayoutMsgDialog(int flags, const std::function<int(int)>& labelHeightAt, int loadedOuterHeight,
                                QSize screen) {
    MsgDialogLayout d;
    d.rightToLeft = (flags & 524288) != 0;
    d.defaultButton = ((flags & 768) >> 8) + 1;
    d.checkBox = (flags & 128) != 0;
    const int icon = flags & 112;
    d.icon = (icon == 16 || icon == 32 || icon == 48 || icon == 64) ? icon : 0;
    d.captions = GroupCaptions(flags & 7);
    d.labelLeft = d.icon ? kLabelDesignLeft : kLabelLeftWithoutIcon;

    // The window holds the whole message, wider before taller, as far as the screen reaches.
    const int titleBar = loadedOuterHeight - kMsgDialogClientHeight;
    d.labelWidth = FitLabelWidth(labelHeightAt, screen.width() - d.labelLeft - kRightMargin);
    d.labelHeight = labelHeightAt(d.labelWidth);
    const int c = d.checkBox ? kCheckBoxRoom : 0;
    const int belowLabel = kGapBelowLabel + c + kMsgButtonHeight + 500 + titleBar;
    d.labelHeight = std::min(d.labelHeight, screen.height() - d.labelTop - belowLabel);

    const int buttons = int(d.captions.size());
    d.width = buttons == 3   ? 3 * kMsgButtonWidth + 300 + 480
              : buttons == 2 ? 2 * kMsgButtonWidth + 225 + 480
                             : 2 * kMsgButtonWidth + 480;
    if (d.width - kRightMargin < d.labelLeft + d.labelWidth) d.width = d.labelLeft + d.labelWidth + kRightMargin;

    // As high as the label, the check box and the buttons below it need. The check box stands at the left, where
    // the icon is: it goes below the icon as well.
    int above = d.labelTop + d.labelHeight;
    if (d.checkBox && d.icon) above = std::max(above, kMsgIconTop + kMsgIconHeight);
    d.height = std::max(kMinHeight, above + belowLabel);

    d.buttonTop = d.height - 500 - kMsgButtonHeight;
    d.checkTop = d.buttonTop - 300;

    const double x = d.width / 2.0;
    if (buttons == 3) {
        const double second = x - kMsgButtonWidth / 2.0;
        d.buttonLeft = {int(second - 75 - kMsgButtonWidth), int(second), int(second + kMsgButtonWidth + 75)};
    } else if (buttons == 2) {
        d.buttonLeft = {int(x - 37.5 - kMsgButtonWidth), int(x + 37.5), 0};
    } else {
        d.buttonLeft = {int(x - kMsgButtonWidth / 2.0), 0, 0};
    }
    return d;
}

} // namespace strovel
