/*
 * Runs the options window: loads the stored settings into four tabs, sends some changes to the
 * unit while the user is still editing, and saves or takes back on closing. Form_Load suspends the
 * main window's Timer1 and Form_Unload puts it back, so each load has to be followed by an unload.
 * The enabled state of btnApply doubles as the mark for unsaved changes: edits switch it on, and
 * btnOK_Click saves just when it is on. Front panel values go out from the text boxes' change
 * handling, which is why Cancel has to send the stored ones again.
 */
#include "devices/frmoptions.h"

#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "devicelink/port_scan.h"
#include "devices/frmdevicedetail.h"
#include "foundation/dblookup.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/project_state.h"
#include "shell/startup.h"
#include "shell/time_bar.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmOptions");
const QString kAlignmentText = QStringLiteral("<THIS IS THE FULL SCREEN WIDTH >");
// The numbers of the two character windows this file writes to, as SetCharWindowText takes them.
constexpr int16_t kAlignmentWindow = 14;
constexpr int16_t kFacilityWindow = 22;
// The index of the KeyKode reader window in gaFormOpen.
constexpr int kKeyKodeReaderForm = 9;

void CheckFrom(controls::CheckBox& box, bool on) {
    box.SetValue(on ? controls::vbChecked : controls::vbUnchecked);
}

QString StoredOrDefault(const QVariant& value, int16_t minimum, int16_t maximum, int16_t defaultValue) {
    // Null is replaced by the default before the range check, since its text would be empty rather
    // than a number.
    const QString text = value.isNull() ? QString::number(defaultValue) : value.toString().trimmed();
    return ClampToRange(text, minimum, maximum, defaultValue);
}

void PressDeviceButton(int slot) {
    controls::CheckBox& button = frmMDI().btnDevices(slot);
    if (button.Value() != controls::vbChecked) button.SetValue(controls::vbChecked);
}

} // namespace

