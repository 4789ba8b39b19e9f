#pragma once

#include <QString>

#include "headoffset/calibration_windows.h"
#include "headoffset/head_offset_stats.h"
#include "platform/controls/controls.h"

namespace strovel::headoffset {

// What the two adjust windows share: the offset box with its arrows and Apply, the status and
// value labels, OK and Cancel, and the poll every 1500 ms and once whenever the window becomes
// active. Each change of the box is sent at once while the arrows are enabled; the poll enables
// them. OK hands the box's text back in the Tag, Cancel the window's cancel result.
class AdjustWindow : public controls::Form {
public:
    // The names and texts that differ between the KeyKode and the film time-code window.
    struct Shape {
        QString formName;
        QString errorLabel; // the value label after the error caption
        QString perfLabel;  // the value label after the perf or phase caption
        QString boxCaption;
        QString errorCaption;
        QString perfCaption;
        QString mask;
        int minimum = 0;
        int maximum = 0;
        QString applyTip;
        QString instructions[4];
        QString cancelResult;
        StatsReader reader;
    };

    AdjustWindow(const Shape& shape, const HeadOffsetRow& row);

    // Label1(0) to (3): the instructions; (4) the box's caption; (5) and (6) the value captions.
    controls::ControlArray<controls::Label> Label1{*this, "Label1", {0, 1, 2, 3, 4, 5, 6}};
    controls::MaskEdBox medHeadOffset{*this, "medHeadOffset"};
    controls::UpDown updnHeadOffset{*this, "updnHeadOffset"};
    controls::CommandButton btnApply{*this, "btnApply"};
    controls::Label lblTelecineStatus{*this, "lblTelecineStatus"};
    controls::Label lblError;
    controls::Label lblPerf;
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::Timer Timer1{*this, "Timer1"};

    // One query and the reading of its reply.
    void Poll();

protected:
    // The window's own load: its caption, the box filled from the row, the set-up sequence.
    virtual void LoadWindow() = 0;
    // Sends the box's offset.
    virtual void SendOffset(double offset) = 0;
    // The box's value once the focus has left it.
    virtual QString ClampedText(const QString& text) const = 0;
    // Whether Apply and the arrows are enabled after a reply that passed the checks.
    virtual bool EnabledAfter(const HeadOffsetReading& reading) const = 0;

    const HeadOffsetRow row_;

private:
    void Lay();
    void Apply();
    StatsReader reader_;
};

} // namespace strovel::headoffset
