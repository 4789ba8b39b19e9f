/*
 * Keeps a registry-like tree in a flat map, where a key's place in the tree exists only in the
 * text of its path. Public calls turn the given path into the same lower-case id, load the whole
 * store into memory and look the id up there. A call that changes something edits that copy and
 * then writes the whole store back, so an edit that does not reach the save is lost. Parents are
 * entered along with their children, and subkeys are found by comparing path prefixes.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace strovel::registry {

// The store is one JSON object: for every key its lower-case path maps to
// {"path": <path as created>, "values": {<lower-case name>: [<name>, <value>, <type>]}}; a value stored
// before types were kept has no third element and reads as type 0.
namespace {

QString Normalise(const QString& keyPath) {
    // Empty parts are dropped, so leading, trailing and doubled separators do not matter:
    // "/Software//Pilot/" becomes "Software\Pilot".
    QStringList parts = QString(keyPath).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

// Lookups have to go through this id, because the store's own keys are lower-case; a path as typed
// would miss them.
QString Id(const QString& keyPath) { return Normalise(keyPath).toLower(); }

QJsonObject Load() {
    QFile file(StorePath());
    // A file that cannot be opened, as before the first write, reads as an empty store, and so
    // does text that is not a JSON object.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool Save(const QJsonObject& store) {
    // QSaveFile does not create folders, so the configuration folder has to exist before the open.
    QDir().mkpath(QFileInfo(StorePath()).absolutePath());
    QSaveFile file(StorePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(store).toJson());
    // The data goes to a temporary file that takes the store's place only here; an earlier write
    // error makes this return false and leaves the old file as it was.
    return file.commit();
}

// Adds the key and its parents to the store; false for an empty path.
bool AddKey(QJsonObject& store, const QString& keyPath) {
    const QStringList parts = Normalise(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    QString path;
    // For "A\B\C" this visits "A", "A\B" and "A\B\C" in turn. An entry already present is left
    // alone, so it keeps its values and the spelling it was created with.
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        if (!store.contains(path.toLower()))
            store.insert(path.toLower(), QJsonObject{{"path", path}, {"values", QJsonObject()}});
    }
    return true;
}

} // namespace

QString StorePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("registry.json");
}

bool KeyExists(const QString& keyPath) {
    const QString id = Id(keyPath);
    return !id.isEmpty() && Load().contains(id);
}

bool CreateKey(const QString& keyPath) {
    QJsonObject store = Load();
    // An existing key returns early, which spares rewriting the file.
    if (store.contains(Id(keyPath)))
        return true;
    return AddKey(store, keyPath) && Save(store);
}

std::optional<QString> ReadValue(const QString& keyPath, const QString& valueName) {
    const auto value = ReadTypedValue(keyPath, valueName);
    if (!value)
        return std::nullopt;
    return value->data;
}

std::optional<Value> ReadTypedValue(const QString& keyPath, const QString& valueName) {
    const QJsonObject store = Load();
    const auto key = store.constFind(Id(keyPath));
    if (key == store.constEnd())
        return std::nullopt;
    const QJsonObject values = key->toObject().value("values").toObject();
    // Value names are matched in lower case too; the spelling last written is the first element of
    // the entry.
    const auto value = values.constFind(valueName.toLower());
    if (value == values.constEnd())
        return std::nullopt;
    const QJsonArray entry = value->toArray();
    // For an entry of two elements, at(2) is undefined and toInt falls back to 0.
    return Value{entry.at(1).toString(), entry.at(2).toInt(0)};
}

bool WriteValue(const QString& keyPath, const QString& valueName, const QString& value, int type) {
    QJsonObject store = Load();
    if (!AddKey(store, keyPath))
        return false;
    const QString id = Id(keyPath);
    // JSON objects are held by value, so key and values are copies; each has to be put back into
    // its holder, innermost first, or the change would not reach the store.
    QJsonObject key = store.value(id).toObject();
    QJsonObject values = key.value("values").toObject();
    values.insert(valueName.toLower(), QJsonArray{valueName, value, type});
    key.insert("values", values);
    store.insert(id, key);
    return Save(store);
}

bool DeleteValue(const QString& keyPath, const QString& valueName) {
    QJsonObject store = Load();
    const QString id = Id(keyPath);
    QJsonObject key = store.value(id).toObject();
    QJsonObject values = key.value("values").toObject();
    // A missing key yields an empty object here, so this one test covers a missing key and a
    // missing value, before anything is inserted.
    if (!values.contains(valueName.toLower()))
        return false;
    values.remove(valueName.toLower());
    key.insert("values", values);
    store.insert(id, key);
    return Save(store);
}

bool DeleteKey(const QString& keyPath) {
    QJsonObject store = Load();
    const QString id = Id(keyPath);
    if (id.isEmpty() || !store.contains(id))
        return false;
    // The trailing separator limits the match to real subkeys: deleting "a\b" takes "a\b\c" with
    // it but leaves "a\bc".
    const QString below = id + QLatin1Char('\\');
    // keys() returns a list of its own, so entries can be removed from the store during the loop.
    for (const QString& other : store.keys()) {
        if (other == id || other.startsWith(below))
            store.remove(other);
    }
    return Save(store);
}

QStringList SubKeys(const QString& keyPath) {
    const QJsonObject store = Load();
    const QString id = Id(keyPath);
    // An empty path stands for the root: the empty prefix matches every key, and the separator
    // test below leaves the top-level ones.
    const QString below = id.isEmpty() ? QString() : id + QLatin1Char('\\');
    QStringList names;
    for (auto it = store.constBegin(); it != store.constEnd(); ++it) {
        const QString& other = it.key();
        // Below "a", the key "a\b" is taken, while "a\b\c" is passed over because its remainder
        // "b\c" still holds a separator.
        if (other.startsWith(below) && other.size() > below.size() && !other.mid(below.size()).contains('\\'))
            names << it.value().toObject().value("path").toString().section(QLatin1Char('\\'), -1);
    }
    return names;
}

} // namespace strovel::registry
