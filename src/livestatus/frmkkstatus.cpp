/*
 * Shows the KeyKode reader's settings and sends the operator's changes to the unit. ShowPacket
 * writes the unit's packets into the controls, while the handlers of BindSenders carry changes the
 * other way through SendParameter. Two flags steer this: bSendKKData lets commands out only
 * between load and unload, and syncingUpDown_ keeps a number taken from the box from being sent
 * back. Each send stops a running broadcast stream and starts it again.
 */
#include "livestatus/frmkkstatus.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/commtrace.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "shell/main_window_controls.h"

namespace strovel {

using namespace controls;

namespace {

using P = BroadcastPacket;

// The order of the items matters: ShowPacket selects an item by the position in the packet, and
// the senders send that same position as the value. "Hunt" as the fourth mode is 3.
void Fill(ComboBox& combo, std::initializer_list<const char*> items) {
    combo.SetStyle(vbComboDropdownList);
    for (const char* item : items)
        combo.AddItem(QLatin1String(item));
}

// A 16-bit value of two bytes, high first; none when the first byte says "no value" (255) or
// the value does not fit a signed 16-bit number.
std::optional<int> Intensity(const BroadcastPacket& packet, int offset) {
    const int high = packet.at(offset);
    // The bytes 3 and 231 give 3 * 256 + 231 = 999; the largest value that passes is 32767.
    if (high == 255 || high >= 128) return std::nullopt;
    return high * 256 + packet.at(offset + 1);
}

} // namespace

frmKKStatus::frmKKStatus() : Form(QStringLiteral("frmKKStatus"), FormKind::MdiChild) {
    SetCaption(QStringLiteral("KeyKode Reader"));
    SSTab1.SetTabs(3);
    SSTab1.SetTabCaption(0, QStringLiteral("KeyKode"));
    SSTab1.SetTabCaption(1, QStringLiteral("TimeCode"));
    SSTab1.SetTabCaption(2, QStringLiteral("General"));
    // The pages must be set before LayOutPages runs, because each caption copies the page of its
    // control.
    for (Control* c :
         std::initializer_list<Control*>{&txtKKIntensity, &updnKKIntensity, &cmbKKMode, &txtKKvalid, &txtKKAssymetry})
        c->SetTabPage(0);
    for (Control* c : std::initializer_list<Control*>{&cmbTCType, &txtTCIntensity, &updnTCIntensity, &cmbTCMode,
                                                      &txtTCvalid, &txtTCAssymetry})
        c->SetTabPage(1);
    for (Control* c : std::initializer_list<Control*>{&cmbFilmType, &cmbFilmGauge, &cmbBPRate, &cmbLEDSaver})
        c->SetTabPage(2);

    LayOutPages();
    txtKKIntensity.SetText(QStringLiteral("999"));
    txtTCIntensity.SetText(QStringLiteral("999"));
    for (UpDown* updn : {&updnKKIntensity, &updnTCIntensity}) {
        // The maximum is raised before the value is set, so that 999 lies within the range.
        updn->SetMax(65535);
        updn->SetValue(999);
    }
    txtKKvalid.SetText(QStringLiteral("100"));
    for (TextBox* box : {&txtKKvalid, &txtKKAssymetry, &txtTCvalid, &txtTCAssymetry})
        box->SetLocked(true);
    // These two boxes have no row in LayOutPages and ShowPacket does not fill them, so they stay
    // hidden.
    txtTCvalid.SetVisible(false);
    txtTCAssymetry.SetVisible(false);
    Fill(cmbKKMode, {"Manual", "Auto", "Extended", "Hunt"});
    Fill(cmbTCType, {"Off", "Matrix", "ARRI"});
    Fill(cmbTCMode, {"Manual", "Auto", "Extended", "Hunt"});
    Fill(cmbFilmType, {"Print", "Negative"});
    // The gauge is only displayed: BindSenders has no entry for it.
    Fill(cmbFilmGauge, {"35 mm", "35 mm Rev", "16 mm", "standby"});
    Fill(cmbBPRate, {"none", "1/2 pulse per frame", "1 pulse per frame", "2 pulses per frame", "5 pulses per frame",
                     "10 pulses per frame"});
    Fill(cmbLEDSaver, {"Off", "On"});

    Timer1.SetEnabled(false);
    Timer1.SetInterval(500);
    // Works as a one-shot: SendParameter starts the timer after a send, and the first tick stops
    // it.
    Timer1.TimerEvent = [this] {
        Timer1.SetEnabled(false);
        AddToDebugBuffer(QStringLiteral("Lockout timer disabled"));
    };
    Load = [this] { FormLoad(); };
    QueryUnload = [this](bool&, int mode) {
        // Its close box hides the window and unticks the View menu item.
        if (mode == vbFormControlMenu) {
            Hide();
            frmMDI().mnuViewKeyKodeStatus.SetChecked(false);
        }
    };
    Unload = [this](bool&) { FormUnload(); };
    // Bound last, so the starting texts and values set above run no handler and send nothing.
    BindSenders();
}

void frmKKStatus::LayOutPages() {
    int next = 0;
    // A caption on the page of the control it names, shown and hidden with it.
    auto cap = [&](const QString& caption, Control& captioned) -> Control* {
        // Labels are numbered in the order they are made. A "%" label is an argument of its row,
        // so it is made before the row's own caption: "%" of KK Valid is 2 and "KK Valid:" is 3.
        Label& label = lblCaption.Load(next++);
        label.SetCaption(caption);
        label.SetTabPage(captioned.TabPage());
        label.SetVisible(captioned.Visible());
        return &label;
    };
    using controls::LayoutCell;
    auto row = [&](const QString& caption, std::vector<Control*> controls) {
        // The braces fix the order from left to right: the caption reads the first control before
        // the vector is moved into the second cell.
        return controls::LayoutRow{LayoutCell(*cap(caption, *controls.front())), LayoutCell(std::move(controls))};
    };
    SetLayoutRows(&SSTab1, {row("KK Intensity:", {&txtKKIntensity, &updnKKIntensity}),
                            row("KK Mode:", {&cmbKKMode}),
                            row("KK Valid:", {&txtKKvalid, cap("%", txtKKvalid)}),
                            row("KK Assymetry", {&txtKKAssymetry, cap("%", txtKKAssymetry)}),
                            row("TC Type:", {&cmbTCType}),
                            row("TC Intensity:", {&txtTCIntensity, &updnTCIntensity}),
                            row("TC Mode:", {&cmbTCMode}),
                            row("Film Type:", {&cmbFilmType}),
                            row("Film Gauge:", {&cmbFilmGauge}),
                            row("Bi-phase Rate:", {&cmbBPRate}),
                            row("LED Saver:", {&cmbLEDSaver})});
}

void frmKKStatus::FormLoad() {
    ShowHourglass();
    gaFormOpen[kFormKKStatus] = true;
    try {
        // The default place is the main window's upper right corner; a stored position may then
        // replace it. An error in either step is swallowed, so the window still loads.
        Move(frmMDI().Width() - 3270, 0, 3270, 3570);
        RestoreFormPosition(*this, gsUserIniFile, QStringLiteral("Desktop"), QStringLiteral("KeyKodeStatusPosition"));
    } catch (const std::exception&) {
    }
    SSTab1.SetTab(0);
    // From here on the handlers may send; until now SendParameter returned at once.
    bSendKKData = true;
    RestoreNormalPointer();
}

void frmKKStatus::FormUnload() {
    frmMDI().mnuViewKeyKodeStatus.SetChecked(false);
    gaFormOpen[kFormKKStatus] = false;
    bSendKKData = false;
    Timer1.SetEnabled(false);
}

void frmKKStatus::ShowPacket(const BroadcastPacket& packet) {
    // Each field is written in a step of its own, so an exception in one does not keep the others
    // from being shown.
    auto step = [](auto f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    if (packet.type() == P::kTypeKeyKodeStatus) {
        step([&] {
            // Writing the box runs its Change handler, which brings the arrows to the same number
            // without sending it.
            if (auto value = Intensity(packet, 11)) txtKKIntensity.SetText(QString::number(*value));
        });
        step([&] {
            if (auto value = Intensity(packet, 13)) txtTCIntensity.SetText(QString::number(*value));
        });
        step([&] {
            // Leaves this step only. Byte 15 just says whether there is a value; the number itself
            // is byte 16.
            if (packet.at(15) == 255) return;
            const int valid = packet.at(16);
            txtKKvalid.SetText(QString::number(valid));
            // Below 25 is red, 25 to 49 yellow, and 50 or more black.
            txtKKvalid.SetForeColor(valid < 25 ? vbRed : valid < 50 ? vbYellow : vbBlack);
        });
        step([&] {
            if (packet.at(17) == 255) return;
            // Byte 17 carries the sign in bit 0x80 and byte 18 the amount: 0x80 and 12 show as
            // "-12".
            txtKKAssymetry.SetText((packet.at(17) & 0x80 ? QStringLiteral("-") : QString()) +
                                   QString::number(packet.at(18)));
        });
        return;
    }
    // The order is that of the packet's bytes 11 to 17, from film type to bi-phase rate, and
    // differs from the parameter numbers used for sending.
    ComboBox* const lists[] = {&cmbFilmType, &cmbKKMode, &cmbLEDSaver, &cmbFilmGauge,
                               &cmbTCType,   &cmbTCMode, &cmbBPRate};
    for (int i = 0; i < 7; ++i) {
        const int position = packet.at(11 + i);
        // 255 means no value, and the list keeps its selection.
        if (position != 255) step([&] { lists[i]->SetListIndex(position); });
    }
}

std::optional<int32_t> frmKKStatus::IntensityValue(const QString& text) {
    bool ok = false;
    // Read as 64 bits, so 70000 is parsed and then refused by the range. Empty text and text that
    // is not a whole number are refused through ok.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > 65535) return std::nullopt;
    return int32_t(value);
}

void frmKKStatus::BindSenders() {
    struct ListParameter {
        ComboBox* combo;
        uint8_t parameter;
        const DeviceCommand* command;
        const char* error;
    };
    const ListParameter lists[] = {
        {&cmbFilmType, 8, &kPresetKKFilmType, "Error setting KeyKode Film Type"},
        {&cmbKKMode, 10, &kPresetKKMode, "Error setting KeyKode Mode"},
        {&cmbBPRate, 11, &kPresetKKBiphaseRate, "Error setting KeyKode Biphase Rate"},
        {&cmbTCType, 12, &kPresetTCType, "Error setting KeyKode TC Type"},
        {&cmbTCMode, 13, &kPresetTCMode, "Error setting TC Mode"},
        {&cmbLEDSaver, 19, &kPresetLEDSaverMode, "Error setting KeyKode LED Saver"},
    };
    for (const ListParameter& list : lists) {
        // The entry is copied into the handler because the array ends with this function.
        list.combo->Click = [this, list] {
            SendParameter(list.parameter, list.combo->ListIndex(), list.command->name(), QLatin1String(list.error));
        };
    }
    // The arrows step the box's number; the value sent is the box's number.
    auto bindUpDown = [this](UpDown& updn, TextBox& box, uint8_t parameter, const DeviceCommand& command,
                             const char* error) {
        updn.Change = [this, &updn, &box, parameter, &command, error] {
            // An arrow click from 999 to 1000 writes the box, whose Change finds the numbers equal
            // and does nothing, and then sends once. When a packet writes 1200, the box sets the
            // arrows under the flag, and this line ends the handler before anything is sent.
            if (syncingUpDown_) return;
            box.SetText(QString::number(updn.Value()));
            SendIntensity(box, parameter, command.name(), QLatin1String(error));
        };
        // The arrows step from the number the box shows (the unit's packets write the box).
        box.Change = [this, &updn, &box] {
            if (const auto value = IntensityValue(box.Text()); value && *value != updn.Value()) {
                syncingUpDown_ = true;
                updn.SetValue(*value);
                syncingUpDown_ = false;
            }
        };
    };
    bindUpDown(updnKKIntensity, txtKKIntensity, 0, kPresetKKIntensity, "Error setting KeyKode Intensity");
    bindUpDown(updnTCIntensity, txtTCIntensity, 4, kPresetTCIntensity, "Error setting TimeCode Intensity");
}

void frmKKStatus::SendIntensity(TextBox& box, uint8_t parameter, const QString& prefix, const QString& errorMessage) {
    if (!bSendKKData) return;
    const std::optional<int32_t> value = IntensityValue(box.Text());
    if (!value) {
        // Refused before "Select" goes out, so the stream is never left stopped.
        ReportError(errorMessage, QStringLiteral("KK TX Error"), QString(), QString(),
                    StrovelError(380, QStringLiteral("Invalid property value")));
        return;
    }
    SendParameter(parameter, *value, prefix + box.Text() + QStringLiteral(" - Parm 5-"), errorMessage);
}

void frmKKStatus::SendParameter(uint8_t parameter, int32_t value, const QString& name, const QString& errorMessage) {
    if (!bSendKKData) return;
    // Read before SendSelect, which stops the stream; afterwards it would no longer tell whether
    // one was running.
    const int16_t state = giCommState;
    try {
        SendSelect();
        // The value goes out as four bytes, lowest first: 999 is 0x03E7 and is sent as E7 03 00
        // 00.
        SendMessageBytes(15, 0, 0xC0, name + QString::number(parameter), 6, parameter, 5, uint8_t(value & 0xFF),
                         uint8_t((value >> 8) & 0xFF), uint8_t((value >> 16) & 0xFF), uint8_t((value >> 24) & 0xFF), 0,
                         0);
        Timer1.SetEnabled(true);
    } catch (const std::exception& e) {
        ReportError(errorMessage, QStringLiteral("KK TX Error"), QString(), QString(), e);
    }
    // A stream that was running is restarted, also after a failed send.
    if (state == giCOMM_BROADCAST) SendBroadcasting();
}

frmKKStatus& KeyKodeReaderWindow() {
    // Built on the first call and kept until the program ends, so hiding the window does not lose
    // its state.
    static frmKKStatus window;
    return window;
}

void ShowKeyKodeReader(bool show) {
    frmKKStatus& window = KeyKodeReaderWindow();
    if (show) {
        window.Show();
        // A minimized window is restored before it is activated, so it does not come forward as an
        // icon.
        if (window.WindowState() == vbMinimized) window.SetWindowState(vbNormal);
        window.UserActivate();
    } else if (window.Loaded()) {
        window.Hide();
    }
}

} // namespace strovel
