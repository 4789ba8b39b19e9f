#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "support/progress.h"
#include "support/stall.h"

namespace strovel::test {

namespace detail {

template <class F> bool RunEventsUntil(F& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace detail

// Pumps events until the condition holds; false when it stalled (kStallMs without it).
template <class F> bool PumpUntil(F condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kStallMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    NoteWaitDone();
    return true;
}

// Runs events until what must come holds, sleeping while there are none (a tick wakes the wait for what changes
// without an event of the program's, such as the X server's state); false when it stalled (kStallMs without it).
template <class F> bool WaitUntil(F condition) {
    if (!detail::RunEventsUntil(condition, kStallMs)) return false;
    NoteWaitDone();
    return true;
}

// Whether the condition comes within ms, running events meanwhile: for a wait whose point is its time (that nothing
// comes within it, or what to do next when it did not come by then).
template <class F> bool ComesWithin(F condition, int ms) {
    return detail::RunEventsUntil(condition, ms);
}

// Runs events for ms: time given to the program (or the window system) on purpose.
inline void RunEventsFor(int ms) {
    auto never = [] { return false; };
    detail::RunEventsUntil(never, ms);
}

} // namespace strovel::test
