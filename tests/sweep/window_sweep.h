#pragma once

// The sweep over the windows the main window opens, on an X display (tests/on_x11.sh): each window is opened as the
// operator opens it (its key, its menu item or toolbar button clicked, or a prompt asked) with keys typed at once,
// and closed as the operator closes it with a key typed at once; real keys and clicks through xdotool. It looks at
// where each key went (KeyCensus), which window is active and has the X focus, and, with a window manager, which
// window is on top. Everything runs from a timer, step by step, so that a modal window's own event loop runs the
// sweep on; every step has a bound, and a window left open is closed before the next.

#include "key_census.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace strovel::test {

// One way to a window.
struct Opening {
    enum class Way { Key, Menu, Toolbar, Prompt };
    Way way = Way::Key;
    // What the table calls it: the menu item's control name, the toolbar button's tool tip, the prompt's kind.
    QString name;
    // Key: the item's shortcut as xdotool names it ("ctrl+a").
    QString key;
    // Menu: the item and the menu of the menu bar it is in; Toolbar: the button's action.
    QPointer<QAction> action;
    QPointer<QMenu> menu;
    // Prompt: asks it (returns when it is answered).
    std::function<void()> ask;
};

// A case of a window: how it was opened or closed and what went wrong (nothing when it passed).
struct SweepRow {
    QString opening;
    QString window;
    QString kase;
    QStringList faults;
    QString seen;
};

class WindowSweep : public QObject {
public:
    // The main window: the window below every window the sweep opens.
    explicit WindowSweep(QWidget* mainWindow);
    ~WindowSweep() override;

    // Opens the window once for each pair of delays (ms between the keys typed at once on opening; ms between the
    // closing key and the key typed after it), in turn.
    void Walk(const Opening& opening, const std::vector<std::pair<int, int>>& delays);
    // Runs what was asked to walk; true when it came to its end within the bound.
    bool Run(int boundMs);

    const std::vector<SweepRow>& Rows() const { return rows_; }
    // The rows as a table, failures marked.
    QString Table() const;
    // How the sweep closes a window: "Return" (a message box), "its close box" (a child window), "Escape" (a window
    // with a Cancel, Qt's dialogs), else Alt+F4, as its close box does ("alt+F4").
    static QString ClosingOf(const QWidget* window);
    // Closes a window soon (posted) as its Cancel does (its OK when `accept`), else as its close box does.
    static void CloseWindow(QWidget* window, bool accept = false);
    // The program's windows shown now: top-level windows and child windows of the main window.
    static std::vector<QWidget*> ShownWindows();

private:
    struct Step {
        QString what;
        std::function<bool()> done;
        int boundMs;
        std::function<void()> onBound;
    };
    struct Cycle;

    void Then(const QString& what, std::function<bool()> done, int boundMs, std::function<void()> onBound = {});
    void Tick();
    void Type(const QStringList& arguments);
    bool Typed() const;
    void EnqueueCycle(const Opening& opening, int openDelay, int closeDelay);
    void Record(SweepRow row);

    QPointer<QWidget> main_;
    KeyCensus census_;
    std::deque<Step> steps_;
    QTimer ticker_;
    QElapsedTimer stepClock_;
    bool stepStarted_ = false;
    bool ticking_ = false;
    // STROVEL_SWEEP_TRACE set: each step is logged as it starts.
    bool trace_ = false;
    QString enqueuing_;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
    std::unique_ptr<QProcess> xdotool_;
    std::vector<SweepRow> rows_;
};

} // namespace strovel::test
