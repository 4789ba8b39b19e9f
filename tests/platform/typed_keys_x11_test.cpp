// Keys the window system delivers at once after the key or click that opens a modal window, on an X11 display
// with a window manager and without one: they land in the new window's box whole and in the order typed, whatever
// the time between them. tests/on_x11.sh starts the display and runs this; elsewhere it is skipped.
#include "dao_fixture.h"
#include "platform/controls/controls.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/report/report_control.h"
#include "support/own_process.h"
#include "support/window_driver.h"
#include "support/timed_steps.h"
#include "support/x11_keyboard.h"
#include "support/x11_windows.h"
#include "typed_keys_forms.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

TEST(TypedKeysOnX11, DISABLED_KeysTypedAtOnceLandInTheNewWindowInOrder) {
    REQUIRE_TYPING();
    OnScreen screen;
    const QString code = "01020304";
    int clicks = 0;
    for (const bool byClick : {false, true})
        for (const int building : {0, 100})
            for (const int delay : {5, 20, 60})
                for (int attempt = 1; attempt <= 2; ++attempt) {
                    SCOPED_TRACE(QString("%1, window built in %2 ms, keys %3 ms apart, attempt %4")
                                     .arg(byClick ? "click" : "F4")
                                     .arg(building)
                                     .arg(delay)
                                     .arg(attempt)
                                     .toStdString());
                    frmBelow below;
                    frmCodes codes;
                    // Building the window may take a while (as one that asks the unit first), events running meanwhile.
                    below.letEventsRun = codes.letEventsRun = [building] {
                        if (building > 0) RunEventsFor(building);
                    };
                    below.showCodes = [&codes] { codes.Show(vbModal); };
                    WindowDriver w(below);
                    below.txtComment.SetFocus();
                    QPointer<QWidget> window = w.window();
                    ASSERT_TRUE(
                        WaitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }));

                    QStringList typing;
                    if (byClick) {
                        // Each click at another place on the label, so that no two make a double click.
                        const QWidget* label = w.widget("lblCodes");
                        const QPoint at = label->mapToGlobal(QPoint(10 + 20 * (clicks++ % 5), label->height() / 2));
                        typing << "mousemove"
                               << "--sync" << QString::number(at.x()) << QString::number(at.y()) << "click"
                               << "1";
                    } else {
                        typing << "key"
                               << "F4";
                    }
                    typing << "type"
                           << "--delay" << QString::number(delay) << code;
                    QProcess xdotool;
                    xdotool.start("xdotool", typing);
                    ASSERT_TRUE(xdotool.waitForStarted(kStallMs));

                    // The code window is closed once the typing is over and its keys have come, or after a bound (which
                    // runs on while typed input waits in the program).
                    QString landed;
                    bool closed = false;
                    QElapsedTimer clock;
                    clock.start();
                    QTimer closer;
                    QObject::connect(&closer, &QTimer::timeout, [&] {
                        if (!codes.Visible() || closed) return;
                        const bool typed = xdotool.state() == QProcess::NotRunning;
                        if ((typed && codes.txtCode.Text().size() >= code.size()) || TypedWaitOver(clock, kStallMs)) {
                            landed = codes.txtCode.Text();
                            closed = true;
                            codes.Hide();
                        }
                    });
                    closer.start(10);
                    EXPECT_TRUE(WaitUntil([&] { return closed && xdotool.state() == QProcess::NotRunning; }));
                    closer.stop();
                    if (xdotool.state() != QProcess::NotRunning) xdotool.kill();
                    xdotool.waitForFinished(2000);
                    EXPECT_EQ(landed, code);
                    EXPECT_EQ(below.txtComment.Text(), "");
                    codes.UnloadForm();
                    below.UnloadForm();
                }
}

