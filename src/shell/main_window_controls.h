#pragma once

#include <QString>
#include <array>

#include "platform/controls/controls.h"
#include "platform/report/report_control.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"

namespace strovel {

// The time sources of the downloaded configuration (set by the configuration download); toolbar
// button 20 is enabled for them.
inline bool gbFreeRunning = false;
inline bool gbARRIReader = false;
inline bool gbMatrixReader = false;

// The main window's controls that the rest of the program reads and sets: the device buttons,
// the serial ports and sockets, the timers, the toolbar, the status panels and the menu items
// whose states carry settings. The window itself (layout, handlers) builds on this record.
class MainWindowControls : public controls::Form {
public:
    MainWindowControls();

    // Toolbar button numbers that other parts address.
    static constexpr int kCaptureButton = 18;
    static constexpr int kRunHoldButton = 20;
    static constexpr int kLoadFilmButton = 22;
    static constexpr int kCharacterWindowsButton = 24;
    static constexpr int kKeyKodeReaderButton = 28;

    controls::Toolbar Toolbar1{*this, "Toolbar1"};
    controls::Frame fraDevices{*this, "fraDevices"};
    // Tag: the slot's [Devices].[ID] ("0" none); Value 1 marks the current device.
    controls::ControlArray<controls::CheckBox> btnDevices{*this, "btnDevices", {0, 1}, &fraDevices};

    // The time bar under the toolbar: six readout frames with their digit labels (written by the
    // broadcast decoder) and the perf marks of KeyKode and ink (the current perf's mark is shown).
    controls::Frame panTimeBar{*this, "panTimeBar"};
    controls::Frame panVideo{*this, "panVideo", &panTimeBar};
    controls::ControlArray<controls::Label> lblVideoTC{*this, "lblVideoTC", {0, 1, 2, 3, 4, 5, 6}, &panVideo};
    controls::Frame panU1{*this, "panU1", &panTimeBar};
    controls::ControlArray<controls::Label> lblU1{*this, "lblU1", {0, 1, 2, 3}, &panU1};
    controls::Frame panKeyKode{*this, "panKeyKode", &panTimeBar};
    // 0 prefix, 1 feet (its Tag: the edge-style digit), 2 frames, 3 "+".
    controls::ControlArray<controls::Label> lblKeyKode{*this, "lblKeyKode", {0, 1, 2, 3}, &panKeyKode};
    controls::ControlArray<controls::Label> linKKPerf{*this, "linKKPerf", {1, 2, 3}, &panKeyKode};
    controls::Frame panAudio{*this, "panAudio", &panTimeBar};
    controls::ControlArray<controls::Label> lblAudioTC{*this, "lblAudioTC", {0, 1, 2, 3, 4, 5, 6}, &panAudio};
    controls::Frame panU3{*this, "panU3", &panTimeBar};
    controls::ControlArray<controls::Label> lblU3{*this, "lblU3", {0, 1, 2, 3}, &panU3};
    controls::Frame panInk{*this, "panInk", &panTimeBar};
    // 0 prefix, 1 feet, 2 frames, 3 "+".
    controls::ControlArray<controls::Label> lblInk{*this, "lblInk", {0, 1, 2, 3}, &panInk};
    controls::ControlArray<controls::Label> linInkPerf{*this, "linInkPerf", {1, 2, 3}, &panInk};

