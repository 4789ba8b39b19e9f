/*
 * Queues typing cases on a window sweep: keys and clicks go out as xdotool arguments, and what
 * arrives is compared with what the keys should make, in the boxes, in the project database and in
 * the commands the unit emulator logged. Each case function only adds steps with Then and returns;
 * the steps run later and pass what they learn to one another through a state they share. A step
 * that acts returns true at once, while a waiting step returns its condition and has kStallMs to
 * meet it. The checks run after a stalled wait too, so they test the outcome again. SeedsByOpening
 * stands apart: it supplies box contents that a window's OK is to refuse.
 */
#include "typing_cases.h"

#include "box_text.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "platform/controls/form.h"
#include "platform/codepage.h"
#include "platform/controls/text_controls.h"
#include "support/unit_emulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace strovel::test {

namespace {

// The key code Qt gives a typed character (a letter's is its capital's).
int KeyCode(QChar c) {
    // Qt's key codes for letters and digits equal the character codes of the capital and the
    // digit: 'a' gives 0x41, which is Qt::Key_A, and '4' gives 0x34, Qt::Key_4.
    return c.toUpper().unicode();
}

// Sets the text through the control's model, with no key typed, so the key census is not touched.
// A name the form does not have, or a control of another kind, is passed over silently.
void SetBox(controls::Form& form, const QString& name, const QString& text) {
    if (controls::Control* c = form.FindByObjectName(name))
        if (c->kind() == controls::Kind::TextBox || c->kind() == controls::Kind::MaskEdBox)
            static_cast<controls::TextBox*>(c)->SetText(text);
}

// A state of boxes, set through their models.
std::function<void(controls::Form&)> Boxes(std::vector<std::pair<QString, QString>> texts) {
    // The texts are captured by value because the function returned is called long after the
    // argument has gone. They are set in the order given.
    return [texts](controls::Form& form) {
        for (const auto& [name, text] : texts)
            SetBox(form, name, text);
    };
}

// Takes a null window, as a QPointer gives once its window is destroyed, and returns null for it.
// The search starts at the widget the window shows, so a child window's form is searched and not
// its frame.
QWidget* ControlIn(QWidget* window, const QString& name) {
    return window ? Shown(window)->findChild<QWidget*>(name) : nullptr;
}

// Where each typed key went, where it went wrong: "4 to frmMDI.panUser". The box by its window's and its own name
// (it may have gone since, with its window).
QStringList Misplaced(const KeyCensus& census, const QString& typed, const QString& window, const QString& box) {
    // The census is asked for the last press of each key code, so the characters in `typed` must
    // differ from one another: in "44" both would be judged by the same press.
    QStringList wrong;
    for (const QChar c : typed) {
        const KeyCensus::Key* k = census.Last(KeyCode(c));
        if (!k)
            wrong << QString(c) + " lost";
        else if (k->windowName != window || k->control != box)
            wrong << QString(c) + " to " + k->windowName + "." + k->control;
    }
    return wrong;
}

} // namespace

// The map's key is what opens the window: a form's name, a menu item or a toolbar button. Each
// state has a label, a function that fills the form and, where given, the name of the button to
// press.
std::map<QString, std::vector<RefusalState>> SeedsByOpening() {
    // Project Information's owner box, once Change and a login with the right permission have opened it, holds a
    // user that is none; its OK takes it.
    const auto ownerOpened = [](controls::Form& form) {
        // The box is unlocked and enabled here directly, since the state is set without going
        // through Change and the login.
        if (controls::Control* c = form.FindByObjectName(QStringLiteral("txtOwner")); c && c->kind() == controls::Kind::TextBox) {
            auto* owner = static_cast<controls::TextBox*>(c);
            owner->SetLocked(false);
            owner->SetEnabled(true);
            owner->SetText(QStringLiteral("NOBODY"));
        }
    };
    // Report Interface's Print (its default button on the Printer page is Printer..., which sets the printer up).
    const std::vector<RefusalState> noCopies = {{"no copies", Boxes({{"txtCopies", "0"}}), QStringLiteral("btnOK_1")}};
    // The Reports menu item and the toolbar button share one state, as both lead to the same Print
    // button and copies box.
    return {
        // The event editor refuses a take that is both WILD (no sound roll) and MOS (no camera sound).
        {"frmEventDetail", {{"WILD and MOS", Boxes({{"txtField_12", "WILD"}, {"txtField_9", "MOS"}})}}},
        {"mnuProjectInformation", {{"a new owner who is no user", ownerOpened, QStringLiteral("btnOK")}}},
        {"mnuFileReports", noCopies},
        {"toolbar Reports", noCopies},
    };
}

