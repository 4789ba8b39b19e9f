/*
 * Gives the shell's project tests a complete program state without the real windows. LaterWindows
 * puts recording hooks into the global window objects, and ProjectTest adds writable copies of the
 * databases, a signed-in ADMIN and the emulated unit. The hooks belong to a member, so they are in
 * place before SetUp runs and go only after TearDown. Much of this state is global: what a test or
 * SetUp changes has to be put back in TearDown or in a member's destructor, or it leaks into the
 * next test.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "devicelink/link_fixture.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "shell/main_window_controls.h"
#include "shell/project_open.h"
#include "shell/project_state.h"
#include "shell/recent_projects.h"
#include "shell/window_hooks.h"
#include "support/qt_printers.h"
#include "support/scoped_value.h"
#include "users/password.h"
#include "users/users.h"

namespace strovel::test {

// The windows of later subsystems as hooks that record each call ("show frmEvents") and keep the
// window-open flags the real windows keep.
class LaterWindows {
public:
    LaterWindows() {
        Install(gConfigDetailWindow, "frmConfigDetail", kFormConfigDetail);
        Install(gEventsWindow, "frmEvents", kFormEvents);
        Install(gVTRollWindow, "frmVTRoll", kFormVTRoll);
        Install(gProductionWindow, "frmProduction", kFormProduction);
        Install(gProdSingleWindow, "frmProdSingle", kFormProdSingle);
        Install(gCDLWindow, "frmCDL", kFormCDL);
        Install(gStatusWindow, "frmStatus", kFormStatus);
        // A flag of -1 marks a window with no slot in gaFormOpen, so only its calls are recorded.
        Install(gOptionsWindow, "frmOptions", -1);
        gSaveDesktop = [this] { calls << "SaveDesktop"; };
    }
    // The hooks hold a pointer to this object, so each global has to be emptied before it dies.
    // The open flags are cleared here too, as TearDown leaves them alone.
    ~LaterWindows() {
        for (LaterWindow* w : {&gConfigDetailWindow, &gEventsWindow, &gVTRollWindow, &gProductionWindow,
                               &gProdSingleWindow, &gCDLWindow, &gStatusWindow, &gOptionsWindow})
            *w = LaterWindow();
        gSaveDesktop = nullptr;
        gaFormOpen.fill(false);
    }
    LaterWindows(const LaterWindows&) = delete;
    LaterWindows& operator=(const LaterWindows&) = delete;

    // Extra work of a window's show (the configuration editor's or the options window's answer).
    std::map<QString, std::function<void()>> onShow;
    QStringList calls;

private:
    void Install(LaterWindow& window, const char* name, int flag) {
        const QString n = QString::fromLatin1(name);
        window.show = [this, n, flag] {
            calls << "show " + n;
            // The flag is set before the extra work runs, so an onShow function already sees its
            // window as open.
            if (flag >= 0) gaFormOpen[flag] = true;
            if (onShow.count(n)) onShow[n]();
        };
        window.unload = [this, n, flag] {
            calls << "unload " + n;
            if (flag >= 0) gaFormOpen[flag] = false;
        };
    }
};

// Real databases copied from the master files, the unit emulator on a pseudo-terminal, scripted
// prompts and recording window hooks; everything the shell's project operations touch is reset.
class ProjectTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        const QDir build(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR));
        // The copy targets below are read from globals, so the paths have to be set first.
        SetDatabasePaths(folders.programFolder());
        for (const auto& [from, to] : {std::pair{kSystemDBFile, gsSystemDBPath},
                                       {kUserMasterDBFile, gsUserDBPath},
                                       {kMasterProjectFile, gsMasterProjectPath},
                                       {kMasterDailyFile, gsMasterDailyPath}}) {
            // A failed copy ends SetUp here; the test body is then skipped, but TearDown still
            // runs.
            ASSERT_TRUE(QFile::copy(build.filePath(from), to)) << from.toStdString();
            // QFile::copy carries the source's permissions over, so a copy of a read-only master
            // could not be written without this.
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        gsIniFile = host->programIni;
        gsUserIniFile = host->userIni;
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        gsUserID = "ADMIN";
        gsUserName = "System Administrator";
        gsProjectDir = folders.programFile("Projects");
        QDir().mkpath(gsProjectDir);
        // An Encoder (its character windows take the episode and the facility name).
        gaHardwareID = {16640, 16640};
        StartSerialUnit();
    }
    void TearDown() override {
        // The order is project and daily databases, then user and system, then the workspace, and
        // the base fixture last. A test may end with or without a project open, hence the checks.
        if (gdbProject.IsOpen()) gdbProject.Close();
        gdbProject = dao::Database();
        if (gdbDaily.IsOpen()) gdbDaily.Close();
        gdbDaily = dao::Database();
        gsProjectFile.clear();
        gsDailyFile.clear();
        gbNewProject = gbProjectConfigSent = gbProjectConfig = gbAddConfig = false;
        gsNewProjectConfig.clear();
        gsProjectTag.clear();
        gsProjectOwner.clear();
        gsProjectDir.clear();
        gaRecentProjects.fill(QString());
        MainWindowControls& w = frmMDI();
        for (int i = 0; i < kRecentProjects; ++i)
            RefreshRecentProjectEntry(w, i);
        w.SetCaption(kProgramTitle);
        w.mnuToolsSaveDesktopOnExit.SetChecked(false);
        w.btnDevices(0).SetEnabled(true);
        gdbUser.Close();
        gdbSystem.Close();
        gwsMain = dao::Workspace();
        gsUserID.clear();
        gsUserName.clear();
        glPermission = 0;
        LinkTest::TearDown();
    }

    // A project file made from the master, with its [Project] owner and its first configuration's
    // resolution.
    QString MakeProject(const QString& name, const QString& owner = "ADMIN", const QString& resolution = "0") {
        const QString path = QDir(gsProjectDir).filePath(name);
        // QFile::copy does not overwrite, so a test needs a new name for each project it makes.
        EXPECT_TRUE(QFile::copy(gsMasterProjectPath, path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dao::Database db = gwsMain.OpenDatabase(path);
        db.Execute("UPDATE [Project] SET [User ID] = ?, [Project Tag] = 'BEEF'", {owner});
        db.Execute("INSERT INTO [Configuration] ([Device], [Name], [Resolution]) VALUES (0, 'Main', ?)", {resolution});
        // Closed again so that this handle cannot block a later exclusive open of the file.
        db.Close();
        return path;
    }

    void AddUser(const QString& id, const QString& name, int permission) {
        gdbUser.Execute("INSERT INTO [Users] ([User ID], [Name], [Password], [Permission]) VALUES (?, ?, ?, ?)",
                        {id, name, HashPassword(id, "pw"), permission}, dao::dbFailOnError);
    }

    // One value of a closed or open project file.
    static QString Value(const QString& path, const QString& sql) {
        // Opened shared and read-only through gwsMain, so this works only between SetUp and
        // TearDown. The first column of each row is taken and the rows are joined by '|'; no rows
        // give an empty string.
        dao::Database db = gwsMain.OpenDatabase(path, false, true);
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext())
            values << rs[0].toString();
        rs.Close();
        db.Close();
        return values.join('|');
    }

    // What the unit was sent: "Select", "Broadcasting", "Sense Char", "Window 21 EP1".
    QStringList UnitLog() const {
        QStringList log;
        for (const UnitEmulator::Command& c : unit.commands()) {
            // Address and command together pick the entries; other commands are left out, so the
            // log can be shorter than the number of commands received. For a window command the
            // first data byte is the window number and the rest its text: 0x15 'E' 'P' '1' gives
            // "Window 21 EP1".
            if (c.addr == 15 && c.cmd == 0x21)
                log << "Select";
            else if (c.addr == 15 && c.cmd == 0x22)
                log << "Broadcasting";
            else if (c.addr == 2 && c.cmd == 0x32)
                log << "Sense Char";
            else if (c.addr == 2 && c.cmd == 0x28 && !c.data.isEmpty())
                log << QStringLiteral("Window %1 %2").arg(uint8_t(c.data[0])).arg(QString::fromLatin1(c.data.mid(1)));
        }
        return log;
    }

    LaterWindows windows;
    // New projects draw the tag 4000.
    ScopedValue<std::function<double()>> random_{gfnProjectRandom, [] { return 0.25; }};
};

} // namespace strovel::test
