/*
 * Carries a change of the current unit from a click on a device button to a working link. The
 * click handler stores the new device ID and slot, reopens the link and lets CheckCommDevice
 * compare the hardware code in giDeviceCode with the one configured for the slot. On a match the
 * video standard is sensed, a separate function chooses what to send back, and the
 * character-window button is brought in line. These steps share the link globals, chiefly
 * giCurrentDevice, giCommState and giAckTimeout, so their order matters.
 */
#include "devicelink/device_selection.h"

#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/device_models.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_init.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "devicelink/query_sender.h"
#include "devicelink/raster_limits.h"
#include "foundation/formsopen.h"
#include "platform/dao/dao.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"

namespace strovel {

namespace {

const QString kMain = QStringLiteral("Main");

QString StandardText(int n) {
    return vb::Str(static_cast<double>(n));
}

// 26624 and 17664 are the DERO6250Z and the VIRI6140DU, the two network-capable models.
QString HelpCaption() {
    const int32_t id = gaHardwareID[giCurrentDevice];
    return id == 26624 || id == 17664 ? QStringLiteral("Status VCG") : QStringLiteral("Help Msg");
}

void RetitleStatusWindow(const QString& title) {
    if (gaFormOpen[kFormStatus] && gfnRetitleStatusWindow) gfnRetitleStatusWindow(title, HelpCaption());
}

// The first row's field of a user database table; nothing when it cannot be read.
QVariant FirstRowField(dao::Database& db, const QString& table, const QString& field) {
    try {
        dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenSnapshot);
        QVariant value;
        if (!rs.Eof()) value = rs[field];
        rs.Close();
        return value;
    } catch (const std::exception&) {
        // A failed read gives the same null value as an empty table, so SenseVideoStandard takes
        // false for either setting in both cases.
        return {};
    }
}

ProjectVideo ReadProjectVideo() {
    ProjectVideo project;
    if (gsProjectFile.isEmpty()) return project;
    // Set before the read: a project whose Configuration table has no row still counts as open,
    // and its empty mode makes ChooseVideoStandard fall through to 4 or 6.
    project.open = true;
    dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("Configuration"), dao::dbOpenSnapshot);
    if (!rs.Eof()) {
        project.inputType = rs[QStringLiteral("Input Video Type")].toString();
        project.outputType = rs[QStringLiteral("Output Video Type")].toString();
        project.videoMode = rs[QStringLiteral("Video Mode")].toString();
    }
    rs.Close();
    return project;
}

void NoConnectionBox(int index) {
    const QString description = Host().DeviceButtonTip(index);
    if (gaCommType[index] == kCommNetwork) {
        Host().MsgDialog(QStringLiteral("Strovel can not connect to the ") + description +
                             QStringLiteral(".\n\nPlease check that the device is activated, that you \n"
                                            "have it connected to the network, and that it is enabled \n"
                                            "for network communications to Strovel"),
                         vbCritical, QStringLiteral("Network Error"));
    } else {
        Host().MsgDialog(QStringLiteral("Strovel can not connect to the ") + description +
                             QStringLiteral(".\n\nPlease check that the device is activated and that you \n"
                                            "have it connected to the correct COM port"),
                         vbCritical, QStringLiteral("Comm Port Error"));
    }
}

} // namespace

// Multiplies in 32 bits before clamping, so the product cannot wrap: 500 gives 10000, while 2000
// gives 40000 and is held to 32767. A negative timeout becomes 0.
int16_t LongerAckTimeout(int16_t timeout) {
    return static_cast<int16_t>(std::clamp(20 * static_cast<int32_t>(timeout), 0, 32767));
}