    // The status bar at the bottom; its frame holds the status panels.
    controls::Frame panStatus{*this, "panStatus"};
    // Status panels (read-only text boxes); an indicator's Enabled state shows whether it is lit.
    controls::Frame StatusFrame{*this, "StatusFrame", &panStatus};
    controls::TextBox panUser{*this, "panUser", &StatusFrame};
    controls::TextBox panCapture{*this, "panCapture", &StatusFrame};
    controls::TextBox panDef{*this, "panDef", &StatusFrame};
    controls::TextBox panRes{*this, "panRes", &StatusFrame};
    controls::TextBox panFrame{*this, "panFrame", &StatusFrame};
    controls::TextBox panLock{*this, "panLock", &StatusFrame};
    controls::TextBox panComm1{*this, "panComm1", &StatusFrame};
    controls::TextBox panDLO{*this, "panDLO", &StatusFrame};
    controls::TextBox panPull{*this, "panPull", &StatusFrame};
    controls::TextBox pan24{*this, "pan24", &StatusFrame};
    controls::TextBox pan30{*this, "pan30", &StatusFrame};
    controls::TextBox panLRdr{*this, "panLRdr", &StatusFrame};
    controls::TextBox panVRdr{*this, "panVRdr", &StatusFrame};
    controls::TextBox panANCR{*this, "panANCR", &StatusFrame};
    controls::TextBox panVGen{*this, "panVGen", &StatusFrame};
    controls::TextBox panKK{*this, "panKK", &StatusFrame};
    controls::TextBox panJam{*this, "panJam", &StatusFrame};
    controls::TextBox panRemote{*this, "panRemote", &StatusFrame};
    controls::TextBox panText{*this, "panText", &StatusFrame};

    // The link watchdog, the KeyKode-missing alarm (its Tag keeps the repeat interval) and the
    // discovery answer wait.
    controls::Timer Timer1{*this, "Timer1"};
    controls::Timer KKMissingTimer{*this, "KKMissingTimer"};
    controls::Timer tmrAnnounceResponse{*this, "tmrAnnounceResponse"};

    // The report engine of the report and export dialog: its preview place, printer and print call.
    report::ReportControl Report1;

    // The serial link to the current unit, the relay port and the sockets.
    SerialPort Comm1;
    SerialPort DLOComm;
    std::array<UdpSocket, 2> udpDevice;
    UdpSocket udpAnnounce;
    UdpSocket udpCDL;
    bool bCDLPortOpen = false;
    // True while InitializeCommDevices sets the device buttons.
    bool m_bInitDevices = false;
    // True while the question whether to reapply the configuration is on screen.
    bool m_bAskingReapply = false;
    // Modem-line events of the serial port since the last floating-line warning.
    int16_t m_iHandshakeEvents = 0;

