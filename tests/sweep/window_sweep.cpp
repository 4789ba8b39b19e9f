#include "window_sweep.h"

#include "platform/controls/form.h"
#include "platform/pump.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace strovel::test {

namespace {

// The keys typed at once as a window opens, and the key typed after the one that closes it: keys that no window of
// the program and no window manager acts on, so that they do no harm wherever they land.
const std::vector<int> kOpenMarkers = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F11};
const QStringList kOpenMarkerNames = {"F6", "F7", "F8", "F11"};
constexpr int kCloseMarker = Qt::Key_F7;
const QString kCloseMarkerName = QStringLiteral("F7");

} // namespace

// What one opening and closing found.
struct WindowSweep::Cycle {
    Opening opening;
    Round round;
    int index = 0;
    QString label;
    // The windows shown as the cycle began, and as the opening began (after its path).
    std::vector<QPointer<QWidget>> start;
    std::vector<QPointer<QWidget>> before;
    QPointer<QWidget> below;
    QString belowName;
    // The control that had the focus in the window below as the opening began.
    QPointer<QWidget> belowFocus;
    // The windows that came up since the opening, in the order they came.
    std::vector<QPointer<QWidget>> appeared;
    QPointer<QWidget> top;
    QString topName;
    QPointer<QWidget> belowClose;
    QPointer<QWidget> belowCloseFocus;
    Closing closing;
    QString pointerSeen;
    size_t shownBeforeClose = 0;
    // A prompt asked directly: its keys are being typed.
    bool asked = false;
    QStringList notes;

    void Look() {
        for (QWidget* w : ShownWindows())
            if (!Contains(before, w) && !Contains(appeared, w)) appeared.emplace_back(w);
    }
    // The window in front of those that came up: the modal window on top, else the last one still shown.
    QWidget* Front() const {
        if (QWidget* modal = QApplication::activeModalWidget())
            for (const QPointer<QWidget>& w : appeared)
                if (w == modal) return modal;
        for (auto it = appeared.rbegin(); it != appeared.rend(); ++it)
            if (!Gone(*it)) return *it;
        return nullptr;
    }
};

WindowSweep::WindowSweep(QWidget* mainWindow)
    : main_(mainWindow), trace_(!qEnvironmentVariableIsEmpty("STROVEL_SWEEP_TRACE")) {
    ticker_.setInterval(5);
    connect(&ticker_, &QTimer::timeout, this, [this] { Tick(); });
}

WindowSweep::~WindowSweep() {
    if (xdotool_ && xdotool_->state() != QProcess::NotRunning) {
        xdotool_->kill();
        xdotool_->waitForFinished(2000);
    }
}

void WindowSweep::Then(const QString& what, std::function<bool()> done, int boundMs, std::function<void()> onBound) {
    Step step{what, std::move(done), boundMs, std::move(onBound), enqueuing_};
    if (inStep_)
        added_.push_back(std::move(step));
    else
        steps_.push_back(std::move(step));
}

void WindowSweep::RunPart(const QString& label, const std::function<void()>& part) {
    const QString enqueuing = enqueuing_;
    enqueuing_ = label;
    inStep_ = true;
    part();
    inStep_ = false;
    enqueuing_ = enqueuing;
}