// Once the code window or a message box closes (Enter), the window below has the keys again, with a window manager
// and without one (where nobody else gives the focus back): F4 typed next opens the next window.
TEST(TypedKeysOnX11, DISABLED_TheWindowBelowHasTheKeysAgainOnceTheWindowItOpenedCloses) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    // F4 opens the code window and a message box in turn.
    const int rounds = 4;
    int opened = 0;
    below.showCodes = [&] {
        if (++opened % 2)
            codes.Show(vbModal);
        else
            Prompts().messageBox(QStringLiteral("Checked."), vbOKOnly, QString());
    };
    WindowDriver w(below);
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    // The keys go as the operator types them, each once the window it is for has the focus: F4, then Enter once
    // the window it opened has it. That window runs its own loop, so a timer types.
    const auto type = [](const char* key) { TypeInTurn({"key", key}); };
    int closed = 0;
    bool enterTyped = false;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        QWindow* focus = QGuiApplication::focusWindow();
        QWidget* up = QApplication::activeModalWidget();
        if (!enterTyped && up && focus == up->windowHandle()) {
            enterTyped = true;
            type("Return");
        } else if (enterTyped && !up && closed < opened) {
            enterTyped = false;
            if (++closed < rounds) type("F4");
        }
    });
    typist.start(20);
    type("F4");
    EXPECT_TRUE(WaitUntil([&] { return closed == rounds; }))
        << "opened " << opened << " times, closed " << closed << " times";
    typist.stop();
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}

void Type(const QStringList& keys, int delay = 12, const QStringList& before = {}) {
    TypeInTurn(before + QStringList{"key", "--delay", QString::number(delay)} + keys);
}

// The program's windows bottom to top as the window manager stacks them, by name.
QString StackingByName() {
    return Stacking([](const QWidget* w) { return w->objectName(); }).join(' ');
}

// The window has the keys, and a window manager, whose own keys (Alt+F4) act on the window it takes to be active,
// has caught up with that.
bool HasTheKeys(const QWidget* window) {
    if (!window || !window->isVisible() || QGuiApplication::focusWindow() != window->windowHandle()) return false;
    if (!WindowManaged()) return true;
    const std::vector<XWindow> active = WindowsOf(RootWindow(), Atom("_NET_ACTIVE_WINDOW"));
    return !active.empty() && active.front() == XWindowOf(window);
}

// Whatever a failed try left open besides modal windows goes, and the window below has the keys for the next try
// (unless it has gone: a window manager closed it).
void CloseWhatIsLeft(QWidget* window) {
    if (!window) return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == "Preview") top->close();
    window->activateWindow();
    WaitUntil([&] { return HasTheKeys(window); });
}

