/*
 * Decides whether the program may go on with its database engine by following registry entries
 * from a program id to a class id to a library file. The lookups and the library loading are
 * passed in as functions, and the default ones answer from built-in values and Qt's library
 * loader. RunDatabaseEngineCheck asks for 3.5 first, then for 3.6, and may have the latter
 * unregistered. The order matters: DAO360Registered stores the path that the question shows and
 * that DAO360Remove loads.
 */
#include "foundation/checkdao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <chrono>
#include <dlfcn.h>
#include <future>
#include <sqlite3.h>
#include <system_error>
#include <thread>

#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/prompts.h"

namespace strovel {

namespace {

const QString kEngine35 = QStringLiteral("DAO.DBEngine.35");
const QString kEngine36 = QStringLiteral("DAO.DBEngine.36");
// The class id the stand-in registers for the required engine.
const QString kEngine35Class = QStringLiteral("{5D1B0035-7A3C-4E21-9C11-53514C697465}");

// The file of the SQLite library the program runs on (the program itself when it is linked in).
QString EngineLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QCoreApplication::applicationFilePath();
}

// Wraps one loaded library and unloads it when destroyed. The function that EntryPoint returns
// holds a bare address and does not keep the library loaded, so whoever calls it must hold this
// object as well. A name that cannot be resolved gives an empty function, which callers have to
// test.
class QtEngineLibrary : public EngineLibrary {
public:
    explicit QtEngineLibrary(const QString& path) : library_(path) {}
    ~QtEngineLibrary() override { library_.unload(); }
    bool Load() { return library_.load(); }
    std::function<long()> EntryPoint(const QString& name) override {
        const auto function = reinterpret_cast<long (*)()>(library_.resolve(name.toLatin1().constData()));
        if (!function) return {};
        return [function] { return function(); };
    }

private:
    QLibrary library_;
};

const QString kConflictTitle = QStringLiteral("Database Engine Version Conflict");
const QString kMain = QStringLiteral("Main");

} // namespace

std::optional<QString> EngineRegistryStandIn(RegistryRoot root, const QString& keyPath, const QString& valueName) {
    // Only default values under the classes root are answered, and only for the two steps of the
    // 3.5 lookup. Nothing is given for 3.6, so with this reader DAO360Registered is false and the
    // check ends without a question.
    if (root != HKEY_CLASSES_ROOT || !valueName.isEmpty()) return std::nullopt;
    if (keyPath.compare(kEngine35 + QStringLiteral("\\CLSID"), Qt::CaseInsensitive) == 0) return kEngine35Class;
    if (keyPath.compare(QStringLiteral("CLSID\\") + kEngine35Class + QStringLiteral("\\InprocServer32"),
                        Qt::CaseInsensitive) == 0)
        return EngineLibraryPath();
    return std::nullopt;
}

std::shared_ptr<EngineLibrary> LoadEngineLibrary(const QString& path) {
    auto library = std::make_shared<QtEngineLibrary>(path);
    // A library that does not load is dropped here, so a non-null result is one whose entry points
    // can be looked up.
    return library->Load() ? library : nullptr;
}

clsCheckDAO::clsCheckDAO() : clsCheckDAO(EngineRegistryStandIn, LoadEngineLibrary) {}

clsCheckDAO::clsCheckDAO(RegistryReader reader, LibraryLoader loader, int removeWaitMs)
    : reader_(std::move(reader)), loader_(std::move(loader)), removeWaitMs_(removeWaitMs) {}

QString clsCheckDAO::ReadRegistryString(const QString& keyPath, const QString& valueName, RegistryRoot root) const {
    // An empty reader function behaves like a registry without entries.
    const auto value = reader_ ? reader_(root, keyPath, valueName) : std::nullopt;
    // The value is read into a buffer of 1024 characters with its terminator: a longer one reads as empty.
    if (!value || value->size() > 1023) return QString();
    return *value;
}

bool clsCheckDAO::FileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

// Both steps must succeed before any output is written, so a failed lookup leaves the earlier
// values in place. A registered library whose file is missing still counts as registered; the
// absence shows only in fileExists.
bool clsCheckDAO::Registered(const QString& progId, QString& guid, QString& path, bool& fileExists) const {
    const QString classId = ReadRegistryString(progId + QStringLiteral("\\CLSID"), QString(), HKEY_CLASSES_ROOT);
    if (classId.isEmpty()) return false;
    const QString library = ReadRegistryString(QStringLiteral("CLSID\\") + classId + QStringLiteral("\\InprocServer32"),
                                               QString(), HKEY_CLASSES_ROOT);
    if (library.isEmpty()) return false;
    guid = classId;
    path = library;
    fileExists = FileExists(library);
    return true;
}