void WindowSweep::Tick() {
    // A step that lets events run (a window closed) runs the ticker inside it: that tick waits.
    if (ticking_) return;
    // Past the sweep's bound the steps left are dropped and no modal window stays open.
    if (deadline_.hasExpired()) {
        steps_.clear();
        if (QWidget* modal = QApplication::activeModalWidget()) CloseWindow(modal);
        return;
    }
    ticking_ = true;
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (!stepStarted_) {
            stepStarted_ = true;
            stepClock_.start();
            if (trace_) qInfo("sweep: %s: %s", qPrintable(step.label), qPrintable(step.what));
        }
        bool done = false;
        const QString label = step.label;
        RunPart(label, [&] { done = step.done(); });
        std::function<void()> onBound;
        if (!done && stepClock_.elapsed() > step.boundMs) {
            onBound = std::move(step.onBound);
            done = true;
        }
        if (!done) {
            // What the step added waits until it is done.
            added_.clear();
            break;
        }
        steps_.pop_front();
        stepStarted_ = false;
        if (onBound) RunPart(label, onBound);
        steps_.insert(steps_.begin(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
        added_.clear();
    }
    ticking_ = false;
}

void WindowSweep::Type(const QStringList& arguments) {
    // Typing that is still on its way ends first: killed, it could leave a key held down, and the window system
    // then drops that key's next press.
    if (xdotool_ && xdotool_->state() != QProcess::NotRunning && !xdotool_->waitForFinished(5000)) {
        xdotool_->kill();
        xdotool_->waitForFinished(2000);
    }
    xdotool_ = std::make_unique<QProcess>();
    if (trace_) qInfo("sweep: xdotool %s", qPrintable(arguments.join(' ')));
    xdotool_->start(QStringLiteral("xdotool"), arguments);
}

bool WindowSweep::WaitTyped(int ms) {
    return !xdotool_ || xdotool_->state() == QProcess::NotRunning || xdotool_->waitForFinished(ms);
}

bool WindowSweep::Typed() const {
    return !xdotool_ || xdotool_->state() == QProcess::NotRunning;
}

void WindowSweep::Record(SweepRow row) {
    rows_.push_back(std::move(row));
}

void WindowSweep::Walk(const Opening& opening, const std::vector<Round>& rounds) {
    // STROVEL_SWEEP_ONLY (a pattern) narrows a run to the openings whose name matches it, while a fault is looked into.
    const QString only = qEnvironmentVariable("STROVEL_SWEEP_ONLY");
    if (!only.isEmpty() && !opening.name.contains(QRegularExpression(only))) return;
    int index = 0;
    for (const Round& round : rounds) {
        auto c = std::make_shared<Cycle>();
        c->opening = opening;
        c->round = round;
        c->index = index++;
        EnqueueCycle(c);
    }
}

QPoint WindowSweep::PointerPlace(Pointer pointer, const QWidget* away) const {
    std::vector<QRect> taken;
    for (QWidget* w : ShownWindows())
        if (w != main_) taken.push_back(OnScreen(w));
    if (away) taken.push_back(OnScreen(away));
    const auto free = [&taken](QPoint p) {
        return std::none_of(taken.begin(), taken.end(), [p](const QRect& r) { return r.adjusted(-4, -4, 4, 4).contains(p); });
    };
    std::vector<QRect> areas;
    if (pointer == Pointer::OverMain) {
        // Over the main window's empty desk where it shows, else anywhere on the main window.
        if (auto* desk = main_ ? main_->findChild<QMdiArea*>() : nullptr)
            areas.emplace_back(desk->mapToGlobal(QPoint(0, 0)), desk->size());
        if (main_) areas.push_back(main_->geometry());
    } else {
        taken.push_back(main_ ? OnScreen(main_) : QRect());
        areas.push_back(QGuiApplication::primaryScreen()->geometry());
    }
    for (const QRect& area : areas)
        for (int y = area.bottom() - 10; y > area.top(); y -= 20)
            for (int x = area.right() - 10; x > area.left(); x -= 20)
                if (free({x, y})) return {x, y};
    return {};
}

void WindowSweep::EnqueueCycle(const std::shared_ptr<Cycle>& c) {
    static const char* const kWays[] = {"key", "menu", "toolbar", "asked", "path"};
    const Opening& opening = c->opening;
    c->label = opening.name + " (" + kWays[int(opening.way)] +
               (opening.way == Opening::Way::Key ? " " + opening.key : QString()) + ")";
    enqueuing_ = c->label + QStringLiteral(" %1/%2").arg(c->round.openDelay).arg(c->round.closeDelay);

    // The main window is in front and has the keys, with nothing else open but what was open before.
    Then(
        "settle",
        [this] {
            return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && main_ &&
                   QApplication::activeWindow() == main_ && (!OnX11() || InputFocus() == XWindowOf(main_));
        },
        3000,
        [this, c] {
            c->notes << "the main window was not active with the X focus before the opening (made so)";
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (main_) main_->activateWindow();
        });
    Then(
        "start",
        [c] {
            for (QWidget* w : ShownWindows())
                c->start.emplace_back(w);
            return true;
        },
        0);
    // A path's steps up to the window below.
    for (size_t i = 0; i + 1 < opening.path.size(); ++i) {
        const Move& move = opening.path[i];
        Then(
            move.what,
            [this, move] {
                if (move.typing) {
                    const QStringList typing = move.typing();
                    if (!typing.isEmpty()) Type(typing);
                }
                return true;
            },
            0);
        Then(
            move.what + ", done", [this, move] { return Typed() && (!move.done || move.done()); }, move.boundMs,
            [c, move] { c->notes << "on the way: " + move.what + " did not come about"; });
    }
    EnqueueOpening(c);
    if (c->round.typing)
        EnqueueTyping(c);
    else
        EnqueueClosing(c);

    // Whatever the cycle brought up and is still open goes, last first.
    auto elapsed = std::make_shared<QElapsedTimer>();
    auto quiet = std::make_shared<QElapsedTimer>();
    Then(
        "clean up",
        [this, c, elapsed, quiet] {
            c->Look();
            // A child window whose form is hidden leaves no frame on the screen.
            for (QWidget* w : ShownWindows())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget() && !sub->widget()->isVisible()) {
                    Record({c->label, WindowName(w), "cleaned up", {"its window is hidden, its empty frame stays on the screen"}, QString()});
                    sub->hide();
                }
            std::vector<QPointer<QWidget>> open;
            for (QWidget* w : ShownWindows())
                if (!Contains(c->start, w)) open.emplace_back(w);
            if (open.empty()) {
                // A window the sweep closed may go on to bring up another (a question answered No runs the rest of
                // its command): the desk is clear once nothing has come up for a while after the last closing.
                if (!elapsed->isValid()) return true;
                if (!quiet->isValid()) quiet->start();
                return quiet->elapsed() > 300;
            }
            quiet->invalidate();
            if (!elapsed->isValid() || elapsed->elapsed() > 500) {
                elapsed->start();
                // The modal window on top first, else the last that came.
                QWidget* modal = QApplication::activeModalWidget();
                CloseWindow(modal && Contains(open, modal) ? modal : open.back().data());
            }
            return false;
        },
        5000,
        [this, c] {
            for (QWidget* w : ShownWindows())
                if (!Contains(c->start, w)) {
                    // What the sweep could not close as the operator does: noted, no fault of the hand-over.
                    rows_.push_back({c->label, WindowName(w), "cleaned up", {}, "its Cancel left it open: hidden"});
                    if (controls::Form* form = FormOf(w))
                        form->Hide();
                    else
                        w->hide();
                }
        });
}

