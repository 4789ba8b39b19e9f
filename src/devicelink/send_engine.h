#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace strovel {

// Sends a built message over the slot's link (default the current device) and waits for the
// unit's acknowledge: "ACK Timeout" milliseconds per try, "Retry Max" sends in all. bForce lets
// it through in the NoComm state. Never raises; every failure gives false.
bool SendMessageWaitforACK(const QByteArray& sMessage, const QString& sMsgName, bool bForce = false, int iDevice = -1);
bool SendMessageWaitforACKCOM(const QByteArray& sMessage, const QString& sMsgName, bool bForce);
bool SendMessageWaitforACKNET(const QByteArray& sMessage, const QString& sMsgName, bool bForce, int iDevice);

// While set, the waits for a unit's answer (an acknowledge or a query's reply, serial or network) run it about every
// 20 ms, so that a window can paint and take the operator's input meanwhile. The port's receive event, or the
// socket's, is held for the whole wait, so no receive handler that runs then takes the answer. True ends the wait at once: the
// message counts as unanswered and no time-out box is shown. Set through AnswerWaitsServed.
inline std::function<bool()> gfnServeAnswerWait;

// Serves the answer waits with `serve` for its life (a window that lets the operator cancel a long exchange).
class AnswerWaitsServed {
public:
    explicit AnswerWaitsServed(std::function<bool()> serve);
    ~AnswerWaitsServed();
    AnswerWaitsServed(const AnswerWaitsServed&) = delete;
    AnswerWaitsServed& operator=(const AnswerWaitsServed&) = delete;

private:
    std::function<bool()> previous_;
};

// Writes a built message without waiting for an answer; true when it was handed to the port.
bool SendMessageNoACK(const QByteArray& sMessage, const QString& sMsgName, int iDevice = -1);
bool SendMessageNoACKCOM(const QByteArray& sMessage, const QString& sMsgName);
bool SendMessageNoACKNET(const QByteArray& sMessage, const QString& sMsgName, int iDevice);

// True when the serial input stays empty for 20 ms, false as soon as a byte waits.
bool WaitForBufferEnd();

} // namespace strovel
