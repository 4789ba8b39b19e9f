// Typing through the desktop's input method (tests/on_x11.sh --ibus: an IBus daemon of the run's own) into the
// program's boxes as an operator does: over a box whose text is selected as it is entered (a click, Tab, Shift+Tab),
// with Chinese (libpinyin), Japanese (anthy), Korean (hangul) and IBus's French keyboard; committed letters into a box whose rules
// swallow them; and the daemon ended while typing, then started again. Each step reads the box as drawn, and where its
// text goes on, what the unit got.
#include "ibus_engine.h"
#include "database/dbfiles.h"
#include "platform/dao/dao.h"
#include "operator_steps.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <memory>

using namespace strovel;
using namespace strovel::test;
using namespace strovel::test::seen;

namespace {

const QString kProduction = QStringLiteral("frmProdSingle");
const QString kLabRoll = QStringLiteral("txtField_1");
const QString kCameraRoll = QStringLiteral("txtField_2");
const QString kEventDetail = QStringLiteral("frmEventDetail");
const QString kScene = QStringLiteral("txtField_4");
const QString kTake = QStringLiteral("txtField_5");
const QString kSceneDesc = QStringLiteral("txtField_8");
const QString kComments = QStringLiteral("txtField_13");

// The unit's character window `window`: the text it got last.
QByteArray UnitWindow(const UnitEmulator& unit, int window) {
    QByteArray text;
    for (const UnitEmulator::Command& c : unit.commands())
        if (c.cmd == 0x28 && !c.data.isEmpty() && uint8_t(c.data[0]) == window) text = c.data.mid(1);
    return text;
}

// How an engine is typed with: the keyboard layout, the keys and what they commit in a box that keeps capitals.
struct EngineCase {
    QString engine;
    QString layout;
    QStringList keys;
    QString committed;
    // Its toggle key, and a key and the preedit it shows once it is in its own mode (none: it starts there).
    QString toggle, probe, shown;
    // Milliseconds between keys: an engine of its own process (anthy's) falls behind on a busy machine and, far
    // behind, drops its reading; an operator types slower than 30 ms a key.
    int delay = 30;
};

// A way into a box of a window up, which enters it with its text selected.
struct Way {
    QString window;
    QString box;
    QString name;
    std::function<QString(Operator&)> enter;
};

// Return in Edit Event is its OK: the event's stored Comments are `expected`.
QString StoredOnOK(Operator& op, const QString& expected) {
    const QString event = op.OnGui([] { return Text(kEventDetail, "txtField_0"); });
    op.Xdotool({"key", "Return"});
    if (!op.WaitFor([] { return !Window(kEventDetail); }))
        return "Edit Event did not close; Comments holds '" + op.OnGui([] { return Text(kEventDetail, kComments); }) +
               "'";
    const QString stored = op.OnGui([event] {
        dao::Recordset rs = gdbProject.OpenRecordset("SELECT [Comments] FROM [Events] WHERE [Event Number] = ?",
                                                     dao::dbOpenSnapshot, 0, {event});
        return rs.Eof() ? QStringLiteral("(no event %1)").arg(event) : rs["Comments"].toString();
    });
    return stored == expected ? QString() : "stored '" + stored + "'";
}

// An engine that starts in its Latin mode is turned to its own mode by its toggle key (anthy: Ctrl+comma to its next
// mode, hangul: Shift+space), until `probe` typed into Lab Roll shows `shown`.
QString TurnEngine(Operator& op, InputMethodSent& sent, const QString& toggle, const QString& probe,
                   const QString& shown) {
    for (int turn = 0; turn < 6; ++turn) {
        op.OnGui([&] {
            sent.preedit.clear();
            SetText(kProduction, kLabRoll, QString());
        });
        op.Xdotool({"key", probe});
        op.WaitFor([&] { return !sent.preedit.isEmpty() || !Text(kProduction, kLabRoll).isEmpty(); });
        const QString seen = op.OnGui([&] { return sent.preedit; });
        if (!seen.isEmpty()) {
            // BackSpace empties the preedit (Escape would turn hangul back to its Latin mode).
            op.Xdotool({"key", "BackSpace"});
            op.WaitFor([&] { return sent.preedit.isEmpty(); });
        }
        op.OnGui([] { SetText(kProduction, kLabRoll, QString()); });
        if (seen == shown) return {};
        op.Xdotool({"key", toggle});
    }
    return QStringLiteral("the engine never showed %1 for %2").arg(shown, probe);
}

// For the life of `engine`, IBus types with the engine `name` on the keyboard layout `layout` (set first: the
// program is told of it by a key that an engine may take). False, with a failed step, where either could not be set.
bool TypeWith(Operator& op, const QString& layout, const QString& name, std::optional<IBusEngine>& engine) {
    if (!op.Layout(layout)) return false;
    engine.emplace(name);
    if (const QString missing = engine->Missing(); !missing.isEmpty()) {
        op.Try("IBus types with " + name, 1, [missing](int) { return missing; });
        return false;
    }
    return true;
}

} // namespace