// Keys typed at once after the key that closes a window (Esc on the code window, Enter on a message box) go to the
// window below, in the order typed, whatever the delay: "63" lands in its comment box and F4 opens a window again.
TEST(TypedKeysOnX11, DISABLED_KeysTypedRightAfterAWindowClosesGoToTheWindowBelow) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    int opened = 0;
    bool message = false;
    below.showCodes = [&] {
        ++opened;
        if (message)
            Prompts().messageBox(QStringLiteral("Checked."), vbOKOnly, QString());
        else
            codes.Show(vbModal);
    };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    for (const bool byMessage : {false, true})
        for (const int delay : {1, 12, 50, 100})
            for (int attempt = 1; attempt <= 3; ++attempt) {
                SCOPED_TRACE(QString("%1 closed, keys %2 ms apart, attempt %3")
                                 .arg(byMessage ? "message box" : "code window")
                                 .arg(delay)
                                 .arg(attempt)
                                 .toStdString());
                message = byMessage;
                below.txtComment.SetText("");
                const QString close = byMessage ? "Return" : "Escape";
                int before = 0;
                QString typed;
                Steps steps;
                steps.add("the window below has the keys", [&] { return HasTheKeys(window); }, [] { Type({"F4"}); });
                steps.add("the window opened has the keys", [] { return HasTheKeys(QApplication::activeModalWidget()); },
                          [&] {
                              before = opened;
                              Type({close, "6", "3", "F4"}, delay);
                          });
                steps.add(
                    "a window opened again",
                    [&] { return opened == before + 1 && HasTheKeys(QApplication::activeModalWidget()); },
                    [&] {
                        typed = below.txtComment.Text();
                        Type({close});
                    });
                steps.add("the window below has the keys again",
                          [&] { return !QApplication::activeModalWidget() && HasTheKeys(window); });
                const QString failed = steps.run();
                EXPECT_EQ(failed, "") << "opened " << (opened - before) << " times, comment \""
                                      << below.txtComment.Text().toStdString() << "\"";
                EXPECT_EQ((failed.isEmpty() ? typed : below.txtComment.Text()).toStdString(), "63");
                if (!failed.isEmpty()) CloseWhatIsLeft(window);
            }
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}
// Keys typed at once after what opens a window whose Activate asks for a file go to the file dialog, the window in
// front as they come: the name typed and Enter choose that file, and nothing else opens.
TEST(TypedKeysOnX11, DISABLED_KeysTypedIntoAFileDialogThatAWindowOpensAsItComesUpGoThere) {
    REQUIRE_TYPING();
    QTemporaryDir folder;
    for (const char* name : {"dates_check.rpt", "daily.rpt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OnScreen screen;
    frmBelow below;
    frmPicks picks;
    picks.folder = folder.path();
    int opened = 0;
    below.showCodes = [&] {
        ++opened;
        picks.txtFile.SetText("");
        picks.Show(vbModal);
    };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    const QStringList name{"d", "a", "t", "e", "s", "underscore", "c", "h", "e", "c", "k", "period", "r", "p", "t"};
    for (const int delay : {1, 20})
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(QString("keys %1 ms apart, attempt %2").arg(delay).arg(attempt).toStdString());
            below.txtComment.SetText("");
            picks.chosen.clear();
            const int before = opened;
            Steps steps;
            steps.add("the window below has the keys", [&] { return HasTheKeys(window); },
                      [&] { Type(QStringList{"F4"} + name + QStringList{"Return"}, delay); });
            steps.add("the file chosen, and its window up with the keys",
                      [&] {
                          QWidget* up = QApplication::activeModalWidget();
                          return !picks.chosen.isEmpty() && up && up->objectName() == "frmPicks" && HasTheKeys(up);
                      },
                      [] { Type({"Escape"}); });
            steps.add("the window below has the keys again",
                      [&] { return !QApplication::activeModalWidget() && HasTheKeys(window); });
            const QString failed = steps.run();
            EXPECT_EQ(failed, "");
            EXPECT_EQ(picks.chosen.toStdString(), folder.filePath("dates_check.rpt").toStdString());
            EXPECT_EQ(opened - before, 1);
            EXPECT_EQ(below.txtComment.Text().toStdString(), "");
            if (!failed.isEmpty()) CloseWhatIsLeft(window);
        }
    if (picks.Visible()) picks.Hide();
    picks.UnloadForm();
    below.UnloadForm();
}

// A window of its own that the code window shows as its OK closes it, as the report preview is shown: Esc closes it.
class Preview : public QWidget {
public:
    Preview() {
        setObjectName("Preview");
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Preview");
        resize(400, 300);
        auto* edit = new QLineEdit(this);
        edit->setObjectName("txtPreview");
        (new QVBoxLayout(this))->addWidget(edit);
    }
    QString typed() const { return findChild<QLineEdit*>()->text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

// A window shown as a dialog closes, while it closes or just after it, is in front and active once the dialog has
// gone, and takes the keys typed at once; when it closes, the window below has the keys again. So it does when the
// window manager is held up as the window comes (stopped for longer than the program waits for a window given the
// keys, as on a busy machine): the keys wait for it, however late it comes.
TEST(TypedKeysOnX11, DISABLED_AWindowShownAsADialogClosesIsInFrontWithTheKeys) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    QPointer<Preview> preview;
    below.showCodes = [&] { codes.Show(vbModal); };
    const OwnProcess manager(qEnvironmentVariableIntValue("STROVEL_TEST_WINDOW_MANAGER_PID"),
                             qEnvironmentVariable("STROVEL_TEST_WINDOW_MANAGER"));
    QTimer resume;
    resume.setSingleShot(true);
    QObject::connect(&resume, &QTimer::timeout, [&manager] { manager.Signal(SIGCONT); });
    bool heldUp = false;
    const auto show = [&] {
        if (heldUp) {
            manager.Signal(SIGSTOP);
            resume.start(2500);
        }
        preview = new Preview;
        preview->show();
    };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    struct Mode {
        bool afterClosing, heldUp;
    };
    for (const Mode mode : {Mode{false, false}, Mode{true, false}, Mode{false, true}})
        for (const int delay : {1, 20})
            for (int attempt = 1; attempt <= 2; ++attempt) {
                // The window manager is held up only where it runs (tests/on_x11.sh names its process).
                if (mode.heldUp && !manager.Held()) continue;
                const bool afterClosing = mode.afterClosing;
                heldUp = mode.heldUp;
                SCOPED_TRACE(QString("shown %1 the dialog closes%2, keys %3 ms apart, attempt %4")
                                 .arg(afterClosing ? "after" : "as")
                                 .arg(heldUp ? ", the window manager held up" : "")
                                 .arg(delay)
                                 .arg(attempt)
                                 .toStdString());
                codes.onOK = afterClosing ? std::function<void()>([] {}) : std::function<void()>(show);
                codes.afterOK = afterClosing ? std::function<void()>(show) : std::function<void()>([] {});
                below.txtComment.SetText("");
                QString typed;
                Steps steps;
                steps.add("the window below has the keys", [&] { return HasTheKeys(window); }, [] { Type({"F4"}); });
                steps.add("the code window has the keys", [] { return HasTheKeys(QApplication::activeModalWidget()); },
                          [&] { Type({"Return", "4", "2"}, delay); });
                steps.add("the window shown is in front with the keys",
                          [&] {
                              return preview && QApplication::activeWindow() == preview && HasTheKeys(preview) &&
                                     preview->typed().size() >= 2 &&
                                     (!WindowManaged() || StackingByName().endsWith("Preview"));
                          },
                          [&] {
                              typed = preview->typed();
                              Type({"Escape", "7"}, delay);
                          });
                steps.add("the window below has the keys again",
                          [&] { return !preview && HasTheKeys(window) && !below.txtComment.Text().isEmpty(); });
                const QString failed = steps.run();
                if (heldUp) manager.Signal(SIGCONT);
                EXPECT_EQ(failed, "") << "active: "
                                      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                                       : QString("none"))
                                             .toStdString()
                                      << ", stacking: " << StackingByName().toStdString();
                EXPECT_EQ(typed.toStdString(), "42");
                EXPECT_EQ(below.txtComment.Text().toStdString(), "7");
                if (!failed.isEmpty()) CloseWhatIsLeft(window);
            }
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}

// Enter on a code the box refuses: the refusal comes once, the Enter that closes it does nothing more, and the code
// typed at once goes into the box and is taken by the next Enter.
TEST(TypedKeysOnX11, DISABLED_ARefusalComesOncePerEnterAndTheKeysTypedNextGoIntoTheBox) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    // The code window's box tells what it refuses as the focus leaves it (and lets it go), and its OK checks the code
    // again, as the set-codes window's time codes do; entering the box selects its text.
    frmCodes checked;
    int told = 0;
    const auto accepted = [&] { return QRegularExpression("^[0-9]+$").match(checked.txtCode.Text()).hasMatch(); };
    const auto tell = [&] {
        ++told;
        Prompts().messageBox(QStringLiteral("Digits only."), vbExclamation, QStringLiteral("Check"));
    };
    checked.txtCode.GotFocus = [&] {
        checked.txtCode.SetSelStart(0);
        checked.txtCode.SetSelLength(int(checked.txtCode.Text().size()));
    };
    checked.txtCode.LostFocus = [&] {
        if (!accepted()) tell();
    };
    const auto takeCode = checked.btnOK.Click;
    checked.btnOK.Click = [&] {
        if (accepted()) return takeCode();
        tell();
        checked.txtCode.SetFocus();
    };
    below.showCodes = [&] {
        checked.txtCode.SetText("");
        checked.Show(vbModal);
    };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    for (const int delay : {1, 12, 40})
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(QString("keys %1 ms apart, attempt %2").arg(delay).arg(attempt).toStdString());
            told = 0;
            checked.log.clear();
            const auto messageUp = [] {
                QWidget* up = QApplication::activeModalWidget();
                return up && up->inherits("QMessageBox") && HasTheKeys(up);
            };
            Steps steps;
            steps.add("the window below has the keys", [&] { return HasTheKeys(window); }, [] { Type({"F4"}); });
            steps.add("the code window has the keys", [] { return HasTheKeys(QApplication::activeModalWidget()); },
                      [&] { Type({"1", "x", "Return"}, delay); });
            steps.add("the refusal is up with the keys", messageUp,
                      [&] { Type({"Return", "2", "3", "Return"}, delay); });
            steps.add("the code window took the code and closed",
                      [&] { return !checked.Visible() && HasTheKeys(window); });
            const QString failed = steps.run();
            EXPECT_EQ(failed, "");
            EXPECT_EQ(told, 1);
            EXPECT_EQ(checked.log.join('|').toStdString(), "OK 23");
            if (!failed.isEmpty()) CloseWhatIsLeft(window);
        }
    if (checked.Visible()) checked.Hide();
    checked.UnloadForm();
    below.UnloadForm();
}

