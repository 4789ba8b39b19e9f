/*
 * Holds the decisions of the window editor as free functions without stored state: each result
 * depends on the arguments alone. Position text becomes a number, a clamp then returns either a
 * corrected value or nothing, and a move returns the next value for a box. A move tests only where
 * the window stands now, so its result can pass a limit and has to go through the clamp
 * afterwards. The remaining functions map size codes, hardware ids, lengths and names to settings.
 */
#include "configuration/window_rules.h"

#include "platform/vb.h"

namespace strovel {

double PositionNumber(const QString& text) {
    return vb::Val(text);
}

QString NormalisePositionText(const QString& text) {
    // The text has to survive the round trip to a number and back. "5x" reads as 5, is written
    // "5", differs from the input and so becomes "0".
    return vb::NumberText(vb::Val(text)) == text ? text : QStringLiteral("0");
}

std::optional<int16_t> ClampVertical(double number, const RasterLimits& limits) {
    if (number < limits.minVertical) return limits.minVertical;
    if (number > limits.maxVertical) return limits.maxVertical;
    return std::nullopt;
}

std::optional<int16_t> ClampHorizontal(double number, int totalLength, const RasterLimits& limits) {
    if (number < limits.minHorizontal) return limits.minHorizontal;
    // The last column must stay below the maximum. With maximum 40 and length 10, position 30 ends
    // at 39 and stands, while 31 ends at 40 and is moved back to 30.
    if (number + totalLength - 1 >= limits.maxHorizontal) {
        const int value = limits.maxHorizontal - totalLength;
        return int16_t(value < 0 ? 0 : value);
    }
    return std::nullopt;
}

std::optional<int16_t> ClampDebugNumber(double number, int maxDebugNumber) {
    if (number < 0) return int16_t(0);
    if (number > maxDebugNumber) return int16_t(maxDebugNumber);
    return std::nullopt;
}

std::optional<WindowMove> MoveOfKey(int keyCode) {
    switch (keyCode) {
    case 37:
        return WindowMove::Left;
    case 38:
        return WindowMove::Up;
    case 39:
        return WindowMove::Right;
    case 40:
        return WindowMove::Down;
    default:
        return std::nullopt;
    }
}

std::optional<double> MoveTarget(WindowMove move, double vertical, double horizontal, bool doubleHeight, int scale,
                                 const RasterLimits& limits) {
    switch (move) {
    case WindowMove::Up:
        // The test looks at the position before the step. With minimum 0 and scale 4, position 2
        // gives -2, which ClampVertical raises to 0.
        if (vertical > limits.minVertical) return vertical - scale;
        break;
    case WindowMove::Down:
        // A double-height window needs one more step of room at the bottom.
        if (vertical < (doubleHeight ? limits.maxVertical - scale : limits.maxVertical)) return vertical + scale;
        break;
    case WindowMove::Left:
        if (horizontal > limits.minHorizontal) return horizontal - 1;
        break;
    case WindowMove::Right:
        return horizontal + 1;
    }
    return std::nullopt;
}

std::optional<double> DoubleHeightTarget(bool nowDoubleHeight, double vertical, int scale, const RasterLimits& limits) {
    // With the flag set the bottom begins one step earlier. For maximum 20 and scale 2, position
    // 18 gives 16; without the flag 18 gives nothing and 20 gives 18.
    const bool atBottom = nowDoubleHeight ? vertical >= limits.maxVertical - scale : vertical >= limits.maxVertical;
    if (atBottom) return vertical - scale;
    return std::nullopt;
}

int16_t PositionScale(int16_t sizeCode) {
    return sizeCode == 2 ? 2 : sizeCode == 3 ? 4 : 1;
}

uint8_t KeyInfoMode(bool symbolOn, bool fieldOn) {
    // The field counts only together with the symbol; a field alone still gives 0.
    if (!symbolOn) return 0;
    return fieldOn ? 2 : 1;
}

bool DoubleHeightAvailable(int32_t hardwareId, bool hdResolution) {
    if (hardwareId == 4096 || hardwareId == 256 || hardwareId == 0x4100) return false;
    return !(hardwareId == 1280 && hdResolution);
}

QString DebugWindowTable(int32_t hardwareId) {
    return hardwareId == 0x6800 || hardwareId == 0x4500 ? QStringLiteral("New Debug Windows")
                                                        : QStringLiteral("Debug Windows");
}

int16_t TemplateBaseLength(std::optional<int> templateLength, bool is1080p24, int16_t rowLength) {
    if (!templateLength) return rowLength;
    // The deduction applies to a template length only, and a template length of 0 stays 0 instead
    // of becoming -1.
    const int length = *templateLength - (is1080p24 ? 1 : 0);
    return int16_t(length < 0 ? 0 : length);
}

int16_t WindowTotalLength(int base, bool fieldOn, int fieldLength, bool symbolOn, int symbolLength, int maxHorizontal) {
    int length = base;
    if (fieldOn) length += fieldLength;
    if (symbolOn) length += symbolLength;
    // A base of 30 with parts of 8 and 4 is cut from 42 to 40 when the maximum is 40.
    // ClampHorizontal with the same maximum then never gets a negative difference.
    if (length > maxHorizontal) length = maxHorizontal;
    return int16_t(length);
}

WindowKind WindowKindOf(const QString& name) {
    if (name == QLatin1String("KeyKode")) return WindowKind::KeyKode;
    if (name == QLatin1String("Ink Numbers")) return WindowKind::InkNumbers;
    // A result of 0 means the name is no text window, so the number lookup doubles as the test.
    // Names are compared with regard to case.
    if (TextWindowNumber(name) != 0) return WindowKind::Text;
    if (name == QLatin1String("Miscellaneous Text")) return WindowKind::MiscText;
    // The caption is the name and " Window"; it names a debug window when it holds "Debug".
    if (name.contains(QLatin1String("Debug"))) return WindowKind::Debug;
    return WindowKind::Other;
}

int16_t TextWindowNumber(const QString& name) {
    if (name == QLatin1String("Text")) return 14;
    if (name == QLatin1String("Text2")) return 34;
    if (name == QLatin1String("Text3")) return 35;
    return 0;
}

int TextBoxOfWindow(int16_t number) {
    // These numbers must stay in step with TextWindowNumber: "Text2" gives 34, which gives box 2.
    return number == 14 ? 1 : number == 34 ? 2 : number == 35 ? 3 : 0;
}

QString TextWindowPlaceholder(const QString& name) {
    return name.toUpper() + QStringLiteral(" WINDOW");
}

QString MiscTextPlaceholder(bool comments) {
    return comments ? QStringLiteral("MISC TEXT (COMMENTS)") : QStringLiteral("MISC TEXT (SCENE DESCR)");
}

} // namespace strovel
