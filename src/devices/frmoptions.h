#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

#include <QStringList>
#include <cstdint>
#include <memory>

namespace strovel {

class frmDeviceDetail;

// "Options": the defined units and the active one of each kind for the video resolution, the
// facility name, the warning switches, the time-bar display switches and colours, and the front
// panel, factory reset and parameters of the units. Modal; the link watchdog is stopped and the
// unit's stream with it while it is open. Device rows change at once; SaveOptions (OK, Apply)
// stores the rest and reconnects the units.
class frmOptions : public controls::Form {
public:
    frmOptions();
    ~frmOptions() override;

    static constexpr int kDevicesTab = 0;
    static constexpr int kGeneralTab = 1;
    static constexpr int kTimeDisplayTab = 2;
    static constexpr int kHardwareTab = 3;

    controls::TabStrip SSTab1{*this, "SSTab1"};

    // "Devices"
    controls::Frame pnlTools{*this, "pnlTools", &SSTab1};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &pnlTools};
    controls::CommandButton btnEdit{*this, "btnEdit", &pnlTools};
    controls::CommandButton btnActivate{*this, "btnActivate", &pnlTools};
    controls::Data dbDevices{*this, "dbDevices", &SSTab1};
    controls::Grid tdgDevices{*this, "tdgDevices", &SSTab1};
    controls::Frame fraResolution{*this, "fraResolution", &SSTab1};
    controls::ComboBox cmbResolution{*this, "cmbResolution", &fraResolution};
    controls::CheckBox chkAutoVideoStd{*this, "chkAutoVideoStd", &SSTab1};

    // "General"
    controls::Label lblFacilityName{*this, "lblFacilityName", &SSTab1};
    controls::TextBox txtFacilityName{*this, "txtFacilityName", &SSTab1};
    controls::Frame fraShowWarnings{*this, "fraShowWarnings", &SSTab1};
    controls::CheckBox chkShowWarnings{*this, "chkShowWarnings", &fraShowWarnings};
    controls::Label lblShowWarnings{*this, "lblShowWarnings", &fraShowWarnings};
    controls::Frame fraAFrameWarnings{*this, "fraAFrameWarnings", &SSTab1};
    controls::CheckBox chkNoAFrameWarnings{*this, "chkNoAFrameWarnings", &fraAFrameWarnings};
    controls::Label lblAFrameWarnings{*this, "lblAFrameWarnings", &fraAFrameWarnings};
    controls::Frame fraAudioWarnings{*this, "fraAudioWarnings", &SSTab1};
    controls::CheckBox chkNoAudioWarnings{*this, "chkNoAudioWarnings", &fraAudioWarnings};
    controls::Label lblAudioWarnings{*this, "lblAudioWarnings", &fraAudioWarnings};

    // "Time Display"
    controls::Frame fraDisplay{*this, "fraDisplay", &SSTab1};
    controls::ControlArray<controls::CheckBox> chkDisplay{*this, "chkDisplay", {0, 1, 2, 3, 4, 5}, &fraDisplay};
    controls::ControlArray<controls::CommandButton> btnColor{*this, "btnColor", {0, 1, 2, 3}, &fraDisplay};
    controls::CheckBox chkLeftJustify{*this, "chkLeftJustify", &SSTab1};

    // "Hardware"
    controls::Frame fraEncoder{*this, "fraEncoder", &SSTab1};
    controls::Frame fraGlimmercast{*this, "fraGlimmercast", &SSTab1};
    controls::ControlArray<controls::CommandButton> btnReset{
        *this, "btnReset", {0, 1}, [this](int i) -> controls::Control* { return SlotFrame(i); }};
    controls::ControlArray<controls::CommandButton> btnParameters{
        *this, "btnParameters", {0, 1}, [this](int i) -> controls::Control* { return SlotFrame(i); }};
    controls::Frame fra7730{*this, "fra7730", &SSTab1};
    controls::Label lblBrightness{*this, "lblBrightness", &fra7730};
    controls::TextBox txtBrightness{*this, "txtBrightness", &fra7730};
    controls::UpDown updnBrightness{*this, "updnBrightness", &fra7730};
    controls::CommandButton btnResetBrightness{*this, "btnResetBrightness", &fra7730};
    controls::Label lblHorizontalSize{*this, "lblHorizontalSize", &fra7730};
    controls::TextBox txtHorizontalSize{*this, "txtHorizontalSize", &fra7730};
    controls::UpDown updnHorizontalSize{*this, "updnHorizontalSize", &fra7730};
    controls::CommandButton btnResetHorizontalSize{*this, "btnResetHorizontalSize", &fra7730};
    controls::CommandButton btnAlign{*this, "btnAlign", &fra7730};

