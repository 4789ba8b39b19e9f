#pragma once

// A process of the test run's own, held by a pidfd from the moment it is proved to be that process: a signal sent
// through it reaches that process or none, whatever process its id names later (ids come round within minutes on a
// machine that runs many tests at once).

#include <QString>
#include <QtGlobal>
#include <optional>

namespace strovel::test {

class OwnProcess {
public:
    OwnProcess() = default;
    // The process `pid` names now, where it runs `program` (the name of its command), has not ended, and was started
    // at `startTime` (clock ticks since boot, as StartTime tells; none: a child of the run that it has not waited
    // for, whose id nobody else can have). Not held otherwise.
    OwnProcess(qint64 pid, const QString& program, std::optional<quint64> startTime = std::nullopt);
    ~OwnProcess();
    OwnProcess(OwnProcess&& other) noexcept;
    OwnProcess& operator=(OwnProcess&& other) noexcept;
    OwnProcess(const OwnProcess&) = delete;
    OwnProcess& operator=(const OwnProcess&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Sends it a signal: false where it is not held or has ended.
    bool Signal(int signal) const;

    // When the process `pid` names was started (clock ticks since boot: /proc/PID/stat's 22nd field), where it runs
    // `program` and has not ended.
    static std::optional<quint64> StartTime(qint64 pid, const QString& program);
    // Clock ticks since boot now, on the clock StartTime counts on.
    static quint64 TicksSinceBoot();

private:
    int fd_ = -1;
};

} // namespace strovel::test
