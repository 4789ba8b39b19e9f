#include "window_sweep.h"

#include "platform/controls/form.h"
#include "platform/pump.h"
#include "support/x11_windows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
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

bool IsMessageBox(const QWidget* window) {
    if (qobject_cast<const QMessageBox*>(window)) return true;
    return window && window->objectName() == QLatin1String("frmMsgDialog");
}

// The form of a window, by its name, among the loaded forms.
controls::Form* FormOf(const QWidget* window) {
    const QWidget* shown = window;
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window)) shown = sub->widget();
    if (!shown) return nullptr;
    // The newest of that name: an older one may still be loaded.
    const std::vector<controls::Form*>& forms = controls::LoadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->Name() == shown->objectName() && (*it)->Visible()) return *it;
    return nullptr;
}

bool Gone(const QPointer<QWidget>& window) {
    return !window || !window->isVisible();
}

// The centre of a child window's close box on the screen, where the style draws it in the frame's title bar.
QPoint CloseBox(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = int(sub->windowState());
    option.text = sub->windowTitle();
    const int border = sub->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &option, sub) ? 0 : 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    const QRect box =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
    return sub->mapToGlobal(box.center());
}

QStringList MousePress(QPoint at) {
    // Without --sync, which waits for a move that never comes when the pointer is there already.
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"};
}

} // namespace

// What one opening and closing found.
struct WindowSweep::Cycle {
    Opening opening;
    int openDelay = 1;
    int closeDelay = 1;
    QString label;
    std::vector<QPointer<QWidget>> before;
    QPointer<QWidget> below;
    QString belowName;
    // The windows that came up since the opening, in the order they came.
    std::vector<QPointer<QWidget>> appeared;
    QPointer<QWidget> top;
    QString topName;
    QPointer<QWidget> belowClose;
    QString closing;
    size_t shownBeforeClose = 0;
    // A prompt asked directly: its keys are being typed.
    bool asked = false;
    QStringList notes;

    void Look() {
        for (QWidget* w : ShownWindows()) {
            const auto known = [w](const QPointer<QWidget>& p) { return p == w; };
            if (std::none_of(before.begin(), before.end(), known) &&
                std::none_of(appeared.begin(), appeared.end(), known))
                appeared.emplace_back(w);
        }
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

std::vector<QWidget*> WindowSweep::ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->testAttribute(Qt::WA_DontShowOnScreen)) continue;
        const Qt::WindowType type = top->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        shown.push_back(top);
        if (auto* area = top->findChild<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isVisible()) shown.push_back(sub);
    }
    return shown;
}

QString WindowSweep::ClosingOf(const QWidget* window) {
    if (IsMessageBox(window)) return QStringLiteral("Return");
    if (qobject_cast<const QMdiSubWindow*>(window)) return QStringLiteral("its close box");
    const controls::Form* form = FormOf(window);
    if (!form || form->CancelButton()) return QStringLiteral("Escape");
    // A window with no Cancel closes by Alt+F4, as its close box does (the window manager's key, the program's
    // without one).
    return QStringLiteral("alt+F4");
}

void WindowSweep::CloseWindow(QWidget* window, bool accept) {
    // Posted: a Cancel may ask first, and its question runs its own loop, which must not run inside a step.
    QTimer::singleShot(0, window, [window, accept] {
        if (!window->isVisible()) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
            if (controls::Form* form = FormOf(sub)) form->UserClose();
            if (sub->isVisible()) sub->close();
            return;
        }
        controls::Form* form = FormOf(window);
        if (form && form->ShownModal()) {
            if (!(accept ? form->PressEnter() : form->PressEscape())) form->Hide();
        } else if (form) {
            form->UserClose();
        } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
    });
}

void WindowSweep::Then(const QString& what, std::function<bool()> done, int boundMs, std::function<void()> onBound) {
    steps_.push_back({enqueuing_ + ": " + what, std::move(done), boundMs, std::move(onBound)});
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
            if (trace_) qInfo("sweep: %s", qPrintable(step.what));
        }
        if (step.done()) {
            steps_.pop_front();
            stepStarted_ = false;
            continue;
        }
        if (stepClock_.elapsed() > step.boundMs) {
            std::function<void()> onBound = std::move(step.onBound);
            steps_.pop_front();
            stepStarted_ = false;
            if (onBound) onBound();
            continue;
        }
        break;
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
    xdotool_->start(QStringLiteral("xdotool"), arguments);
}

bool WindowSweep::Typed() const {
    return !xdotool_ || xdotool_->state() == QProcess::NotRunning;
}

void WindowSweep::Record(SweepRow row) {
    rows_.push_back(std::move(row));
}

void WindowSweep::Walk(const Opening& opening, const std::vector<std::pair<int, int>>& delays) {
    // STROVEL_SWEEP_ONLY narrows a run to the openings whose name holds it, while a fault is looked into.
    const QString only = qEnvironmentVariable("STROVEL_SWEEP_ONLY");
    if (!only.isEmpty() && !opening.name.contains(only)) return;
    for (const auto& [openDelay, closeDelay] : delays)
        EnqueueCycle(opening, openDelay, closeDelay);
}

