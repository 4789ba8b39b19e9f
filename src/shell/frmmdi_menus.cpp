// The main window's menu items and toolbar buttons.
#include "shell/frmmdi.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "database/dbfiles.h"
#include "devicelink/direct_commands.h"
#include "devicelink/link_host.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/frmabout.h"
#include "foundation/frmdumplog.h"
#include "foundation/frmsetloglevel.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "shell/desktop.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/main_window_link.h"
#include "shell/time_bar.h"
#include "shell/window_hooks.h"
#include "users/frmclient.h"
#include "users/frmsecurity.h"
#include "users/frmsetpassword.h"

namespace strovel {

using namespace controls;

namespace {

const QString kModule = QStringLiteral("frmMDI");

// Runs the action with the items disabled, then gives each its enabled state from before.
void WithItemsDisabled(std::initializer_list<Menu*> items, const std::function<void()>& action) {
    // The states are noted because an item may have been disabled already and must stay so
    // afterwards. The items have to be different ones: listed twice, an enabled item would be
    // noted as enabled, then as disabled, and the second note would win on restoring. Changes the
    // action itself makes to their enabled state are overwritten.
    std::vector<std::pair<Menu*, bool>> before;
    for (Menu* item : items) {
        before.emplace_back(item, item->Enabled());
        item->SetEnabled(false);
    }
    // The items get their state back on an exception as well, which is then passed on. Without
    // this a failed action would leave them grey until something else enabled them.
    try {
        action();
    } catch (...) {
        for (auto& [item, enabled] : before)
            item->SetEnabled(enabled);
        throw;
    }
    for (auto& [item, enabled] : before)
        item->SetEnabled(enabled);
}

// An opening that reports its failure with the given text.
void Reported(const QString& message, const QString& procedure, const std::function<void()>& action) {
    // Standard exceptions end here. Used inside WithItemsDisabled, this shows the message while
    // the items are still disabled and then lets them be restored in the ordinary way.
    try {
        action();
    } catch (const std::exception& e) {
        ReportError(message, QStringLiteral("Error"), kModule, procedure, e);
    }
}

// Starts a program without waiting for it; a program that cannot be started is said so.
void StartDetached(const QString& program, const QString& what) {
    // An empty name means that the caller's search found nothing. It is tested first, so no start
    // is attempted and the message says "no program found".
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        MsgDialog(QStringLiteral("Unable to start ") + what + QStringLiteral(": ") +
                      (program.isEmpty() ? QStringLiteral("no program found") : program),
                  48);
}

// The modeless tool windows of the main window, kept while they are open.
std::unique_ptr<frmDumpLog> gDumpLog;
// Like the window above, it is created on first request and replaced by a new one when a later
// request finds it no longer loaded.
std::unique_ptr<frmSetLogLevel> gLogLevel;

// Show returns at once for a modeless window, so the form must outlive the calling handler. That
// is why the two windows live in globals while the modal dialogs are locals.
void ShowToolWindow(Form& form) {
    form.Show(vbModeless, &frmMDI());
}

// Handlers call this first and then read Checked() as the new state.
void ToggleTick(Menu& item) {
    item.SetChecked(!item.Checked());
}

} // namespace

void HelpContents(const QString& title) {
    ShowHourglass();
    const QString help = ProgramFolder() + QStringLiteral("/Strovel.hlp");
    // The file is looked for first, so that a missing help file and a viewer that fails to open it
    // get different messages.
    if (QFileInfo::exists(help)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            MsgDialog(QStringLiteral("The help viewer could not open ") + help);
    } else {
        MsgDialog(QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."), 64,
                  title);
    }
    // No return lies between the hourglass and this line, so both messages and the success path
    // end here.
    RestoreNormalPointer();
}

// gReportWindow takes the mode, whereas RunOrSayNotAvailable expects a hook without arguments, so
// the mode is bound in a lambda. The lambda is built only when the hook is installed: wrapped
// around an empty one it would count as present, and the user would not be told that the window is
// unavailable.
void ShowReportWindow(bool reportMode) {
    RunOrSayNotAvailable(gReportWindow ? WindowHook([reportMode] { gReportWindow(reportMode); }) : WindowHook(),
                         QStringLiteral("Report/Export Interface"));
}

// The menu tick is the input, so callers set it first and then call this for showing and hiding
// alike. A failure is dropped without a message, both during the load and from the menu.
void ShowEncoderStatusWindow() {
    try {
        ShowStatusWindow(frmMDI().mnuViewEncoderStatus.Checked());
    } catch (const std::exception&) {
    }
}

// Works from its tick like the encoder window. With no hook installed nothing happens and nothing
// is said, unlike the windows opened through RunOrSayNotAvailable.
void ShowKeyKodeStatusWindow() {
    try {
        if (gKeyKodeReaderWindow) gKeyKodeReaderWindow(frmMDI().mnuViewKeyKodeStatus.Checked());
    } catch (const std::exception&) {
    }
}

// Show returns when the modal dialog is closed, and the form is unloaded before the local object
// goes. Exceptions are left to the caller: the menu item wraps this call in Reported.
void ShowClientList() {
    frmClient clients(gwsMain, gdbUser);
    clients.Show(vbModal, &frmMDI());
    clients.UnloadForm();
}

void ShowConfigurationList() {
    RunOrSayNotAvailable(gConfigurationListWindow, QStringLiteral("System Configurations"));
    // Gives the focus back to the main window, also when the list was not available.
    frmMDI().SetFocus();
}

void Toolbar1_ButtonClick(int index) {
    // A window a button opens lets events run while it loads: a click that comes meanwhile (the
    // second click of a double click) is dropped, so that no second copy loads over the first.
    static bool running = false;
    if (running) return;
    running = true;
    // Clears the flag on all the returns below, so a click without a matching action does not
    // block the toolbar.
    const auto done = qScopeGuard([] { running = false; });
    MainWindowControls& w = frmMDI();
    QString tip;
    // An index without a button is treated as a click on nothing.
    try {
        tip = w.Toolbar1.Buttons(index).ToolTipText();
    } catch (const std::exception&) {
        return;
    }
    // The tool tip is the key, so buttons can change places freely, but a tip reworded in the
    // toolbar needs the same change here or its button goes dead. Some buttons run the same
    // command as a menu item, and others prepare something first.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"New Project", [] { RunProjectCommand(ProjectCommand::New); }},
        {"Open Project", [] { RunProjectCommand(ProjectCommand::Open); }},
        {"Close Project", [] { RunProjectCommand(ProjectCommand::Close); }},
        {"Reports", [] { ShowReportWindow(true); }},
        {"Export", [] { ShowReportWindow(false); }},
        {"Configuration", [] { RunProjectCommand(ProjectCommand::Configuration); }},
        {"VT Rolls", [] { RunProjectCommand(ProjectCommand::VTRolls); }},
        {"Event Log", [] { RunProjectCommand(ProjectCommand::EventLog); }},
        {"Production/Daily Roll", [] { RunProjectCommand(ProjectCommand::Production); }},
        {"Colour Decisions", [] { RunProjectCommand(ProjectCommand::ColourDecisions); }},
        {"Encoder Status",
         [&w] {
             // Sets the tick instead of flipping it: this button opens the window and does not
             // close it, whereas the menu item toggles. The KeyKode button below does the same.
             w.mnuViewEncoderStatus.SetChecked(true);
             ShowEncoderStatusWindow();
         }},
        {"KeyKode Reader",
         [&w] {
             w.mnuViewKeyKodeStatus.SetChecked(true);
             ShowKeyKodeStatusWindow();
         }},
        {"Capture", [] { RunOrSayNotAvailable(gfnToggleCaptureMode, QStringLiteral("Capture")); }},
        {"Run Hold", [] { RunDeviceCommand(DeviceAction::RunHold); }},
        {"ARRI Time Code Jam", [] { RunDeviceCommand(DeviceAction::ArriJam); }},
        {"Matrix Time Code Jam", [] { RunDeviceCommand(DeviceAction::MatrixJam); }},
        {"Load Film", [] { RunDeviceCommand(DeviceAction::LoadFilm); }},
        {"Character Windows", [] { RunDeviceCommand(DeviceAction::CharacterWindows); }},
    };
    // Text and case must match exactly, and the search ends at the first match.
    for (const auto& [text, action] : actions) {
        if (tip == QLatin1String(text)) {
            // A standard exception from an action is dropped, so an action that should tell the
            // user about a failure must report it itself.
            try {
                action();
            } catch (const std::exception&) {
            }
            return;
        }
    }
}

