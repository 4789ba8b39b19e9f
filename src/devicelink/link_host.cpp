#include "devicelink/link_host.h"

#include "devicelink/link_state.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

namespace strovel {

namespace {
LinkHost plainHost;
LinkHost* current = &plainHost;
} // namespace

LinkHost& Host() {
    return *current;
}

void SetLinkHost(LinkHost* host) {
    current = host ? host : &plainHost;
}

void LinkHost::LogInfo(const QString&, const QString&, const QString&) {}
void LinkHost::LogDebug(const QString&, const QString&, const QString&) {}
void LinkHost::LogAll(const QString&, const QString&, const QString&) {}

int LinkHost::MsgDialog(const QString& text, int flags, const QString& title) {
    return Prompts().messageBox(text, flags & ~128, title);
}

void LinkHost::ReportError(const QString&, const QString&, const QString&, const QString&, const std::exception&) {}

QString LinkHost::ProgramIniFile() {
    return ProgramFolder() + QStringLiteral("/Strovel.ini");
}
QString LinkHost::UserIniFile() {
    return ProgramFolder() + QStringLiteral("/User.INI");
}

QString LinkHost::ReadUserIni(const QString& section, const QString& key, const QString& defaultValue) {
    return ini::ReadValue(UserIniFile(), section, key, defaultValue);
}
void LinkHost::WriteUserIni(const QString& section, const QString& key, const QString& value) {
    ini::WriteValue(UserIniFile(), section, key, value);
}
QString LinkHost::ReadProgramIni(const QString& section, const QString& key, const QString& defaultValue) {
    return ini::ReadValue(ProgramIniFile(), section, key, defaultValue);
}
void LinkHost::WriteProgramIni(const QString& section, const QString& key, const QString& value) {
    ini::WriteValue(ProgramIniFile(), section, key, value);
}

QString LinkHost::DeviceButtonTip(int) {
    return QStringLiteral("No device connected");
}
QString LinkHost::DeviceButtonTag(int) {
    return QStringLiteral("0");
}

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
        if (CaptureButtonPressed()) EndCaptureMode();
    }
}

} // namespace strovel
