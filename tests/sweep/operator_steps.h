#pragma once

// The operator's steps of the issues, each tried a few times on the whole program on an X display
// (tests/on_x11.sh): real keys and clicks through xdotool, then what the operator would see (a box's text, the
// control with the focus, the window in front) and what was kept (the database, the unit emulator's commands).
//
//   TEST_F(OperatorOnX11, DISABLED_...) {
//       REQUIRE_TYPING();
//       Operator op;
//       op.Run([&] {
//           op.Try("Set Codes comes up on F2", Operator::kTries, [&](int attempt) {
//               op.Xdotool({"key", "F2"});
//               return op.WaitFor([] { return seen::InFront("frmTimeCode"); }) ? QString() : "no Set Codes";
//           });
//       });
//   }
//
// The steps run on a thread of their own, as a person at the keyboard, while the program runs its events on its
// own thread, its modal windows' loops included: a step types, waits until the program has done what it shows, and
// reads the program on the program's thread (OnGui, WaitFor). Each step prints one line, "[step] <name>: <n>/<tries>
// ok" followed by what was seen where a try failed, and fails the test naming the step.
//
// STROVEL_TEST_LOCALE (say "de_DE"), or the locale a test names, runs the steps in that locale (the C library's, Qt's
// and the input method's); the keyboard layout is set by a step (setxkbmap on the test's own display) and put back to
// "us" at the end.

#include "operator_on_x11.h"
#include "support/stall.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QWidget;

namespace strovel::test {

class ScopedLocale;
class MessageCount;

class Operator {
public:
    // How often each step is tried.
    static constexpr int kTries = 3;

    // In the locale named (say "ko_KR"), else in STROVEL_TEST_LOCALE's where that is set.
    explicit Operator(const char* locale = nullptr);
    ~Operator();
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    // Runs the operator's steps on their own thread until they end; each step's result is then checked.
    void Run(const std::function<void()>& steps);

    // --- From the operator's thread ---

    // A step tried `tries` times: each try returns what went wrong (empty: it passed). Whatever a try leaves open
    // is closed before the next.
    void Try(const QString& step, int tries, const std::function<QString(int attempt)>& attempt);
    // Runs `f` on the program's thread, inside whatever loop runs there, and returns its result.
    template <class F> auto OnGui(F f) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            RunOnGui([&f] { f(); });
        } else {
            R result{};
            RunOnGui([&f, &result] { result = f(); });
            return result;
        }
    }
    // xdotool with these arguments; returns once it has ended (false: it failed), what it printed in `output`.
    bool Xdotool(const QStringList& arguments, QString* output = nullptr);
    // Waits until `condition` (run on the program's thread) holds; false once it stalled (kStallMs, and no typed
    // input waits), or, with a time given, once that has passed: a wait whose point is its time.
    bool WaitFor(const std::function<bool()>& condition, int ms = kStallMs);
    // The keyboard layout of the display ("fr", "se", "us"), once the program reads keys by it (a failed step
    // otherwise).
    bool Layout(const QString& layout);
    // The main window is in front with the keys, no other window of the program's is up but child windows.
    bool Settled();
    // Closes the windows a try left open: modal ones as their Cancel (a question answered No), others as their close
    // box.
    void CloseLeftOpen();
    // Closes the main window's child windows.
    void CloseChildWindows();
    // xdotool's arguments for a click into a control of a shown window (at `at`, else its middle), once the window
    // stands where the program takes it to be; empty where there is no such control.
    QStringList ClickInto(const QString& window, const QString& control, QPoint at = QPoint());
    // The same on a child window's close box.
    QStringList ClickOnCloseBoxOf(const QString& window);

    // --- On the program's thread ---

    // Message boxes shown since the count was last started again, and the text of the last.
    int Messages() const;
    QString LastMessage() const;
    void CountMessages();

private:
    void RunOnGui(const std::function<void()>& f);

    struct Result {
        QString step;
        int tries = 0;
        QStringList failures;
    };
    std::vector<Result> results_;
    // The windows shown as a try began: what else it leaves open is closed.
    std::vector<QPointer<QWidget>> before_;
    QString layout_ = QStringLiteral("us");
    std::unique_ptr<ScopedLocale> locale_;
    std::unique_ptr<MessageCount> messages_;
};

// xdotool's arguments for keys (by their names) `delay` ms apart, and for a text typed so.
QStringList Keys(int delay, const QStringList& keys);
QStringList Typed(int delay, const QString& text);

// What the operator sees, read on the program's thread.
namespace seen {

// The program's main window shown now.
QWidget* MainWindow();
// A window of the program shown now, by its name (a form's, or a Qt dialog's class).
QWidget* Window(const QString& name);
QWidget* Control(const QString& window, const QString& control);
// The text a box, list or button shows ("" where there is none).
QString Text(const QString& window, const QString& control);
QString TextOf(const QWidget* widget);
// The text selected in a box ("" where none is).
QString Selected(const QString& window, const QString& control);
// Sets a box's text through its control model, as the program sets it.
void SetText(const QString& window, const QString& control, const QString& text);
// Where the keys go now: "window.control".
QString Focus();
// Whether the window of that name is in front: active, and where a window system says so, with the X focus.
bool InFront(const QString& window);

} // namespace seen

} // namespace strovel::test