void InstallMainWindowHandlers() {
    // The desktop save is a hook that can be replaced in between: every start puts it back.
    gSaveDesktop = SaveDesktop;
    // Stands below the hook assignment on purpose: the desktop hook is set at each call, the
    // handlers at the first one alone.
    static bool installed = false;
    if (installed) return;
    installed = true;
    MainWindowControls& w = frmMDI();
    w.Load = MDIForm_Load;
    // Activation lays out the status bar again through MDIForm_Resize, so the bar fits even if no
    // resize event came before.
    w.Activate = [&w] {
        LogFormPosition(w);
        MDIForm_Resize();
        LogDebug(kModule, QStringLiteral("Form_Activate"), QStringLiteral("End Sub"));
    };
    w.Resize = MDIForm_Resize;
    // The cancel flag and the reason are ignored, so these handlers cannot keep the window from
    // closing.
    w.QueryUnload = [](bool&, int) { MDIForm_QueryUnload(); };
    w.Unload = [](bool&) { MDIForm_Unload(); };
    // The handler passes on the index, and Toolbar1_ButtonClick looks the button up again by it.
    w.Toolbar1.ButtonClick = [](ToolbarButton& button) { Toolbar1_ButtonClick(button.Index()); };

    // Time bar: a click on a code opens the set-codes dialog on that code.
    const std::pair<ControlArray<Label>*, CodeLabel> codeLabels[] = {
        {&w.lblVideoTC, CodeLabel::VideoTC}, {&w.lblU1, CodeLabel::U1}, {&w.lblKeyKode, CodeLabel::KeyKode},
        {&w.lblAudioTC, CodeLabel::AudioTC}, {&w.lblU3, CodeLabel::U3}, {&w.lblInk, CodeLabel::Ink}};
    // The code is copied to a local that the lambda captures by value, because the table ends with
    // this function while the handlers go on. The index tells which label of the group was
    // clicked.
    for (const auto& entry : codeLabels) {
        const CodeLabel code = entry.second;
        entry.first->On(&Label::Click, [code](int index) { CodeLabelClick(code, index); });
    }
    InstallMainWindowMenus();
}

