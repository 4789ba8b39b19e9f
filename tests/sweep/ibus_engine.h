#pragma once

// The IBus daemon of the run's own (tests/on_x11.sh --ibus) as the X11 steps use it: the engine it types with, what it
// shows and commits in the program's boxes, and the daemon ended and started again.

#include <QObject>
#include <QString>
#include <QStringList>

namespace strovel::test {

// The IBus engine the daemon types with (`ibus engine`); false when it could not be chosen. The command ends in
// failure after choosing an engine whose keyboard layout it leaves to the desktop (anthy's): what the daemon says it
// types with tells.
bool IBusEngineChosen(const QString& name);

// For its life IBus types with an engine of the test's; the US keyboard engine that tests/on_x11.sh --ibus starts the
// daemon with comes back at the end, for the tests after.
class IBusEngine {
public:
    explicit IBusEngine(const QString& engine);
    ~IBusEngine();
    IBusEngine(const IBusEngine&) = delete;
    IBusEngine& operator=(const IBusEngine&) = delete;
    // What kept the engine from being chosen ("" when it was).
    QString Missing() const { return missing_; }

private:
    QString missing_;
};

// What the input method sent the program's boxes, read on the program's thread: the preedit it shows (what it sent
// last) and the text it committed.
class InputMethodSent : public QObject {
public:
    InputMethodSent();
    ~InputMethodSent() override;
    bool eventFilter(QObject*, QEvent* event) override;
    QString preedit;
    QStringList commits;
    // Every event in turn after the time of day it came: "p:" a preedit, "c:" a commit, "k:" a key press's text.
    QStringList trace;
    // Begins an account of a composition: the trace is emptied.
    void Begin();
    // The account since it began, for a failure's text: what the input method sent, and what the program asked of it
    // meanwhile (a reset, a commit or a focus change while a preedit is open is the program's doing).
    QString Account() const;
    // Whether the engine itself emptied a preedit it showed, committing nothing, while the program asked nothing of
    // the input method since the account began that empties one (a reset, a commit, a focus change, an action), and
    // had every key's answer in time: a reading the engine dropped.
    bool EngineDropped() const;

private:
    QString begun_;
};

// Sends the daemon a signal (SIGKILL ends it as a crash would, SIGSTOP and SIGCONT freeze it and let it run on); its
// pid, 0 when none was signalled: the address file names no daemon the run started (its pid and start time are
// recorded in a file of the run's own), or that daemon has ended (its pid may name another process by now).
qint64 SignalIBusDaemon(int signal);
// Starts a daemon again where the one of the run was, and waits until it lists its engines; "" or what went wrong.
// The program's input context finds it by the address file, as on a desktop. The daemon's pid and start time go to
// the run's file, for SignalIBusDaemon and the run's end.
QString StartIBusDaemon();

} // namespace strovel::test