frmOptions::frmOptions() : Form(kModule, controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Options"));
    // Wide enough for the device grid's columns and the warnings' explanations on two lines.
    SetMinWidth(9600);
    SSTab1.SetTabs(4);
    SSTab1.SetTabCaption(kDevicesTab, QStringLiteral("Devices"));
    SSTab1.SetTabCaption(kGeneralTab, QStringLiteral("General"));
    SSTab1.SetTabCaption(kTimeDisplayTab, QStringLiteral("Time Display"));
    SSTab1.SetTabCaption(kHardwareTab, QStringLiteral("Hardware"));
    BuildDevicesTab();
    BuildOtherTabs();

    lblStatus.SetCaption(QStringLiteral("Status"));
    lblStatus.SetVisible(false);
    prgProgress.SetVisible(false);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    btnApply.SetCaption(QStringLiteral("&Apply"));
    // Nothing is unsaved yet; from here on this state tells btnOK_Click whether SaveOptions has to
    // run.
    btnApply.SetEnabled(false);
    // The progress display stands on the buttons' row in their place.
    SetLayoutRows(nullptr, {{controls::LayoutCell(SSTab1)},
                            {controls::LayoutCell({&lblStatus, &prgProgress, &btnOK, &btnCancel, &btnApply})}});

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    Activate = [this] { Form_Activate(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnApply.Click = [this] { btnApply_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
}

frmOptions::~frmOptions() = default;

void frmOptions::BuildOtherTabs() {
    lblFacilityName.SetCaption(QStringLiteral("Facility Name:"));
    txtFacilityName.SetMaxLength(40);
    fraShowWarnings.SetCaption(QStringLiteral("General Warnings"));
    chkShowWarnings.SetCaption(QStringLiteral("Enable"));
    // The explanations stand on two lines each.
    lblShowWarnings.SetCaption(QStringLiteral("When general warnings are enabled the user will be warned of\n"
                                              "communications errors or when configurations need to be sent."));
    fraAFrameWarnings.SetCaption(QStringLiteral("A Frame Warnings"));
    chkNoAFrameWarnings.SetCaption(QStringLiteral("Disable"));
    lblAFrameWarnings.SetCaption(QStringLiteral("A Frame warnings are generated for 24P video events when the\n"
                                                "video in and out points are not divisble by 4."));
    fraAudioWarnings.SetCaption(QStringLiteral("Audio Duration Warnings"));
    chkNoAudioWarnings.SetCaption(QStringLiteral("Disable"));
    lblAudioWarnings.SetCaption(QStringLiteral("When audio duration warnings are disabled the audio out point will\n"
                                               "be fixed so that the audio duration matches the video duration."));
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &lblFacilityName, &txtFacilityName, &fraShowWarnings, &fraAFrameWarnings, &fraAudioWarnings})
        c->SetTabPage(kGeneralTab);

    fraDisplay.SetCaption(QStringLiteral("Display Codes"));
    // The index order is fixed across this file: 0 video time code, 1 KeyKode, 2 audio time code,
    // 3 ink, 4 video user bits, 5 audio user bits. The arrays in Form_Load and the pairs in
    // chkDisplay_Click and btnColor_Click rely on it, so a change here has to be made there too.
    const char* captions[] = {"Show Video Time Code", "Show Key Code",        "Show Audio Time Code",
                              "Show Ink Code",        "Show Video User Bits", "Show Audio User Bits"};
    for (int i = 0; i < 6; ++i) {
        chkDisplay(i).SetCaption(QString::fromLatin1(captions[i]));
        chkDisplay(i).SetValue(controls::vbChecked);
    }
    btnColor.ForEach([](controls::CommandButton& b) { b.SetCaption(QStringLiteral("Color")); });
    chkLeftJustify.SetCaption(QStringLiteral("Left Justify codes"));
    chkLeftJustify.SetValue(controls::vbChecked);
    fraDisplay.SetTabPage(kTimeDisplayTab);
    chkLeftJustify.SetTabPage(kTimeDisplayTab);
    // Video time code, its user bits, KeyKode, audio time code, its user bits, ink: each time code
    // with its colour button.
    SetLayoutRows(&fraDisplay, {{controls::LayoutCell(chkDisplay(0)), controls::LayoutCell(btnColor(0))},
                                {controls::LayoutCell(chkDisplay(4), 2)},
                                {controls::LayoutCell(chkDisplay(1)), controls::LayoutCell(btnColor(1))},
                                {controls::LayoutCell(chkDisplay(2)), controls::LayoutCell(btnColor(2))},
                                {controls::LayoutCell(chkDisplay(5), 2)},
                                {controls::LayoutCell(chkDisplay(3)), controls::LayoutCell(btnColor(3))}});

    fraEncoder.SetCaption(QStringLiteral("Encoder"));
    fraGlimmercast.SetCaption(QStringLiteral("Glimmercast"));
    btnReset.ForEach([](controls::CommandButton& b) { b.SetCaption(QStringLiteral("Factory Reset")); });
    btnParameters.ForEach([](controls::CommandButton& b) { b.SetCaption(QStringLiteral("Parameters")); });
    fra7730.SetCaption(QStringLiteral("7730"));
    // Form_Activate decides whether this frame or the encoder and Glimmercast frames are shown.
    fra7730.SetVisible(false);
    lblBrightness.SetCaption(QStringLiteral("Front Panel Display Brightness:"));
    lblHorizontalSize.SetCaption(QStringLiteral("Horizontal Character Size:"));
    for (controls::TextBox* box : {&txtBrightness, &txtHorizontalSize}) {
        // The user cannot type into these boxes; their values come from the arrows, the Reset
        // buttons and the loading code.
        box->SetLocked(true);
        box->SetMaxLength(5);
    }
    updnBrightness.SetToolTipText(QStringLiteral("Click to Adjust Display Brightness"));
    updnHorizontalSize.SetToolTipText(QStringLiteral("Click to Adjust Horizontal Char Size"));
    btnResetBrightness.SetCaption(QStringLiteral("Reset"));
    btnResetHorizontalSize.SetCaption(QStringLiteral("Reset"));
    btnAlign.SetCaption(QStringLiteral("Alignment Text"));
    for (controls::Control* c : std::initializer_list<controls::Control*>{&fraEncoder, &fraGlimmercast, &fra7730})
        c->SetTabPage(kHardwareTab);
    for (int slot : {0, 1})
        SetLayoutRows(SlotFrame(slot), {{controls::LayoutCell({&btnReset(slot), &btnParameters(slot)})}});
    SetLayoutRows(&fra7730,
                  {{controls::LayoutCell(lblBrightness),
                    controls::LayoutCell({&txtBrightness, &updnBrightness, &btnResetBrightness})},
                   {controls::LayoutCell(lblHorizontalSize),
                    controls::LayoutCell({&txtHorizontalSize, &updnHorizontalSize, &btnResetHorizontalSize})},
                   {controls::LayoutCell(btnAlign, 2)}});

    txtFacilityName.Change = [this] { txtFacilityName_Change(); };
    txtFacilityName.GotFocus = [this] { SelectAllText(txtFacilityName); };
    chkDisplay.On(&controls::CheckBox::Click, [this](int index) { chkDisplay_Click(index); });
    btnColor.On(&controls::CommandButton::Click, [this](int index) { btnColor_Click(index); });
    // These boxes have no effect until the options are saved, so a click merely marks the window
    // as changed.
    for (controls::CheckBox* box : {&chkAutoVideoStd, &chkLeftJustify, &chkNoAFrameWarnings, &chkNoAudioWarnings,
                                    &chkShowWarnings})
        box->Click = [this] { btnApply.SetEnabled(true); };
    // Both boxes share one handler; the flag selects the limits, the arrows and the message that
    // belong to the box.
    txtBrightness.Change = [this] { FrontPanelChange(txtBrightness, true); };
    txtHorizontalSize.Change = [this] { FrontPanelChange(txtHorizontalSize, false); };
    // An arrow click writes the stepped value into its box; the box's change handling sends it.
    auto arrowsWrite = [](controls::UpDown& arrows, controls::TextBox& box) {
        arrows.UpClick = [&arrows, &box] { box.SetText(QString::number(arrows.Value())); };
        // One handler serves both directions because the arrows' value has already been stepped
        // when it runs.
        arrows.DownClick = arrows.UpClick;
    };
    arrowsWrite(updnBrightness, txtBrightness);
    arrowsWrite(updnHorizontalSize, txtHorizontalSize);
    // Reset writes just the text; the box's change handling then moves the arrows and sends the
    // value, as for an arrow click.
    btnResetBrightness.Click = [this] { txtBrightness.SetText(QString::number(giDisplayBrightnessDefault)); };
    btnResetHorizontalSize.Click = [this] { txtHorizontalSize.SetText(QString::number(giHorizontalSizeDefault)); };
    btnAlign.Click = [this] { btnAlign_Click(); };
    btnReset.On(&controls::CommandButton::Click, [](int index) { FactoryReset(index); });
    btnParameters.On(&controls::CommandButton::Click, [](int index) { ShowUnitParameters(index); });
}

// Fills the window from the General table and the global settings. Most steps stand in a
// SkipOnError of their own, so a missing field or a table that cannot be opened leaves its control
// as it was and loading goes on.
void frmOptions::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    ShowHourglass();
    // The guard restores the pointer on every way out, an exception included.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    mbAlignmentTextShown = false;
    MainWindowControls& w = frmMDI();
    // The timer's state has to be saved before the timer is stopped, because Form_Unload puts back
    // exactly this value.
    mbTimer1Enabled = w.Timer1.Enabled();
    w.Timer1.SetEnabled(false);
    // The unit current at opening is remembered, so that OK and Cancel can press its button again.
    miCurrentDevice = giCurrentDevice;
    SkipOnError([&] {
        // Known ports are reused. Otherwise the ports are listed now and Apply is enabled, so that
        // OK saves even if the user changes nothing.
        if (!gsCommPorts.isEmpty()) {
            if (giCommState == giCOMM_BROADCAST) SendSelect();
            btnApply.SetEnabled(false);
        } else {
            gsCommPorts = ListAvailableComPorts();
            btnApply.SetEnabled(true);
        }
    });
    // Each step that fails is skipped; the window shows what the others could fill.
    dao::Recordset general;
    // If this fails, general stays closed. The reads below then fail one by one inside their own
    // SkipOnError, and the close at the end is passed over.
    SkipOnError([&] { general = gdbUser.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable); });
    // The arrows get their limits before the boxes get their texts, because a text's change
    // handling sets the arrows to its value.
    SkipOnError([&] {
        updnHorizontalSize.SetMin(giHorizontalSizeMin);
        updnHorizontalSize.SetMax(giHorizontalSizeMax);
    });
    SkipOnError([&] {
        updnBrightness.SetMin(giDisplayBrightnessMin);
        updnBrightness.SetMax(giDisplayBrightnessMax);
    });
    SkipOnError([&] { txtFacilityName.SetText(NzString(general["Facility Name"])); });
    SkipOnError([&] {
        txtBrightness.SetText(StoredOrDefault(general["Display Brightness"], giDisplayBrightnessMin,
                                              giDisplayBrightnessMax, giDisplayBrightnessDefault));
    });
    SkipOnError([&] {
        txtHorizontalSize.SetText(StoredOrDefault(general["Horizontal Character Size"], giHorizontalSizeMin,
                                                  giHorizontalSizeMax, giHorizontalSizeDefault));
    });
    SkipOnError([&] {
        const QVariant resolution = general["Resolution"];
        // A null resolution leaves the list's selection untouched.
        if (!resolution.isNull()) cmbResolution.SetListIndex(resolution.toInt());
    });
    // The resolution can be changed just while no project is open.
    SkipOnError([&] { cmbResolution.SetEnabled(gsProjectFile.isEmpty()); });
    // The box shows the opposite of the stored value: 0 gives 1, a ticked box, and 1 gives 0, an
    // unticked one.
    SkipOnError([&] { chkAutoVideoStd.SetValue(1 - NzInteger(general["AutoVideoStd"])); });
    SkipOnError([&] {
        const bool shown[] = {gbDisplayVideoTC, gbDisplayKeyKode,       gbDisplayAudioTC,
                              gbDisplayInk,     gbDisplayVideoUserBits, gbDisplayAudioUserBits};
        for (int i = 0; i < 6; ++i)
            CheckFrom(chkDisplay(i), shown[i]);
        CheckFrom(chkLeftJustify, gbDisplayLeftJustify);
    });
    SkipOnError([&] {
        CheckFrom(chkNoAudioWarnings, gbNoAudioWarnings);
        CheckFrom(chkNoAFrameWarnings, gbNoAFrameWarnings);
        CheckFrom(chkShowWarnings, gbShowWarnings);
    });
    SkipOnError([&] {
        // Entries 4 and 5 repeat the video and audio colours, since user bits are shown in the
        // colour of their time code.
        const int32_t colours[] = {glColorVideoTC, glColorKeyKode, glColorAudioTC, glColorInk,
                                   glColorVideoTC, glColorAudioTC};
        for (int i = 0; i < 6; ++i)
            chkDisplay(i).SetForeColor(static_cast<controls::OleColor>(colours[i]));
    });
    RefreshDeviceList();
    SkipOnError([&] {
        if (general.IsOpen()) general.Close();
    });
    SkipOnError([&] { SSTab1.SetTab(kDevicesTab); });
    CenterForm(*this);
}

