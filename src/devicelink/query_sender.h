#pragma once

#include <QByteArray>
#include <QString>

namespace strovel {

// Sends a query over the slot's link (default the current device) and returns the data of the
// unit's reply message; empty on any failure. Sent in every link state.
QByteArray SendMessageWaitForReply(const QByteArray& sMessage, const QString& sMsgName, int iDevice = -1);
QByteArray SendMessageWaitForMessage(const QByteArray& sMessage, const QString& sMsgName);
QByteArray SendMessageWaitForMessageNET(const QByteArray& sMessage, const QString& sMsgName, int iDevice);

} // namespace strovel
