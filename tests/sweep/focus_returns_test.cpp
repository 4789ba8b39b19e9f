// Where the keyboard's focus goes back to as the operator's windows come and go, through the whole program on an X
// display: the box the operator left in the window below after a child window closes or hides (its close box, its
// closing question answered), the box a click made its window active with when the window is brought back by its
// menu key, the refused box after a refusal raised by a click on OK, and the window below after a click on a
// dialog's OK. And a child window's close box closes it at the first click after a click on its title bar.
#include "operator_steps.h"

#include "platform/controls/controls.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::test;

namespace {

bool HasKeyboard(const QWidget* window) {
    return window->isVisible() && QGuiApplication::focusWindow() == window->windowHandle();
}

bool IsUp(const QString& window) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == window && modal->isVisible() && HasKeyboard(modal);
}

bool MessageUp() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && IsMessageBox(modal) && HasKeyboard(modal);
}

// A step that waits for a child window to be the active one with the keyboard.
std::function<bool()> ChildActive(const QString& window) {
    return [window] {
        QWidget* focus = QApplication::focusWidget();
        return !QApplication::activeModalWidget() && focus && WindowName(WindowOf(focus)) == window;
    };
}

// The steps from the main window to the colour-decision window (Ctrl+A) with the focus in Slope G clicked into, then
// `then`.
void IntoSlopeG(const OperatorOnX11& operation, Steps& steps, std::function<void()> then) {
    steps.add("the main window has the keys", [&operation] { return operation.MainSettled(); },
              [] { OperatorOnX11::Xdo({"key", "ctrl+a"}); });
    steps.add("the colour-decision window is up", ChildActive("frmCDL"),
              [] { OperatorOnX11::Xdo(OperatorOnX11::ClickOnControl("frmCDL", "txtField_2")); });
    steps.add("Slope G has the focus", [] { return seen::Focus() == "frmCDL.txtField_2"; },
              std::move(then));
}

// The daily roll window (Ctrl+P) closed by its close box over the colour-decision window, its question ("Daily Roll
// window will be hidden...") answered No by Return, and a digit typed 20 ms or 1.5 s after it: the digit goes into the
// box the operator left in the colour-decision window, Slope G, not into another box or the main window's first one.
TEST_F(OperatorOnX11, DISABLED_AfterTheDailyRollWindowsQuestionTheNextKeyGoesToTheBoxLeftBelow) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    ASSERT_NO_FATAL_FAILURE(OpenDailyRoll());
    int tries = 0;
    for (const char* after : {"0.02", "1.5"})
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(QString("digit %1 s after Return, attempt %2").arg(after).arg(attempt).toStdString());
            // Another digit each time, so that each is told from the one before.
            const QString digit = QString::number(2 + tries++);
            QString slopeR, slopeG;
            Steps steps;
            IntoSlopeG(*this, steps, [&] {
                slopeR = seen::Text("frmCDL", "txtField_1");
                slopeG = seen::Text("frmCDL", "txtField_2");
                Xdo({"key", "ctrl+p"});
            });
            steps.add("the daily roll window is up", ChildActive("frmProduction"),
                      [] { Xdo(ClickOnCloseBox(ChildWindow("frmProduction"))); });
            steps.add("its question is up", MessageUp,
                      [after, digit] { Xdo({"key", "Return", "sleep", after, "key", digit}); });
            steps.add("the digit is typed",
                      [&] {
                          return !QApplication::activeModalWidget() && !ChildWindow("frmProduction") &&
                                 (seen::Text("frmCDL", "txtField_2") != slopeG ||
                                  seen::Text("frmCDL", "txtField_1") != slopeR);
                      });
            EXPECT_EQ(steps.run().toStdString(), "") << "the focus on " << seen::Focus().toStdString();
            EXPECT_EQ(seen::Text("frmCDL", "txtField_1").toStdString(), slopeR.toStdString());
            EXPECT_TRUE(seen::Text("frmCDL", "txtField_2").startsWith(digit))
                << "Slope G holds " << seen::Text("frmCDL", "txtField_2").toStdString() << ", the focus on "
                << seen::Focus().toStdString();
        }
}