// The first key typed through a composing input method into a box whose text is selected as it is entered is kept:
// its preedit replaces the selection and the engine converts the whole reading; what it commits is typed text under
// the box's rules (the Production window's roll boxes keep capitals), and it is what the unit gets and what is stored.
TEST_F(OperatorOnX11, DISABLED_TypedThroughIBusOverASelectedBoxTheFirstKeyIsKept) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    const auto sent = std::make_shared<InputMethodSent>();
    // The text each box of a way holds before it is entered.
    const std::map<QString, QString> held = {
        {kProduction + "." + kLabRoll, "X1"}, {kProduction + "." + kCameraRoll, "Y2"},
        {kEventDetail + "." + kSceneDesc, "X1"}, {kEventDetail + "." + kComments, "Y2"},
        {kEventDetail + "." + kScene, "S1"},     {kEventDetail + "." + kTake, "T2"}};
    // The window brought up (Production by its key, Edit Event from the event log's Edit) and its boxes filled.
    const auto up = [&](Operator& o, const QString& window) {
        if (window == kProduction) {
            o.Xdotool({"key", "ctrl+p"});
            if (!o.WaitFor([] { return InFront(kProduction); }))
                return QStringLiteral("the Production window is not in front");
        } else if (!o.OnGui([] { return InFront(kEventDetail); })) {
            o.Xdotool({"key", "ctrl+e"});
            if (!o.WaitFor([] { return InFront("frmEvents") && Control("frmEvents", "btnEdit"); }))
                return QStringLiteral("the event log is not in front");
            o.Xdotool(o.ClickInto("frmEvents", "btnEdit"));
            if (!o.WaitFor([] { return InFront(kEventDetail); })) return QStringLiteral("Edit Event did not come up");
        }
        o.OnGui([&] {
            for (const auto& [box, text] : held)
                if (box.startsWith(window + ".")) SetText(window, box.section('.', 1), text);
        });
        return QString();
    };
    // The keys that enter the box: it has the focus, its text selected.
    const auto into = [&](Operator& o, const QString& window, const QString& box, const QStringList& keys) {
        o.Xdotool(keys);
        const QString text = held.at(window + "." + box);
        if (o.WaitFor([&] { return Focus() == window + "." + box && Selected(window, box) == text; }))
            return QString();
        return "the box is not entered with its text selected (focus " + o.OnGui([] { return Focus(); }) + ")";
    };
    // A click into a box that has the focus already is no entry: the way starts from another.
    const auto from = [](Operator& o, const QString& window, const QString& box) {
        o.Xdotool(o.ClickInto(window, box));
        return o.WaitFor([&] { return Focus() == window + "." + box; }) ? QString()
                                                                        : QStringLiteral("no focus in ") + box;
    };
    const auto fromThen = [&](const QString& window, const QString& start, const QString& box,
                              std::function<QStringList(Operator&)> keys) {
        return [&, window, start, box, keys](Operator& o) {
            const QString clicked = from(o, window, start);
            return clicked.isEmpty() ? into(o, window, box, keys(o)) : clicked;
        };
    };
    const auto click = [](const QString& window, const QString& box) {
        return [window, box](Operator& o) { return o.ClickInto(window, box); };
    };
    const auto key = [](const QString& name) { return [name](Operator&) { return QStringList{"key", name}; }; };
    const Way ways[] = {
        {kProduction, kLabRoll, "a click into Lab Roll", fromThen(kProduction, kCameraRoll, kLabRoll,
                                                                   click(kProduction, kLabRoll))},
        {kProduction, kCameraRoll, "Tab from Lab Roll into Camera Roll",
         fromThen(kProduction, kLabRoll, kCameraRoll, key("Tab"))},
        {kProduction, kLabRoll, "Shift+Tab from Camera Roll into Lab Roll",
         fromThen(kProduction, kCameraRoll, kLabRoll, key("shift+Tab"))},
        {kEventDetail, kComments, "Edit Event: a click into Comments",
         fromThen(kEventDetail, kSceneDesc, kComments, click(kEventDetail, kComments))},
        {kEventDetail, kTake, "Edit Event: Tab from Scene into Take", fromThen(kEventDetail, kScene, kTake, key("Tab"))},
        // Clicked into twice (the caret at the click), then Ctrl+A.
        {kEventDetail, kSceneDesc, "Edit Event: Ctrl+A in Scene Desc",
         [&](Operator& o) {
             const QString clicked = from(o, kEventDetail, kSceneDesc);
             if (!clicked.isEmpty()) return clicked;
             o.Xdotool(o.ClickInto(kEventDetail, kSceneDesc));
             return into(o, kEventDetail, kSceneDesc, {"key", "ctrl+a"});
         }},
    };
    const EngineCase engines[] = {
        {"libpinyin", "us", {"d", "o", "n", "g", "j", "i", "n", "g", "space"}, QStringLiteral("东京")},
        {"anthy", "us", {"t", "o", "u", "k", "y", "o", "u", "space", "Return"}, QStringLiteral("東京"), "ctrl+comma",
         "a", QStringLiteral("あ"), 150},
        // Hangul commits its last syllable on space, which it types as well (Return would go on to the dialog's OK).
        {"hangul", "us", {"g", "k", "s", "r", "m", "f", "space"}, QStringLiteral("한글 "), "shift+space", "g",
         QStringLiteral("ㅎ")},
        {"xkb:fr::fra", "fr", {"dead_circumflex", "e", "t"}, QStringLiteral("êt")},
    };
    op.Run([&] {
        for (const EngineCase& engine : engines) {
            std::optional<IBusEngine> chosen;
            if (!TypeWith(op, engine.layout, engine.engine, chosen)) continue;
            if (!engine.toggle.isEmpty()) {
                op.Try(engine.engine + " is turned to its own mode in Lab Roll", 1, [&](int) {
                    QString in = up(op, kProduction);
                    if (in.isEmpty()) in = from(op, kProduction, kLabRoll);
                    return in.isEmpty() ? TurnEngine(op, *sent, engine.toggle, engine.probe, engine.shown) : in;
                });
            }
            for (const Way& way : ways) {
                const QString expected = way.window == kProduction ? engine.committed.toUpper() : engine.committed;
                op.Try(QStringLiteral("IBus %1: %2, %3: the box holds %4")
                           .arg(engine.engine, way.name, engine.keys.join(' '), expected),
                       Operator::kTries, [&](int) {
                           // A reading the engine itself dropped (the account shows the program asked nothing that
                           // empties it) is typed once more; one emptied by the program's doing fails the try.
                           for (int typed = 1;; ++typed) {
                               if (QString shown = up(op, way.window); !shown.isEmpty()) return shown;
                               if (QString entered = way.enter(op); !entered.isEmpty()) return entered;
                               unit.clearCommands();
                               op.OnGui([&] { sent->Begin(); });
                               op.Xdotool(Keys(engine.delay, engine.keys));
                               // An engine of its own process (anthy's) may take seconds a key on a busy machine.
                               op.WaitFor([&] { return Text(way.window, way.box) == expected; });
                               const QString box = op.OnGui([&] { return Text(way.window, way.box); });
                               if (box == expected) break;
                               const QString fault =
                                   QStringLiteral("the box holds '%1', the preedit '%2' (focus %3; %4)")
                                       .arg(box, op.OnGui([&] { return sent->preedit; }),
                                            op.OnGui([] { return Focus(); }), op.OnGui([&] { return sent->Account(); }));
                               if (typed == 2 || !op.OnGui([&] { return sent->EngineDropped(); })) return fault;
                               std::cout << "[engine] " << engine.engine.toStdString()
                                         << " dropped its reading, typed again: " << fault.toStdString() << std::endl;
                           }
                           if (way.box == kComments) return StoredOnOK(op, expected);
                           // The unit's window 8 shows Lab Roll, in its code page.
                           if (way.box != kLabRoll || engine.layout != QLatin1String("fr")) return QString();
                           const QByteArray ansi = QByteArray("\xCA" "T");
                           op.WaitFor([&] { return UnitWindow(unit, 8) == ansi; });
                           const QByteArray got = UnitWindow(unit, 8);
                           return got == ansi ? QString()
                                              : "the unit's window 8 got " + QString::fromLatin1(got.toHex(' '));
                       });
            }
        }
        op.CloseChildWindows();
    });
}

