// The main window's menu and toolbar actions on projects and their windows.
#include "shell/project_commands.h"

#include <QFileInfo>

#include "database/dbfiles.h"
#include "devicelink/link_states.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shell/daily_files.h"
#include "shell/file_dialog.h"
#include "shell/frmproject.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/project_state.h"
#include "shell/projects.h"
#include "shell/recent_projects.h"
#include "shell/shell_steps.h"
#include "shell/startup_steps.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

// The show hook is passed on together with the window's display name, so a window whose hook
// cannot be run is reported to the user under that name.
void ShowLater(const LaterWindow& window, const char* name) {
    RunOrSayNotAvailable(window.show, QLatin1String(name));
}

// File > Import Daily Roll: asks for the file to import into the open daily roll and hands it to the
// import window through the main window's Tag, with the unit's stream stopped meanwhile.
void ImportDailyRoll() {
    // This check comes before the stream is touched, so a refusal here needs no matching
    // SendBroadcasting.
    if (gsDailyFile.isEmpty()) {
        MsgDialog(QStringLiteral("You must either create a new daily roll or open an existing one before you can "
                                 "import."));
        return;
    }
    // Pairs with SendBroadcasting at the end. Everything between runs inside SkipOnError, so a
    // cancelled dialog, an early return or an error in the import window still reaches the restart
    // of the stream.
    SendSelect();
    SkipOnError([] {
        // The last import folder is remembered in the program INI; without an entry the dialog
        // starts in Projects under the program folder.
        const QString folder = FolderOfPath(ReadIni(QStringLiteral("Directories"), QStringLiteral("ImportDir"),
                                                    ProgramFolder() + QStringLiteral("/Projects/"), gsIniFile));
        const QString file = InputFilename(folder, QString(), QStringLiteral("Daily Roll Import"),
                                           QStringLiteral("All Files (*.*)|*.*|Text Files(*.txt)|*.txt|"), false);
        MainWindowControls& w = frmMDI();
        // The Tag is set before the cancel test, so a cancelled dialog leaves an empty Tag instead
        // of the path of an earlier import.
        w.SetTag(file);
        // A result equal to the starting folder counts as no file chosen, and then neither the INI
        // entry nor the import window is touched.
        if (file.isEmpty() || file == folder) return;
        WriteIni(QStringLiteral("Directories"), QStringLiteral("ImportDir"), FolderOfPath(file), gsIniFile);
        RunOrSayNotAvailable(gImportWindow, QStringLiteral("Import Interface"));
    });
    SendBroadcasting();
}

} // namespace

void RunProjectCommand(ProjectCommand command) {
    switch (command) {
    case ProjectCommand::New:
        NewProject();
        break;
    case ProjectCommand::Open:
        OpenProject(QString());
        break;
    case ProjectCommand::Close:
        CloseProject();
        break;
    case ProjectCommand::SaveAs:
        SaveProject();
        break;
    case ProjectCommand::NewDaily:
        NewDailyFile();
        break;
    case ProjectCommand::OpenDaily:
        OpenDailyFile();
        break;
    case ProjectCommand::CloseDaily:
        CloseDailyFile();
        break;
    case ProjectCommand::ImportDaily:
        ImportDailyRoll();
        break;
    case ProjectCommand::Information:
        // Cleared first because the information window behaves differently for a project being
        // created; from the menu it must treat the open project as an existing one.
        gbNewProject = false;
        ShowProjectInfoWindow();
        break;
    case ProjectCommand::Configuration:
        ShowProjectConfiguration();
        break;
    case ProjectCommand::VTRolls:
        ShowLater(gVTRollWindow, "VT Rolls");
        break;
    case ProjectCommand::EventLog:
        ShowLater(gEventsWindow, "Event Log");
        break;
    case ProjectCommand::Production:
        ShowProductionWindow();
        break;
    case ProjectCommand::ColourDecisions:
        ShowLater(gCDLWindow, "ASC Colour Decisions");
        break;
    case ProjectCommand::Options:
        ShowLater(gOptionsWindow, "Options");
        break;
    }
}

void OpenRecentProject(int index) {
    // A copy, not a reference, so the path stays valid while OpenProject or
    // UpdateRecentProjectList works on the list.
    const QString path = gaRecentProjects.at(size_t(index));
    if (QFileInfo::exists(path)) {
        OpenProject(path);
        return;
    }
    const int answer = MsgDialog(QStringLiteral("This project has been moved or deleted.\n\nDo you wish to find this "
                                                "project now?"),
                                 vbYesNo + vbExclamation, QStringLiteral("Open Project Error"));
    // Yes opens with an empty path, as File > Open does, and does not update the list here; any
    // other answer hands the missing path to UpdateRecentProjectList.
    if (answer == vbYes)
        OpenProject(QString());
    else
        UpdateRecentProjectList(path, true);
}

void ShowStatusWindow(bool show) {
    // Both hooks belong to gStatusWindow and run through the same call, so showing and unloading
    // report errors under the same window and procedure names.
    const WindowHook& step = show ? gStatusWindow.show : gStatusWindow.unload;
    RunWindowHook(step, QStringLiteral("Encoder Status"), QStringLiteral("frmMDI"),
                  QStringLiteral("ShowEncoderStatusWindow"));
}

} // namespace strovel
