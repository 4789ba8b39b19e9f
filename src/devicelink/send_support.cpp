/*
 * Writes the trace lines, shows the boxes and carries out the small state steps that the message
 * senders share, all through Host(). The trace functions return before building any text when
 * tracing is off, and the verbose setting adds details such as the message name. The box functions
 * do not look at the warning or report flags, so the caller must test and clear those.
 * AnswerWaitEnded paces the hook that runs while a sender waits.
 */
#include "devicelink/send_support.h"

#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/send_engine.h"
#include "devicelink/trace_text.h"

namespace strovel::sendsupport {

namespace {
// True only if the caller turns gbReportCommErrors off along with the box. The refused box does
// not carry this text.
const QString kNoMoreBoxes = QStringLiteral("\n\nYou will not receive any more communication error\n"
                                            "messages until communications have been re-established.");
} // namespace

bool AnswerWaitEnded(QElapsedTimer& sinceServed) {
    constexpr int kServeEveryMs = 20;
    // A timer not yet started counts as due, so the hook runs at the first empty read of a wait.
    if (!gfnServeAnswerWait || (sinceServed.isValid() && sinceServed.elapsed() < kServeEveryMs)) return false;
    // Restarted before the hook runs, so its own running time counts: after a hook that took 30
    // ms, the next call is due at once.
    sinceServed.start();
    return gfnServeAnswerWait();
}

bool Tracing() {
    return Host().TraceOn();
}
bool Verbose() {
    return Host().TraceVerbose();
}

void TraceSent(const QByteArray& message, const QString& name, bool udp, int slot) {
    if (!Tracing()) return;
    QString line = HexTraceLine(QStringLiteral("> ") + TraceTime(), message);
    if (Verbose()) {
        line += QStringLiteral(" ... ") + name;
        // The slot matters just for this address; a serial line does not use it.
        if (udp) line += QStringLiteral(" to ") + gaDeviceIP[slot];
    }
    Host().Trace(line);
}

// Same line as TraceSent, but the verbose form ends with a mark that no answer is awaited.
void TraceNoAck(const QByteArray& message, const QString& name, bool udp, int slot) {
    if (!Tracing()) return;
    QString line = HexTraceLine(QStringLiteral("> ") + TraceTime(), message);
    if (Verbose()) {
        line += QStringLiteral(" ... ") + name;
        if (udp) line += QStringLiteral(" to ") + gaDeviceIP[slot];
        line += QStringLiteral("(No ACK)");
    }
    Host().Trace(line);
}

void TraceReceived(const QByteArray& bytes) {
    if (Tracing()) Host().Trace(HexTraceLine(QStringLiteral("< ") + TraceTime(), bytes));
}

void TraceNotSent(const QByteArray& message, const QString& name, bool udp) {
    if (!Tracing()) return;
    const QString port = udp ? QStringLiteral("UDP") : QStringLiteral("COM");
    QString line = HexTraceLine(QStringLiteral("> ") + TraceTime(), message);
    if (Verbose())
        line += QStringLiteral(" ... (%1) message not sent - %2 port closed.").arg(name, port);
    else
        line += QStringLiteral(" ... message not sent - %1 port closed.").arg(port);
    Host().Trace(line);
}

// The number is that of the attempt that just failed, so the first resend is traced as retry 1.
// unmarkedNak drops the exclamation mark after a NAK; time-out lines keep it on both links.
void TraceRetry(bool afterNak, const QString& name, int retry, bool unmarkedNak) {
    if (!Tracing()) return;
    const QString r = QString::number(retry);
    QString line;
    if (afterNak) {
        if (Verbose())
            line = (unmarkedNak ? QString() : QStringLiteral("!")) + TraceTime() +
                   QStringLiteral(" (%1) message has NOT been acknowleged - retry %2").arg(name, r);
        else
            line = (unmarkedNak ? QString() : QStringLiteral("! ")) +
                   QStringLiteral("Message has NOT been acknowleged - retry ") + r;
    } else if (Verbose()) {
        line =
            QStringLiteral("! ") + TraceTime() + QStringLiteral(" (%1) message has timed out - retry %2").arg(name, r);
    } else {
        line = QStringLiteral("! Message has timed out - retry ") + r;
    }
    Host().Trace(line);
}

void TraceRefused(const QString& name) {
    if (!Tracing()) return;
    if (Verbose())
        Host().Trace(QStringLiteral("< ") + TraceTime() +
                     QStringLiteral(" (%1) message has NOT been acknowledged - no more retries").arg(name));
    else
        Host().Trace(QStringLiteral("< ") + TraceTime() +
                     QStringLiteral(" Message has NOT been acknowledged - no more retries."));
}

// The 06 is fixed text, not taken from the byte received, which TraceReceived has already written.
void TraceLocal() {
    if (Tracing())
        Host().Trace(QStringLiteral("< ") + TraceTime() +
                     (Verbose() ? QStringLiteral(" 06 ... LOCAL") : QStringLiteral(" 06")));
}

void TraceTimedOut(const QString& name) {
    if (!Tracing()) return;
    if (Verbose())
        Host().Trace(QStringLiteral("! ") + TraceTime() +
                     QStringLiteral(" (%1) message has timed out - no more retries").arg(name));
    else
        Host().Trace(QStringLiteral("! Message has timed out - no more retries."));
}

void ShowTimedOutBox(const QString& name) {
    Host().MsgDialog(QStringLiteral("(%1) message has timed out.").arg(name) + kNoMoreBoxes, kBoxFlags,
                     kCommErrorTitle);
}

// Only the UDP form names the unit, and it takes the current device, not the slot the message went
// to.
void ShowRefusedBox(const QString& name, bool udpForm) {
    QString text = QStringLiteral("(%1) message has NOT been acknowledged").arg(name);
    text += udpForm ? QStringLiteral(" by ") + Host().DeviceButtonTip(giCurrentDevice) : QStringLiteral(".");
    Host().MsgDialog(text, kBoxFlags, kCommErrorTitle);
}

// The flags come from the caller so that HandleLocal can add its extra bit and test for it in the
// result.
int ShowLocalBox(const QString& name, int flags) {
    return Host().MsgDialog(
        Host().DeviceButtonTip(giCurrentDevice) +
            QStringLiteral(" is under local control.  (%1) message has NOT been acknowledged.").arg(name) +
            kNoMoreBoxes,
        flags, kCommErrorTitle);
}

void ReportSendError(const QString& name, const std::exception& error) {
    Host().ReportError(QStringLiteral("Error sending message (%1)").arg(name) + kNoMoreBoxes, kCommErrorTitle,
                       QString(), QString(), error);
}

void ReleaseCaptureButton() {
    if (Host().CaptureButtonPressed()) Host().EndCaptureMode();
}

// Local control reached from the Select state gets a state of its own, so that origin is not lost;
// every other state leads to plain Local.
void EnterLocalState() {
    Host().NewCommState(giCommState == giCOMM_SELECT ? giCOMM_LOCAL_FROM_SELECT : giCOMM_LOCAL);
}

} // namespace strovel::sendsupport
