// The main window's calls into the device link: its events, the link steps of the start, the
// network sockets of the load, the shut-down's release and the direct device commands.
#include "shell/main_window_link.h"

#include <QHostAddress>
#include <memory>

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/device_selection.h"
#include "devicelink/direct_commands.h"
#include "devicelink/discovery.h"
#include "devicelink/framing.h"
#include "devicelink/link_events.h"
#include "devicelink/link_host.h"
#include "devicelink/link_init.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/local_address.h"
#include "devicelink/message_builders.h"
#include "devicelink/port_scan.h"
#include "devicelink/send_engine.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "livestatus/relays.h"
#include "platform/paths.h"
#include "platform/vb.h"
#include "shell/cdl_request.h"
#include "shell/config_constants.h"
#include "shell/daily_files.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/startup.h"
#include "shell/startup_steps.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

// StartDeviceLink logs under kMain as both module and procedure; the port opening of the window's
// load logs under kModule.
const QString kMain = QStringLiteral("Main");
const QString kModule = QStringLiteral("frmMDI");

void Info(const QString& text) {
    LogInfo(kMain, kMain, text);
}

// The receive events, timers and device buttons of the link, connected while the main window lives.
std::unique_ptr<LinkEvents> gLinkEvents;

// The current device as the start looks for it (program INI [Communications] "Device").
struct CurrentDevice {
    // These defaults describe "no device": StartDeviceLink takes found = false as not available,
    // whatever the other fields hold.
    bool found = false;
    bool serial = false;
    int port = 0;
    QString address;
};

// Reads the device number from the program INI and looks it up in the user database's Devices
// table. A missing entry counts as "0". With no matching row the defaults are returned; a database
// exception passes to the caller.
CurrentDevice FindCurrentDevice() {
    CurrentDevice device;
    const QVariant id =
        vb::Val(ReadIni(QStringLiteral("Communications"), QStringLiteral("Device"), QStringLiteral("0"), gsIniFile));
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    rs.FindFirst(QStringLiteral("[ID] = ?"), {id});
    if (!rs.NoMatch()) {
        device.found = true;
        const QVariant commType = rs[QStringLiteral("CommType")];
        // A Null CommType leaves serial false, so the device is then judged by its IP address and
        // not by its port number.
        device.serial = !commType.isNull() && commType.toInt() == kCommSerial;
        device.port = rs[QStringLiteral("Com Port")].toInt();
        device.address = rs[QStringLiteral("IP Address")].toString();
    }
    rs.Close();
    return device;
}

// A front-panel setting of the KeyKode reader model: the stored value held to its limits.
void SendFrontPanel(const DeviceCommand& command, const char* field, int16_t minimum, int16_t maximum,
                    int16_t defaultValue) {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("General"), dao::dbOpenSnapshot);
    // An empty General table yields a Null value here, so the setting falls back to defaultValue
    // instead of failing on a missing row.
    const QVariant stored = rs.Eof() ? QVariant() : rs[QLatin1String(field)];
    rs.Close();
    const QString value =
        ClampToRange(QString::number(NzInteger(stored, defaultValue)).trimmed(), minimum, maximum, defaultValue);
    // The number itself is sent as one byte, not as text: a stored 7 becomes the byte 0x07, not
    // the character "7". The limits passed in must therefore stay within 0 to 255.
    const QByteArray data(1, char(static_cast<uint8_t>(vb::Val(value))));
    SendMessageWaitforACK(BuildMessage(command.bAddr, command.bID, command.bCmd, data), command.name());
}

// The trace file of a socket when the program INI switches it on ("True" exactly).
QString SocketTraceFile(const char* key, const char* file) {
    // The comparison is case-sensitive, so "true" or "1" in the INI gives an empty name, which the
    // callers still pass to setTraceFile.
    return ReadIni(QStringLiteral("Communications"), QLatin1String(key), QStringLiteral("False"), gsIniFile) ==
                   QLatin1String("True")
               ? ProgramFolder() + QLatin1Char('/') + QLatin1String(file)
               : QString();
}

