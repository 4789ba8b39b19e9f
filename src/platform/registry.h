#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace strovel::registry {

// The current user's registry keys (the original's HKEY_CURRENT_USER), kept as a small JSON
// file in the user's configuration folder. Key paths use "\" between names and match without
// regard to case, as registry keys do. A value name that is empty is the key's default value.
// Each call reads or writes the file.

// The file that holds the keys.
QString StorePath();

bool KeyExists(const QString& keyPath);

// Creates the key and any missing parent keys; says whether the key exists afterwards.
bool CreateKey(const QString& keyPath);

// A stored value: its data as text, and the type it was written with, kept apart from the data (the
// caller's type code; 0 for a value written without one).
struct Value {
    QString data;
    int type = 0;
};

// The value's data, or nothing when the key or the value is missing.
std::optional<QString> ReadValue(const QString& keyPath, const QString& valueName = QString());
// The value with its type, or nothing when the key or the value is missing.
std::optional<Value> ReadTypedValue(const QString& keyPath, const QString& valueName = QString());

// Writes the value with its type, creating the key and its parents when missing; says whether it was
// stored.
bool WriteValue(const QString& keyPath, const QString& valueName, const QString& value, int type = 0);

// Removes the value; says whether it was there.
bool DeleteValue(const QString& keyPath, const QString& valueName = QString());

// Removes the key with its subkeys and values; says whether it was there.
bool DeleteKey(const QString& keyPath);

// Names of the direct subkeys, as they were created.
QStringList SubKeys(const QString& keyPath);

} // namespace strovel::registry
