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

namespace {

const QString kCDL = QStringLiteral("frmCDL");
const QString kSlopeG = QStringLiteral("txtField_2");
const QString kProduction = QStringLiteral("frmProdSingle");

// The one-line boxes of a shown window by name, and their texts.
std::map<QString, QString> Boxes(const QString& window) {
    std::map<QString, QString> boxes;
    if (QWidget* w = OperatorSteps::Window(window))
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
    OpenProject();
    ChooseReport("0");
    Operate([this] {
        for (const int delay : {20, 5})
            Try(QStringLiteral("the report preview closed by Alt+C, F2 %1 ms later: Set Codes comes up").arg(delay),
                kTries, [&](int) {
                    Xdotool(OnGui([this] { return ClickOn(ToolbarButton(MainWindow(), "Reports")); }));
                    if (!WaitFor([] { return InFront("frmReports"); }))
                        return QStringLiteral("Report Interface did not come up");
                    Xdotool(ClickInto("frmReports", "btnOK_0"));
                    if (!WaitFor([] { return InFront("ReportPreview"); }, 15000))
                        return "the report preview is not in front (focus " + OnGui([] { return Focus(); }) + ")";
                    Xdotool(Keys(delay, {"alt+c", "F2"}));
                    if (WaitFor([] { return InFront("frmTimeCode"); })) return QString();
                    return "no Set Codes; the preview " +
                           QString(OnGui([] { return bool(Window("ReportPreview")); }) ? "is still up" : "closed") +
                           ", focus " + OnGui([] { return Focus(); });
                });
    });
}

// A path typed into Report Interface's empty Target Filename stays when another program's window is made active and
// the dialog brought back by a click: what is typed next goes on after it, and Save writes the file under it.
TEST_F(OperatorOnX11, DISABLED_APathTypedIntoTargetFilenameOutlivesItsWindowBeingLeft) {
    REQUIRE_TYPING();
    OpenProject();
    ChooseReport("2");
    const QString folder = folders.programFile("Projects");
    Operate([this, folder] {
        // Another program's window, at the screen's foot.
        QProcess elsewhere;
        elsewhere.start("xmessage", {"-name", "strovel-elsewhere", "-geometry", "+1000+720", "elsewhere"});
        QString id;
        Xdotool({"search", "--sync", "--onlyvisible", "--classname", "strovel-elsewhere"}, &id);
        id = id.section('\n', 0, 0);
        const bool managed = OnGui([] { return WindowManaged(); });
        Try("Target Filename entered empty, a path typed, another program's window made active, the dialog clicked, "
            "'.txt' typed: the box holds the path and '.txt', Save writes it there",
            kTries, [&](int attempt) {
                if (id.isEmpty()) return QStringLiteral("no window of another program (xmessage) came up");
                const QString path = folder + QStringLiteral("/rep%1").arg(attempt);
                Xdotool(OnGui([this] { return ClickOn(ToolbarButton(MainWindow(), "Reports")); }));
                if (!WaitFor([] {
                        return InFront("frmReports") && Control("frmReports", "txtTarget") &&
                               Control("frmReports", "txtTarget")->isVisible();
                    }))
                    return QStringLiteral("Report Interface did not come up on its File tab");
                // The last try's target emptied by hand and left.
                if (!OnGui([] { return Text("frmReports", "txtTarget"); }).isEmpty())
                    Xdotool(ClickInto("frmReports", "txtTarget") + Keys(1, {"End", "shift+Home", "BackSpace", "Tab"}));
                if (!WaitFor(
                        [] { return Text("frmReports", "txtTarget").isEmpty() && Focus() != "frmReports.txtTarget"; }))
                    return "Target Filename was not emptied: '" +
                           OnGui([] { return Text("frmReports", "txtTarget"); }) + "'";
                Xdotool(ClickInto("frmReports", "txtTarget") + Typed(0, path));
                if (!WaitFor([path] { return Text("frmReports", "txtTarget") == path; }))
                    return "typed the path, the box holds '" + OnGui([] { return Text("frmReports", "txtTarget"); }) +
                           "'";
                Xdotool({managed ? "windowactivate" : "windowfocus", "--sync", id});
                if (!WaitFor([] { return !QApplication::activeWindow(); }))
                    return QStringLiteral("the other program's window did not take the activation");
                Xdotool(ClickInto("frmReports", "DestTab_page2", QPoint(4, 4)));
                if (!WaitFor([] { return InFront("frmReports"); }))
                    return QStringLiteral("the click did not bring the dialog back");
                Xdotool(Typed(0, ".txt"));
                WaitFor([] { return Text("frmReports", "txtTarget").endsWith(".txt"); });
                const QString box = OnGui([] { return Text("frmReports", "txtTarget"); });
                if (box != path + ".txt") return "the box holds '" + box + "'";
                Xdotool(ClickInto("frmReports", "btnOK_2"));
                WaitFor([path] { return !Window("frmReports") && QFile::exists(path + ".txt"); }, 15000);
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
    OpenProject();
    Operate([this] {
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
            Try(QStringLiteral("%1: a %2 round, a value typed into it, %3 in front, then %4 and a value at once: the "
                               "value replaces the box left")
                    .arg(r.what, r.tab, r.other, r.key),
                kTries, [&](int attempt) {
                    Xdotool({"key", r.key});
                    if (!WaitFor([&r] { return InFront(r.window); })) return r.window + " is not in front";
                    Xdotool(ClickInto(r.window, "txtField_1"));
                    const QString start = r.window + ".txtField_1";
                    if (!WaitFor([start] { return Focus() == start; }))
                        return "the click did not focus txtField_1 (focus " + OnGui([] { return Focus(); }) + ")";
                    QStringList round;
                    for (int presses = 0; presses < 40 && (round.isEmpty() || round.last() != start); ++presses) {
                        const QString from = OnGui([] { return Focus(); });
                        Xdotool({"key", r.tab});
                        WaitFor([from] { return Focus() != from; }, 2000);
                        round << OnGui([] { return Focus(); });
                    }
                    if (round.last() != start) return r.tab + " did not come round: " + round.join(" > ");
                    const bool asc = r.window == kCDL;
                    const QString first = (asc ? slopes : rolls)[attempt - 1];
                    const QString back = (asc ? slopesBack : rollsBack)[attempt - 1];
                    Xdotool(ClickInto(r.window, r.left) + Typed(0, first));
                    if (!WaitFor([&r, first] { return Text(r.window, r.left) == first; }))
                        return "typed " + first + ", " + r.left + " holds '" +
                               OnGui([&r] { return Text(r.window, r.left); }) + "'";
                    Xdotool({"key", r.otherKey});
                    if (!WaitFor([&r] { return InFront(r.other); })) return r.other + " is not in front";
                    const auto before = OnGui([&r] { return Boxes(r.window); });
                    Xdotool(QStringList{"key", r.key} + Typed(1, back));
                    WaitFor([&r, back] { return InFront(r.window) && Text(r.window, r.left) == back; }, 3000);
                    auto expected = before;
                    expected[r.left] = back;
                    const auto after = OnGui([&r] { return Boxes(r.window); });
                    if (after == expected) return QString();
                    return "typed " + back + ": " + Changes(before, after) + " (focus " +
                           OnGui([] { return Focus(); }) + ")";
                });
        CloseChildWindows();
    });
}

// The operator clicks into the ASC window's Slope G, opens a window over it and closes it with a digit typed right
// after the closing: the digit lands in Slope G and no other box changes. Child windows closed by their close box
// (the daily roll window with its question answered by Return), dialogs by Esc, Alt+F4, Enter on OK and a click on
// OK.
TEST_F(OperatorOnX11, DISABLED_AKeyTypedRightAfterAWindowClosesReachesTheBoxLeftInTheWindowBelow) {
    REQUIRE_TYPING();
    struct Closing {
        QString name, key, window;
        // The closing and the digit after it, `delay` ms apart.
        std::function<QStringList(int delay, const QString& digit)> typing;
        // A question the closing asks first: the digit goes with the answer (Return).
        bool asks = false;
    };
    const int delay = 20;
    // One closing tried: Slope G holds the digit (the whole text replaced or the digit added), nothing else changed.
    const auto tryClosing = [this, delay](const Closing& c) {
        Try(QStringLiteral("ASC Slope G left, %1 opens %2, closed by %3, a digit %4 ms after: it lands in Slope G")
                .arg(c.key, c.window, c.name)
                .arg(delay),
            kTries, [&](int attempt) {
                const QString digit = QString::number(attempt);
                const QString slopeG = kCDL + "." + kSlopeG;
                if (!OnGui([] { return InFront(kCDL); })) {
                    Xdotool({"key", "ctrl+a"});
                    if (!WaitFor([] { return InFront(kCDL); })) return QStringLiteral("the ASC window is not in front");
                }
                if (OnGui([] { return Focus(); }) != slopeG) {
                    Xdotool(ClickInto(kCDL, kSlopeG));
                    if (!WaitFor([slopeG] { return Focus() == slopeG; }))
                        return "the click did not focus Slope G (focus " + OnGui([] { return Focus(); }) + ")";
                }
                const auto before = OnGui([] { return Boxes(kCDL); });
                Xdotool({"key", c.key});
                if (!WaitFor([&c] { return InFront(c.window); })) return c.window + " did not come up in front";
                OnGui([this] { CountMessages(); });
                Xdotool(c.typing(delay, digit));
                if (c.asks) {
                    if (!WaitFor([this] {
                            return Messages() > 0 && InFront(WindowName(QApplication::activeModalWidget()));
                        }))
                        return "no question came: " + c.window +
                               (OnGui([&c] { return bool(Window(c.window)); }) ? " is up" : " went");
                    Xdotool(Keys(delay, {"Return", digit}));
                }
                WaitFor([&c, before] { return !Window(c.window) && Boxes(kCDL) != before; }, 3000);
                const auto after = OnGui([] { return Boxes(kCDL); });
                const QString was = before.count(kSlopeG) ? before.at(kSlopeG) : QString();
                const QString now = after.count(kSlopeG) ? after.at(kSlopeG) : QString();
                auto others = after;
                others[kSlopeG] = was;
                const QString focus = OnGui([] { return Focus(); });
                if ((now == digit || now == was + digit) && others == before && focus == slopeG) return QString();
                return QStringLiteral("%1%2; focus %3")
                    .arg(OnGui([&c] { return bool(Window(c.window)); }) ? c.window + " is still up; " : QString())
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
    Operate([&] {
        const Closing closings[] = {
            {"its close box", "ctrl+p", kProduction, clickThenKey([this] { return ClickOnCloseBoxOf(kProduction); })},
            {"its close box", "ctrl+s", "frmStatus", clickThenKey([this] { return ClickOnCloseBoxOf("frmStatus"); })},
            {"Esc", "F3", "frmOptions", keyAfter("Escape")},
            {"Alt+F4", "F3", "frmOptions", keyAfter("alt+F4")},
            {"Esc", "F2", "frmTimeCode", keyAfter("Escape")},
            {"Alt+F4", "F2", "frmTimeCode", keyAfter("alt+F4")},
            {"Enter (its OK)", "F2", "frmTimeCode", keyAfter("Return")},
            {"a click on OK", "F2", "frmTimeCode", clickThenKey([this] { return ClickInto("frmTimeCode", "btnOK"); })},
        };
        for (const Closing& c : closings)
            tryClosing(c);
    });
    OpenDailyRoll();
    Operate([&] {
        tryClosing({"its close box, \"Daily Roll window will be hidden...\" answered by Return", "ctrl+p",
                    "frmProduction", [this](int, const QString&) { return ClickOnCloseBoxOf("frmProduction"); }, true});
        CloseChildWindows();
    });
}
