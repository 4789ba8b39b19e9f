// The options save: every option stored in a fixed order, the units reconnected one after the
// other and their system parameters sent again, with the window's progress display meanwhile.

#include "configuration/config_download.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_host.h"
#include "devicelink/link_init.h"
#include "devicelink/link_state.h"
#include "devicelink/port_scan.h"
#include "devices/frmoptions.h"
#include "devices/parameter_routing.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "livestatus/relays.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/startup.h"
#include "shell/time_bar.h"

namespace strovel {

namespace {

const QString kStandard = QStringLiteral("Standard Definition");
const QString kHigh = QStringLiteral("High Definition");
const QString kCommunications = QStringLiteral("Communications");
// Index of the event log in gaFormOpen.
constexpr int kEventLogForm = 1;

// Every step of the save runs on its own: a failure is reported and the next step runs.
template <class F> void SaveStep(F&& step) {
    // Only exceptions derived from std::exception are caught. What a step did before it threw
    // stays done, so later steps must cope with a half-finished one.
    try {
        step();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error Saving Options"), QString(), QString(), QString(), e);
    }
}

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool Ticked(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}

bool IsOneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The [System Parameters] rows a unit takes by its hardware ID; empty: none.
QString SystemParameterSelection(int16_t hardwareId) {
    // An empty statement makes ResendSystemParameters return zero counts without opening a
    // recordset.
    if (hardwareId == 4096) return QString();
    // The first matching group decides. ID 1024 gets every class but 15 and 28, ID 512 every class
    // but 1, 5, 25 and 29, and an ID in no list loses only class 25.
    if (IsOneOf(hardwareId, {256, 1024, 1280, 0x4100}))
        return QStringLiteral("SELECT * FROM [System Parameters] WHERE [Class] <> 15 and [Class] <> 28 ORDER BY "
                              "Class, Parameter");
    if (IsOneOf(hardwareId, {512, 517, 2048, 2560, 8192, 8197, 0x6800}))
        return QStringLiteral("SELECT * FROM [System Parameters] WHERE [Class] <> 1 and [Class] <> 5 and [Class] <> "
                              "25 and [Class] <> 29 ORDER BY Class, Parameter");
    return QStringLiteral("SELECT * FROM [System Parameters] WHERE [Class] <> 25 ORDER BY Class, Parameter");
}

QString UnitWord(int slot) {
    return slot == 0 ? QStringLiteral("Encoder") : QStringLiteral("Glimmercast");
}

// The unit named in the connection messages: the Glimmercast's button when it is down.
QString PressedDeviceTip() {
    // With neither button down the encoder's tip is used.
    MainWindowControls& w = frmMDI();
    const int slot = w.btnDevices(1).Value() == controls::vbChecked ? 1 : 0;
    return w.btnDevices(slot).ToolTipText();
}

void ShowConnectionError(int slot) {
    const QString lf = QStringLiteral("\n");
    const QString start = QStringLiteral("Strovel can not connect to the ") + PressedDeviceTip() + QStringLiteral(".") +
                          lf + lf;
    // Every communications type other than serial gets the network wording.
    if (gaCommType[slot] == kCommSerial)
        MsgDialog(start + QStringLiteral("Please check that the device is activated and that you ") + lf +
                      QStringLiteral("have it connected to the correct COM port"),
                  vbCritical, QStringLiteral("Comm Port Error"));
    else
        MsgDialog(start + QStringLiteral("Please check that the device is activated, that you ") + lf +
                      QStringLiteral("have it connected to the network, and that it is enabled ") + lf +
                      QStringLiteral("for network communications to Strovel"),
                  vbCritical, QStringLiteral("Network Error"));
}

} // namespace

// The three buttons are hidden for as long as the bar shows, and StopProgress brings them back. A
// second call while the bar is visible simply starts a new range, which ResendSystemParameters
// relies on for each unit.
void frmOptions::InitProgress(int maximum, int minimum, const QString& status) {
    btnOK.SetVisible(false);
    btnCancel.SetVisible(false);
    btnApply.SetVisible(false);
    lblStatus.SetCaption(status);
    // The minimum is lowered first so that the new maximum cannot fall below a minimum left from
    // an earlier range. The requested minimum follows once the maximum is in place.
    prgProgress.SetMin(std::min(minimum, maximum));
    prgProgress.SetMax(maximum);
    prgProgress.SetMin(minimum);
    prgProgress.SetValue(minimum);
    prgProgress.SetVisible(true);
    lblStatus.SetVisible(true);
}

// An empty status keeps the caption that is showing.
void frmOptions::IncProgress(const QString& status) {
    if (!status.isEmpty()) lblStatus.SetCaption(status);
    // A range of 0 to 10 takes ten steps; an eleventh leaves the bar full and brings up a message
    // box. Whoever adds a step to the save must therefore check the range given to InitProgress.
    if (prgProgress.Max() > prgProgress.Value())
        prgProgress.SetValue(prgProgress.Value() + 1);
    else
        MsgDialog(QStringLiteral("Exceeded Maximum Progress Value"), vbOKOnly);
}

// SaveOptions calls this on its failed path too, since otherwise the window would keep its buttons
// hidden.
void frmOptions::StopProgress() {
    prgProgress.SetValue(prgProgress.Max());
    prgProgress.SetVisible(false);
    lblStatus.SetVisible(false);
    btnApply.SetVisible(true);
    btnCancel.SetVisible(true);
    btnOK.SetVisible(true);
}

// Finds the active unit of each kind for the chosen resolution and leaves its Devices row ID in
// the button's tag, where ReconnectDevices picks it up. SaveOptions sets both tags to 0
// beforehand, so a kind without a matching row is written to the ini file as 0.
void frmOptions::RecordActiveDevices(bool highDefinition) {
    MainWindowControls& w = frmMDI();
    dao::Recordset rows = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenTable);
    // A later row of a kind replaces an earlier one; the walk ends with the table.
    for (; !rows.Eof(); rows.MoveNext()) {
        const QVariant active = rows["Active"];
        // A null Active field counts as inactive.
        if (active.isNull() || !active.toBool()) continue;
        const auto model = static_cast<int16_t>(rows["Device"].toInt());
        if (highDefinition ? !IsHighDefinitionModel(model) : !IsStandardDefinitionModel(model)) continue;
        // Models that are neither encoder nor Glimmercast get -1 and are passed over, which also
        // keeps the array index below valid.
        const int slot = IsEncoderModel(model) ? 0 : IsGlimmercastModel(model) ? 1 : -1;
        if (slot < 0) continue;
        w.btnDevices(slot).SetTag(QString::number(rows["ID"].toInt()));
        // The link type is taken from the same row as the ID, so both describe one unit. Without a
        // matching row it keeps its old value, which ReconnectDevices does not read because the
        // tag is 0.
        gaCommType[size_t(slot)] = static_cast<int16_t>(rows["CommType"].toInt());
    }
    rows.Close();
    WriteIni(kCommunications, highDefinition ? QStringLiteral("HDEncoder") : QStringLiteral("SDEncoder"),
             w.btnDevices(0).Tag(), gsIniFile);
    WriteIni(kCommunications, highDefinition ? QStringLiteral("HDGlimmercast") : QStringLiteral("SDGlimmercast"),
             w.btnDevices(1).Tag(), gsIniFile);
}

