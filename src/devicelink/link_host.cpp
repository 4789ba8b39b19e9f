#include "devicelink/link_host.h"

#include "devicelink/link_state.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

namespace strovel {

namespace {
LinkHost plainHost;
LinkHost* current = &plainHost;
} // namespace

LinkHost& Host() { return *current; }

void SetLinkHost(LinkHost* host) { current = host ? host : &plainHost; }

void LinkHost::LogInfo(const QString&, const QString&, const QString&) {}
void LinkHost::LogDebug(const QString&, const QString&, const QString&) {}
void LinkHost::LogAll(const QString&, const QString&, const QString&) {}

int LinkHost::MsgDialog(const QString&, int, const QString&) { return 1; }

void LinkHost::ReportError(const QString&, const QString&, const QString&, const QString&, const std::exception&) {}

QString LinkHost::ReadUserIni(const QString&, const QString&, const QString& defaultValue) { return defaultValue; }
void LinkHost::WriteUserIni(const QString&, const QString&, const QString&) {}
QString LinkHost::ReadProgramIni(const QString&, const QString&, const QString& defaultValue) { return defaultValue; }
void LinkHost::WriteProgramIni(const QString&, const QString&, const QString&) {}

QString LinkHost::DeviceButtonTip(int) { return QStringLiteral("No device connected"); }
QString LinkHost::DeviceButtonTag(int) { return QStringLiteral("0"); }

SerialPort* LinkHost::Comm1() {
    // Lives as long as the program; the port is closed explicitly at shut-down.
    static SerialPort* port = new SerialPort;
    return port;
}

UdpSocket* LinkHost::UdpDevice(int slot) {
    static UdpSocket* sockets[kDeviceSlots] = {new UdpSocket, new UdpSocket};
    return slot >= 0 && slot < kDeviceSlots ? sockets[slot] : nullptr;
}

void LinkHost::NewCommState(int16_t state) {
    giPendingCommand = 0;
    giCommState = state;
    if (state == giCOMM_BROADCAST) {
        Comm1()->setRThreshold(53);
        Comm1()->setInputLen(53);
        gbReportCommErrors = true;
    } else if (state == giCOMM_NOCOMM || state == giCOMM_LOCAL || state == giCOMM_LOCAL_FROM_SELECT) {
        gbReportCommErrors = false;
        if (CaptureButtonPressed())
            EndCaptureMode();
    }
}

} // namespace strovel
