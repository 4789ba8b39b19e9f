// The operator's steps around windows closing and coming back on the whole program (tests/on_x11.sh): the key
// typed right after a window closes reaches the control the operator left in the window below (the report preview's
// Alt+C, dialogs closed by Esc, Alt+F4 and OK, child windows by their close box, the daily roll window's question
// answered), a window brought back after a Tab round comes back on the box left, and a path typed into Target
// Filename outlives its window being left for another program's.
#include "operator_steps.h"

#include "foundation/settings.h"
#include "shell/main_window_controls.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

using namespace strovel;
using namespace strovel::test;
using namespace strovel::test::seen;

namespace {

const QString kCDL = QStringLiteral("frmCDL");
const QString kSlopeG = QStringLiteral("txtField_2");
const QString kProduction = QStringLiteral("frmProdSingle");

// The one-line boxes of a shown window by name, and their texts.
std::map<QString, QString> Boxes(const QString& window) {
    std::map<QString, QString> boxes;
    if (QWidget* w = Window(window))
        for (const QLineEdit* box : Shown(w)->findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty() && !box->objectName().startsWith(QLatin1String("qt_")))
                boxes[box->objectName()] = box->text();
    return boxes;
}

// What changed from one reading of the boxes to the next: "txtField_2 '1.0000' > '2'".
QString Changes(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
    QStringList changes;
    for (const auto& [name, text] : after)
        if (const auto it = before.find(name); it == before.end() || it->second != text)
            changes << QStringLiteral("%1 '%2' > '%3'").arg(name, it == before.end() ? "(none)" : it->second, text);
    return changes.isEmpty() ? QStringLiteral("no box changed") : changes.join(", ");
}

// The main window's toolbar button with this tool tip.
QWidget* ToolbarButton(QWidget* main, const QString& tip) {
    auto* toolbar = main ? main->findChild<QToolBar*>(frmMDI().Toolbar1.objectName()) : nullptr;
    for (QAction* a : toolbar ? toolbar->actions() : QList<QAction*>())
        if (a->toolTip() == tip) return toolbar->widgetForAction(a);
    return nullptr;
}

// Report Interface opens on the report of the events by VT roll and the destination's tab (0 the screen, 2 a file).
void ChooseReport(const char* destination) {
    WriteIni("Reports", "Definition", QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/reports/events_by_vt_roll.rpt",
             gsUserIniFile);
    WriteIni("Reports", "Destination", destination, gsUserIniFile);
}

} // namespace

// The key typed right after the report preview closes by Alt+C reaches the main window: F2 opens Set Codes.
TEST_F(OperatorOnX11, DISABLED_AKeyTypedRightAfterAltCClosesTheReportPreviewReachesTheMainWindow) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    ChooseReport("0");
    op.Run([&] {
        for (const int delay : {20, 5})
            op.Try(QStringLiteral("the report preview closed by Alt+C, F2 %1 ms later: Set Codes comes up").arg(delay),
                   Operator::kTries, [&](int) {
                       op.Xdotool(op.OnGui([&] { return ClickOn(ToolbarButton(seen::MainWindow(), "Reports")); }));
                       if (!op.WaitFor([] { return InFront("frmReports"); }))
                           return QStringLiteral("Report Interface did not come up");
                       op.Xdotool(op.ClickInto("frmReports", "btnOK_0"));
                       if (!op.WaitFor([] { return InFront("ReportPreview"); }))
                           return "the report preview is not in front (focus " + op.OnGui([] { return Focus(); }) + ")";
                       op.Xdotool(Keys(delay, {"alt+c", "F2"}));
                       if (op.WaitFor([] { return InFront("frmTimeCode"); })) return QString();
                       return "no Set Codes; the preview " +
                              QString(op.OnGui([] { return bool(Window("ReportPreview")); }) ? "is still up"
                                                                                             : "closed") +
                              ", focus " + op.OnGui([] { return Focus(); });
                   });
    });
}

