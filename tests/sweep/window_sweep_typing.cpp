// The typing rounds of the window sweep: keys typed into a box and a click into another in one go, at once, a
// millisecond or a few apart and while the program is busy, each key in the box it was typed into; Enter on the
// window's default button into each of its refusals and a key at once, the refusal once and the key in a box.

#include "platform/controls/form.h"
#include "box_text.h"
#include "platform/controls/text_controls.h"
#include "support/x11_windows.h"
#include "window_sweep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace strovel::test {

namespace {

// The keys typed into the box clicked first and into the box clicked after it: digits, which every kind of box
// takes, none typed twice, so that each key tells which box it was typed for.
const QString kFirstKeys = QStringLiteral("1234");
const QString kSecondKeys = QStringLiteral("5678");
// The key typed at once after the Enter that closes a refusal, and the key typed after the click into the next box.
constexpr int kAfterRefusal = Qt::Key_9;
const QString kAfterRefusalName = QStringLiteral("9");
constexpr int kInNext = Qt::Key_8;
const QString kInNextName = QStringLiteral("8");
// The program is kept busy until the keys and the click of a busy case have all been typed (at most this long).
constexpr int kBusyMs = 3000;
// The delays between the keys of the cases, each for the next pair of boxes in tab order.
const int kDelays[] = {0, 1, 5};

std::vector<int> KeysOf(const QString& text) {
    std::vector<int> keys;
    for (const QChar c : text)
        keys.push_back(c.unicode());
    return keys;
}

// What every box of a window holds, to be put back.
using Held = std::vector<std::pair<controls::TextBox*, QString>>;
Held HeldBy(QWidget* window) {
    Held held;
    if (controls::Form* form = FormOf(window))
        for (controls::Control* c : form->Controls())
            if (c->kind() == controls::Kind::TextBox || c->kind() == controls::Kind::MaskEdBox)
                held.emplace_back(static_cast<controls::TextBox*>(c), static_cast<controls::TextBox*>(c)->Text());
    return held;
}
void PutBack(const QPointer<QWidget>& window, const Held& held) {
    if (window)
        for (const auto& [box, text] : held)
            if (box->Text() != text) box->SetText(text);
}

// Whether the windows that came up since `before` was taken have gone; they are closed meanwhile, again a while after
// should one come again.
bool CameUpGone(const std::vector<QPointer<QWidget>>& before, QElapsedTimer& clock) {
    for (QWidget* w : ShownWindows())
        if (!Contains(before, w)) {
            if (!clock.isValid() || clock.elapsed() > 500) {
                clock.start();
                CloseWindow(w);
            }
            return false;
        }
    return true;
}

// The boxes of the window an operator can type into, in tab order.
std::vector<QPointer<QWidget>> Boxes(QWidget* window) {
    std::vector<QPointer<QWidget>> boxes;
    controls::Form* form = FormOf(window);
    QWidget* shown = Shown(window);
    if (!form || !shown) return boxes;
    std::vector<QWidget*> candidates;
    for (controls::Control* c : form->Controls()) {
        if (c->kind() != controls::Kind::TextBox && c->kind() != controls::Kind::MaskEdBox) continue;
        const auto* box = static_cast<controls::TextBox*>(c);
        QWidget* w = shown->findChild<QWidget*>(box->objectName());
        if (w && w->isVisible() && w->isEnabled() && !box->Locked() && box->CanFocus() &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)))
            candidates.push_back(w);
    }
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain())
        if (std::find(candidates.begin(), candidates.end(), w) != candidates.end() && !Contains(boxes, w))
            boxes.emplace_back(w);
    return boxes;
}

// Where each typed key went: "1 2 in txtA, 3 4 in txtB".
QString Where(const KeyCensus& census, const QString& typed) {
    QStringList parts;
    for (const QChar c : typed) {
        const KeyCensus::Key* k = census.Last(c.unicode());
        parts << QString(c) + ">" + (k ? (k->window ? k->control : k->windowName + "." + k->control) : "lost");
    }
    return parts.join(' ');
}

} // namespace

