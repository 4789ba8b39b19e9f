/*
 * Runs the operator's menu and toolbar commands on the current unit. Where a command has
 * conditions, it first tests the pressed device button, the link state and gbLoadFilm, and tells
 * most refusals in a box. Commands that wait for an acknowledgement go out between SendSelect and
 * SendBroadcasting. Time-code editing passes through SetCodesGate to a dialog, and firmware and
 * upload commands open transfer windows through hooks. Buttons, pictures, tags and menu checks
 * hold the state of the toggles and have to change together.
 */
#include "devicelink/direct_commands.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "devicelink/send_engine.h"
#include "foundation/mousepointer.h"
#include "livestatus/live_state.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

const QString kForm = QStringLiteral("frmMDI");
const QString kNotCommunicating =
    QStringLiteral("Time codes cannot be set when Strovel is not communicating with the Encoder");

// The boxes of these commands: exclamation icon, OK, title "Broadcasting".
void Box(const QString& text) {
    Host().MsgDialog(text, vbExclamation, QStringLiteral("Broadcasting"));
}

bool EncoderCurrent() {
    return frmMDI().btnDevices(0).Value() == 1;
}

// Makes the Encoder current and waits (events running) until its link is up or 2000 ms passed.
bool SwitchToEncoderAndWait() {
    MainWindowControls& w = frmMDI();
    w.btnDevices(0).SetValue(1);
    // An enabled panRes is taken as the sign that the link is up. Other handlers can run inside
    // this wait, so callers must not rely on globals staying unchanged across it.
    return WaitUntil([&w] { return w.panRes.Enabled(); }, 2000);
}

void SetCodesUnlessUnconfigured() {
    if (frmMDI().panDef.Text() != QLatin1String("Config"))
        SetCodesGate();
    else
        Box(QStringLiteral("Codes cannot be set until you send a configuration to the Encoder"));
}

// Tests bits 0x100 and 0x400 of the hardware ID. RO6120 (0x100), RA6120 (0x400), DODU6120 (0x500),
// ZI6140 (0x4100) and VIRI6140DU (0x4500) pass. The 7730 (0x1000) does not, although
// IsEncoderModel accepts its code.
bool IsEncoderHardware() {
    return (gaHardwareID[giCurrentDevice] & 0x500) != 0;
}

// The grabs: refused on the Glimmercast and without a link, nothing on another model.
bool MayGrab(const QString& procedure, const QString& logText, const QString& glimmercastText,
             const QString& noLinkText) {
    Host().LogDebug(kForm, procedure, logText);
    if (!EncoderCurrent()) {
        Box(glimmercastText);
        return false;
    }
    if (giCommState == giCOMM_NOCOMM) {
        Box(noLinkText);
        return false;
    }
    return IsEncoderHardware();
}

controls::ToolbarButton& Button(int index) {
    return frmMDI().Toolbar1.Buttons(index);
}

void SendWithAck(const DeviceCommand& c, const QByteArray& data = {}) {
    SendMessageWaitforACK(BuildMessage(c, data), c.name());
}

// The film time-code jam: bit 6 of button 20's tag follows the button, and the mode byte goes
// to the unit; during capture without stopping the stream.
void ToggleTCJam(int pictureOn, int pictureOff) {
    MainWindowControls& w = frmMDI();
    controls::ToolbarButton& button = Button(MainWindowControls::kRunHoldButton);
    const bool capturing = Host().CaptureButtonPressed();
    if (!capturing) SendSelect();
    int mode = static_cast<int>(vb::Val(button.Tag())) & 0xFF;
    const bool on = button.Value() == controls::tbrPressed;
    // The tag keeps the mode byte as decimal text, and only bit 6 changes so that the others
    // survive: 19 becomes 83 when the button is pressed and 19 again when it is released.
    mode = on ? (mode | 0x40) : (mode & 0xBF);
    button.SetTag(QString::number(mode));
    button.SetImage(MainWindowControls::ImageList1(on ? pictureOn : pictureOff));
    w.mnuToolsJamOn.SetChecked(on);
    const QByteArray message = BuildMessage(kPresetFilmTCMode, QByteArray(1, char(mode)));
    if (capturing) {
        SendMessageNoACK(message, kPresetFilmTCMode.name());
        return;
    }
    SendMessageWaitforACK(message, kPresetFilmTCMode.name());
    SendBroadcasting();
}

void ShowFileTransfer(const QString& purpose, const QString& procedure) {
    // Upgrade and upload share one window, so the purpose is put in this tag before the window is
    // run.
    frmMDI().mnuToolsUpgrade.SetTag(purpose);
    RunWindowHook(gfnShowFileTransfer, QStringLiteral("frmFileTrsf"), kForm, procedure);
}

void ShowNetworkUpgrade() {
    RunWindowHook(gfnShowNetworkUpgrade, QStringLiteral("frmFTPtrsf"), kForm, QStringLiteral("mnuToolsUpgrade_Click"));
}