// Returns true only if every unit found was reconnected and no shortfall of parameters was noted.
// False can therefore also mean that the options were stored but some parameters were not
// acknowledged.
bool frmOptions::SaveOptions() {
    MainWindowControls& w = frmMDI();
    SaveStep([&] { InitProgress(10, 0, QStringLiteral("Saving Options ...        ")); });
    SaveStep([&] {
        // Serial ports and network sockets are closed before the port scan and the reconnection
        // below. Clearing the open flag makes SlotPortArgument return 0 for a network unit until
        // its link is open again.
        SerialPort* comm = Host().Comm1();
        if (comm && comm->portOpen()) comm->setPortOpen(false);
        if (w.DLOComm.portOpen()) w.DLOComm.setPortOpen(false);
        for (int slot = 0; slot < kDeviceSlots; ++slot) {
            if (!gaNetLinkOpen[size_t(slot)]) continue;
            if (UdpSocket* socket = Host().UdpDevice(slot)) socket->close();
            gaNetLinkOpen[size_t(slot)] = false;
        }
    });
    QList<int> ports;
    SaveStep([&] { ports = ListAvailableComPorts(); });
    // The recordset outlives the single steps: the edit begun in the next one stays pending while
    // the resolution is added, and a later step writes the row with Update.
    dao::Recordset general;
    SaveStep([&] {
        general = gdbUser.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
        general.Edit();
        general.SetField(QStringLiteral("Facility Name"), txtFacilityName.Text());
        general.SetField(QStringLiteral("Display Brightness"), txtBrightness.Text());
        general.SetField(QStringLiteral("Horizontal Character Size"), txtHorizontalSize.Text());
        // The stored value is inverted: a ticked box is saved as 0, a clear one as 1.
        general.SetField(QStringLiteral("AutoVideoStd"), Ticked(chkAutoVideoStd) ? 0 : 1);
    });
    SaveStep([&] {
        // A tag of 0 means no unit. If the resolution text is neither of the two known ones,
        // RecordActiveDevices does not run, both tags stay 0 and ReconnectDevices has nothing to
        // connect.
        w.btnDevices(0).SetTag(QStringLiteral("0"));
        w.btnDevices(1).SetTag(QStringLiteral("0"));
    });
    SaveStep([&] {
        IncProgress(QStringLiteral("Checking Device Resolution ..."));
        DeactivateUnsupportedDevices();
    });
    // The text is read once, so the stored row, the device search and the resolution in use all
    // follow the same choice.
    const QString resolution = cmbResolution.Text();
    const bool known = resolution == kStandard || resolution == kHigh;
    const bool hd = resolution == kHigh;
    SaveStep([&] {
        if (known) general.SetField(QStringLiteral("Resolution"), hd ? 1 : 0);
    });
    SaveStep([&] {
        if (known) RecordActiveDevices(hd);
    });
    // The resolution in use changes only together with the stored one: the device check reads the
    // stored row when it sets the unit's video standard.
    SaveStep([&] {
        general.Update();
        general.Close();
        if (!known) return;
        gbHDResolution = hd;
        w.panRes.SetText(hd ? QStringLiteral("HD") : QStringLiteral("SD"));
    });
    // The result starts as false, so an exception inside ReconnectDevices counts as a failed
    // connection. The resend flag is cleared so that a shortfall from an earlier save does not
    // affect this one.
    bool reconnected = false;
    mbResendIncomplete = false;
    SaveStep([&] { reconnected = ReconnectDevices(ports); });
    // By now the General row and the unit entries in the ini file have been written. The display
    // and warning options below are not taken over on this path.
    if (!reconnected) {
        SaveStep([&] { StopProgress(); });
        return false;
    }
    SaveStep([] { InitializeDLOComm(); });
    SaveStep([] { InitializeTCSComm(); });
    SaveStep([&] {
        // The globals are set first because the ini entries, the time bar and the event log below
        // are all filled from them. The boxes run video, KeyKode, audio, ink, and only these first
        // four carry a colour.
        gbDisplayVideoTC = Ticked(chkDisplay(0));
        gbDisplayKeyKode = Ticked(chkDisplay(1));
        gbDisplayAudioTC = Ticked(chkDisplay(2));
        gbDisplayInk = Ticked(chkDisplay(3));
        gbDisplayVideoUserBits = Ticked(chkDisplay(4));
        gbDisplayAudioUserBits = Ticked(chkDisplay(5));
        gbDisplayLeftJustify = Ticked(chkLeftJustify);
        glColorVideoTC = static_cast<int32_t>(chkDisplay(0).ForeColor());
        glColorKeyKode = static_cast<int32_t>(chkDisplay(1).ForeColor());
        glColorAudioTC = static_cast<int32_t>(chkDisplay(2).ForeColor());
        glColorInk = static_cast<int32_t>(chkDisplay(3).ForeColor());
    });
    SaveStep([&] {
        const QString desktop = QStringLiteral("Desktop");
        gbNoAudioWarnings = Ticked(chkNoAudioWarnings);
        // Warning and display switches go to the user's ini file, while the communications entries
        // go to the program's.
        WriteIni(desktop, QStringLiteral("NoAudioWarnings"), TrueFalse(gbNoAudioWarnings), gsUserIniFile);
        gbNoAFrameWarnings = Ticked(chkNoAFrameWarnings);
        WriteIni(desktop, QStringLiteral("NoAFrameWarnings"), TrueFalse(gbNoAFrameWarnings), gsUserIniFile);
        gbShowWarnings = Ticked(chkShowWarnings);
        WriteIni(desktop, QStringLiteral("ShowWarnings"), TrueFalse(gbShowWarnings), gsUserIniFile);
    });
    SaveStep([&] {
        IncProgress(QStringLiteral("Saving Display Options ..."));
        const QString display = QStringLiteral("DisplayOptions");
        const std::pair<const char*, bool> switches[] = {
            {"DisplayVideoTC", gbDisplayVideoTC},         {"DisplayAudioTC", gbDisplayAudioTC},
            {"DisplayKeyKode", gbDisplayKeyKode},         {"DisplayInk", gbDisplayInk},
            {"DisplayVideoUserBits", gbDisplayVideoUserBits}, {"DisplayAudioUserBits", gbDisplayAudioUserBits},
            {"DisplayLeftJustify", gbDisplayLeftJustify}};
        for (const auto& [key, on] : switches)
            WriteIni(display, QString::fromLatin1(key), TrueFalse(on), gsUserIniFile);
        const std::pair<const char*, int32_t> colours[] = {{"ColorVideoTC", glColorVideoTC},
                                                           {"ColorAudioTC", glColorAudioTC},
                                                           {"ColorKeyKode", glColorKeyKode},
                                                           {"ColorInk", glColorInk}};
        for (const auto& [key, colour] : colours)
            WriteIni(display, QString::fromLatin1(key), QString::number(colour), gsUserIniFile);
    });
    // Must follow the step that sets the display globals, or the bar would be rebuilt from the old
    // choices.
    SaveStep([] { RebuildTimeBar(); });
    SaveStep([] {
        frmEvents* log = EventLogWindow();
        // An event log that is not open is left alone; both the open flag and the window pointer
        // have to agree before its labels are touched.
        if (!gaFormOpen[kEventLogForm] || !log) return;
        log->SetEventColumnColors();
        log->lblVideoTC.SetForeColor(static_cast<controls::OleColor>(glColorVideoTC));
        log->lblAudioTC.SetForeColor(static_cast<controls::OleColor>(glColorAudioTC));
        log->lblKeyKode.SetForeColor(static_cast<controls::OleColor>(glColorKeyKode));
        log->lblInk.SetForeColor(static_cast<controls::OleColor>(glColorInk));
    });
    SaveStep([&] {
        IncProgress(QStringLiteral("Options Saved"));
        StopProgress();
    });
    // A unit that missed parameters has been named; Apply stays on to send them again.
    return !mbResendIncomplete;
}