// Undoes what Form_Load changed outside this window. It runs after OK and after Cancel alike, as
// both call UnloadForm.
void frmOptions::Form_Unload() {
    frmMDI().Timer1.SetEnabled(mbTimer1Enabled);
    SendBroadcasting();
    LogInfo(kModule, QStringLiteral("Form_UnLoad"), QStringLiteral("Unloading"));
    // The device window is unloaded before its object is destroyed, and the test covers the case
    // that none was created.
    if (deviceWindow_) deviceWindow_->UnloadForm();
    deviceWindow_.reset();
}

// Matches the Hardware tab to the units now present. btnApply_Click calls it directly too, because
// saving can change the units without the window being activated again.
void frmOptions::Form_Activate() {
    LogFormPosition(*this);
    // The first slot alone decides: with this hardware ID the 7730 frame takes the place of the
    // other two.
    const bool reader7730 = gaHardwareID[0] == 4096;
    fra7730.SetVisible(reader7730);
    fraEncoder.SetVisible(!reader7730);
    fraGlimmercast.SetVisible(!reader7730);
    if (!reader7730) {
        // The button's tag holds the unit's number; an empty tag or 0 means that the slot has no
        // unit, and its frame is disabled.
        fraEncoder.SetEnabled(vb::Val(frmMDI().btnDevices(0).Tag()) != 0);
        fraGlimmercast.SetEnabled(vb::Val(frmMDI().btnDevices(1).Tag()) != 0);
    }
    for (int slot : {0, 1}) {
        // The buttons take over the state of their frame, so they have to be set after the frames
        // above.
        btnParameters(slot).SetEnabled(SlotFrame(slot)->Enabled());
        btnReset(slot).SetEnabled(SlotFrame(slot)->Enabled());
    }
}