void WindowSweep::TypingCases(QWidget* window, const QString& label, const Opening& opening) {
    const QPointer<QWidget> shown(window);
    for (const Refusal& refusal : opening.refusals)
        RefusalCase(shown, label, refusal);
    const std::vector<QPointer<QWidget>> boxes = Boxes(window);
    if (boxes.size() >= 2) {
        // Each pair in tab order in turn, the last case back from the last box to the first.
        const size_t n = boxes.size();
        size_t from = 0;
        for (const int delay : kDelays) {
            PairCase(shown, label, boxes[from % n], boxes[(from + 1) % n], delay, false);
            ++from;
        }
        PairCase(shown, label, boxes[(n - 1) % n], boxes[0], 5, true);
    }
    if (opening.cases) opening.cases(*this, window, label);
}

void WindowSweep::PairCase(const QPointer<QWidget>& window, const QString& label, const QPointer<QWidget>& first,
                           const QPointer<QWidget>& second, int delay, bool busy) {
    ++pairs_;
    struct State {
        bool skip = false;
        QString firstText, secondText;
        // The first box as the click into it left it, before the keys.
        BoxState clicked;
        Held held;
        std::vector<QPointer<QWidget>> before;
        QElapsedTimer clock;
        QStringList notes;
    };
    auto s = std::make_shared<State>();
    const QString kase = QStringLiteral("keys into %1, a click into %2, keys, %3 ms apart%4")
                             .arg(ControlName(first), ControlName(second))
                             .arg(delay)
                             .arg(busy ? ", the program busy" : "");
    const auto record = [this, label, window, kase](QStringList faults, const QString& seen) {
        Record({label, WindowName(window), kase, std::move(faults), seen});
    };
    Then(
        "click into " + ControlName(first),
        [this, window, first, second, s] {
            for (QWidget* w : ShownWindows())
                s->before.emplace_back(w);
            if (!window || !first || !first->isVisible()) {
                s->skip = true;
                return true;
            }
            s->firstText = TextOf(first);
            s->secondText = TextOf(second);
            s->held = HeldBy(window);
            Type(ClickOn(first));
            return true;
        },
        0);
    Then(
        "it has the focus",
        [this, first, s] {
            if (s->skip || !Typed() || QApplication::focusWidget() != first) return s->skip;
            s->clicked = StateOf(first);
            return true;
        },
        2000, [record, s] {
            s->skip = true;
            record({"a click into it left the focus on " + ControlName(QApplication::focusWidget())}, QString());
        });
    Then(
        "type, click, type",
        [this, first, second, delay, busy, s] {
            if (s->skip || !second) return true;
            Census().Watch(KeysOf(kFirstKeys + kSecondKeys));
            const QPoint at = second->mapToGlobal(second->rect().center());
            // xdotool's type takes every word after it as text unless told how many.
            Type({"type", "--delay", QString::number(delay), "--args", "1", kFirstKeys, "mousemove",
                  QString::number(at.x()), QString::number(at.y()), "click", "1", "type", "--delay",
                  QString::number(delay), kSecondKeys});
            s->clock.start();
            // Busy: the program does nothing else until all has been typed, as in a long command; what is typed
            // meanwhile waits in the window system.
            if (busy) BusyUntilTyped(s->notes);
            return true;
        },
        0);
    Then("typed", [this] { return Typed(); }, 10000, [s] { s->notes << "xdotool did not end"; });
    Then(
        "the keys have come",
        [this, s] { return s->skip || Census().Last(kSecondKeys.back().unicode()); }, 1500);
    Then(
        "check",
        [this, window, first, second, record, s] {
            if (s->skip) return true;
            QStringList faults;
            QString cameUp;
            for (QWidget* w : ShownWindows())
                if (!Contains(s->before, w)) cameUp = WindowName(w) + (IsMessageBox(w) ? ": " + MessageText(w) : "");
            const auto check = [&](const QString& keys, const QPointer<QWidget>& box) {
                QStringList wrong;
                for (const QChar c : keys) {
                    const KeyCensus::Key* k = Census().Last(c.unicode());
                    if (!k)
                        wrong << QString(c) + " lost";
                    else if (k->widget != box)
                        wrong << QString(c) + " to " + k->windowName + "." + k->control;
                }
                return wrong;
            };
            const QStringList firstWrong = check(kFirstKeys, first);
            if (!firstWrong.isEmpty())
                faults << "typed into " + ControlName(first) + ": " + firstWrong.join(", ");
            // What the first box held as the click took the focus from it, against what the keys make by its rules.
            const QString left = Census().LeftWith(first).value_or(TextOf(first));
            const QString firstWants = AfterTyping(first, s->clicked, kFirstKeys);
            if (left != firstWants)
                faults << ControlName(first) + " held '" + left + "' as it was left, typing " + kFirstKeys + " makes '" +
                              firstWants + "'";
            // Leaving the first box may be refused (its value checked as it is left): the keys after the click then
            // belong to the refusal.
            if (cameUp.isEmpty()) {
                const QStringList secondWrong = check(kSecondKeys, second);
                if (!secondWrong.isEmpty())
                    faults << "typed into " + ControlName(second) + ": " + secondWrong.join(", ");
                if (const std::optional<BoxState> clicked = Census().Before(second)) {
                    const QString wants = AfterTyping(second, *clicked, kSecondKeys);
                    if (TextOf(second) != wants)
                        faults << ControlName(second) + " holds '" + TextOf(second) + "', typing " + kSecondKeys +
                                      " makes '" + wants + "'";
                } else {
                    faults << "no key reached " + ControlName(second) + ": it holds '" + TextOf(second) + "'";
                }
            }
            s->notes << "typed " + kFirstKeys + ", " + kSecondKeys + ": " +
                            Where(Census(), kFirstKeys + kSecondKeys);
            s->notes << QStringLiteral("%1 '%2' > '%3' (left with '%4'), %5 '%6' > '%7'")
                            .arg(ControlName(first), s->firstText, TextOf(first), left, ControlName(second),
                                 s->secondText, TextOf(second));
            if (!cameUp.isEmpty())
                s->notes << "leaving " + ControlName(first) + " brought up " + cameUp +
                                " (the keys after the click belong to it: not checked)";
            record(faults, s->notes.join("; "));
            // What came up goes; the boxes hold again what they held, for the next cases.
            s->clock.invalidate();
            PutBack(window, s->held);
            return true;
        },
        0);
    Then("what came up has gone", [s] { return CameUpGone(s->before, s->clock); }, 3000);
}

