#pragma once

// The DLO and TCS relays: codes of the current unit's broadcasts handed to another firm's
// telecine controller over the main window's auxiliary serial port (DLOComm).

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "devicelink/broadcast_packet.h"

namespace strovel {

// The relays are on (their port is open).
inline bool gbDLOComm = false;
inline bool gbTCSComm = false;
// The DLO frame's second and third bytes (program INI [Communications] DLOID, DLOLEN, hex) and
// the three header bytes built from them.
inline int16_t giDLOID = 0x15;
inline int16_t giDLOLen = 0x0F;
inline QByteArray gsDLOHeader;

// Open the auxiliary port for the relay when the device table has an active controller row on
// an available port; false when the relay stays off.
bool InitializeDLOComm();
bool InitializeTCSComm();

// Build one frame from the last broadcast packet and write it to the auxiliary port.
void SendDLOMsg();
void SendTCSMsg();

// The decoder's relay step for a packet.
void RelayPacket(const BroadcastPacket& packet);

// The DLO frame: the short form (20 bytes) when the id is 0x15, else the long form (28 bytes).
QByteArray DLOFrame(const BroadcastPacket& packet, uint8_t id, uint8_t length);
// The TCS message: "j", seven two-digit fields of the KeyKode, "00", CR LF.
QByteArray TCSMessage(const BroadcastPacket& packet);
// The "COMM Port Settings" box text.
QString CommSettingsText(bool ok, const QString& relay, int port, int baudRate, int parity);

} // namespace strovel
