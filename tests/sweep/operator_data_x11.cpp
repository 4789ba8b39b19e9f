// What the operator types reaches the unit and the daily roll whole, through real keys and clicks to the drawn
// windows on an X display (tests/on_x11.sh), the program started in-process with the unit emulator: a description
// with characters of Windows-1252 beyond Latin-1 reaches the unit's character window by their codes; a daily roll
// made, a take added and the roll closed through the menus brings up no message and keeps the take.
#include "operator_on_x11.h"
#include "window_sweep.h"

#include "platform/dao/dao.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "support/qt_printers.h"
#include "support/x11_keyboard.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

using namespace strovel;
using namespace strovel::test;

namespace {

// The window in front and its control with the focus.
bool Focused(const QString& window, const QString& control) {
    QWidget* focus = QApplication::focusWidget();
    return focus && WindowName(WindowOf(focus)) == window && ControlName(focus) == control;
}

// For its life, every message box that comes up is noted and closed (its question answered No): the operator's steps
// here bring up none.
class MessageWatch : public QObject {
public:
    MessageWatch() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : ShownWindows())
                if (IsMessageBox(w) && !Contains(seen_, w)) {
                    seen_.emplace_back(w);
                    texts_ << MessageText(w);
                    CloseWindow(w);
                }
        });
        timer_.start(20);
    }
    const QStringList& Texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<QPointer<QWidget>> seen_;
    QStringList texts_;
};

// The File menu opened by its access key, then one of its items by its own.
void FileMenuItem(WindowSweep& sweep, const QString& key) {
    sweep.Then(
        "Alt+F",
        [&sweep] {
            sweep.Type({"key", "alt+f"});
            return true;
        },
        0);
    sweep.Then(
        "the File menu is up", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, kStallMs,
        [] { ADD_FAILURE() << "Alt+F opened no menu"; });
    sweep.Then(
        "its item " + key,
        [&sweep, key] {
            sweep.Type({"key", key});
            return true;
        },
        0);
}

// A step that fails the test when `done` stalled.
void Expect(WindowSweep& sweep, const QString& what, std::function<bool()> done) {
    sweep.Then(what, std::move(done), kStallMs, [what] { ADD_FAILURE() << "stalled: " << what.toStdString(); });
}

void TypeStep(WindowSweep& sweep, const QString& what, const QStringList& keys) {
    sweep.Then(
        what,
        [&sweep, keys] {
            sweep.Type(keys);
            return true;
        },
        0);
    Expect(
        sweep, what + " typed", [&sweep] { return sweep.Typed(); });
}

// Texts go to the unit one byte per character in Windows-1252: € and the other characters of that code page beyond
// Latin-1 by their own codes, not as "?".
TEST_F(OperatorOnX11, DISABLED_ADescriptionTypedReachesTheUnitInTheAnsiCodePage) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const MessageWatch messages;
    // Descript sends window 23 upper-cased: A€B É Œ‰„.
    const QString typed = QString::fromUtf16(u"a\u20ACb \u00E9 \u0153\u2030\u201E");
    // €, é, œ, ‰, „ on keys.
    const KeyboardLayout layout("fr", {"EuroSign", "eacute", "oe", "permille", "doublelowquotemark"});
    ASSERT_TRUE(layout.Ready()) << "no keys for the characters";
    const std::string expected = "17 41 80 42 20 C9 20 8C 89 84";
    const auto lastSent = [this] {
        QByteArray last;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 2 && c.cmd == 0x28 && c.data.startsWith(char(23))) last = c.data;
        return last.toHex(' ').toUpper().toStdString();
    };
    const QString descript = QStringLiteral("txtField_%1").arg(ProductionMetaData::kDescription);

    WindowSweep sweep(MainWindow());
    TypeStep(sweep, "Ctrl+P", {"key", "ctrl+p"});
    Expect(
        sweep, "the Production window is up", [descript] { return ControlOf("frmProdSingle", descript); });
    sweep.Then(
        "a click into Descript",
        [&sweep, descript] {
            if (QWidget* box = ControlOf("frmProdSingle", descript)) sweep.Type(ClickOn(box));
            return true;
        },
        0);
    Expect(
        sweep, "Descript has the focus", [descript] { return Focused("frmProdSingle", descript); });
    sweep.Then(
        "the unit's log emptied",
        [this] {
            unit.clearCommands();
            return true;
        },
        0);
    // By the keys' symbols: xdotool reads a text in the locale's encoding, which may not have these characters.
    TypeStep(sweep, "the description typed",
             {"key", "--delay", "20", "a", "EuroSign", "b", "space", "eacute", "space", "oe", "permille",
              "doublelowquotemark"});
    Expect(
        sweep, "the unit has the whole description", [&] { return lastSent() == expected; });
    EXPECT_TRUE(sweep.Run());

    EXPECT_EQ(lastSent(), expected);
    const QWidget* box = ControlOf("frmProdSingle", descript);
    const auto* line = qobject_cast<const QLineEdit*>(box);
    EXPECT_EQ(line ? line->text() : QString(), typed);
    EXPECT_EQ(frmProdSingle().txtField(ProductionMetaData::kDescription).Text(), typed);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("; ").toStdString();
}

// File > New Daily Roll, a take added with its record dialog, File > Close Daily Roll, all by keys: no message comes
// up, and the roll keeps the take.
TEST_F(OperatorOnX11, DISABLED_ANewDailyRollWithATakeAddedClosesWithoutAMessage) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const MessageWatch messages;
    const QString roll = folders.programFile("Projects/Keyed.dly");

    WindowSweep sweep(MainWindow());
    FileMenuItem(sweep, "n");
    Expect(
        sweep, "the file dialog is up",
        [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
    // The name typed over the one the dialog offers ("New Daily"); no file of the folder begins like it, so no
    // completer takes the Return.
    TypeStep(sweep, "the offered name selected", {"key", "End", "shift+Home"});
    TypeStep(sweep, "the roll's name", {"type", "Keyed.dly"});
    TypeStep(sweep, "Return", {"key", "Return"});
    Expect(
        sweep, "the Daily Roll window is up", [] { return ShownWindow("frmProduction"); });
    Expect(
        sweep, "it has the focus", [] { return WindowName(WindowOf(QApplication::focusWidget())) == "frmProduction"; });
    TypeStep(sweep, "+ (Add)", {"key", "plus"});
    Expect(
        sweep, "the record dialog is up on Scene", [] { return Focused("frmProdDetail", "txtField_5"); });
    TypeStep(sweep, "a scene and Return (OK)", {"type", "--args", "1", "12a", "key", "Return"});
    Expect(
        sweep, "the take is in the list",
        [] {
            frmProduction* w = DailyRollWindow();
            return !QApplication::activeModalWidget() && w && w->tdgDaily.RowCount() == 1;
        });
    FileMenuItem(sweep, "y");
    Expect(
        sweep, "the daily roll is closed",
        [] {
            return !DailyRollWindow() && !frmMDI().mnuFileCloseDaily.Enabled() && !QApplication::activeModalWidget();
        });
    EXPECT_TRUE(sweep.Run());

    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join("; ").toStdString();
    ASSERT_TRUE(QFile::exists(roll));
    dao::Workspace ws("Check");
    dao::Database db = ws.OpenDatabase(roll);
    QStringList rows;
    for (dao::Recordset rs = db.OpenRecordset("SELECT [Event Number], [Scene] FROM [Daily]", dao::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        rows << rs[0].toString() + "|" + rs[1].toString();
    db.Close();
    EXPECT_EQ(rows, QStringList({"1|12A"}));
}

} // namespace
