/*
 * Drives the program with real keys and clicks from an operator thread while the program's thread
 * runs its event loop. Run starts that thread, and its steps call Try, which waits until the main
 * window has the keys, makes each attempt and closes what it left open. Work on widgets crosses to
 * the program's thread through OnGui, and WaitFor polls there until a condition holds. Failures
 * gather in results_ and become test failures once the thread has been joined. The seen::
 * functions read windows and controls by name and belong on the program's thread.
 */
#include "operator_steps.h"

#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "shell/main_window_controls.h"
#include "support/progress.h"
#include "support/scoped_locale.h"
#include "support/x11_keyboard.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QTextEdit>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace strovel::test {

using namespace seen;

namespace {

// Keys the layout probe types, each told apart from what the other layouts make of its key: what each layout types.
const std::map<QString, std::pair<const char*, QString>> kLayoutProbes = {
    {"fr", {"eacute", QStringLiteral("é")}},
    {"se", {"odiaeresis", QStringLiteral("ö")}},
    {"us", {"semicolon", QStringLiteral(";")}},
};

// While it lives, every key press and release is taken from the program; the text of the last press is kept.
class KeyProbe : public QObject {
public:
    // A filter on qApp sees the events of the widgets in the program's thread, so the probe has to
    // be made and destroyed on that thread, as Layout does through OnGui.
    KeyProbe() { qApp->installEventFilter(this); }
    ~KeyProbe() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            text = static_cast<QKeyEvent*>(event)->text();
            pressed = true;
            // A new press clears the release before it, so released tells of the last key only.
            released = false;
        }
        if (event->type() == QEvent::KeyRelease) released = true;
        // True stops the event here: the probe's letters reach no control of the program.
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    }
    QString text;
    bool pressed = false;
    bool released = false;
};

} // namespace

// Counts the message boxes shown (each showing of one counts).
class MessageCount : public QObject {
public:
    MessageCount() { qApp->installEventFilter(this); }
    ~MessageCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Child widgets get Show events too; only a window of its own can be a message box.
            // Its text is read now, so that it is still known after the box is gone.
            if (w->isWindow() && IsMessageBox(w)) {
                ++count;
                last = MessageText(w);
            }
        }
        return false;
    }
    int count = 0;
    QString last;
};

// A locale given here goes before STROVEL_TEST_LOCALE; with neither, locale_ stays null and the
// environment is left as it is. "ko_KR" sets LC_ALL to "ko_KR.UTF-8".
Operator::Operator(const char* locale) : messages_(std::make_unique<MessageCount>()) {
    if (const QByteArray name = locale ? QByteArray(locale) : qgetenv("STROVEL_TEST_LOCALE"); !name.isEmpty()) {
        locale_ = std::make_unique<ScopedLocale>(name.constData());
        // The input method reads its compose table by the locale of the environment, as the first key comes.
        qputenv("LC_ALL", name + ".UTF-8");
        std::cout << "[locale] " << name.constData() << (locale_->available() ? "" : " (not installed)") << std::endl;
    }
}

Operator::~Operator() {
    if (locale_) qputenv("LC_ALL", "C");
}

