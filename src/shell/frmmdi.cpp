// The main window's load, status-bar layout, closing and shut-down.
#include "shell/frmmdi.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_state.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "platform/paths.h"
#include "platform/vb.h"
#include "remote/ol_controller.h"
#include "remote/remote_types.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_link.h"
#include "shell/main_window_view.h"
#include "shell/projects.h"
#include "shell/recent_projects.h"
#include "shell/remote_link.h"
#include "shell/startup.h"
#include "shell/startup_steps.h"
#include "shell/window_hooks.h"
#include "strovel_version.h"
#include "users/users.h"

namespace strovel {

using namespace controls;

namespace {

const QString kModule = QStringLiteral("frmMDI");

// A load step: a failure is reported and the load goes on.
void LoadStep(const std::function<void()>& step) {
    // What a step did before it failed stays done, and just the rest of that step is lost.
    // Settings that depend on one another therefore share a step, and independent ones get their
    // own.
    try {
        step();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error during application load."), QStringLiteral("Error"), kModule,
                    QStringLiteral("MDIForm_Load"), e);
        LogError(kModule, QStringLiteral("MDIForm_Load"), QStringLiteral("Unexpected error during application load."));
    }
}

// Upper or lower case does not matter, but any word other than "yes" counts as no, "True"
// included.
bool DesktopYes(const char* key, const char* def) {
    return ReadIni(gsDESKTOP_SECTION, QLatin1String(key), QLatin1String(def), gsUserIniFile).toUpper() ==
           QLatin1String("YES");
}

// Reads the program INI, whereas DesktopYes reads the user's own.
QString ProgramSetting(const char* section, const char* key, const char* def) {
    return ReadIni(QLatin1String(section), QLatin1String(key), QLatin1String(def), gsIniFile);
}

} // namespace