void WindowSweep::EnqueueOpening(const std::shared_ptr<Cycle>& c) {
    const Opening& opening = c->opening;
    auto elapsed = std::make_shared<QElapsedTimer>();
    Then(
        "before",
        [this, c] {
            for (QWidget* w : ShownWindows())
                c->before.emplace_back(w);
            QWidget* focus = QApplication::focusWidget();
            QWidget* active = QApplication::activeWindow();
            c->below = focus && focus->window() == active ? WindowOf(focus) : active;
            c->belowName = WindowName(c->below);
            c->belowFocus = focus && focus->window() == active ? focus : nullptr;
            census_.Watch(kOpenMarkers);
            return true;
        },
        0);

    // Opening, the keys typed at once.
    QStringList markers = {"key", "--delay", QString::number(c->round.openDelay)};
    markers << kOpenMarkerNames;
    switch (opening.way) {
    case Opening::Way::Key:
        Then(
            "open",
            [this, markers, key = opening.key] {
                QStringList typing = markers;
                typing.insert(3, key);
                Type(typing);
                return true;
            },
            0);
        break;
    case Opening::Way::Menu:
        Then(
            "open the menu",
            [this, c] {
                QMenuBar* bar = main_ ? main_->findChild<QMenuBar*>() : nullptr;
                if (!bar || !c->opening.menu) return true;
                Type(ClickAt(bar->mapToGlobal(bar->actionGeometry(c->opening.menu->menuAction()).center())));
                return true;
            },
            0);
        // Up on the screen, so that the click reaches it.
        Then(
            "the menu is up", [c] { return c->opening.menu && Viewable(c->opening.menu); }, 3000,
            [c] { c->notes << "its menu did not open"; });
        Then(
            "open",
            [this, c, markers] {
                if (!c->opening.menu || !c->opening.action || !c->opening.menu->isVisible()) return true;
                if (!Typed()) return false;
                const QRect item = c->opening.menu->actionGeometry(c->opening.action);
                Type(ClickAt(c->opening.menu->mapToGlobal(item.center())) + markers);
                return true;
            },
            3000);
        break;
    case Opening::Way::Toolbar:
        Then(
            "open",
            [this, c, markers] {
                auto* bar = c->opening.action ? qobject_cast<QToolBar*>(c->opening.action->parent()) : nullptr;
                QWidget* button = bar ? bar->widgetForAction(c->opening.action) : nullptr;
                if (!button) {
                    c->notes << "its toolbar button is not shown";
                    return true;
                }
                Type(ClickOn(button) + markers);
                return true;
            },
            0);
        break;
    case Opening::Way::Prompt:
        Then(
            "open",
            [this, c, markers] {
                // Asked from the event loop, as a handler asks it; the keys are typed as it is asked.
                QTimer::singleShot(0, this, [this, c, markers] {
                    Type(markers);
                    c->asked = true;
                    c->opening.ask();
                });
                return true;
            },
            0);
        break;
    case Opening::Way::Path:
        Then(
            "open",
            [this, c, markers] {
                const Move& last = c->opening.path.back();
                Type((last.typing ? last.typing() : QStringList()) + markers);
                return true;
            },
            0);
        break;
    }
    Then(
        "typed",
        [this, c] { return (c->opening.way != Opening::Way::Prompt || c->asked) && Typed(); }, 10000,
        [c] { c->notes << "xdotool did not end"; });

    // The window is up and the keys have come (or a while has passed).
    Then(
        "a window is up",
        [c] {
            c->Look();
            return c->Front() != nullptr;
        },
        8000);
    Then(
        "the keys have come",
        [this, c, elapsed] {
            if (!elapsed->isValid()) elapsed->start();
            c->Look();
            return census_.Keys().size() >= kOpenMarkers.size() && elapsed->elapsed() > 50;
        },
        1000);
    Then(
        "in front",
        [c] {
            c->Look();
            QWidget* front = c->Front();
            if (!front) return false;
            QWidget* window = front->window();
            const auto* sub = qobject_cast<QMdiSubWindow*>(front);
            const bool active = QApplication::activeWindow() == window &&
                                (!sub || (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub));
            const bool focus = !OnX11() || InputFocus() == XWindowOf(window);
            const bool onTop =
                !WindowManaged() || (!StackedProgramWindows().empty() && StackedProgramWindows().back() == window);
            return active && focus && onTop;
        },
        1000);
    Then(
        "opened",
        [this, c, elapsed] {
            elapsed->invalidate();
            c->Look();
            c->top = c->Front();
            c->topName = c->top ? WindowName(c->top) : QString();
            SweepRow row{c->label, c->topName, QStringLiteral("opened, keys %1 ms apart").arg(c->round.openDelay), {},
                         c->notes.isEmpty() ? QString() : c->notes.join("; ") + "; "};
            QStringList chain;
            for (const QPointer<QWidget>& w : c->appeared)
                if (w) chain << WindowName(w);
            if (!c->top) {
                row.window = "(none)";
                row.faults << "no window came up";
            }
            int reached = 0;
            for (const KeyCensus::Key& k : census_.Keys())
                if (c->top && k.window == c->top) ++reached;
            const int typed = int(kOpenMarkers.size());
            if (c->top && reached < typed)
                row.faults << QStringLiteral("%1 of %2 keys reached it").arg(reached).arg(typed);
            for (const KeyCensus::Key& k : census_.Keys())
                if (c->top && k.window == c->top && k.toWindow) {
                    row.faults << "a key reached the window itself: no control had the focus";
                    break;
                }
            QWidget* window = c->top ? c->top->window() : nullptr;
            const QWidget* active = QApplication::activeWindow();
            if (c->top && active != window) row.faults << "not active (active: " + WindowName(active) + ")";
            if (auto* sub = qobject_cast<QMdiSubWindow*>(c->top.data()))
                if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                    row.faults << "not the active child window (active: " +
                                      WindowName(sub->mdiArea()->activeSubWindow()) + ")";
            // A window manager may move the X focus about for a moment (as it raises a window): the focus is where it
            // settles.
            if (OnX11() && c->top && InputFocus() != XWindowOf(window) &&
                !WaitUntil([window] { return InputFocus() == XWindowOf(window); }, 300))
                row.faults << "no X focus (X focus: " + WindowName(ProgramWindowOf(InputFocus())) + ")";
            const QStringList stacking = WindowManaged() ? Stacking([](QWidget* w) { return WindowName(w); })
                                                         : QStringList();
            if (WindowManaged() && c->top &&
                (StackedProgramWindows().empty() || StackedProgramWindows().back() != window))
                row.faults << "not on top";
            if (IsMessageBox(c->top)) row.seen += "it says: " + MessageText(c->top) + "; ";
            row.seen += "keys: " + census_.Summary() + "; came up: " + (chain.isEmpty() ? "none" : chain.join(" > ")) +
                       "; active: " + WindowName(active) +
                       (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString()) +
                       (WindowManaged() ? "; stacking: " + stacking.join(" < ") : QString());
            Record(row);
            c->notes.clear();
            return true;
        },
        0);
}

