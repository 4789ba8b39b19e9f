/*
 * Finds out the current device's hardware ID and options and makes the program match them.
 * GetHWOptions takes both from the device's reply or, without one, from the program INI, stores
 * them for the slot and passes the host the panel set chosen by PanelsForHardware. It then writes
 * the values back to the INI, where they serve the next time the device is silent.
 */
#include "devicelink/hardware_sensing.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/device_models.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/query_sender.h"
#include "platform/vb.h"

#include <array>

namespace strovel {

namespace {

struct OptionFlag {
    std::array<bool, kDeviceSlots>* flags;
    const char* key;
    const char* logText;
};

// The position in this table is the bit number in the option mask, so the order must not change:
// RDXOption at index 5 is bit 0x20.
const std::array<OptionFlag, 8> kOptionFlags{{
    {&ga3PerfOption, "3PerfOption", "3perf, "},
    {&gaARRIOption, "ARRIOption", "Film TC, "},
    {&ga8PerfOption, "8PerfOption", "8Perf, "},
    {&ga65mmOption, "65mmOption", "65mm, "},
    {&ga2PerfOption, "2PerfOption", "2Perf, "},
    {&gaRDXOption, "RDXOption", "RDX, "},
    {&ga6210DLOOption, "6210DLOOption", "6210DLO, "},
    {&gaKKRdrOption, "KKRdrOption", "KKRdr, "},
}};

} // namespace

// Sets only what differs from the defaults of HardwarePanels, so an unlisted ID returns them
// unchanged.
HardwarePanels PanelsForHardware(int32_t hardwareId, bool hdResolution, bool rdxOption, bool kkRdrOption) {
    HardwarePanels p;
    switch (hardwareId) {
    case 4096:
        p.lrdr = QStringLiteral("L Rdr");
        p.vgen = QStringLiteral("VTCG");
        p.keyKodeReaderEnabled = false;
        break;
    case 256:
    case 1024:
    case 1280:
    case 16640:
    case 17664:
        p.vrdr = QStringLiteral("V Rdr");
        p.lrdr = QStringLiteral("A Rdr");
        p.vgen = hdResolution ? QStringLiteral("ANCG") : QStringLiteral("VTCG");
        p.ancr = hdResolution ? QStringLiteral("ANCR") : QStringLiteral("VTCR");
        if (hardwareId == 16640 || hardwareId == 17664) {
            if (rdxOption) {
                p.jam = QStringLiteral("I/F");
            } else {
                p.jam = QStringLiteral("Jam");
                p.kk = QStringLiteral("KK");
            }
            // Only 17664 follows the option here; 16640 keeps the default.
            if (hardwareId == 17664) p.keyKodeReaderEnabled = kkRdrOption;
        } else {
            p.keyKodeReaderEnabled = false;
        }
        break;
    case 512:
    case 517:
    case 2048:
    case 2560:
    case 8192:
    case 8197:
    case 26624:
        p.vrdr = QStringLiteral("LTC R");
        p.lrdr = QStringLiteral("A Rdr");
        p.vgen = QStringLiteral("VTCG");
        p.keyKodeReaderEnabled = false;
        break;
    default:
        break;
    }
    return p;
}

void GetHWOptions() {
    LinkHost& host = Host();
    const QString procedure = QStringLiteral("GetHWOptions");
    host.LogInfo(QStringLiteral("Main"), procedure, QString());
    const int slot = giCurrentDevice;
    const QString section = slot == 0 ? QStringLiteral("EncoderOffline") : QStringLiteral("GlimmercastOffline");

    QByteArray reply;
    try {
        // A failed exchange is treated like an empty reply and leads to the INI values.
        reply = SendMessageWaitForReply(BuildMessage(15, 0, 0x35, {}), kSenseHardwareIdAndOptions.name());
    } catch (const std::exception&) {
        reply.clear();
    }

    int mask = 0;
    int32_t hardwareId;
    if (!reply.isEmpty()) {
        // The last byte holds the options and the first the high byte of the ID: 41 hex gives 65 *
        // 256 = 16640, and a mask of 21 hex switches on 3PerfOption and RDXOption.
        mask = static_cast<uint8_t>(reply.back());
        hardwareId = static_cast<uint8_t>(reply.front()) * 256;
        if (hardwareId == 0) hardwareId = 4096;
        // The reply carries no low byte, so 517 (512 + 5) and 8197 (8192 + 5) can be told from 512
        // and 8192 only by giDeviceCode.
        if (hardwareId == 512 && giDeviceCode == 517)
            hardwareId = 517;
        else if (hardwareId == 8192 && giDeviceCode == 8197)
            hardwareId = 8197;
        for (int bit = 0; bit < 8; ++bit)
            (*kOptionFlags[bit].flags)[slot] = (mask >> bit) & 1;
    } else {
        for (int bit = 0; bit < 8; ++bit) {
            const QString text =
                host.ReadProgramIni(section, QLatin1String(kOptionFlags[bit].key), QStringLiteral("False"));
            // A text that is not a Boolean leaves the flag as it was.
            try {
                (*kOptionFlags[bit].flags)[slot] = vb::CBool(QVariant(text));
            } catch (const std::exception&) {
            }
            // Rebuilds the mask from the flags, including one that kept its earlier value.
            if ((*kOptionFlags[bit].flags)[slot]) mask |= 1 << bit;
        }
        hardwareId = HardwareIdFromModelName(host.ReadProgramIni(section, QStringLiteral("HardwareID"), QString()));
    }
    gaHardwareID[slot] = static_cast<int16_t>(hardwareId);
    // The low byte of the ID gives way to the mask: 517 with mask 21 hex is stored as 0221 hex.
    gaHWOptions[slot] = static_cast<int16_t>((hardwareId & 0xFF00) | mask);

    // Has to follow the flag updates above, since the RDX and KKRdr flags help choose the panels.
    host.AdaptToHardware(slot, PanelsForHardware(hardwareId, gbHDResolution, gaRDXOption[slot], gaKKRdrOption[slot]));

    QString options;
    for (const OptionFlag& flag : kOptionFlags) {
        const bool on = (*flag.flags)[slot];
        host.WriteProgramIni(section, QLatin1String(flag.key), on ? QStringLiteral("True") : QStringLiteral("False"));
        if (on) options += QLatin1String(flag.logText);
    }
    const QString model = ModelNameOfHardwareId(hardwareId);
    host.WriteProgramIni(section, QStringLiteral("HardwareID"), model);
    host.LogDebug(QStringLiteral("Main"), procedure, QStringLiteral("HardwareID: %1, Options: %2").arg(model, options));
    host.HardwareSensed(slot);
}

} // namespace strovel