// Keys typed through IBus's French keyboard (dead keys among them), a click into another box and more keys, all at
// once: each box holds what was typed into it, whole. The click waits behind the keys still waiting for the input
// method's answer.
TEST_F(OperatorOnX11, DISABLED_KeysTypedThroughIBusThenAClickAtOnceStayInTheBoxTypedInto) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    op.Run([&] {
        std::optional<IBusEngine> french;
        if (!TypeWith(op, "fr", "xkb:fr::fra", french)) return;
        const QStringList forest = {"F", "o", "r", "dead_circumflex", "e", "t"};
        const QStringList summer = {"eacute", "t", "eacute", "space", "dead_circumflex", "a"};
        for (const int delay : {20, 1})
            op.Try(QStringLiteral("IBus fr: Forêt into Lab Roll, a click into Camera Roll, été â, %1 ms apart").arg(delay),
                   5, [&](int) {
                       op.Xdotool({"key", "ctrl+p"});
                       if (!op.WaitFor([] { return InFront(kProduction); }))
                           return QStringLiteral("the Production window is not in front");
                       op.OnGui([] {
                           SetText(kProduction, kLabRoll, QString());
                           SetText(kProduction, kCameraRoll, QString());
                       });
                       op.Xdotool(op.ClickInto(kProduction, kLabRoll));
                       if (!op.WaitFor([] { return Focus() == kProduction + "." + kLabRoll; }))
                           return "the click did not focus Lab Roll (focus " + op.OnGui([] { return Focus(); }) + ")";
                       op.Xdotool(Keys(delay, forest) + op.ClickInto(kProduction, kCameraRoll) + Keys(delay, summer));
                       const QString lab = QStringLiteral("FORÊT"), camera = QStringLiteral("ÉTÉ Â");
                       op.WaitFor([&] { return Text(kProduction, kCameraRoll) == camera; });
                       const QString labBox = op.OnGui([] { return Text(kProduction, kLabRoll); });
                       const QString cameraBox = op.OnGui([] { return Text(kProduction, kCameraRoll); });
                       if (labBox == lab && cameraBox == camera) return QString();
                       return QStringLiteral("Lab Roll holds '%1', Camera Roll '%2'").arg(labBox, cameraBox);
                   });
        op.CloseChildWindows();
    });
}