// The handlers run long after this function has returned. The ones that need the window capture w,
// which refers to the object behind frmMDI(), and none captures a true local of this function.
// Commands go through RunProjectCommand, RunDeviceCommand or a hook, which keeps the menu free of
// the windows behind them.
void InstallMainWindowMenus() {
    MainWindowControls& w = frmMDI();

    // File
    w.mnuFileNewProject.Click = [] {
        // Takes away an hourglass that may still be showing before the command starts. Several
        // items below do the same.
        RestoreNormalPointer();
        RunProjectCommand(ProjectCommand::New);
    };
    w.mnuFileOpenProject.Click = [] {
        RestoreNormalPointer();
        RunProjectCommand(ProjectCommand::Open);
    };
    w.mnuFileCloseProject.Click = [] { RunProjectCommand(ProjectCommand::Close); };
    w.mnuFileSaveProject.Click = [] {
        RestoreNormalPointer();
        RunProjectCommand(ProjectCommand::SaveAs);
    };
    w.mnuFileNewDaily.Click = [] { RunProjectCommand(ProjectCommand::NewDaily); };
    w.mnuFileOpenDaily.Click = [] { RunProjectCommand(ProjectCommand::OpenDaily); };
    w.mnuFileCloseDaily.Click = [] { RunProjectCommand(ProjectCommand::CloseDaily); };
    w.mnuFileImportDaily.Click = [] { RunProjectCommand(ProjectCommand::ImportDaily); };
    w.mnuFileNewDeva.Click = [] { RunOrSayNotAvailable(gNewDevaFile, QStringLiteral("New Deva File")); };
    // A modal dialog held as a local, shown and then unloaded in the same way as in
    // ShowClientList.
    w.mnuFileSecurity.Click = [] {
        frmSecurity security(gwsMain, gdbUser);
        security.Show(vbModal, &frmMDI());
        security.UnloadForm();
    };
    w.mnuFileReports.Click = [] { ShowReportWindow(true); };
    w.mnuFileExport.Click = [] {
        // With no hook installed, no roll counts as chosen and the message is shown instead of the
        // export window.
        if (gVTRollChosen && gVTRollChosen())
            ShowReportWindow(false);
        else
            MsgDialog(QStringLiteral("You must choose a VT Roll before you can begin exporting data."), 48);
    };
    // One handler serves the whole item array; the index says which recent project was picked.
    w.mnuFileProject.On(&Menu::Click, [](int index) {
        RestoreNormalPointer();
        OpenRecentProject(index);
    });
    // Exit unloads the window instead of ending the program itself, so that MDIForm_QueryUnload
    // and MDIForm_Unload do their saving and releasing.
    w.mnuFileExit.Click = [&w] { w.UnloadForm(); };

    // Edit
    w.mnuEditSetTimeCodes.Click = [] { RunDeviceCommand(DeviceAction::SetCodes); };
    w.mnuEditClientList.Click = [] {
        // ShowClientList lets its exceptions through, and this wrapper turns them into the
        // message.
        Reported(QStringLiteral("Error opening Client list."), QStringLiteral("mnuEditClientList_Click"),
                 ShowClientList);
    };
    w.mnuEditConfigurationList.Click = [] {
        RestoreNormalPointer();
        Reported(QStringLiteral("Error opening Configuration List."), QStringLiteral("mnuEditConfigurationList_Click"),
                 ShowConfigurationList);
    };
    w.mnuEditTelecineList.Click = [] {
        RestoreNormalPointer();
        RunDeviceCommand(DeviceAction::TelecineSetups);
    };

    // View
    w.mnuViewStatusBar.Click = [&w] {
        // The tick is flipped first and the panel follows it. An unticked item thus becomes ticked
        // and its panel visible.
        ToggleTick(w.mnuViewStatusBar);
        w.panStatus.SetVisible(w.mnuViewStatusBar.Checked());
    };
    w.mnuViewTimeBar.Click = [&w] {
        ToggleTick(w.mnuViewTimeBar);
        w.panTimeBar.SetVisible(w.mnuViewTimeBar.Checked());
        // Rebuilt after the visibility has changed, for hiding as well as for showing.
        RebuildTimeBar();
    };
    w.mnuViewEncoderStatus.Click = [&w] {
        // Flips the tick before the call, since ShowEncoderStatusWindow reads it to decide between
        // showing and hiding.
        ToggleTick(w.mnuViewEncoderStatus);
        ShowEncoderStatusWindow();
    };
    w.mnuViewKeyKodeStatus.Click = [&w] {
        ToggleTick(w.mnuViewKeyKodeStatus);
        ShowKeyKodeStatusWindow();
    };

    // Project
    w.mnuProjectInformation.Click = [] { RunProjectCommand(ProjectCommand::Information); };
    w.mnuProjectConfiguration.Click = [&w] {
        // The configuration editor lets events run while it is open, so the menu could still be
        // used. Options and Save Current Desktop are held off until it closes, and the Options
        // item in turn holds off the configuration.
        WithItemsDisabled({&w.mnuToolsOptions, &w.mnuToolsSaveCurrentDesktop}, [] {
            Reported(QStringLiteral("Error opening the project configuration."),
                     QStringLiteral("mnuProjectConfiguration_Click"),
                     [] { RunProjectCommand(ProjectCommand::Configuration); });
        });
    };
    w.mnuProjectVTRoll.Click = [] { RunProjectCommand(ProjectCommand::VTRolls); };
    w.mnuProjectEventLog.Click = [] {
        Reported(QStringLiteral("Error opening Event Log Window."), QStringLiteral("mnuProjectEventLog_Click"),
                 [] { RunProjectCommand(ProjectCommand::EventLog); });
    };
    w.mnuProjectProduction.Click = [] { RunProjectCommand(ProjectCommand::Production); };
    w.mnuProjectCDL.Click = [] { RunProjectCommand(ProjectCommand::ColourDecisions); };

    // Tools
    w.mnuToolsOptions.Click = [&w] {
        // The counterpart of the configuration item: while the options are open, neither the time
        // codes nor the project configuration can be started from the menu.
        WithItemsDisabled({&w.mnuEditSetTimeCodes, &w.mnuProjectConfiguration}, [] {
            ShowHourglass();
            RunProjectCommand(ProjectCommand::Options);
            RestoreNormalPointer();
        });
    };
    w.mnuToolsSaveDesktopOnExit.Click = [&w] {
        ToggleTick(w.mnuToolsSaveDesktopOnExit);
        // Stored at once and not at exit. MDIForm_QueryUnload goes by the tick, so the new choice
        // counts for this session too.
        WriteIni(gsDESKTOP_SECTION, QStringLiteral("SaveDesktopOnExit"),
                 w.mnuToolsSaveDesktopOnExit.Checked() ? QStringLiteral("YES") : QStringLiteral("NO"), gsUserIniFile);
    };
    // The configuration item is disabled during the save, so the editor cannot be opened in the
    // middle of it.
    w.mnuToolsSaveCurrentDesktop.Click = [&w] { WithItemsDisabled({&w.mnuProjectConfiguration}, SaveDesktop); };
    w.mnuToolsChangePassword.Click = [] {
        frmSetPassword password(gdbUser);
        password.Show(vbModal, &frmMDI());
        password.UnloadForm();
    };
    w.mnuToolsCapture.Click = [&w] {
        // The button is set pressed before the toggle runs. The toolbar's own Capture action calls
        // the same hook without this step.
        w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(tbrPressed);
        RunOrSayNotAvailable(gfnToggleCaptureMode, QStringLiteral("Capture"));
    };
    w.mnuToolsClean.Click = [] { RunOrSayNotAvailable(gCleanEventListWindow, QStringLiteral("Clean Event List")); };
    w.mnuToolsRemoveComments.Click = [] {
        LogDebug(kModule, QStringLiteral("mnuToolsRemoveComments_Click()"),
                 QStringLiteral("Remove Comments from Events"));
        RunOrSayNotAvailable(gRemoveComments, QStringLiteral("Event Log"));
    };
    w.mnuToolsLoadFilm.Click = [] { RunDeviceCommand(DeviceAction::LoadFilm); };
    w.mnuToolsGrabKK.Click = [] { RunDeviceCommand(DeviceAction::GrabKeyKode); };
    w.mnuToolsDummyGrabKK.Click = [] { RunDeviceCommand(DeviceAction::DummyGrabKeyKode); };
    w.mnuToolsGrabTC.Click = [] { RunDeviceCommand(DeviceAction::GrabFilmTimeCode); };
    w.mnuToolsJamOn.Click = [] { RunDeviceCommand(DeviceAction::ArriJamMenu); };
    w.mnuToolsCharOn.Click = [&w] {
        ToolbarButton& button = w.Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton);
        // Flips the lowest bit, so 1 (pressed) becomes 0 and 0 becomes 1. A menu click does not
        // move the button by itself, so its state is changed here before the command is sent.
        button.SetValue(button.Value() ^ 1);
        RunDeviceCommand(DeviceAction::CharacterWindows);
    };
    w.mnuToolsDbgComm.Click = [&w] {
        // A window still loaded is shown again with its contents. The verbose tag is read just
        // when a new one is made, so a changed tag has no effect on a window already open.
        if (!gDumpLog || !gDumpLog->Loaded())
            gDumpLog = std::make_unique<frmDumpLog>(w.mnuToolsDbgComm.Tag() == QLatin1String("True"));
        ShowToolWindow(*gDumpLog);
    };
    w.mnuToolsDbgLog.Click = [] {
        // The same reuse as for the dump window: a second copy is not made while the first is
        // loaded.
        if (!gLogLevel || !gLogLevel->Loaded()) gLogLevel = std::make_unique<frmSetLogLevel>();
        ShowToolWindow(*gLogLevel);
    };
    w.mnuToolsUpgrade.Click = [] { RunDeviceCommand(DeviceAction::UpgradeFirmware); };
    w.mnuToolsUpload.Click = [] { RunDeviceCommand(DeviceAction::UploadParameterFile); };
    w.mnuToolsRemote.Click = [] { RunOrSayNotAvailable(gActivateRemoteLink, QStringLiteral("Activate Remote Link")); };
    w.mnuToolsTelnet.Click = [] {
        StartDetached(ProgramFolder() + QStringLiteral("/Firmware/Rellmark/rellterm"),
                      QStringLiteral("the Telenet tool"));
    };
    w.mnuToolsCmd.Click = [] {
        QString terminal;
        // The names are tried in order and the first one found on the search path is kept, so
        // xterm serves as the fallback. If neither exists the name stays empty, and StartDetached
        // tells the user.
        for (const char* name : {"x-terminal-emulator", "xterm"})
            if (terminal.isEmpty()) terminal = QStandardPaths::findExecutable(QLatin1String(name));
        StartDetached(terminal, QStringLiteral("the command prompt"));
    };

    // Window
    w.mnuWindowCascade.Click = [] { ArrangeChildWindows(0); };
    w.mnuWindowTileHorizontal.Click = [] { ArrangeChildWindows(1); };
    w.mnuWindowTileVertical.Click = [] { ArrangeChildWindows(2); };

    // Help
    w.mnuHelpContents.Click = [] { HelpContents(frmMDI().Caption()); };
    w.mnuHelpAbout.Click = [] { ShowAbout(gwsMain, gdbSystem, &frmMDI()); };
}

} // namespace strovel
