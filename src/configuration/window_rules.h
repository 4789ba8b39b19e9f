#pragma once

// The rules of the character-window editor that need no window: how a position box is read and
// normalised, the clamps to the slot's raster, the one-step moves, the total length and the window
// kinds. frmWindowDetail calls them; tests drive them from tables.

#include <QString>
#include <cstdint>
#include <optional>

#include "devicelink/message_builders.h"

namespace strovel {

// The number a position box holds: read from the start of its text ("" and "x" read 0).
double PositionNumber(const QString& text);
// The text a position box keeps: itself when it is exactly how its number is written ("5", "-5",
// ".5"), else "0" ("05", "", "+5", "-0", " 5").
QString NormalisePositionText(const QString& text);

// The value a box is corrected to, or nothing when the number stands.
// Vertical: raised to the minimum or cut to the maximum.
std::optional<int16_t> ClampVertical(double number, const RasterLimits& limits);
// Horizontal: raised to the minimum; or, when the window's last column would reach the maximum,
// moved back to maximum - total length (0 when that is negative).
std::optional<int16_t> ClampHorizontal(double number, int totalLength, const RasterLimits& limits);
// A debug window's display number: 0 to maxDebugNumber.
std::optional<int16_t> ClampDebugNumber(double number, int maxDebugNumber);

enum class WindowMove { Up, Down, Left, Right };
// The arrow key codes that move the window (37 left, 38 up, 39 right, 40 down); nothing for others.
std::optional<WindowMove> MoveOfKey(int keyCode);
// The value a move writes into its box (vertical for Up and Down, horizontal for Left and Right),
// or nothing when the window is at its limit. Right always moves: the box's clamp takes it back.
std::optional<double> MoveTarget(WindowMove move, double vertical, double horizontal, bool doubleHeight, int scale,
                                 const RasterLimits& limits);
// The vertical value the Double Height switch moves the window up to, or nothing.
std::optional<double> DoubleHeightTarget(bool nowDoubleHeight, double vertical, int scale, const RasterLimits& limits);

// The divisor of the vertical position for a character-size code: 2 for 2, 4 for 3, else 1.
int16_t PositionScale(int16_t sizeCode);
// The KeyKode window's KeyInfo mode: 2 with prefix and dropout indicator, 1 with the prefix only.
uint8_t KeyInfoMode(bool symbolOn, bool fieldOn);
// Whether the unit can show a window in double height.
bool DoubleHeightAvailable(int32_t hardwareId, bool hdResolution);

// The table describing a unit's debug displays: the newer models have their own.
QString DebugWindowTable(int32_t hardwareId);

// The base length of windows 2 and 4: the template's length (one less at "1080p/24"); a window
// without a template row keeps its own length.
int16_t TemplateBaseLength(std::optional<int> templateLength, bool is1080p24, int16_t rowLength);
// Base length plus the parts switched on, never above the raster's largest horizontal position.
int16_t WindowTotalLength(int base, bool fieldOn, int fieldLength, bool symbolOn, int symbolLength, int maxHorizontal);

// Windows with a behaviour of their own, by the row's name.
enum class WindowKind { KeyKode, InkNumbers, Text, MiscText, Debug, Other };
WindowKind WindowKindOf(const QString& name);
// The three text windows: number by name ("Text" 14, "Text2" 34, "Text3" 35; 0 for others), the
// message box (1 to 3) of a window number (0 for others) and the placeholder sent for an empty box.
int16_t TextWindowNumber(const QString& name);
int TextBoxOfWindow(int16_t number);
QString TextWindowPlaceholder(const QString& name);
QString MiscTextPlaceholder(bool comments);

} // namespace strovel