// Binds the CDL socket to the local address and records the outcome in bCDLPortOpen. A refused
// bind and a standard exception both end in a message and a log entry, not in an exception, so the
// load can go on without CDL data.
void OpenColourDecisionPort(MainWindowControls& w, const QString& proc) {
    const QString failure = QStringLiteral("Error opening CDL UDP Port.  Can not listen for CDL data.");
    try {
        LogInfo(kModule, proc, QStringLiteral("Opening CDL Port "));
        const double port = vb::Val(
            ReadIni(QStringLiteral("Communications"), QStringLiteral("CDL Port"), QStringLiteral("4331"), gsIniFile));
        w.udpCDL.setTraceFile(SocketTraceFile("CDLTrace", "CDLTrace.txt"));
        // The range is tested on the double, before the cast and the bind: 70000 would not fit
        // into quint16, and text without a number reads as 0 and is refused too.
        w.bCDLPortOpen = port > 0 && port < 65536 && w.udpCDL.bind(QHostAddress(gsLocalIP), quint16(port));
        if (w.bCDLPortOpen) {
            SetCDLPeerFromSettings();
            LogInfo(kModule, proc, QStringLiteral("CDL Port opened"));
            return;
        }
        MsgDialog(failure + QStringLiteral("\r\nUDP port %1 at %2: ").arg(port).arg(gsLocalIP) + w.udpCDL.errorText() +
                      QStringLiteral(".\r\nAnother copy of Strovel on this computer may be using it; \"CDL Port\" in "
                                     "the [Communications] section of Strovel.ini sets another port."),
                  16, QStringLiteral("Error"));
        LogError(kModule, proc, failure);
    } catch (const std::exception& e) {
        // The exception may come from SetCDLPeerFromSettings, after the flag was already set to
        // True, so it has to be taken back here.
        w.bCDLPortOpen = false;
        ReportError(failure, QStringLiteral("Error"), kModule, proc, e);
        LogError(kModule, proc, failure);
    }
}

} // namespace

void ConnectDeviceLink() {
    // A repeated call keeps the existing LinkEvents, so the handlers are not connected a second
    // time.
    if (!gLinkEvents) gLinkEvents = std::make_unique<LinkEvents>();
    // The watchdog's offer to reapply the configuration after a recovered link opens it.
    gfnShowProjectConfiguration = ShowProjectConfiguration;
}

void DisconnectDeviceLink() {
    // Resetting an empty pointer does nothing, so this may also run when ConnectDeviceLink was
    // never called.
    gLinkEvents.reset();
    MainWindowControls& w = frmMDI();
    w.Timer1.SetEnabled(false);
    w.tmrAnnounceResponse.SetEnabled(false);
}

