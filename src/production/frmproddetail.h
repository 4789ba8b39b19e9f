#pragma once

// The daily roll record dialog: adds one take, edits the current one, or sets the filled-in fields
// of several selected takes at once. Shown modally by the Daily Roll window; OK saves through its
// SaveDaily.

#include "platform/controls/controls.h"

namespace strovel {

class frmProduction;

class frmProdDetail : public controls::Form {
public:
    explicit frmProdDetail(frmProduction& list);

    enum class Mode { Add, Edit, GroupEdit };

    // 0 Event Number, 1 Lab Roll, 2 Camera Roll, 3 Sound Roll, 4 Daily Roll, 5 Scene, 6 Take,
    // 7 Slate, 8 Production Date, 9 Scene Description, 10 Comment, 11 Camera.
    controls::ControlArray<controls::Label> lblField{*this, "lblField", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    controls::ControlArray<controls::TextBox> txtField{*this, "txtField", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    controls::Label lblAction{*this, "lblAction"};
    controls::ComboBox cmbAction{*this, "cmbAction"};
    controls::Frame fraAudio{*this, "fraAudio"};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}, &fraAudio};
    controls::Frame fraCapture{*this, "fraCapture"};
    controls::Label lblIn{*this, "lblIn", &fraCapture};
    controls::MaskEdBox medCaptureIn{*this, "medCaptureIn", &fraCapture};
    controls::CommandButton btnGrabIn{*this, "btnGrabIn", &fraCapture};
    controls::Label lblOut{*this, "lblOut", &fraCapture};
    controls::MaskEdBox medCaptureOut{*this, "medCaptureOut", &fraCapture};
    controls::CommandButton btnGrabOut{*this, "btnGrabOut", &fraCapture};
    controls::CheckBox chkDone{*this, "chkDone"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    Mode mode() const { return mode_; }

    // The empty capture box: no capture point.
    static constexpr const char* kNoPoint = "    +  ";

private:
    void PlaceControls();
    void Form_Load();
    void Form_Activate();
    void LoadDailyRecord();
    void SetNewRecordDefaults();
    void ClearDailyFields();
    // The track ticks of an "Audio Tracks" text under a sound roll (MOS keeps them remembered only).
    void SetTracks(const QString& digits, const QString& soundRoll);
    void txtField_GotFocus(int index);
    void txtField_LostFocus(int index);
    void NormaliseCapture(controls::MaskEdBox& box);
    void btnOK_Click();
    // The checks of OK; false when OK stops with the dialog open.
    bool CheckEntry();

    frmProduction& list_;
    Mode mode_ = Mode::Add;
};

} // namespace strovel
