// The unit emulator's reel of film, its faults on demand and its command log.
#include "support/unit_command_log.h"
#include "support/unit_emulator.h"

#include <QFile>

namespace strovel::test {

// Plays a reel of film for the broadcast stream, makes the unit fail on demand and logs the
// commands it takes. The public methods lock the mutex to set or read this state, while
// faultedAnswer and logCommand use it without locking. playReel drops the scheduled triggers, so
// scheduleTrigger has to come after it.
void UnitEmulator::playReel(const ReelOptions& options) {
    std::lock_guard lock(mutex_);
    reel_.emplace(options);
    reelNext_ = 0;
    scheduled_.clear();
}

void UnitEmulator::stopReel() {
    std::lock_guard lock(mutex_);
    reel_.reset();
}

int64_t UnitEmulator::reelFrame() const {
    std::lock_guard lock(mutex_);
    // reelNext_ is the frame to send next, so 0 gives -1; stopReel leaves the count standing.
    return reelNext_ - 1;
}

void UnitEmulator::scheduleTrigger(int64_t videoFrame, uint8_t code) {
    std::lock_guard lock(mutex_);
    scheduled_[videoFrame] = code;
}

void UnitEmulator::setFault(Answer answer, int fromCommand, int recoverAfterMs) {
    std::lock_guard lock(mutex_);
    fault_ = Fault{true, answer, std::max(1, fromCommand), 0, std::max(0, recoverAfterMs), -1};
}

void UnitEmulator::clearFault() {
    std::lock_guard lock(mutex_);
    fault_ = Fault{};
}

bool UnitEmulator::faultActive() const {
    std::lock_guard lock(mutex_);
    if (!fault_.armed) return false;
    // A fault past its recovery time ends with the next command, but counts as over already.
    return fault_.startedMs < 0 || fault_.recoverMs == 0 || NowMs() - fault_.startedMs < fault_.recoverMs;
}

UnitEmulator::Answer UnitEmulator::faultedAnswer(Answer answer) {
    if (!fault_.armed) return answer;
    const int64_t now = NowMs();
    // With `from` 3, two commands pass normally and the third starts the fault; counting then
    // ends.
    if (fault_.startedMs < 0 && ++fault_.seen >= fault_.from) fault_.startedMs = now;
    if (fault_.startedMs < 0) return answer;
    if (fault_.recoverMs > 0 && now - fault_.startedMs >= fault_.recoverMs) {
        fault_ = Fault{};
        return answer;
    }
    return fault_.answer;
}

bool UnitEmulator::logCommands(const QString& path) {
    FILE* file = stderr;
    if (!path.isEmpty() && path != "-") {
        file = std::fopen(QFile::encodeName(path).constData(), "a");
        if (!file) return false;
    }
    std::lock_guard lock(mutex_);
    // The old log is closed only once the new one is open, so a failed open keeps it; standard
    // error is not closed.
    if (ownLog_) std::fclose(log_);
    log_ = file;
    ownLog_ = file != stderr;
    return true;
}

void UnitEmulator::logCommand(const Command& c, Answer answer, bool query) {
    if (!log_) return;
    static const char* const kAnswers[] = {"ACK", "NAK", "LOCAL", "no answer"};
    // The table is indexed by the enum's value, so its order must follow Answer.
    const QString told = answer == Answer::Ack && query ? QStringLiteral("reply") : kAnswers[int(answer)];
    const QByteArray line = CommandLogLine(c.addr, c.id, c.cmd, c.data, told).toLocal8Bit();
    std::fprintf(log_, "%s\n", line.constData());
    std::fflush(log_);
}

} // namespace strovel::test
