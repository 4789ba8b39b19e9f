// The IBus daemon a test freezes or ends (SignalIBusDaemon) is the one the run started, while it is still that
// process: the address file may name a process the run did not start, or a daemon that has ended, whose id another
// process may have by then.
#include "ibus_engine.h"
#include "support/stall.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace strovel::test;

namespace {

// The state /proc tells of a process ('T': stopped), once it is `expected` or that stalled ('?': at once).
char State(qint64 pid, char expected) {
    char state = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; state != expected && (expected != '?' || i == 0) && clock.elapsed() < kStallMs; ++i) {
        if (i > 0) QThread::msleep(20);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return '-';
        const QByteArray text = stat.readAll();
        state = text.at(text.lastIndexOf(')') + 2);
    }
    return state;
}

quint64 StartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(19).toULongLong();
}

// For its life, the environment names a run's address file and its file of daemons, both in a folder of its own.
class RunFiles {
public:
    RunFiles() : oldAddress_(qgetenv("IBUS_ADDRESS_FILE")), oldDaemons_(qgetenv("STROVEL_IBUS_DAEMONS")) {
        qputenv("IBUS_ADDRESS_FILE", dir.filePath("address").toLocal8Bit());
        qputenv("STROVEL_IBUS_DAEMONS", dir.filePath("daemons").toLocal8Bit());
    }
    ~RunFiles() {
        qputenv("IBUS_ADDRESS_FILE", oldAddress_);
        qputenv("STROVEL_IBUS_DAEMONS", oldDaemons_);
    }
    void Write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir dir;

private:
    QByteArray oldAddress_, oldDaemons_;
};

} // namespace

TEST(IBusDaemonSignal, GoesOnlyToTheDaemonTheRunStartedWhileItIsStillThatProcess) {
    RunFiles run;
    // A stand-in daemon: a process whose command is named ibus-daemon (a shell waiting on its input), and a process
    // of another name.
    QProcess daemon, other;
    daemon.start(QStringLiteral("bash"), {"-c", "exec -a ibus-daemon bash -c 'read -r line'"});
    other.start(QStringLiteral("bash"), {"-c", "read -r line"});
    ASSERT_TRUE(daemon.waitForStarted(kStallMs) && other.waitForStarted(kStallMs));
    const qint64 pid = daemon.processId(), otherPid = other.processId();
    // Once the stand-in is named so.
    const auto command = [pid] {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll().split('\0').value(0) : QByteArray();
    };
    QElapsedTimer renamed;
    renamed.start();
    while (command() != "ibus-daemon" && renamed.elapsed() < kStallMs)
        QThread::msleep(20);
    ASSERT_EQ(command(), "ibus-daemon");
    const QByteArray started = QByteArray::number(StartTime(pid));
    const auto names = [&](qint64 named) {
        run.Write("address", "IBUS_DAEMON_PID=" + QByteArray::number(named) + '\n');
    };

    struct Case {
        const char* what;
        qint64 named;
        QByteArray recorded;
    };
    const Case notSignalled[] = {
        {"a process the run did not record", otherPid, QByteArray::number(pid) + ' ' + started},
        {"a recorded id with another start time", pid,
         QByteArray::number(pid) + ' ' + QByteArray::number(started.toULongLong() + 1)},
        {"a recorded id and start time of a process of another name", otherPid,
         QByteArray::number(otherPid) + ' ' + QByteArray::number(StartTime(otherPid))},
        {"no file of daemons", pid, {}},
    };
    for (const Case& c : notSignalled) {
        SCOPED_TRACE(c.what);
        names(c.named);
        if (c.recorded.isEmpty())
            QFile::remove(run.dir.filePath("daemons"));
        else
            run.Write("daemons", c.recorded + '\n');
        EXPECT_EQ(SignalIBusDaemon(SIGSTOP), 0);
    }
    // A stop sent would have acted by now.
    QThread::msleep(500);
    EXPECT_NE(State(pid, '?'), 'T');
    EXPECT_NE(State(otherPid, '?'), 'T');

    // The daemon the run recorded is frozen, runs on, and is ended; once it has ended, nothing is sent.
    names(pid);
    run.Write("daemons", QByteArray::number(otherPid) + " 1\n" + QByteArray::number(pid) + ' ' + started + '\n');
    EXPECT_EQ(SignalIBusDaemon(SIGSTOP), pid);
    EXPECT_EQ(State(pid, 'T'), 'T');
    EXPECT_EQ(SignalIBusDaemon(SIGCONT), pid);
    EXPECT_NE(State(pid, 'S'), 'T');
    EXPECT_EQ(SignalIBusDaemon(SIGKILL), pid);
    EXPECT_TRUE(daemon.waitForFinished(kStallMs));
    EXPECT_EQ(SignalIBusDaemon(SIGCONT), 0);
    other.kill();
    other.waitForFinished(kStallMs);
}