void WindowSweep::BusyUntilTyped(QStringList& notes) {
    if (!WaitTyped(kBusyMs)) notes << "the typing outlasted the busy spell";
    // A trip to the X server and back: what xdotool typed is with the program before the answer.
    InputFocus();
}

void WindowSweep::RefusalCase(const QPointer<QWidget>& window, const QString& label, const Refusal& refusal) {
    ++refusals_;
    struct State {
        bool skip = false;
        std::vector<QPointer<QWidget>> before;
        QPointer<QWidget> refusal;
        QString text;
        // The box clicked into after the key (none: no click).
        QString next;
        QElapsedTimer clock;
        QStringList notes;
        // What the window's boxes held before the state: they hold it again after the case.
        Held held;
    };
    auto s = std::make_shared<State>();
    const QString kase = "Enter into its refusal (" + refusal.name + "), Return and a key at once";
    const auto record = [this, label, window, kase](QStringList faults, const QString& seen) {
        Record({label, WindowName(window), kase, std::move(faults), seen});
    };
    const auto cameUp = [s]() -> QWidget* {
        for (QWidget* w : ShownWindows())
            if (!Contains(s->before, w) && IsMessageBox(w)) return w;
        return nullptr;
    };
    Then(
        "state: " + refusal.name,
        [this, window, refusal, label, kase, s] {
            for (QWidget* w : ShownWindows())
                s->before.emplace_back(w);
            controls::Form* form = window ? FormOf(window) : nullptr;
            if (!form || !window->isVisible()) {
                s->skip = true;
                return true;
            }
            // The state is one the operator can make: its box takes typing here.
            QWidget* box = Shown(window)->findChild<QWidget*>(refusal.box);
            if (!box || !box->isVisible() || !box->isEnabled()) {
                s->skip = true;
                --refusals_;
                Record({label, WindowName(window), kase, {}, "not here: " + refusal.box + " takes no typing"});
                return true;
            }
            s->held = HeldBy(window);
            refusal.state(*form);
            Type(ClickOn(box));
            return true;
        },
        0);
    Then(
        "the box has the focus",
        [this, window, refusal, s] {
            if (s->skip) return true;
            const QWidget* box = window ? Shown(window)->findChild<QWidget*>(refusal.box) : nullptr;
            return Typed() && QApplication::focusWidget() == box;
        },
        2000);
    Then(
        "Enter",
        [this, s] {
            if (s->skip) return true;
            s->notes << "Enter in " + ControlName(QApplication::focusWidget());
            Type({"key", "Return"});
            return true;
        },
        0);
    Then(
        "the refusal is up",
        [this, cameUp, s] {
            if (s->skip) return true;
            s->refusal = cameUp();
            return Typed() && s->refusal;
        },
        3000, [record, s] {
            s->skip = true;
            QStringList up;
            for (QWidget* w : ShownWindows())
                if (!Contains(s->before, w)) up << WindowName(w);
            record({"no refusal came up"}, s->notes.join("; ") + (up.isEmpty() ? "" : "; came up: " + up.join(", ")));
        });
    Then(
        "Return and a key",
        [this, window, refusal, s] {
            if (s->skip) return true;
            s->text = MessageText(s->refusal);
            Census().Watch({kAfterRefusal, kInNext});
            // The key waits for the window below while the refusal goes; a click made right after it, into a box the
            // refusal does not cover, waits behind it. Typed while the program is busy, all of it is there at once as
            // the refusal goes.
            QStringList typing{"key", "--delay", "1", "Return", kAfterRefusalName};
            QWidget* next = nullptr;
            if (!refusal.focus.isEmpty() && window)
                for (const QPointer<QWidget>& box : Boxes(window))
                    if (box && box->objectName() != refusal.focus && !OnScreen(s->refusal).intersects(OnScreen(box))) {
                        next = box;
                        break;
                    }
            if (next) {
                s->next = next->objectName();
                typing << ClickOn(next) << "key" << kInNextName;
            }
            Type(typing);
            s->clock.start();
            if (next) BusyUntilTyped(s->notes);
            return true;
        },
        0);
    Then(
        "the key has come",
        [this, s] {
            // A while for the refusal to come again, if it does.
            return s->skip || (Typed() && Gone(s->refusal) && Census().Last(kAfterRefusal) &&
                               (s->next.isEmpty() || Census().Last(kInNext)) && s->clock.elapsed() > 400);
        },
        2000);
    Then(
        "check",
        [this, window, refusal, record, cameUp, s] {
            if (s->skip) return true;
            QStringList faults;
            if (!s->text.contains(refusal.text)) faults << "the refusal said: " + s->text;
            if (!Gone(s->refusal)) faults << "Return left the refusal up";
            QWidget* again = Gone(s->refusal) ? cameUp() : nullptr;
            if (again) faults << "the refusal came again: " + MessageText(again);
            const KeyCensus::Key* key = Census().Last(kAfterRefusal);
            QString to = key ? key->windowName + "." + key->control : QString("lost");
            if (!key)
                faults << "the key was lost";
            else if (key->window != window)
                faults << "the key went to " + to;
            else if (!ModelOf(key->widget))
                faults << "the key went to " + key->control + ", no box";
            else if (!refusal.focus.isEmpty() && key->control != refusal.focus)
                faults << "the key went to " + key->control + ", not to " + refusal.focus;
            s->notes << "refusal: " + s->text << "key: " + to;
            if (!s->next.isEmpty()) {
                const KeyCensus::Key* next = Census().Last(kInNext);
                const QString nextTo = next ? next->windowName + "." + next->control : QString("lost");
                if (!next || next->window != window || next->control != s->next)
                    faults << "the key after the click into " + s->next + " went to " + nextTo;
                s->notes << "a click into " + s->next + " and a key, the program busy: " + nextTo;
            } else if (!refusal.focus.isEmpty()) {
                s->notes << "no box the refusal leaves uncovered to click into";
            }
            record(faults, s->notes.join("; "));
            s->clock.invalidate();
            return true;
        },
        0);
    Then("what came up has gone", [s] { return CameUpGone(s->before, s->clock); }, 3000);
    Then(
        "its boxes as they were",
        [window, s] {
            PutBack(window, s->held);
            return true;
        },
        0);
}

} // namespace strovel::test
