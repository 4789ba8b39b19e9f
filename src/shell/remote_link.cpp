#include "shell/remote_link.h"

#include "remote/ol_controller.h"

namespace strovel {

std::vector<int> MainWindowRemoteVariables() {
    std::vector<int> ids{giREMOTE_PROGRAM_NAME, giREMOTE_PROGRAM_VERSION, giREMOTE_FACILITY_NAME, giREMOTE_VIDEO_TC,
                         giREMOTE_VIDEO_UB,     giREMOTE_AUDIO_TC,        giREMOTE_AUDIO_UB};
    for (int id = giREMOTE_STATUS_VIDEO; id <= giREMOTE_STATUS_REM; ++id)
        ids.push_back(id);
    for (int id = giREMOTE_METADATA_1; id <= giREMOTE_METADATA_6; ++id)
        ids.push_back(id);
    return ids;
}

RemoteLinkHost::RemoteLinkHost() : control_(std::make_unique<OlController>()) {
    OlController* c = control_.get();
    connect(c, &OlController::Start, this, [this](int id, int command) {
        commands_[id] = command;
        if (OnStart) OnStart(id, command);
    });
    connect(c, &OlController::Parameter, this, [this](int id, int variable, const QVariant& value) {
        if (OnParameter) OnParameter(id, CurrentCommand(id), variable, value);
    });
    connect(c, &OlController::Finish, this, [this](int id) {
        const int command = CurrentCommand(id);
        commands_.erase(id);
        if (OnFinish) OnFinish(id, command);
    });
    connect(c, &OlController::Connected, this, [this] {
        if (OnConnected) OnConnected(control_->ConnectionCount());
    });
    connect(c, &OlController::Disconnected, this, [this](int id) {
        commands_.erase(id);
        if (OnDisconnected) OnDisconnected(control_->ConnectionCount());
    });
}

RemoteLinkHost::~RemoteLinkHost() {
    control_.reset();
}

int RemoteLinkHost::CurrentCommand(int connectId) const {
    auto it = commands_.find(connectId);
    return it == commands_.end() ? 0 : it->second;
}

RemoteLinkHost& RemoteLink() {
    // Lives as long as the program, like the main window's controls.
    static RemoteLinkHost* host = new RemoteLinkHost;
    return *host;
}

} // namespace strovel
