#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace strovel {

// The discovery datagram's types.
inline constexpr uint8_t giDISCOVER_TYPE_BROADCAST = 0;
inline constexpr uint8_t giDISCOVER_TYPE_REQUEST = 1;
inline constexpr uint8_t giDISCOVER_TYPE_CHALLENGE = 3;
inline constexpr uint8_t giDISCOVER_TYPE_CHALLENGE_RESPONSE = 4;
inline constexpr uint8_t giDISCOVER_TYPE_OWNER_QUERY = 5;
inline constexpr uint8_t giDISCOVER_TYPE_OWNERSHIP_RESPONSE = 6;

// The port units and computers listen on for discovery datagrams; tests running side by side
// move it.
inline uint16_t giDiscoveryPort = 49000;
// Where the second ownership challenge goes; empty: the subnet's directed broadcast address.
inline QString gsChallengeBroadcastAddress;

// One unit heard on the discovery port.
struct AnnouncedDevice {
    QString systemIdent;
    QString deviceIP;
    QString modelName;
    QString ownerIP = QStringLiteral("255.255.255.255");
    int32_t ownerPort = -1;
    bool reply = false;
};

struct ChallengeState {
    QString ip;
    uint8_t reply = 0;
    bool response = false;
};

inline constexpr int kMaxAnnounced = 41;
inline std::array<AnnouncedDevice, kMaxAnnounced> gaAnnounced;
inline int16_t giAnnouncedCount = 0;
inline bool gbAnnounceBusy = false;
inline AnnouncedDevice gtOwnerReply;
inline ChallengeState gtChallenge;

bool IsNetworkDeviceKind(int16_t kind);
QString NetworkModelName(int16_t kind);
// The System Ident text of a byte ("10" to "16" for 0x3A to 0x40).
QString SystemIdentText(uint8_t byte);

// Datagrams the program sends: 42-byte owner query, 11-byte ping, 18-byte challenge.
QByteArray DiscoveryDatagram(uint8_t type, uint8_t kind, int length);
QByteArray ChallengeDatagram(uint8_t kind, const QString& unitAddress);
// The unit kind of a slot: 9 the Encoder, 8 the Glimmercast.
uint8_t SlotDeviceKind(int slot);

// What an announcement or ownership response says; nothing when the datagram is too short
// for the fields its type reads.
std::optional<AnnouncedDevice> ReadAnnouncement(const QByteArray& datagram, const QString& sender);

// Whether network communication is enabled (asked once, then kept in the program INI).
bool CheckIfNetEnabled();
// Whether this computer may take the slot's unit: asks the unit for its owner, challenges the
// owner computer and pings the unit.
bool GetStrovelOwner(int16_t slot);
// 0 when a computer answered that it uses the unit, -1 when none claims it, else the code.
int16_t ChallengeStrovelOwner(int16_t slot, const QString& unitAddress, const QString& ownerAddress);
// True when the unit answered within 600 ms and is in network mode.
bool PingDevice(int16_t slot);
// Sets this computer (or, released, no computer) as the unit's owner; true when acknowledged.
bool SetStrovelOwnership(int16_t slot, bool release);

// The receive event of the discovery socket and the tick of its answer timer.
void udpAnnounce_Receive();
void tmrAnnounceResponse_Timer();

} // namespace strovel
