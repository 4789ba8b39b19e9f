#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <exception>

// Trace lines, boxes and shared steps of the acknowledged sender and the query sender.
namespace strovel::sendsupport {

inline constexpr int kBoxFlags = 48;
inline const QString kCommErrorTitle = QStringLiteral("Communications error");

bool Tracing();
bool Verbose();
void TraceSent(const QByteArray& message, const QString& name, bool udp, int slot);
void TraceNoAck(const QByteArray& message, const QString& name, bool udp, int slot);
void TraceReceived(const QByteArray& bytes);
void TraceNotSent(const QByteArray& message, const QString& name, bool udp);
// The line before a repeat; the UDP form of the acknowledged sender carries no mark after a NAK.
void TraceRetry(bool afterNak, const QString& name, int retry, bool unmarkedNak);
void TraceRefused(const QString& name);
void TraceLocal();
void TraceTimedOut(const QString& name);

void ShowTimedOutBox(const QString& name);
void ShowRefusedBox(const QString& name, bool udpForm);
// The local-control text; returns the dialog's result.
int ShowLocalBox(const QString& name, int flags);
void ReportSendError(const QString& name, const std::exception& error);

// The time a unit has to answer one sending. It bounds the wait for the line, not the reading of what came in:
// the wait is over only when a read made after the time ran out found nothing, so a thread held up on a busy
// machine judges the answer the unit sent rather than how late it got round to reading it.
class AnswerTime {
public:
    explicit AnswerTime(int ms) : ms_(ms) { timer_.start(); }
    // Asked before a read: true when a read that now finds nothing ends the wait.
    bool Up() const { return timer_.elapsed() >= ms_; }
    // The longest single wait for input from now: 5 ms at most, none once the time is up.
    int Slice() const { return std::clamp(ms_ - static_cast<int>(timer_.elapsed()), 0, 5); }
    int Remaining() const { return std::max(0, ms_ - static_cast<int>(timer_.elapsed())); }

private:
    QElapsedTimer timer_;
    int ms_;
};

// Runs the answer-wait hook when it is set and 20 ms have passed since it last ran; true when it ends the wait.
bool AnswerWaitEnded(QElapsedTimer& sinceServed);

// The Capture button goes up only by ending capture mode, so that the button and capture mode
// never disagree.
void ReleaseCaptureButton();
// The Local state that a LOCAL reply leads to.
void EnterLocalState();

} // namespace strovel::sendsupport
