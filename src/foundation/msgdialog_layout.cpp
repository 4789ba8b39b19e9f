#include "foundation/msgdialog_layout.h"

namespace strovel {

namespace {

constexpr int kLabelDesignLeft = 1200;
constexpr int kLabelLeftWithoutIcon = 240;
constexpr int kLabelDesignWidth = 1080;
constexpr int kButtonDesignTop = 1570;
constexpr int kCheckBoxRoom = 300;
constexpr int kMinHeight = 2000;
constexpr int kGapBelowLabel = 120;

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

// Finds the label width at which the message wraps well: widen in steps of 1000 twips while the
// height still falls, then narrow back in steps of 500 as far as the height stays the same.
int FitLabelWidth(const std::function<int(int)>& heightAt) {
    int w = kLabelDesignWidth;
    auto h = [&] { return heightAt(w); };
    for (int round = 0; round < 5; ++round) {
        int before = h();
        w += 1000;
        if (h() == before || h() < 100) {
            before = h();
            w -= 500;
            if (h() == before) {
                w -= 500;
                before = h();
                w -= 500;
                if (h() == before) {
                    before = h();
                    w -= 500;
                    if (h() == before) w -= 500;
                }
            }
            w += 500;
            break;
        }
    }
    return w;
}

} // namespace

int MsgButtonCode(const QString& caption) {
    static const QStringList codes = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return int(codes.indexOf(caption)) + 1;
}

MsgDialogLayout LayoutMsgDialog(int flags, const std::function<int(int)>& labelHeightAt, int loadedOuterHeight) {
    MsgDialogLayout d;
    d.rightToLeft = (flags & 524288) != 0;
    d.defaultButton = ((flags & 768) >> 8) + 1;
    d.checkBox = (flags & 128) != 0;
    const int icon = flags & 112;
    d.icon = (icon == 16 || icon == 32 || icon == 48 || icon == 64) ? icon : 0;
    d.captions = GroupCaptions(flags & 7);

    d.labelWidth = FitLabelWidth(labelHeightAt);
    d.labelHeight = labelHeightAt(d.labelWidth);
    d.labelLeft = d.icon ? kLabelDesignLeft : kLabelLeftWithoutIcon;

    const int buttons = int(d.captions.size());
    d.width = buttons == 3   ? 3 * kMsgButtonWidth + 300 + 480
              : buttons == 2 ? 2 * kMsgButtonWidth + 225 + 480
                             : 2 * kMsgButtonWidth + 480;

    const int c = d.checkBox ? kCheckBoxRoom : 0;
    const int gap = loadedOuterHeight - c - kButtonDesignTop - 1000 - (d.labelTop + d.labelHeight);
    d.height = gap < 0 ? d.labelHeight - gap : loadedOuterHeight;
    d.height = std::max(d.height, kMinHeight);
    // The rule above leaves a message of a few lines running under the buttons: the window grows
    // until the check box and the buttons sit below the label.
    const int titleBar = loadedOuterHeight - kMsgDialogClientHeight;
    const int fitting = d.labelTop + d.labelHeight + kGapBelowLabel + c + kMsgButtonHeight + 500 + titleBar;
    d.height = std::max(d.height, fitting);

    if (d.width - 480 < d.labelLeft + d.labelWidth) d.width = d.labelLeft + d.labelWidth + 480;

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