// Restores the window first, then the bars, the status windows and the menus, then the settings of
// the program INI and the remote control. The device link and the network ports come last, when
// the controls and the remote variables have been set up. A failed step does not stop the later
// ones.
void MDIForm_Load() {
    MainWindowControls& w = frmMDI();
    const QString proc = QStringLiteral("MDIForm_Load");
    LogInfo(kModule, proc, QStringLiteral("Loading"));
    ShowHourglass();
    LoadStep([&] {
        w.SetCaption(QStringLiteral("Tessan Strovel"));
        // A starting place in twips, set before RestoreFormPosition so that the saved position has
        // the last word.
        w.Move(0, 0, 10000, 8400);
        RestoreFormPosition(w, gsUserIniFile, gsDESKTOP_SECTION, QStringLiteral("MainWindowPosition"));
        // With no entry the text is "2", maximised. A stored "0" gives a normal window, while "7"
        // lies outside the range and becomes maximised as well.
        const int state = static_cast<int>(
            vb::Val(ReadIni(gsDESKTOP_SECTION, QStringLiteral("MainWindowState"), QStringLiteral("2"), gsUserIniFile)));
        w.SetWindowState(state >= vbNormal && state <= vbMaximized ? state : vbMaximized);
    });
    LoadStep([&] {
        w.Toolbar1.SetHeight(400);
        w.mnuHelpAbout.SetCaption(QStringLiteral("&About Tessan Strovel..."));
    });
    LoadStep([&] {
        // Tick and panel are set from one value, so they agree from the start. The View menu later
        // flips the tick and copies it to the panel.
        const bool timeBar = DesktopYes("ShowTimeBar", "YES");
        w.mnuViewTimeBar.SetChecked(timeBar);
        w.panTimeBar.SetVisible(timeBar);
        const bool statusBar = DesktopYes("ShowStatusBar", "YES");
        w.mnuViewStatusBar.SetChecked(statusBar);
        w.panStatus.SetVisible(statusBar);
    });
    LoadStep([&] { w.panUser.SetText(gsUserID); });
    LoadStep([&] {
        // The tick has to be set first, because ShowKeyKodeStatusWindow takes it as its
        // instruction to show or hide the window. The encoder step below works the same way.
        w.mnuViewKeyKodeStatus.SetChecked(DesktopYes("AutoOpenKeyKodeStatusWindow", "NO"));
        ShowKeyKodeStatusWindow();
    });
    LoadStep([&] {
        w.mnuViewEncoderStatus.SetChecked(DesktopYes("AutoOpenEncoderStatusWindow", "NO"));
        ShowEncoderStatusWindow();
    });
    LoadStep([&] { w.mnuToolsRemote.SetChecked(DesktopYes("ActivateRemote", "YES")); });
    LoadStep([&] { w.EnableProjectMenus(false); });
    LoadStep([&] {
        // Sample values fill the time bar when the command line contains "picture" in upper or
        // lower case. The return leaves this step, not the whole load.
        if (!gsCommandLine.contains(QLatin1String("picture"), Qt::CaseInsensitive)) return;
        const char* video[] = {"01", "23", "45", "00"};
        for (int i = 0; i < 4; ++i) {
            w.lblVideoTC(i).SetCaption(QLatin1String(video[i]));
            w.lblAudioTC(i).SetCaption(QStringLiteral("00"));
        }
        w.lblKeyKode(0).SetCaption(QStringLiteral("KJ123456"));
        w.lblKeyKode(1).SetCaption(QStringLiteral("0000"));
        w.lblKeyKode(2).SetCaption(QStringLiteral("00"));
        w.lblInk(0).SetCaption(QStringLiteral("123 "));
        w.lblInk(1).SetCaption(QStringLiteral("1255"));
        w.lblInk(2).SetCaption(QStringLiteral("00"));
    });
    // Reached after failed steps too, since LoadStep catches their exceptions, so the hourglass
    // does not stay.
    RestoreNormalPointer();
    LogDebug(kModule, proc,
             QStringLiteral("Initializing ") + QFileInfo(gsIniFile).fileName() + QStringLiteral(" items"));
    LoadStep([&] {
        // Only the exact text "False" turns the item off; "false" or "0" leaves it on. The Telnet
        // item uses the same test but defaults to "False", so it is off without an entry.
        w.mnuToolsDbgComm.SetEnabled(ProgramSetting("Communications", "Debug", "True") != QLatin1String("False"));
        // The tag carries the verbose setting to mnuToolsDbgComm's click, which compares it with
        // "True". Whatever the INI holds is therefore reduced to one of the two words.
        w.mnuToolsDbgComm.SetTag(ProgramSetting("Communications", "Verbose", "True") != QLatin1String("False")
                                     ? QStringLiteral("True")
                                     : QStringLiteral("False"));
        w.mnuToolsTelnet.SetEnabled(ProgramSetting("Communications", "Telnet", "False") != QLatin1String("False"));
    });
    LoadStep([&] {
        w.mnuFileNewDeva.SetEnabled(ProgramSetting("General", "CaptureDevice", "Encoder") ==
                                    QLatin1String("Glimmercast"));
    });
    LoadStep([&] { w.mnuToolsUpload.SetTag(QString()); });
    LoadStep([&] {
        const int interval = vb::CLng(vb::Val(ProgramSetting("General", "KKMissingTimer", "10000")));
        // The interval goes to the timer and, as text, to its tag, so the configured value stays
        // readable there if the interval is changed.
        w.KKMissingTimer.SetInterval(interval);
        w.KKMissingTimer.SetTag(vb::NumberText(interval));
    });
    LoadStep([&] {
        OlController& remote = RemoteLink().control();
        remote.SetMode(ServerMultiConnection);
        remote.SetTraceMode(static_cast<int>(vb::Val(ProgramSetting("Remote", "Trace mode", "10"))));
        remote.SetTraceFile(ReadIni(QStringLiteral("Remote"), QStringLiteral("Trace file"),
                                    ProgramFolder() + QStringLiteral("/Remote.log"), gsIniFile));
        // Without an entry, the list holds just this machine's loopback address.
        remote.SetAllowedPeers(ProgramSetting("Remote", "AllowedPeers", "127.0.0.1"));
    });
    LoadStep([&] {
        LogDebug(kModule, proc, QStringLiteral("OLController - register variables from the MDI form"));
        // MDIForm_Unload walks the same list to unregister, so an id added there is covered at
        // both ends.
        for (int id : MainWindowRemoteVariables())
            RemoteLink().control().Register(id, StringType, false);
    });
    LoadStep([] { ConnectDeviceLink(); });
    LoadStep([] { OpenNetworkPorts(); });
    // Set even if steps failed, as the window is there all the same. MDIForm_Unload clears it.
    gaFormOpen[kFormMDI] = true;
}

void LayoutStatusBar(MainWindowControls& w, int windowWidth) {
    w.StatusFrame.SetWidth(windowWidth - 50);
    const int frameWidth = w.StatusFrame.Width();
    const int remoteEnd = w.panRemote.Left() + w.panRemote.Width();
    // The text panel sits at the right end of the frame, 30 twips in, unless it would then overlap
    // the remote panel. With a window width of 14175 the frame is 14125 wide, and a text panel of
    // 3000 goes to 11095 if the remote panel ends at 9000. If that ends at 11500, the text panel
    // goes to 11530 and runs past the frame's edge instead of covering its neighbour.
    if (frameWidth - w.panText.Width() - 30 > remoteEnd)
        w.panText.SetLeft(frameWidth - w.panText.Width() - 30);
    else
        w.panText.SetLeft(remoteEnd + 30);
}

void MDIForm_Resize() {
    MainWindowControls& w = frmMDI();
    // The width the window has on screen, as the status bar's own resizes use: the model's normal
    // width would narrow the bar while the window is maximised or larger than its model.
    const int shown = MainWindowWidthOnScreen();
    // Falls back in two stages: the model's width when no on-screen width is known, and 14175 when
    // the model has none either.
    SkipOnError([&] { LayoutStatusBar(w, shown > 0 ? shown : w.Width() > 0 ? w.Width() : 14175); });
}

