/*
 * Creates, opens, copies and closes project files around two shared globals: gsProjectFile, the
 * path, and gdbProject, the open database. An operation first settles the file name and any
 * backup, then calls CloseProject, and only after that sets gsProjectFile and calls
 * OpenProjectFile, which takes no path argument. CloseProject clears gsProjectFile, so a caller
 * that still needs the old path has to copy it beforehand. It can also refuse while capture goes
 * on, and the callers then stop with the open project untouched. The create, open and save
 * operations report their errors here instead of passing them on.
 */
#include "shell/projects.h"

#include "database/dbfiles.h"
#include "database/schemachange.h"
#include "devicelink/link_states.h"
#include "events/event_steps.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "shell/file_conversion.h"
#include "shell/file_dialog.h"
#include "shell/main_window_controls.h"
#include "shell/project_open.h"
#include "shell/project_state.h"
#include "shell/recent_projects.h"
#include "shell/shell_steps.h"
#include "shell/window_hooks.h"
#include "users/users.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("Main");

// The question before a project file is replaced; true when the user answers Yes.
bool MayOverwrite() {
    return MsgDialog(QStringLiteral("A project file with this name already exists.\r\n"
                                    "If you choose to overwrite it, a backup copy will be made first.\r\n\r\n"
                                    "Do you wish to overwrite it?"),
                     vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Create new Project")) == vbYes;
}

// MakeBackup signals failure by an empty result. It becomes error 75 here, so the caller leaves
// its normal path before the existing file is replaced.
void BackUp(const QString& file, const QString& procedure) {
    if (MakeBackup(file).isEmpty())
        throw StrovelError(75, QStringLiteral("No backup copy of ") + file + QStringLiteral(" could be made"),
                           procedure);
}

// The same file, also when the two paths reach it through a link or "..".
bool SameFile(const QString& a, const QString& b) {
    // Equal text settles it without the file system, so this also holds for a file that does not
    // exist yet, and for two empty paths.
    if (a == b) return true;
    if (a.isEmpty() || b.isEmpty()) return false;
    // Qt returns an empty canonical path for a file that does not exist. Without the isEmpty test
    // below, two different missing files would compare as "" == "" and count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Ends capture mode before the project closes, as Capture > Exit Capture does; false when the
// operator answers that capture goes on.
bool CaptureEndedForClose() {
    if (!CaptureModeOn()) return true;
    // With no handler set on the menu item there is nothing to ask, and the close goes ahead even
    // though capture mode is on.
    const auto& exitCapture = frmMDI().mnuCaptureExit.Click;
    if (!exitCapture) return true;
    // Cleared before the handler runs, so that a refusal left over from an earlier attempt is not
    // taken for the answer to this one.
    gbCaptureStopDeclined = false;
    exitCapture();
    // Both conditions count: capture mode still on, or a declined stop, keeps the project open.
    return !CaptureModeOn() && !gbCaptureStopDeclined;
}

} // namespace

// The master passes through ConvertProjectFile before a name is asked for, because the new project
// is a plain file copy of it. If that returns false, nothing is created and the open project stays
// open.
void NewProject() {
    const QString procedure = QStringLiteral("NewProject");
    LogInfo(kModule, procedure, QStringLiteral("Start"));
    try {
        if (ConvertProjectFile(gsMasterProjectPath)) {
            const QString file = InputFilename(QString(), QString(), kProgramTitle, kProjectFilter, true);
            if (!file.isEmpty()) {
                if (QFile::exists(file)) {
                    if (!MayOverwrite()) return;
                    // Made while the current project is still open: if the backup fails, the catch
                    // below reports it and nothing has been closed or replaced.
                    BackUp(file, procedure);
                }
                if (!CloseProject()) return;
                // Has to follow CloseProject, which clears this global. The copy below also waits
                // for the close, so that the target is not held open by gdbProject if the user
                // chose the current project's own file.
                gsProjectFile = file;
                CopyDatabaseFile(gsMasterProjectPath, file, procedure);
                // Set only around the opening. It is reset below and again in the catch, so that a
                // failed creation does not make the next project opened count as new.
                gbNewProject = true;
                OpenProjectFile();
                if (!gsProjectFile.isEmpty()) UpdateRecentProjectList(QString(), false);
                gbNewProject = false;
                // Turns an opening that left no database into a reported error before the
                // recordset below is asked for.
                if (!gdbProject.IsOpen())
                    throw StrovelError(91, QStringLiteral("The new project is not open"), procedure);
                dao::Recordset rolls = gdbProject.OpenRecordset(QStringLiteral("VT Rolls"), dao::dbOpenTable);
                // Edit works on the row the recordset stands on after opening, so the master has
                // to supply a row in VT Rolls; none is added here.
                rolls.Edit();
                rolls.SetField(QStringLiteral("User ID"), gsUserID);
                rolls.SetField(QStringLiteral("Transfer Date"), QDate::currentDate());
                rolls.Update();
                rolls.Close();
            }
        }
    } catch (const std::exception& e) {
        gbNewProject = false;
        ReportError(QStringLiteral("Error creating new project."), QString(), kModule, procedure, e);
    }
    LogInfo(kModule, procedure, QStringLiteral("Done"));
}

void OpenProject(const QString& path) {
    const QString procedure = QStringLiteral("OpenProject");
    LogInfo(kModule, procedure, QStringLiteral("Start"));
    try {
        const QString file =
            path.isEmpty() ? InputFilename(QString(), QString(), kProgramTitle, kProjectFilter, false) : path;
        // CloseProject stands last because it has an effect: it runs only once there is a file and
        // its path differs from the open one. The comparison is by exact text, so the open file
        // given under another spelling of its path is closed and opened again.
        if (!file.isEmpty() && file != gsProjectFile && CloseProject()) {
            gsProjectFile = file;
            if (!ConvertProjectFile(gsProjectFile)) {
                // The previous project is already closed here, so clearing the path leaves the
                // plain state of no open project.
                gsProjectFile.clear();
            } else {
                // The unit's stream stays stopped until the project's configuration has been shown.
                SendSelect();
                OpenProjectFile();
                if (!gsProjectFile.isEmpty()) UpdateRecentProjectList(QString(), false);
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error opening project."), QString(), kModule, procedure, e);
    }
    LogInfo(kModule, procedure, QStringLiteral("Done"));
}

// Works on closed files: the open project is closed, its file copied, the owner written into the
// copy, and the copy opened through OpenProject. A refusal or failed backup before the close
// leaves the current project open.
void SaveProject() {
    const QString procedure = QStringLiteral("SaveProject");
    LogInfo(kModule, procedure, QStringLiteral("Start"));
    QString source;
    try {
        const QString file = InputFilename(QString(), QString(), kProgramTitle, kProjectFilter, true);
        if (!file.isEmpty()) {
            // Tested before anything is touched, since CopyDatabaseFile removes its target first.
            // With source and target the same file, the only copy would be gone before it could be
            // read.
            if (SameFile(file, gsProjectFile)) {
                const QString text = QStringLiteral("You can not save this project file to itself.");
                MsgDialog(text, vbExclamation, QStringLiteral("Save Project"));
                LogWarning(kModule, procedure, text);
                return;
            }
            if (QFile::exists(file)) {
                if (!MayOverwrite()) {
                    LogWarning(kModule, procedure,
                               QStringLiteral("A project file with this name already exists, no overwrite"));
                    return;
                }
                try {
                    // Has its own handler because `source` is still empty at this point; the
                    // message takes the name from gsProjectFile, and the project stays open.
                    BackUp(file, procedure);
                } catch (const std::exception& e) {
                    ReportError(QStringLiteral("Error saving project ") + gsProjectFile, QString(), kModule, procedure,
                                e);
                    return;
                }
            }
            // Kept because CloseProject clears gsProjectFile; the copy, the error message and the
            // last log line need the old path.
            source = gsProjectFile;
            if (!CloseProject()) return;
            LogDebug(kModule, procedure, QStringLiteral("Save ") + source + QStringLiteral(" to ") + file);
            CopyDatabaseFile(source, file, procedure);

            LogInfo(kModule, procedure, QStringLiteral("Set owner of ") + source + QStringLiteral(" to ") + gsUserID);
            dao::Database copy = gwsMain.OpenDatabase(file, true);
            // The copy is closed on the failing path too, then the error goes on to the outer
            // handler, which reports it.
            try {
                dao::Recordset project = copy.OpenRecordset(QStringLiteral("Project"), dao::dbOpenDynaset);
                project.Edit();
                project.SetField(QStringLiteral("User ID"), gsUserID);
                project.Update();
                project.Close();
            } catch (...) {
                copy.Close();
                throw;
            }
            // Closed before OpenProject, which opens the same file as the current project. As
            // gsProjectFile is empty by now, OpenProject does not mistake the file for one already
            // open.
            copy.Close();
            OpenProject(file);
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error saving project ") + source, QString(), kModule, procedure, e);
    }
    LogInfo(kModule, procedure, source);
}

// Only the capture question can make this return false, and it comes before anything is changed.
// After it, each part of the close runs through `step`, so callers that get true can rely on the
// whole sequence having been attempted.
bool CloseProject(bool saveDesktop, bool endCapture) {
    if (endCapture && !CaptureEndedForClose()) return false;
    const QString procedure = QStringLiteral("CloseProject");
    MainWindowControls& w = frmMDI();
    ShowHourglass();
    // Reports an error and returns normally, so a window or database that fails to close does not
    // keep the later steps from running.
    const auto step = [&](auto run) {
        try {
            run();
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("Error closing project."), QString(), kModule, procedure, e);
        }
    };
    step([&] {
        // Runs before CloseAllChildren, while the project's windows are still loaded.
        if (saveDesktop && w.mnuToolsSaveDesktopOnExit.Checked())
            RunWindowHook(gSaveDesktop, QStringLiteral("SaveDesktop"), kModule, procedure);
    });
    step([] { CloseAllChildren(); });
    step([] {
        // The path goes first, so that even a failing Close leaves no project name behind.
        gsProjectFile.clear();
        if (gdbProject.IsOpen()) gdbProject.Close();
        gdbProject = dao::Database();
    });
    step([&] {
        w.SetCaption(kProgramTitle);
        w.EnableProjectMenus(false);
        w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetEnabled(false);
        w.panCapture.SetText(QStringLiteral("No Capture"));
        w.panCapture.SetEnabled(false);
    });
    gbProjectConfigSent = false;
    RestoreNormalPointer();
    return true;
}

void CloseAllChildren() {
    const QString procedure = QStringLiteral("CloseAllChildren");
    const auto unload = [&](const LaterWindow& window, const QString& name) {
        // Errors are swallowed per window, so one that fails to unload does not keep the rest
        // loaded. Only an unload that RunWindowHook confirms is logged.
        try {
            if (RunWindowHook(window.unload, name, kModule, procedure))
                LogInfo(kModule, procedure, QStringLiteral("Unload ") + name);
        } catch (const std::exception&) {
        }
    };
    // The configuration editor stays loaded (hidden) while a project is open: unloaded in any case.
    unload(gConfigDetailWindow, QStringLiteral("frmConfigDetail"));
    // Pairs each window with its index into gaFormOpen; only windows flagged open are unloaded. A
    // further project window needs a row here to be closed with the project.
    const struct {
        int flag;
        const LaterWindow& window;
        const char* name;
    } windows[] = {{kFormVTRoll, gVTRollWindow, "frmVTRoll"},
                   {kFormEvents, gEventsWindow, "frmEvents"},
                   {kFormProduction, gProductionWindow, "frmProduction"},
                   {kFormProdSingle, gProdSingleWindow, "frmProdSingle"},
                   {kFormCDL, gCDLWindow, "frmCDL"}};
    for (const auto& child : windows)
        if (gaFormOpen[child.flag]) unload(child.window, QString::fromLatin1(child.name));
}

} // namespace strovel
