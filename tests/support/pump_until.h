#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "support/progress.h"

namespace strovel::test {

// Pumps events until the condition holds or ms pass; false when the time ran out.
template <class F> bool PumpUntil(F condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    NoteWaitDone();
    return true;
}

// Runs events until the condition holds or ms pass, sleeping while there are none (a tick wakes the wait for what
// changes without an event of the program's, such as the X server's state); false when the time ran out.
template <class F> bool WaitUntil(F condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    NoteWaitDone();
    return true;
}

} // namespace strovel::test