// Brings up the link at program start: scan the ports, find the current device, open its ports or
// show the Options window, then send the unit its first commands. It reads gbNetEnabled, so
// OpenNetworkPorts must have run before.
void StartDeviceLink() {
    MainWindowControls& w = frmMDI();
    RunStartStep([] {
        gbReportCommErrors = true;
        gsCommPorts = ListAvailableComPorts();
    });
    // With networking on, an empty port list is acceptable because the current device may be
    // reached by IP address. Without it no device could be reached, so the program ends.
    if (!gbNetEnabled) {
        Info(QStringLiteral("Not Net-enabled, check for available Comm Ports"));
        if (gsCommPorts.isEmpty()) {
            MsgDialog(QStringLiteral("There are no available Comm ports.  Shut down any programs running in the "
                                     "background that have Com ports open, then run Strovel again."),
                      16, QStringLiteral("Comm Port Error"));
            LogError(kMain, kMain, QStringLiteral("No available Comm ports.  Shut down"));
            EndProgram(1);
        }
    }
    CurrentDevice device;
    // If the lookup throws, the assignment does not take place and device keeps found = false,
    // which is the not-available case below.
    RunStartStep([&] { device = FindCurrentDevice(); });
    // A serial device counts only when the scan found its very port number.
    const bool available =
        device.found && (device.serial ? IsCommPortAvailable(device.port) : IsValidIPAddress(device.address));
    if (available) {
        RunStartStep([] {
            Info(QStringLiteral("Initialize Comm ports communications to devices"));
            InitializeComm();
        });
        RunStartStep([] {
            Info(QStringLiteral("Initialize DLO & TCS Comm ports if active"));
            InitializeDLOComm();
            InitializeTCSComm();
        });
    } else {
        RunStartStep([&] {
            // The message is for a device that was found but cannot be used. When no device is
            // configured, the Options window opens without it.
            if (device.found)
                MsgDialog(QStringLiteral("Selected Comm port is not available.\n\nPlease verify your device Comm "
                                         "port settings."),
                          64, QStringLiteral("Comm Port Error"));
            // The normal pointer is needed while the operator works in the Options window; the
            // hourglass returns afterwards because the start is still running.
            RestoreNormalPointer();
            gsCommPorts.clear();
            // Tag "0" means that the slot has no device, so both the port list and the buttons are
            // emptied before the Options window opens.
            for (int slot = 0; slot < kDeviceSlots; ++slot)
                w.btnDevices(slot).SetTag(QStringLiteral("0"));
            Info(QStringLiteral("Show Options form - Comm ports not available"));
            RunWindowHook(gOptionsWindow.show, QStringLiteral("frmOptions"), kMain, kMain);
            ShowHourglass();
        });
    }
    RestoreNormalPointer();
    gbReportNoResponse = true;
    RunStartStep([] {
        // The order of the tests matters: the unit is checked only in the Select state, and the
        // hook is called only after the unit has answered that check. An unset hook is passed over
        // without a message.
        if (giCommState == giCOMM_SELECT && CheckCommDevice() && gCheckFirmwareVersions) gCheckFirmwareVersions();
    });
    RunStartStep([] { SendSelect(); });
    RunStartStep([] {
        // The display settings go only to a unit with this hardware ID. The return leaves just
        // this step; StartDeviceLink continues with the next one.
        if (gaHardwareID[size_t(giCurrentDevice)] != 4096) return;
        SendFrontPanel(kSetDisplayBrightness, "Display Brightness", giDisplayBrightnessMin, giDisplayBrightnessMax,
                       giDisplayBrightnessDefault);
        SendFrontPanel(kSetHorizontalCharacterSize, "Horizontal Character Size", giHorizontalSizeMin,
                       giHorizontalSizeMax, giHorizontalSizeDefault);
    });
    RunStartStep([] { SenseCharOnOff(); });
    gsConfigCaption = QStringLiteral("? ? ?");
}

void StartBroadcast() {
    DefineBroadcastBlock(0);
    SendBroadcasting();
}

// Decides whether networking is used and opens the discovery and CDL sockets on the local address.
// gbNetEnabled stays True only when a local address is known, and StartDeviceLink relies on that
// result.
void OpenNetworkPorts() {
    MainWindowControls& w = frmMDI();
    const QString proc = QStringLiteral("MDIForm_Load");
    LogInfo(kModule, proc, QStringLiteral("CheckIfNetEnabled"));
    gbNetEnabled = CheckIfNetEnabled();
    if (!gbNetEnabled) return;
    // The index is the device slot: 47000 belongs to slot 0, the Encoder, and 47001 to slot 1, the
    // Glimmercast.
    gaDevicePort = {47000, 47001};
    LogInfo(kModule, proc, QStringLiteral("networking enabled - Encoder port = 47000, Glimmercast port = 47001"));
    getLocalIP();
    // Closed before the address is tested, so a repeated call can bind afresh, and the socket does
    // not stay open when there is no address.
    w.udpAnnounce.close();
    if (gsLocalIP.isEmpty()) {
        gbNetEnabled = false;
        LogInfo(kModule, proc, QStringLiteral("Network Ports closed because no Local IP selected"));
        return;
    }
    LogInfo(kModule, proc, QStringLiteral("Opening Announce Port %1 at ").arg(giDiscoveryPort) + gsLocalIP);
    w.udpAnnounce.setTraceFile(SocketTraceFile("AnnounceTrace", "ANNTrace.txt"));
    // A failed bind is reported but does not switch networking off; the CDL port is still tried
    // afterwards.
    if (!w.udpAnnounce.bind(QHostAddress(gsLocalIP), giDiscoveryPort)) {
        LogError(kModule, proc, QStringLiteral("Announce Port not opened: ") + w.udpAnnounce.errorText());
        MsgDialog(QStringLiteral("The network discovery port (UDP %1 at %2) could not be opened: %3.\n\n"
                                 "Another copy of Strovel on this computer may be using it; this copy cannot "
                                 "detect network units or settle their ownership. NetEnabled=False in the "
                                 "[Communications] section of Strovel.ini switches networking off.")
                      .arg(giDiscoveryPort)
                      .arg(gsLocalIP, w.udpAnnounce.errorText()),
                  vbExclamation, QStringLiteral("Network Error"));
    }
    OpenColourDecisionPort(w, proc);
}

