/*
 * Gives the device link its default access to logging, dialogs, INI files, the system database and
 * the main window's controls. Callers reach it through Host(), which returns the installed
 * LinkHost or the plain one. Many methods just pass the call on, while AdaptToHardware, LogAll and
 * Trace add rules of their own. INI access goes through the virtual ProgramIniFile and
 * UserIniFile, so a derived host can redirect reads and writes by overriding those two.
 */
#include "devicelink/link_host.h"

#include "database/dbfiles.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/commtrace.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {
// Lives as long as the program, so current has a valid target before the first SetLinkHost and
// after a reset.
LinkHost plainHost;
LinkHost* current = &plainHost;
} // namespace

LinkHost& Host() {
    return *current;
}

// Only the pointer is kept: an installed host must outlive its use, and null has to be set before
// it is destroyed.
void SetLinkHost(LinkHost* host) {
    current = host ? host : &plainHost;
}

void LinkHost::Trace(const QString& line) {
    try {
        AddToDebugBuffer(line);
    } catch (const std::exception&) {
        // A ring that cannot take the line loses it.
    }
}

void LinkHost::LogError(const QString& module, const QString& procedure, const QString& text) {
    // The strovel:: prefix picks the free function; without it the call would find this method
    // again and recurse without end. The same holds for the other methods that share a name with a
    // free function.
    strovel::LogError(module, procedure, text);
}

void LinkHost::LogWarning(const QString& module, const QString& procedure, const QString& text) {
    strovel::LogWarning(module, procedure, text);
}

void LinkHost::LogInfo(const QString& module, const QString& procedure, const QString& text) {
    strovel::LogInfo(module, procedure, text);
}

void LinkHost::LogDebug(const QString& module, const QString& procedure, const QString& text) {
    strovel::LogDebug(module, procedure, text);
}

void LinkHost::LogAll(const QString& module, const QString& procedure, const QString& text) {
    // The readers call this for every packet: skip the work below the level that writes it.
    if (giLogLevel >= giLOG_ALL) strovel::LogAll(module, procedure, text);
}

int LinkHost::MsgDialog(const QString& text, int flags, const QString& title) {
    return strovel::MsgDialog(text, flags, title);
}

void LinkHost::ReportError(const QString& message, const QString& title, const QString& module,
                           const QString& procedure, const std::exception& error) {
    strovel::ReportError(message, title, module, procedure, error);
}

QString LinkHost::ProgramIniFile() {
    return gsIniFile;
}

QString LinkHost::UserIniFile() {
    return gsUserIniFile;
}

QString LinkHost::ReadUserIni(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadIni(section, key, defaultValue, UserIniFile());
}
void LinkHost::WriteUserIni(const QString& section, const QString& key, const QString& value) {
    WriteIni(section, key, value, UserIniFile());
}
QString LinkHost::ReadProgramIni(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadIni(section, key, defaultValue, ProgramIniFile());
}
void LinkHost::WriteProgramIni(const QString& section, const QString& key, const QString& value) {
    WriteIni(section, key, value, ProgramIniFile());
}

int LinkHost::LookupSystemByte(const QString& table, const QString& index, const QString& field, const QString& key) {
    return LookupByte(gdbSystem, table, index, field, key);
}

bool LinkHost::LookupSystemBoolean(const QString& table, const QString& index, const QString& field,
                                   const QString& key) {
    return LookupBoolean(gdbSystem, table, index, field, key);
}

QString LinkHost::DeviceButtonTip(int slot) {
    return frmMDI().btnDevices(slot).ToolTipText();
}

QString LinkHost::DeviceButtonTag(int slot) {
    return frmMDI().btnDevices(slot).Tag();
}

// The menu entry's enabled state is itself the switch, so enabling or disabling the entry
// elsewhere turns tracing on or off.
bool LinkHost::TraceOn() {
    return frmMDI().mnuToolsDbgComm.Enabled();
}

// Only the exact text "True" counts; an empty tag or "true" reads as off.
bool LinkHost::TraceVerbose() {
    return frmMDI().mnuToolsDbgComm.Tag() == QLatin1String("True");
}

bool LinkHost::CaptureButtonPressed() {
    return frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value() == controls::tbrPressed;
}

void LinkHost::EndCaptureMode() {
    // Without the hook only the button is released.
    if (gfnEndCaptureMode)
        gfnEndCaptureMode();
    else
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
}

void LinkHost::AdaptToHardware(int slot, const HardwarePanels& panels) {
    MainWindowControls& w = frmMDI();
    const std::pair<const std::optional<QString>*, controls::TextBox*> captions[] = {
        {&panels.vrdr, &w.panVRdr}, {&panels.lrdr, &w.panLRdr}, {&panels.vgen, &w.panVGen},
        {&panels.ancr, &w.panANCR}, {&panels.jam, &w.panJam},   {&panels.kk, &w.panKK},
    };
    // An unset caption leaves its panel alone, while a caption set to an empty string clears it.
    for (const auto& [caption, panel] : captions)
        if (caption->has_value()) panel->SetText(**caption);
    controls::ToolbarButton& reader = w.Toolbar1.Buttons(MainWindowControls::kKeyKodeReaderButton);
    if (panels.keyKodeReaderEnabled) reader.SetEnabled(*panels.keyKodeReaderEnabled);
    // The menu entry follows the button's resulting state, also when the panels leave the button
    // unchanged.
    w.mnuViewKeyKodeStatus.SetEnabled(reader.Enabled());
    // For slot 1 the reader window can be hidden but is never shown from here, and the menu's
    // check mark stays as it is.
    if (slot == 1) {
        if (!reader.Enabled() && gfnShowKeyKodeReader) gfnShowKeyKodeReader(false);
        return;
    }
    // The check mark must be cleared before the hook reads it: a disabled reader then hides the
    // window, while an enabled one shows it only if the entry was checked.
    if (!reader.Enabled()) w.mnuViewKeyKodeStatus.SetChecked(false);
    if (gfnShowKeyKodeReader) gfnShowKeyKodeReader(w.mnuViewKeyKodeStatus.Checked());
}

// The slot is not used, because the hook takes no argument and refreshes the status window as a
// whole.
void LinkHost::HardwareSensed(int) {
    if (gfnUpdateStatusWindow) gfnUpdateStatusWindow();
}

// Points to a member of the main window: callers do not own it, and it is valid only as long as
// that window.
SerialPort* LinkHost::Comm1() {
    return &frmMDI().Comm1;
}

// A slot outside 0 to kDeviceSlots - 1 gives null instead of an invalid element, so callers have
// to test the result, as DeviceSocketReceive does.
UdpSocket* LinkHost::UdpDevice(int slot) {
    return slot >= 0 && slot < kDeviceSlots ? &frmMDI().udpDevice[slot] : nullptr;
}

void LinkHost::CaptureButtonUp() {
    // Leaves gfnEndCaptureMode uncalled, unlike EndCaptureMode, so only the button changes.
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
}

void LinkHost::NewCommState(int16_t state) {
    strovel::NewCommState(state);
}

UdpSocket* LinkHost::UdpAnnounce() {
    return &frmMDI().udpAnnounce;
}

} // namespace strovel
