#pragma once

#include "devices/parameter_values.h"
#include "platform/controls/controls.h"

namespace strovel {

class frmParam;

// The device parameter window ("Add Parameter", "Edit Parameter"): class, parameter, description
// and value (decimal or "&H" hexadecimal), with the value's meaning below it (a GPIO pin's function
// or the parameter's description). In edit mode OK and Apply store the row through the list and send
// it; in add mode OK only accepts and the list stores and sends. Shown modally by the list.
class frmParamDetail : public controls::Form {
public:
    explicit frmParamDetail(frmParam& list);

    controls::ControlArray<controls::Label> lblText{*this, "lblText", {0, 1, 2, 3}};
    controls::TextBox txtClass{*this, "txtClass"};
    controls::TextBox txtParameter{*this, "txtParameter"};
    controls::TextBox txtDescription{*this, "txtDescription"};
    controls::TextBox txtValue{*this, "txtValue"};
    controls::TextBox txtDecValue{*this, "txtDecValue"};
    controls::UpDown updnValue{*this, "updnValue"};
    controls::Label lblDisplay{*this, "lblDisplay"};
    controls::OptionButton optDecimal{*this, "optDecimal"};
    controls::OptionButton optHex{*this, "optHex"};
    controls::Frame frmDescription{*this, "frmDescription"};
    controls::Label lblDescription{*this, "lblDescription", &frmDescription};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnApply{*this, "btnApply"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    // "1" accepted, "2" cancelled or failed.
    QString result = QStringLiteral("2");
    // Set by the value check: "1" accepted, "2" refused.
    QString valueState;

    bool HexMode() const { return optHex.Value(); }
    // The value check of the value box; true when accepted.
    bool CheckValue();
    // Sends the parameter in the boxes to the unit or units of the list's view.
    void SendParameter();

    bool IsGPIOParameter();
    QString GetPinFunctionText();
    QString GetParameterDescription();
    QString GetParameterName();

private:
    void Form_Load();
    void Form_Activate();
    void LoadParameterFields();
    void SetNewParameterDefaults();
    void KeyBoxChange(controls::TextBox& box);
    void RefreshDescription();
    void SetDecimalValue(int32_t value);
    void StepValue();
    void ModeClick(bool hex);
    void btnOK_Click();
    void btnApply_Click();

    frmParam& list_;
    bool activated_ = false;
};

} // namespace strovel
