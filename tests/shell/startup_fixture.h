#pragma once

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include "database/convert/update.h"
#include "database/dbfiles.h"
#include "devicelink/link_fixture.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/main_window_link.h"
#include "shell/remote_link.h"
#include "shell/sound_events.h"
#include "shell/startup.h"
#include "shell/startup_steps.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "users/users.h"

namespace strovel::test {

// Runs the whole program's start in-process: a program folder with the master files, ends caught
// as ProgramEnded. Undoes what a start leaves behind (main window, databases, remote link, lock).
class StartupTest : public FolderTest {
protected:
    void SetUp() override {
        for (const char* file : {"TsanSys.mdb", "TsanUsrM.mdb", "KKID.MDB", "MastProj.mdb", "MastDly.mdb"})
            CopyMaster(file, file);
        gfnEndProgram = [this](int code) { endCode = code; };
        InstallFileConversions();
        // Test programs run side by side: the remote link listens on a port the system picks.
        remotePort = RemoteLink().control().LocalPort();
        RemoteLink().control().SetLocalPort(0);
    }
    void TearDown() override {
        MainWindowControls& w = frmMDI();
        DisconnectDeviceLink();
        try {
            w.Comm1.setPortOpen(false);
        } catch (const std::exception&) {
        }
        unit.stop();
        ResetLinkGlobals();
        UnloadMainWindowModel();
        OlController& remote = RemoteLink().control();
        remote.StopListen();
        for (int id : MainWindowRemoteVariables())
            try {
                remote.Unregister(id);
            } catch (const std::exception&) {
            }
        for (dao::Database* db : {&gdbUser, &gdbSystem, &gdbDaily, &gdbProject})
            if (db->IsOpen()) db->Close();
        gwsMain = dao::Workspace();
        gaFormOpen.fill(false);
        ReleaseInstanceLock();
        gfnEndProgram = nullptr;
        gUpdateProject = nullptr;
        gUpdateDaily = nullptr;
        gUpdateUserDatabase = nullptr;
        gsIniFile.clear();
        gsUserIniFile.clear();
        gsUserID.clear();
        glPermission = 0;
        gbAdministrator = false;
        gsCommandLine.clear();
        RemoteLink().control().SetLocalPort(remotePort);
    }

    // Unloads the main window's model, when it is loaded, without its shut-down: as the end of the process leaves it
    // after an Exit, whose shut-down has run.
    static void UnloadMainWindowModel() {
        MainWindowControls& w = frmMDI();
        if (!w.Loaded()) return;
        auto unload = w.Unload;
        auto query = w.QueryUnload;
        w.Unload = nullptr;
        w.QueryUnload = nullptr;
        w.UnloadForm();
        w.Unload = unload;
        w.QueryUnload = query;
    }

    void CopyMaster(const char* master, const char* name) {
        const QString path = folders.programFile(QLatin1String(name));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/" + master, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QString ProgramIni() const { return folders.programFile("Strovel.ini"); }
    QString AppDataFolder() const { return folders.dataFolder() + "/Olvane/Strovel3"; }

    // A start that asks nothing: the application-data folder, the user database and the sound
    // scheme exist, and the program INI logs ADMIN in.
    void PrepareQuietStart(const QString& extraIni = QString()) {
        QDir().mkpath(AppDataFolder());
        CopyMaster("TsanUsrM.mdb", "TsanUser.mdb");
        registry::WriteValue(kSoundSchemeKey, QString(), QStringLiteral("Tessan Strovel"));
        QFile ini(ProgramIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&ini) << "[General]\nDefaultUser=True\nLastUser=ADMIN\n" << extraIni;
        ini.close();
        ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // A quiet start against the unit emulator on a pseudo-terminal: networking off, one serial
    // port scanned, COM1 mapped to the terminal and the current device a standard-definition
    // Encoder (RA6120TR) on it.
    void PrepareLinkedStart(const QString& extraIni = QString()) {
        PrepareQuietStart(extraIni);
        ASSERT_TRUE(unit.openSerial());
        unit.setHardwareIdHigh(0x04); // the RA6120TR of the device row
        unit.start();
        {
            dao::Workspace ws("T");
            dao::Database db = ws.OpenDatabase(folders.programFile("TsanUser.mdb"));
            db.Execute("INSERT INTO Devices (ID, Device, Name, Type, CommType, [Com Port], Active) "
                       "VALUES (1, 2, 'RA6120TR', 0, 0, 1, 1)");
            db.Close();
        }
        const QString ini = ProgramIni();
        WriteIni("Communications", "Device", "1", ini);
        WriteIni("Communications", "NetEnabled", "False", ini);
        WriteIni("Communications", "Ports", "1", ini);
        WriteIni("Serial Ports", "COM1", unit.serialDevice(), ini);
        WriteIni("Communications", "ACK Timeout", QString::number(kPatientAnswerMs), ini);
    }

    // Runs the start; the end code, or -1 when the start returned normally.
    int RunMain() {
        try {
            Main();
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        return -1;
    }
    // Runs the unload path of the main window (File > Exit); the end code.
    int Exit() {
        try {
            frmMDI().mnuFileExit.UserClick();
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        return -1;
    }
    QString LogText() const {
        QFile log(AppDataFolder() + "/Strovel.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    int endCode = -1;
    int remotePort = 0;
    UnitEmulator unit;
};

} // namespace strovel::test
