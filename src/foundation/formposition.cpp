/*
 * Saves, restores and computes window places, all in twips. The first half is plain arithmetic on
 * rectangles and text; the second half applies it to forms. Restoring goes from the INI text
 * through ParseFormPosition, fills the gaps from the form's present place, passes KeepOnScreen and
 * only then sets the form. Centring uses the main window pointer held here, so that pointer must
 * be set while the window lives and cleared before it goes.
 */
#include "foundation/formposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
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
    // The limit of 1e9 also leaves room for later sums: left plus width is at most 2e9, which
    // still fits an int.
    return int(std::clamp(std::round(value), -1e9, 1e9));
}

} // namespace

static const DesktopKeys* FindDesktopKeys(const QString& window) {
    for (const DesktopKeys& keys : gaDesktopKeys)
        if (window == QLatin1String(keys.window))
            return &keys;
    // An unlisted window gives a null pointer, which both callers turn into a null string.
    return nullptr;
}

QString DesktopPositionKey(const QString& window) {
    const DesktopKeys* keys = FindDesktopKeys(window);
    return keys ? QString::fromLatin1(keys->positionKey) : QString();
}

QString DesktopGridKeyBase(const QString& window) {
    const DesktopKeys* keys = FindDesktopKeys(window);
    return keys ? QString::fromLatin1(keys->gridKeyBase) : QString();
}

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
        // A short text leaves its later numbers unset: "100,200" sets just top and left.
        if (i >= parts.size())
            return std::nullopt;
        return Twips(i == 3 ? parts.mid(3).join(QLatin1Char(',')) : parts[i]);
    };
    place.top = part(0);
    place.left = part(1);
    place.height = part(2);
    place.width = part(3);
    // The limits apply to numbers that were read; unset ones stay unset so that
    // RestoreFormPosition can take the form's own values.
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
    // ScreenTwips gives an empty rectangle when there is no screen; the place is then left alone.
    if (screen.isEmpty())
        return place;
    // Each axis is handled by itself. On a screen from 0 to 12000, a window 3000 wide stored at
    // left 13000 moves to 9000. The max keeps the left edge on the screen when the window is wider
    // than it.
    if (place.left >= screen.x() + screen.width() || place.left + place.width <= screen.x())
        place.left = std::max(screen.x(), screen.x() + screen.width() - place.width);
    if (place.top >= screen.y() + screen.height() || place.top + place.height <= screen.y())
        place.top = std::max(screen.y(), screen.y() + screen.height() - place.height);
    return place;
}

QPoint CenteredTopLeft(int width, int height, const std::optional<QRect>& main, const QRect& screen) {
    // A window 4000 wide over a main window at 1000 with width 10000 gets left 4000. The result is
    // not held to the screen, so a window larger than the main one starts left of it or above it.
    if (main)
        return {main->x() + (main->width() - width) / 2, main->y() + (main->height() - height) / 2};
    return {(screen.width() - width) / 2, (screen.height() - height) / 2};
}

QPoint PlaceClearOf(const QRect& window, const QRect& other, const QRect& screen) {
    if (screen.isEmpty()) return window.topLeft();
    const auto onScreen = [&](int left, int top) {
        // The outer max wins for a window larger than the screen, which then lines up with the
        // screen's left edge. Left plus width is used because QRect::right() is one less than that
        // sum.
        left = std::max(screen.left(), std::min(left, screen.left() + screen.width() - window.width()));
        top = std::max(screen.top(), std::min(top, screen.top() + screen.height() - window.height()));
        return QPoint(left, top);
    };
    const QPoint places[] = {
        onScreen(window.left(), window.top()), onScreen(other.left() - window.width(), window.top()),
        onScreen(other.left() + other.width(), window.top()), onScreen(window.left(), other.top() - window.height()),
        onScreen(window.left(), other.top() + other.height())};
    const auto covered = [&](const QPoint& at) {
        const QRect both = QRect(at, window.size()).intersected(other);
        // The area is computed in 64 bits, since two sides of 50000 twips already multiply to more
        // than an int holds.
        return both.isEmpty() ? int64_t(0) : int64_t(both.width()) * both.height();
    };
    QPoint best = places[0];
    for (const QPoint& at : places) {
        const int64_t a = covered(at), b = covered(best);
        // Less cover wins, then less distance from the present place. A window already on the
        // screen and clear of the other has 0 for both and stays; on a full tie the earlier place
        // is kept.
        if (a < b ||
            (a == b && (at - window.topLeft()).manhattanLength() < (best - window.topLeft()).manhattanLength()))
            best = at;
    }
    return best;
}

QRect ScreenTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect px = screen->availableGeometry();
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // Qt reports pixels, so each axis is scaled by its own factor and cut to whole twips.
    return QRect(int(px.x() * tx), int(px.y() * ty), int(px.width() * tx), int(px.height() * ty));
}

} // namespace strovel

// --- The helpers on windows ---

#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/controls/form.h"

namespace strovel {

namespace {
// Not owned. CenterForm reads through it, so a pointer left behind after the form is destroyed
// would dangle.
controls::Form* gMainWindow = nullptr;
}

controls::Form* MainWindowForm() { return gMainWindow; }
void SetMainWindowForm(controls::Form* form) { gMainWindow = form; }

void SaveFormPosition(const controls::Form& form, const QString& iniPath, const QString& section,
                      const QString& key) {
    try {
        if (form.WindowState() != controls::vbNormal)
            return;
        WriteIni(section, key, FormPositionText({form.Top(), form.Left(), form.Height(), form.Width()}), iniPath);
    } catch (...) {
    }
}

void RestoreFormPosition(controls::Form& form, const QString& iniPath, const QString& section, const QString& key) {
    try {
        const auto stored = ParseFormPosition(ReadIni(section, key, QString(), iniPath));
        if (!stored)
            return;
        // Numbers missing from the stored text take the form's current values, so the screen check
        // works on a complete place.
        FormPosition place{stored->top.value_or(form.Top()), stored->left.value_or(form.Left()),
                           stored->height.value_or(form.Height()), stored->width.value_or(form.Width())};
        place = KeepOnScreen(place, ScreenTwips());
        form.SetTop(place.top);
        form.SetLeft(place.left);
        form.SetHeight(place.height);
        form.SetWidth(place.width);
    } catch (...) {
    }
}

void CenterForm(controls::Form& form) {
    try {
        // The main window is not centred over itself; it takes the screen branch below.
        if (gMainWindow && gMainWindow != &form) {
            CenterOverForm(form, *gMainWindow);
            return;
        }
        const QPoint at = CenteredTopLeft(form.Width(), form.Height(), std::nullopt, ScreenTwips());
        form.Move(at.x(), at.y());
    } catch (...) {
    }
}

void CenterOverForm(controls::Form& form, const controls::Form& owner) {
    // The owner's rectangle is given, so the empty screen rectangle is not used.
    const QPoint at = CenteredTopLeft(form.Width(), form.Height(),
                                      QRect(owner.Left(), owner.Top(), owner.Width(), owner.Height()), QRect());
    form.Move(at.x(), at.y());
}

void LogFormPosition(const controls::Form& form) {
    // The level is tested first, so the form's properties are not read when the line would not be
    // logged.
    if (giLogLevel < giLOG_DEBUG)
        return;
    LogFormPlace({form.Name(), double(form.Top()), double(form.Left()), double(form.Height()), double(form.Width()),
                  form.WindowState()});
}

} // namespace strovel
