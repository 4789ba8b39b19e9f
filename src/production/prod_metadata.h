#pragma once

#include <QString>
#include <array>

#include "platform/controls/controls.h"

namespace strovel {

// The production window's fields for the next takes (the window "Production", frmProdSingle):
// the record that capture, the remote link and the unit's metadata packets read and fill. The
// window around it builds on this record.
class ProductionMetaData : public controls::Form {
public:
    ProductionMetaData();

    // 1 Lab Roll, 2 Camera Roll, 3 Sound Roll, 4 Daily Roll, 5 Scene, 6 Take, 7 Slate, 8 Date,
    // 9 Scene Description, 10 Comment, 11 Camera.
    controls::ControlArray<controls::TextBox> txtField{*this, "txtField", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}};

    // Set just before a value from the unit is written into a box, so that the box's change
    // handling does not send it back to the unit; the handling clears it.
    std::array<bool, 12> FromUnit{};
    // The unit's last event tag, eight hexadecimal digits ("" until a metadata packet came).
    QString LastEventTag;
    // The remote link's sync mark.
    QString sSyncMark;

    // The change handling of a field (the Scene keeps the Take in step).
    void ProcessProductionField(int index);
};

// The production record, created on first use.
ProductionMetaData& frmProdSingle();

} // namespace strovel
