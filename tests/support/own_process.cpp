#include "support/own_process.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace strovel::test {

namespace {

QByteArray ProcFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

OwnProcess::OwnProcess(qint64 pid, const QString& program, std::optional<quint64> startTime) {
    if (pid <= 0) return;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0) return;
    // Read after the pidfd is open: a process that is the one started then has had the id all along, the pidfd's.
    const std::optional<quint64> started = StartTime(pid, program);
    if (started && (!startTime || *started == *startTime))
        fd_ = fd;
    else
        ::close(fd);
}

OwnProcess::~OwnProcess() {
    if (fd_ >= 0) ::close(fd_);
}

OwnProcess::OwnProcess(OwnProcess&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OwnProcess& OwnProcess::operator=(OwnProcess&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}

bool OwnProcess::Signal(int signal) const {
    return fd_ >= 0 && ::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0;
}

std::optional<quint64> OwnProcess::StartTime(qint64 pid, const QString& program) {
    // The command's name: a path's last part.
    const QByteArray command = ProcFile(pid, "cmdline").split('\0').value(0);
    if (command.isEmpty() || QFileInfo(QString::fromLocal8Bit(command)).fileName() != program) return std::nullopt;
    // The fields after the command's name, which may hold spaces and parentheses: the state is the first (Z, X: it
    // has ended), the start time the 20th.
    const QByteArray stat = ProcFile(pid, "stat");
    const qsizetype end = stat.lastIndexOf(") ");
    if (end < 0) return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X") return std::nullopt;
    bool ok = false;
    const quint64 started = fields[19].toULongLong(&ok);
    return ok ? std::optional<quint64>(started) : std::nullopt;
}

quint64 OwnProcess::TicksSinceBoot() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const quint64 ticks = quint64(::sysconf(_SC_CLK_TCK));
    return quint64(now.tv_sec) * ticks + quint64(now.tv_nsec) / (1000000000 / ticks);
}

} // namespace strovel::test
