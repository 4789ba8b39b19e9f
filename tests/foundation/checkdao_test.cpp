/*
 * Tests how clsCheckDAO finds the registered DAO 3.5 and 3.6 engines, how it unregisters the 3.6
 * library on a worker thread, and how the start-up check turns the result into prompts. The
 * registry reader and the library loader are passed in, so a map supplies the registration and a
 * fake library supplies the entry point. DAO360Registered has to be called before DAO360Remove,
 * because it fills in the path that the removal works on. The counter of loaded libraries is
 * shared with the workers, so the fixture outlives them by waiting for it to reach zero.
 */
#include <QFile>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <map>

#include "foundation/checkdao.h"
#include "foundation/log_fixture.h"
#include "platform/pump.h"
#include "support/scripted_prompts.h"
#include "support/pump_until.h"

using namespace strovel;

namespace {

const QString k35Class = "{35}";
const QString k36Class = "{36}";

// A registry state of the test's own: "key path" -> default value, under HKEY_CLASSES_ROOT.
struct FakeRegistry {
    std::map<QString, QString> values;
    RegistryReader reader() const {
        // The lambda keeps a pointer to this object, so the registry must outlive every check made
        // from it. In return, later edits of the map are seen by checks that already exist.
        return [this](RegistryRoot root, const QString& keyPath, const QString& valueName) -> std::optional<QString> {
            const auto it = values.find(keyPath);
            // Answers only for the default value of a key under HKEY_CLASSES_ROOT; a named value
            // or another root reads as missing.
            if (root != HKEY_CLASSES_ROOT || !valueName.isEmpty() || it == values.end()) return std::nullopt;
            return it->second;
        };
    }
};

// A library whose unregistration entry point the test controls.
struct FakeLibrary : EngineLibrary {
    // The counter is held by reference and belongs to the fixture. It goes up here and down in the
    // destructor, so it tells how many libraries are loaded at the moment.
    FakeLibrary(std::atomic<int>& loaded, bool hasEntry, std::shared_future<void> release)
        : loaded(loaded), hasEntry(hasEntry), release(std::move(release)) {
        ++loaded;
    }
    ~FakeLibrary() override { --loaded; }
    std::function<long()> EntryPoint(const QString& name) override {
        // An empty function means that the library has no such entry point.
        if (!hasEntry || name != "DllUnregisterServer") return {};
        // The returned function uses this object's future, so whoever runs it must keep the
        // library alive until it returns. The wait lets a test hold the worker inside the library
        // for as long as it likes; 0 is the success result of DllUnregisterServer.
        return [this] {
            release.wait();
            return 0L;
        };
    }
    std::atomic<int>& loaded;
    bool hasEntry;
    std::shared_future<void> release;
};

class CheckDaoTest : public test::LogTest {
protected:
    CheckDaoTest() {
        library35 = folders.programFile("dao350.dll");
        library36 = folders.programFile("dao360.dll");
        // Empty files are enough, since the check looks only at whether the path exists.
        for (const QString& path : {library35, library36}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        // Each engine needs two steps: the program name leads to a class, and the class leads to
        // the library path. Removing either entry makes that engine count as not registered.
        registry.values = {{"DAO.DBEngine.35\\CLSID", k35Class},
                           {"CLSID\\{35}\\InprocServer32", library35},
                           {"DAO.DBEngine.36\\CLSID", k36Class},
                           {"CLSID\\{36}\\InprocServer32", library36}};
        // A shared future that is ready from the start lets the entry point return without
        // waiting. It stays ready after the local promise is gone, because the future keeps the
        // shared state.
        std::promise<void> released;
        released.set_value();
        releasedAtOnce = released.get_future().share();
    }
    ~CheckDaoTest() override {
        // A worker still running would lower the counter after the fixture's members are
        // destroyed, so their destruction has to wait for the last library to go.
        EXPECT_TRUE(test::WaitUntil([this] { return loaded == 0; }));
    }

    clsCheckDAO Check(bool hasEntry = true, std::shared_future<void> release = {}, int waitMs = 10000) {
        // A default-constructed future has no state and must not be waited on, so it is replaced
        // by the one that is already ready.
        if (!release.valid()) release = releasedAtOnce;
        return clsCheckDAO(
            registry.reader(),
            [this, hasEntry, release](const QString& path) -> std::shared_ptr<EngineLibrary> {
                // Only the 3.6 path can be loaded. A null result for any other path is how a test
                // brings about the loading failure.
                if (path != library36) return nullptr;
                return std::make_shared<FakeLibrary>(loaded, hasEntry, release);
            },
            waitMs);
    }

    FakeRegistry registry;
    QString library35, library36;
    std::atomic<int> loaded{0};
    std::shared_future<void> releasedAtOnce;
};

} // namespace

TEST_F(CheckDaoTest, RegistrationNeedsClassAndLibraryPath) {
    clsCheckDAO check = Check();
    EXPECT_TRUE(check.DAO350Registered());
    EXPECT_EQ(check.DAO350GUID(), k35Class);
    EXPECT_EQ(check.DAO350Path(), library35);
    EXPECT_TRUE(check.DAO350FileExists());
    EXPECT_EQ(check.DAO360Path(), "") << "each version fills only its own members";

    // A registered library whose file is gone still counts as registered.
    QFile::remove(library36);
    EXPECT_TRUE(check.DAO360Registered());
    EXPECT_FALSE(check.DAO360FileExists());

    registry.values.erase("CLSID\\{35}\\InprocServer32");
    // The path is 1024 characters long, too long for the read buffer, so the class is found but
    // its path comes back empty.
    registry.values["CLSID\\{36}\\InprocServer32"] = QString(1024, 'x');
    clsCheckDAO missing = Check();
    EXPECT_FALSE(missing.DAO350Registered());
    EXPECT_FALSE(missing.DAO360Registered()) << "a value longer than the read buffer reads as empty";
    // The class entry for 3.5 is still in the registry, yet the class is not reported: without a
    // path neither member is filled.
    EXPECT_EQ(missing.DAO350GUID(), "");
    EXPECT_EQ(missing.DAO350Path(), "");
}

// A check built without arguments uses the program's own reader and loader instead of the
// fixture's.
TEST_F(CheckDaoTest, TheStandInReportsTheRequiredEngineOnly) {
    clsCheckDAO check;
    EXPECT_TRUE(check.DAO350Registered());
    EXPECT_TRUE(check.DAO350FileExists()) << check.DAO350Path().toStdString();
    EXPECT_FALSE(check.DAO360Registered());
    EXPECT_FALSE(check.DAO360Remove());
    EXPECT_EQ(check.DAORemoveError(), "No DAO path was specified");
}

TEST_F(CheckDaoTest, RemoveRunsTheEntryPointOnAWorkerWithABoundedWait) {
    // Nothing has asked this object for the 3.6 registration, so it has no path and the removal
    // stops before loading anything.
    clsCheckDAO fresh = Check();
    EXPECT_FALSE(fresh.DAO360Remove());
    EXPECT_EQ(fresh.DAORemoveError(), "No DAO path was specified");

    clsCheckDAO done = Check();
    ASSERT_TRUE(done.DAO360Registered());
    EXPECT_TRUE(done.DAO360Remove());
    EXPECT_EQ(done.DAORemoveError(), "");

    clsCheckDAO noEntry = Check(false);
    ASSERT_TRUE(noEntry.DAO360Registered());
    EXPECT_FALSE(noEntry.DAO360Remove());
    EXPECT_EQ(noEntry.DAORemoveError(),
              "Registration failed in obtaining entry point or creating thread for " + library36 + ".");
    EXPECT_EQ(loaded, 0) << "the library is unloaded again";

    // The registration is accepted with a path the loader refuses, so the failure comes from the
    // removal and not from the lookup.
    registry.values["CLSID\\{36}\\InprocServer32"] = folders.programFile("other.dll");
    clsCheckDAO unloadable = Check();
    ASSERT_TRUE(unloadable.DAO360Registered());
    EXPECT_FALSE(unloadable.DAO360Remove());
    EXPECT_EQ(unloadable.DAORemoveError(), "Failure loading control DLL");
}

TEST_F(CheckDaoTest, AWorkerThatOutrunsTheWaitKeepsItsLibraryUntilItEnds) {
    std::promise<void> release;
    // The worker cannot finish before release is set, so the 20 ms wait is certain to run out.
    clsCheckDAO slow = Check(true, release.get_future().share(), 20);
    ASSERT_TRUE(slow.DAO360Registered());
    EXPECT_FALSE(slow.DAO360Remove());
    EXPECT_EQ(slow.DAORemoveError(), "Registration failed in signaled state or time-out for " + library36 + ".");
    EXPECT_EQ(loaded, 1) << "still loaded while the worker runs in it";
    // Lets the worker return; only then may the library go and the counter fall to zero.
    release.set_value();
    EXPECT_TRUE(test::WaitUntil([this] { return loaded == 0; }));
}

// The 3.6 engine is still registered here, yet only one message appears: a missing 3.5 engine ends
// the check before the conflict is looked at.
TEST_F(CheckDaoTest, StartUpEndsWithoutTheRequiredEngine) {
    registry.values.erase("DAO.DBEngine.35\\CLSID");
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    clsCheckDAO check = Check();
    EXPECT_FALSE(RunDatabaseEngineCheck(check));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].title, "Database Engine Version Conflict");
    EXPECT_EQ(prompts.asked()[0].text,
              "Strovel has detected that your computer does not have DAO version 3.5 installed.\r\nIn order for "
              "Strovel to access its database files correctly you will need reinstall \r\nStrovel to restore the "
              "database engine files.");
    EXPECT_EQ(logBodies(), QStringList({"W DAO 3.5 not installed."}));
}