// Tests that keys still on their way when OK is clicked reach the stored event. The steps keep
// `sweep` by reference, so it must outlive them; label and text are copied.
void CommentsThenOK(WindowSweep& sweep, QWidget* window, const QString& label, const KeyedText& text) {
    struct State {
        QPointer<QWidget> window, comments, ok;
        bool found = false;
        QString event;
        QString wants;
    };
    // The steps own the state together, so it lives until the last of them is dropped. The
    // QPointers in it turn null when their widgets are destroyed.
    auto s = std::make_shared<State>();
    s->window = window;
    s->comments = ControlIn(window, "txtField_13");
    s->ok = ControlIn(window, "btnOK");
    // Remembered now, because the pointers are expected to turn null once OK closes the window;
    // later steps could not tell that from a box that was never there.
    s->found = s->comments && s->ok;
    const QString kase = "'" + text.text + "' typed into Comments and a click on OK at once";
    sweep.Then(
        "Comments emptied and clicked",
        [&sweep, s] {
            if (!s->found) return true;
            controls::Form* form = FormOf(s->window);
            // Emptied first, so that what is stored at the end comes from the typed keys alone.
            if (form) SetBox(*form, "txtField_13", QString());
            // The event's number is read while the window is open; the check looks its row up
            // after the window has closed.
            s->event = TextOf(ControlIn(s->window, "txtField_0"));
            sweep.Type(ClickOn(s->comments));
            return true;
        },
        0);
    // Keys go to whichever widget has the focus, so nothing is typed until the click has been sent
    // and has taken effect.
    sweep.Then(
        "Comments has the focus",
        [&sweep, s] { return !s->found || (sweep.Typed() && QApplication::focusWidget() == s->comments); }, kStallMs);
    sweep.Then(
        "type, click OK",
        [&sweep, s, text] {
            if (!s->found) return true;
            // What the keys should make is worked out from the box as it stands just before them,
            // so this must come ahead of Type.
            s->wants = AfterTyping(s->comments, StateOf(s->comments), text.text);
            // The watch starts before the keys are sent, or the first of them could be missed.
            sweep.Census().Watch(PlainKeys(text.keys));
            // Keys and click are one xdotool command line with no delay between keys, so the click
            // follows the last key without waiting for the program to take it.
            sweep.Type(QStringList{"key", "--delay", "0"} + text.keys + ClickOn(s->ok));
            return true;
        },
        0);
    sweep.Then("it closed", [&sweep, s] { return !s->found || (sweep.Typed() && Gone(s->window)); }, kStallMs);
    sweep.Then(
        "check",
        [&sweep, s, label, kase] {
            // A missing box or button is recorded here as a fault; the steps before it only let
            // the case pass on.
            QStringList faults;
            if (!s->found) {
                sweep.Record({label, "frmEventDetail", kase, {"no Comments box or OK button"}, QString()});
                return true;
            }
            if (!Gone(s->window)) faults << "it did not close";
            // This text stays if the event has no row, and a failed read puts its error here
            // instead. Either way it differs from the expected text and is reported, and the sweep
            // goes on.
            QString stored = "(no event)";
            try {
                dao::Recordset rs = gdbProject.OpenRecordset(
                    "SELECT [Comments] FROM [Events] WHERE [Event Number] = ?", dao::dbOpenSnapshot, 0, {s->event});
                if (!rs.Eof()) stored = rs["Comments"].toString();
            } catch (const std::exception& e) {
                stored = QString("(not read: ") + e.what() + ")";
            }
            if (stored != s->wants) faults << "stored '" + stored + "', the keys make '" + s->wants + "'";
            sweep.Record({label, "frmEventDetail", kase, faults,
                          "event " + s->event + ", stored '" + stored + "'; keys: " + sweep.Census().Summary()});
            return true;
        },
        0);
}

