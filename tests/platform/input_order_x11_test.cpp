// Keys and clicks made through the window system act in the order they were made, once, on the window and control
// they were made on: keys typed into one box and a click into the next in one go, keys typed while the program is
// busy and a click after them, keys typed and a click on OK. tests/on_x11.sh runs this on an X display, without a
// window manager and with one; elsewhere it is skipped.
#include "platform/controls/controls.h"
#include "platform/controls/typed_keys.h"
#include "platform/pump.h"
#include "support/arrival_order.h"
#include "support/own_process.h"
#include "support/window_driver.h"
#include "support/x11_windows.h"
#include "support/pump_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// Two boxes, an OK that logs them, and a button that keeps the program busy a while (as a download to the unit
// does): without reading the window system at all, or painting only.
class frmTwoBoxes : public Form {
public:
    TextBox txtFirst{*this, "txtFirst"};
    TextBox txtSecond{*this, "txtSecond"};
    CommandButton btnOK{*this, "btnOK"};
    CommandButton btnBusy{*this, "btnBusy"};
    CommandButton btnPainting{*this, "btnPainting"};
    QStringList log;

    frmTwoBoxes() : Form("frmTwoBoxes") {
        Move(0, 0, 6000, 3000);
        txtFirst.Move(120, 120, 2400, 315);
        txtSecond.Move(120, 600, 2400, 315);
        btnOK.Move(120, 1200, 1200, 375);
        btnOK.SetCaption("OK");
        btnBusy.Move(1500, 1200, 1200, 375);
        btnBusy.SetCaption("Busy");
        btnPainting.Move(2880, 1200, 1200, 375);
        btnPainting.SetCaption("Painting");
        btnOK.Click = [this] { log.push_back(txtFirst.Text() + "|" + txtSecond.Text()); };
        btnBusy.Click = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); };
        btnPainting.Click = [] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 1200) {
                PaintOnly();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
    }
};

// xdotool's words for a click at the middle of a widget.
QStringList ClickOn(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"};
}

// xdotool's words for keys typed `delay` ms apart (as keys, so that more can follow in the same call).
QStringList TypeWords(const QString& text, int delay) {
    QStringList words{"key", "--delay", QString::number(delay)};
    for (const QChar c : text)
        words << QString(c);
    return words;
}

// Runs one xdotool call and lets the program act on it all: every key press and click it makes has come.
void Operate(ArrivalOrder& arrivals, const QStringList& words) {
    arrivals.Restart();
    QProcess xdotool;
    xdotool.start("xdotool", words);
    ASSERT_TRUE(xdotool.waitForStarted(kStallMs));
    WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; });
    int keys = 0;
    int clicks = 0;
    for (int i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("click")) ++clicks;
        if (words[i] != QLatin1String("key")) continue;
        for (++i; i < words.size() && words[i] != QLatin1String("mousemove") && words[i] != QLatin1String("sleep"); ++i)
            if (words[i] != QLatin1String("--delay") && words[i - 1] != QLatin1String("--delay")) ++keys;
        --i;
    }
    // Everything has come, and nothing waits (for a click, or for the input method's answer to a key).
    WaitUntil([&] { return arrivals.KeyPresses() >= keys && arrivals.Releases() >= clicks && !TypedInputWaits(); });
    // What was made last has acted once the program has read the window system to its end.
    RunEventsFor(300);
}

