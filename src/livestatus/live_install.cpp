/*
 * Connects the link's and the main window's hooks to the code that serves them. A remote read
 * travels through three handlers: the start opens a SetVariables reply, each parameter adds one
 * value to it, and the finish closes it, all under the same connectId. A remote set is applied
 * parameter by parameter as it arrives and opens no reply. The status window hooks look at whether
 * the form is open or loaded before they touch it.
 */
#include "livestatus/live_install.h"

#include "devicelink/link_host.h"
#include "foundation/formsopen.h"
#include "livestatus/capture_interface.h"
#include "livestatus/frmkkstatus.h"
#include "livestatus/frmstatus.h"
#include "livestatus/process_broadcast.h"
#include "livestatus/remote_host.h"
#include "livestatus/status_section.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/remote_link.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallRemoteHost() {
    RemoteLinkHost& host = RemoteLink();
    host.OnStart = [](int connectId, int command) {
        if (command == GetVariables) RemoteLink().control().BeginCommand(connectId, SetVariables);
    };
    // The requested value is passed along because RemoteReadValue hands it back for an id it has
    // no rule for, so the reply still carries an entry for that id.
    host.OnParameter = [](int connectId, int command, int id, const QVariant& value) {
        if (command == GetVariables)
            RemoteLink().control().AddParameter(connectId, id, RemoteReadValue(id, value));
        else if (command == SetVariables)
            RemoteApplySet(id, value);
    };
    host.OnFinish = [](int connectId, int command) {
        if (command == GetVariables) RemoteLink().control().EndCommand(connectId);
    };
    host.OnConnected = RemoteConnected;
    host.OnDisconnected = RemoteDisconnected;
    gActivateRemoteLink = mnuToolsRemote_Click;
}

void InstallLiveStatus() {
    InstallRemoteHost();
    gfnProcessBroadcast = DecodeBroadcast;
    // The link's loss of capture mode reaches the capture engine through its one interface.
    gfnEnableForCapture = [](bool normal) { Capture().EnableForCapture(normal); };
    gfnShowKeyKodeReader = ShowKeyKodeReader;
    gKeyKodeReaderWindow = ShowKeyKodeReader;
    gfnUpdateStatusWindow = [] {
        if (gaFormOpen[kFormStatus]) EncoderStatusView().updTCStatus();
    };
    // A title handed over while the status form is closed is dropped; nothing here keeps it for
    // the next opening.
    gfnRetitleStatusWindow = [](const QString& title, const QString& helpCaption) {
        if (!gaFormOpen[kFormStatus]) return;
        EncoderStatusView().SetCaption(title);
        EncoderStatusView().btnHelp.SetCaption(helpCaption);
    };
    gfnShowStatusConfigCaption = [](const QString& caption) {
        if (gaFormOpen[kFormStatus]) EncoderStatusView().lblConfig.SetCaption(caption);
    };
    InstallEncoderStatusWindow();
    frmMDI().KKMissingTimer.TimerEvent = KKMissingTimer_Timer;
}

void InstallEncoderStatusWindow() {
    gStatusWindow.show = [] {
        frmStatus& window = EncoderStatusView();
        window.Show();
        // Show comes first, then a minimized window is restored, so that the activation works on a
        // window the user can see.
        if (window.WindowState() == controls::vbMinimized) window.SetWindowState(controls::vbNormal);
        window.UserActivate();
    };
    gStatusWindow.unload = [] {
        if (EncoderStatusView().Loaded()) EncoderStatusView().UnloadForm();
    };
}

} // namespace strovel
