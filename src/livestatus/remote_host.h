#pragma once

// The program's side of the remote link: the values peers read, the production metadata and
// fields they set (sent on to the Encoder as ANC data), the "Rem" panel and the listening switch.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

#include "platform/controls/controls.h"

namespace strovel {

// The six production metadata items peers set (1 to 6 at indexes 0 to 5); kept for the run.
inline std::array<QString, 6> sRemoteMetaData;

// The status character of a panel: 48 pure yellow, 32 pure green, 16 pure red, else 0; plus 2
// when visible and 1 when enabled.
int PanelStatusCode(const controls::Control& panel);
// A panel's value: its status character followed by its text.
QString PanelStatusValue(const controls::TextBox& panel);

// The value served for a read of the id; `requested` is what came with the request, served
// unchanged where no rule applies.
QVariant RemoteReadValue(int id, const QVariant& requested);
// Applies a set of the id (the question about the Encoder and the ANC data included).
void RemoteApplySet(int id, const QVariant& value);
// The ANC data of "Preset ANC Data": the kind byte, the item byte and the text (Windows-1252).
QByteArray AncData(uint8_t kind, uint8_t item, const QString& text);

// Connections changed: "Rem" lit while any is up, its tool tip the count.
void RemoteConnected(int connections);
void RemoteDisconnected(int connections);

// Tools > "Activate Remote Link".
void mnuToolsRemote_Click();

} // namespace strovel