// Saves, cleans up the unit's display and closes. The checks come first, while the window can
// still stay open on the Devices tab; once it is hidden there is no way back to the user's input.
void frmOptions::btnOK_Click() {
    MainWindowControls& w = frmMDI();
    // The unit numbers are taken before SaveOptions and PressDeviceButton run, as either may
    // change the tags; the comparison further down needs the earlier values.
    miOldEncoderID = static_cast<int32_t>(vb::Val(w.btnDevices(0).Tag()));
    miOldGlimmercastID = static_cast<int32_t>(vb::Val(w.btnDevices(1).Tag()));
    if (!CheckDevicesDefined()) {
        SSTab1.SetTab(kDevicesTab);
        return;
    }
    // SaveOptions runs just when something is unsaved, and a result of false keeps the window
    // open.
    if (btnApply.Enabled() && !SaveOptions()) {
        SSTab1.SetTab(kDevicesTab);
        return;
    }
    if (mbAlignmentTextShown) RemoveAlignmentText();
    SkipOnError([&] {
        QString name = txtFacilityName.Text();
        SetCharWindowText(kFacilityWindow, name, false);
    });
    // The unit that was current at opening is selected again before the tags are compared.
    PressDeviceButton(miCurrentDevice);
    // Hiding comes before the question below, so the message does not stand over a window that is
    // already finished.
    Hide();
    const bool changed = vb::Val(w.btnDevices(0).Tag()) != miOldEncoderID ||
                         vb::Val(w.btnDevices(1).Tag()) != miOldGlimmercastID;
    // Both conditions are needed: without an open project there is no configuration to resend, and
    // with unchanged units nothing needs resending.
    if (!gsProjectFile.isEmpty() && changed) {
        // The editor holds the project's configuration of the units now active.
        ReloadConfigurationEditor();
        // The editor has been reloaded by now whatever the answer is; Yes just brings it up.
        if (MsgDialog(QStringLiteral("One or more devices have changed. Would you like to resend your "
                                     "configuration now?"),
                      vbYesNo) == vbYes)
            ShowConfigurationEditor();
    }
    // Until now the window was merely hidden. Unloading runs Form_Unload, which sets Timer1 back.
    UnloadForm();
    HideKeyKodeReader();
}

