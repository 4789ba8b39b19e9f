// The window sweep's openings: the window opened as the operator opens it, keys typed at once, and what came up.

#include "window_sweep_cycle.h"

#include "platform/controls/text_controls.h"
#include "platform/pump.h"
#include "support/x11_windows.h"
#include "support/pump_until.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace strovel::test {

namespace {

// The keys typed at once as a window opens: keys that no window of the program and no window manager acts on, so that
// they do no harm wherever they land.
const QStringList kOpenMarkerNames = {"F6", "F7", "F8", "F11"};

} // namespace

void WindowSweep::TypeAsItOpens(KeyedText letters, KeyedText digits) {
    letters_ = std::move(letters);
    digits_ = std::move(digits);
}

void WindowSweep::EnqueueOpening(const std::shared_ptr<Cycle>& c) {
    const Opening& opening = c->opening;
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
            // Text where an earlier round found the window opens on a box that takes it.
            const auto learned = takes_.find(c->opening.name);
            const Takes takes = c->round.text && learned != takes_.end() ? learned->second.takes : Takes::Nothing;
            const KeyedText* text = takes == Takes::Letters ? &letters_ : takes == Takes::Digits ? &digits_ : nullptr;
            c->keys = text && !text->keys.isEmpty() ? text->keys : kOpenMarkerNames;
            c->text = text && !text->keys.isEmpty() ? text->text : QString();
            c->watched = PlainKeys(c->keys);
            census_.Watch(c->watched);
            return true;
        },
        0);

    // Opening, the keys typed at once.
    const auto keys = [c] { return QStringList{"key", "--delay", QString::number(c->round.openDelay)} + c->keys; };
    switch (opening.way) {
    case Opening::Way::Key:
        Then(
            "open",
            [this, keys, key = opening.key] {
                QStringList typing = keys();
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
            "the menu is up", [c] { return c->opening.menu && Viewable(c->opening.menu); }, kStallMs,
            [c] { c->notes << "its menu did not open"; });
        Then(
            "open",
            [this, c, keys] {
                if (!c->opening.menu || !c->opening.action || !c->opening.menu->isVisible()) return true;
                if (!Typed()) return false;
                const QRect item = c->opening.menu->actionGeometry(c->opening.action);
                Type(ClickAt(c->opening.menu->mapToGlobal(item.center())) + keys());
                return true;
            },
            kStallMs);
        break;
    case Opening::Way::Toolbar:
        Then(
            "open",
            [this, c, keys] {
                auto* bar = c->opening.action ? qobject_cast<QToolBar*>(c->opening.action->parent()) : nullptr;
                QWidget* button = bar ? bar->widgetForAction(c->opening.action) : nullptr;
                if (!button) {
                    c->notes << "its toolbar button is not shown";
                    return true;
                }
                Type(ClickOn(button) + keys());
                return true;
            },
            0);
        break;
    case Opening::Way::Prompt:
        Then(
            "open",
            [this, c, keys] {
                // Asked from the event loop, as a handler asks it; the keys are typed as it is asked.
                QTimer::singleShot(0, this, [this, c, keys] {
                    Type(keys());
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
            [this, c, keys] {
                const Move& last = c->opening.path.back();
                Type((last.typing ? last.typing() : QStringList()) + keys());
                return true;
            },
            0);
        break;
    }
    Then(
        "typed",
        [this, c] { return (c->opening.way != Opening::Way::Prompt || c->asked) && Typed(); }, kStallMs,
        [c] { c->notes << "xdotool did not end"; });

    // The window is up and the keys have come (or that stalled).
    Then(
        "a window is up",
        [c] {
            c->Look();
            if (!c->Front()) return false;
            // The control left in the window below: where the focus was as the window came (a click that opened it
            // focused what it clicked).
            if (c->below && !Gone(c->below))
                if (QWidget* left = Shown(c->below)->focusWidget(); left && !Contains(c->appeared, WindowOf(left)))
                    c->belowFocus = left;
            return true;
        },
        kStallMs);
    Then(
        "the keys have come",
        [this, c] {
            c->Look();
            return census_.Keys().size() >= c->watched.size();
        },
        // Keys the window system has handed over may wait a while on a busy machine; a key lost waits out the bound.
        kStallMs, [c] { c->notes << "not every key had come"; });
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
        kStallMs);
    Then(
        "opened",
        [this, c] {
            CheckOpened(c);
            return true;
        },
        0);
}

void WindowSweep::CheckOpened(const std::shared_ptr<Cycle>& c) {
    c->Look();
    c->top = c->Front();
    c->topName = c->top ? WindowName(c->top) : QString();
    SweepRow row{c->label, c->topName,
                 QStringLiteral("opened, %1 typed %2 ms apart")
                     .arg(c->text.isEmpty() ? QStringLiteral("keys") : "'" + c->text + "'")
                     .arg(c->round.openDelay),
                 {},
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
    const int typed = int(c->watched.size());
    if (c->top && reached < typed) row.faults << QStringLiteral("%1 of %2 keys reached it").arg(reached).arg(typed);
    for (const KeyCensus::Key& k : census_.Keys())
        if (c->top && k.window == c->top && k.toWindow) {
            row.faults << "a key reached the window itself: no control had the focus";
            break;
        }
    // The text typed: the box the window opened on holds what it makes there.
    QWidget* focus = QApplication::focusWidget();
    QWidget* first = c->top && focus && WindowOf(focus) == c->top ? focus : nullptr;
    // A window that opens otherwise as its state changes (Report Interface opens on its file dialog until a report
    // is chosen, then on the box its destination shows, if any) is not held to what another window took.
    const auto learned = takes_.find(c->opening.name);
    if (!c->text.isEmpty() && c->top && learned != takes_.end() && learned->second.window != WindowName(c->top))
        row.seen += "typed as " + learned->second.window + " opened, it came up as " + WindowName(c->top) + "; ";
    else if (!c->text.isEmpty() && c->top)
        CheckOpeningText(c, first, row);
    // What the window opens on, for the text of the rounds after.
    if (c->top && !c->round.text && learned == takes_.end())
        takes_[c->opening.name] = Learned{WhatItTakes(first), WindowName(c->top)};
    QWidget* window = c->top ? c->top->window() : nullptr;
    const QWidget* active = QApplication::activeWindow();
    if (c->top && active != window) row.faults << "not active (active: " + WindowName(active) + ")";
    if (auto* sub = qobject_cast<QMdiSubWindow*>(c->top.data()))
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            row.faults << "not the active child window (active: " + WindowName(sub->mdiArea()->activeSubWindow()) +
                              ")";
    // A window manager may move the X focus about for a moment (as it raises a window): the focus is where it
    // settles.
    if (OnX11() && c->top && InputFocus() != XWindowOf(window) &&
        !WaitUntil([window] { return InputFocus() == XWindowOf(window); }))
        row.faults << "no X focus (X focus: " + WindowName(ProgramWindowOf(InputFocus())) + ")";
    if (c->top && places_.PutAt(c->top)) {
        ++placed_;
        if (const QString misplaced = places_.Misplaced(c->top); !misplaced.isEmpty()) row.faults << misplaced;
    }
    const QStringList stacking = WindowManaged() ? Stacking([](QWidget* w) { return WindowName(w); }) : QStringList();
    if (WindowManaged() && c->top && (StackedProgramWindows().empty() || StackedProgramWindows().back() != window))
        row.faults << "not on top";
    if (IsMessageBox(c->top)) row.seen += "it says: " + MessageText(c->top) + "; ";
    row.seen += "keys: " + census_.Summary() + "; came up: " + (chain.isEmpty() ? "none" : chain.join(" > ")) +
                "; active: " + WindowName(active) +
                (OnX11() ? "; X focus: " + WindowName(ProgramWindowOf(InputFocus())) : QString()) +
                (WindowManaged() ? "; stacking: " + stacking.join(" < ") : QString());
    Record(row);
    c->notes.clear();
}

void WindowSweep::CheckOpeningText(const std::shared_ptr<Cycle>& c, QWidget* box, SweepRow& row) {
    const std::optional<BoxState> before = box ? census_.Before(box) : std::nullopt;
    if (!before) {
        row.faults << "the text typed reached no box (the focus is on " + ControlName(box) + ")";
        return;
    }
    const QString wants = AfterTyping(box, *before, c->text);
    const QString holds = TextOf(box);
    if (holds != wants)
        row.faults << ControlName(box) + " holds '" + holds + "', typing " + c->text + " into '" + before->text +
                          "' makes '" + wants + "'";
    else
        row.seen += ControlName(box) + " holds '" + holds + "'; ";
    // The box holds again what it held, so that the window closes as it would have.
    if (controls::TextBox* model = ModelOf(box))
        model->SetText(before->text);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(before->text);
}

} // namespace strovel::test
