#include "foundation/formposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>

#include "platform/paths.h"
#include "platform/vb.h"

namespace strovel {

namespace {

constexpr int kMinHeight = 405;
constexpr int kMinWidth = 1500;

// A stored number as a whole twips count; out-of-range values are held to the int range.
int Twips(const QString& text) {
    const double value = vb::Val(text);
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::round(value), -1e9, 1e9));
}

} // namespace

QString FormPositionText(const FormPosition& place) {
    return QStringLiteral("%1,%2,%3,%4").arg(place.top).arg(place.left).arg(place.height).arg(place.width);
}

std::optional<RestoredPosition> ParseFormPosition(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(','));
    RestoredPosition place;
    // The last of the four takes the rest of the text, as the original read it.
    auto part = [&](int i) -> std::optional<int> {
        if (i >= parts.size())
            return std::nullopt;
        return Twips(i == 3 ? parts.mid(3).join(QLatin1Char(',')) : parts[i]);
    };
    place.top = part(0);
    place.left = part(1);
    place.height = part(2);
    place.width = part(3);
    if (place.top && *place.top < 0)
        place.top = 0;
    if (place.left && *place.left < 0)
        place.left = 0;
    if (place.height && *place.height < kMinHeight)
        place.height = kMinHeight;
    if (place.width && *place.width < kMinWidth)
        place.width = kMinWidth;
    return place;
}

FormPosition KeepOnScreen(FormPosition place, const QRect& screen) {
    if (screen.isEmpty())
        return place;
    if (place.left >= screen.x() + screen.width() || place.left + place.width <= screen.x())
        place.left = std::max(screen.x(), screen.x() + screen.width() - place.width);
    if (place.top >= screen.y() + screen.height() || place.top + place.height <= screen.y())
        place.top = std::max(screen.y(), screen.y() + screen.height() - place.height);
    return place;
}

QPoint CenteredTopLeft(int width, int height, const std::optional<QRect>& main, const QRect& screen) {
    if (main)
        return {main->x() + (main->width() - width) / 2, main->y() + (main->height() - height) / 2};
    return {(screen.width() - width) / 2, (screen.height() - height) / 2};
}

QRect ScreenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect px = screen->availableGeometry();
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    return QRect(int(px.x() * tx), int(px.y() * ty), int(px.width() * tx), int(px.height() * ty));
}

} // namespace strovel
