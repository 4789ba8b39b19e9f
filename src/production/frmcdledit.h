#pragma once

// "Edit ASC Colour Decisions" (frmCDLEdit): the colour decision stored with one event, edited over
// the event editor, which shows it modally; OK writes the ten texts back into its labels.

#include "platform/controls/controls.h"

namespace strovel {

class frmEventDetail;

class frmCDLEdit : public controls::Form {
public:
    explicit frmCDLEdit(frmEventDetail& editor);

    controls::Frame fraSlope{*this, "fraSlope"};
    controls::Frame fraOffset{*this, "fraOffset"};
    controls::Frame fraPower{*this, "fraPower"};
    controls::Frame fraSaturation{*this, "fraSaturation"};
    controls::ControlArray<controls::Label> lblColour{
        *this, "lblColour", {1, 2, 3, 4, 5, 6, 7, 8, 9}, [this](int i) { return FrameOf(i); }};
    // 1 to 3 Slope R, G, B; 4 to 6 Offset; 7 to 9 Power; 10 Saturation.
    controls::ControlArray<controls::TextBox> txtField{
        *this, "txtField", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [this](int i) { return FrameOf(i); }};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

private:
    controls::Control* FrameOf(int index);
    void Form_Load();
    void FieldChange(int index);
    void FieldKeyPress(int index, int16_t& keyAscii);

    frmEventDetail& editor_;
};

// Shows the dialog modally over the event editor and releases it when it has closed.
void ShowCDLEdit(frmEventDetail& editor);

} // namespace strovel