// A path typed into Report Interface's empty Target Filename stays when another program's window is made active and
// the dialog brought back by a click: what is typed next goes on after it, and Save writes the file under it.
TEST_F(OperatorOnX11, DISABLED_APathTypedIntoTargetFilenameOutlivesItsWindowBeingLeft) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    ChooseReport("2");
    const QString folder = folders.programFile("Projects");
    op.Run([&, folder] {
        // Another program's window, at the screen's foot.
        QProcess elsewhere;
        elsewhere.start("xmessage", {"-name", "strovel-elsewhere", "-geometry", "+1000+720", "elsewhere"});
        QString id;
        op.Xdotool({"search", "--sync", "--onlyvisible", "--classname", "strovel-elsewhere"}, &id);
        id = id.section('\n', 0, 0);
        const bool managed = op.OnGui([] { return WindowManaged(); });
        op.Try("Target Filename entered empty, a path typed, another program's window made active, the dialog clicked, "
               "'.txt' typed: the box holds the path and '.txt', Save writes it there",
               Operator::kTries, [&](int attempt) {
                   if (id.isEmpty()) return QStringLiteral("no window of another program (xmessage) came up");
                   const QString path = folder + QStringLiteral("/rep%1").arg(attempt);
                   op.Xdotool(op.OnGui([&] { return ClickOn(ToolbarButton(seen::MainWindow(), "Reports")); }));
                   if (!op.WaitFor([] {
                           return InFront("frmReports") && Control("frmReports", "txtTarget") &&
                                  Control("frmReports", "txtTarget")->isVisible();
                       }))
                       return QStringLiteral("Report Interface did not come up on its File tab");
                   // The last try's target emptied by hand and left.
                   if (!op.OnGui([] { return Text("frmReports", "txtTarget"); }).isEmpty())
                       op.Xdotool(op.ClickInto("frmReports", "txtTarget") +
                                  Keys(1, {"End", "shift+Home", "BackSpace", "Tab"}));
                   if (!op.WaitFor([] {
                           return Text("frmReports", "txtTarget").isEmpty() && Focus() != "frmReports.txtTarget";
                       }))
                       return "Target Filename was not emptied: '" +
                              op.OnGui([] { return Text("frmReports", "txtTarget"); }) + "'";
                   op.Xdotool(op.ClickInto("frmReports", "txtTarget") + Typed(0, path));
                   if (!op.WaitFor([path] { return Text("frmReports", "txtTarget") == path; }))
                       return "typed the path, the box holds '" +
                              op.OnGui([] { return Text("frmReports", "txtTarget"); }) + "'";
                   op.Xdotool({managed ? "windowactivate" : "windowfocus", "--sync", id});
                   if (!op.WaitFor([] { return !QApplication::activeWindow(); }))
                       return QStringLiteral("the other program's window did not take the activation");
                   op.Xdotool(op.ClickInto("frmReports", "DestTab_page2", QPoint(4, 4)));
                   if (!op.WaitFor([] { return InFront("frmReports"); }))
                       return QStringLiteral("the click did not bring the dialog back");
                   op.Xdotool(Typed(0, ".txt"));
                   op.WaitFor([] { return Text("frmReports", "txtTarget").endsWith(".txt"); });
                   const QString box = op.OnGui([] { return Text("frmReports", "txtTarget"); });
                   if (box != path + ".txt") return "the box holds '" + box + "'";
                   op.Xdotool(op.ClickInto("frmReports", "btnOK_2"));
                   op.WaitFor([path] { return !Window("frmReports") && QFile::exists(path + ".txt"); });
                   if (!QFile::exists(path + ".txt")) return "Save wrote no " + path + ".txt";
                   return QString();
               });
        elsewhere.kill();
        elsewhere.waitForFinished(2000);
    });
}

