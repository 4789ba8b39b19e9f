#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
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

// Runs the answer-wait hook when it is set and 20 ms have passed since it last ran; true when it ends the wait.
bool AnswerWaitEnded(QElapsedTimer& sinceServed);

// The Capture button goes up only by ending capture mode, so that the button and capture mode
// never disagree.
void ReleaseCaptureButton();
// The Local state that a LOCAL reply leads to.
void EnterLocalState();

} // namespace strovel::sendsupport
