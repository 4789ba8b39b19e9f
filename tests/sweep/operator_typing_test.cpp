// The operator's typing steps on the whole program (tests/on_x11.sh): dead keys typed as a window opens, composed
// letters typed at once among others, keys then a click at once, typing while the program is busy, and a refusal
// answered with its correction typed at once. Each step reads the box as drawn, and where its text goes on, what
// the database kept or the unit got.
#include "operator_steps.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::test;
using namespace strovel::test::seen;

namespace {

const QString kProduction = QStringLiteral("frmProdSingle");
const QString kDescript = QStringLiteral("txtField_9");

// The unit's character window `window`: the text it got last, or null.
QByteArray CharWindow(const UnitEmulator& unit, int window) {
    QByteArray text;
    for (const UnitEmulator::Command& c : unit.commands())
        if (c.cmd == 0x28 && !c.data.isEmpty() && uint8_t(c.data[0]) == window) text = c.data.mid(1);
    return text;
}

// Whether the unit's text is the typed text in capitals, one byte a character. "€" may come as its Windows code or
// as "?" (how it goes is mended elsewhere: this compares the order and the other characters).
bool SameAtUnit(const QByteArray& got, const QString& typed) {
    const QString upper = typed.toUpper();
    if (got.size() != upper.size()) return false;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const uchar byte = uchar(got[i]);
        if (upper[i] == QChar(0x20AC) ? byte != 0x80 && byte != '?' : byte != upper[i].unicode()) return false;
    }
    return true;
}

QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

// A dead key and its letter typed right after the key that opens a file dialog (French layout) compose in the
// dialog's box, as they do when typed into the dialog once it is up.
TEST_F(OperatorOnX11, DISABLED_ADeadKeyTypedAsAFileDialogOpensComposesInItsBox) {
    REQUIRE_TYPING();
    Operator op;
    op.Run([&] {
        if (!op.Layout("fr")) return;
        const QStringList forest = {"F", "o", "r", "dead_circumflex", "e", "t"};
        const QString expected = QStringLiteral("Forêt");
        // delay < 0: the keys typed once the dialog is up.
        const auto step = [&, forest, expected](const QString& opener, int delay) {
            if (delay < 0) {
                op.Xdotool({"key", opener});
                if (!op.WaitFor([] { return InFront("QFileDialog") && Focus() == "QFileDialog.fileNameEdit"; }))
                    return QStringLiteral("no file dialog came up with the focus in its box");
                op.Xdotool(Keys(20, forest));
            } else {
                op.Xdotool(Keys(delay, QStringList{opener} + forest));
            }
            // The name the dialog offers ("New Project") may end as the one typed does.
            op.WaitFor([expected] { return Text("QFileDialog", "fileNameEdit") == expected; });
            const QString box = op.OnGui([] { return Text("QFileDialog", "fileNameEdit"); });
            const QString user = op.OnGui([] { return Text("frmMDI", "panUser"); });
            if (box == expected && user == QLatin1String("ADMIN")) return QString();
            return QStringLiteral("the dialog's box holds '%1', the status bar's user box '%2' (focus %3)")
                .arg(box, user, op.OnGui([] { return Focus(); }));
        };
        op.Try("fr: Ctrl+N, the dialog up, then F o r ^ e t 20 ms apart: the box holds Forêt", Operator::kTries,
               [&](int) { return step("ctrl+n", -1); });
        for (const char* opener : {"ctrl+n", "ctrl+o"})
            for (const int delay : {20, 1})
                op.Try(QStringLiteral("fr: %1 then F o r ^ e t %2 ms apart: the file dialog's box holds Forêt")
                           .arg(opener)
                           .arg(delay),
                       Operator::kTries, [&](int) { return step(opener, delay); });
    });
}

