#pragma once

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace strovel {

// The serial port's event codes.
inline constexpr int16_t comEvSend = 1;
inline constexpr int16_t comEvReceive = 2;
inline constexpr int16_t comEvCTS = 3;
inline constexpr int16_t comEvDSR = 4;
inline constexpr int16_t comEvCD = 5;
inline constexpr int16_t comEvRing = 6;
inline constexpr int16_t comEvEOF = 7;
inline constexpr int16_t comEventBreak = 1001;
inline constexpr int16_t comEventFrame = 1004;
inline constexpr int16_t comEventOverrun = 1006;
inline constexpr int16_t comEventRxOver = 1008;
inline constexpr int16_t comEventRxParity = 1009;
inline constexpr int16_t comEventTxFull = 1010;
inline constexpr int16_t comEventDCB = 1011;

// The receive events of the serial port (by event code; Qt raises only data received, so the
// line and modem codes come only from a caller) and of the unit sockets.
void OnComm(int16_t code);
void DeviceSocketReceive(int index);
void DeviceSocketError(int index, int number, const QString& text);

// Reads one broadcast packet, restarts the watchdog and decodes it (the live status's decoder
// when installed).
void ProcessBroadcast();

// The watchdog tick and the question after a re-established link (honourWarnings: asked only
// when the user's warnings are on).
void Timer1_Timer();
void OfferReapplyConfiguration(bool honourWarnings);

// Connects the device link's events to the main window's port, sockets, timers and device
// buttons for as long as it lives.
class LinkEvents {
public:
    LinkEvents();
    ~LinkEvents();
    LinkEvents(const LinkEvents&) = delete;
    LinkEvents& operator=(const LinkEvents&) = delete;

private:
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace strovel