// The event log in front of the colour-decision window, closed by its close box: the digit typed next goes into the
// box the operator left in the colour-decision window, not to another child window (the Encoder Status's buttons).
TEST_F(OperatorOnX11, DISABLED_AfterTheEventLogClosesTheNextKeyGoesToTheBoxLeftBelow) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(QString("attempt %1").arg(attempt).toStdString());
        const QString digit = QString::number(6 + attempt);
        QString slopeG;
        Steps steps;
        IntoSlopeG(*this, steps, [&] {
            slopeG = seen::Text("frmCDL", "txtField_2");
            Xdo({"key", "ctrl+e"});
        });
        steps.add("the event log is up", ChildActive("frmEvents"),
                  [digit] { Xdo(ClickOnCloseBox(ChildWindow("frmEvents")) + QStringList{"sleep", "0.02", "key", digit}); });
        steps.add("the event log has gone and the digit is typed",
                  [&] { return !ChildWindow("frmEvents") && seen::Text("frmCDL", "txtField_2") != slopeG; });
        EXPECT_EQ(steps.run().toStdString(), "") << "the focus on " << seen::Focus().toStdString();
        EXPECT_TRUE(seen::Text("frmCDL", "txtField_2").startsWith(digit)) << "the focus on " << seen::Focus().toStdString();
        // The colour-decision window goes too, for the next attempt.
        CloseWindow(ChildWindow("frmCDL"));
        WaitUntil([] { return !ChildWindow("frmCDL"); });
    }
}

// The production window brought back by its menu key comes back on the box a click made it active with (Sound
// Roll), not on the box that had its focus before that click (Lab Roll).
TEST_F(OperatorOnX11, DISABLED_AWindowBroughtBackByItsKeyComesBackOnTheBoxAClickMadeItActiveWith) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const QString lab = "frmProdSingle.txtField_1", sound = "frmProdSingle.txtField_3";
    QString labRoll;
    Steps steps;
    steps.add("the main window has the keys", [this] { return MainSettled(); }, [] { Xdo({"key", "ctrl+e"}); });
    steps.add("the event log is up", ChildActive("frmEvents"), [] { Xdo({"key", "ctrl+p"}); });
    steps.add("the production window is up", ChildActive("frmProdSingle"),
              [] { Xdo(ClickOnControl("frmProdSingle", "txtField_1")); });
    steps.add("Lab Roll has the focus", [&] { return seen::Focus() == lab; }, [] { Xdo({"key", "ctrl+a"}); });
    steps.add("the colour-decision window is up", ChildActive("frmCDL"),
              [] { Xdo(ClickOnControl("frmProdSingle", "txtField_3")); });
    steps.add("Sound Roll has the focus", [&] { return seen::Focus() == sound; },
              [&] {
                  labRoll = seen::Text("frmProdSingle", "txtField_1");
                  Xdo({"key", "K", "1"});
              });
    steps.add("K1 is in Sound Roll", [] { return seen::Text("frmProdSingle", "txtField_3").endsWith("K1"); },
              [] { Xdo(ClickAt(TitleBar(ChildWindow("frmEvents")))); });
    steps.add("the event log is active", ChildActive("frmEvents"), [] { Xdo({"key", "ctrl+p", "M", "1"}); });
    steps.add("the production window is back with M1",
              [] { return seen::Text("frmProdSingle", "txtField_3").contains("M1") ||
                          seen::Text("frmProdSingle", "txtField_1").contains("M1"); });
    EXPECT_EQ(steps.run().toStdString(), "") << "the focus on " << seen::Focus().toStdString();
    EXPECT_EQ(seen::Text("frmProdSingle", "txtField_1").toStdString(), labRoll.toStdString());
    // The box comes back with its text selected, as its entry left it: M1 replaces K1.
    EXPECT_EQ(seen::Text("frmProdSingle", "txtField_3").toStdString(), "M1");
}