// A window whose closing asks whether to unload it and, answered No, lets events run and hides (as the daily roll
// window does): the key typed right after the Return that answers goes to the window below, not to the window going.
// So it does when the program, busy, hears that no window is active any more (the window manager took the keyboard
// for its close key a while) before it hears of the closing, and the window's activation comes back while it lets
// events run.
TEST(TypedKeysOnX11, DISABLED_AKeyTypedAfterTheQuestionAWindowsClosingAsksGoesToTheWindowBelow) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmBelow closing;
    closing.SetCaption("Closing");
    closing.Move(600, 600, 4800, 2400);
    QPointer<QWidget> going;
    bool late = false;
    closing.QueryUnload = [&](bool& cancel, int) {
        if (Prompts().messageBox(QStringLiteral("Unload it?"), vbYesNo + vbQuestion + vbDefaultButton2,
                                 QStringLiteral("Closing")) == vbYes)
            return;
        cancel = true;
        PumpEvents();
        if (late) WaitUntil([&] { return going && QApplication::activeWindow() == going; });
        closing.Hide();
    };
    WindowDriver w(below);
    QPointer<QWidget> window = w.window();
    below.txtComment.SetFocus();
    for (const bool heardLate : {false, true})
        for (const int delay : {0, 12})
            for (int attempt = 1; attempt <= 2; ++attempt) {
                const char* how = heardLate ? "no window active as the closing comes" : "Alt+F4";
                SCOPED_TRACE(
                    QString("%1, keys %2 ms apart, attempt %3").arg(how).arg(delay).arg(attempt).toStdString());
                late = heardLate;
                below.txtComment.SetText("");
                closing.txtComment.SetText("");
                closing.Show();
                WindowDriver c(closing);
                going = c.window();
                closing.txtComment.SetFocus();
                Steps steps;
                steps.add(
                    "the closing window has the keys", [&] { return HasTheKeys(c.window()); },
                    [&] {
                        if (!heardLate) {
                            Type({"alt+F4"});
                            return;
                        }
                        // What a busy program hears as the window manager closes the window by its key.
                        QWindowSystemInterface::handleWindowActivated(nullptr);
                        QWindowSystemInterface::handleCloseEvent(c.window()->windowHandle());
                    });
                steps.add(
                    "its question is up with the keys", [] { return HasTheKeys(QApplication::activeModalWidget()); },
                    [&] {
                        Type({"Return", "5"}, delay);
                    });
                steps.add("the window went and the key acted", [&] {
                    return !closing.Visible() && HasTheKeys(window) && !below.txtComment.Text().isEmpty();
                });
                const QString failed = steps.run();
                EXPECT_EQ(failed, "") << "below \"" << below.txtComment.Text().toStdString() << "\", closing \""
                                      << closing.txtComment.Text().toStdString() << "\"";
                EXPECT_EQ(below.txtComment.Text().toStdString(), "5");
                EXPECT_EQ(closing.txtComment.Text().toStdString(), "");
                if (!failed.isEmpty()) CloseWhatIsLeft(window);
            }
    closing.QueryUnload = nullptr;
    closing.UnloadForm();
    below.UnloadForm();
}