// With a project open, CloseProject is the one call made here. The desktop hook is called directly
// just when no project is open and saving on exit is ticked.
void MDIForm_QueryUnload() {
    MainWindowControls& w = frmMDI();
    LogInfo(kModule, QStringLiteral("MDIForm_QueryUnload"), QString());
    // The desktop is saved here, while every window is still open: the unload that follows closes the
    // child windows before the main window's own unload runs.
    // The program ends whatever is answered: capture ends with it, without its questions.
    if (w.mnuFileCloseProject.Enabled())
        CloseProject(true, false);
    else if (w.mnuToolsSaveDesktopOnExit.Checked())
        RunWindowHook(gSaveDesktop, QStringLiteral("SaveDesktop"), kModule, QStringLiteral("MDIForm_QueryUnload"));
}

// The order matters: the project and the broadcast are ended while ports and databases are still
// open, then the settings are saved and the resources released. SkipOnError wraps the releasing
// steps, so a device or database that fails to close does not keep the program from ending.
void MDIForm_Unload() {
    MainWindowControls& w = frmMDI();
    const QString proc = QStringLiteral("MDIForm_Unload");
    LogInfo(kModule, proc, QString());
    gaFormOpen[kFormMDI] = false;
    // The child windows are unloaded by now: a desktop saved here would find the status windows closed.
    CloseProject(false, false);
    // Comes before the comm ports and network devices are closed below.
    StopBroadcastQuietly();
    SaveRecentProjects();
    // Both flags go to the user INI as "True" or "False", so the choice belongs to the user and
    // not to the installation.
    SkipOnError([] {
        const auto text = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
        WriteIni(QStringLiteral("General"), QStringLiteral("ShowChangeDeviceWarnings"),
                 text(gbShowChangeDeviceWarnings), gsUserIniFile);
        WriteIni(QStringLiteral("General"), QStringLiteral("ShowAbortCaptureWarnings"),
                 text(gbShowAbortCaptureWarnings), gsUserIniFile);
    });
    LogInfo(kModule, proc, QStringLiteral("close comm ports"));
    SkipOnError([&] {
        if (w.Comm1.portOpen()) w.Comm1.setPortOpen(false);
        if (w.DLOComm.portOpen()) w.DLOComm.setPortOpen(false);
    });
    LogInfo(kModule, proc, QStringLiteral("release Strovel control and close network devices"));
    SkipOnError([] { ReleaseNetworkDevices(); });
    LogInfo(kModule, proc, QStringLiteral("close databases"));
    // The databases go before the workspace, which gdbDaily was opened from. The IsOpen test
    // passes over one that is not in use, such as gdbDaily without a daily-roll file.
    SkipOnError([] {
        for (dao::Database* db : {&gdbUser, &gdbSystem, &gdbDaily})
            if (db->IsOpen()) db->Close();
    });
    LogInfo(kModule, proc, QStringLiteral("close workspace"));
    // Assigning an empty workspace lets go of the old one. It must follow the databases closed
    // above.
    SkipOnError([] { gwsMain = dao::Workspace(); });
    LogInfo(kModule, proc, QStringLiteral("OLController - unregister variables from the MDI form"));
    // The variables are unregistered while the remote control still listens; listening and the
    // connection end after that.
    SkipOnError([&] {
        w.panText.SetText(QStringLiteral("Disconnecting..."));
        OlController& remote = RemoteLink().control();
        for (int id : MainWindowRemoteVariables())
            remote.Unregister(id);
        remote.StopListen();
        remote.Disconnect();
    });
    // Written under the keys MDIForm_Load reads, so a trace setting changed while the program ran
    // is in force at the next start.
    SkipOnError([] {
        OlController& remote = RemoteLink().control();
        WriteIni(QStringLiteral("Remote"), QStringLiteral("Trace mode"), vb::NumberText(remote.TraceMode()), gsIniFile);
        WriteIni(QStringLiteral("Remote"), QStringLiteral("Trace file"), remote.TraceFile(), gsIniFile);
    });
    SkipOnError([&] {
        // Port 0 means that the socket is not bound. Writing then would replace the stored address
        // and port with empty values.
        if (w.udpCDL.localPort() != 0) {
            WriteIni(QStringLiteral("Communications"), QStringLiteral("LocalIP"), w.udpCDL.localAddress().toString(),
                     gsIniFile);
            WriteIni(QStringLiteral("Communications"), QStringLiteral("CDL Port"), vb::NumberText(w.udpCDL.localPort()),
                     gsIniFile);
        }
    });
    LogInfo(kModule, proc, ProgramEndLine());
    if (gbDevMode) {
        w.panText.SetText(QStringLiteral(" Dev Mode End"));
    } else {
        w.panText.SetText(QStringLiteral("Terminating threads for Process ") +
                          QString::number(QCoreApplication::applicationPid()));
    }
    // Held until the end, so that the lock covers the whole shut-down. EndProgram follows at once.
    ReleaseInstanceLock();
    EndProgram(0);
}

} // namespace strovel