void frmOptions::btnApply_Click() {
    // When the check fails, the second test is not reached and nothing is saved.
    if (!CheckDevicesDefined() || !SaveOptions()) {
        SSTab1.SetTab(kDevicesTab);
        return;
    }
    // The mark is cleared after a successful save, so a following OK does not save a second time.
    btnApply.SetEnabled(false);
    Form_Activate();
}

// Closes without saving. Because front panel changes and the alignment text reach the unit while
// the window is open, both are taken back before it unloads.
void frmOptions::btnCancel_Click() {
    if (mbAlignmentTextShown) RemoveAlignmentText();
    RestoreFrontPanel();
    PressDeviceButton(miCurrentDevice);
    UnloadForm();
    HideKeyKodeReader();
}

void frmOptions::HideKeyKodeReader() {
    // The current unit has no KeyKode reader: its window goes when it is open.
    if (frmMDI().mnuViewKeyKodeStatus.Enabled() || !gaFormOpen[kKeyKodeReaderForm]) return;
    // The hook is tested before the call because it may not be set.
    if (gKeyKodeReaderWindow) gKeyKodeReaderWindow(false);
}

// Keeps the name in upper case and shows it on the unit's facility window with each change, before
// it is saved.
void frmOptions::txtFacilityName_Change() {
    // Cursor and selection are noted before the text is replaced and put back afterwards;
    // otherwise typing in the middle of the name would lose its place.
    const int start = txtFacilityName.SelStart();
    const int length = txtFacilityName.SelLength();
    // If this write runs the handler again, the text is already in upper case, and the inner run
    // changes nothing more.
    txtFacilityName.SetText(txtFacilityName.Text().toUpper());
    SkipOnError([&] {
        QString name = txtFacilityName.Text();
        SetCharWindowText(kFacilityWindow, name, false);
    });
    SkipOnError([&] {
        txtFacilityName.SetSelStart(start);
        txtFacilityName.SetSelLength(length);
    });
    btnApply.SetEnabled(true);
}

