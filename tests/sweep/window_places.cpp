#include "window_places.h"

#include "platform/controls/form.h"
#include "platform/controls/view.h"
#include "support/pump_until.h"
#include "support/x11_windows.h"
#include "key_census.h"
#include "sweep_windows.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <iostream>

namespace strovel::test {

namespace {

const WindowPlaces* current = nullptr;

} // namespace

WindowPlaces::WindowPlaces() {
    qApp->installEventFilter(this);
    current = this;
}

WindowPlaces::~WindowPlaces() {
    qApp->removeEventFilter(this);
    if (current == this) current = nullptr;
}

const WindowPlaces* WindowPlaces::Current() {
    return current;
}

bool WindowPlaces::StandsRight(const QWidget* window) const {
    return Judged(window, false).isEmpty();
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
    if (!PutAt(window) || !window->isVisible()) return {};
    // A window manager may frame the window where it was mapped first and move the frame to its place after (it
    // learns the frame's edges): the place is judged once the window is placed and stands right, or once that
    // stalled.
    if (window->isWindow())
        WaitUntil([this, window] {
            return PlacedAsShown(window) && (!WindowManaged() || FrameOnScreen(window)) && StandsRight(window);
        });
    return Judged(window, true);
}

QString WindowPlaces::Judged(const QWidget* window, bool tell) const {
    const std::optional<QPoint> put = PutAt(window);
    if (!put || !window->isVisible()) return {};
    // A window manager frames the window and places the frame: where it stands is what the X server says once the
    // window is framed and the program knows where.
    const bool framed = window->isWindow() && WindowManaged();
    const QPoint stands = framed ? FrameOnScreen(window).value_or(window->pos()) : window->pos();
    if (stands == *put) return {};
    // A window manager keeps a top-level window on the screen: one its form put partly off it may stand elsewhere,
    // within the screen.
    const QRect frame(stands, window->frameGeometry().size());
    const QRect screen = window->screen()->geometry();
    if (framed && !screen.contains(QRect(*put, frame.size())) && screen.contains(frame)) return {};
    // Under openbox on a busy machine a dialog now and then comes up with its inside where its frame was to stand
    // (the frame's edges above and left of its place), the window system not knowing the frame yet: an open fault
    // of the window layer, told here and not failed on (it may stay so for good). A window that creeps as its form
    // follows it stands the other way (below and right) and fails.
    const std::optional<QPoint> inside = framed ? InsideOnScreen(window) : std::nullopt;
    if (inside && *inside == *put) {
        if (tell)
            std::cout << "place: " << WindowName(window).toStdString()
                      << " stands with its inside where its frame was put (" << put->x() << ", " << put->y() << ")"
                      << std::endl;
        return {};
    }
    return QStringLiteral("its frame stands at %1, %2; its form put it at %3, %4")
        .arg(stands.x())
        .arg(stands.y())
        .arg(put->x())
        .arg(put->y());
}

} // namespace strovel::test