// Letters IBus's Swedish keyboard commits (a dead key and its letter) into a colour decision's number box meet its
// rules as typed keys do: the box swallows them, keeps the digits typed around them and shows no message. A Hangul
// syllable composed over the box's selected text, which the box swallows, leaves the text and its selection as they
// were (a digit typed next replaces them); digits and points anthy commits full-width in its Hiragana mode are the
// box's number, also in the daily roll record's Capture In (a mask).
TEST_F(OperatorOnX11, DISABLED_LettersCommittedThroughIBusIntoANumberBoxAreSwallowed) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    const auto sent = std::make_shared<InputMethodSent>();
    // The colour-decision window up, Slope G holding `text` and entered by a click from Slope R, so that the click
    // selects its text; "" when it is.
    const auto intoSlopeG = [&](const QString& text) {
        op.Xdotool({"key", "ctrl+a"});
        if (!op.WaitFor([] { return InFront("frmCDL"); }))
            return QStringLiteral("the colour-decision window is not in front");
        op.OnGui([&] { SetText("frmCDL", "txtField_2", text); });
        op.Xdotool(op.ClickInto("frmCDL", "txtField_1"));
        op.WaitFor([] { return Focus() == "frmCDL.txtField_1"; });
        op.Xdotool(op.ClickInto("frmCDL", "txtField_2"));
        if (!op.WaitFor([&] { return Focus() == "frmCDL.txtField_2" && Selected("frmCDL", "txtField_2") == text; }))
            return "the click did not enter Slope G (focus " + op.OnGui([] { return Focus(); }) + ")";
        op.OnGui([&] {
            op.CountMessages();
            sent->trace.clear();
        });
        return QString();
    };
    // Tab after the keys: Slope G holds `expected`, and no message came.
    const auto leftHolding = [&](const QString& expected) {
        op.Xdotool({"key", "Tab"});
        op.WaitFor([] { return Focus() != "frmCDL.txtField_2"; });
        const QString box = op.OnGui([] { return Text("frmCDL", "txtField_2"); });
        const int messages = op.OnGui([&] { return op.Messages(); });
        if (box == expected && messages == 0) return QString();
        return QStringLiteral("Slope G holds '%1', %2 messages (the last '%3'; sent %4)")
            .arg(box)
            .arg(messages)
            .arg(op.OnGui([&] { return op.LastMessage(); }), op.OnGui([&] { return sent->trace.join(' '); }));
    };
    // An engine that starts in its Latin mode turned to its own in the Production window's Lab Roll.
    const auto turned = [&](const QString& toggle, const QString& probe, const QString& shown) {
        op.Xdotool({"key", "ctrl+p"});
        if (!op.WaitFor([] { return InFront(kProduction); })) return QStringLiteral("the Production window is not up");
        op.Xdotool(op.ClickInto(kProduction, kLabRoll));
        if (!op.WaitFor([] { return Focus() == kProduction + "." + kLabRoll; })) return QStringLiteral("no Lab Roll");
        return TurnEngine(op, *sent, toggle, probe, shown);
    };
    // Kept in its Hiragana mode for the daily roll's steps.
    std::optional<IBusEngine> anthy;
    op.Run([&] {
        {
            std::optional<IBusEngine> swedish;
            if (!TypeWith(op, "se", "xkb:se::swe", swedish)) return;
            const QStringList letters[] = {{"dead_diaeresis", "u"}, {"dead_acute", "e"}, {"odiaeresis"}};
            for (const QStringList& letter : letters)
                op.Try("IBus se: Slope G clicked into, 0 . 9 " + letter.join(' ') + " 5: the box holds 0.95, no message",
                       Operator::kTries, [&](int) {
                           if (QString in = intoSlopeG(QStringLiteral("1.0")); !in.isEmpty()) return in;
                           op.Xdotool(Keys(30, QStringList{"0", "period", "9"} + letter + QStringList{"5"}));
                           return leftHolding(QStringLiteral("0.95"));
                       });
        }
        {
            std::optional<IBusEngine> hangul;
            if (!TypeWith(op, "us", "hangul", hangul)) return;
            op.Try("IBus hangul is turned to its Hangul mode", 1,
                   [&](int) { return turned("shift+space", "g", QStringLiteral("ㅎ")); });
            op.Try("IBus hangul: Slope G 1.0000 clicked into, g k space: the box holds 1.0000, no message",
                   Operator::kTries, [&](int) {
                       if (QString in = intoSlopeG(QStringLiteral("1.0000")); !in.isEmpty()) return in;
                       op.Xdotool(Keys(30, {"g", "k", "space"}));
                       // The syllable is committed (and swallowed), or the space has come.
                       op.WaitFor([&] { return sent->trace.join(' ').contains(QLatin1String("c:")); });
                       op.WaitFor([&] { return sent->preedit.isEmpty(); });
                       return leftHolding(QStringLiteral("1.0000"));
                   });
            // The syllable refused leaves the selection: the digit after it replaces the text.
            op.Try("IBus hangul: Slope G 1.0000 clicked into, g k 5: the box holds 5, no message", Operator::kTries,
                   [&](int) {
                       if (QString in = intoSlopeG(QStringLiteral("1.0000")); !in.isEmpty()) return in;
                       op.Xdotool(Keys(30, {"g", "k", "5"}));
                       op.WaitFor([&] { return Text("frmCDL", "txtField_2") == QLatin1String("5"); });
                       return leftHolding(QStringLiteral("5"));
                   });
        }
        {
            if (!TypeWith(op, "us", "anthy", anthy)) return;
            op.Try("IBus anthy is turned to its Hiragana mode", 1,
                   [&](int) { return turned("ctrl+comma", "a", QStringLiteral("あ")); });
            op.Try("IBus anthy: Slope G 1.0000 clicked into, 2 5 Return: the box holds 25, no message",
                   Operator::kTries, [&](int) {
                       if (QString in = intoSlopeG(QStringLiteral("1.0000")); !in.isEmpty()) return in;
                       op.Xdotool(Keys(150, {"2", "5", "Return"}));
                       // An engine of its own process may take seconds a key on a busy machine.
                       op.WaitFor([&] { return Text("frmCDL", "txtField_2") == QLatin1String("25"); });
                       return leftHolding(QStringLiteral("25"));
                   });
            // Its point is the ideographic full stop: the number typed, not its digits alone.
            const QStringList numbers[] = {{"0", "period", "8"}, {"1", "period", "5"}};
            for (const QStringList& number : numbers) {
                const QString typed = QString(number.join(QString())).replace(QLatin1String("period"), "."),
                              keys = number.join(' ');
                op.Try("IBus anthy: Slope G 1.0000 clicked into, " + keys + " Return: the box holds " + typed +
                           ", no message",
                       Operator::kTries, [&](int) {
                           if (QString in = intoSlopeG(QStringLiteral("1.0000")); !in.isEmpty()) return in;
                           op.Xdotool(Keys(150, number + QStringList{"Return"}));
                           op.WaitFor([&] { return Text("frmCDL", "txtField_2") == typed; });
                           return leftHolding(typed);
                       });
            }
        }
        op.CloseChildWindows();
        // What captured events copy: the project's colour decisions as the window closed.
        if (anthy && anthy->Missing().isEmpty())
            op.Try("the colour-decision window closed: the project stores Green Slope 1.5", 1, [&](int) {
                const QString stored = op.OnGui([] {
                    dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("SELECT [Green Slope] FROM [Daily]"),
                                                                 dao::dbOpenSnapshot);
                    return rs.Eof() ? QStringLiteral("(no row)") : rs["Green Slope"].toString();
                });
                return stored == QLatin1String("1.5") ? QString() : "it stores '" + stored + "'";
            });
    });
    if (!anthy || !anthy->Missing().isEmpty()) return;
    OpenDailyRoll();
    op.Run([&] {
        const QString record = QStringLiteral("frmProdDetail"), in = QStringLiteral("medCaptureIn");
        op.Try("IBus anthy: the daily roll record's Capture In clicked into, 1 2 3 4 Return, Tab: it holds 1234+00",
               Operator::kTries, [&](int) {
                   op.Xdotool({"key", "ctrl+p"});
                   if (!op.WaitFor([] { return InFront("frmProduction"); }))
                       return QStringLiteral("the daily roll window is not in front");
                   op.Xdotool(op.ClickInto("frmProduction", "btnEdit"));
                   if (!op.WaitFor([&] { return InFront(record); })) return QStringLiteral("no record dialog came up");
                   op.Xdotool(op.ClickInto(record, in));
                   if (!op.WaitFor([&] {
                           const QString text = Text(record, in);
                           return Focus() == record + "." + in && !text.isEmpty() && Selected(record, in) == text;
                       }))
                       return "the click did not enter Capture In (focus " + op.OnGui([] { return Focus(); }) + ")";
                   op.OnGui([&] { sent->trace.clear(); });
                   op.Xdotool(Keys(150, {"1", "2", "3", "4", "Return"}));
                   op.WaitFor([&] { return Text(record, in).startsWith(QLatin1String("1234+")); });
                   op.Xdotool({"key", "Tab"});
                   op.WaitFor([&] { return Focus() != record + "." + in; });
                   const QString box = op.OnGui([&] { return Text(record, in); });
                   op.Xdotool({"key", "Escape"});
                   op.WaitFor([&] { return !Window(record); });
                   if (box == QLatin1String("1234+00")) return QString();
                   return "Capture In holds '" + box + "' (sent " + op.OnGui([&] { return sent->trace.join(' '); }) +
                          ")";
               });
        op.CloseChildWindows();
    });
}