void WindowSweep::EnqueueClosing(const std::shared_ptr<Cycle>& c) {
    auto elapsed = std::make_shared<QElapsedTimer>();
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
    Then("typed", [this] { return Typed(); }, 10000, [c] { c->notes << "xdotool did not end"; });
    Then(
        "closed",
        [c] {
            c->Look();
            return !c->closing.closes || Gone(c->top) || c->appeared.size() > c->shownBeforeClose;
        },
        2000);
    Then(
        "the key has come",
        [this, elapsed] {
            if (!elapsed->isValid()) elapsed->start();
            return census_.Last(kCloseMarker) && elapsed->elapsed() > 50;
        },
        600);
    Then(
        "below",
        [this, c, elapsed] {
            elapsed->invalidate();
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
                expected = c->top;
                QWidget* shown = c->top;
                if (auto* sub = qobject_cast<QMdiSubWindow*>(shown)) shown = sub->widget();
                control = shown ? shown->focusWidget() : nullptr;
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
            // The window below may move its focus as it comes back (the event log to its list): where it is then
            // is noted.
            if (key && rightWindow && !key->toWindow && control && key->widget != control)
                row.seen += "the focus moved from " + ControlName(control) + " to " + key->control + "; ";
            QWidget* window = expected ? expected->window() : nullptr;
            const QWidget* active = QApplication::activeWindow();
            if (window && active != window)
                row.faults << "the " + where + " is not active (active: " + WindowName(active) + ")";
            if (OnX11() && window && InputFocus() != XWindowOf(window) &&
                !WaitUntil([window] { return InputFocus() == XWindowOf(window); }, 300))
                row.faults << "the X focus is not there (X focus: " + WindowName(ProgramWindowOf(InputFocus())) + ")";
            row.seen += "key: " + census_.Summary() + "; " + where + ": " + WindowName(expected) +
                       (control ? " (" + ControlName(control) + ")" : QString()) + "; active: " + WindowName(active) +
                       (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString());
            Record(row);
            return true;
        },
        0);
}