// The window given the keys as the window in front closed closes too before its focus has come (as a window whose
// question was just answered hides): the keys go on to the window below it, which takes the next key typed.
TEST(TypedKeysOnX11, DISABLED_AWindowThatClosesBeforeTheKeysGivenItCameHandsThemOn) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmBelow given;
    frmBelow front;
    given.SetCaption("Given");
    given.Move(600, 600, 4800, 2400);
    front.SetCaption("Front");
    front.Move(1200, 1200, 4800, 2400);
    WindowDriver w(below);
    QPointer<QWidget> window = w.window();
    below.txtComment.SetFocus();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(QString("attempt %1").arg(attempt).toStdString());
        below.txtComment.SetText("");
        given.Show();
        front.Show();
        WindowDriver f(front);
        ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(f.window()); }));
        // At once: the keys go from the window in front to the one given them, and on as that one goes.
        front.Hide();
        given.Hide();
        Steps steps;
        steps.add("the window below has the keys", [&] { return HasTheKeys(window); }, [] { Type({"5"}); });
        steps.add("the key reached its box", [&] { return !below.txtComment.Text().isEmpty(); });
        const QString failed = steps.run();
        EXPECT_EQ(failed, "");
        EXPECT_EQ(below.txtComment.Text().toStdString(), "5");
        EXPECT_EQ(given.txtComment.Text().toStdString(), "");
        if (!failed.isEmpty()) CloseWhatIsLeft(window);
    }
    front.UnloadForm();
    given.UnloadForm();
    below.UnloadForm();
}