// The IBus daemon frozen a while, then ended as a crash ends it, while the operator types into a file dialog's box:
// the keys typed while it was frozen come once it runs on, in order and once each, also the first one, whose wait
// ended at the program's bound and which the daemon had past D-Bus's own 25 s (the Korean engine composes it: typed
// by the program too, it would come twice); frozen again (also while Hangul composes) and ended
// after the bound, the keys typed meanwhile go on as typed, the first too; every key typed after its end goes on as
// typed (a dead key composed by the program), none is lost, Escape still closes the dialog; once a daemon is started
// again, keys go through it again, and wait for it past D-Bus's own 25 s as they did for the first. A ctest entry of
// its own: the daemon it starts serves no other step.
TEST_F(OperatorOnX11, DISABLED_KeysTypedThroughIBusAfterItsDaemonDiedGoOnAsTyped) {
    REQUIRE_TYPING();
    Operator op;
    const auto sent = std::make_shared<InputMethodSent>();
    const QString dialog = QStringLiteral("QFileDialog"), nameBox = QStringLiteral("fileNameEdit");
    const auto nameBoxUp = [&] { return InFront(dialog) && Focus() == dialog + "." + nameBox; };
    // The file dialog up with hangul in its Hangul mode (Shift+space turns it, until g shows its preedit); "" when
    // it is.
    const auto hangulInNameBox = [&] {
        op.Xdotool({"key", "ctrl+n"});
        if (!op.WaitFor(nameBoxUp)) return QStringLiteral("no file dialog came up");
        QString shown;
        for (int turn = 0; turn < 6 && shown != QStringLiteral("ㅎ"); ++turn) {
            if (turn > 0) op.Xdotool({"key", "shift+space"});
            op.OnGui([&] { sent->preedit.clear(); });
            op.Xdotool({"key", "g"});
            op.WaitFor([&] { return !sent->preedit.isEmpty() || !Text(dialog, nameBox).isEmpty(); });
            shown = op.OnGui([&] { return sent->preedit; });
            op.Xdotool({"key", "BackSpace"});
            op.WaitFor([&] { return sent->preedit.isEmpty() && Text(dialog, nameBox).isEmpty(); });
        }
        return shown == QStringLiteral("ㅎ") ? QString() : QStringLiteral("hangul never showed ㅎ for g");
    };
    // The name box holds `expected` ("" when it does).
    const auto holding = [&](const QString& expected) {
        op.WaitFor([&] { return Text(dialog, nameBox) == expected; });
        const QString box = op.OnGui([&] { return Text(dialog, nameBox); });
        return box == expected ? QString() : "the box holds '" + box + "'";
    };
    // Hangul in the name box: r k space typed, then the daemon frozen while `keys` are typed and for `ms` after; ""
    // when all went so.
    const auto hangulFrozen = [&](const QStringList& keys, int ms) {
        if (QString mode = hangulInNameBox(); !mode.isEmpty()) return mode;
        op.Xdotool(Keys(30, {"r", "k", "space"}));
        if (QString box = holding(QStringLiteral("가 ")); !box.isEmpty()) return "before: " + box;
        if (SignalIBusDaemon(SIGSTOP) == 0) return QStringLiteral("no daemon to freeze");
        op.Xdotool(Keys(30, keys));
        QThread::msleep(ulong(ms));
        return QString();
    };
    // Hangul in the name box, the daemon frozen past D-Bus's own 25 s while s k space are typed, then run on, e k
    // space typed: the box holds 가 나 다 ; Escape closes the dialog. "" when all went so.
    const auto frozenPastTheBusTimeout = [&](int) {
        if (QString frozen = hangulFrozen({"s", "k", "space"}, 30000); !frozen.isEmpty()) return frozen;
        if (SignalIBusDaemon(SIGCONT) == 0) return QStringLiteral("no daemon to let run on");
        if (QString box = holding(QStringLiteral("가 나 ")); !box.isEmpty()) return "frozen 30 s: " + box;
        op.Xdotool(Keys(30, {"e", "k", "space"}));
        if (QString box = holding(QStringLiteral("가 나 다 ")); !box.isEmpty()) return "after: " + box;
        // Its Latin mode again for the steps after; Escape closes the dialog.
        op.Xdotool({"key", "shift+space"});
        op.Xdotool({"key", "Escape"});
        return op.WaitFor([&] { return !Window(dialog); }) ? QString() : QStringLiteral("Escape left the dialog up");
    };
    op.Run([&] {
        {
            std::optional<IBusEngine> hangul;
            if (!TypeWith(op, "us", "hangul", hangul)) return;
            op.Try("IBus hangul: r k space, the daemon frozen 30 s while s k space are typed, e k space: the box holds "
                   "가 나 다 ",
                   1, frozenPastTheBusTimeout);
        }
        {
            std::optional<IBusEngine> french;
            if (!TypeWith(op, "fr", "xkb:fr::fra", french)) return;
            op.Try("IBus fr: a ^ e c, the daemon frozen 12 s while x y z are typed, frozen 30 s while l m n are typed, "
                   "frozen while u v w are typed and killed 13 s later, d e f g h ^ o i j k: the box holds "
                   "aêcxyzlmnuvwdefghôijk; Escape closes the dialog",
                   1, [&](int) {
                       op.Xdotool({"key", "ctrl+n"});
                       if (!op.WaitFor(nameBoxUp)) return QStringLiteral("no file dialog came up");
                       op.Xdotool(Keys(20, {"a", "dead_circumflex", "e", "c"}));
                       if (!op.WaitFor([&] { return Text(dialog, nameBox) == QStringLiteral("aêc"); }))
                           return "before: the box holds '" + op.OnGui([&] { return Text(dialog, nameBox); }) + "'";
                       // The daemon frozen while `keys` are typed, then after `ms` sent `signal`: the box holds
                       // `expected` ("" when it does).
                       const auto frozen = [&](const QStringList& keys, int ms, int signal, const QString& expected) {
                           if (SignalIBusDaemon(SIGSTOP) == 0) return QStringLiteral("no daemon to freeze");
                           op.Xdotool(Keys(20, keys));
                           QThread::msleep(ulong(ms));
                           if (SignalIBusDaemon(signal) == 0) return QStringLiteral("no daemon to signal");
                           op.WaitFor([&] { return Text(dialog, nameBox) == expected; });
                           const QString box = op.OnGui([&] { return Text(dialog, nameBox); });
                           return box == expected ? QString() : "the box holds '" + box + "'";
                       };
                       // A daemon that stops answering for a while and then answers loses, doubles and reorders
                       // nothing, also frozen past D-Bus's own 25 s; ended once the program's wait for the first
                       // key has ended, every call fails.
                       if (QString box = frozen({"x", "y", "z"}, 12000, SIGCONT, QStringLiteral("aêcxyz"));
                           !box.isEmpty())
                           return "frozen 12 s: " + box;
                       if (QString box = frozen({"l", "m", "n"}, 30000, SIGCONT, QStringLiteral("aêcxyzlmn"));
                           !box.isEmpty())
                           return "frozen 30 s: " + box;
                       if (QString box = frozen({"u", "v", "w"}, 13000, SIGKILL, QStringLiteral("aêcxyzlmnuvw"));
                           !box.isEmpty())
                           return "frozen, then ended: " + box;
                       op.Xdotool(Keys(20, {"d", "e", "f", "g", "h", "dead_circumflex", "o", "i", "j", "k"}));
                       const QString expected = QStringLiteral("aêcxyzlmnuvwdefghôijk");
                       op.WaitFor([&] { return Text(dialog, nameBox) == expected; });
                       const QString box = op.OnGui([&] { return Text(dialog, nameBox); });
                       if (box != expected) return "after: the box holds '" + box + "'";
                       op.Xdotool({"key", "Escape"});
                       return op.WaitFor([&] { return !Window(dialog); }) ? QString()
                                                                         : QStringLiteral("Escape left the dialog up");
                   });
        }
        op.Try("a daemon started again: ^ e typed into the file dialog is committed by IBus", 1, [&](int) {
            if (const QString started = StartIBusDaemon(); !started.isEmpty()) return started;
            if (!IBusEngineChosen(QStringLiteral("xkb:fr::fra"))) return QStringLiteral("no French keyboard engine");
            QString box;
            // The program's input context finds the new daemon by its address file, a moment after it is up.
            for (int attempt = 0; attempt < 10; ++attempt) {
                op.Xdotool({"key", "ctrl+n"});
                if (!op.WaitFor(nameBoxUp)) return QStringLiteral("no file dialog came up");
                op.OnGui([&] { sent->commits.clear(); });
                op.Xdotool(Keys(20, {"dead_circumflex", "e"}));
                op.WaitFor([&] { return Text(dialog, nameBox) == QStringLiteral("ê"); });
                box = op.OnGui([&] { return Text(dialog, nameBox); });
                const bool throughIBus = op.OnGui([&] { return sent->commits.contains(QStringLiteral("ê")); });
                op.Xdotool({"key", "Escape"});
                op.WaitFor([&] { return !Window(dialog); });
                if (box != QStringLiteral("ê")) break;
                if (throughIBus) return IBusEngineChosen(QStringLiteral("xkb:us::eng")) ? QString()
                                                                                       : QStringLiteral("no US engine");
                QThread::msleep(500);
            }
            return "the box held '" + box + "', not committed by IBus";
        });
        std::optional<IBusEngine> hangul;
        if (!TypeWith(op, "us", "hangul", hangul)) return;
        // The daemon started again is connected to anew: its calls too wait past D-Bus's own 25 s.
        op.Try("the daemon started again, IBus hangul: r k space, the daemon frozen 30 s while s k space are typed, e k "
               "space: the box holds 가 나 다 ",
               1, frozenPastTheBusTimeout);
        // Frozen while Hangul composes, then ended: the keys it had go on as typed, once, and so do those after.
        op.Try("IBus hangul: r k space, the daemon frozen while s k are typed and killed 13 s later, e: the box holds "
               "가 ske",
               1, [&](int) {
                   if (QString frozen = hangulFrozen({"s", "k"}, 13000); !frozen.isEmpty()) return frozen;
                   if (SignalIBusDaemon(SIGKILL) == 0) return QStringLiteral("no daemon to end");
                   if (QString box = holding(QStringLiteral("가 sk")); !box.isEmpty()) return "ended: " + box;
                   op.Xdotool({"key", "e"});
                   if (QString box = holding(QStringLiteral("가 ske")); !box.isEmpty()) return "after: " + box;
                   op.Xdotool({"key", "Escape"});
                   return op.WaitFor([&] { return !Window(dialog); }) ? QString()
                                                                     : QStringLiteral("Escape left the dialog up");
               });
    });
}
