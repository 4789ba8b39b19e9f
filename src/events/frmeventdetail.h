#pragma once

#include "platform/controls/controls.h"
#include "users/users.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace strovel {

class frmEvents;

// The event editor ("Event Details"): adds, edits, group-edits or only shows events of the event
// log. Its controls and public values are the edited record that SaveEvent stores and the code and
// colour-decision editors write into. Shown modally by the event log (gbAddNew tells add from edit).
class frmEventDetail : public controls::Form {
public:
    explicit frmEventDetail(frmEvents& log);
    ~frmEventDetail() override;

    // The groups of the dialog, top to bottom (the load frame has no title).
    controls::Frame fraProduction{*this, "fraProduction"};
    controls::Frame fraRolls{*this, "fraRolls"};
    controls::Frame fraFilm{*this, "fraFilm"};
    controls::Frame fraLoad{*this, "fraLoad"};
    controls::Frame fraAudio{*this, "fraAudio"};
    controls::Frame fraCDL{*this, "fraCDL"};
    controls::Frame fraTimeCodes{*this, "fraTimeCodes"};

    // 0 event number, 1 print date, 2 load, 3 load date, 4 scene, 5 take, 6 slate, 7 production date,
    // 8 scene description, 9 sound roll, 10 daily roll, 11 lab roll, 12 camera roll, 13 comments.
    controls::ControlArray<controls::TextBox> txtField{
        *this, "txtField", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, [this](int i) { return FieldFrame(i); }};
    controls::ControlArray<controls::ComboBox> cmbField{*this, "cmbField", {2}, &fraRolls};
    controls::ComboBox cmbFilmRate{*this, "cmbFilmRate", &fraFilm};
    controls::ComboBox cmbFilmGauge{*this, "cmbFilmGauge", &fraFilm};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}, &fraAudio};
    controls::Label lblVideo{*this, "lblVideo", &fraTimeCodes};
    controls::Label lblKeyKode{*this, "lblKeyKode", &fraTimeCodes};
    controls::Label lblInk{*this, "lblInk", &fraTimeCodes};
    controls::Label lblAudio{*this, "lblAudio", &fraTimeCodes};
    controls::Label lblVideoIn{*this, "lblVideoIn", &fraTimeCodes};
    controls::Label lblVideoOut{*this, "lblVideoOut", &fraTimeCodes};
    controls::Label lblKKInPrefix{*this, "lblKKInPrefix", &fraTimeCodes};
    controls::Label lblKKIn{*this, "lblKKIn", &fraTimeCodes};
    controls::Label lblKKOutPrefix{*this, "lblKKOutPrefix", &fraTimeCodes};
    controls::Label lblKKOut{*this, "lblKKOut", &fraTimeCodes};
    controls::Label lblInkInPrefix{*this, "lblInkInPrefix", &fraTimeCodes};
    controls::Label lblInkIn{*this, "lblInkIn", &fraTimeCodes};
    controls::Label lblInkOutPrefix{*this, "lblInkOutPrefix", &fraTimeCodes};
    controls::Label lblInkOut{*this, "lblInkOut", &fraTimeCodes};
    controls::Label lblAudioIn{*this, "lblAudioIn", &fraTimeCodes};
    controls::Label lblAudioOut{*this, "lblAudioOut", &fraTimeCodes};
    controls::Label lblRedSlope{*this, "lblRedSlope", &fraCDL};
    controls::Label lblGreenSlope{*this, "lblGreenSlope", &fraCDL};
    controls::Label lblBlueSlope{*this, "lblBlueSlope", &fraCDL};
    controls::Label lblRedOffset{*this, "lblRedOffset", &fraCDL};
    controls::Label lblGreenOffset{*this, "lblGreenOffset", &fraCDL};
    controls::Label lblBlueOffset{*this, "lblBlueOffset", &fraCDL};
    controls::Label lblRedPower{*this, "lblRedPower", &fraCDL};
    controls::Label lblGreenPower{*this, "lblGreenPower", &fraCDL};
    controls::Label lblBluePower{*this, "lblBluePower", &fraCDL};
    controls::Label lblSaturation{*this, "lblSaturation", &fraCDL};
    controls::Label lblID{*this, "lblID"};
    controls::Label lblTag{*this, "lblTag"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::CommandButton btnTimeAdjust{*this, "btnTimeAdjust"};
    controls::CommandButton btnCDLAdjust{*this, "btnCDLAdjust", &fraCDL};
    // The captions and column headings, each in the group of what it names.
    controls::ControlArray<controls::Label> lblCaption{
        *this, "lblCaption", {}, [this](int i) { return captionHome_.count(i) ? captionHome_.at(i) : nullptr; }};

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
    // Whether the save leaves a code column (its heading) as stored: the event opened with it off, as it lacks
    // one of its codes, and the operator has neither turned it on since nor confirmed deleting its codes.
    bool KeepsStoredCodes(const controls::Label& heading) const;

private:
    // The group of a text box by its index (nullptr: the dialog itself).
    controls::Control* FieldFrame(int index);
    // Captions, headings and the rows of every group (event_detail_layout.cpp).
    void LayOutEditor();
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
    std::map<int, controls::Control*> captionHome_;
    std::set<const controls::Label*> untouchedOff_; // the code columns KeepsStoredCodes keeps
};

} // namespace strovel