// A window left for another child window after Tab went round it (from its last control to its first, or back),
// a box clicked into and typed into before: brought back by its menu key with a value typed at once, the value
// replaces that box's text, and no other box changes.
TEST_F(OperatorOnX11, DISABLED_AWindowBroughtBackAfterATabRoundComesBackOnTheBoxLeft) {
    REQUIRE_TYPING();
    Operator op;
    OpenProject();
    op.Run([&] {
        // The box as the operator names it, its window, the window's menu key, the other window and its key, the box,
        // the key that goes round.
        struct Round {
            QString what, window, key, other, otherKey, left, tab;
        };
        const Round rounds[] = {{"ASC Slope G", kCDL, "ctrl+a", kProduction, "ctrl+p", kSlopeG, "Tab"},
                                {"ASC Slope G", kCDL, "ctrl+a", kProduction, "ctrl+p", kSlopeG, "shift+Tab"},
                                {"Production Camera Roll", kProduction, "ctrl+p", kCDL, "ctrl+a", "txtField_2", "Tab"}};
        // What is typed into the box left, then as the window comes back: slopes, camera rolls.
        const QStringList slopes = {"1.25", "1.5", "2.25"}, slopesBack = {"0.75", "0.5", "1.75"};
        const QStringList rolls = {"A007", "C009", "E011"}, rollsBack = {"B008", "D010", "F012"};
        for (const Round& r : rounds)
            op.Try(
                QStringLiteral("%1: a %2 round, a value typed into it, %3 in front, then %4 and a value at once: the "
                               "value replaces the box left")
                    .arg(r.what, r.tab, r.other, r.key),
                Operator::kTries, [&](int attempt) {
                    op.Xdotool({"key", r.key});
                    if (!op.WaitFor([&r] { return InFront(r.window); })) return r.window + " is not in front";
                    op.Xdotool(op.ClickInto(r.window, "txtField_1"));
                    const QString start = r.window + ".txtField_1";
                    if (!op.WaitFor([start] { return Focus() == start; }))
                        return "the click did not focus txtField_1 (focus " + op.OnGui([] { return Focus(); }) + ")";
                    QStringList round;
                    for (int presses = 0; presses < 40 && (round.isEmpty() || round.last() != start); ++presses) {
                        const QString from = op.OnGui([] { return Focus(); });
                        op.Xdotool({"key", r.tab});
                        op.WaitFor([from] { return Focus() != from; });
                        round << op.OnGui([] { return Focus(); });
                    }
                    if (round.last() != start) return r.tab + " did not come round: " + round.join(" > ");
                    const bool asc = r.window == kCDL;
                    const QString first = (asc ? slopes : rolls)[attempt - 1];
                    const QString back = (asc ? slopesBack : rollsBack)[attempt - 1];
                    op.Xdotool(op.ClickInto(r.window, r.left) + Typed(0, first));
                    if (!op.WaitFor([&r, first] { return Text(r.window, r.left) == first; }))
                        return "typed " + first + ", " + r.left + " holds '" +
                               op.OnGui([&r] { return Text(r.window, r.left); }) + "'";
                    op.Xdotool({"key", r.otherKey});
                    if (!op.WaitFor([&r] { return InFront(r.other); })) return r.other + " is not in front";
                    const auto before = op.OnGui([&r] { return Boxes(r.window); });
                    op.Xdotool(QStringList{"key", r.key} + Typed(1, back));
                    op.WaitFor([&r, back] { return InFront(r.window) && Text(r.window, r.left) == back; });
                    auto expected = before;
                    expected[r.left] = back;
                    const auto after = op.OnGui([&r] { return Boxes(r.window); });
                    if (after == expected) return QString();
                    return "typed " + back + ": " + Changes(before, after) + " (focus " +
                           op.OnGui([] { return Focus(); }) + ")";
                });
        op.CloseChildWindows();
    });
}

