#pragma once

// The character-window editor: moves and switches one burn-in window of one unit while the unit
// shows each change. Its row is the current row of the configuration editor's window list of the
// slot (a staged row); only OK writes the controls into it, so Cancel restores the unit from the row.

#include "foundation/skip_on_error.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

#include "configuration/window_rules.h"
#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

namespace strovel {

class frmConfigDetail;
struct DeviceCommand;

// A character-generator message with one data byte, with acknowledge.
void SendCharGenByte(const DeviceCommand& command, uint8_t value);
// The main window's "Character Windows" button pressed, with its picture for windows on.
void ShowCharacterWindowsOn();

class frmWindowDetail : public controls::Form {
    using TB = controls::TextBox;
    using CK = controls::CheckBox;
    using BT = controls::CommandButton;

public:
    frmWindowDetail(frmConfigDetail& editor, int slot);

    static constexpr char kName[] = "frmWindowDetail";

    controls::Frame fraSize{*this, "fraSize"};
    controls::ControlArray<controls::Label> lblText{*this, "lblText", {1, 2}, &fraSize};
    TB txtTop{*this, "txtTop", &fraSize};
    TB txtLeft{*this, "txtLeft", &fraSize};
    BT btnUp{*this, "btnUp", &fraSize};
    BT btnLeft{*this, "btnLeft", &fraSize};
    BT btnRight{*this, "btnRight", &fraSize};
    BT btnDown{*this, "btnDown", &fraSize};
    CK chkDouble{*this, "chkDouble", &fraSize};
    controls::Label Label1{*this, "Label1", &fraSize};
    controls::Frame frmDebug{*this, "frmDebug", &fraSize};
    controls::Label lblDebugWin{*this, "lblDebugWin", &frmDebug};
    controls::Frame fraShow{*this, "fraShow"};
    CK chkOn{*this, "chkOn", &fraShow};
    CK chkSlate{*this, "chkSlate", &fraShow};
    CK chkField{*this, "chkField", &fraShow};
    CK chkSymbol{*this, "chkSymbol", &fraShow};
    BT btnOK{*this, "btnOK"};
    BT btnCancel{*this, "btnCancel"};
    BT btnReset{*this, "btnReset"};

    // The values of one opening.
    int16_t iDevice = 0;
    int16_t iTotalLength = 0;
    int16_t iPositionScale = 0;
    bool bLoading = false;
    QString sWindowText;
    std::optional<int> vMaxDebugNumber;
    // Help topic: the project's own configuration or a stored one.
    int HelpContextID = 0;

    void MoveWindowUp() { MoveWindow(WindowMove::Up); }
    void MoveWindowDown() { MoveWindow(WindowMove::Down); }
    void MoveWindowLeft() { MoveWindow(WindowMove::Left); }
    void MoveWindowRight() { MoveWindow(WindowMove::Right); }
    // Base length (rewritten into the row for windows 2 and 4) plus the parts switched on.
    int16_t TotalLength();
    // The chosen debug display's description ("" when none).
    QString DebugDescription();

private:
    dao::Recordset& Row();
    int16_t RowInt(const char* field);
    bool RowBool(const char* field);
    const RasterLimits& Limits() const;
    bool Checked(const CK& box) const { return box.Value() == controls::vbChecked; }
    void SetChecked(CK& box, bool on) { box.SetValue(on ? controls::vbChecked : controls::vbUnchecked); }
    void FocusTop();

    void FormLoad();
    void FormActivate();
    void PressOK();
    void PressCancel();
    void PressReset();
    // The row's position with the editing bit clear, as OK and Cancel leave the unit.
    void SendFinalPosition();
    // The text of a text window's message box, in capitals.
    QString MessageOfBox(int box) const;
    void SendFinalText(int16_t number, int box, int cut);
    void CloseWindow();

    // Live reactions.
    void SendCurrentPosition();
    void VerticalChanged();
    void HorizontalChanged();
    void MoveWindow(WindowMove move);
    void WindowSwitch();
    void DoubleHeightSwitch();
    void FieldSwitch();
    void SymbolSwitch();
    void SendKeyInfoMode();
    // Window 23's text from the production windows, nothing when neither is open.
    std::optional<QString> ProductionText(bool comments);

    frmConfigDetail& editor_;
    WindowKind kind_ = WindowKind::Other;
    int16_t number_ = 0;
    // The KeyKode window's mode waits until the opening has set both switches.
    bool keyInfoPending_ = false;
};

} // namespace strovel