void frmOptions::chkDisplay_Click(int index) {
    btnApply.SetEnabled(true);
    // A time code's user bits are shown only with it.
    const int userBits = index == 0 ? 4 : index == 2 ? 5 : -1;
    if (userBits < 0) return;
    if (chkDisplay(index).Value() == controls::vbUnchecked) {
        // Unticking box 0 clears box 4 and locks it. Ticking box 0 again unlocks box 4 but leaves
        // it unticked, so the user bits have to be chosen anew.
        chkDisplay(userBits).SetValue(controls::vbUnchecked);
        chkDisplay(userBits).SetEnabled(false);
    } else {
        chkDisplay(userBits).SetEnabled(true);
    }
}

// Lets the user pick a colour for a time code, starting from its present one. If the dialog call
// throws, SkipOnError leaves the colours as they were.
void frmOptions::btnColor_Click(int index) {
    btnApply.SetEnabled(true);
    SkipOnError([&] {
        const controls::OleColor start = chkDisplay(index).ForeColor();
        const controls::OleColor chosen = Prompts().colorDialog(start, QStringLiteral("Select Color"));
        chkDisplay(index).SetForeColor(chosen);
        // User bits have no colour button of their own and follow their time code: 4 follows 0 and
        // 5 follows 2.
        if (index == 0) chkDisplay(4).SetForeColor(chosen);
        if (index == 2) chkDisplay(5).SetForeColor(chosen);
    });
}