bool clsCheckDAO::DAO350Registered() {
    return Registered(kEngine35, dao350Guid_, dao350Path_, dao350FileExists_);
}

bool clsCheckDAO::DAO360Registered() {
    return Registered(kEngine36, dao360Guid_, dao360Path_, dao360FileExists_);
}

// Runs the library's own unregister function on a separate thread and waits a limited time for it.
// Each failure leaves its text in removeError_, and success clears it. True means that the call
// came back within the wait.
bool clsCheckDAO::DAO360Remove() {
    if (dao360Path_.isEmpty()) {
        removeError_ = QStringLiteral("No DAO path was specified");
        return false;
    }
    std::shared_ptr<EngineLibrary> library = loader_ ? loader_(dao360Path_) : nullptr;
    if (!library) {
        removeError_ = QStringLiteral("Failure loading control DLL");
        return false;
    }
    const QString entryFailure =
        QStringLiteral("Registration failed in obtaining entry point or creating thread for ") + dao360Path_ + '.';
    std::function<long()> entry = library->EntryPoint(QStringLiteral("DllUnregisterServer"));
    if (!entry) {
        removeError_ = entryFailure;
        return false;
    }
    // The worker holds the library, so it stays loaded as long as the worker runs in it, even past the wait.
    // It lets the library go before it signals the end, so a remove that saw the end has unloaded it on return.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    try {
        std::thread([library, entry, finished]() mutable {
            // The order is deliberate: the call ends, the function object goes, the library
            // reference goes, and only then is the end signalled. The lambda is mutable because it
            // resets its own captured copies.
            entry();
            entry = nullptr;
            library.reset();
            // The promise is shared with the worker, so signalling remains valid even when the
            // waiting side has given up and returned.
            finished->set_value();
        }).detach();
    } catch (const std::system_error&) {
        removeError_ = entryFailure;
        return false;
    }
    if (done.wait_for(std::chrono::milliseconds(removeWaitMs_)) != std::future_status::ready) {
        removeError_ = QStringLiteral("Registration failed in signaled state or time-out for ") + dao360Path_ + '.';
        return false;
    }
    removeError_.clear();
    return true;
}

bool DatabaseEngineCheckWanted() {
    // The comparison ignores case, so "yes" and "Yes" both switch the check on; a missing entry
    // reads as "No" and leaves it off.
    return ReadIni(QStringLiteral("General"), QStringLiteral("CheckDao"), QStringLiteral("No"), gsIniFile).toUpper() ==
           QLatin1String("YES");
}

// Gives false only when 3.5 is missing. Whatever happens about 3.6, be it a refusal, a removal or
// a failed removal, the result is true.
bool RunDatabaseEngineCheck(clsCheckDAO& check) {
    const QString crlf = QStringLiteral("\r\n");
    if (!check.DAO350Registered()) {
        MsgDialog(QStringLiteral("Strovel has detected that your computer does not have DAO version 3.5 installed.") +
                      crlf +
                      QStringLiteral("In order for Strovel to access its database files correctly you will "
                                     "need reinstall ") +
                      crlf + QStringLiteral("Strovel to restore the database engine files."),
                  vbExclamation, kConflictTitle);
        LogWarning(kMain, kMain, QStringLiteral("DAO 3.5 not installed."));
        return false;
    }
    if (!check.DAO360Registered()) return true;
    const QString question =
        QStringLiteral("Strovel has detected that your computer has DAO version 3.6 installed. In order for Strovel ") +
        crlf + QStringLiteral("to access its database files correctly you will need to unregister the file. ") + crlf +
        crlf + check.DAO360Path() + crlf + crlf +
        QStringLiteral("Note that unregistering this file may affect the operation of other programs on this "
                       "computer") +
        crlf + crlf +
        QStringLiteral("You you want Strovel to unregister the file now?  The file will NOT be deleted but just "
                       "unregistered.");
    // The second button, No, is the default, so pressing Enter by habit does not unregister a file
    // that other programs may use.
    if (MsgDialog(question, vbYesNo + vbExclamation + vbDefaultButton2, kConflictTitle) != vbYes) {
        LogWarning(kMain, kMain, check.DAO360Path() + QStringLiteral(" still registered"));
        return true;
    }
    LogWarning(kMain, kMain, QStringLiteral("DAO 3.6 is installed."));
    if (check.DAO360Remove()) {
        const QString done = check.DAO360Path() + QStringLiteral(" succesfully unregistered");
        MsgDialog(done, vbOKOnly);
        LogInfo(kMain, kMain, done);
    } else {
        MsgDialog(check.DAORemoveError(), vbOKOnly);
    }
    return true;
}

} // namespace strovel
