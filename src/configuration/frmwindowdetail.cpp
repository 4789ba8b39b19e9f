// The character-window editor's layout, opening, activation, OK, Cancel and Reset. The live
// reactions to each change are in window_detail_live.cpp.

#include "configuration/frmwindowdetail.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

namespace strovel {

namespace {

// Places in twips (15 to a pixel): the position frame on the left, the switches on the right,
// OK, Cancel and Reset below.
constexpr int kPx = 15;

// Takes pixels and converts them to twips, so the 660 by 252 dialog becomes 9900 by 3780 twips.
// Positions are relative to the control's container, which is why those inside a frame start again
// near zero.
void Place(controls::Control& c, int x, int y, int w, int h) {
    c.Move(x * kPx, y * kPx, w * kPx, h * kPx);
}

} // namespace

void SendCharGenByte(const DeviceCommand& c, uint8_t value) {
    SendMessageBytes(c.bAddr, c.bID, c.bCmd, c.name(), 1, value, 0, 0, 0, 0, 0, 0, 0);
}

void ShowCharacterWindowsOn() {
    controls::ToolbarButton& button = frmMDI().Toolbar1.Buttons(MainWindowControls::kCharacterWindowsButton);
    button.SetValue(controls::tbrPressed);
    button.SetImage(MainWindowControls::ImageList1(14));
}

// Lays out the controls and wires the events; nothing is read from the row until Load runs. The
// handlers capture this form, and the editor is kept by reference, so it must outlive the dialog.
frmWindowDetail::frmWindowDetail(frmConfigDetail& editor, int slot)
    : Form(kName, controls::FormKind::Dialog), iDevice(int16_t(slot)), editor_(editor) {
    SetCaption("Window");
    // Key preview lets the form's KeyDown see a key before the focused control does. Without it
    // the arrow keys would go straight to a text box.
    SetKeyPreview(true);
    Place(*this, 0, 0, 660, 252);
    fraSize.SetCaption("Size and Position");
    Place(fraSize, 8, 4, 336, 200);
    lblText(1).SetCaption("Vertical Position:");
    Place(lblText(1), 10, 24, 120, 20);
    Place(txtTop, 134, 22, 40, 24);
    lblText(2).SetCaption("Horizontal Position:");
    Place(lblText(2), 10, 54, 120, 20);
    Place(txtLeft, 134, 52, 40, 24);
    txtTop.SetMaxLength(2);
    txtLeft.SetMaxLength(2);
    btnUp.SetCaption("Up");
    Place(btnUp, 260, 18, 48, 24);
    btnLeft.SetCaption("Left");
    Place(btnLeft, 234, 44, 46, 24);
    btnRight.SetCaption("Right");
    Place(btnRight, 284, 44, 46, 24);
    btnDown.SetCaption("Down");
    Place(btnDown, 260, 70, 48, 24);
    chkDouble.SetCaption("Display this window &Double Height");
    Place(chkDouble, 10, 100, 320, 22);
    Label1.SetCaption("Keyboard arrow keys will reposition the window.");
    Place(Label1, 10, 124, 320, 20);
    frmDebug.SetCaption("Debug Display Description");
    Place(frmDebug, 10, 146, 316, 48);
    lblDebugWin.SetCaption("Debug Window Name");
    Place(lblDebugWin, 8, 20, 300, 20);
    frmDebug.SetVisible(false);
    fraShow.SetCaption("Show");
    Place(fraShow, 352, 4, 300, 200);
    chkOn.SetCaption("&Window");
    Place(chkOn, 10, 26, 100, 22);
    chkSlate.SetCaption("&Virtual Slate");
    Place(chkSlate, 10, 56, 100, 22);
    chkField.SetCaption("&Field");
    Place(chkField, 112, 26, 180, 22);
    chkSymbol.SetCaption("&Symbol");
    Place(chkSymbol, 112, 56, 180, 22);
    btnOK.SetCaption("OK");
    btnOK.SetDefault(true);
    Place(btnOK, 8, 214, 84, 28);
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);
    Place(btnCancel, 100, 214, 84, 28);
    btnReset.SetCaption("&Reset");
    Place(btnReset, 192, 214, 84, 28);

