#pragma once

// The database-engine registration check: whether the engine the program needs (version 3.5) and the
// conflicting newer one (3.6) are registered, where their libraries lie, and the unregistration of the
// newer one by its own entry point on a worker thread. The registrations are read through a reader that
// the program sets to its stand-in, which reports the required engine (served by the SQLite library the
// program uses) as present and the conflicting one as absent; tests give it a registry state of their own.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/regvalues.h"

namespace strovel {

// Reads a value of a registry key: (root, key path, value name), nothing when the key or value is missing.
using RegistryReader =
    std::function<std::optional<QString>(RegistryRoot root, const QString& keyPath, const QString& valueName)>;

// A loaded library; unloaded when the last holder lets it go.
class EngineLibrary {
public:
    virtual ~EngineLibrary() = default;
    // The entry point of that name, or an empty function when the library has none.
    virtual std::function<long()> EntryPoint(const QString& name) = 0;
};
// Loads the library at a path; nullptr when it cannot be loaded.
using LibraryLoader = std::function<std::shared_ptr<EngineLibrary>(const QString& path)>;

// The stand-in registry of the engine classes.
std::optional<QString> EngineRegistryStandIn(RegistryRoot root, const QString& keyPath, const QString& valueName);
// Loads libraries with the platform's dynamic loader.
std::shared_ptr<EngineLibrary> LoadEngineLibrary(const QString& path);

class clsCheckDAO {
public:
    // How long DAO360Remove waits for the unregistration to end.
    static constexpr int kRemoveWaitMs = 10000;

    clsCheckDAO();
    clsCheckDAO(RegistryReader reader, LibraryLoader loader, int removeWaitMs = kRemoveWaitMs);

    bool DAO350FileExists() const { return dao350FileExists_; }
    bool DAO360FileExists() const { return dao360FileExists_; }
    const QString& DAORemoveError() const { return removeError_; }
    const QString& DAO360GUID() const { return dao360Guid_; }
    const QString& DAO350GUID() const { return dao350Guid_; }
    const QString& DAO360Path() const { return dao360Path_; }
    const QString& DAO350Path() const { return dao350Path_; }

    // Whether the engine's class and its library path are registered; when they are, fills the class id,
    // the path and whether the file exists (a registered path whose file is gone still counts).
    bool DAO360Registered();
    bool DAO350Registered();

    // Unregisters the library at DAO360Path by running its "DllUnregisterServer" on a worker thread and
    // waiting at most the bound for it. False with DAORemoveError telling why; the library stays loaded
    // while a worker that outran the wait still runs in it.
    bool DAO360Remove();

private:
    QString ReadRegistryString(const QString& keyPath, const QString& valueName,
                               RegistryRoot root = HKEY_CURRENT_USER) const;
    static bool FileExists(const QString& path);
    bool Registered(const QString& progId, QString& guid, QString& path, bool& fileExists) const;

    RegistryReader reader_;
    LibraryLoader loader_;
    int removeWaitMs_;
    QString dao350Guid_, dao350Path_, dao360Guid_, dao360Path_, removeError_;
    bool dao350FileExists_ = false;
    bool dao360FileExists_ = false;
};

// Whether start-up runs the check: the program INI [General] CheckDao reads "YES" in any case.
bool DatabaseEngineCheckWanted();

// The start-up's check with its messages: without the required engine it tells the user and says the
// program must end (false); with the conflicting engine registered it offers to unregister it and tells
// the outcome. True when start-up goes on.
bool RunDatabaseEngineCheck(clsCheckDAO& check);

} // namespace strovel