// Reacts to a new text in the brightness or character size box, wherever it came from: holds it to
// its range, moves the arrows along and sends the value to the unit. The brightness flag has to
// match the box passed in.
void frmOptions::FrontPanelChange(controls::TextBox& box, bool brightness) {
    const int16_t minimum = brightness ? giDisplayBrightnessMin : giHorizontalSizeMin;
    const int16_t maximum = brightness ? giDisplayBrightnessMax : giHorizontalSizeMax;
    const int16_t defaultValue = brightness ? giDisplayBrightnessDefault : giHorizontalSizeDefault;
    // The result is compared with the untrimmed text, so surrounding blanks count as a difference
    // too. ClampToRange has to return its own results unchanged, or the handler would call itself
    // without end.
    const QString clamped = ClampToRange(box.Text().trimmed(), minimum, maximum, defaultValue);
    // Putting the kept value in runs this handling again, which sends it once.
    if (clamped != box.Text()) {
        box.SetText(clamped);
        return;
    }
    const int value = clamped.toInt();
    // The arrows step from the value shown.
    controls::UpDown& arrows = brightness ? updnBrightness : updnHorizontalSize;
    SkipOnError([&] { arrows.SetValue(value); });
    // Just a current unit with this hardware ID gets the message; for others the box and arrows
    // change, and nothing is sent.
    if (gaHardwareID[giCurrentDevice] == 4096) {
        // The message carries a single byte, so values up to 255 pass unchanged, while 300 would
        // go out as 44.
        const auto byte = static_cast<uint8_t>(value & 0xFF);
        if (brightness)
            SendMessageBytes(15, 0, 0x29, QStringLiteral("Set Display Brightness: "), 1, byte, 0, 0, 0, 0, 0, 0, 0);
        else
            SendMessageBytes(2, 8, 0x29, QStringLiteral("Set Horizontal Character Size "), 1, byte, 0, 0, 0, 0, 0,
                             0, 0);
    }
    btnApply.SetEnabled(true);
}

// Brings the stored brightness and character size back to the boxes and to the unit. If the table
// cannot be read, the boxes keep their present texts, and those are sent.
void frmOptions::RestoreFrontPanel() {
    SkipOnError([&] {
        dao::Recordset general = gdbUser.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
        txtBrightness.SetText(StoredOrDefault(general["Display Brightness"], giDisplayBrightnessMin,
                                              giDisplayBrightnessMax, giDisplayBrightnessDefault));
        txtHorizontalSize.SetText(StoredOrDefault(general["Horizontal Character Size"], giHorizontalSizeMin,
                                                  giHorizontalSizeMax, giHorizontalSizeDefault));
        general.Close();
    });
    // The messages below go out even if the texts did not change, so the unit gets both values
    // without relying on the boxes' change handling.
    if (gaHardwareID[giCurrentDevice] != 4096) return;
    auto byteOf = [](const controls::TextBox& box) { return static_cast<uint8_t>(int(vb::Val(box.Text())) & 0xFF); };
    SendMessageBytes(2, 8, 0x29, QStringLiteral("Set Horizontal Character Size "), 1, byteOf(txtHorizontalSize), 0, 0,
                     0, 0, 0, 0, 0);
    SendMessageBytes(15, 0, 0x29, QStringLiteral("Set Display Brightness "), 1, byteOf(txtBrightness), 0, 0, 0, 0, 0,
                     0, 0);
}

// Shows a line of full width on the unit so that its picture can be aligned. Further clicks do
// nothing while the line is marked as shown.
void frmOptions::btnAlign_Click() {
    if (!mbAlignmentTextShown) {
        SkipOnError([] {
            // The text is exactly 32 characters long, so both angle brackets survive the cut and
            // mark the two ends of the line.
            QString text = kAlignmentText.toUpper().left(32);
            SetCharWindowText(kAlignmentWindow, text, false);
        });
        SkipOnError([] {
            SetCharWindowPosition(kAlignmentWindow, 16, 0, 32, true, false, false, false, true, 0, 0, 2, false);
        });
    }
    // The mark is set even if a step above was skipped, so that OK and Cancel try the removal in
    // that case too.
    mbAlignmentTextShown = true;
}

// Reverses btnAlign_Click: it empties the text and repeats the position call with the two
// arguments that were true now false. The mark is left set, as both callers go on to close the
// window and Form_Load clears it.
void frmOptions::RemoveAlignmentText() {
    SkipOnError([] {
        QString empty;
        SetCharWindowText(kAlignmentWindow, empty, false);
    });
    // This step has its own SkipOnError, so the window's flags are switched off even when clearing
    // the text failed.
    SkipOnError([] {
        SetCharWindowPosition(kAlignmentWindow, 16, 0, 32, false, false, false, false, false, 0, 0, 2, false);
    });
}

} // namespace strovel