// Works from its arguments alone. In high definition a sensed 3, 4, 5 or 8 needs no change; in
// standard definition only a sensed 3, 4 or 5 leads to one. The new standard comes from the open
// project's mode or, without a project, from the sensed number.
VideoStandardChoice ChooseVideoStandard(int sensed, bool highDefinition, const ProjectVideo& project, int slot,
                                        int32_t hardwareId) {
    VideoStandardChoice c;
    if (highDefinition) {
        if (sensed == 3 || sensed == 4 || sensed == 5 || sensed == 8) return c;
        int input;
        int output;
        if (project.open) {
            const QString mode = project.videoMode;
            input = mode == QLatin1String("1080p/24")   ? 3
                    : mode == QLatin1String("1080i/50") ? 5
                    : mode == QLatin1String("720p/60")  ? 8
                                                        : 4;
            output = 0;
            c.inputType = project.inputType;
            c.outputType = project.outputType;
        } else {
            // A sensed 2 on slot 0 gives 5 for both input and output; on slot 1 the input is 5 but
            // the output stays 2.
            input = sensed == 1 || sensed == 6 ? 4 : 5;
            c.inputType = QStringLiteral("HDSDI 4:2:2");
            c.outputType = slot == 0 ? QStringLiteral("HDSDI 4:2:2") : QStringLiteral("SDI 4:2:2");
            output = slot == 0 ? input : sensed;
        }
        c.standardsGiven = true;
        c.inputStandard = StandardText(input);
        c.outputStandard = StandardText(output);
        c.longerAck = true;
        return c;
    }
    if (sensed != 3 && sensed != 4 && sensed != 5) return c;
    int standard;
    if (project.open) {
        const QString mode = project.videoMode;
        standard = mode == QLatin1String("NTSC")      ? 1
                   : mode == QLatin1String("PAL")     ? 2
                   : mode == QLatin1String("625i/50") ? 7
                                                      : 6;
        c.inputType = c.outputType = project.inputType;
    } else {
        standard = sensed == 5 ? 7 : 6;
        c.inputType = c.outputType = QStringLiteral("SDI 4:2:2");
    }
    c.standardsGiven = true;
    c.inputStandard = c.outputStandard = StandardText(standard);
    c.longerAck = hardwareId != 4096;
    return c;
}

// Once the unit has replied, SetVideoStandard is called in either case: with four empty texts when
// nothing needs changing, otherwise with the chosen standards and types. Without a reply nothing
// more is sent.
void SenseVideoStandard() {
    const QByteArray reply = SendMessageWaitForReply(BuildMessage(kSenseVideoStandard), kSenseVideoStandard.name());
    if (reply.isEmpty()) {
        Host().MsgDialog(QStringLiteral("Error Detecting Video Standard"), vbCritical, QStringLiteral("Comm Error"));
        return;
    }
    // The number is taken from the low six bits: a reply byte of 0x45 gives 5.
    const int sensed = static_cast<uint8_t>(reply[0]) & 0x3F;
    FollowSensedStandard(giCurrentDevice, sensed);
    const QVariant autoStandard = FirstRowField(gdbUser, QStringLiteral("General"), QStringLiteral("AutoVideoStd"));
    // True only for a stored 0; a null or unreadable setting gives false.
    const bool flag = !autoStandard.isNull() && autoStandard.toInt() == 0;
    const QVariant resolution = FirstRowField(gdbUser, QStringLiteral("General"), QStringLiteral("Resolution"));
    const bool highDefinition = !resolution.isNull() && resolution.toInt() == 1;
    const int slot = giCurrentDevice;
    const VideoStandardChoice c =
        ChooseVideoStandard(sensed, highDefinition, ReadProjectVideo(), slot, gaHardwareID[slot]);
    if (!c.standardsGiven) {
        SetVideoStandard(slot, flag, QString(), QString(), QString(), QString());
        return;
    }
    // The timeout is a shared global, so the longer wait must end with this call. It is put back
    // on the normal path and before an exception is passed on; otherwise later commands would keep
    // the long wait.
    const int16_t saved = giAckTimeout;
    if (c.longerAck) giAckTimeout = LongerAckTimeout(saved);
    try {
        SetVideoStandard(slot, flag, c.inputStandard, c.inputType, c.outputStandard, c.outputType);
    } catch (...) {
        giAckTimeout = saved;
        throw;
    }
    giAckTimeout = saved;
}

void SenseCharOnOff() {
    if (giCommState != giCOMM_SELECT) return;
    controls::ToolbarButton& button = frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton);
    try {
        const QByteArray reply = SendMessageWaitForReply(BuildMessage(kSenseCharOnOff), kSenseCharOnOff.name());
        // An empty reply becomes -1 and so fails the next test like any byte other than 0 or 1;
        // the button's value then stays as it was.
        const int value = reply.isEmpty() ? -1 : static_cast<uint8_t>(reply[0]);
        if (value != 0 && value != 1) throw StrovelError(380, QStringLiteral("Invalid property value"), kMain);
        button.SetValue(value == 1 ? controls::tbrPressed : controls::tbrUnpressed);
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error Sensing Char On/Off Status"), QString(), kMain,
                           QStringLiteral("SenseCharOnOff"), e);
    }
    button.SetImage(MainWindowControls::ImageList1(button.Value() == controls::tbrPressed ? 14 : 15));
}