    Load = [this] { FormLoad(); };
    Activate = [this] { FormActivate(); };
    btnOK.Click = [this] { PressOK(); };
    btnCancel.Click = [this] { PressCancel(); };
    btnReset.Click = [this] { PressReset(); };
    txtTop.Change = [this] { VerticalChanged(); };
    txtLeft.Change = [this] { HorizontalChanged(); };
    txtTop.GotFocus = [this] { SelectAllText(txtTop); };
    txtLeft.GotFocus = [this] { SelectAllText(txtLeft); };
    btnUp.Click = [this] { MoveWindowUp(); };
    btnDown.Click = [this] { MoveWindowDown(); };
    btnLeft.Click = [this] { MoveWindowLeft(); };
    btnRight.Click = [this] { MoveWindowRight(); };
    // The arrow keys move the window whichever control has the focus.
    KeyDown = [this](int16_t& keyCode, int16_t) {
        if (const auto move = MoveOfKey(keyCode)) {
            MoveWindow(*move);
            // Zero swallows the key, so an arrow does not also move the caret or the focus. Keys
            // that stand for no move pass through unchanged.
            keyCode = 0;
        }
    };
    chkOn.Click = [this] { WindowSwitch(); };
    chkDouble.Click = [this] { DoubleHeightSwitch(); };
    // A click here just returns the focus to the vertical position box; OK stores the setting.
    chkSlate.Click = [this] { FocusTop(); };
    chkField.Click = [this] { FieldSwitch(); };
    chkSymbol.Click = [this] { SymbolSwitch(); };
}

// Fetches the recordset again for each use, always at the editor's current row. That row must not
// change while this dialog is open, or OK would write to another window's row.
dao::Recordset& frmWindowDetail::Row() {
    return editor_.dbWindows(iDevice).Recordset();
}

// A Null field counts as 0, so a row without a symbol or field length behaves as one with no such
// part.
int16_t frmWindowDetail::RowInt(const char* field) {
    const QVariant value = Row()[QString::fromLatin1(field)];
    return value.isNull() ? int16_t(0) : vb::CInt(value);
}

bool frmWindowDetail::RowBool(const char* field) {
    return Row()[QString::fromLatin1(field)].toBool();
}

const RasterLimits& frmWindowDetail::Limits() const {
    return gaRasterLimits[iDevice];
}

// Taking the focus also selects the box's text through its GotFocus handler. A failure to set the
// focus is ignored, since it is a convenience.
void frmWindowDetail::FocusTop() {
    SkipOnError([this] {
        if (txtTop.CanFocus()) txtTop.SetFocus();
    });
}

// Copies the row into the controls with bLoading raised, which marks these changes as coming from
// the row and not from the user. The flag is lowered on both the normal and the error path. If
// anything here throws, the error is reported and the dialog closes itself.
void frmWindowDetail::FormLoad() {
    try {
        ShowHourglass();
        bLoading = true;
        txtLeft.SetTag("False");
        txtTop.SetTag("False");
        const QString name = Row()["Name"].toString();
        // Number and kind are kept for the whole opening, because activation and Cancel choose
        // their messages by them.
        number_ = RowInt("Number");
        kind_ = WindowKindOf(name);
        SetCaption(name + " " + Caption());
        HelpContextID = gbProjectConfig ? 70 : 77;
        chkDouble.SetEnabled(DoubleHeightAvailable(gaHardwareID[iDevice], gbHDResolution));
        if (kind_ == WindowKind::Debug) {
            // The edited unit's own table: its hardware decides which one describes its displays.
            auto rs = gdbSystem.OpenRecordset(QString("SELECT * FROM [%1] WHERE [Device] = ? ORDER BY [Number]")
                                                  .arg(DebugWindowTable(gaHardwareID[iDevice])),
                                              dao::dbOpenSnapshot, dao::dbReadOnly, {iDevice});
            // The rows are sorted by Number, so the last one holds the highest display number. For
            // the other kinds the maximum stays unset.
            rs.MoveLast();
            vMaxDebugNumber = vb::CInt(rs["Number"]);
            rs.Close();
        }
        auto boxText = [](const QVariant& v) { return v.isNull() ? QString() : FieldText(v); };
        txtLeft.SetText(boxText(Row()["Left"]));
        txtTop.SetText(boxText(Row()["Top"]));
        SetChecked(chkOn, RowBool("On"));
        SetChecked(chkSlate, RowBool("Slate On"));
        SetChecked(chkSymbol, RowBool("Symbol On"));
        // A part with no length in the row cannot be switched on. Activation lifts this limit for
        // text windows, where the same box has another meaning.
        chkSymbol.SetEnabled(RowInt("Symbol Length") > 0);
        SetChecked(chkField, RowBool("Field On"));
        chkField.SetEnabled(RowInt("Field Length") > 0);
        // For KeyKode the field box follows the symbol box, and this replaces the length test just
        // above: without the prefix there is no dropout indicator to choose.
        if (kind_ == WindowKind::KeyKode) chkField.SetEnabled(Checked(chkSymbol));
        SetChecked(chkDouble, RowBool("Double Height"));
        if (keyInfoPending_) {
            // Cleared before sending, so a failed send is not tried again.
            keyInfoPending_ = false;
            SkipOnError([this] { SendKeyInfoMode(); });
        }
        // Must come after the switches are set, because the total counts the parts that are
        // switched on.
        iTotalLength = TotalLength();
        iPositionScale = PositionScale(Limits().sizeCode);
        CenterForm(*this);
        bLoading = false;
        RestoreNormalPointer();
    } catch (const std::exception& e) {
        bLoading = false;
        RestoreNormalPointer();
        ReportError("Unexpected error loading form.", "Error", kName, "Form_Load", e);
        CloseWindow();
    }
}

