/*
 * Keeps the one daily-roll file and the two production windows in step, with gsDailyFile as the
 * switch between them. New and Open settle on a file name first, close the previous file, then set
 * gsDailyFile and call ShowProductionWindow, which opens gdbDaily. CloseDailyFile clears
 * gsDailyFile, so a new name has to be set after that call. The windows are reached through hooks
 * and gaFormOpen, not through their classes. The project configuration editor is also started from
 * here, behind a guard of its own.
 */
#include "shell/daily_files.h"

#include "database/dbfiles.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_states.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/paths.h"
#include "shell/file_conversion.h"
#include "shell/file_dialog.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/shell_steps.h"
#include "shell/window_hooks.h"

#include <QDir>
#include <QScopeGuard>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("Main");

// The folder of the last daily-roll file created or opened, with its trailing separator.
QString DailyFolder() {
    const QString defaultFolder = ProgramFolder() + QStringLiteral("/Projects/");
    return FolderOfPath(ReadIni(QStringLiteral("Directories"), QStringLiteral("DailyDir"), defaultFolder, gsIniFile));
}

// Keeps the folder without the file name, in the key that DailyFolder reads for the next dialog.
void RememberDailyFolder(const QString& file) {
    WriteIni(QStringLiteral("Directories"), QStringLiteral("DailyDir"), FolderOfPath(file), gsIniFile);
}

// Import and Close need an open daily-roll file, so they switch together. New and Open are left
// alone, since both work without one.
void EnableDailyItems(bool enabled) {
    MainWindowControls& w = frmMDI();
    w.mnuFileImportDaily.SetEnabled(enabled);
    w.mnuFileCloseDaily.SetEnabled(enabled);
}

void Unload(const LaterWindow& window, const QString& name, const QString& procedure) {
    RunWindowHook(window.unload, name, kModule, procedure);
}

} // namespace

void NewDailyFile() {
    const QString procedure = QStringLiteral("NewDailyFile");
    LogInfo(kModule, procedure, QString());
    try {
        // The new file will be a copy of the master, so the master is brought to the current
        // layout first. A refusal ends the command before the user is asked for a name.
        if (!ConvertDailyFile(gsMasterDailyPath)) return;
        const QString folder = DailyFolder();
        const QString file = InputFilename(folder, QString(), QStringLiteral("Daily"), kDailyFilter, true);
        // InputFilename returns the path it was given when the dialog is cancelled. The folder
        // passed in coming back unchanged therefore means that no file was chosen, and the file
        // open so far stays open.
        if (file.isEmpty() || file == folder) return;
        CloseDailyFile();
        // The dialog has asked before replacing an existing file.
        CopyDatabaseFile(gsMasterDailyPath, file, procedure);
        // Set after the copy has succeeded. If the copy throws, gsDailyFile keeps the empty value
        // CloseDailyFile gave it and no production window is opened on a missing file.
        gsDailyFile = file;
        RememberDailyFolder(file);
        ShowProductionWindow();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error creating new daily file."), QString(), kModule, procedure, e);
    }
}

void OpenDailyFile() {
    const QString procedure = QStringLiteral("OpenDailyFile");
    LogInfo(kModule, procedure, QString());
    try {
        const QString folder = DailyFolder();
        const QString file = InputFilename(folder, QString(), kProgramTitle, kDailyFilter, false);
        // The same cancel test as in NewDailyFile, again ahead of CloseDailyFile so that a
        // cancelled dialog changes nothing.
        if (file.isEmpty() || file == folder) return;
        CloseDailyFile();
        gsDailyFile = file;
        RememberDailyFolder(file);
        // A file whose conversion is refused must not stay named in gsDailyFile, or the next
        // ShowProductionWindow would try to open it. Its folder has been remembered by then all
        // the same.
        if (ConvertDailyFile(gsDailyFile))
            ShowProductionWindow();
        else
            gsDailyFile.clear();
        LogInfo(kModule, procedure, file);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error opening daily file."), QString(), kModule, procedure, e);
    }
}

void CloseDailyFile() {
    const QString procedure = QStringLiteral("CloseDailyFile");
    LogInfo(kModule, procedure, QString());
    // The name goes first, so it is gone even if closing the database throws. The empty Database
    // then replaces the closed one.
    SkipOnError([] {
        gsDailyFile.clear();
        if (gdbDaily.IsOpen()) gdbDaily.Close();
        gdbDaily = dao::Database();
    });
    SkipOnError([&] {
        if (gaFormOpen[kFormProduction]) Unload(gProductionWindow, QStringLiteral("frmProduction"), procedure);
    });
    SkipOnError([] { EnableDailyItems(false); });
    // The single-take window goes as well, which leaves neither production window open after a
    // close.
    SkipOnError([&] {
        if (gaFormOpen[kFormProdSingle]) Unload(gProdSingleWindow, QStringLiteral("frmProdSingle"), procedure);
    });
    LogInfo(kModule, procedure, QStringLiteral("done"));
}

void ShowProductionWindow() {
    const QString procedure = QStringLiteral("ShowProductionWindow");
    LogInfo(kModule, procedure, QString());
    if (!gsDailyFile.isEmpty()) {
        try {
            // While the daily-roll window is open, gdbDaily is left as it is. Otherwise a database
            // still open is closed before gsDailyFile is opened in its place.
            if (!gaFormOpen[kFormProduction]) {
                if (gdbDaily.IsOpen()) gdbDaily.Close();
                gdbDaily = gwsMain.OpenDatabase(gsDailyFile);
            }
            if (gaFormOpen[kFormProdSingle]) Unload(gProdSingleWindow, QStringLiteral("frmProdSingle"), procedure);
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("Error opening daily file."), QString(), kModule, procedure, e);
            // Without the database there is nothing to show, so the window hook and the menu items
            // are not touched.
            return;
        }
        SkipOnError(
            [&] { RunWindowHook(gProductionWindow.show, QStringLiteral("frmProduction"), kModule, procedure); });
        // A step of its own: the file is open by now, so Close must be available even if showing
        // the window failed.
        SkipOnError([] { EnableDailyItems(true); });
    } else {
        // Without a daily-roll file the roles are reversed: the daily-roll window is unloaded
        // before the single-take one is shown.
        SkipOnError([&] {
            if (gaFormOpen[kFormProduction]) Unload(gProductionWindow, QStringLiteral("frmProduction"), procedure);
        });
        SkipOnError(
            [&] { RunWindowHook(gProdSingleWindow.show, QStringLiteral("frmProdSingle"), kModule, procedure); });
        SkipOnError([] { EnableDailyItems(false); });
    }
}

void ShowProjectConfiguration() {
    // The editor lets events run while it loads and talks to the units: a second request meanwhile
    // (a menu key, the reapply question of a recovered link) is dropped.
    static bool running = false;
    if (running) return;
    running = true;
    // Clears the flag on any way out, an exception included. Otherwise one failed run would block
    // the editor until the program ends.
    const auto done = qScopeGuard([] { running = false; });
    const QString procedure = QStringLiteral("ShowProjectConfiguration");
    LogInfo(kModule, procedure, QString());
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    // Both flags are set ahead of the hook, so they already hold when the editor loads.
    gbProjectConfig = true;
    gbAddConfig = false;
    SendSelect();
    RunWindowHook(gConfigDetailWindow.show, QStringLiteral("frmConfigDetail"), kModule, procedure);
    SenseCharOnOff();
    SendBroadcasting();
}

} // namespace strovel