// Tests that text typed quickly into the box reaches the unit as well as the box. For a window
// whose form is not frmProdSingle, or that lacks the box, no step is queued and nothing is
// recorded.
void DescriptionToTheUnit(WindowSweep& sweep, QWidget* window, const QString& label, UnitEmulator& unit,
                          const KeyedText& text) {
    struct State {
        QPointer<QWidget> box;
        QString held, wants;
        QByteArray atUnit;
    };
    auto s = std::make_shared<State>();
    s->box = FormOf(window) && FormOf(window)->Name() == QLatin1String("frmProdSingle") ? ControlIn(window, "txtField_9")
                                                                                         : nullptr;
    if (!s->box) return;
    const QString kase = "'" + text.text + "' typed into Scene Description at once, and what the unit got";
    // The text the unit last got in the Encoder's window 23.
    const auto window23 = [&unit] {
        // Goes through the whole command log, so a later text replaces an earlier one. The first
        // data byte is the window's number and the rest its text: the bytes 23, 'A', 'B' give
        // "AB". Without such a command the result is empty.
        QByteArray last;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.cmd == 0x28 && !c.data.isEmpty() && c.data[0] == 23) last = c.data.mid(1);
        return last;
    };
    sweep.Then(
        "Scene Description emptied and clicked",
        [&sweep, s] {
            if (!s->box) return true;
            // Kept so that the check can put the box's own text back.
            s->held = TextOf(s->box);
            if (controls::TextBox* model = ModelOf(s->box)) model->SetText(QString());
            sweep.Type(ClickOn(s->box));
            return true;
        },
        0);
    sweep.Then(
        "it has the focus", [&sweep, s] { return !s->box || (sweep.Typed() && QApplication::focusWidget() == s->box); },
        kStallMs);
    sweep.Then(
        "type",
        [&sweep, &unit, s, text] {
            if (!s->box) return true;
            s->wants = AfterTyping(s->box, StateOf(s->box), text.text);
            // The unit is expected to get the first 40 characters in capitals, in the code page's
            // bytes: "take one" becomes "TAKE ONE", and a text of 45 characters loses its last
            // five.
            s->atUnit = codepage::Encode(s->wants.left(40).toUpper());
            // Drops what was logged before the typing, such as anything sent when the box was
            // emptied, so that only texts sent from here on count.
            unit.clearCommands();
            sweep.Census().Watch(PlainKeys(text.keys));
            sweep.Type(QStringList{"key", "--delay", "0"} + text.keys);
            return true;
        },
        0);
    // The box holds the text and the unit has it; else what they hold once that stalled.
    sweep.Then(
        "the unit has it",
        [&sweep, s, window23] { return !s->box || (sweep.Typed() && TextOf(s->box) == s->wants && window23() == s->atUnit); },
        kStallMs);
    sweep.Then(
        "check",
        [&sweep, s, label, kase, window23] {
            if (!s->box) return true;
            QStringList faults;
            const QString holds = TextOf(s->box);
            const QByteArray got = window23();
            if (holds != s->wants) faults << "the box holds '" + holds + "', the keys make '" + s->wants + "'";
            // The bytes are compared and shown in hex beside the text, so a difference that does
            // not show in the decoded text can still be read.
            if (got != s->atUnit)
                faults << "the unit's window 23 got '" + codepage::Decode(got) + "' (" + got.toHex(' ') + "), not '" +
                              codepage::Decode(s->atUnit) + "' (" + s->atUnit.toHex(' ') + ")";
            sweep.Record({label, "frmProdSingle", kase, faults,
                          "box '" + holds + "', window 23 '" + codepage::Decode(got) + "'; keys: " +
                              sweep.Census().Summary()});
            // Put back only after the record is made, which quotes what the typing left in the
            // box.
            if (controls::TextBox* model = ModelOf(s->box)) model->SetText(s->held);
            return true;
        },
        0);
}

