#include "window_places.h"

#include "platform/controls/form.h"
#include "platform/controls/view.h"
#include "platform/pump.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScreen>

namespace strovel::test {

WindowPlaces::WindowPlaces() {
    qApp->installEventFilter(this);
}

WindowPlaces::~WindowPlaces() {
    qApp->removeEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() && !qobject_cast<QMdiSubWindow*>(window)) return false;
    // As it is shown the window system has not placed it yet: the form's place is the program's.
    const controls::Form* form = FormOf(window);
    if (form && form->Width() > 0 && form->Height() > 0 && form->WindowState() == controls::vbNormal)
        put_[window] = QPoint(controls::TwipsToPixelsX(form->Left()), controls::TwipsToPixelsY(form->Top()));
    else
        put_.erase(window);
    return false;
}

std::optional<QPoint> WindowPlaces::PutAt(const QWidget* window) const {
    const auto it = put_.find(window);
    return it == put_.end() ? std::nullopt : std::optional<QPoint>(it->second);
}

QString WindowPlaces::Misplaced(const QWidget* window) const {
    const std::optional<QPoint> put = PutAt(window);
    if (!put || !window->isVisible()) return {};
    // A window manager frames the window and reports where it put it and how wide its frame is: the frame stands
    // there once the program knows both.
    if (window->isWindow())
        WaitUntil(
            [window] {
                return PlacedAsShown(window) && (!WindowManaged() || window->frameGeometry() != window->geometry());
            },
            2000);
    if (window->pos() == *put) return {};
    // A window manager keeps a top-level window on the screen: one its form put partly off it may stand elsewhere,
    // within the screen.
    const QRect frame = window->frameGeometry();
    const QRect screen = window->screen()->geometry();
    if (window->isWindow() && WindowManaged() && !screen.contains(QRect(*put, frame.size())) && screen.contains(frame))
        return {};
    return QStringLiteral("its frame stands at %1, %2; its form put it at %3, %4")
        .arg(window->x())
        .arg(window->y())
        .arg(put->x())
        .arg(put->y());
}

} // namespace strovel::test
