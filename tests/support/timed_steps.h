#pragma once

#include "platform/pump.h"
#include "support/progress.h"
#include "support/pump_until.h"
#include "support/x11_keyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace strovel::test {

// Steps run in turn from a timer, so that they go on while a modal window runs its own loop: each waits, bounded,
// until its condition holds, then acts.
class Steps {
public:
    void add(QString what, std::function<bool()> ready, std::function<void()> act = [] {}) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    // Runs them all; the step whose condition did not come within boundMs (kStallMs: it stalled; the bound runs on
    // while typed input waits in the program), or "" when all ran. After a step that did not come, the modal windows
    // left open are closed (from the timer: the run waits below their loops), wherever they were started (one the
    // program started inside its own handling of a key, too), so that a failed run ends soon.
    QString run(int boundMs = kStallMs) {
        size_t at = 0;
        QString failed;
        bool over = false;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        QPointer<QWidget> closing;
        QElapsedTimer closingFor;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (over) return;
            if (!failed.isEmpty()) {
                QWidget* up = ModalWindowUp();
                if (!up) {
                    over = true;
                    return;
                }
                if (up != closing) {
                    closing = up;
                    closingFor.start();
                }
                // Closed as by its close box; one that stays up (its closing refused, or not yet the window the
                // window system gives the keys to) is given the Escape the operator would type.
                up->close();
                if (closing && closingFor.elapsed() > 2000) {
                    QWidget* to = closing->focusWidget() ? closing->focusWidget() : closing.data();
                    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
                    closingFor.start();
                }
            } else if (at >= steps_.size()) {
                over = true;
            } else if (steps_[at].ready()) {
                steps_[at].act();
                NoteProgress("  step done: " + steps_[at++].what.toUtf8());
                clock.restart();
            } else if (TypedWaitOver(clock, boundMs)) {
                failed = steps_[at].what;
            }
        });
        timer.start(5);
        // A backstop only: every step ends by its own bound well before.
        ComesWithin([&] { return over; }, (boundMs + 16000) * int(steps_.size() + 2));
        steps_.clear();
        return failed;
    }

private:
    // The modal window on top, or any other modal window shown.
    static QWidget* ModalWindowUp() {
        if (QWidget* up = QApplication::activeModalWidget()) return up;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal()) return w;
        return nullptr;
    }

    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
};

} // namespace strovel::test
