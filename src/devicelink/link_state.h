#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

// Device slots: 0 the Encoder, 1 the Glimmercast.
inline constexpr int kDeviceSlots = 2;

// Link states held in giCommState.
inline constexpr int16_t giCOMM_SELECT = 0;
inline constexpr int16_t giCOMM_BROADCAST = 1;
inline constexpr int16_t giCOMM_PROGRAM = 2;
inline constexpr int16_t giCOMM_UPGRADE = 3;
inline constexpr int16_t giCOMM_NOCOMM = -1;
inline constexpr int16_t giCOMM_LOCAL_FROM_SELECT = -2;
inline constexpr int16_t giCOMM_LOCAL = -3;

// The single-byte answers of a unit.
inline constexpr uint8_t giREPLY_ACK = 4;
inline constexpr uint8_t giREPLY_NAK = 5;
inline constexpr uint8_t giREPLY_LOCAL = 6;

// Link kinds in gaCommType.
inline constexpr int kCommSerial = 0;
inline constexpr int kCommNetwork = 1;

inline int16_t giCommState = giCOMM_NOCOMM;
// 0, or the state command that is out: 0x21 "Select", 0x23 "Programming".
inline int16_t giPendingCommand = 0;
// While set, the first link failure is told in one box; cleared with that box.
inline bool gbReportCommErrors = false;
// Milliseconds each try waits, and the number of sends in all (program INI [Communications]).
inline int16_t giAckTimeout = 300;
inline int16_t giRetryMax = 2;

inline int16_t giCurrentDevice = 0;
inline std::array<int16_t, kDeviceSlots> gaCommType{kCommSerial, kCommSerial};
inline std::array<QString, kDeviceSlots> gaDeviceIP;
inline std::array<bool, kDeviceSlots> gaNetLinkOpen{false, false};
inline std::array<uint16_t, kDeviceSlots> gaDevicePort{47000, 47001};
// The current device's id and the hardware ID its model should report.
inline int32_t giDeviceID = 0;
inline int32_t giDeviceCode = 0;

// User INI [Desktop] "ShowWarnings": without it no communication box is shown.
inline bool gbShowWarnings = true;

// The configuration download's flags, declared here because the senders test and set them:
// gbDownloading is True while a download sends its commands; gbDownloadError is set by the
// first acknowledged command that fails meanwhile, and the download clears it at both ends.
inline bool gbDownloading = false;
inline bool gbDownloadError = false;

// Per-slot identity (hardware ID sensing).
inline std::array<int16_t, kDeviceSlots> gaHardwareID{4096, 4096};
inline std::array<int16_t, kDeviceSlots> gaHWOptions{0, 0};
inline std::array<bool, kDeviceSlots> ga3PerfOption{};
inline std::array<bool, kDeviceSlots> gaARRIOption{};
inline std::array<bool, kDeviceSlots> ga8PerfOption{};
inline std::array<bool, kDeviceSlots> ga65mmOption{};
inline std::array<bool, kDeviceSlots> ga2PerfOption{};
inline std::array<bool, kDeviceSlots> gaRDXOption{};
inline std::array<bool, kDeviceSlots> ga6210DLOOption{};
inline std::array<bool, kDeviceSlots> gaKKRdrOption{};

// High-definition operation (user database [General].[Resolution]), read at start-up.
inline bool gbHDResolution = false;

} // namespace strovel