// Letters made with dead keys typed at once among other keys (Swedish layout) reach the Production window's
// Descript box, and the unit's character window, in the order typed; so do 40 keys typed at once.
TEST_F(OperatorOnX11, DISABLED_KeysTypedAtOnceIntoDescriptReachTheBoxAndTheUnitInOrder) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    op.Run([&] {
        // The box emptied, clicked into, the keys typed: the box and the unit's window 23 (the description's).
        const auto step = [&](const QStringList& typing, const QString& typed) {
            op.Xdotool({"key", "ctrl+p"});
            if (!op.WaitFor([] { return InFront(kProduction); }))
                return QStringLiteral("the Production window is not in front");
            op.OnGui([] { SetText(kProduction, kDescript, QString()); });
            op.Xdotool(op.ClickInto(kProduction, kDescript));
            if (!op.WaitFor([] { return Focus() == kProduction + "." + kDescript; }))
                return "the click did not focus Descript (focus " + op.OnGui([] { return Focus(); }) + ")";
            unit.clearCommands();
            op.Xdotool(typing);
            op.WaitFor([typed] { return Text(kProduction, kDescript).size() >= typed.size(); });
            const QString box = op.OnGui([] { return Text(kProduction, kDescript); });
            if (box != typed) return "Descript holds '" + box + "'";
            op.WaitFor([&, typed] { return SameAtUnit(CharWindow(unit, 23), typed); });
            const QByteArray got = CharWindow(unit, 23);
            if (!SameAtUnit(got, typed))
                return "the unit's window 23 got '" + QString::fromLatin1(got) + "' (" + Hex(got) + ")";
            return QString();
        };
        const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789abcd");
        op.Try("40 keys typed at once into Descript reach the box and the unit whole", Operator::kTries,
               [&](int) { return step(Typed(0, forty), forty); });
        if (!op.Layout("se")) return;
        const QStringList keys = {"E",     "n",        "t",          "e",       "r",     "space",          "odiaeresis",
                                  "1",     "space",    "dead_acute", "e",       "space", "dead_diaeresis", "u",
                                  "space", "EuroSign", "space",      "onehalf", "space", "Aring"};
        const QString typed = QStringLiteral("Enter ö1 é ü € ½ Å");
        for (const int delay : {0, 1})
            op.Try(QStringLiteral(
                       "se: 'Enter ö1 é ü € ½ Å' typed %1 ms apart into Descript: the box and the unit in order")
                       .arg(delay),
                   Operator::kTries, [&](int) { return step(Keys(delay, keys), typed); });
    });
}

// Keys typed into one box and a click into another in one go stay in the first box, whole; a comment typed into
// Edit Event and a click on its OK at once is stored whole.
TEST_F(OperatorOnX11, DISABLED_KeysTypedThenAClickAtOnceStayInTheBoxTypedInto) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    op.Run([&] {
        const QStringList labs = {"5853", "2810", "4417"}, cameras = {"YBSS", "KQMA", "ZRTW"};
        for (const int delay : {0, 1, 5})
            op.Try(QStringLiteral("Production: keys into Lab Roll, a click into Camera Roll, keys, %1 ms apart")
                       .arg(delay),
                   Operator::kTries, [&](int attempt) {
                       const QString lab = labs[attempt - 1], camera = cameras[attempt - 1];
                       op.Xdotool({"key", "ctrl+p"});
                       if (!op.WaitFor([] { return InFront(kProduction); }))
                           return QStringLiteral("the Production window is not in front");
                       op.OnGui([] {
                           SetText(kProduction, "txtField_1", QString());
                           SetText(kProduction, "txtField_2", QString());
                       });
                       op.Xdotool(op.ClickInto(kProduction, "txtField_1"));
                       if (!op.WaitFor([] { return Focus() == kProduction + ".txtField_1"; }))
                           return "the click did not focus Lab Roll (focus " + op.OnGui([] { return Focus(); }) + ")";
                       op.Xdotool(Typed(delay, lab) + op.ClickInto(kProduction, "txtField_2") + Typed(delay, camera));
                       op.WaitFor([camera] { return Text(kProduction, "txtField_2").size() >= camera.size(); });
                       const QString labBox = op.OnGui([] { return Text(kProduction, "txtField_1"); });
                       const QString cameraBox = op.OnGui([] { return Text(kProduction, "txtField_2"); });
                       if (labBox == lab && cameraBox == camera) return QString();
                       return QStringLiteral("typed %1 and %2: Lab Roll holds '%3', Camera Roll '%4'")
                           .arg(lab, camera, labBox, cameraBox);
                   });
        const QStringList comments = {"kvhusdqbfjrc4", "lvhusdqrfjrc4", "mwhusdqbfjrc7"};
        op.Try("Edit Event: a comment typed and a click on OK at once: the comment is stored whole", Operator::kTries,
               [&](int attempt) {
                   const QString comment = comments[attempt - 1];
                   op.Xdotool({"key", "ctrl+e"});
                   if (!op.WaitFor([] { return InFront("frmEvents") && Control("frmEvents", "btnEdit"); }))
                       return QStringLiteral("the event log is not in front");
                   op.Xdotool(op.ClickInto("frmEvents", "btnEdit"));
                   if (!op.WaitFor([] { return InFront("frmEventDetail"); }))
                       return QStringLiteral("Edit Event did not come up");
                   const QString event = op.OnGui([] {
                       SetText("frmEventDetail", "txtField_13", QString());
                       return Text("frmEventDetail", "txtField_0");
                   });
                   op.Xdotool(op.ClickInto("frmEventDetail", "txtField_13"));
                   if (!op.WaitFor([] { return Focus() == "frmEventDetail.txtField_13"; }))
                       return "the click did not focus Comments (focus " + op.OnGui([] { return Focus(); }) + ")";
                   op.Xdotool(Typed(0, comment) + op.ClickInto("frmEventDetail", "btnOK"));
                   if (!op.WaitFor([] { return !Window("frmEventDetail"); }))
                       return "Edit Event did not close; Comments holds '" +
                              op.OnGui([] { return Text("frmEventDetail", "txtField_13"); }) + "'";
                   const QString stored = op.OnGui([event] {
                       dao::Recordset rs = gdbProject.OpenRecordset(
                           "SELECT [Comments] FROM [Events] WHERE [Event Number] = ?", dao::dbOpenSnapshot, 0, {event});
                       return rs.Eof() ? QStringLiteral("(no event %1)").arg(event) : rs["Comments"].toString();
                   });
                   return stored == comment ? QString() : "typed '" + comment + "', stored '" + stored + "'";
               });
        op.CloseChildWindows();
    });
}