// A link in any other state is not judged: the window gets the slot's general title and the state
// is left alone. Only a wrong hardware code drops the link to giCOMM_NOCOMM.
bool CheckCommDevice() {
    const int slot = giCurrentDevice;
    if (giCommState != giCOMM_SELECT && giCommState != giCOMM_LOCAL_FROM_SELECT) {
        RetitleStatusWindow(slot == 0 ? QStringLiteral("Encoder Status") : QStringLiteral("Glimmercast Status"));
        return false;
    }
    if (giDeviceCode == gaHardwareID[slot]) {
        SenseVideoStandard();
        RetitleStatusWindow(Host().DeviceButtonTip(slot) + QStringLiteral(" Status"));
        return true;
    }
    // btnDevices_Click sets the flag before it opens the link. After the first box a repeated
    // check stays silent, yet still drops the link below.
    if (gbReportNoResponse) {
        Host().MsgDialog(QStringLiteral("Strovel appears to be communicating with another device ") +
                             ModelNameOfHardwareId(gaHardwareID[slot]) + QStringLiteral(".\r\nThe device selected ") +
                             ModelNameOfHardwareId(giDeviceCode) +
                             QStringLiteral(" is not responding.\nMake sure that it is connected properly"),
                         vbExclamation, QStringLiteral("Communications"));
        gbReportNoResponse = false;
    }
    Host().NewCommState(giCOMM_NOCOMM);
    return false;
}

void btnDevices_Click(int index) {
    MainWindowControls& w = frmMDI();
    if (w.m_bInitDevices) return;
    controls::CheckBox& button = w.btnDevices(index);
    // The tag holds the device ID of the slot; empty or "0" means there is no device to select.
    const QString tag = button.Tag();
    if (tag.isEmpty() || tag == QLatin1String("0")) return;
    controls::CheckBox& other = w.btnDevices(index == 0 ? 1 : 0);
    // One button always stays pressed.
    if (button.Value() == 0) {
        if (other.Value() == 0 && button.Enabled()) button.SetValue(1);
        return;
    }
    // A press for the device that is already current ends here, so it does not restart the link.
    if (static_cast<int32_t>(vb::Val(tag)) == giDeviceID) return;
    // Should this release raise the other button's click, that call finds this button pressed and
    // simply returns.
    other.SetValue(0);
    giDeviceID = static_cast<int32_t>(vb::Val(tag));
    // Called while giCurrentDevice still names the old slot and before the port is closed.
    SendSelect();
    giCurrentDevice = static_cast<int16_t>(index);
    if (SerialPort* port = Host().Comm1(); port && port->portOpen()) port->setPortOpen(false);
    Host().WriteProgramIni(QStringLiteral("Communications"), QStringLiteral("Device"), QString::number(giDeviceID));
    gbReportNoResponse = true;
    if (InitializeComm()) {
        if (CheckCommDevice()) {
            w.EnableProjectMenus(!gsProjectFile.isEmpty());
            // Acts in the Select state only, so it is called before SendBroadcasting.
            SenseCharOnOff();
            SendBroadcasting();
        }
        return;
    }
    if (giCommState == giCOMM_LOCAL_FROM_SELECT || giCommState == giCOMM_LOCAL) return;
    if (gbShowWarnings) NoConnectionBox(index);
    RunWindowHook(gOptionsWindow.show, QStringLiteral("frmOptions"), QStringLiteral("frmMDI"),
                  QStringLiteral("btnDevices_Click"));
}

bool ChangeCurrentDevice(const QString& purpose) {
    const int target = giCurrentDevice == 1 ? 0 : 1;
    const QString name = target == 0 ? QStringLiteral("Encoder") : QStringLiteral("Glimmercast");
    try {
        if (gbShowWarnings && gbShowChangeDeviceWarnings) {
            const int answer = Host().MsgDialog(name + QStringLiteral(" communications must be enabled before ") +
                                                    purpose + QStringLiteral(".\r\n\r\nDo you want to activate the ") +
                                                    name + QStringLiteral(" communications now?"),
                                                180, QStringLiteral("Communications"));
            // The low seven bits of the answer are the button and 128 is the mark to stop asking.
            // 134 is 128 + 6 (vbYes) and switches; 135 is 128 + 7 (vbNo) and returns false, but
            // later calls skip the question and switch at once.
            if (answer & 128) gbShowChangeDeviceWarnings = false;
            if ((answer & 0x7F) != vbYes) return false;
        }
        // The switch itself is the work of the button's click handler. True means that the press
        // raised no exception; the link state is not tested here.
        frmMDI().btnDevices(target).SetValue(1);
        return true;
    } catch (const std::exception& e) {
        Host().ReportError(QStringLiteral("Error changing current device to ") + frmMDI().btnDevices(target).Tag(),
                           QString(), kMain, QStringLiteral("ChangeCurrentDevice"), e);
        return false;
    }
}

} // namespace strovel
