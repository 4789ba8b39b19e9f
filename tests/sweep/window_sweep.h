#pragma once

// The sweep over the windows the main window opens, on an X display (tests/on_x11.sh): each window is opened as the
// operator opens it (its key, its menu item or toolbar button clicked, a prompt asked, or a path through other
// windows) with keys typed at once, and closed as the operator closes it with a key typed at once; real keys and
// clicks through xdotool. It looks at where each key went (KeyCensus), which window is active and has the X focus,
// and, with a window manager, which window is on top. Where asked, it types into the window's boxes with clicks in
// between and presses its default button into its refusals (window_sweep_typing.cpp). Everything runs from a timer,
// step by step, so that a modal window's own event loop runs the sweep on; every step has a bound, and a window left
// open is closed before the next.

#include "box_text.h"
#include "key_census.h"
#include "refusal_search.h"
#include "sweep_windows.h"
#include "window_places.h"
#include "support/stall.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace strovel::controls {
class Form;
class TextBox;
} // namespace strovel::controls

namespace strovel::test {

// A step of the operator on the way to a window: what is typed or clicked (xdotool's arguments, read as the step
// comes; none: the step only waits, or sets a state itself), then what shows that it has acted.
struct Move {
    QString what;
    std::function<QStringList()> typing;
    std::function<bool()> done = {};
    int boundMs = kStallMs;
};

// A way of closing a window other than the sweep's own (ClosingOf): the keys or clicks as xdotool's arguments (read
// as the closing comes), the key typed after them following at once; whether the window goes (else it stays, the
// closing refused or answered so, and the key belongs to the window itself).
struct Closing {
    QString name;
    std::function<QStringList(QWidget* window)> typing;
    bool closes = true;
};

class WindowSweep;

// One way to a window.
struct Opening {
    enum class Way { Key, Menu, Toolbar, Prompt, Path };
    Way way = Way::Key;
    // What the table calls it: the menu item's control name, the toolbar button's tool tip, the prompt's kind, the
    // window a path leads to.
    QString name;
    // Key: the item's shortcut as xdotool names it ("ctrl+a").
    QString key;
    // Menu: the item and the menu of the menu bar it is in; Toolbar: the button's action.
    QPointer<QAction> action;
    QPointer<QMenu> menu;
    // Prompt: asks it (returns when it is answered).
    std::function<void()> ask;
    // Path: the steps up to the window below; the last one opens the window, the keys typed at once behind it.
    std::vector<Move> path;
    // Closings of its own, one a round in turn (else the sweep's).
    std::vector<Closing> closings;
    // Typing rounds: cases of its own, added as the window is up. Refusal rounds: states of several boxes its default
    // button is driven in besides those of the search.
    std::function<void(WindowSweep& sweep, QWidget* window, const QString& label)> cases;
    std::vector<RefusalState> seeds;
};

// Where the pointer is as a window closes and the key typed after it comes: over the main window (off the window
// that closes), or over the bare root window, where no window of the program is.
enum class Pointer { OverMain, OverRoot };

// One opening and closing of a window: ms between the keys typed at once as it opens; ms between the closing key and
// the key typed after it; where the pointer is meanwhile. `text`: the keys typed as it opens are text where the
// control the window opens on takes it (as an earlier round of the same opening found), else keys that act nowhere.
// `typing`: the window's boxes are typed into (window_sweep_typing.cpp) in place of the closing checks; `refusals`:
// its default button is driven into what it refuses (window_sweep_refusals.cpp), as often as it takes.
struct Round {
    int openDelay = 1;
    int closeDelay = 1;
    Pointer pointer = Pointer::OverMain;
    bool text = false;
    bool typing = false;
    bool refusals = false;
};

// Text as xdotool types it, key by key by the keys' names (a dead key and the letter after it make one character),
// and the text those keys make under the display's keyboard layout.
struct KeyedText {
    QStringList keys;
    QString text;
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

    // Opens the window once for each round, in turn.
    void Walk(const Opening& opening, const std::vector<Round>& rounds);
    // The text typed as a window opens on a box that takes letters, and on one that takes only digits.
    void TypeAsItOpens(KeyedText letters, KeyedText digits);
    // Runs what was asked to walk; true when it came to its end, false when it stalled (a step not over kStallMs
    // past its own bound).
    bool Run();