void WindowSweep::EnqueueCycle(const Opening& opening, int openDelay, int closeDelay) {
    auto c = std::make_shared<Cycle>();
    c->opening = opening;
    c->openDelay = openDelay;
    c->closeDelay = closeDelay;
    static const char* const kWays[] = {"key", "menu", "toolbar", "asked"};
    c->label = opening.name + " (" + kWays[int(opening.way)] +
               (opening.way == Opening::Way::Key ? " " + opening.key : QString()) + ")";
    auto elapsed = std::make_shared<QElapsedTimer>();
    enqueuing_ = c->label + QStringLiteral(" %1/%2").arg(openDelay).arg(closeDelay);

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
        "before",
        [this, c] {
            for (QWidget* w : ShownWindows())
                c->before.emplace_back(w);
            QWidget* focus = QApplication::focusWidget();
            c->below = focus && focus->window() == main_ ? WindowOf(focus) : main_.data();
            c->belowName = WindowName(c->below);
            census_.Watch(kOpenMarkers);
            return true;
        },
        0);

    // Opening, the keys typed at once.
    QStringList markers = {"key", "--delay", QString::number(openDelay)};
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
                Type(MousePress(bar->mapToGlobal(bar->actionGeometry(c->opening.menu->menuAction()).center())));
                return true;
            },
            0);
        Then(
            "the menu is up", [c] { return c->opening.menu && c->opening.menu->isVisible(); }, 3000,
            [c] { c->notes << "its menu did not open"; });
        Then(
            "open",
            [this, c, markers] {
                if (!c->opening.menu || !c->opening.action || !c->opening.menu->isVisible()) return true;
                if (!Typed()) return false;
                const QRect item = c->opening.menu->actionGeometry(c->opening.action);
                Type(MousePress(c->opening.menu->mapToGlobal(item.center())) + markers);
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
                Type(MousePress(button->mapToGlobal(button->rect().center())) + markers);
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
        [this, c] {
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
            SweepRow row{c->label, c->topName, QStringLiteral("opened, keys %1 ms apart").arg(c->openDelay), {},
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
            row.seen += "keys: " + census_.Summary() + "; came up: " + (chain.isEmpty() ? "none" : chain.join(" > ")) +
                       "; active: " + WindowName(active) +
                       (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString()) +
                       (WindowManaged() ? "; stacking: " + stacking.join(" < ") : QString());
            Record(row);
            c->notes.clear();
            return true;
        },
        0);

    // Closing, a key typed at once: it belongs to the window below, or to the question the closing asks.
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
            c->shownBeforeClose = c->appeared.size();
            census_.Watch({kCloseMarker});
            c->closing = ClosingOf(c->top);
            const QString delay = QString::number(c->closeDelay / 1000.0);
            if (auto* sub = qobject_cast<QMdiSubWindow*>(c->top.data())) {
                // The pointer comes to the box from elsewhere: the frame marks the box it is over as it moves.
                const QPoint box = CloseBox(sub);
                Type(QStringList{"mousemove", QString::number(box.x() - 40), QString::number(box.y() + 40), "sleep",
                                 "0.05"} +
                     MousePress(box) + QStringList{"sleep", delay, "key", kCloseMarkerName});
            } else {
                Type({"key", "--delay", QString::number(c->closeDelay), c->closing, kCloseMarkerName});
            }
            return true;
        },
        0);
    Then("typed", [this] { return Typed(); }, 10000, [c] { c->notes << "xdotool did not end"; });
    Then(
        "closed",
        [c] {
            c->Look();
            return Gone(c->top) || c->appeared.size() > c->shownBeforeClose;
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
            // A closing that asks first (its question came up) leaves the key to the question.
            QPointer<QWidget> expected = c->belowClose;
            QString asked;
            if (c->appeared.size() > c->shownBeforeClose && !Gone(c->appeared.back())) {
                expected = c->appeared.back();
                asked = WindowName(expected);
            }
            SweepRow row{c->label, c->topName,
                         QStringLiteral("closed by %1, a key %2 ms after").arg(c->closing).arg(c->closeDelay), c->notes,
                         QString()};
            // The child window the focus was in when the opening began may have gone since (the opening closes
            // it): the window below is then the main window, whichever of its child windows has the focus now.
            const bool anyChild = Gone(expected) && asked.isEmpty();
            if (anyChild) expected = main_;
            const KeyCensus::Key* key = census_.Last(kCloseMarker);
            if (!Gone(c->top) && asked.isEmpty()) row.faults << "it did not close";
            if (!key)
                row.faults << "the key was lost";
            else if (key->window != expected && !(anyChild && key->window && key->window->window() == main_))
                row.faults << "the key went to " + key->windowName + ", not to " + WindowName(expected);
            QWidget* window = expected ? expected->window() : nullptr;
            const QWidget* active = QApplication::activeWindow();
            if (window && active != window)
                row.faults << "the window below is not active (active: " + WindowName(active) + ")";
            row.seen = "key: " + census_.Summary() + (asked.isEmpty() ? "; window below: " : "; it asked: ") +
                       WindowName(expected) + "; active: " + WindowName(active) +
                       (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString());
            Record(row);
            return true;
        },
        0);

    // Whatever the opening brought up and is still open goes, last first.
    Then(
        "clean up",
        [c, elapsed] {
            c->Look();
            for (auto it = c->appeared.rbegin(); it != c->appeared.rend(); ++it)
                if (!Gone(*it)) {
                    if (!elapsed->isValid() || elapsed->elapsed() > 500) {
                        elapsed->start();
                        CloseWindow(*it);
                    }
                    return false;
                }
            elapsed->invalidate();
            return true;
        },
        5000,
        [this, c, elapsed] {
            elapsed->invalidate();
            for (auto it = c->appeared.rbegin(); it != c->appeared.rend(); ++it)
                if (!Gone(*it)) {
                    // What the sweep could not close as the operator does: noted, no fault of the hand-over.
                    rows_.push_back({c->label, WindowName(*it), "cleaned up", {}, "its Cancel left it open: hidden"});
                    if (controls::Form* form = FormOf(*it))
                        form->Hide();
                    else
                        (*it)->hide();
                }
        });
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

} // namespace strovel::test