    // The menu tree.
    controls::Menu mnuFile{*this, "mnuFile", "&File"};
    controls::Menu mnuFileNewProject{*this, "mnuFileNewProject", "New &Project...", &mnuFile};
    controls::Menu mnuFileOpenProject{*this, "mnuFileOpenProject", "&Open Project...", &mnuFile};
    controls::Menu mnuFileCloseProject{*this, "mnuFileCloseProject", "&Close Project", &mnuFile};
    controls::Menu mnuFileSaveProject{*this, "mnuFileSaveProject", "&Save Project As...", &mnuFile};
    controls::Menu FileSplitter1{*this, "FileSplitter1", "-", &mnuFile};
    controls::Menu mnuFileNewDaily{*this, "mnuFileNewDaily", "&New Daily Roll...", &mnuFile};
    controls::Menu mnuFileOpenDaily{*this, "mnuFileOpenDaily", "Open &Daily Roll...", &mnuFile};
    controls::Menu mnuFileImportDaily{*this, "mnuFileImportDaily", "&Import Daily Roll", &mnuFile};
    controls::Menu mnuFileCloseDaily{*this, "mnuFileCloseDaily", "Close Dail&y Roll", &mnuFile};
    controls::Menu mnuFileNewDeva{*this, "mnuFileNewDeva", "New Deva File...", &mnuFile};
    controls::Menu FileSplitter2{*this, "FileSplitter2", "-", &mnuFile};
    controls::Menu mnuFileSecurity{*this, "mnuFileSecurity", "Sec&urity...", &mnuFile};
    controls::Menu FileSplitter3{*this, "FileSplitter3", "-", &mnuFile};
    controls::Menu mnuFileReports{*this, "mnuFileReports", "&Reports...", &mnuFile};
    controls::Menu mnuFileExport{*this, "mnuFileExport", "&Export...", &mnuFile};
    controls::Menu FileSplitter4{*this, "FileSplitter4", "-", &mnuFile};
    controls::ControlArray<controls::Menu> mnuFileProject{
        *this, "mnuFileProject", {0, 1, 2, 3, 4, 5, 6, 7, 8}, &mnuFile};
    controls::Menu FileSplitter5{*this, "FileSplitter5", "-", &mnuFile};
    controls::Menu mnuFileExit{*this, "mnuFileExit", "E&xit", &mnuFile};
    controls::Menu mnuEdit{*this, "mnuEdit", "&Edit"};
    controls::Menu mnuEditSetTimeCodes{*this, "mnuEditSetTimeCodes", "&Set Codes...", &mnuEdit};
    controls::Menu EditSplitter1{*this, "EditSplitter1", "-", &mnuEdit};
    controls::Menu mnuEditClientList{*this, "mnuEditClientList", "C&lients ...", &mnuEdit};
    controls::Menu mnuEditConfigurationList{*this, "mnuEditConfigurationList", "System &Configurations ...", &mnuEdit};
    controls::Menu mnuEditTelecineList{*this, "mnuEditTelecineList", "&Telecine Setups ...", &mnuEdit};
    controls::Menu mnuView{*this, "mnuView", "&View"};
    controls::Menu mnuViewStatusBar{*this, "mnuViewStatusBar", "&Status Bar", &mnuView};
    controls::Menu mnuViewTimeBar{*this, "mnuViewTimeBar", "&Time Bar", &mnuView};
    controls::Menu mnuViewEncoderStatus{*this, "mnuViewEncoderStatus", "Encoder &Status Window...", &mnuView};
    controls::Menu mnuViewKeyKodeStatus{*this, "mnuViewKeyKodeStatus", "&KeyKode Reader Window...", &mnuView};
    controls::Menu mnuProject{*this, "mnuProject", "&Project"};
    controls::Menu mnuProjectInformation{*this, "mnuProjectInformation", "Project &Information...", &mnuProject};
    controls::Menu mnuProjectConfiguration{*this, "mnuProjectConfiguration", "Project &Configuration...", &mnuProject};
    controls::Menu ProjectSplitter1{*this, "ProjectSplitter1", "-", &mnuProject};
    controls::Menu mnuProjectVTRoll{*this, "mnuProjectVTRoll", "&VT Roll Window...", &mnuProject};
    controls::Menu mnuProjectEventLog{*this, "mnuProjectEventLog", "&Event Log Window...", &mnuProject};
    controls::Menu mnuProjectProduction{*this, "mnuProjectProduction", "&Production/Daily Roll Window...", &mnuProject};
    controls::Menu mnuProjectCDL{*this, "mnuProjectCDL", "&ASC Colour Decision Window...", &mnuProject};
    controls::Menu mnuTools{*this, "mnuTools", "&Tools"};
    controls::Menu mnuToolsOptions{*this, "mnuToolsOptions", "&Options...", &mnuTools};
    controls::Menu ToolsSplitter1{*this, "ToolsSplitter1", "-", &mnuTools};
    controls::Menu mnuToolsSaveDesktopOnExit{*this, "mnuToolsSaveDesktopOnExit", "Save &Desktop on Exit", &mnuTools};
    controls::Menu mnuToolsSaveCurrentDesktop{*this, "mnuToolsSaveCurrentDesktop", "&Save Current Desktop", &mnuTools};
    controls::Menu ToolsSplitter2{*this, "ToolsSplitter2", "-", &mnuTools};
    controls::Menu mnuToolsChangePassword{*this, "mnuToolsChangePassword", "Change &Password...", &mnuTools};
    controls::Menu ToolsSplitter3{*this, "ToolsSplitter3", "-", &mnuTools};
    controls::Menu mnuToolsCapture{*this, "mnuToolsCapture", "Capture...", &mnuTools};
    controls::Menu mnuToolsClean{*this, "mnuToolsClean", "Clean Event List", &mnuTools};
    controls::Menu mnuToolsRemoveComments{*this, "mnuToolsRemoveComments", "Remove Comments", &mnuTools};
    controls::Menu ToolsSplitter4{*this, "ToolsSplitter4", "-", &mnuTools};
    controls::Menu mnuToolsLoadFilm{*this, "mnuToolsLoadFilm", "&Load Film", &mnuTools};
    controls::Menu mnuToolsGrabKK{*this, "mnuToolsGrabKK", "Grab &KeyKode", &mnuTools};
    controls::Menu mnuToolsDummyGrabKK{*this, "mnuToolsDummyGrabKK", "Dummy Grab KK", &mnuTools};
    controls::Menu mnuToolsGrabTC{*this, "mnuToolsGrabTC", "Grab &Film TimeCode", &mnuTools};
    controls::Menu mnuToolsCharOn{*this, "mnuToolsCharOn", "&Character Windows On", &mnuTools};
    controls::Menu mnuToolsJamOn{*this, "mnuToolsJamOn", "&ARRI Jam On", &mnuTools};
    controls::Menu ToolsSplitter5{*this, "ToolsSplitter5", "-", &mnuTools};
    controls::Menu mnuToolsDbgComm{*this, "mnuToolsDbgComm", "&Dump Comm Log", &mnuTools};
    controls::Menu mnuToolsDbgLog{*this, "mnuToolsDbgLog", "Debug Logging", &mnuTools};
    controls::Menu mnuToolsUpgrade{*this, "mnuToolsUpgrade", "&Upgrade Firmware", &mnuTools};
    controls::Menu mnuToolsUpload{*this, "mnuToolsUpload", "UpLoad  Parameter File", &mnuTools};
    controls::Menu mnuToolsRemote{*this, "mnuToolsRemote", "Activate Remote Link", &mnuTools};
    controls::Menu mnuToolsTelnet{*this, "mnuToolsTelnet", "&Telenet", &mnuTools};
    controls::Menu mnuToolsCmd{*this, "mnuToolsCmd", "Command Prompt", &mnuTools};
    controls::Menu mnuWindow{*this, "mnuWindow", "&Window"};
    controls::Menu mnuWindowCascade{*this, "mnuWindowCascade", "&Cascade", &mnuWindow};
    controls::Menu mnuWindowTileHorizontal{*this, "mnuWindowTileHorizontal", "Tile &Horizontal", &mnuWindow};
    controls::Menu mnuWindowTileVertical{*this, "mnuWindowTileVertical", "Tile &Vertical", &mnuWindow};
    controls::Menu mnuCapture{*this, "mnuCapture", "&Capture"};
    controls::Menu mnuCaptureExit{*this, "mnuCaptureExit", "&Exit Capture", &mnuCapture};
    controls::Menu mnuCaptureGrab{*this, "mnuCaptureGrab", "&Grab", &mnuCapture};
    controls::Menu mnuHelp{*this, "mnuHelp", "&Help"};
    controls::Menu mnuHelpContents{*this, "mnuHelpContents", "&Help Topics", &mnuHelp};
    controls::Menu mnuHelpAbout{*this, "mnuHelpAbout", "&About...", &mnuHelp};

    // The toolbar's pictures by number (ImageList1): the icon name a button shows. 10 and 11 capture
    // off and on, 12 run hold, 13 load film, 14 and 15 character windows on and off, 18 and 19 ARRI
    // jam off and on, 20 and 21 Matrix jam off and on, 23 a load-film operation running.
    static QString ImageList1(int picture);

    // Fills the device buttons from their tags, the device table and giDeviceID, and makes the
    // slot whose button it presses the current device. Database failures reach the caller.
    void InitializeCommDevices();
    // Switches the project-dependent menu items and toolbar buttons.
    void EnableProjectMenus(bool enabled);

private:
    // Places the time bar's readouts, labels and perf marks at their design values.
    void DesignTimeBar();

public:
    // "No device connected", or the device's name with " on COM" and its port ("ZI6140 on COM 1"),
    // or with " NET ID-" and its identifier.
    static QString DeviceDescription(const QString& name, int commType, const QVariant& comPort, const QString& ident);
};

// The main window's controls, created on first use.
MainWindowControls& frmMDI();

} // namespace strovel