    const std::vector<SweepRow>& Rows() const { return rows_; }
    // The rows as a table, failures marked.
    QString Table() const;
    // The windows, pairs of boxes and closings walked (distinct windows by name; pairs and closings counted).
    QString Counts() const;
    // The parts cases are made of. A step is done when `done` says so, else its bound runs `onBound`; a step added
    // while one runs (or its bound) goes right after it, others at the end. A step waiting for what must come is
    // bounded by kStallMs; a shorter bound is the step's own decision (what it notes when that has not come).
    void Then(const QString& what, std::function<bool()> done, int boundMs, std::function<void()> onBound = {});
    // Starts xdotool with these arguments (the one before ends first); Typed: it has ended.
    void Type(const QStringList& arguments);
    bool Typed() const;
    // Waits for the typing to end without letting the program run (it is busy meanwhile); true when it ended, false
    // when it stalled.
    bool WaitTyped();
    KeyCensus& Census() { return census_; }
    void Record(SweepRow row);

private:
    struct Step {
        QString what;
        std::function<bool()> done;
        int boundMs;
        std::function<void()> onBound;
        QString label;
    };
    struct Cycle;

    void Tick();
    // The step running has gone kStallMs past its own bound (what it runs has not let the sweep go on).
    bool Stalled() const;
    // Ends the run there, naming the step.
    void EndStalled();
    // Runs a step's part; the steps it adds go right after the step.
    void RunPart(const QString& label, const std::function<void()>& part);
    void EnqueueCycle(const std::shared_ptr<Cycle>& c);
    void EnqueueOpening(const std::shared_ptr<Cycle>& c);
    // The opening's row: the window that came up and where the keys typed at once went.
    void CheckOpened(const std::shared_ptr<Cycle>& c);
    void CheckOpeningText(const std::shared_ptr<Cycle>& c, QWidget* box, SweepRow& row);
    void EnqueueClosing(const std::shared_ptr<Cycle>& c);
    // Where the pointer goes as a window closes (`away`: the window that closes, kept clear of).
    QPoint PointerPlace(Pointer pointer, const QWidget* away) const;

    void EnqueueTyping(const std::shared_ptr<Cycle>& c);
    // window_sweep_typing.cpp, added as the window is up: keys typed into each of its boxes in turn and a click into
    // the next, then the opening's cases of its own.
    void TypingCases(QWidget* window, const QString& label, const Opening& opening);
    void PairCase(const QPointer<QWidget>& window, const QString& label, const QPointer<QWidget>& first,
                  const QPointer<QWidget>& second, int delay, bool busy);
    // window_sweep_refusals.cpp: the default button pressed by Enter in the search's states, one after another
    // while the window refuses them; each refusal closed by Return with a correction typed at once.
    void EnqueueRefusals(const std::shared_ptr<Cycle>& c);
    void Probe(const QPointer<QWidget>& window, const QString& label, const std::shared_ptr<RefusalSearch>& search,
               const std::shared_ptr<Held>& opened);
    // Keeps the program busy until what is being typed has reached the window system.
    void BusyUntilTyped(QStringList& notes);

    QPointer<QWidget> main_;
    KeyCensus census_;
    WindowPlaces places_;
    std::deque<Step> steps_;
    // Steps added by the step running now, to go right after it.
    std::vector<Step> added_;
    bool inStep_ = false;
    QTimer ticker_;
    QElapsedTimer stepClock_;
    bool stepStarted_ = false;
    bool ticking_ = false;
    // STROVEL_SWEEP_TRACE set: each step is logged as it starts.
    bool trace_ = false;
    QString enqueuing_;
    // A step ran kStallMs past its bound: the run ended there.
    bool stalled_ = false;
    std::unique_ptr<QProcess> xdotool_;
    KeyedText letters_, digits_;
    // What the control each opening opens its window on takes, and that window, as its first round found.
    struct Learned {
        Takes takes = Takes::Nothing;
        QString window;
    };
    std::map<QString, Learned> takes_;
    // The search for each opening's refusals, from round to round.
    std::map<QString, std::shared_ptr<RefusalSearch>> searches_;
    std::vector<SweepRow> rows_;
    int pairs_ = 0;
    int closings_ = 0;
    int refusals_ = 0;
    int placed_ = 0;
};

} // namespace strovel::test
