// The refusal rounds of the window sweep: in the states of its refusal search, one after another, each box given a
// value left by Tab, then the window's default button pressed by Enter (a window without one: its OK clicked). A
// refusal comes once; Return closes it with a correction typed at once, which goes to the box the refusal gave the
// focus back to and makes there what it makes by the box's rules. A message on leaving a box that lets it be left,
// and messages after which the window closes, are noted as what they are. The state the window takes (it closes)
// ends a series; the window is opened again for the next.

#include "box_text.h"
#include "platform/controls/button_controls.h"
#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "support/x11_windows.h"
#include "sweep_boxes.h"
#include "window_sweep_cycle.h"

#include <QApplication>

namespace strovel::test {

namespace {

// The key typed at once after the Return that closes a refusal.
constexpr int kAfterRefusal = Qt::Key_9;
const QString kAfterRefusalName = QStringLiteral("9");
// The key typed after Tab or Enter: it acts nowhere, and once it has come what they did has been done.
constexpr int kSentinel = Qt::Key_F8;
const QString kSentinelName = QStringLiteral("F8");
// The message box that came up since `before`.
QWidget* MessageSince(const std::vector<QPointer<QWidget>>& before) {
    for (QWidget* w : ShownWindows())
        if (!Contains(before, w) && IsMessageBox(w)) return w;
    return nullptr;
}

// The button that takes what the window holds: its default button, pressed by Enter; a window without one, its OK,
// pressed by a click.
QWidget* ButtonOf(QWidget* window, bool& byEnter) {
    controls::Form* form = FormOf(window);
    if (!form || form->IsMessageBox()) return nullptr;
    const controls::Control* button = form->DefaultButton();
    byEnter = button != nullptr;
    if (!button) button = form->FindByObjectName(QStringLiteral("btnOK"));
    return button && button->CanFocus() ? Shown(window)->findChild<QWidget*>(button->objectName()) : nullptr;
}

} // namespace

void WindowSweep::EnqueueRefusals(const std::shared_ptr<Cycle>& c) {
    Then(
        "its refusals",
        [this, c] {
            QWidget* window = c->top;
            bool byEnter = true;
            if (!window || !window->isVisible() || !ButtonOf(window, byEnter)) {
                // Nothing to search: what a next round would open is not searched again.
                searches_.erase(c->opening.name);
                return true;
            }
            std::shared_ptr<RefusalSearch>& search = searches_[c->opening.name];
            if (!search) search = std::make_shared<RefusalSearch>(c->opening.seeds);
            search->Begin(Boxes(window));
            Probe(window, c->label, search, std::make_shared<Held>(HeldBy(window)));
            return true;
        },
        0);
}

void WindowSweep::Probe(const QPointer<QWidget>& window, const QString& label,
                        const std::shared_ptr<RefusalSearch>& search, const std::shared_ptr<Held>& opened) {
    struct State {
        bool skip = false;
        // The window is still up in a state it refused (or in which Enter did nothing): the next state follows.
        bool again = false;
        std::vector<QPointer<QWidget>> before;
        // The box Tab leaves (none: Enter is pressed), the box the key is pressed in, and what is pressed.
        QPointer<QWidget> leaving;
        QPointer<QWidget> box;
        // The box left by the key or click, which its value is checked as: where a message on leaving it lets it be
        // left (it set the value right), the focus goes on.
        QPointer<QWidget> from;
        QString press;
        QPointer<QWidget> pressedIn;
        // The button the state is pressed with by a click (none: the window's own).
        QString button;
        QPointer<QWidget> refusal;
        QString series;
        QString windowName;
        QString text;
        // A message that came after the Return that closed the first.
        QString after;
        QStringList notes;
        QElapsedTimer clock;
        // A click into the box was typed, a key that acts nowhere after it.
        bool clicked = false;
    };
    auto s = std::make_shared<State>();
    Then(
        "a state",
        [this, window, search, opened, s] {
            controls::Form* form = window ? FormOf(window) : nullptr;
            if (!form || !window->isVisible() || search->Done()) {
                s->skip = true;
                return true;
            }
            for (QWidget* w : ShownWindows())
                s->before.emplace_back(w);
            s->series = search->Now();
            s->button = search->Button();
            s->windowName = WindowName(window);
            if (!search->Apply(*form, *opened)) {
                search->Next();
                s->skip = s->again = true;
                return true;
            }
            // Each box of the series left by Tab in turn, then Enter from a box (a button that has the focus would
            // take it itself).
            const std::vector<QPointer<QWidget>> boxes = Boxes(window);
            s->leaving = search->ToLeave(boxes);
            QWidget* focus = QApplication::focusWidget();
            // The box a click into another leaves.
            s->from = Contains(boxes, focus) ? focus : nullptr;
            s->box = s->leaving ? s->leaving.data() : Contains(boxes, focus) ? focus
                                                   : boxes.empty()         ? nullptr
                                                                           : boxes.front().data();
            if (s->box && s->box != focus) {
                Census().Watch({kSentinel});
                s->clicked = true;
                Type(ClickOn(s->box) + QStringList{"key", kSentinelName});
            }
            return true;
        },
        0);
    // The click leaves the box that had the focus: its value is checked then, and may be refused. Once the key after
    // the click has come, the program has done with the click.
    Then(
        "a box has the focus",
        [this, s] {
            if (s->skip || !s->clicked) return true;
            // The key has come first, so that it is not taken for the one after Tab or Enter.
            if (!Typed() || !Census().Last(kSentinel)) return false;
            if (QApplication::focusWidget() != s->box && !MessageSince(s->before))
                s->notes << "the focus stayed on " + ControlName(QApplication::focusWidget());
            return true;
        },
        kStallMs, [s] { s->notes << "the click and the key after it did not come"; });
    Then(
        "Tab or Enter",
        [this, window, search, s] {
            if (s->skip) return true;
            if (MessageSince(s->before)) {
                s->press = "a click into " + ControlName(s->box) + " out of " + ControlName(s->from);
                s->leaving = nullptr;
                return true;
            }
            s->from = s->leaving;
            // A key that acts nowhere follows: once it has come, what was done before it has been done.
            Census().Watch({kSentinel});
            bool byEnter = true;
            QWidget* button = ButtonOf(window, byEnter);
            if (!s->button.isEmpty()) {
                button = Shown(window)->findChild<QWidget*>(s->button);
                byEnter = false;
            }
            s->pressedIn = QApplication::focusWidget();
            if (!s->leaving) search->Pressed();
            if (s->leaving || byEnter || !button) {
                s->press = (s->leaving ? "Tab out of " : "Enter in ") + ControlName(QApplication::focusWidget());
                Type({"key", s->leaving ? "Tab" : "Return", kSentinelName});
            } else {
                s->press = "a click on " + ControlName(button) + " from " + ControlName(QApplication::focusWidget());
                Type(ClickOn(button) + QStringList{"key", kSentinelName});
            }
            return true;
        },
        0);
    Then(
        "what it did",
        [this, window, s] {
            return s->skip || (Typed() && (Census().Last(kSentinel) || Gone(window) || MessageSince(s->before)));
        },
        kStallMs);
    Then(
        "the outcome",
        [this, window, search, s] {
            if (s->skip) return true;
            s->refusal = MessageSince(s->before);
            if (s->refusal) return true;
            bool cameUp = Gone(window);
            for (QWidget* w : ShownWindows())
                cameUp = cameUp || !Contains(s->before, w);
            // Left by Tab without a word: the next box. Enter that did nothing the sweep sees, or the window took the
            // state (or opened another): the series ends.
            s->skip = true;
            if (s->leaving && !cameUp) {
                s->again = true;
                return true;
            }
            search->Next();
            s->again = !cameUp;
            return true;
        },
        0);
    Then(
        "Return and a key",
        [this, s] {
            if (s->skip) return true;
            s->text = MessageText(s->refusal);
            Census().Watch({kAfterRefusal});
            Type({"key", "--delay", "1", "Return", kAfterRefusalName});
            return true;
        },
        0);
    Then(
        "the key has come",
        [this, window, s] {
            if (s->skip) return true;
            // The key has come, or another message took it, or the window went.
            QWidget* other = MessageSince(s->before);
            return Typed() && Gone(s->refusal) &&
                   (Census().Last(kAfterRefusal) || Gone(window) || (other && other != s->refusal));
        },
        kStallMs);
    Then(
        "what came after",
        [s] {
            if (s->skip) return true;
            if (QWidget* other = MessageSince(s->before); other && other != s->refusal)
                s->after = MessageText(other);
            return true;
        },
        0);
    // A message after the Return goes as by its Cancel; the window may go on and close then, which it has done once a
    // key that acts nowhere has come after.
    Then("what came up has gone", [s] { return s->skip || CameUpGone(s->before, s->clock); }, kStallMs);
    Then(
        "what it did then",
        [this, s] {
            if (s->skip || s->after.isEmpty()) return true;
            Census().Watch({kSentinel});
            Type({"key", kSentinelName});
            return true;
        },
        0);
    Then(
        "done", [this, window, s] { return s->skip || s->after.isEmpty() || Census().Last(kSentinel) || Gone(window); },
        kStallMs);
    Then(
        "check",
        [this, window, label, search, s] {
            if (s->skip) return true;
            s->again = true;
            // Messages after which the window goes (it set values right and went on, or gave up) are no refusal: the
            // window took the state.
            if (Gone(window)) {
                Record({label, s->windowName, s->press + " (" + s->series + ")", {},
                        "it said: " + s->text + (s->after.isEmpty() ? "" : ", then: " + s->after) +
                            "; then it closed"});
                search->Next();
                s->again = false;
                return true;
            }
            // A message on leaving a box that lets the box be left (it set the value right) is no refusal: the focus
            // goes on where Tab or the click sent it, and so does the search.
            const KeyCensus::Key* key = Census().Last(kAfterRefusal);
            if (s->from && key && key->window == window && key->widget != s->from && s->after.isEmpty()) {
                Record({label, s->windowName, s->press + " (" + s->series + ")", {},
                        "it said: " + s->text + "; the box was left, the key went to " + key->control});
                return true;
            }
            QStringList faults;
            if (!s->after.isEmpty()) {
                // Another message came as the first was closed (one for each box the state holds wrong, each
                // setting its value right): what follows is not the refusal's. The series goes on from the next state.
                Record({label, s->windowName, s->press + " (" + s->series + ")", {},
                        "it said: " + s->text + ", then: " + s->after + " (closed as by its Cancel)"});
                search->Refused(s->text, QString());
                return true;
            }
            const QString to = key ? key->windowName + "." + key->control : QString("lost");
            // The focus goes back to the box refused; in a window without boxes, to where the key was pressed (a list
            // window's Edit: to its list).
            const bool boxes = !Boxes(window).empty();
            QWidget* box = key && key->window == window && ModelOf(key->widget) ? key->widget.data() : nullptr;
            if (!key)
                faults << "the key was lost";
            else if (key->window != window)
                faults << "the key went to " + to;
            else if (boxes && !box)
                faults << "the key went to " + key->control + ", no box";
            else if (!boxes && key->widget != FocusAfterEdit(s->pressedIn))
                faults << "the key went to " + key->control + ", not to " + ControlName(FocusAfterEdit(s->pressedIn));
            // The correction is in the box, as its rules make it of what the box held as it came.
            if (const std::optional<BoxState> held = box ? Census().Before(box) : std::nullopt) {
                const QString wants = AfterTyping(box, *held, kAfterRefusalName);
                if (TextOf(box) != wants)
                    faults << ControlName(box) + " holds '" + TextOf(box) + "', typing " + kAfterRefusalName +
                                  " into '" + held->text + "' makes '" + wants + "'";
            }
            const bool found = search->Refused(s->text, box ? box->objectName() : ControlName(s->pressedIn));
            if (found) ++refusals_;
            if (found || !faults.isEmpty())
                Record({label, s->windowName, s->press + " into its refusal (" + s->series + "), Return and a key at once",
                        faults, "refusal: " + s->text + "; key: " + to});
            return true;
        },
        0);
    Then(
        "the next state",
        [this, window, label, search, opened, s] {
            // While the window refuses, its next state; once it has taken one, it is opened again for the next.
            if (s->again && window && window->isVisible()) Probe(window, label, search, opened);
            return true;
        },
        0);
}

} // namespace strovel::test
