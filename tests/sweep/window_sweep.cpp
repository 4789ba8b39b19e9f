#include "window_sweep.h"

#include "window_sweep_cycle.h"

#include "platform/controls/form.h"
#include "platform/pump.h"
#include "support/progress.h"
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

// The key typed to see that the program has done what it was doing: no window and no window manager acts on it.
constexpr int kQuiet = Qt::Key_F8;
const QString kQuietName = QStringLiteral("F8");

} // namespace

WindowSweep::WindowSweep(QWidget* mainWindow)
    : main_(mainWindow), trace_(!qEnvironmentVariableIsEmpty("STROVEL_SWEEP_TRACE")) {
    ticker_.setInterval(5);
    connect(&ticker_, &QTimer::timeout, this, [this] { Tick(); });
}

WindowSweep::~WindowSweep() {
    // Typing still on its way ends first, as in Type: killed between a press and its release, it would leave the key
    // held down for the tests after (the window system drops that key's next press).
    if (xdotool_ && xdotool_->state() != QProcess::NotRunning && !xdotool_->waitForFinished(kStallMs)) {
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
    // Once stalled, the steps left are dropped and no modal window stays open.
    if (stalled_ || Stalled()) {
        EndStalled();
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
        NoteWaitDone();
        if (onBound) RunPart(label, onBound);
        steps_.insert(steps_.begin(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
        added_.clear();
    }
    ticking_ = false;
}

void WindowSweep::Type(const QStringList& arguments) {
    // Typing that is still on its way ends first: killed, it could leave a key held down, and the window system
    // then drops that key's next press.
    if (xdotool_ && xdotool_->state() != QProcess::NotRunning && !xdotool_->waitForFinished(kStallMs)) {
        xdotool_->kill();
        xdotool_->waitForFinished(2000);
    }
    xdotool_ = std::make_unique<QProcess>();
    if (trace_) qInfo("sweep: xdotool %s", qPrintable(arguments.join(' ')));
    xdotool_->start(QStringLiteral("xdotool"), arguments);
}

void WindowSweep::BusyUntilTyped(QStringList& notes) {
    // The program is kept busy until the keys and the click of a busy case have all been typed.
    if (!WaitTyped()) notes << "the typing outlasted the busy spell";
    // A trip to the X server and back: what xdotool typed is with the program before the answer.
    InputFocus();
}

bool WindowSweep::WaitTyped() {
    return !xdotool_ || xdotool_->state() == QProcess::NotRunning || xdotool_->waitForFinished(kStallMs);
}

bool WindowSweep::Typed() const {
    return !xdotool_ || xdotool_->state() == QProcess::NotRunning;
}

void WindowSweep::Record(SweepRow row) {
    // A fault after a click a window manager held back (it came after keys typed after it) tells so.
    if (!row.faults.isEmpty())
        if (const QString late = census_.Arrivals().ClickOvertaken(); !late.isEmpty()) row.seen += "; " + late;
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

    // The main window is in front and has the keys, with nothing else open but what was open before: where it is not
    // so after a while, that is noted and made so, and the cycle goes on once it is.
    const auto settled = [this] {
        return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && main_ &&
               QApplication::activeWindow() == main_ && (!OnX11() || InputFocus() == XWindowOf(main_));
    };
    Then("settle", settled, 3000, [this, c] {
        c->notes << "the main window was not active with the X focus before the opening (made so)";
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (main_) main_->activateWindow();
    });
    Then("settled", settled, kStallMs);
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
    if (c->round.refusals)
        EnqueueRefusals(c);
    else if (c->round.typing)
        EnqueueTyping(c);
    else
        EnqueueClosing(c);

    // Whatever the cycle brought up and is still open goes, last first.
    auto elapsed = std::make_shared<QElapsedTimer>();
    auto quiet = std::make_shared<bool>(false);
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
                // its command): the desk is clear once a key that acts nowhere, typed after the last closing, has
                // come (it waits for what the command brings up).
                if (!elapsed->isValid()) return true;
                if (!*quiet) {
                    *quiet = true;
                    census_.Watch({kQuiet});
                    Type({"key", kQuietName});
                }
                return Typed() && census_.Last(kQuiet);
            }
            *quiet = false;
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
    // A refusal search that has states left opens the window again for them.
    if (c->round.refusals)
        Then(
            "the search goes on",
            [this, c] {
                const auto search = searches_.find(c->opening.name);
                if (search != searches_.end() && !search->second->Done()) Walk(c->opening, {c->round});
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

bool WindowSweep::Stalled() const {
    return stepStarted_ && !steps_.empty() && stepClock_.elapsed() > qint64(steps_.front().boundMs) + kStallMs;
}

void WindowSweep::EndStalled() {
    if (!steps_.empty())
        qInfo("sweep: stalled at %s: %s", qPrintable(steps_.front().label), qPrintable(steps_.front().what));
    stalled_ = true;
    steps_.clear();
    stepStarted_ = false;
}

bool WindowSweep::Run() {
    stalled_ = false;
    ticker_.start();
    while (!steps_.empty() && !stalled_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Stalled()) EndStalled();
    }
    ticker_.stop();
    if (!stalled_) return true;
    // Nothing may stay open over the test's end.
    for (int round = 0; round < 20 && QApplication::activeModalWidget(); ++round) {
        CloseWindow(QApplication::activeModalWidget());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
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
    return QStringLiteral("%1 windows (%2), %3 closings, %4 pairs of boxes, %5 refusals, %6 places")
        .arg(windows.size())
        .arg(windows.join(", "))
        .arg(closings_)
        .arg(pairs_)
        .arg(refusals_)
        .arg(placed_);
}

} // namespace strovel::test
