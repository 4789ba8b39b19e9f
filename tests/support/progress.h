#pragma once

// The progress of a test run, for the watcher of tests/on_x11.sh: a line for each step done, appended to the file
// STROVEL_TEST_PROGRESS names (nothing is written when it is not set). The watcher ends a run only after a stretch
// in which no line came, and names the last one.

#include <QByteArray>
#include <QDateTime>
#include <atomic>
#include <cstdio>

namespace strovel::test {

inline void NoteProgress(const QByteArray& step) {
    static FILE* const file = [] {
        const QByteArray path = qgetenv("STROVEL_TEST_PROGRESS");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "a");
    }();
    if (!file) return;
    std::fprintf(file, "%s\n", step.constData());
    std::fflush(file);
}

// A wait whose condition came is a step done; noted at most once a second, as waits come by the thousand (from any
// thread: the operator's steps wait on their own).
inline void NoteWaitDone() {
    static std::atomic<qint64> last{0};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 before = last.load();
    if (now - before < 1000 || !last.compare_exchange_strong(before, now)) return;
    NoteProgress("  a wait's condition came");
}

} // namespace strovel::test