// To be called on the program's thread: the loop run here is what carries out the calls the
// operator thread posts.
void Operator::Run(const std::function<void()>& steps) {
    QEventLoop loop;
    // Set by the program's thread and read by the operator's, hence atomic.
    std::atomic<bool> ended{false};
    // The window the end closed last, and when (the program's thread only).
    QPointer<QWidget> closed;
    QElapsedTimer closedAt;
    std::thread operatorThread([&] {
        try {
            steps();
            // The keyboard layout belongs to the X display and would outlast this run.
            if (layout_ != QLatin1String("us")) Layout("us");
        } catch (const std::exception& e) {
            // An exception that left the thread's function would end the whole process. Caught, it
            // counts as one failed try, and the loop below still gets its quit.
            results_.push_back({"(the steps)", 1, {QString::fromUtf8(e.what())}});
        }
        // The loop quits once no modal window is up; until it has returned, what comes up yet (a window the last
        // step opened, which opens later on a busy machine, or the question its closing asks) is closed: a window
        // up runs a loop of its own, which the quit waits for. One that stays up is closed again every 3 s.
        NoteProgress("  the steps are over: waiting for the program's thread, closing what is left open");
        while (!ended) {
            QMetaObject::invokeMethod(
                &loop,
                [&loop, &closed, &closedAt] {
                    QWidget* up = QApplication::activeModalWidget();
                    // A window not closed last time is closed at once; the same one again only
                    // after 3000 ms, though this is asked about every 200 ms.
                    if (!up) {
                        loop.quit();
                    } else if (up != closed || closedAt.hasExpired(3000)) {
                        closed = up;
                        closedAt.start();
                        CloseWindow(up);
                    }
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    loop.exec();
    // Only after exec has returned, so that windows coming up until then are still closed. The
    // join comes before results_ is read here, which is why it needs no lock.
    ended = true;
    operatorThread.join();
    for (const Result& r : results_)
        if (!r.failures.isEmpty())
            ADD_FAILURE() << r.step.toStdString() << ": " << r.failures.size() << " of " << r.tries
                          << " tries failed:\n  " << r.failures.join("\n  ").toStdString();
    results_.clear();
}

void Operator::Try(const QString& step, int tries, const std::function<QString(int attempt)>& attempt) {
    Result result{step, tries, {}};
    for (int i = 1; i <= tries; ++i) {
        QString fault;
        // Noted anew for each attempt: CloseLeftOpen spares the windows that were up before it.
        OnGui([this] {
            before_.clear();
            for (QWidget* w : ShownWindows())
                before_.emplace_back(w);
        });
        try {
            // An empty fault means the try passed. An exception, a stalled program's included,
            // fails this try alone and the next ones still run.
            fault = Settled() ? attempt(i) : QStringLiteral("the main window did not come in front with the keys");
        } catch (const std::exception& e) {
            fault = QString::fromUtf8(e.what());
        }
        if (!fault.isEmpty()) result.failures << QStringLiteral("try %1: %2").arg(i).arg(fault);
        CloseLeftOpen();
        NoteProgress(QStringLiteral("  step done: %1, try %2").arg(step).arg(i).toUtf8());
    }
    // With 3 tries of which the second failed, this prints "2/3 ok -- try 2: " and the fault.
    const int passed = tries - int(result.failures.size());
    std::cout << "[step] " << step.toStdString() << ": " << passed << "/" << tries << " ok"
              << (result.failures.isEmpty() ? std::string() : " -- " + result.failures.join(" | ").toStdString())
              << std::endl;
    results_.push_back(result);
}

// Posts f to the program's thread and waits for its end. Called on that thread itself, it would
// block the very loop that has to run f, until the stall bound throws.
void Operator::RunOnGui(const std::function<void()>& f) {
    struct Call {
        std::mutex mutex;
        bool cancelled = false;
        bool running = false;
        std::exception_ptr error;
        QSemaphore done;
    };
    // Shared with the posted call, which may still be in the queue after this function has given
    // up and thrown.
    auto call = std::make_shared<Call>();
    // Points at the caller's function, so it may be used only while the caller waits here;
    // cancelled and running see to that.
    const std::function<void()>* run = &f;
    QMetaObject::invokeMethod(
        qApp,
        [call, run] {
            {
                const std::lock_guard<std::mutex> lock(call->mutex);
                // The check and the setting of running are under one lock, so either the caller's
                // cancelling comes first and f is never touched, or the caller sees it running and
                // waits.
                if (call->cancelled) return;
                call->running = true;
            }
            try {
                (*run)();
            } catch (...) {
                call->error = std::current_exception();
            }
            call->done.release();
        },
        Qt::QueuedConnection);
    if (!call->done.tryAcquire(1, kStallMs)) {
        {
            const std::lock_guard<std::mutex> lock(call->mutex);
            if (!call->running) {
                call->cancelled = true;
                throw std::runtime_error("the program ran no event for the stall bound");
            }
        }
        // Already running, f still uses the caller's variables, so this wait has no bound.
        call->done.acquire();
    }
    // What f threw comes out on the caller's thread, where Try can catch it.
    if (call->error) std::rethrow_exception(call->error);
}

// Returns once xdotool has ended, so the keys of two calls stay in order. That the program has
// handled them is not known yet; a WaitFor has to follow.
bool Operator::Xdotool(const QStringList& arguments, QString* output) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not be started.
    if (!xdotool.waitForFinished(kStallMs)) {
        xdotool.kill();
        xdotool.waitForFinished(2000);
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList Keys(int delay, const QStringList& keys) {
    return QStringList{"key", "--delay", QString::number(delay)} + keys;
}

// "--args 1" ends the text after one argument, so that more commands can follow in the same
// xdotool run.
QStringList Typed(int delay, const QString& text) {
    return {"type", "--delay", QString::number(delay), "--args", "1", text};
}

// The condition runs on the program's thread and may read widgets; it is asked at least once. The
// sleep is on the operator's thread and leaves the program free to handle events.
bool Operator::WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!OnGui(condition)) {
        // The bound runs on while what was typed still waits (for the input method's answer above all, which a busy
        // machine can keep for seconds).
        if (clock.elapsed() > ms && OnGui([&] { return TypedWaitOver(clock, ms); })) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    NoteWaitDone();
    return true;
}

bool Operator::Layout(const QString& layout) {
    const auto probe = kLayoutProbes.find(layout);
    // Set before the change is known to have worked, so that Run puts "us" back even after a
    // failure halfway.
    layout_ = layout;
    bool read =
        probe != kLayoutProbes.end() &&
        QProcess::execute(QStringLiteral("setxkbmap"), {"-display", qEnvironmentVariable("DISPLAY"), layout}) == 0 &&
        Settled();
    if (read) {
        // The program reads keys by the new layout once it has taken the server's notice of it: a key that the
        // layouts type differently tells.
        std::shared_ptr<KeyProbe> keys;
        OnGui([&keys] { keys = std::make_shared<KeyProbe>(); });
        read = false;
        QElapsedTimer clock;
        clock.start();
        // Each probe key comes; the program may read the first ones by the layout before.
        while (!read && clock.elapsed() < kStallMs) {
            // Cleared before each key, or the wait below would end on the press before.
            OnGui([&keys] { keys->pressed = false; });
            // A program still reading by "us" makes "2" of the key that types "é" in "fr"; the
            // texts then differ and the key is sent again.
            Xdotool({"key", probe->second.first});
            read = WaitFor([&keys] { return keys->pressed; }) &&
                   OnGui([&keys] { return keys->text; }) == probe->second.second;
        }
        // The release of the last probe key is taken too.
        WaitFor([&keys] { return keys->released; });
        OnGui([&keys] { keys.reset(); });
    }
    // An unknown layout ends up here too. The try that fails on purpose puts it among the results,
    // even if the caller ignores the return value.
    if (!read)
        Try("the " + layout + " keyboard layout", 1,
            [&layout](int) { return "setxkbmap " + layout + " did not reach the program"; });
    return read;
}

// Qt's active window alone is not enough: xdotool's keys go where the X server has its input
// focus, so on X both must be the main window.
bool Operator::Settled() {
    const auto settled = [this] {
        QWidget* main = MainWindow();
        return main && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
               QApplication::activeWindow() == main && (!OnX11() || InputFocus() == XWindowOf(main));
    };
    // Not so after a while: made so.
    if (WaitFor(settled, 3000)) return true;
    // Only a popup is closed here; with a modal window still up the second wait fails as well.
    OnGui([this] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (QWidget* main = MainWindow()) main->activateWindow();
    });
    return WaitFor(settled);
}

void Operator::CloseLeftOpen() {
    // Each window is closed again every 3 s while it stays up; the closing stalls after kStallMs without a window
    // gone.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStallMs) {
        // The modal window on top first, then any other window that came up over the main window (the report preview).
        const QPointer<QWidget> closing = OnGui([this] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QWidget* open = QApplication::activeModalWidget();
            if (!open)
                for (QWidget* w : ShownWindows())
                    if (w->isWindow() && !Contains(before_, w)) open = w;
            // CloseWindow gets one window a pass; the QPointer turns null if the window is deleted
            // by its closing.
            if (open) CloseWindow(open);
            return QPointer<QWidget>(open);
        });
        if (!closing) return;
        // A question coming up over the window being closed counts as progress: the modal window
        // on top is then another one, which the next pass closes first.
        if (WaitFor([closing] { return !closing || !closing->isVisible() || QApplication::activeModalWidget() != closing; },
                    3000))
            clock.restart();
    }
}

void Operator::CloseChildWindows() {
    const auto childWindows = [] {
        for (QWidget* w : ShownWindows())
            if (qobject_cast<QMdiSubWindow*>(w)) return true;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (OnGui(childWindows) && clock.elapsed() < kStallMs) {
        // Posted: a window's closing may ask first (answered No as the windows left open are).
        OnGui([] {
            // Called directly, UserClose could sit in a question's own loop, and OnGui would wait
            // for it while the thread that is to answer the question is the one waiting.
            QTimer::singleShot(0, qApp, [] {
                // Goes over a copy, since a form's closing may change the list of loaded forms.
                for (controls::Form* form : std::vector<controls::Form*>(controls::LoadedForms()))
                    if (form->formKind() == controls::FormKind::MdiChild && form->Loaded() && form->Visible())
                        form->UserClose();
            });
        });
        // Ends early when a question comes up, which CloseLeftOpen then deals with; child windows
        // still open get another round.
        WaitFor([childWindows] { return !childWindows() || QApplication::activeModalWidget(); }, 3000);
        CloseLeftOpen();
    }
}

// A null point means the control's middle, so (0, 0) cannot be asked for; QPoint(8, 10) is 8 right
// of and 10 below its top left corner. Empty when the control is not placed in time.
QStringList Operator::ClickInto(const QString& window, const QString& control, QPoint at) {
    const auto placed = [window, control] {
        QWidget* w = Control(window, control);
        return w && w->isVisible() && PlacedAsShown(w->window());
    };
    if (!WaitFor(placed)) return {};
    return OnGui([window, control, at] {
        // Looked up again, as the control may have gone since the wait.
        QWidget* w = Control(window, control);
        return w ? ClickAt(w->mapToGlobal(at.isNull() ? w->rect().center() : at)) : QStringList();
    });
}

QStringList Operator::ClickOnCloseBoxOf(const QString& window) {
    WaitFor([window] { return Window(window) && PlacedAsShown(Window(window)->window()); });
    return OnGui([window] {
        auto* sub = qobject_cast<QMdiSubWindow*>(Window(window));
        return sub ? ClickOnCloseBox(sub) : QStringList();
    });
}

QWidget* seen::MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == frmMDI().objectName() && qobject_cast<QMainWindow*>(top))
            return top;
    return nullptr;
}

// Of several shown windows with the same name, the last in ShownWindows is taken.
QWidget* seen::Window(const QString& name) {
    QWidget* found = nullptr;
    for (QWidget* w : ShownWindows())
        if (WindowName(w) == name) found = w;
    return found;
}

QWidget* seen::Control(const QString& window, const QString& control) {
    QWidget* w = Window(window);
    return w ? Shown(w)->findChild<QWidget*>(control) : nullptr;
}

// A control that is not found reads as "", just like an empty one.
QString seen::Text(const QString& window, const QString& control) {
    return TextOf(Control(window, control));
}

QString seen::Selected(const QString& window, const QString& control) {
    auto* edit = qobject_cast<QLineEdit*>(Control(window, control));
    return edit ? edit->selectedText() : QString();
}

QString seen::TextOf(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget)) return lines->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->toPlainText();
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) return list->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return {};
}

