/*
 * Gives an event test its own writable copy of the project and freshly set program globals. The
 * constructor opens the databases and fills the globals that the event windows read; the
 * destructor unloads the windows, closes the databases and clears the globals. Some helpers add
 * rows directly to the project database, while `Column` and `Listed` read values back as one
 * string that a test can compare. Scripts for modal windows are queued in `prompts` before the
 * action that opens the window.
 */
#pragma once

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "foundation/formsopen.h"
#include "foundation/frmmsgdialog.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "platform/dao/dao.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/time_bar.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "users/event_permissions.h"
#include "users/users.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace strovel::test {

// A project copied from the master project file, opened as the program opens it, with the system
// database beside it, a user who owns the project and may edit events, and scripted prompts.
class EventsTest : public FolderTest {
protected:
    EventsTest() {
        gwsMain = dao::Workspace("MAINWS");
        const QString programDir = QStringLiteral(STROVEL_BUILD_PROGRAM_DIR);
        projectPath = folders.programFile("Project.tsn");
        EXPECT_TRUE(QFile::copy(QDir(programDir).filePath("MastProj.mdb"), projectPath)) << "build the masters first";
        // The copy takes over the master's permissions, so a read-only master would otherwise give
        // a project that the tests cannot write to.
        QFile(projectPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gsProjectFile = projectPath;
        gdbProject = gwsMain.OpenDatabase(projectPath);
        // Each test makes the rolls it needs.
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        // The system database is used in place, not copied, and is therefore opened read-only by
        // the last argument.
        gdbSystem = gwsMain.OpenDatabase(QDir(programDir).filePath("TsanSys.mdb"), false, true);
        gsIniFile = folders.programFile("Strovel.ini");
        gsUserIniFile = folders.programFile("User.INI");
        // This has to come before the user, permission, tag and hook are set below, because it
        // clears all of them.
        Reset();
        gsUserID = gsProjectOwner = QStringLiteral("JANE");
        glPermission = giPERM_EDIT_EVENTS;
        gsProjectTag = QStringLiteral("1A2B");
        gaHardwareID = {0x100, 0x200};
        // The hook reads `config` at each call, so a test can change it after construction. It
        // captures `this`, so it must not outlive the fixture; `Reset` in the destructor drops it.
        gEventLogHooks.configuration = [this](int) { return config; };
    }
    // The windows go first, while the databases they show are still open; the workspace is
    // released last.
    ~EventsTest() override {
        UnloadEventLogWindow();
        UnloadVTRollWindow();
        gdbProject.Close();
        gdbSystem.Close();
        Reset();
        gwsMain = dao::Workspace();
    }

    static void Reset() {
        gEventLogHooks = {};
        gsProjectFile.clear();
        gsUserID.clear();
        gsProjectOwner.clear();
        gsProjectTag.clear();
        glPermission = 0;
        gbProjectConfig = false;
        gbAddNew = false;
        gbDetailOK = false;
        giCurrentDevice = 0;
        gaHardwareID = {4096, 4096};
        gaFormOpen = {};
        gEventLogPermissionControls = {};
        gVTRollPermissionControls = {};
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
        frmMDI().btnDevices(0).SetTag(QStringLiteral("0"));
        frmMDI().btnDevices(1).SetTag(QStringLiteral("0"));
        frmMDI().Timer1.SetEnabled(true);
    }

    // The name is stored as given, so the caller pads it to eight characters; "    VT01" gets the
    // description "VT01".
    void AddRoll(const QString& name) {
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES (?, ?)", {name, name.trimmed()},
                           dao::dbFailOnError);
    }
    // Adds an event row from field values; returns its [Event ID].
    qint64 AddEventRow(const QVariantMap& fields) {
        dao::Recordset rs = gdbProject.OpenRecordset("Events", dao::dbOpenDynaset);
        rs.AddNew();
        // DAO assigns the counter at AddNew, and after Update the recordset does not stand on the
        // new row, so the ID is read in between.
        const qint64 id = rs["Event ID"].toLongLong();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            rs.SetField(it.key(), it.value());
        rs.Update();
        return id;
    }
    // The tags start with the project tag set in the constructor.
    void AddPlaceholders(const QString& roll = QString()) {
        for (const char* tag : {"1A2B0001", "1A2B0002"})
            gdbProject.Execute("INSERT INTO [Dummy Events] ([VT Roll], [Tag], [Comments]) VALUES (?, ?, ?)",
                               {roll, QString::fromLatin1(tag), QStringLiteral("Dummy Placeholder")},
                               dao::dbFailOnError);
    }
    void SetLastRoll(int index) {
        gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = ?", {index}, dao::dbFailOnError);
    }
    // One field of every [Events] row, in [Event ID] order, joined with "|".
    QString Column(const QString& field, const QString& table = QStringLiteral("Events")) {
        // The table needs an [Event ID] column. A null shows as "<null>", so it differs from an
        // empty string; an empty result means no rows or a single empty value.
        auto rs = gdbProject.OpenRecordset("SELECT [" + field + "] AS F FROM [" + table + "] ORDER BY [Event ID]",
                                           dao::dbOpenSnapshot);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext())
            values << (rs["F"].isNull() ? QStringLiteral("<null>") : rs["F"].toString());
        return values.join('|');
    }
    // The listed rows' field, in the list's order.
    static QString Listed(frmEvents& log, const QString& field) {
        QStringList values;
        // The clone has its own position, so reading the list leaves the log's current row where
        // it was.
        dao::Recordset clone = log.Events().Clone();
        for (clone.MoveFirst(); !clone.Eof(); clone.MoveNext())
            values << clone[field].toString();
        return values.join('|');
    }

    frmEvents& OpenLog() { return OpenEventLogWindow(); }

    // The next event editor shown: `act` works it (and presses OK or Cancel); an editor left open is
    // then closed.
    void Editor(std::function<void(frmEventDetail&)> act) {
        // Call this before the action that opens the editor. `act` is copied because it runs after
        // this function has returned.
        prompts.answerWindow("frmEventDetail", [act](ModalWindow& window) {
            auto& editor = static_cast<frmEventDetail&>(*controls::FormOfModalWindow(window));
            act(editor);
            editor.Hide();
            return 0;
        });
    }

    QString projectPath;
    EventConfiguration config;
    ScriptedPrompts prompts;
};

} // namespace strovel::test