// Shows the window on the unit as the controls describe it, with the editing bit set, then adapts
// the captions to the window's kind and sends sample text where the kind needs it. Each send is
// guarded separately, so a failed message does not keep the dialog from opening.
void frmWindowDetail::FormActivate() {
    SkipOnError([this] {
        SetCharWindowPosition(number_, vb::CInt(PositionNumber(txtTop.Text())),
                              vb::CInt(PositionNumber(txtLeft.Text())), RowInt("Length"), Checked(chkOn),
                              Checked(chkField), Checked(chkSymbol), Checked(chkSlate), true, RowInt("Symbol Length"),
                              RowInt("Field Length"), iPositionScale, Checked(chkDouble));
    });
    switch (kind_) {
    case WindowKind::KeyKode:
        chkSymbol.SetCaption("&KeyKode Prefix");
        chkField.SetCaption("&Dropout Indicator");
        break;
    case WindowKind::InkNumbers:
        chkSymbol.SetCaption("&Ink Prefix");
        break;
    // For a debug window the horizontal box and the Left and Right buttons pick a display instead
    // of a column, hence the new captions and the description frame.
    case WindowKind::Debug:
        lblText(2).SetCaption("Debug Display");
        btnLeft.SetCaption("Prev");
        btnRight.SetCaption("Next");
        frmDebug.SetVisible(true);
        break;
    case WindowKind::Text:
        chkSymbol.SetCaption("&Center Text on Screen");
        // Here the box means centering, which needs no symbol length, so it is enabled whatever
        // FormLoad decided.
        chkSymbol.SetEnabled(true);
        SkipOnError([this] {
            const QString name = Row()["Name"].toString();
            // The row's name leads to the window number, that to the message box, and the message
            // is cut to the row's length. An empty message is replaced by a placeholder, so there
            // is something to see while positioning.
            sWindowText = MessageOfBox(TextBoxOfWindow(TextWindowNumber(name))).left(RowInt("Length"));
            if (sWindowText.isEmpty()) sWindowText = TextWindowPlaceholder(name);
            SetCharWindowText(TextWindowNumber(name), sWindowText, Checked(chkSymbol), true);
        });
        break;
    case WindowKind::MiscText:
        chkSymbol.SetCaption("&Center Text on Screen");
        chkSymbol.SetEnabled(true);
        chkField.SetCaption("&Comments in Misc text");
        chkField.SetEnabled(true);
        SkipOnError([this] {
            gaFieldOn[iDevice] = Checked(chkField);
            // With no production window open, the text from an earlier activation is kept; the
            // placeholder comes in when there is none.
            if (const auto text = ProductionText(gaFieldOn[iDevice])) sWindowText = *text;
            if (sWindowText.isEmpty()) sWindowText = MiscTextPlaceholder(gaFieldOn[iDevice]);
            SetCharWindowText(23, sWindowText, false, true);
        });
        break;
    case WindowKind::Other:
        break;
    }
    SkipOnError([] { SendCharGenByte(kCharGenWindowsOn, 1); });
    // The toolbar button is changed just in this communication state; the message above goes out
    // regardless.
    if (giCommState == giCOMM_SELECT) SkipOnError([] { ShowCharacterWindowsOn(); });
    FocusTop();
}

// Boxes count from 1. Any other number, including the 0 that stands for no message box, gives an
// empty text.
QString frmWindowDetail::MessageOfBox(int box) const {
    switch (box) {
    case 1:
        return editor_.txtTextMessage(iDevice).Text().toUpper();
    case 2:
        return editor_.txtTextMessage2(iDevice).Text().toUpper();
    case 3:
        return editor_.txtTextMessage3(iDevice).Text().toUpper();
    default:
        return QString();
    }
}

// Position, lengths and the on, field, symbol and slate switches come from the row, not the
// controls. OK must therefore call this after Update, while Cancel gets the old values because it
// never wrote any.
void frmWindowDetail::SendFinalPosition() {
    SetCharWindowPosition(RowInt("Number"), RowInt("Top"), RowInt("Left"), RowInt("Length"), RowBool("On"),
                          RowBool("Field On"), RowBool("Symbol On"), RowBool("Slate On"), false,
                          RowInt("Symbol Length"), RowInt("Field Length"), iPositionScale, Checked(chkDouble));
}

