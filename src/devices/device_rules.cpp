/*
 * Holds the conversions between model codes, stored device values and the texts shown for them,
 * without reading or changing any window or table. The model predicates of device_models.h decide
 * the class of a code, and the functions here turn that answer into numbers or column texts.
 * PortEntryText and PortOfEntry are inverses for port 0 and positive ports, so a port survives the
 * way into a list and back.
 */
#include "devices/device_rules.h"

#include "devicelink/device_models.h"

#include <algorithm>

namespace strovel {

const QStringList& DeviceModelNames() {
    static const QStringList names{"7730TR",    "RA6120TR", "RO6120TR", "DODU6120TR", "ZU6210",
                                   "RO6250",    "DI6210Z",  "VU6250Z",  "DERO6250Z",  "ZI6140",
                                   "VIRI6140DU", "POGLE",   "Kodak TCS"};
    return names;
}

// The first matching test wins. These numbers differ from those of DeviceKindOfModel: an encoder
// is 0 here and 1 there, a telecine controller 9 here and 3 there.
int16_t DeviceTypeOfModel(int16_t code) {
    if (IsEncoderModel(code)) return 0;
    if (IsGlimmercastModel(code)) return 1;
    if (IsTelecineControllerModel(code)) return 9;
    return 99;
}

int DeviceKindOfModel(int16_t code) {
    if (IsEncoderModel(code)) return 1;
    if (IsGlimmercastModel(code)) return 2;
    if (IsTelecineControllerModel(code)) return 3;
    return 0;
}

QString DeviceTypeText(const QVariant& type) {
    // Null is tested first because toInt() would turn it into 0 and show an Encoder.
    if (type.isNull()) return QStringLiteral("Unknown");
    switch (type.toInt()) {
    case 0:
        return QStringLiteral("Encoder");
    case 1:
        return QStringLiteral("Glimmercast");
    case 9:
        return QStringLiteral("Aux");
    default:
        return QStringLiteral("Unknown");
    }
}

QString ResolutionColumnText(int16_t code) {
    const bool sd = IsStandardDefinitionModel(code);
    const bool hd = IsHighDefinitionModel(code);
    if (sd && hd) return QStringLiteral("HD/SD");
    if (hd) return QStringLiteral("HD");
    if (IsTelecineControllerModel(code)) return QStringLiteral("----");
    return QStringLiteral("SD");
}

QString PortColumnText(const QVariant& commType, const QVariant& comPort, const QVariant& ident) {
    // A null type would otherwise count as 0 and pass for a serial row.
    if (commType.isNull()) return QStringLiteral("Unknown");
    switch (commType.toInt()) {
    case 0:
        return PortEntryText(comPort.isNull() ? 0 : comPort.toInt());
    case 1:
        return QStringLiteral("Net ID - ") + ident.toString();
    default:
        return QStringLiteral("Unknown");
    }
}

bool ResolutionSupportsModel(const QString& resolution, int16_t code) {
    if (resolution == QLatin1String("Standard Definition")) return IsStandardDefinitionModel(code);
    if (resolution == QLatin1String("High Definition")) return IsHighDefinitionModel(code);
    return false;
}

QString PortEntryText(int port) {
    return port == 0 ? QStringLiteral("None") : QStringLiteral("COM") + QString::number(port);
}

int PortOfEntry(const QString& entry) {
    if (!entry.startsWith(QLatin1String("COM"))) return 0;
    bool ok = false;
    const int port = entry.mid(3).toInt(&ok);
    // toInt refuses trailing text, so "COM3x" and a bare "COM" give 0, and "COM-1" fails the sign
    // test.
    return ok && port > 0 ? port : 0;
}

QString AnnouncedEntryText(const AnnouncedDevice& device) {
    return device.modelName.trimmed() + QStringLiteral(" - ") + device.systemIdent.trimmed();
}

std::vector<AnnouncedDevice> SortedAnnouncements(std::vector<AnnouncedDevice> devices) {
    // Padding makes "1" and "1 " equal, and the stable sort then keeps their order of arrival.
    auto padded = [](const QString& ident) { return ident.leftJustified(2, QLatin1Char(' ')); };
    std::stable_sort(devices.begin(), devices.end(), [&](const AnnouncedDevice& a, const AnnouncedDevice& b) {
        if (a.modelName != b.modelName) return a.modelName < b.modelName;
        return padded(a.systemIdent) < padded(b.systemIdent);
    });
    return devices;
}

} // namespace strovel
