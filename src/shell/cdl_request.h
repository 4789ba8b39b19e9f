#pragma once

namespace strovel {

// Sends the colour-decision request "GET" from udpCDL to [Communications] "CDL RemoteIP" and
// "CDL Port" of the program INI, read afresh, and takes replies from that address only. Sends
// nothing and shows nothing while the address is empty or the socket is not open; a failure is
// reported, never raised.
void sendCDLGet();

// "Get CDL Data": sends the request; with networking off, when there is no socket to send it from,
// one box says so and names the setting.
void AskForCDLData();

// Takes replies on udpCDL only from the configured server, none while no server is set.
void SetCDLPeerFromSettings();

} // namespace strovel
