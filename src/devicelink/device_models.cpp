/*
 * Turns model names, model codes and hardware IDs into one another from two constant tables, and
 * sorts codes into families with plain tests. The [Devices] readers share one row walk and use the
 * family tests to pick an active unit. The capture functions choose between slot 0, the Encoder,
 * and slot 1, the Glimmercast, from the program INI, a button tag and a shared option flag. No
 * result is cached here.
 */
#include "devicelink/device_models.h"

#include "database/dbfiles.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "platform/dao/dao.h"

namespace strovel {

namespace {

struct Model {
    int16_t code;
    const char* name;
    int32_t hardwareId;
};

// The models of the device list, with the hardware ID each name maps to.
constexpr Model kModels[] = {
    {1, "7730TR", 4096},      {2, "RA6120TR", 1024}, {3, "ZO6210", 2048},     {4, "DODU6120TR", 1280},
    {5, "ZORA6210", 2560},    {6, "RO6120TR", 256},  {7, "ZU6210", 512},      {8, "DI6210Z", 8192},
    {9, "RO6250", 517},       {10, "VU6250Z", 8197}, {11, "ZI6140", 16640},   {13, "VIRI6140DU", 17664},
    {14, "DERO6250Z", 26624}, {20, "POGLE", 4096},   {21, "KODAK TCS", 4096},
};

// The names units report themselves by.
constexpr Model kHardwareNames[] = {
    {0, "RO6120", 256},      {0, "ZU6210", 512},   {0, "RO6250", 517},    {0, "RA6120", 1024},
    {0, "DODU6120", 1280},   {0, "ZO6210", 2048},  {0, "ZORA6210", 2560}, {0, "7730", 4096},
    {0, "DI6210Z", 8192},    {0, "VU6250Z", 8197}, {0, "ZI6140", 16640},  {0, "VIRI6140DU", 17664},
    {0, "DERO6250Z", 26624},
};

// The tables hold upper-case names and are compared exactly, so " ro6250 " has to become "RO6250"
// first.
QString Normalised(const QString& name) {
    return name.trimmed().toUpper();
}

} // namespace

int16_t ModelCodeFromName(const QString& name) {
    const QString key = Normalised(name);
    for (const Model& m : kModels)
        if (key == QLatin1String(m.name)) return m.code;
    // No row of kModels uses 0, and the family tests below all reject it.
    return 0;
}

bool IsStandardDefinitionModel(int16_t code) {
    return (code >= 1 && code <= 5) || code == 13 || code == 14;
}
// The definitions overlap: codes 4, 5, 13 and 14 pass both this test and the standard-definition
// one, so neither is the negation of the other.
bool IsHighDefinitionModel(int16_t code) {
    return (code >= 4 && code <= 11) || code == 13 || code == 14;
}
bool IsNetworkCapableModel(int16_t code) {
    return code == 13 || code == 14;
}
bool IsEncoderModel(int16_t code) {
    return code == 1 || code == 2 || code == 4 || code == 6 || code == 11 || code == 13;
}
// No code passes both this test and IsEncoderModel; between them they take codes 1 to 11, 13 and
// 14.
bool IsGlimmercastModel(int16_t code) {
    return code == 3 || code == 5 || (code >= 7 && code <= 10) || code == 14;
}
bool IsTelecineControllerModel(int16_t code) {
    return code == 20 || code == 21;
}

// Searches kHardwareNames, where each ID occurs once; in kModels 4096 belongs to 7730TR, POGLE and
// KODAK TCS alike.
QString ModelNameOfHardwareId(int32_t hardwareId) {
    for (const Model& m : kHardwareNames)
        if (m.hardwareId == hardwareId) return QLatin1String(m.name);
    return QStringLiteral("Unknown");
}

int32_t HardwareIdFromModelName(const QString& name) {
    const QString key = Normalised(name);
    for (const Model& m : kModels)
        if (key == QLatin1String(m.name)) return m.hardwareId;
    // Short names such as RA6120, without the TR ending, are found only in this second table.
    for (const Model& m : kHardwareNames)
        if (key == QLatin1String(m.name)) return m.hardwareId;
    return 4096;
}

namespace {

// Walks [Devices] in the order the database returns its rows, up to the first row that matches.
template <class Match> int32_t FirstDeviceRow(Match match, const char* resultField) {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    int32_t result = 0;
    // In DAO, MoveFirst on an empty recordset is an error, hence the test.
    if (!rs.Eof()) rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (match(rs)) {
            result = rs[QLatin1String(resultField)].toInt();
            break;
        }
    }
    rs.Close();
    return result;
}

bool Active(const dao::Recordset& rs) {
    const QVariant active = rs[QStringLiteral("Active")];
    return !active.isNull() && active.toBool();
}

int16_t DeviceCode(const dao::Recordset& rs) {
    return static_cast<int16_t>(rs[QStringLiteral("Device")].toInt());
}

} // namespace

int16_t ModelCodeOfDeviceId(int32_t deviceId) {
    return static_cast<int16_t>(FirstDeviceRow(
        [deviceId](const dao::Recordset& rs) { return rs[QStringLiteral("ID")].toInt() == deviceId; }, "Device"));
}

int32_t FirstActiveEncoderId() {
    return FirstDeviceRow([](const dao::Recordset& rs) { return IsEncoderModel(DeviceCode(rs)) && Active(rs); }, "ID");
}

int32_t FirstActiveGlimmercastId() {
    return FirstDeviceRow([](const dao::Recordset& rs) { return IsGlimmercastModel(DeviceCode(rs)) && Active(rs); },
                          "ID");
}

bool IsCaptureDevice(int slot) {
    if (slot != 0 && slot != 1) return false;
    const QString setting =
        Host().ReadProgramIni(QStringLiteral("General"), QStringLiteral("CaptureDevice"), QString());
    if (setting == QLatin1String("Encoder")) return slot == 0;
    if (setting == QLatin1String("Glimmercast")) return slot == 1 && ga6210DLOOption[1];
    if (!setting.isEmpty()) return false;
    const QString encoderTag = Host().DeviceButtonTag(0);
    if (!encoderTag.isEmpty() && encoderTag != QLatin1String("0")) return slot == 0;
    // Without an Encoder tag the option flag alone decides, and the two answers are opposite, so
    // exactly one slot captures.
    return slot == 1 ? ga6210DLOOption[1] : !ga6210DLOOption[1];
}

// The result is -1 when the setting names the Glimmercast but its option is off, or holds some
// other non-empty text.
int CaptureDeviceIndex() {
    if (IsCaptureDevice(0)) return 0;
    if (IsCaptureDevice(1)) return 1;
    return -1;
}

} // namespace strovel
