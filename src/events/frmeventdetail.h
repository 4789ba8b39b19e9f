#pragma once

#include "platform/controls/controls.h"

#include <QString>
#include <array>
#include <cstdint>

namespace strovel {

class frmEvents;

// True after the event editor closed through a save; False after Cancel or a failure.
inline bool gbDetailOK = false;

// The event editor ("Event Details"): adds, edits, group-edits or only shows events of the event
// log. Its controls and public values are the edited record that SaveEvent stores and the code and
// colour-decision editors write into. Shown modally by the event log (gbAddNew tells add from edit).
class frmEventDetail : public controls::Form {
public:
    explicit frmEventDetail(frmEvents& log);
    ~frmEventDetail() override;

    // 0 event number, 1 print date, 2 load, 3 load date, 4 scene, 5 take, 6 slate, 7 production date,
    // 8 scene description, 9 sound roll, 10 daily roll, 11 lab roll, 12 camera roll, 13 comments.
    controls::ControlArray<controls::TextBox> txtField{
        *this, "txtField", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    controls::ControlArray<controls::ComboBox> cmbField{*this, "cmbField", {2}};
    controls::ComboBox cmbFilmRate{*this, "cmbFilmRate"};
    controls::ComboBox cmbFilmGauge{*this, "cmbFilmGauge"};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}};
    controls::Label lblVideo{*this, "lblVideo"};
    controls::Label lblKeyKode{*this, "lblKeyKode"};
    controls::Label lblInk{*this, "lblInk"};
    controls::Label lblAudio{*this, "lblAudio"};
    controls::Label lblVideoIn{*this, "lblVideoIn"};
    controls::Label lblVideoOut{*this, "lblVideoOut"};
    controls::Label lblKKInPrefix{*this, "lblKKInPrefix"};
    controls::Label lblKKIn{*this, "lblKKIn"};
    controls::Label lblKKOutPrefix{*this, "lblKKOutPrefix"};
    controls::Label lblKKOut{*this, "lblKKOut"};
    controls::Label lblInkInPrefix{*this, "lblInkInPrefix"};
    controls::Label lblInkIn{*this, "lblInkIn"};
    controls::Label lblInkOutPrefix{*this, "lblInkOutPrefix"};
    controls::Label lblInkOut{*this, "lblInkOut"};
    controls::Label lblAudioIn{*this, "lblAudioIn"};
    controls::Label lblAudioOut{*this, "lblAudioOut"};
    controls::Label lblRedSlope{*this, "lblRedSlope"};
    controls::Label lblGreenSlope{*this, "lblGreenSlope"};
    controls::Label lblBlueSlope{*this, "lblBlueSlope"};
    controls::Label lblRedOffset{*this, "lblRedOffset"};
    controls::Label lblGreenOffset{*this, "lblGreenOffset"};
    controls::Label lblBlueOffset{*this, "lblBlueOffset"};
    controls::Label lblRedPower{*this, "lblRedPower"};
    controls::Label lblGreenPower{*this, "lblGreenPower"};
    controls::Label lblBluePower{*this, "lblBluePower"};
    controls::Label lblSaturation{*this, "lblSaturation"};
    controls::Label lblID{*this, "lblID"};
    controls::Label lblTag{*this, "lblTag"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::CommandButton btnTimeAdjust{*this, "btnTimeAdjust"};
    controls::CommandButton btnCDLAdjust{*this, "btnCDLAdjust"};

    bool bVideoDropFrame = false;
    bool bAudioDropFrame = false;
    int32_t lABSFramesIn = 0;
    int32_t lABSFramesOut = 0;
    QString sFootage;
    int16_t iKKPerfIn = 0;
    int16_t iKKPerfOut = 0;
    int16_t iInkPerfIn = 0;
    int16_t iInkPerfOut = 0;
    QString sOldFilmGauge;
    QString sOldFilmRate;

    // The ten colour-decision labels in the order of their [Events] fields.
    std::array<controls::Label*, 10> CDLLabels();
    static const std::array<const char*, 10> kCDLFields;

    // Ticks the track boxes whose digit the text holds; for a MOS sound roll all are off and disabled.
    void SetAudioTracks(const QString& tracks);
    // Refreshes the enabled state of the code labels from their headings.
    void ActivateCodeLabels();

private:
    void Form_Load();
    void LoadEvent();
    void ClearEventFields();
    void LoadNewEventDefaults();
    void LoadLists();
    void txtField_GotFocus(int index);
    void txtField_LostFocus(int index);
    void btnOK_Click();
    void btnCancel_Click();
    void btnTimeAdjust_Click();
    void btnCDLAdjust_Click();
    void FocusAfterSubEditor();

    frmEvents& log_;
    bool bTimerWasEnabled = false;
};

} // namespace strovel
