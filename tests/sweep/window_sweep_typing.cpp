// The typing rounds of the window sweep: keys typed into a box and a click into another in one go, at once, a
// millisecond or a few apart and while the program is busy, each key in the box it was typed into and each box
// holding what the keys make there.

#include "box_text.h"
#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "support/x11_windows.h"
#include "sweep_boxes.h"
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
// The delays between the keys of the cases, each for the next pair of boxes in tab order.
const int kDelays[] = {0, 1, 5};

std::vector<int> KeysOf(const QString& text) {
    std::vector<int> keys;
    for (const QChar c : text)
        keys.push_back(c.unicode());
    return keys;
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
            Census().Arrivals().Restart();
            Type(ClickOn(first));
            return true;
        },
        0);
    Then(
        "it has the focus",
        [this, first, s] {
            // The click has reached the program (the box may have had the focus before it).
            if (s->skip || !Typed() || Census().Arrivals().Releases() == 0 || QApplication::focusWidget() != first)
                return s->skip;
            s->clicked = StateOf(first);
            return true;
        },
        kStallMs, [record, s] {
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
    Then("typed", [this] { return Typed(); }, kStallMs, [s] { s->notes << "xdotool did not end"; });
    Then(
        "the keys have come",
        [this, s] { return s->skip || Census().Last(kSecondKeys.back().unicode()); }, kStallMs);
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
    Then("what came up has gone", [s] { return CameUpGone(s->before, s->clock); }, kStallMs);
}

} // namespace strovel::test