// Goes through the form's control object instead of the Qt widget; a control of another kind, or
// one not found, is left alone without a word.
void seen::SetText(const QString& window, const QString& control, const QString& text) {
    controls::Form* form = FormOf(Window(window));
    controls::Control* c = form ? form->FindByObjectName(control) : nullptr;
    if (c && (c->kind() == controls::Kind::TextBox || c->kind() == controls::Kind::MaskEdBox))
        static_cast<controls::TextBox*>(c)->SetText(text);
}

// For example "frmProdSingle.txtField_8", the form in which the steps compare it.
QString seen::Focus() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? WindowName(WindowOf(focus)) + "." + ControlName(focus) : QStringLiteral("(none)");
}

bool seen::InFront(const QString& name) {
    QWidget* w = Window(name);
    if (!w) return false;
    QWidget* top = w->window();
    // A child window must be the active one in its area, and the main window around it must also
    // have the keys.
    if (const auto* sub = qobject_cast<QMdiSubWindow*>(w))
        if (!sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub) return false;
    return QApplication::activeWindow() == top && (!OnX11() || InputFocus() == XWindowOf(top));
}

// The count changes on the program's thread, so it is to be read there, through OnGui or inside a
// WaitFor condition.
int Operator::Messages() const {
    return messages_->count;
}

QString Operator::LastMessage() const {
    return messages_->last;
}

void Operator::CountMessages() {
    messages_->count = 0;
    messages_->last.clear();
}

} // namespace strovel::test