void frmWindowDetail::SendFinalText(int16_t number, int box, int cut) {
    QString text = MessageOfBox(box).left(cut);
    SetCharWindowText(number, text, Checked(chkSymbol), false);
}

// Works in two stages with separate error handling. While the row is being saved, a failure keeps
// the dialog open. Once it is saved, a failed message to the unit is reported but the dialog still
// closes, because the data is already stored.
void frmWindowDetail::PressOK() {
    dao::Recordset& rs = Row();
    try {
        rs.Edit();
        rs.SetField("Top", vb::CInt(PositionNumber(txtTop.Text())));
        rs.SetField("Left", vb::CInt(PositionNumber(txtLeft.Text())));
        rs.SetField("On", Checked(chkOn));
        rs.SetField("Slate On", Checked(chkSlate));
        rs.SetField("Symbol On", Checked(chkSymbol));
        rs.SetField("Field On", Checked(chkField));
        rs.SetField("Double Height", Checked(chkDouble));
        rs.Update();
    } catch (const std::exception& e) {
        // The edits stay in the window for another try or Cancel.
        SkipOnError([&rs] {
            // Edit itself may have failed, so the update is cancelled only if one is pending. The
            // guard keeps a second failure here from hiding the first error.
            if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
        });
        ReportError("Unexpected error saving.", "Error", kName, "btnOK_Click", e);
        return;
    }
    try {
        const QString name = rs["Name"].toString().toUpper();
        const int16_t number = RowInt("Number");
        if (name.left(4) == QLatin1String("TEXT")) {
            // The old text is blanked before the window is moved, and the final text follows once
            // the position is set.
            QString blank;
            SetCharWindowText(number, blank, false, false);
            SendFinalPosition();
            // Other names that begin with "TEXT" have no message box: the window stays blank.
            const int box = int(QStringList{"TEXT", "TEXT2", "TEXT3"}.indexOf(name)) + 1;
            if (box != 0) SendFinalText(number, box, Limits().maxHorizontal);
        } else {
            SendFinalPosition();
        }
    } catch (const std::exception& e) {
        ReportError("Unexpected error saving.", "Error", kName, "btnOK_Click", e);
    }
    CloseWindow();
}

// Leaves the row alone and sends its stored state back to the unit, blanking a text window first
// as OK does. Each message is guarded on its own, so one failure neither stops the next nor keeps
// the dialog open.
void frmWindowDetail::PressCancel() {
    const int box = TextBoxOfWindow(number_);
    if (box != 0) {
        SkipOnError([this] {
            QString blank;
            SetCharWindowText(number_, blank, false, false);
        });
        SkipOnError([this] { SendFinalPosition(); });
        SkipOnError([this, box] { SendFinalText(number_, box, RowInt("Length")); });
    } else {
        SkipOnError([this] { SendFinalPosition(); });
    }
    CloseWindow();
}

// Puts the row's defaults into the controls without saving them; OK is still needed, and Cancel
// still drops them. Each value has its own guard, so one that cannot be read leaves the others to
// be reset. A Null default position empties its box. Double height is not among the values reset
// here.
void frmWindowDetail::PressReset() {
    auto boxText = [](const QVariant& v) { return v.isNull() ? QString() : FieldText(v); };
    SkipOnError([&] { txtLeft.SetText(boxText(Row()["Default Hor Posn"])); });
    SkipOnError([&] { txtTop.SetText(boxText(Row()["Default Vert Posn"])); });
    SkipOnError([this] { SetChecked(chkOn, RowBool("Default on/off")); });
    SkipOnError([this] { SetChecked(chkSlate, RowBool("Default Slate on/off")); });
    SkipOnError([this] { SetChecked(chkSymbol, RowBool("Default Symbol on/off")); });
    SkipOnError([this] { SetChecked(chkField, RowBool("Default Field on/off")); });
    FocusTop();
}

// Refreshes the editor's window list so it shows the saved row, then unloads. The separate guards
// make sure the unload is tried even if the refresh fails.
void frmWindowDetail::CloseWindow() {
    SkipOnError([this] { editor_.dbWindows(iDevice).Refresh(); });
    SkipOnError([this] { UnloadForm(); });
}

void ShowWindowEditor(frmConfigDetail& editor, int slot) {
    frmWindowDetail window(editor, slot);
    window.Show(controls::vbModal, &editor);
    // OK, Cancel and a failed load have normally unloaded the form already; this covers a dialog
    // that ended while still loaded.
    if (window.Loaded()) window.UnloadForm();
}

} // namespace strovel
