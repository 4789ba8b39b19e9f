#pragma once

// Registry keys and values as the program reads and writes them (module "modRegistry"), over the
// program's registry store (platform/registry). The current user's keys are the store's keys as they
// stand; keys of the other roots live in the same store under the root's name ("HKEY_CLASSES_ROOT\...").
// A value's type is stored apart from its data: a text as it is, a 32-bit number as eight hexadecimal
// digits, so a text that looks like a number or binary data still reads back as that text.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace strovel {

enum RegistryRoot { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

// Value types.
inline constexpr int32_t REG_SZ = 1;
inline constexpr int32_t REG_BINARY = 3;
inline constexpr int32_t REG_DWORD = 4;

// Status results of the value operations.
inline constexpr int32_t glREG_SUCCESS = 0;
inline constexpr int32_t glREG_NOT_FOUND = 2;
inline constexpr int32_t glREG_WRITE_FAILED = 1;

// An open key.
struct RegistryKey {
    RegistryRoot root = HKEY_CURRENT_USER;
    QString path;
};

// The key when it exists.
std::optional<RegistryKey> OpenRegistryKey(RegistryRoot root, const QString& subKey);

// Creates the key (and its parents) when missing; the outcome is not checked.
void CreateNewKey(RegistryRoot root, const QString& subKey);

// Writes a value of an existing key of the current user; nothing happens when the key is missing.
void SetKeyValue(const QString& subKey, const QString& valueName, const QVariant& value, int32_t valueType);

// Reads a value: false (result untouched) when the key cannot be opened, else true whatever the read found.
bool QueryValue(RegistryRoot root, const QString& subKey, const QString& valueName, QVariant& result);

// Writes a text (REG_SZ) or a 32-bit number (REG_DWORD); any other type writes nothing and gives 0.
int32_t SetValueEx(const RegistryKey& key, const QString& valueName, int32_t valueType, const QVariant& value);

// Reads a value into `result`: a text or a 32-bit number. A missing value gives glREG_NOT_FOUND and a value
// of another type -1, both with the result untouched.
int32_t QueryValueEx(const RegistryKey& key, const QString& valueName, QVariant& result);

} // namespace strovel