// Keeps the window manager (tests/on_x11.sh names its process, a child of the script's it has not waited for) stopped
// most of the time while it lives, as on a busy machine where it gets the processor now and then: a click it takes
// first reaches the program late. It runs 100 ms of every 400, so that even on a machine busy with other tests it lets
// a click go well within the 2 s the program waits for one. It is held by a pidfd: once it has ended, no signal
// reaches whatever process has its id by then.
class SlowWindowManager {
public:
    SlowWindowManager()
        : manager_(qEnvironmentVariableIntValue("STROVEL_TEST_WINDOW_MANAGER_PID"),
                   qEnvironmentVariable("STROVEL_TEST_WINDOW_MANAGER")) {
        if (!manager_.Held()) return;
        thread_ = std::thread([this] {
            while (!done_) {
                manager_.Signal(SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                manager_.Signal(SIGCONT);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~SlowWindowManager() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        manager_.Signal(SIGCONT);
    }
    bool Runs() const { return manager_.Held(); }

private:
    OwnProcess manager_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class InputOrderOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TYPING();
        driver_ = std::make_unique<WindowDriver>(form_);
        QWidget* window = driver_->window();
        ASSERT_TRUE(WaitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    }
    void TearDown() override {
        driver_.reset();
        form_.UnloadForm();
    }
    QWidget* widget(const char* name) { return driver_->widget(name); }
    void Clear() {
        form_.txtFirst.SetText("");
        form_.txtSecond.SetText("");
        form_.log.clear();
    }

    // Notes a click a window manager handed over after keys typed after it: the program still acts in the order made.
    void NoteLateClick() {
        const QString late = arrivals_.ClickOvertaken();
        if (!late.isEmpty()) std::cout << "Note: " << late.toStdString() << std::endl;
    }

    OnScreen screen_;
    ArrivalOrder arrivals_;
    frmTwoBoxes form_;
    std::unique_ptr<WindowDriver> driver_;
};

// Keys typed into one box, a click into the other and keys typed there, in one go: each box holds what was typed
// into it, however close together.
TEST_F(InputOrderOnX11, DISABLED_KeysTypedBeforeAClickStayInTheBoxTheyWereTypedInto) {
    for (const int delay : {0, 1, 5})
        for (int attempt = 1; attempt <= 3; ++attempt) {
            SCOPED_TRACE(QString("keys %1 ms apart, attempt %2").arg(delay).arg(attempt).toStdString());
            Clear();
            Operate(arrivals_, ClickOn(widget("txtFirst")) + TypeWords("5853", delay) + ClickOn(widget("txtSecond")) +
                    TypeWords("ybss", delay));
            NoteLateClick();
            EXPECT_EQ(form_.txtFirst.Text().toStdString(), "5853");
            EXPECT_EQ(form_.txtSecond.Text().toStdString(), "ybss");
        }
}

// The same with a window manager slow to act: it takes each click first and lets it go on to the program after the
// keys typed after it have come. The keys wait for the click made before them.
TEST_F(InputOrderOnX11, DISABLED_KeysTypedAfterAClickAWindowManagerHeldBackWaitForIt) {
    SlowWindowManager slow;
    if (!slow.Runs()) GTEST_SKIP() << "no window manager to slow down";
    int late = 0;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        Clear();
        Operate(arrivals_, ClickOn(widget("txtFirst")) + TypeWords("5853", 0) + ClickOn(widget("txtSecond")) +
                TypeWords("ybss", 0) + ClickOn(widget("btnOK")));
        if (!arrivals_.ClickOvertaken().isEmpty()) ++late;
        EXPECT_EQ(form_.txtFirst.Text().toStdString(), "5853");
        EXPECT_EQ(form_.txtSecond.Text().toStdString(), "ybss");
        EXPECT_EQ(form_.log.join(',').toStdString(), "5853|ybss");
    }
    // The window manager held clicks back, or the case tells nothing.
    EXPECT_GT(late, 0);
}

// Keys typed and a click on OK at once: OK sees the whole text.
TEST_F(InputOrderOnX11, DISABLED_KeysTypedJustBeforeAClickOnOKAreAllThere) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Clear();
        Operate(arrivals_, ClickOn(widget("txtFirst")) + TypeWords("lvhusdqrfjrc4", 0) + ClickOn(widget("btnOK")));
        NoteLateClick();
        EXPECT_EQ(form_.log.join(',').toStdString(), "lvhusdqrfjrc4|");
    }
}

// While the program is busy (reading nothing, or painting only), a click into a box, keys, a click into the other
// and a key: once it is free again each box holds what was typed into it.
TEST_F(InputOrderOnX11, DISABLED_KeysAndClicksMadeWhileTheProgramIsBusyActInTheOrderMade) {
    for (const char* busy : {"btnBusy", "btnPainting"})
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(QString("%1, attempt %2").arg(busy).arg(attempt).toStdString());
            Clear();
            Operate(arrivals_, ClickOn(widget(busy)) + QStringList{"sleep", "0.3"} + ClickOn(widget("txtFirst")) +
                    TypeWords("45", 30) + QStringList{"sleep", "0.3"} + ClickOn(widget("txtSecond")) +
                    TypeWords("6", 30));
            RunEventsFor(1500);
            NoteLateClick();
            EXPECT_EQ(form_.txtFirst.Text().toStdString(), "45");
            EXPECT_EQ(form_.txtSecond.Text().toStdString(), "6");
        }
}

} // namespace