// Works through the slots in order and gives up at the first unit that cannot be connected or
// checked, so later units are not tried. Unacknowledged parameters do not stop it: they are
// collected, shown in one box at the end, and the result is still true.
bool frmOptions::ReconnectDevices(const QList<int>& availablePorts) {
    MainWindowControls& w = frmMDI();
    QStringList shortOfParameters;
    for (int slot = 0; slot < kDeviceSlots; ++slot) {
        const auto id = static_cast<int32_t>(vb::Val(w.btnDevices(slot).Tag()));
        if (id == 0) continue;
        // The serial port may still be open from the unit before, so it is closed ahead of each
        // connection.
        SaveStep([] {
            SerialPort* comm = Host().Comm1();
            if (comm && comm->portOpen()) comm->setPortOpen(false);
        });
        SaveStep([&] { IncProgress(QStringLiteral("Connecting to ") + UnitWord(slot) + QStringLiteral(" ...")); });
        // The device ID is set here, and written to the ini file below, before InitializeComm is
        // called for this unit.
        giDeviceID = id;
        SaveStep([&] {
            if (gaCommType[size_t(slot)] != kCommSerial) return;
            // A port that the scan did not find only brings up a message; the connection is still
            // tried and decides the outcome.
            const QString port = FindString(gdbUser, QStringLiteral("Devices"), QStringLiteral("id"),
                                            QStringLiteral("Com Port"), static_cast<int16_t>(id));
            // The port is looked for among the numbers the scan found, so COM12 never passes for
            // COM1 or COM2.
            if (!port.isEmpty() && !availablePorts.contains(static_cast<int>(vb::Val(port))))
                MsgDialog(QStringLiteral("Comm port COM ") + port + QStringLiteral(" is not currently available."),
                          vbCritical, QStringLiteral("Comm Port Error"));
        });
        SaveStep([&] { WriteIni(kCommunications, QStringLiteral("Device"), QString::number(id), gsIniFile); });
        gbReportCommErrors = true;
        if (!InitializeComm()) {
            ShowConnectionError(slot);
            return false;
        }
        // This state ends the save without a message of its own, although InitializeComm reported
        // success.
        if (giCommState == giCOMM_LOCAL_FROM_SELECT) return false;
        gbReportNoResponse = true;
        SaveStep([&] {
            IncProgress(QStringLiteral("Changing ") + UnitWord(slot) + QStringLiteral(" Resolution ..."));
        });
        if (!CheckCommDevice()) return false;
        // The version check is an optional hook and is skipped while none is installed.
        SaveStep([] {
            if (gCheckFirmwareVersions) gCheckFirmwareVersions();
        });
        // This hardware takes no system parameters, but it has been connected and checked like the
        // others by this point.
        if (gaHardwareID[size_t(slot)] == 4096) continue;
        ResendCount count;
        SaveStep([&] { count = ResendSystemParameters(slot, SlotPortArgument(slot)); });
        // With 50 sent and 48 acknowledged, the unit is listed as "48 of 50 parameters
        // acknowledged."
        if (count.acknowledged < count.sent)
            shortOfParameters << QStringLiteral("%1: %2 of %3 parameters acknowledged.")
                                     .arg(w.btnDevices(slot).ToolTipText())
                                     .arg(count.acknowledged)
                                     .arg(count.sent);
    }
    if (!shortOfParameters.isEmpty()) {
        // SaveOptions reads this flag at its end and returns false, even though this method
        // returns true.
        mbResendIncomplete = true;
        SaveStep([&] {
            MsgDialog(QStringLiteral("These units did not acknowledge all of their parameters:\n\n") +
                          shortOfParameters.join(QLatin1Char('\n')) +
                          QStringLiteral("\n\nApply sends the parameters again."),
                      vbExclamation, QStringLiteral("Parameters Not Sent"));
        });
    }
    return true;
}

