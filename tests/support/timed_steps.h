#pragma once

#include "platform/pump.h"

#include <QApplication>
#include <QElapsedTimer>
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
    // Runs them all; the step whose condition did not come in time, or "" when all ran. After a step that did not
    // come, the modal windows left open are closed (from the timer: the run waits below their loops).
    QString run(int boundMs) {
        size_t at = 0;
        QString failed;
        bool over = false;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (over) return;
            if (!failed.isEmpty()) {
                if (QWidget* up = QApplication::activeModalWidget())
                    up->close();
                else
                    over = true;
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
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
};

} // namespace strovel::test
