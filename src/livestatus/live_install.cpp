#include "livestatus/live_install.h"

#include "livestatus/remote_host.h"
#include "remote/ol_controller.h"
#include "shell/main_window_hooks.h"
#include "shell/remote_link.h"

namespace strovel {

void InstallRemoteHost() {
    RemoteLinkHost& host = RemoteLink();
    host.OnStart = [](int connectId, int command) {
        if (command == GetVariables) RemoteLink().control().BeginCommand(connectId, SetVariables);
    };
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
}

} // namespace strovel
