#pragma once

#include <QSize>
#include <QStringList>
#include <array>
#include <functional>

namespace strovel {

// How the message dialog arranges itself for a set of flags and a message (twips). The label
// wraps at its width; `labelHeightAt(width)` gives its height at a width. The window is as wide as
// the whole message needs before it grows taller, and as high as its text, both up to the screen;
// the check box stands below the icon too.
struct MsgDialogLayout {
    QStringList captions;  // the shown buttons, btn(1) onwards
    int defaultButton = 0; // 1 to 4; 4, or one beyond the shown buttons, presses nothing
    int icon = 0;          // 16, 32, 48, 64 or 0 for none
    bool checkBox = false; // "Don't show this message again"
    bool rightToLeft = false;
    int labelLeft = 0, labelTop = 180, labelWidth = 0, labelHeight = 0;
    int width = 0, height = 0; // outer size of the window
    int buttonTop = 0;
    std::array<int, 3> buttonLeft{};
    int checkTop = 0;
};

// The outer height of the dialog as designed: its 2025-twip client area with title bar and borders.
inline constexpr int kMsgDialogClientHeight = 2025;
inline constexpr int kMsgDialogLoadedHeight = 2400;
inline constexpr int kMsgButtonWidth = 1000;
inline constexpr int kMsgButtonHeight = 360;
// The icon's place in the client area; the tallest icon is 555 twips high.
inline constexpr int kMsgIconLeft = 240;
inline constexpr int kMsgIconTop = 240;
inline constexpr int kMsgIconHeight = 555;

// The room a box may take: a 1280 x 800 screen unless told.
inline constexpr QSize kMsgDialogScreen{19200, 12000};

MsgDialogLayout LayoutMsgDialog(int flags, const std::function<int(int width)>& labelHeightAt,
                                int loadedOuterHeight = kMsgDialogLoadedHeight, QSize screen = kMsgDialogScreen);

// The result code of a button caption: "OK" 1 … "No" 7, else 0.
int MsgButtonCode(const QString& caption);

} // namespace strovel