void WindowSweep::EnqueueTyping(const std::shared_ptr<Cycle>& c) {
    Then(
        "typing",
        [this, c] {
            if (c->top && c->top->isVisible()) TypingCases(c->top, c->label, c->opening);
            return true;
        },
        0);
}

bool WindowSweep::Run(int boundMs) {
    deadline_.setRemainingTime(boundMs);
    ticker_.start();
    while (!steps_.empty() && !deadline_.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ticker_.stop();
    // Over the bound: nothing may stay open over the test's end.
    if (!steps_.empty()) {
        steps_.clear();
        for (int round = 0; round < 20 && QApplication::activeModalWidget(); ++round) {
            CloseWindow(QApplication::activeModalWidget());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }
    return true;
}

QString WindowSweep::Table() const {
    QStringList lines;
    lines << "| | opened by | window | case | what went wrong | what was seen |";
    lines << "|---|---|---|---|---|---|";
    for (const SweepRow& row : rows_)
        lines << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                     .arg(row.faults.isEmpty() ? "ok" : "FAIL", row.opening, row.window, row.kase,
                          row.faults.join("; "), row.seen);
    return lines.join('\n');
}

QString WindowSweep::Counts() const {
    QStringList windows;
    for (const SweepRow& row : rows_)
        if (row.kase.startsWith(QLatin1String("opened")) && row.window != QLatin1String("(none)") &&
            !windows.contains(row.window))
            windows << row.window;
    return QStringLiteral("%1 windows (%2), %3 closings, %4 pairs of boxes, %5 refusals")
        .arg(windows.size())
        .arg(windows.join(", "))
        .arg(closings_)
        .arg(pairs_)
        .arg(refusals_);
}

} // namespace strovel::test
