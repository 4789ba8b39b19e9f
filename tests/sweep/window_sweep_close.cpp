// The window sweep's closings: the window closed as the operator closes it, a key typed right after, and where it
// went.

#include "window_sweep_cycle.h"

#include "platform/controls/form.h"
#include "platform/pump.h"
#include "support/x11_windows.h"
#include "support/pump_until.h"

#include <QMdiSubWindow>

namespace strovel::test {

namespace {

// The key typed after the one that closes a window: one that no window of the program and no window manager acts on.
constexpr int kCloseMarker = Qt::Key_F7;
const QString kCloseMarkerName = QStringLiteral("F7");

} // namespace

void WindowSweep::EnqueueClosing(const std::shared_ptr<Cycle>& c) {
    // Closing, a key typed at once: it belongs to the focused control of the window below, or to the question the
    // closing asks, or to the window itself where the closing leaves it up.
    Then(
        "close",
        [this, c] {
            if (!c->top || !c->top->isVisible()) return true;
            // The window in front once it has gone: another window that came up with it (a dialog before a child
            // window of the main window), else the window it was opened over.
            c->belowClose = c->below;
            for (int childWindows = 0; childWindows < 2 && c->belowClose == c->below; ++childWindows)
                for (const QPointer<QWidget>& w : c->appeared)
                    if (w != c->top && !Gone(w) && (qobject_cast<QMdiSubWindow*>(w.data()) != nullptr) == childWindows)
                        c->belowClose = w;
            c->belowCloseFocus = c->belowClose == c->below ? c->belowFocus : QPointer<QWidget>();
            if (!c->belowCloseFocus && c->belowClose) {
                QWidget* shown = c->belowClose;
                if (auto* sub = qobject_cast<QMdiSubWindow*>(shown)) shown = sub->widget();
                c->belowCloseFocus = shown ? shown->focusWidget() : nullptr;
            }
            c->shownBeforeClose = c->appeared.size();
            census_.Watch({kCloseMarker});
            const std::vector<Closing>& own = c->opening.closings;
            if (!own.empty()) {
                c->closing = own[size_t(c->index) % own.size()];
            } else {
                const QString key = ClosingOf(c->top);
                c->closing.name = key;
                if (key != QLatin1String("its close box"))
                    c->closing.typing = [key](QWidget*) { return QStringList{"key", key}; };
            }
            const QString delay = QString::number(c->round.closeDelay / 1000.0);
            ++closings_;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(c->top.data()); sub && !c->closing.typing) {
                c->pointerSeen = "over its close box";
                Type(ClickOnCloseBox(sub) + QStringList{"sleep", delay, "key", kCloseMarkerName});
                return true;
            }
            // The pointer is put in its place first; the closing and the key follow in one call. A closing that
            // clicks leaves the pointer where it clicked.
            const QStringList closing = c->closing.typing(c->top);
            const QPoint place = PointerPlace(c->round.pointer, c->top);
            QStringList typing;
            if (closing.contains(QLatin1String("click"))) {
                c->pointerSeen = "where the closing clicked";
            } else if (place.isNull()) {
                c->pointerSeen = "where it was (no such place on the screen)";
            } else {
                c->pointerSeen = (c->round.pointer == Pointer::OverMain ? "over the main window" : "over the bare root");
                typing << "mousemove" << QString::number(place.x()) << QString::number(place.y()) << "sleep"
                       << "0.05";
            }
            // A closing that ends in a key: the next one follows at the delay, as xdotool types them; one that ends
            // in a click: the key follows after a sleep of the delay.
            if (closing.size() >= 2 && closing.first() == QLatin1String("key"))
                typing << "key" << "--delay" << QString::number(c->round.closeDelay) << closing.mid(1)
                       << kCloseMarkerName;
            else
                typing << closing << "sleep" << delay << "key" << kCloseMarkerName;
            Type(typing);
            return true;
        },
        0);
    Then("typed", [this] { return Typed(); }, kStallMs, [c] { c->notes << "xdotool did not end"; });
    Then(
        "closed",
        [c] {
            c->Look();
            return !c->closing.closes || Gone(c->top) || c->appeared.size() > c->shownBeforeClose;
        },
        kStallMs);
    // A key lost waits out the bound; one that comes ends the wait.
    Then("the key has come", [this] { return census_.Last(kCloseMarker) != nullptr; }, kStallMs);
    Then(
        "below",
        [this, c] {
            if (!c->top && c->topName.isEmpty()) return true;
            c->Look();
            // A closing that asks first (its question came up) leaves the key to the question; one that leaves the
            // window up, to the window.
            QPointer<QWidget> expected = c->belowClose;
            QPointer<QWidget> control = c->belowCloseFocus;
            QString where = "window below";
            if (c->appeared.size() > c->shownBeforeClose && !Gone(c->appeared.back())) {
                expected = c->appeared.back();
                control = nullptr;
                where = "it asked";
            } else if (!c->closing.closes) {
                // The window the closing left up has the keys: on the control its Cancel or question put the focus.
                expected = c->top;
                control = nullptr;
                where = "it stayed";
            }
            SweepRow row{c->label, c->topName,
                         QStringLiteral("closed by %1, a key %2 ms after, the pointer %3")
                             .arg(c->closing.name)
                             .arg(c->round.closeDelay)
                             .arg(c->pointerSeen),
                         c->notes, QString()};
            // The child window the focus was in when the opening began may have gone since (the opening closes
            // it): the window below is then the main window, whichever of its child windows has the focus now.
            const bool anyChild = Gone(expected) && where == QLatin1String("window below");
            if (anyChild) {
                expected = main_;
                control = nullptr;
            }
            const KeyCensus::Key* key = census_.Last(kCloseMarker);
            if (c->closing.closes && !Gone(c->top) && where != QLatin1String("it asked"))
                row.faults << "it did not close";
            if (!c->closing.closes && Gone(c->top)) row.faults << "it closed";
            const bool rightWindow =
                key && (key->window == expected || (anyChild && key->window && key->window->window() == main_));
            if (!key)
                row.faults << "the key was lost";
            else if (!rightWindow)
                row.faults << "the key went to " + key->windowName + ", not to " + WindowName(expected);
            else if (key->toWindow)
                row.faults << "the key reached the window itself, not a control (" +
                                  (control ? "the focus was on " + ControlName(control) : QString("no focus before")) +
                                  ")";
            // The key goes to the control the operator left, or where the command that opened the window puts the
            // focus once it has closed.
            const QPointer<QWidget> left = control;
            const bool byEdit = !c->opening.path.empty() && c->opening.path.back().what == QLatin1String("Edit");
            if (control && byEdit) control = FocusAfterEdit(control);
            if (key && rightWindow && !key->toWindow && control && key->widget != control)
                row.faults << "the key went to " + key->control + ", not to " + ControlName(control) +
                                  (control == left ? ", the control left" : ", where its command puts the focus");
            QWidget* window = expected ? expected->window() : nullptr;
            const QWidget* active = QApplication::activeWindow();
            if (window && active != window)
                row.faults << "the " + where + " is not active (active: " + WindowName(active) + ")";
            if (OnX11() && window && InputFocus() != XWindowOf(window) &&
                !WaitUntil([window] { return InputFocus() == XWindowOf(window); }))
                row.faults << "the X focus is not there (X focus: " + WindowName(ProgramWindowOf(InputFocus())) + ")";
            row.seen += "key: " + census_.Summary() + "; " + where + ": " + WindowName(expected) +
                       (control ? " (" + ControlName(control) + ")" : QString()) + "; active: " + WindowName(active) +
                       (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString());
            Record(row);
            return true;
        },
        0);
}

} // namespace strovel::test