// The configuration editor's Apply sends the configuration to the unit; a click into a box and keys typed while it
// sends land in that box, and the next Apply sends them.
TEST_F(OperatorOnX11, DISABLED_KeysTypedWhileApplySendsAreKeptAndSent) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    op.Run([&] {
        const std::pair<const char*, const char*> values[] = {{"45", "6"}, {"34", "8"}, {"27", "9"}};
        op.Try("Apply, then while it sends a click into Shuttle Window and two digits, a click into Dropout Delay and "
               "one: "
               "the boxes hold them and the next Apply sends them",
               Operator::kTries, [&](int attempt) {
                   const QString shuttle = values[attempt - 1].first, dropout = values[attempt - 1].second;
                   op.Xdotool({"key", "F4"});
                   if (!op.WaitFor([] { return InFront("frmConfigDetail"); }))
                       return QStringLiteral("the configuration editor did not come up");
                   op.OnGui([] {
                       auto* editor = dynamic_cast<frmConfigDetail*>(FormOf(Window("frmConfigDetail")));
                       for (int p = 0; editor && p < editor->SSTab1(0).Tabs(); ++p)
                           if (editor->SSTab1(0).TabCaption(p) == QLatin1String("Film")) editor->SSTab1(0).SetTab(p);
                   });
                   const QStringList apply = op.ClickInto("frmConfigDetail", "btnApply");
                   const QStringList intoShuttle = op.ClickInto("frmConfigDetail", "txtShuttleWindow");
                   const QStringList intoDropout = op.ClickInto("frmConfigDetail", "txtDropoutDelay");
                   if (apply.isEmpty() || intoShuttle.isEmpty() || intoDropout.isEmpty())
                       return QStringLiteral("the Film page's boxes or Apply are not shown");
                   op.Xdotool(apply + QStringList{"sleep", "0.3"} + intoShuttle + Typed(30, shuttle) +
                              QStringList{"sleep", "0.3"} + intoDropout + Typed(0, dropout));
                   const auto boxes = [] {
                       return Text("frmConfigDetail", "txtShuttleWindow") + "/" +
                              Text("frmConfigDetail", "txtDropoutDelay");
                   };
                   const QString expected = shuttle + "/" + dropout;
                   if (!op.WaitFor([boxes, expected] { return boxes() == expected; }))
                       return "typed " + expected + ", the boxes hold " + op.OnGui(boxes);
                   unit.clearCommands();
                   op.Xdotool(apply);
                   const auto sent = [&](uint8_t cmd) {
                       QString value;
                       for (const UnitEmulator::Command& c : unit.commands())
                           if (c.addr == 1 && c.id == 5 && c.cmd == cmd && !c.data.isEmpty())
                               value = QString::number(uchar(c.data[0]));
                       return value;
                   };
                   op.WaitFor([&] { return !sent(0x54).isEmpty(); });
                   const QString atUnit = sent(0x4E) + "/" + sent(0x54);
                   return atUnit == expected ? QString() : "typed " + expected + ", the next Apply sent " + atUnit;
               });
    });
}

