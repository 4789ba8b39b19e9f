#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

namespace strovel {

class SerialPort;
struct HardwarePanels;
class UdpSocket;

// What the device link needs of the foundation services, the main window's controls and the
// link state machine. The program installs its own; tests install one that records.
class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The communication trace switch (Tools > Dump Comm Log enabled) and its verbose switch.
    virtual bool TraceOn();
    virtual bool TraceVerbose();
    // One line into the communication trace ring; failures are ignored.
    virtual void Trace(const QString& line);

    // Log lines of the levels E, W, I, D and X.
    virtual void LogError(const QString& module, const QString& procedure, const QString& text);
    virtual void LogWarning(const QString& module, const QString& procedure, const QString& text);
    virtual void LogInfo(const QString& module, const QString& procedure, const QString& text);
    virtual void LogDebug(const QString& module, const QString& procedure, const QString& text);
    virtual void LogAll(const QString& module, const QString& procedure, const QString& text);

    // The program's message dialog: returns the pressed button, plus 128 for "Don't show again".
    virtual int MsgDialog(const QString& text, int flags, const QString& title);
    // The common error reporter for the error that was caught.
    virtual void ReportError(const QString& message, const QString& title, const QString& module,
                             const QString& procedure, const std::exception& error);

    // The program INI and the user INI files.
    virtual QString ProgramIniFile();
    virtual QString UserIniFile();
    // The user INI (values of warning switches).
    virtual QString ReadUserIni(const QString& section, const QString& key, const QString& defaultValue);
    virtual void WriteUserIni(const QString& section, const QString& key, const QString& value);
    // The program INI (off-line identity of the units).
    virtual QString ReadProgramIni(const QString& section, const QString& key, const QString& defaultValue);
    virtual void WriteProgramIni(const QString& section, const QString& key, const QString& value);

    // Look-ups in the system database (the value, or 0 / False when no row matches).
    virtual int LookupSystemByte(const QString& table, const QString& index, const QString& field, const QString& key);
    virtual bool LookupSystemBoolean(const QString& table, const QString& index, const QString& field,
                                     const QString& key);

    // The device buttons: tool tip (describes the unit) and tag (device id).
    virtual QString DeviceButtonTip(int slot);
    virtual QString DeviceButtonTag(int slot);

    // Toolbar button 18 "Capture": down exactly while capture mode is on.
    virtual bool CaptureButtonPressed();
    // Ends capture mode (the button goes up with it); called only while the button is down.
    virtual void EndCaptureMode();
    // Releases the Capture button alone; the link-loss steps end capture mode themselves.
    virtual void CaptureButtonUp();

    // Relabels the status panels and the "KeyKode Reader" toolbar button and its View menu entry
    // for the slot's sensed hardware (hiding or showing the KeyKode reader window as it says).
    virtual void AdaptToHardware(int slot, const HardwarePanels& panels);
    // After sensing: the open status window relabels its time-code lines.
    virtual void HardwareSensed(int slot);

    // The serial port control and the UDP socket of each slot.
    virtual SerialPort* Comm1();
    virtual UdpSocket* UdpDevice(int slot);

    // Enters a link state; the plain host runs the state machine's NewCommState.
    virtual void NewCommState(int16_t state);
    // The discovery socket (UDP 49000).
    virtual UdpSocket* UdpAnnounce();
};

// Set by the windows that the device link drives but does not own: the capture engine's
// ToggleCaptureMode, the KeyKode reader window (shown or hidden) and the status window's
// relabelling of its time-code lines.
inline std::function<void()> gfnToggleCaptureMode;
// Ends capture mode without the toggle's questions (button up, window back, pending event dropped).
inline std::function<void()> gfnEndCaptureMode;
inline std::function<void(bool show)> gfnShowKeyKodeReader;
inline std::function<void()> gfnUpdateStatusWindow;

// Losing the link while capture mode is on: the capture engine's EnableForCapture and
// ClearCaptureEvent, and the event log's clearing of its warning labels and event id.
inline std::function<void(bool enable)> gfnEnableForCapture;
inline std::function<void()> gfnClearCaptureEvent;
inline std::function<void()> gfnClearEventLogWarning;

// The open status window's title and help button caption, and its configuration label.
inline std::function<void(const QString& title, const QString& helpCaption)> gfnRetitleStatusWindow;
inline std::function<void(const QString& caption)> gfnShowStatusConfigCaption;

// The broadcast decoder of the live status: reads one packet, restarts the watchdog and decodes
// it. Unset, a packet is read and the watchdog restarted (ProcessBroadcast).
inline std::function<void()> gfnProcessBroadcast;

// Windows of later parts that the device link opens (modally, owned by the main window); while
// unset the step is skipped with a log line (RunWindowHook). The options window is the shell's
// gOptionsWindow (shell/window_hooks.h).
inline std::function<void()> gfnShowProjectConfiguration;
inline std::function<void()> gfnShowSetCodes;
inline std::function<void()> gfnShowNetworkUpgrade;
inline std::function<void()> gfnShowFileTransfer;
// Text received in the Program and Upgrade states, for the file transfer window's terminal.
inline std::function<void(const QByteArray& text)> gfnAppendTerminalText;

// The host in use; never null (a plain host until the program installs its own).
LinkHost& Host();
// Installs a host (not owned); null puts the plain host back.
void SetLinkHost(LinkHost* host);

} // namespace strovel
