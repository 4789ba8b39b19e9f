#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace strovel::test {

// Pumps events until the condition holds or ms pass; false when the time ran out.
template <class F> bool PumpUntil(F condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace strovel::test