// Once armed, runs its typing as the release of the next click on the widget it watches reaches it, before the widget
// acts on it (a menu also gets the release of the click that opened it, outside it).
class KeysOnRelease : public QObject {
public:
    explicit KeysOnRelease(std::function<void()> type) : type_(std::move(type)) {}
    void Arm() { armed_ = true; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease || !armed_) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!static_cast<QWidget*>(watched)->rect().contains(at)) return false;
        armed_ = false;
        type_();
        return false;
    }

private:
    std::function<void()> type_;
    bool armed_ = false;
};

// Keys typed with the click on a menu item that opens a window reach that window, also those the window system gave
// the menu before it closed: they are typed as the program reads the click (as on a busy machine), and read after
// the menu has gone.
TEST(TypedKeysOnX11, DISABLED_KeysTypedWithTheClickOnAMenuItemReachTheWindowItOpens) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    int delay = 1;
    const auto keys = [&] { return QStringList{"key", "--delay", QString::number(delay), "1", "2", "3"}; };
    KeysOnRelease typing([&] { QProcess::execute("xdotool", keys()); });
    below.showCodes = [&] { codes.Show(vbModal); };
    WindowDriver w(below);
    QPointer<QWidget> window = w.window();
    below.txtComment.SetFocus();
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_TRUE(bar && !bar->actions().isEmpty() && bar->actions().first()->menu());
    QMenu* tools = bar->actions().first()->menu();
    tools->installEventFilter(&typing);
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    const auto clickOn = [](const QWidget* widget, const QRect& area) {
        const QPoint p = widget->mapToGlobal(area.center());
        return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"};
    };
    const auto clickOnItem = [&](int item) { return clickOn(tools, tools->actionGeometry(tools->actions().at(item))); };
    // The menu opened by a click on its title; once it is up, `atMenu` runs.
    const auto openMenu = [&](Steps& steps, std::function<void()> atMenu) {
        steps.add("the window below has the keys", [&] { return HasTheKeys(window); },
                  [&] { TypeInTurn(clickOn(bar, bar->actionGeometry(bar->actions().first()))); });
        steps.add("the menu is up", [&] { return tools->isVisible() && Viewable(tools); }, std::move(atMenu));
    };
    for (const int d : {1, 12}) {
        delay = d;
        SCOPED_TRACE(QString("keys %1 ms apart").arg(delay).toStdString());
        Steps steps;
        openMenu(steps, [&] {
            typing.Arm();
            TypeInTurn(clickOnItem(0));
        });
        steps.add("the code window has the keys", [&] { return HasTheKeys(QApplication::activeModalWidget()); });
        steps.add("the keys reached its box", [&] { return codes.txtCode.Text().size() == 3; }, [] { Type({"Escape"}); });
        steps.add("the window below has the keys again", [&] { return !codes.Visible() && HasTheKeys(window); });
        const QString failed = steps.run();
        EXPECT_EQ(failed, "") << "code box \"" << codes.txtCode.Text().toStdString() << "\"";
        EXPECT_EQ(codes.txtCode.Text().toStdString(), "123");
        if (!failed.isEmpty()) CloseWhatIsLeft(window);
        codes.txtCode.SetText("");
    }
    // An item that opens nothing: the keys reach the box left, also those read with the click, before the program
    // acts on it (typed while it is kept from its events).
    for (const bool withTheClick : {false, true}) {
        SCOPED_TRACE(withTheClick ? "read with the click" : "read after the click");
        below.txtComment.SetText("");
        delay = 1;
        Steps steps;
        openMenu(steps, [&] {
            if (withTheClick) {
                QProcess::execute("xdotool", clickOnItem(1) + keys());
                return;
            }
            typing.Arm();
            TypeInTurn(clickOnItem(1));
        });
        steps.add("the keys reached the box left", [&] { return below.txtComment.Text().size() == 3; });
        EXPECT_EQ(steps.run(), "") << "box left \"" << below.txtComment.Text().toStdString() << "\"";
        EXPECT_EQ(below.txtComment.Text().toStdString(), "123");
    }
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}

