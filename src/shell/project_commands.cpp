// The main window's menu and toolbar actions on projects and their windows.
#include "shell/project_commands.h"

#include <QFileInfo>

#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "shell/frmproject.h"
#include "shell/main_window_hooks.h"
#include "shell/project_state.h"
#include "shell/recent_projects.h"
#include "shell/startup_steps.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {
void Pending(const char* what) {
    ShowNotAvailable(QLatin1String(what));
}
void ShowLater(const LaterWindow& window, const char* name) {
    RunOrSayNotAvailable(window.show, QLatin1String(name));
}
} // namespace

QString& ProjectFolderSetting() {
    return gsProjectDir;
}
void CloseOpenProject() {}
void LoadRecentProjectList() {
    LoadRecentProjects();
}
void SaveRecentProjectList() {
    SaveRecentProjects();
}

void RunProjectCommand(ProjectCommand command) {
    switch (command) {
    case ProjectCommand::Information:
        gbNewProject = false;
        ShowProjectInfoWindow();
        break;
    case ProjectCommand::VTRolls:
        ShowLater(gVTRollWindow, "VT Rolls");
        break;
    case ProjectCommand::EventLog:
        ShowLater(gEventsWindow, "Event Log");
        break;
    case ProjectCommand::ColourDecisions:
        ShowLater(gCDLWindow, "ASC Colour Decisions");
        break;
    case ProjectCommand::Options:
        ShowLater(gOptionsWindow, "Options");
        break;
    default:
        Pending("Project");
    }
}

void OpenRecentProject(int index) {
    const QString path = gaRecentProjects.at(size_t(index));
    if (QFileInfo::exists(path)) {
        Pending("Project");
        return;
    }
    const int answer = MsgDialog(QStringLiteral("This project has been moved or deleted.\n\nDo you wish to find this "
                                                "project now?"),
                                 4 + 48, QStringLiteral("Open Project Error"));
    if (answer == 6)
        Pending("Project");
    else
        UpdateRecentProjectList(path, true);
}

void ShowStatusWindow(bool show) {
    const WindowHook& step = show ? gStatusWindow.show : gStatusWindow.unload;
    RunWindowHook(step, QStringLiteral("Encoder Status"), QStringLiteral("frmMDI"),
                  QStringLiteral("ShowEncoderStatusWindow"));
}

} // namespace strovel
