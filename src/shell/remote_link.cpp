/*
 * Connects the remote control's signals to handlers that can be set later, and remembers for each
 * connection which command is in progress. Start stores the command, Parameter looks it up, and
 * Finish or Disconnected removes it. The host only wires the control; ListenOnRemoteLink is the
 * separate step that opens the port.
 */
#include "shell/remote_link.h"

#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "remote/ol_controller.h"

namespace strovel {

// Seven single ids, 13 status ids (33 to 45) and six metadata ids make 26. Both loops include
// their last id, so the constants of a range have to stay consecutive.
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
    // The command is stored before the handler is called, so CurrentCommand already gives the new
    // one inside OnStart. Each handler is tested first because it may not be set.
    connect(c, &OlController::Start, this, [this](int id, int command) {
        commands_[id] = command;
        if (OnStart) OnStart(id, command);
    });
    connect(c, &OlController::Parameter, this, [this](int id, int variable, const QVariant& value) {
        if (OnParameter) OnParameter(id, CurrentCommand(id), variable, value);
    });
    connect(c, &OlController::Finish, this, [this](int id) {
        // Read before the entry is erased, so OnFinish still receives the command while
        // CurrentCommand already answers 0 for the connection.
        const int command = CurrentCommand(id);
        commands_.erase(id);
        if (OnFinish) OnFinish(id, command);
    });
    connect(c, &OlController::Connected, this, [this] {
        if (OnConnected) OnConnected(control_->ConnectionCount());
    });
    // Also drops a command that was never finished, so that a later connection with the same id
    // does not inherit it.
    connect(c, &OlController::Disconnected, this, [this](int id) {
        commands_.erase(id);
        if (OnDisconnected) OnDisconnected(control_->ConnectionCount());
    });
}

RemoteLinkHost::~RemoteLinkHost() {
    control_.reset();
}

int RemoteLinkHost::CurrentCommand(int connectId) const {
    // Uses find because operator[] would insert an entry for an unknown connection, and is not
    // available on a const map.
    auto it = commands_.find(connectId);
    return it == commands_.end() ? 0 : it->second;
}

bool ListenOnRemoteLink() {
    OlController& control = RemoteLink().control();
    try {
        control.Listen();
        return true;
    } catch (const std::exception& e) {
        MsgDialog(QStringLiteral("The remote link could not listen on TCP port ") +
                      QString::number(control.LocalPort()) + QStringLiteral(": ") + QString::fromStdString(e.what()) +
                      QStringLiteral(".\n\nAnother copy of Strovel, or another program, may be using the port, and "
                                     "remote peers cannot reach this copy. Tools > Activate Remote Link switches "
                                     "the link off (and this message at start), or on to try the port again."),
                  vbExclamation, QStringLiteral("Remote Link"));
        return false;
    }
}

// Created on the first call and never deleted, so no static destructor takes it down while the
// program exits.
RemoteLinkHost& RemoteLink() {
    // Lives as long as the program, like the main window's controls.
    static RemoteLinkHost* host = new RemoteLinkHost;
    return *host;
}

} // namespace strovel