// Sends the rows chosen for the unit's hardware ID one at a time and counts what was sent and
// acknowledged. A row that throws is reported by SaveStep and the next one follows; it is not
// counted if it threw before the counters.
frmOptions::ResendCount frmOptions::ResendSystemParameters(int slot, int portArgument) {
    ResendCount count;
    const int16_t hardwareId = gaHardwareID[size_t(slot)];
    const QString sql = SystemParameterSelection(hardwareId);
    if (sql.isEmpty()) return count;
    dao::Recordset rows = gdbUser.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    long rowCount = 0;
    // A DAO snapshot knows its full row count only after the last row has been visited, hence the
    // trip to the end and back. An empty result has no last row to move to, so it is left out.
    if (!rows.Eof()) {
        rows.MoveLast();
        rowCount = rows.RecordCount();
        rows.MoveFirst();
    }
    // The five spare steps cover what follows the last row. If the second unit takes no
    // parameters, it still uses two steps for connecting and changing resolution, and SaveOptions
    // uses two more, four in all.
    SaveStep([&] { InitProgress(int(rowCount) + 5, 0, QStringLiteral("Sending Parameters ...")); });
    // Each row is handed this original wait, so a change made for one row does not build up over
    // the next.
    const int16_t saved = giAckTimeout;
    for (; !rows.Eof(); rows.MoveNext()) {
        SaveStep([&] {
            const ParameterRow row = ReadParameterRow(rows);
            // The query for these IDs lets class 25 through, so its parameter 32 is dropped here.
            // ID 0x4100 shares the query but still gets the row. A dropped row neither counts as
            // sent nor moves the bar.
            if (IsOneOf(hardwareId, {256, 1024, 1280}) && row.classNumber == 25 && row.parameter == 32) return;
            const QByteArray value = ParameterValueBytes(row.value);
            // The cast keeps high bytes positive: a stored 0xFF is sent as 255 and not as -1.
            auto byte = [&value](int i) { return static_cast<uint8_t>(value[i]); };
            const QString name = QStringLiteral("Preset System Parameter ") + QString::number(row.classNumber) +
                                 QStringLiteral("-") + QString::number(row.parameter);
            bool acknowledged = false;
            SendParameterRow(row, saved, hardwareId, [&] {
                // Only this unit's position gets the port argument; the other gets 0, which
                // SendParameter passes over. The length of 6 covers the parameter, the class and
                // the four value bytes, in that order.
                acknowledged = SendParameter(slot == 0 ? portArgument : 0, slot == 1 ? portArgument : 0, 15, 0, 0xC0, name, 6,
                              static_cast<uint8_t>(row.parameter), static_cast<uint8_t>(row.classNumber), byte(0),
                              byte(1), byte(2), byte(3));
            });
            ++count.sent;
            if (acknowledged) ++count.acknowledged;
            IncProgress(QStringLiteral("Sending ") + UnitWord(slot) + QStringLiteral(" Parameters ..."));
        });
    }
    // Reached even after failed rows, because their exceptions end in SaveStep.
    giAckTimeout = saved;
    rows.Close();
    return count;
}

} // namespace strovel