void ReleaseNetworkDevices() {
    MainWindowControls& w = frmMDI();
    for (int16_t slot = 0; slot < kDeviceSlots; ++slot) {
        if (!gaNetLinkOpen[size_t(slot)]) continue;
        // The ownership call comes before the close, while the slot's socket is still open. Its
        // failure is swallowed so that this socket is closed anyway, the remaining slot is handled
        // and the link events are disconnected.
        try {
            SetStrovelOwnership(slot, true);
        } catch (const std::exception&) {
        }
        w.udpDevice[size_t(slot)].close();
        gaNetLinkOpen[size_t(slot)] = false;
    }
    DisconnectDeviceLink();
}

// Sends the Select command with error reporting off and ignores a failure. The previous setting is
// put back afterwards, so reporting that was already off stays off.
void StopBroadcastQuietly() {
    const bool report = gbReportCommErrors;
    gbReportCommErrors = false;
    try {
        SendSelect();
    } catch (const std::exception&) {
    }
    gbReportCommErrors = report;
}

void RunDeviceCommand(DeviceAction action) {
    MainWindowControls& w = frmMDI();
    // There is no default case, so a value without its own case does nothing.
    switch (action) {
    case DeviceAction::SetCodes:
        mnuEditSetTimeCodes_Click();
        break;
    case DeviceAction::TelecineSetups:
        // Pressing the Encoder's button makes it the current device.
        if (w.btnDevices(0).Value() != 1) w.btnDevices(0).SetValue(1);
        // Select is sent before the window opens and broadcasting is started again after the hook
        // returns. As the window is modal, that is when the operator has closed it; with an unset
        // hook it follows the message.
        SendSelect();
        RunOrSayNotAvailable(gTelecineSetupsWindow, QStringLiteral("Telecine Setups"));
        w.SetFocus();
        SendBroadcasting();
        break;
    case DeviceAction::RunHold:
        ToggleGeneratorRunHold();
        break;
    case DeviceAction::ArriJam:
        ToggleArriTCJam();
        break;
    case DeviceAction::MatrixJam:
        ToggleMatrixTCJam();
        break;
    case DeviceAction::ArriJamMenu:
        mnuToolsJamOn_Click();
        break;
    case DeviceAction::LoadFilm:
        mnuToolsLoadFilm_Click();
        break;
    case DeviceAction::GrabKeyKode:
    case DeviceAction::DummyGrabKeyKode:
        mnuToolsGrabKK_Click();
        break;
    case DeviceAction::GrabFilmTimeCode:
        mnuToolsGrabTC_Click();
        break;
    case DeviceAction::CharacterWindows:
        ToggleCharGenWindows();
        break;
    case DeviceAction::UpgradeFirmware:
        mnuToolsUpgrade_Click();
        break;
    case DeviceAction::UploadParameterFile:
        mnuToolsUpLoad_Click();
        break;
    }
}

} // namespace strovel
