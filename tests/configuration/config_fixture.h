#pragma once

#include "configuration/config_globals.h"
#include "configuration/frmconfig.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "users/users.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace strovel::test {

// Puts back the unit-model globals a test changes (resolution, the Glimmercast's capture option).
struct ModelGuard {
    ModelGuard() : hd(gbHDResolution), dlo(ga6210DLOOption) {}
    ~ModelGuard() {
        gbHDResolution = hd;
        ga6210DLOOption = dlo;
    }
    bool hd;
    decltype(ga6210DLOOption) dlo;
};

// Shows each page of both devices of the editor in turn; `at` runs on each once its layout has settled.
inline void ForEachEditorPage(frmConfigDetail& f, const std::function<void(int slot, int page)>& at) {
    for (int slot = 0; slot < 2; ++slot) {
        f.tabDevices.SetTabEnabled(slot, true);
        f.tabDevices.SetTab(slot);
        for (int page = 0; page < f.SSTab1(slot).Tabs(); ++page) {
            f.SSTab1(slot).SetTabEnabled(page, true);
            f.SSTab1(slot).SetTab(page);
            // Nested layouts settle over several posted requests, one level at a time.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            at(slot, page);
        }
    }
}

// The database files of a program folder opened as the program opens them: the system database,
// a user database and a project file made from the master copies, all in gwsMain. Every global
// the configuration editor reads or writes is put back when the test ends.
class ConfigTest : public FolderTest {
protected:
    ConfigTest() {
        gsIniFile = folders.programFile("Strovel.ini");
        gsUserIniFile = folders.programFile("User.INI");
        SetDatabasePaths(folders.programFolder());
        Copy("TsanSys.mdb", gsSystemDBPath);
        Copy("TsanUsrM.mdb", gsUserDBPath);
        projectPath = folders.programFile("Job.tsn");
        Copy("MastProj.mdb", projectPath);
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        glPermission = giPERM_SYSTEM_CONFIGS | giPERM_PROJECT_CONFIGS;
        gsUserID = "ADMIN";
        gbShowWarnings = true;
        gaHardwareID = {4096, 4096};
        gaHWOptions = {0, 0};
        frmMDI().btnDevices(0).SetTag("0");
        frmMDI().btnDevices(1).SetTag("0");
    }
    ~ConfigTest() override {
        library.reset();
        ReleaseConfigDetail();
        if (gdbProject.IsOpen()) gdbProject.Close();
        gdbSystem.Close();
        gdbUser.Close();
        gwsMain = dao::Workspace();
        gsProjectFile.clear();
        gsProjectOwner.clear();
        gbProjectConfig = gbAddConfig = gbNewProject = gbProjectConfigSent = false;
        gsNewProjectConfig.clear();
        gsVideoStandard.clear();
        giVideoFrameRate = giVideoTCRate = 0;
        giAudioTCRate = 30;
        gsConfigCaption.clear();
        glPermission = 0;
        gsUserID.clear();
        gaHardwareID = {4096, 4096};
        gaHWOptions = {0, 0};
        giCurrentDevice = 0;
        gaFormOpen = {};
        frmConfigDetail::ApplyConfiguration = nullptr;
        frmConfigDetail::ShowWindowDetail = ShowWindowEditor;
    }

    static void Copy(const QString& master, const QString& to) {
        const QString from = QDir(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR)).filePath(master);
        ASSERT_TRUE(QFile::exists(from)) << "build the master databases first";
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to));
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Opens the library on a configuration, as the editor's add and edit modes expect.
    void SelectInLibrary(const QString& name) {
        library = std::make_unique<frmConfig>();
        library->LoadForm();
        library->dbConfig.SetRecordset(gdbUser.OpenRecordset("SELECT * FROM Configurations WHERE [Name] = ? AND "
                                                             "[Device] = 0",
                                                             dao::dbOpenDynaset, 0, {name}));
    }

    // Loads the editor in library mode (edit, or add from the named configuration).
    frmConfigDetail& OpenLibraryEditor(const QString& name, bool add) {
        SelectInLibrary(name);
        gbProjectConfig = false;
        gbAddConfig = add;
        ConfigDetail().LoadForm();
        return ConfigDetail();
    }

    // Opens the project file with a copy of a stored configuration as its own.
    void OpenProject(const QString& configName, const QString& owner = "ADMIN") {
        gsProjectFile = projectPath;
        gsProjectOwner = owner;
        gdbProject = gwsMain.OpenDatabase(projectPath);
        gdbProject.Execute("DELETE * FROM [Configuration]");
        QStringList columns;
        for (const auto& f : gdbProject.TableDefs("Configuration").Fields)
            if (f.Name != "Config ID") columns << "[" + f.Name + "]";
        const QString list = columns.join(", ");
        gdbProject.Execute("INSERT INTO [Configuration] (" + list + ") SELECT " + list +
                               " FROM [Configurations] IN ? WHERE [Name] = ?",
                           {gsUserDBPath, configName}, dao::dbFailOnError);
        const QString windows = WindowList();
        gdbProject.Execute("INSERT INTO [Character Windows] (" + windows + ") SELECT " + windows +
                               " FROM [Character Windows] IN ? WHERE [Config Name] = ?",
                           {gsUserDBPath, configName}, dao::dbFailOnError);
    }
    frmConfigDetail& OpenProjectEditor() {
        gbProjectConfig = true;
        gbAddConfig = false;
        ConfigDetail().LoadForm();
        return ConfigDetail();
    }

    QString WindowList() {
        QStringList columns;
        for (const auto& f : gdbUser.TableDefs("Character Windows").Fields)
            columns << "[" + f.Name + "]";
        return columns.join(", ");
    }

    // One value of a stored row ("<none>" when there is no row).
    QVariant Stored(dao::Database& db, const QString& table, const QString& name, int device, const QString& column) {
        auto rs = db.OpenRecordset("SELECT * FROM [" + table + "] WHERE [Name] = ? AND [Device] = ?",
                                   dao::dbOpenSnapshot, 0, {name, device});
        return rs.Eof() ? QVariant("<none>") : rs[column];
    }
    long Count(dao::Database& db, const QString& sql, const QVariantList& params = {}) {
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
        return rs[0].toInt();
    }
    long WindowsOf(const QString& name, int device) {
        return Count(gdbUser, "SELECT COUNT(*) FROM [Character Windows] WHERE [Config Name] = ? AND [Device] = ?",
                     {name, device});
    }

    static inline const QString kNtsc = QStringLiteral("System Default NTSC KeyKode Test Config");
    static inline const QString kPal = QStringLiteral("System Default PAL Bi-Phase Test Config");

    QString projectPath;
    ScriptedPrompts prompts;
    std::unique_ptr<frmConfig> library;
};

} // namespace strovel::test
