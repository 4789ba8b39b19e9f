/*
 * Reads and writes typed registry values through the platform's store. A RegistryKey is just a
 * root and a path, which StorePath joins again for each access, so there is no handle to close.
 * Numbers are kept as hexadecimal text.
 */
#include "foundation/regvalues.h"

#include "platform/registry.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// Values stored before their type was kept apart carry it in their text, as registry export files do.
const QString kDwordPrefix = QStringLiteral("dword:");
const QString kBinaryPrefix = QStringLiteral("hex:");

// Current-user keys are stored without a root prefix; the other two roots put their name in front.
QString StorePath(RegistryRoot root, const QString& subKey) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT\\") + subKey;
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE\\") + subKey;
    case HKEY_CURRENT_USER:
        break;
    }
    return subKey;
}

} // namespace

std::optional<RegistryKey> OpenRegistryKey(RegistryRoot root, const QString& subKey) {
    if (!registry::KeyExists(StorePath(root, subKey))) return std::nullopt;
    return RegistryKey{root, subKey};
}

void CreateNewKey(RegistryRoot root, const QString& subKey) {
    registry::CreateKey(StorePath(root, subKey));
}

void SetKeyValue(const QString& subKey, const QString& valueName, const QVariant& value, int32_t valueType) {
    // The key must exist already, for example through CreateNewKey; otherwise nothing is stored
    // and no error is reported.
    if (const auto key = OpenRegistryKey(HKEY_CURRENT_USER, subKey)) SetValueEx(*key, valueName, valueType, value);
}

bool QueryValue(RegistryRoot root, const QString& subKey, const QString& valueName, QVariant& result) {
    const auto key = OpenRegistryKey(root, subKey);
    if (!key) return false;
    // The code is dropped: true says only that the key exists, and result keeps its former content
    // when the value cannot be read.
    QueryValueEx(*key, valueName, result);
    return true;
}

int32_t SetValueEx(const RegistryKey& key, const QString& valueName, int32_t valueType, const QVariant& value) {
    QString stored;
    try {
        // A number becomes eight hexadecimal digits: 255 gives "000000ff" and -1 gives "ffffffff".
        if (valueType == REG_SZ)
            stored = value.toString();
        else if (valueType == REG_DWORD)
            stored = QStringLiteral("%1").arg(uint32_t(vb::CLng(value)), 8, 16, QLatin1Char('0'));
        else
            return glREG_SUCCESS;
    } catch (const std::exception&) {
        return glREG_WRITE_FAILED;
    }
    return registry::WriteValue(StorePath(key.root, key.path), valueName, stored, valueType) ? glREG_SUCCESS
                                                                                             : glREG_WRITE_FAILED;
}

int32_t QueryValueEx(const RegistryKey& key, const QString& valueName, QVariant& result) {
    auto stored = registry::ReadTypedValue(StorePath(key.root, key.path), valueName);
    if (!stored) return glREG_NOT_FOUND;
    // Type 0 means the type is still in the text: "dword:0000000a" becomes a REG_DWORD with the
    // data "0000000a", read as 10.
    if (stored->type == 0) {
        if (stored->data.startsWith(kBinaryPrefix)) return -1;
        stored->type = stored->data.startsWith(kDwordPrefix) ? REG_DWORD : REG_SZ;
        if (stored->type == REG_DWORD) stored->data = stored->data.mid(kDwordPrefix.size());
    }
    if (stored->type == REG_SZ) {
        result = stored->data;
        return glREG_SUCCESS;
    }
    if (stored->type != REG_DWORD) return -1;
    bool ok = false;
    const uint32_t number = stored->data.toUInt(&ok, 16);
    if (!ok) return -1;
    // Keeps the 32 bits but reads them as signed, so "ffffffff" comes back as the -1 that
    // SetValueEx stored.
    result = int32_t(number);
    return glREG_SUCCESS;
}

} // namespace strovel