// A command whose window closes goes on a while (as an upload window's command brings the link to the unit back):
// the keys typed right after the key that closes the window act once the command has run, in the box below.
TEST(TypedKeysOnX11, DISABLED_KeysTypedAfterACommandsWindowClosesActOnceTheCommandHasRun) {
    REQUIRE_TYPING();
    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    bool commandRan = false;
    QStringList seen;
    below.showCodes = [&] {
        commandRan = false;
        codes.Show(vbModal);
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 300) {
            PaintOnly();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        commandRan = true;
    };
    below.txtComment.Change = [&] { seen << below.txtComment.Text() + (commandRan ? " after" : " before"); };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    for (const int delay : {0, 12})
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(QString("keys %1 ms apart, attempt %2").arg(delay).arg(attempt).toStdString());
            below.txtComment.SetText("");
            seen.clear();
            Steps steps;
            steps.add("the window below has the keys", [&] { return HasTheKeys(window); }, [] { Type({"F4"}); });
            steps.add("the code window has the keys", [] { return HasTheKeys(QApplication::activeModalWidget()); },
                      [&] { Type({"Escape", "7"}, delay); });
            steps.add("the code window closed and the key acted",
                      [&] { return !codes.Visible() && HasTheKeys(window) && !seen.isEmpty(); });
            const QString failed = steps.run();
            EXPECT_EQ(failed, "");
            EXPECT_EQ(seen.join('|').toStdString(), "7 after");
            if (!failed.isEmpty()) CloseWhatIsLeft(window);
        }
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}