// Set Codes refuses a code once per Enter; the Enter that closes the refusal does nothing else, and the correction
// typed at once lands in the refused box and is taken.
TEST_F(OperatorOnX11, DISABLED_ASetCodesRefusalComesOncePerEnterAndTheCorrectionLandsInTheRefusedBox) {
    REQUIRE_TYPING();
    Operator op;
    op.Run([&] {
        op.Try("Set Codes: 10203040 and Enter, the refusal answered with Return and 01020304 at once, then Enter",
               Operator::kTries, [&](int) {
                   op.Xdotool({"key", "F2"});
                   if (!op.WaitFor([] { return InFront("frmTimeCode") && Focus() == "frmTimeCode.medVideo"; }))
                       return "Set Codes did not come up on its video code (focus " + op.OnGui([] { return Focus(); }) +
                              ")";
                   op.OnGui([&] { op.CountMessages(); });
                   op.Xdotool(Typed(0, "10203040") + QStringList{"key", "Return"});
                   if (!op.WaitFor([&] {
                           return op.Messages() >= 1 && QApplication::activeModalWidget() &&
                                  IsMessageBox(QApplication::activeModalWidget());
                       }))
                       return "no refusal came (the video code holds '" +
                              op.OnGui([] { return Text("frmTimeCode", "medVideo"); }) + "')";
                   const QString refusal = op.OnGui([&] { return op.LastMessage(); });
                   op.Xdotool(Keys(1, {"Return", "0", "1", "0", "2", "0", "3", "0", "4"}));
                   op.WaitFor([] { return Text("frmTimeCode", "medVideo") == QLatin1String("01:02:03:04"); });
                   const QString code = op.OnGui([] { return Text("frmTimeCode", "medVideo"); });
                   const int refusals = op.OnGui([&] { return op.Messages(); });
                   if (code != QLatin1String("01:02:03:04") || refusals != 1 ||
                       !refusal.contains("Frames cannot exceed"))
                       return QStringLiteral("%1 refusal(s) ('%2'); the video code holds '%3' (focus %4)")
                           .arg(refusals)
                           .arg(refusal, code, op.OnGui([] { return Focus(); }));
                   op.Xdotool({"key", "Return"});
                   if (!op.WaitFor([] { return !Window("frmTimeCode"); }))
                       return op.OnGui([&] {
                           return QStringLiteral("the corrected code was not taken (last message '%1', %2 in all; "
                                                 "focus %3, Set Codes %4, the X input focus on %5)")
                               .arg(op.LastMessage())
                               .arg(op.Messages())
                               .arg(Focus(), InFront("frmTimeCode") ? "in front" : "not in front",
                                    WindowName(ProgramWindowOf(InputFocus())));
                       });
                   const int after = op.OnGui([&] { return op.Messages(); });
                   return after == 1 ? QString() : QStringLiteral("%1 refusals after the corrected code").arg(after);
               });
    });
}

// Each Set Codes label's access key focuses the box it names; labels sharing a key take turns; what is typed next
// lands in that box.
TEST_F(OperatorOnX11, DISABLED_EachSetCodesLabelsAccessKeyFocusesItsBox) {
    REQUIRE_TYPING();
    Operator op;
    op.Run([&] {
        const std::pair<const char*, const char*> labels[] = {
            {"k", "txtKKPrefix"}, {"v", "medVideo"},     {"u", "medU1"},   {"u", "medU3"},
            {"u", "medU1"},       {"i", "txtInkPrefix"}, {"a", "medAudio"}};
        op.Try("Set Codes: Alt+K, V, U, U, U, I, A each focus their box; 05060708 lands in the audio code",
               Operator::kTries, [&](int) {
                   op.Xdotool({"key", "F2"});
                   if (!op.WaitFor([] { return InFront("frmTimeCode"); }))
                       return QStringLiteral("Set Codes did not come up");
                   QStringList wrong;
                   for (const auto& [letter, box] : labels) {
                       const QString expected = QStringLiteral("frmTimeCode.") + box;
                       op.Xdotool({"key", QStringLiteral("alt+") + letter});
                       if (!op.WaitFor([expected] { return Focus() == expected; }))
                           wrong << QStringLiteral("Alt+%1 went to %2, not %3")
                                        .arg(letter, op.OnGui([] { return Focus(); }), box);
                   }
                   op.Xdotool(Typed(0, "05060708"));
                   op.WaitFor([] { return Text("frmTimeCode", "medAudio") == QLatin1String("05:06:07:08"); });
                   const QString audio = op.OnGui([] { return Text("frmTimeCode", "medAudio"); });
                   if (audio != QLatin1String("05:06:07:08")) wrong << "the audio code holds '" + audio + "'";
                   return wrong.join("; ");
               });
    });
}