// Tests that input given while the configuration is being sent is kept and lands in the right
// boxes. The second half, from "Apply again", builds on the first: it expects the 45 and 6 typed
// there to be stored and sent.
void TypedWhileApplySends(WindowSweep& sweep, QWidget* window, const QString& label, UnitEmulator& unit) {
    struct State {
        QPointer<QWidget> window, apply, shuttle, dropout;
        QString shuttleBefore, dropoutBefore;
        QElapsedTimer clock;
        std::vector<QPointer<QWidget>> before, seen;
        QStringList cameUp;
    };
    auto s = std::make_shared<State>();
    s->window = window;
    const QString kase = "Apply, then while it sends a click into Shuttle Window and 45, a click into Dropout Delay and 6";
    sweep.Then(
        "the Film page",
        [s] {
            // Null when the window's form is another one. The case then runs on to the first
            // check, which records that the boxes are not shown.
            auto* editor = dynamic_cast<frmConfigDetail*>(FormOf(s->window));
            if (!editor) return true;
            // The page is found by its caption, so its place among the tabs does not matter.
            for (int p = 0; p < editor->SSTab1(0).Tabs(); ++p)
                if (editor->SSTab1(0).TabCaption(p) == QLatin1String("Film")) editor->SSTab1(0).SetTab(p);
            return true;
        },
        0);
    sweep.Then(
        "its boxes are shown",
        [s] {
            // Looked up afresh at each poll until all three are there and both boxes are visible.
            // Being found is not enough, as a box on a page that is not in front exists but cannot
            // be clicked.
            s->apply = ControlIn(s->window, "btnApply");
            s->shuttle = ControlIn(s->window, "txtShuttleWindow");
            s->dropout = ControlIn(s->window, "txtDropoutDelay");
            return s->apply && s->shuttle && s->dropout && s->shuttle->isVisible() && s->dropout->isVisible();
        },
        kStallMs);
    sweep.Then(
        "Apply, click, type, click, type",
        [&sweep, s] {
            if (!s->apply || !s->shuttle || !s->dropout || !s->shuttle->isVisible()) return true;
            s->shuttleBefore = TextOf(s->shuttle);
            s->dropoutBefore = TextOf(s->dropout);
            // Noted before Apply, so that windows coming up during the sending can be told from
            // those already open.
            for (QWidget* w : ShownWindows())
                s->before.emplace_back(w);
            sweep.Census().Watch({Qt::Key_4, Qt::Key_5, Qt::Key_6});
            // One xdotool chain, so the input does not wait for the program. `--args 1` ends the
            // first `type` after "45"; without it "sleep" and what follows would be typed as text.
            // The last `type` has nothing after it and needs no such limit.
            sweep.Type(ClickOn(s->apply) + QStringList{"sleep", "0.3"} + ClickOn(s->shuttle) +
                       QStringList{"type", "--delay", "30", "--args", "1", "45", "sleep", "0.3"} + ClickOn(s->dropout) +
                       QStringList{"type", "6"});
            s->clock.start();
            return true;
        },
        0);
    // The keys come once the sending has ended.
    sweep.Then(
        "the keys have come",
        [&sweep, s] {
            // Each poll also notes windows that have come up since Apply, each once, so the record
            // can name what may have taken the keys.
            for (QWidget* w : ShownWindows())
                if (!Contains(s->before, w) && !Contains(s->seen, w)) {
                    s->seen.emplace_back(w);
                    s->cameUp << WindowName(w) + (IsMessageBox(w) ? " (" + MessageText(w) + ")" : QString());
                }
            // The 6 is typed last, so its arrival means the earlier keys have had their turn. It
            // ends the wait wherever it went; the check judges the place.
            return !s->apply || !s->shuttle || !s->dropout || !s->shuttle->isVisible() ||
                   (sweep.Typed() && sweep.Census().Last(Qt::Key_6));
        },
        kStallMs);
    sweep.Then(
        "check",
        [&sweep, s, label, kase] {
            if (!s->shuttle || !s->dropout || !s->shuttle->isVisible()) {
                sweep.Record({label, "frmConfigDetail", kase, {"the Film page's boxes are not shown"}, QString()});
                return true;
            }
            QStringList faults;
            // Where the keys went and what the boxes hold are checked separately: a key may reach
            // its box and still not give the right text.
            const QStringList shuttle = Misplaced(sweep.Census(), "45", "frmConfigDetail", "txtShuttleWindow");
            const QStringList dropout = Misplaced(sweep.Census(), "6", "frmConfigDetail", "txtDropoutDelay");
            if (!shuttle.isEmpty()) faults << "typed into Shuttle Window: " + shuttle.join(", ");
            if (!dropout.isEmpty()) faults << "typed into Dropout Delay: " + dropout.join(", ");
            // The boxes were not emptied beforehand, so an old value must have been replaced by
            // the typing: 30 has to become 45, not 3045.
            if (TextOf(s->shuttle) != QLatin1String("45")) faults << "Shuttle Window holds " + TextOf(s->shuttle);
            if (TextOf(s->dropout) != QLatin1String("6")) faults << "Dropout Delay holds " + TextOf(s->dropout);
            sweep.Record({label, "frmConfigDetail", kase, faults,
                          QStringLiteral("Shuttle Window '%1' > '%2', Dropout Delay '%3' > '%4', in %5 ms; keys: %6")
                              .arg(s->shuttleBefore, TextOf(s->shuttle), s->dropoutBefore, TextOf(s->dropout))
                              .arg(s->clock.elapsed())
                              .arg(sweep.Census().Summary()) +
                              (s->cameUp.isEmpty() ? QString() : "; came up: " + s->cameUp.join(", "))});
            return true;
        },
        0);
    // Apply again: the project stores what the boxes hold and the unit gets it.
    const auto stored = [] {
        // Gives the two values in the query's order, nothing if there is no row, or a single error
        // text; only "45", "6" passes. The recordset is opened anew at each call, so a polling
        // step sees what Apply has just written.
        QStringList values;
        try {
            dao::Recordset rs = gdbProject.OpenRecordset("SELECT [KK Shuttle Window], [KK Dropout Delay] FROM [Configuration]",
                                                        dao::dbOpenSnapshot);
            if (!rs.Eof()) values << rs["KK Shuttle Window"].toString() << rs["KK Dropout Delay"].toString();
        } catch (const std::exception& e) {
            values << QString("(not read: ") + e.what() + ")";
        }
        return values;
    };
    // The value the unit last got by a command (none: it got none).
    const auto sent = [&unit](uint8_t cmd) {
        // The last matching command with exactly one data byte counts. The cast keeps high bytes
        // positive (0xC8 is 200, not -56), so -1 can only mean that none came.
        int value = -1;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.cmd == cmd && c.data.size() == 1) value = uint8_t(c.data[0]);
        return value;
    };
    sweep.Then(
        "Apply again",
        [&sweep, &unit, s] {
            if (!s->apply || !s->shuttle || !s->shuttle->isVisible()) return true;
            // Forgets what the first Apply sent, so that the values found afterwards come from
            // this one.
            unit.clearCommands();
            sweep.Type(ClickOn(s->apply));
            return true;
        },
        0);
    sweep.Then(
        "stored and sent",
        [&sweep, s, stored, sent] {
            // Storing and sending are both awaited, in whichever order they happen: 0x4E must have
            // carried 45 and 0x54 must have carried 6.
            return !s->apply || !s->shuttle || !s->shuttle->isVisible() ||
                   (sweep.Typed() && stored() == QStringList{"45", "6"} && sent(0x4E) == 45 && sent(0x54) == 6);
        },
        kStallMs);
    sweep.Then(
        "what the project and the unit have",
        [&sweep, s, label, stored, sent] {
            if (!s->apply || !s->shuttle || !s->shuttle->isVisible()) return true;
            QStringList faults;
            // Read once, so that the fault and the record quote the same values.
            const QStringList values = stored();
            if (values != QStringList{"45", "6"})
                faults << "the project stored Shuttle Window and Dropout Delay as " + values.join(", ") + ", not 45, 6";
            if (sent(0x4E) != 45 || sent(0x54) != 6)
                faults << QStringLiteral("the unit got Shuttle Window %1 and Dropout Delay %2, not 45 and 6")
                              .arg(sent(0x4E))
                              .arg(sent(0x54));
            sweep.Record({label, "frmConfigDetail", "Apply again: what the project stored and the unit got", faults,
                          "stored " + values.join(", ") + QStringLiteral("; sent %1, %2").arg(sent(0x4E)).arg(sent(0x54))});
            return true;
        },
        0);
}

} // namespace strovel::test