// A key typed 20 ms after a click on the Options window's OK reaches the main window: F2 opens Set Codes.
TEST_F(OperatorOnX11, DISABLED_AKeyTypedRightAfterAClickOnADialogsOKReachesTheWindowBelow) {
    REQUIRE_TYPING();
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(QString("attempt %1").arg(attempt).toStdString());
        Steps steps;
        steps.add("the main window has the keys", [this] { return MainSettled(); }, [] { Xdo({"key", "F3"}); });
        steps.add("the options window is up", [] { return IsUp("frmOptions"); },
                  [] { Xdo(ClickOnControl("frmOptions", "btnOK") + QStringList{"sleep", "0.02", "key", "F2"}); });
        steps.add("Set Codes is up", [] { return IsUp("frmTimeCode"); }, [] { Xdo({"key", "Escape"}); });
        steps.add("the main window has the keys again", [this] { return MainSettled(); });
        EXPECT_EQ(steps.run().toStdString(), "") << "the focus on " << seen::Focus().toStdString();
    }
}

// Set Codes' refusal of a video time code raised by a click on OK gives the focus back to the refused box: the
// correction typed after the refusal's Return goes into it.
TEST_F(OperatorOnX11, DISABLED_ARefusalRaisedByAClickOnOKGivesTheFocusBackToTheRefusedBox) {
    REQUIRE_TYPING();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(QString("attempt %1").arg(attempt).toStdString());
        int refusals = 0;
        QString corrected;
        Steps steps;
        steps.add("the main window has the keys", [this] { return MainSettled(); }, [] { Xdo({"key", "F2"}); });
        steps.add("Set Codes is up", [] { return IsUp("frmTimeCode"); },
                  [] { Xdo(ClickOnControl("frmTimeCode", "medVideo")); });
        steps.add("the video time code has the focus", [] { return seen::Focus() == "frmTimeCode.medVideo"; },
                  [] {
                      Xdo(QStringList{"key", "ctrl+a", "9", "9", "9", "9", "9", "9", "9", "9"} +
                          ClickOnControl("frmTimeCode", "btnOK"));
                  });
        steps.add("the refusal is up", MessageUp,
                  [&] {
                      ++refusals;
                      Xdo({"key", "--delay", "20", "Return", "ctrl+a", "0", "1", "0", "0", "0", "0", "0", "0"});
                  });
        steps.add("the correction is typed",
                  [&] {
                      if (MessageUp()) return false;
                      corrected = seen::Text("frmTimeCode", "medVideo");
                      return corrected.startsWith("01:00:00:00");
                  },
                  [] { Xdo({"key", "Escape"}); });
        steps.add("the main window has the keys again", [this] { return MainSettled(); });
        EXPECT_EQ(steps.run().toStdString(), "") << "the focus on " << seen::Focus().toStdString() << ", the video time code "
                                       << corrected.toStdString();
        EXPECT_EQ(refusals, 1);
    }
}

// After a click on a child window's title bar, the first click on its close box closes it.
TEST_F(OperatorOnX11, DISABLED_AClickOnAChildWindowsCloseBoxAfterAClickOnItsTitleBarClosesIt) {
    REQUIRE_TYPING();
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(QString("attempt %1").arg(attempt).toStdString());
        Steps steps;
        steps.add("the main window has the keys", [this] { return MainSettled(); }, [] { Xdo({"key", "ctrl+a"}); });
        steps.add("the colour-decision window is up", ChildActive("frmCDL"),
                  [] { Xdo(ClickAt(TitleBar(ChildWindow("frmCDL")))); });
        steps.add("the click on its title bar is over", [] { return QApplication::mouseButtons() == Qt::NoButton; },
                  [] { Xdo(QStringList{"sleep", "0.3"} + ClickAt(CloseBox(ChildWindow("frmCDL")))); });
        steps.add("it has closed", [] { return !ChildWindow("frmCDL"); });
        EXPECT_EQ(steps.run().toStdString(), "");
        if (ChildWindow("frmCDL")) {
            CloseWindow(ChildWindow("frmCDL"));
            WaitUntil([] { return !ChildWindow("frmCDL"); });
        }
    }
}

} // namespace
