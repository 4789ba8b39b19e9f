#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace strovel {

// A window's place in twips as the user INI keeps it ("top,left,height,width").
struct FormPosition {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// Keys of the windows' positions in section "Desktop" of the user INI.
inline const QString gsDESKTOP_SECTION = QStringLiteral("Desktop");

// The stored text of a position.
QString FormPositionText(const FormPosition& place);

// Reads a stored position: the numbers in order (each read as a leading number), top and left
// at least 0, height at least 405 and width at least 1500. Missing numbers stay unset; an empty
// text gives nothing. The result is then kept on the screen (see KeepOnScreen).
struct RestoredPosition {
    std::optional<int> top, left, height, width;
};
std::optional<RestoredPosition> ParseFormPosition(const QString& text);

// Moves a restored window back onto the screen (twips) when its stored place lies wholly off
// it, as after a change to a smaller display; a place that is partly visible stays.
FormPosition KeepOnScreen(FormPosition place, const QRect& screenTwips);

// The place that centres a window of the given size over the main window, or over the screen
// when the main window is not open.
QPoint CenteredTopLeft(int width, int height, const std::optional<QRect>& mainWindowTwips, const QRect& screenTwips);

// The screen's available area in twips.
QRect ScreenTwips();

} // namespace strovel
