#pragma once

#include <QObject>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace strovel {

class OlController;

// Variable ids the main window publishes on the remote link, in the order of registration.
inline constexpr int giREMOTE_PROGRAM_NAME = 1;
inline constexpr int giREMOTE_PROGRAM_VERSION = 2;
inline constexpr int giREMOTE_FACILITY_NAME = 3;
inline constexpr int giREMOTE_STATUS_VIDEO = 33; // the status panels, 33 to 45
inline constexpr int giREMOTE_STATUS_REM = 45;
inline constexpr int giREMOTE_VIDEO_TC = 4353;
inline constexpr int giREMOTE_VIDEO_UB = 4354;
inline constexpr int giREMOTE_AUDIO_TC = 4355;
inline constexpr int giREMOTE_AUDIO_UB = 4356;
inline constexpr int giREMOTE_METADATA_1 = 12545; // the six metadata items, 12545 to 12550
inline constexpr int giREMOTE_METADATA_6 = 12550;

// The 26 ids in the order the main window registers and unregisters them.
std::vector<int> MainWindowRemoteVariables();

// Starts listening on the remote link. When its port cannot be taken (another copy of the program,
// or another program, holds it) a message names the link and the port and how to switch the link
// off; the result is then false.
bool ListenOnRemoteLink();

// The main window's side of the remote link: the control, and per connection the command a peer
// is sending (set by Start, dropped at Finish). The live-status side answers the commands through
// the handlers below; the host outlives the control, so no signal reaches a destroyed handler.
class RemoteLinkHost : public QObject {
public:
    RemoteLinkHost();
    ~RemoteLinkHost() override;

    OlController& control() { return *control_; }
    // The command that the connection is sending, 0 when none.
    int CurrentCommand(int connectId) const;

    // Set by the live-status side: the start of a connection's command, a parameter of its current
    // command, the end of the command, and a connection that came or went (with the number of
    // connections left).
    std::function<void(int connectId, int command)> OnStart;
    std::function<void(int connectId, int command, int id, const QVariant& value)> OnParameter;
    std::function<void(int connectId, int command)> OnFinish;
    std::function<void(int connections)> OnConnected;
    std::function<void(int connections)> OnDisconnected;

private:
    std::map<int, int> commands_;
    std::unique_ptr<OlController> control_;
};

// The main window's remote-link host, created with the main window's handlers.
RemoteLinkHost& RemoteLink();

} // namespace strovel