    // Below the tabs: the progress display takes the place of the buttons while a save runs.
    controls::Label lblStatus{*this, "lblStatus"};
    controls::ProgressBar prgProgress{*this, "prgProgress"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::CommandButton btnApply{*this, "btnApply"};

    // The device list's cursor: its current row is the grid's.
    dao::Recordset& Devices() { return dbDevices.Recordset(); }
    frmDeviceDetail* DeviceWindow() const { return deviceWindow_.get(); }

    // The device tab.
    void RefreshDeviceList();
    void UpdateActiveButton();
    void ToggleActive();
    bool ClearOtherDevices(int& kind);
    bool ToggleActiveID(int32_t id);
    void SetDefaultDevices();
    bool SaveDevice(bool add);
    void DeactivateUnsupportedDevices();
    void AddDevice();
    void EditDevice();
    void DeleteDevice();
    bool CheckDevicesDefined();

    // Stores every option and reconnects the units; true when every step ran.
    bool SaveOptions();
    bool ReconnectDevices(const QList<int>& availablePorts);
    // The parameters a resend sent to a unit and those the unit acknowledged.
    struct ResendCount {
        int sent = 0;
        int acknowledged = 0;
    };
    ResendCount ResendSystemParameters(int slot, int portArgument);

    // The progress display.
    void InitProgress(int maximum, int minimum, const QString& status);
    void IncProgress(const QString& status);
    void StopProgress();

    // The device id in a slot's device button when OK was pressed.
    int32_t miOldEncoderID = 0;
    int32_t miOldGlimmercastID = 0;
    // The last save's resend left a unit short of parameters.
    bool mbResendIncomplete = false;

private:
    friend struct OptionsWindowSteps;
    controls::Control* SlotFrame(int slot) { return slot == 0 ? &fraEncoder : &fraGlimmercast; }
    void BuildDevicesTab();
    void BuildOtherTabs();
    void Form_Load();
    void Form_Unload();
    void Form_Activate();
    void btnOK_Click();
    void btnApply_Click();
    void btnCancel_Click();
    void btnActivate_Click();
    void cmbResolution_Click();
    void tdgDevices_UnboundColumnFetch(dao::Bookmark bookmark, int col, QVariant& value);
    void txtFacilityName_Change();
    void chkDisplay_Click(int index);
    void btnColor_Click(int index);
    void FrontPanelChange(controls::TextBox& box, bool brightness);
    void btnAlign_Click();
    void RemoveAlignmentText();
    void RestoreFrontPanel();
    void HideKeyKodeReader();
    void LoadGeneralRow(bool withFacility);
    void SaveDisplayAndWarnings();
    void RecordActiveDevices(bool highDefinition);

    dao::Recordset mrsDevices;
    std::unique_ptr<frmDeviceDetail> deviceWindow_;
    bool mbTimer1Enabled = false;
    int16_t miCurrentDevice = 0;
    bool mbAlignmentTextShown = false;
};

// The options window while it is loaded (nullptr otherwise).
frmOptions* OptionsWindow();
// Shows the options window modally over the main window and releases it when it closes.
void ShowOptionsWindow();
// The "Parameters" action of a slot's unit: the slot made current, "Select", then the parameter
// window on the slot's system parameters (read-only without the permission to edit them). It
// needs no options window, so the configuration editor's pin question leaves the watchdog alone.
void ShowUnitParameters(int slot);
// The factory reset of a slot's unit, after the user's confirmation (with or without reboot).
void FactoryReset(int slot);
// Installs the options window and the parameters action into their hooks.
void InstallOptionsWindow();

} // namespace strovel
