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

// Writes a built message without waiting for an answer; true when it was handed to the port.
bool SendMessageNoACK(const QByteArray& sMessage, const QString& sMsgName, int iDevice = -1);
bool SendMessageNoACKCOM(const QByteArray& sMessage, const QString& sMsgName);
bool SendMessageNoACKNET(const QByteArray& sMessage, const QString& sMsgName, int iDevice);

// True when the serial input stays empty for 20 ms, false as soon as a byte waits.
bool WaitForBufferEnd();

} // namespace strovel
