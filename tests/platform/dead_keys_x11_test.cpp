// Letters made with a dead key, typed through the window system under a layout that has dead keys (French, Swedish):
// typed at once as a window opens they compose in that window, and typed at once while the program is busy they
// stay in the order typed. tests/on_x11.sh runs this on an X display, without a window manager and with one.
#include "platform/controls/controls.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "support/window_driver.h"
#include "support/x11_keyboard.h"
#include "support/x11_windows.h"
#include "typed_keys_forms.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

bool HasTheKeys(const QWidget* window) {
    return window && window->isVisible() && QGuiApplication::focusWindow() == window->windowHandle();
}

// Types the keys (xdotool's names) `delay` ms apart in one call, and waits until xdotool has ended.
void TypeKeys(const QStringList& keys, int delay) {
    QProcess xdotool;
    xdotool.start("xdotool", QStringList{"key", "--delay", QString::number(delay)} + keys);
    xdotool.waitForStarted(kStallMs);
    WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; });
}

// Keys typed at once after F4, which opens the code window once the command has let events run a while: a dead key
// and its letter among them compose in the code window.
TEST(TypedKeysOnX11, DISABLED_ADeadKeyTypedAsAWindowOpensComposesInThatWindow) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    below.letEventsRun = [] { RunEventsFor(150); };
    below.showCodes = [&codes] { codes.Show(vbModal); };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QWidget* window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    const KeyboardLayout french("fr", {"dead_circumflex", "dead_diaeresis"});
    ASSERT_TRUE(french.Ready()) << "the keyboard has no French dead keys";
    struct Case {
        QStringList keys;
        QString text;
    };
    const std::vector<Case> cases = {
        {{"F", "o", "r", "dead_circumflex", "e", "t"}, "Forêt"},
        {{"dead_circumflex", "e", "t", "e"}, "ête"},
        {{"dead_diaeresis", "i", "l", "dead_circumflex", "o"}, "ïlô"},
    };
    for (const Case& c : cases)
        for (const int delay : {1, 20})
            for (int attempt = 1; attempt <= 2; ++attempt) {
                SCOPED_TRACE(QString("%1, %2 ms apart, attempt %3").arg(c.text).arg(delay).arg(attempt).toStdString());
                below.txtComment.SetText("");
                codes.txtCode.SetText("");
                QString landed;
                bool closed = false;
                QElapsedTimer clock;
                clock.start();
                QTimer closer;
                // The code window closes once it has as many letters as typed, or when they do not come.
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    if (!codes.Visible() || closed) return;
                    if (codes.txtCode.Text().size() >= c.text.size() || TypedWaitOver(clock, kStallMs)) {
                        // The last key may still be on its way: the box's text once it has had a moment.
                        RunEventsFor(50);
                        landed = codes.txtCode.Text();
                        closed = true;
                        codes.Hide();
                    }
                });
                closer.start(10);
                TypeKeys(QStringList{"F4"} + c.keys, delay);
                WaitUntil([&] { return closed; });
                closer.stop();
                EXPECT_EQ(landed.toStdString(), c.text.toStdString());
                EXPECT_EQ(below.txtComment.Text().toStdString(), "");
                ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
            }
    codes.UnloadForm();
    below.UnloadForm();
}

// Keys typed at once while the program is busy reach Qt in one batch: the letters a dead key makes stay in the order
// typed among the others, whether the keys are held for a command that opens nothing (F5) or only wait for the
// program.
TEST(TypedKeysOnX11, DISABLED_LettersMadeWithADeadKeyStayInTheOrderTyped) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    below.letEventsRun = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QWidget* window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    const KeyboardLayout swedish("se", {"dead_acute", "dead_diaeresis", "odiaeresis", "Aring"});
    ASSERT_TRUE(swedish.Ready()) << "the keyboard has no Swedish keys";
    // "Enter ö1 é ü Å" as a Swedish keyboard types it.
    const QStringList keys = {"E",         "n", "t", "e",     "r",  "space",          "odiaeresis", "1",     "space",
                              "dead_acute", "e", "space", "dead_diaeresis", "u", "space", "Aring"};
    const QString text = "Enter ö1 é ü Å";
    for (const bool held : {true, false})
        for (int attempt = 1; attempt <= 3; ++attempt) {
            SCOPED_TRACE(QString("%1, attempt %2").arg(held ? "after F5" : "while busy").arg(attempt).toStdString());
            below.txtComment.SetText("");
            if (held) {
                TypeKeys(QStringList{"F5"} + keys, 0);
            } else {
                // Busy from the next turn of the event loop on, as the keys come.
                QTimer::singleShot(0, [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
                TypeKeys(keys, 0);
            }
            WaitUntil([&] { return below.txtComment.Text().size() >= text.size(); });
            RunEventsFor(50);
            EXPECT_EQ(below.txtComment.Text().toStdString(), text.toStdString());
        }
    below.UnloadForm();
}

} // namespace