// The operator clicks into the ASC window's Slope G, opens a window over it and closes it with a digit typed right
// after the closing: the digit lands in Slope G and no other box changes. Child windows closed by their close box and
// by Ctrl+F4 (the daily roll window with its question answered by Return), dialogs by Esc, Alt+F4, Enter on OK and a
// click on OK.
TEST_F(OperatorOnX11, DISABLED_AKeyTypedRightAfterAWindowClosesReachesTheBoxLeftInTheWindowBelow) {
    REQUIRE_TYPING();
    Operator op;
    struct Closing {
        QString name, key, window;
        // The closing and the digit after it, `delay` ms apart.
        std::function<QStringList(int delay, const QString& digit)> typing;
        // A question the closing asks first: the digit goes with the answer (Return).
        bool asks = false;
    };
    const int delay = 20;
    // One closing tried: Slope G holds the digit (the whole text replaced or the digit added), nothing else changed.
    const auto tryClosing = [&, delay](const Closing& c) {
        op.Try(QStringLiteral("ASC Slope G left, %1 opens %2, closed by %3, a digit %4 ms after: it lands in Slope G")
                   .arg(c.key, c.window, c.name)
                   .arg(delay),
               Operator::kTries, [&](int attempt) {
                   const QString digit = QString::number(attempt);
                   const QString slopeG = kCDL + "." + kSlopeG;
                   if (!op.OnGui([] { return InFront(kCDL); })) {
                       op.Xdotool({"key", "ctrl+a"});
                       if (!op.WaitFor([] { return InFront(kCDL); }))
                           return QStringLiteral("the ASC window is not in front");
                   }
                   if (op.OnGui([] { return Focus(); }) != slopeG) {
                       op.Xdotool(op.ClickInto(kCDL, kSlopeG));
                       if (!op.WaitFor([slopeG] { return Focus() == slopeG; }))
                           return "the click did not focus Slope G (focus " + op.OnGui([] { return Focus(); }) + ")";
                   }
                   const auto before = op.OnGui([] { return Boxes(kCDL); });
                   op.Xdotool({"key", c.key});
                   if (!op.WaitFor([&c] { return InFront(c.window); })) return c.window + " did not come up in front";
                   op.OnGui([&] { op.CountMessages(); });
                   op.Xdotool(c.typing(delay, digit));
                   if (c.asks) {
                       if (!op.WaitFor([&] {
                               return op.Messages() > 0 && InFront(WindowName(QApplication::activeModalWidget()));
                           }))
                           return "no question came: " + c.window +
                                  (op.OnGui([&c] { return bool(Window(c.window)); }) ? " is up" : " went");
                       op.Xdotool(Keys(delay, {"Return", digit}));
                   }
                   op.WaitFor([&c, before] { return !Window(c.window) && Boxes(kCDL) != before; });
                   const auto after = op.OnGui([] { return Boxes(kCDL); });
                   const QString was = before.count(kSlopeG) ? before.at(kSlopeG) : QString();
                   const QString now = after.count(kSlopeG) ? after.at(kSlopeG) : QString();
                   auto others = after;
                   others[kSlopeG] = was;
                   const QString focus = op.OnGui([] { return Focus(); });
                   if ((now == digit || now == was + digit) && others == before && focus == slopeG) return QString();
                   return QStringLiteral("%1%2; focus %3")
                       .arg(op.OnGui([&c] { return bool(Window(c.window)); }) ? c.window + " is still up; " : QString())
                       .arg(Changes(before, after), focus);
               });
    };
    const auto keyAfter = [](const QString& closing) {
        return [closing](int ms, const QString& digit) { return Keys(ms, {closing, digit}); };
    };
    const auto clickThenKey = [](const std::function<QStringList()>& click) {
        return [click](int ms, const QString& digit) {
            return click() + QStringList{"sleep", QString::number(ms / 1000.0), "key", digit};
        };
    };

    OpenProject();
    op.Run([&] {
        const Closing closings[] = {
            {"its close box", "ctrl+p", kProduction, clickThenKey([&] { return op.ClickOnCloseBoxOf(kProduction); })},
            {"its close box", "ctrl+s", "frmStatus", clickThenKey([&] { return op.ClickOnCloseBoxOf("frmStatus"); })},
            {"Ctrl+F4", "ctrl+p", kProduction, keyAfter("ctrl+F4")},
            {"Ctrl+F4", "ctrl+e", "frmEvents", keyAfter("ctrl+F4")},
            {"Ctrl+F4", "ctrl+r", "frmVTRoll", keyAfter("ctrl+F4")},
            {"Esc", "F3", "frmOptions", keyAfter("Escape")},
            {"Alt+F4", "F3", "frmOptions", keyAfter("alt+F4")},
            {"Esc", "F2", "frmTimeCode", keyAfter("Escape")},
            {"Alt+F4", "F2", "frmTimeCode", keyAfter("alt+F4")},
            {"Enter (its OK)", "F2", "frmTimeCode", keyAfter("Return")},
            {"a click on OK", "F2", "frmTimeCode", clickThenKey([&] { return op.ClickInto("frmTimeCode", "btnOK"); })},
        };
        for (const Closing& c : closings)
            tryClosing(c);
    });
    OpenDailyRoll();
    op.Run([&] {
        tryClosing({"its close box, \"Daily Roll window will be hidden...\" answered by Return", "ctrl+p",
                    "frmProduction", [&](int, const QString&) { return op.ClickOnCloseBoxOf("frmProduction"); }, true});
        tryClosing({"Ctrl+F4, \"Daily Roll window will be hidden...\" answered by Return", "ctrl+p", "frmProduction",
                    [](int, const QString&) { return QStringList{"key", "ctrl+F4"}; }, true});
        op.CloseChildWindows();
    });
}