// Declining, succeeding and failing all return true, so a conflicting engine never keeps the
// program from starting. The fake entry point leaves the registry map alone, which is why each new
// check finds 3.6 again. The prompt counts add up: 1 after declining, then 3, then 5, since each
// "Yes" is followed by a message with the outcome.
TEST_F(CheckDaoTest, StartUpOffersToUnregisterTheConflictingEngine) {
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("No");
    clsCheckDAO declined = Check();
    EXPECT_TRUE(RunDatabaseEngineCheck(declined));
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.contains("\r\n\r\n" + library36 + "\r\n\r\n"));
    EXPECT_TRUE(prompts.asked()[0].text.endsWith("The file will NOT be deleted but just unregistered."));

    prompts.answerMsgDialog("Yes").answerMsgDialog("OK");
    clsCheckDAO accepted = Check();
    EXPECT_TRUE(RunDatabaseEngineCheck(accepted));
    ASSERT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(prompts.asked()[2].text, library36 + " succesfully unregistered");

    prompts.answerMsgDialog("Yes").answerMsgDialog("OK");
    clsCheckDAO failing = Check(false);
    EXPECT_TRUE(RunDatabaseEngineCheck(failing));
    ASSERT_EQ(prompts.asked().size(), 5u);
    EXPECT_EQ(prompts.asked()[4].text, failing.DAORemoveError());

    // The error text of the failed removal is shown to the operator but does not appear in the
    // log.
    EXPECT_EQ(logBodies(), QStringList({"W " + library36 + " still registered", "W DAO 3.6 is installed.",
                                        "I " + library36 + " succesfully unregistered", "W DAO 3.6 is installed."}));

    // Neither problem: nothing is asked.
    registry.values.erase("DAO.DBEngine.36\\CLSID");
    clsCheckDAO clean = Check();
    EXPECT_TRUE(RunDatabaseEngineCheck(clean));
    EXPECT_EQ(prompts.asked().size(), 5u);
}