// The report preview closed by its Close key (Alt+C), by Alt+F4 (also without a window manager) or by a click on
// Close: the keys typed right after go to the focused box of the window below, and its menu key opens its window.
TEST(TypedKeysOnX11, DISABLED_KeysTypedRightAfterThePreviewClosesGoToTheWindowBelow) {
    REQUIRE_TYPING();
    TempFolders folders;
    MakeDatabase(folders.programFile("data.db"),
                 "CREATE TABLE Takes (Num LONG); INSERT INTO Takes VALUES (1); INSERT INTO Takes VALUES (2);");
    QFile definition(folders.programFile("takes.rpt"));
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    definition.write(R"({"title": "Takes", "dataFiles": ["data.db"], "sql": "SELECT [Num] FROM [Takes]",
                         "columns": [{"heading": "Event", "field": "Num", "width": 5}]})");
    definition.close();
    report::ReportControl report;
    report.ReportFileName = definition.fileName();
    report.Destination = report::crptToWindow;
    report.WindowTitle = "Report Preview";

    OnScreen screen;
    frmBelow below;
    frmCodes codes;
    int opened = 0;
    below.showCodes = [&] {
        ++opened;
        codes.Show(vbModal);
    };
    WindowDriver w(below);
    below.txtComment.SetFocus();
    QPointer<QWidget> window = w.window();
    ASSERT_TRUE(WaitUntil([&] { return HasTheKeys(window); }));
    const auto previewUp = [] {
        const QList<QWidget*> previews = report::TopLevelWindows("Report Preview");
        return previews.size() == 1 && HasTheKeys(previews.first()) ? previews.first() : nullptr;
    };
    for (const QString closing : {"alt+c", "alt+F4", "click"})
        for (const int delay : {5, 20, 40})
            for (int attempt = 1; attempt <= 2; ++attempt) {
                SCOPED_TRACE(QString("closed by %1, keys %2 ms apart, attempt %3")
                                 .arg(closing)
                                 .arg(delay)
                                 .arg(attempt)
                                 .toStdString());
                below.txtComment.SetText("");
                int before = 0;
                QString typed;
                Steps steps;
                steps.add(
                    "the window below has the keys", [&] { return HasTheKeys(window); },
                    [&] { EXPECT_EQ(report.PrintReport(), report::kPrintSucceeded); });
                steps.add(
                    "the preview is in front with the keys", [&] { return previewUp() != nullptr; },
                    [&] {
                        before = opened;
                        if (closing != "click") {
                            Type({closing, "6", "3", "F4"}, delay);
                            return;
                        }
                        // Each click at another place on the button, so that no two make a double click.
                        const QWidget* close = previewUp()->findChild<QWidget*>("btnClose");
                        const QPoint at =
                            close->mapToGlobal(QPoint(8 + 6 * (attempt + 2 * delay / 20), close->height() / 2));
                        Type({"6", "3", "F4"}, delay,
                             {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
                    });
                steps.add(
                    "the preview closed and the code window opened with the keys",
                    [&] {
                        return report::TopLevelWindows("Report Preview").isEmpty() && opened == before + 1 &&
                               HasTheKeys(QApplication::activeModalWidget());
                    },
                    [&] {
                        typed = below.txtComment.Text();
                        Type({"Escape"});
                    });
                steps.add("the window below has the keys again",
                          [&] { return !QApplication::activeModalWidget() && HasTheKeys(window); });
                const QString failed = steps.run();
                EXPECT_EQ(failed, "") << "opened " << (opened - before) << " times, comment \""
                                      << below.txtComment.Text().toStdString() << "\", previews open "
                                      << report::TopLevelWindows("Report Preview").size();
                EXPECT_EQ((failed.isEmpty() ? typed : below.txtComment.Text()).toStdString(), "63");
                if (!failed.isEmpty()) {
                    for (QWidget* preview : report::TopLevelWindows("Report Preview"))
                        preview->close();
                    CloseWhatIsLeft(window);
                }
            }
    if (codes.Visible()) codes.Hide();
    codes.UnloadForm();
    below.UnloadForm();
}

} // namespace
