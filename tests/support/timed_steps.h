#pragma once

#include "platform/pump.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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
    void add(
        QString what, std::function<bool()> ready, std::function<void()> act = [] {}) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    // Runs them all; the step whose condition did not come in time, or "" when all ran. After a step that did not
    // come, the modal windows left open are closed (from the timer: the run waits below their loops), wherever they
    // were started (one the program started inside its own handling of a key, too), so that a failed run ends at once.
    QString run(int boundMs) {
        size_t at = 0;
        QString failed;
        bool over = false;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        QPointer<QWidget> closing;
        int tries = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (over) return;
            if (!failed.isEmpty()) {
                QWidget* up = ModalWindowUp();
                if (!up) {
                    over = true;
                    return;
                }
                tries = up == closing ? tries + 1 : 0;
                closing = up;
                // Closed as by its close box; one that stays up (its closing refused, or its window not yet the
                // one the window system has the focus on) is ended as its dialog, or hidden.
                auto* dialog = qobject_cast<QDialog*>(up);
                if (tries < 20)
                    up->close();
                else if (dialog)
                    dialog->reject();
                else
                    up->hide();
            } else if (at >= steps_.size()) {
                over = true;
            } else if (steps_[at].ready()) {
                steps_[at++].act();
                clock.restart();
            } else if (clock.elapsed() > boundMs) {
                failed = steps_[at].what;
            }
        });
        timer.start(5);
        WaitUntil([&] { return over; }, boundMs * int(steps_.size() + 2));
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