// The question whether a network-capable unit on a serial link is upgraded over the network.
int AskUpgradeWay() {
    const QString tip = Host().DeviceButtonTip(giCurrentDevice);
    const qsizetype at = tip.indexOf(QLatin1String(" on COM"));
    // For a tip such as "DERO6250Z on COM3" the position is 9 and the first 10 characters are
    // kept, space included. A tip without " on COM" gives an empty name.
    const QString unit = at < 0 ? QString() : tip.left(at + 1);
    const QString cr(QChar(13));
    const QString text =
        QStringLiteral("The ") + unit + QStringLiteral(" can be updated using FTP over an Ethernet connection") + cr +
        QStringLiteral("In order to perform FTP upgrades you must first set the IP addess in the ") + unit + cr +
        QStringLiteral("so that it is on the same subnet as the network adapter in this computer.") + cr + cr +
        QStringLiteral("Do you want to proceed with upgrading the ") + unit + QStringLiteral(" firmware using FTP.") +
        cr + cr + QStringLiteral("Press 'No' to proceed with upgrading the ") + unit +
        QStringLiteral(" firmware using the Serial Port.") + cr +
        QStringLiteral("Press 'cancel' to stop upgrading the ") + unit + QStringLiteral(" firmware.");
    return Host().MsgDialog(text, vbYesNoCancel | vbQuestion, QString());
}

} // namespace

// The index matters only for KeyKode and Ink, where 0 is the prefix and any other index the feet
// and frames. A value outside the enum gives 0.
int16_t EditFieldOf(CodeLabel label, int index) {
    switch (label) {
    case CodeLabel::VideoTC:
        return 1;
    case CodeLabel::U1:
        return 2;
    case CodeLabel::KeyKode:
        return index == 0 ? 3 : 4;
    case CodeLabel::AudioTC:
        return 5;
    case CodeLabel::U3:
        return 6;
    case CodeLabel::Ink:
        return index == 0 ? 7 : 8;
    }
    return 0;
}

void CodeLabelClick(CodeLabel label, int index) {
    // Set before the gate because the dialog opens on this field; it keeps the new value even when
    // the gate refuses.
    giEditField = EditFieldOf(label, index);
    SetCodesGate();
}

// The dialog needs both a link and gbLoadFilm, which is false while the Telecine is running. The
// link is tested first, so its box is the one shown when both fail.
void SetCodesGate() {
    if (giCommState == giCOMM_NOCOMM) {
        Box(kNotCommunicating);
        return;
    }
    if (gbLoadFilm) {
        RunWindowHook(gfnShowSetCodes, QStringLiteral("frmTimeCode"), kForm, QStringLiteral("SetCodesGate"));
        return;
    }
    Box(QStringLiteral("Time codes cannot be set while the Telecine is running"));
}

void mnuEditSetTimeCodes_Click() {
    MainWindowControls& w = frmMDI();
    const bool optionsEnabled = w.mnuToolsOptions.Enabled();
    // The wait for the Encoder lets events run, so the options command is disabled meanwhile. Its
    // earlier state is put back at the end, which keeps it disabled if it was so before.
    w.mnuToolsOptions.SetEnabled(false);
    RestoreNormalPointer();
    if (EncoderCurrent()) {
        SetCodesUnlessUnconfigured();
    } else if (!SwitchToEncoderAndWait()) {
        Box(kNotCommunicating);
    } else {
        // SetCodesGate refuses while this flag is false, so it is set after a switch. When the
        // Encoder was already current the flag is left alone and the gate may still refuse.
        gbLoadFilm = true;
        SetCodesUnlessUnconfigured();
    }
    w.mnuToolsOptions.SetEnabled(optionsEnabled);
}

void mnuToolsGrabKK_Click() {
    if (!MayGrab(QStringLiteral("mnuToolsGrabKK_Click()"), QStringLiteral("Grab KK"),
                 QStringLiteral("KeyKode Grab cannot be done while the Strovel is communicating to Glimmercast"),
                 QStringLiteral("KeyKode Grab Operation cannot be done when Strovel is not communicating with the "
                                "Encoder")))
        return;
    // Reached only after MayGrab agrees, so a refused grab sends nothing and leaves the unit's
    // state alone.
    SendSelect();
    PresetTimeCode(0xA8, 42, QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("FF"));
    PresetKeyKodeNumber(QStringLiteral("??00000"), QStringLiteral("0000"), QStringLiteral("00"));
    SendBroadcasting();
}

void mnuToolsGrabTC_Click() {
    if (!MayGrab(QStringLiteral("mnuToolsGrabTC_Click()"), QStringLiteral("Grab TC"),
                 QStringLiteral("Film Timecode Grab cannot be done while the Strovel is communicating to Glimmercast"),
                 QStringLiteral("Film Timecode Grab Operation cannot be done when Strovel is not communicating with "
                                "the Encoder")))
        return;
    SendSelect();
    // The same 0xA8 preset as in the KeyKode grab but with 43 in place of 42; a time code of zeros
    // then takes the place of the KeyKode number.
    PresetTimeCode(0xA8, 43, QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("FF"));
    PresetTimeCode(0xA7, 34, QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"));
    SendBroadcasting();
}

void mnuToolsLoadFilm_Click() {
    Host().LogDebug(kForm, QStringLiteral("mnuToolsLoadFilm_Click()"), QStringLiteral("Load Film"));
    // The result of the wait is not used; the link test that follows decides whether to go on.
    if (!EncoderCurrent()) SwitchToEncoderAndWait();
    if (giCommState == giCOMM_NOCOMM) {
        Box(QStringLiteral("Load Film Operation cannot be done when Strovel is not communicating with the Encoder"));
        return;
    }
    if (!gbLoadFilm) {
        Box(QStringLiteral("Load Film operation cannot be done while the Telecine is running"));
        return;
    }
    SendSelect();
    SendWithAck(kCenterBiphaseCount);
    SendWithAck(kPresetAbsoluteFrames, QByteArray(3, '\0'));
    SendBroadcasting();
    // The picture and the menu check change after the commands, so an exception from a send leaves
    // both as they were.
    Button(MainWindowControls::kLoadFilmButton).SetImage(MainWindowControls::ImageList1(23));
    frmMDI().mnuToolsLoadFilm.SetChecked(true);
}

// Expects the button to hold its new value already: pressed sends run, released sends hold. The
// jam commands use this same toolbar button.
void ToggleGeneratorRunHold() {
    SendSelect();
    SendWithAck(Button(MainWindowControls::kRunHoldButton).Value() == controls::tbrPressed ? kGeneratorTimeRun
                                                                                           : kGeneratorTimeHold);
    SendBroadcasting();
}

void ToggleArriTCJam() {
    ToggleTCJam(19, 18);
}

void ToggleMatrixTCJam() {
    ToggleTCJam(21, 20);
}

void mnuToolsJamOn_Click() {
    Host().LogDebug(kForm, QStringLiteral("mnuToolsJamOn_Click()"), QStringLiteral("Jam film TC"));
    controls::ToolbarButton& button = Button(MainWindowControls::kRunHoldButton);
    // XOR with 1 swaps 0 and 1 in place of a click, and must come first because the toggles read
    // the value. The ARRI flag wins when both are set; with neither, only the button changes.
    button.SetValue(button.Value() ^ 1);
    if (gbARRIReader)
        ToggleArriTCJam();
    else if (gbMatrixReader)
        ToggleMatrixTCJam();
}

// The button must already hold its new value: the picture, the menu check, the command and its
// data byte (1 for on, 0 for off) all follow from it.
void ToggleCharGenWindows() {
    controls::ToolbarButton& button = Button(MainWindowControls::kCharacterWindowsButton);
    const bool on = button.Value() == controls::tbrPressed;
    const DeviceCommand& c = on ? kCharGenWindowsOn : kCharGenWindowsOff;
    button.SetImage(MainWindowControls::ImageList1(on ? 14 : 15));
    frmMDI().mnuToolsCharOn.SetChecked(on);
    SendMessageNoACK(BuildMessage(c, QByteArray(1, on ? '\x01' : '\x00')), c.name());
}

void mnuToolsCharOn_Click() {
    controls::ToolbarButton& button = Button(MainWindowControls::kCharacterWindowsButton);
    button.SetValue(button.Value() ^ 1);
    ToggleCharGenWindows();
}

void mnuToolsUpgrade_Click() {
    const QString procedure = QStringLiteral("mnuToolsUpgrade_Click");
    Host().LogDebug(kForm, QStringLiteral("mnuToolsUpgrade_Click()"), QStringLiteral("Upgrade Firmware"));
    SendSelect();
    const int slot = giCurrentDevice;
    // A network slot whose link is not open falls through to the hardware test. There 0x6800
    // (DERO6250Z) and 0x4500 (VIRI6140DU) can go either way, so the operator is asked; other
    // hardware goes straight to file transfer. Each branch, cancel included, ends with
    // SendBroadcasting.
    if (gaCommType[slot] == kCommNetwork && gaNetLinkOpen[slot]) {
        ShowNetworkUpgrade();
    } else if (gaHardwareID[slot] != 0x6800 && gaHardwareID[slot] != 0x4500) {
        ShowFileTransfer(QStringLiteral("Upgrade"), procedure);
    } else {
        const int answer = AskUpgradeWay();
        if (answer == vbYes) {
            ShowNetworkUpgrade();
        } else if (answer == vbNo) {
            ShowFileTransfer(QStringLiteral("Upgrade"), procedure);
        } else {
            SendBroadcasting();
            return;
        }
    }
    SendBroadcasting();
}

// Uses the file transfer window whatever the link type; the network window is not offered here.
void mnuToolsUpLoad_Click() {
    SendSelect();
    ShowFileTransfer(QStringLiteral("Upload"), QStringLiteral("mnuToolsUpLoad_Click"));
    SendBroadcasting();
}

} // namespace strovel
