/*
 * Edits one device parameter, or takes the fields of a new one, and sends edited values to the
 * hardware. Load sets the value limits and display mode; the first activation fills the boxes from
 * the list's current row or from defaults, as gbAddNew says, so that flag must be set before the
 * window is shown. The value is held twice: txtValue is the text the user sees, and the hidden
 * txtDecValue is the decimal form that mode changes, pin texts and sending read. CheckValue
 * carries typed text over to the decimal form, so OK and Apply run it first.
 */
#include "devices/frmparamdetail.h"

#include "configuration/config_download.h"
#include "configuration/film_telecine.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devices/frmparam.h"
#include "devices/parameter_routing.h"
#include "devices/telecine_send.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <initializer_list>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmParamDetail");

bool IsOneOf(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

// The first row of a lookup table for the class and parameter boxes (bound values).
QString ParameterDescriptionField(const QString& field, const QString& classText, const QString& parameterText) {
    // Stays empty when no row matches or the lookup fails. Callers show the empty text as it is,
    // except that the defaults for a new parameter replace an empty name with a made-up one.
    QString text;
    SkipOnError([&] {
        dao::Recordset rs = gdbSystem.OpenRecordset(
            "SELECT * FROM [Parameter Descriptions] WHERE [Class] = ? AND [Parameter] = ?", dao::dbOpenSnapshot,
            dao::dbReadOnly, {vb::Trim(classText), vb::Trim(parameterText)});
        if (!rs.Eof()) text = NzString(rs[field]);
        rs.Close();
    });
    return text;
}

} // namespace

frmParamDetail::frmParamDetail(frmParam& list) : Form(kModule, controls::FormKind::Dialog), list_(list) {
    SetCaption(QStringLiteral("Edit Parameter"));
    SetWidth(6000);
    const char* captions[] = {"Class:", "Parameter:", "Description:", "Value:"};
    for (int i = 0; i < 4; ++i)
        lblText(i).SetCaption(QString::fromLatin1(captions[i]));
    txtClass.SetMaxLength(8);
    txtParameter.SetMaxLength(8);
    txtDescription.SetMaxLength(40);
    // Wide enough to show its 40 characters.
    txtDescription.SetWidth(4200);
    txtValue.SetMaxLength(15);
    txtDecValue.SetMaxLength(12);
    // Never shown: it keeps the value in decimal whatever the display mode, so that readers need
    // not parse the text in txtValue.
    txtDecValue.SetVisible(false);
    updnValue.SetToolTipText(QStringLiteral("Click to Adjust parameter value"));
    // The limits asked for with the GPIO flag off serve as the general range. Form_Load replaces
    // them when the list's current row is a GPIO parameter.
    updnValue.SetMin(ParameterValueLimits(0, 0, false).minimum);
    updnValue.SetMax(ParameterValueLimits(0, 0, false).maximum);
    updnValue.SetWrap(true);
    lblDisplay.SetCaption(QStringLiteral("Display values as:"));
    optDecimal.SetCaption(QStringLiteral("Decimal"));
    optHex.SetCaption(QStringLiteral("Hex"));
    frmDescription.SetCaption(QStringLiteral("Parameter Description"));
    lblDescription.SetWordWrap(true);
    lblDescription.SetUseMnemonic(false); // the parameter's stored description, shown as it stands
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    // Stays off until KeyBoxChange sees text in the class or parameter box.
    btnOK.SetEnabled(false);
    btnApply.SetCaption(QStringLiteral("&Apply"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    using controls::LayoutCell;
    SetLayoutRows(&frmDescription, {{LayoutCell(lblDescription)}});
    SetLayoutRows(nullptr, {{LayoutCell(lblText(0)), LayoutCell(txtClass)},
                            {LayoutCell(lblText(1)), LayoutCell(txtParameter)},
                            {LayoutCell(lblText(2)), LayoutCell(txtDescription)},
                            {LayoutCell(lblText(3)), LayoutCell({&txtValue, &updnValue})},
                            {LayoutCell(lblDisplay), LayoutCell({&optDecimal, &optHex})},
                            {LayoutCell(frmDescription, 2)},
                            {LayoutCell({&btnOK, &btnApply, &btnCancel}, 2)}});

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    for (controls::TextBox* box : {&txtClass, &txtParameter, &txtDescription, &txtValue})
        box->GotFocus = [box] { SelectAllText(*box); };
    txtClass.Change = [this] { KeyBoxChange(txtClass); };
    txtParameter.Change = [this] { KeyBoxChange(txtParameter); };
    txtValue.Change = [this] { RefreshDescription(); };
    txtValue.LostFocus = [this] { CheckValue(); };
    optDecimal.Click = [this] { ModeClick(false); };
    optHex.Click = [this] { ModeClick(true); };
    updnValue.UpClick = [this] { StepValue(); };
    updnValue.DownClick = [this] { StepValue(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnApply.Click = [this] { btnApply_Click(); };
    btnCancel.Click = [this] {
        result = QStringLiteral("2");
        Hide();
    };
}

void frmParamDetail::Form_Load() {
    ShowHourglass();
    try {
        // In edit mode this tests the list's current row. In add mode the boxes are still empty,
        // so the pair tested is 0 and 0.
        if (IsGPIOParameter()) {
            frmDescription.SetCaption(QStringLiteral("GPIO Pin Function"));
            dao::Recordset& row = list_.Parameters();
            const ParameterLimits limits =
                ParameterValueLimits(vb::CInt(row["Class"]), vb::CInt(row["Parameter"]), true);
            // Without wrapping, a step beyond either end of the pin's range stops there instead of
            // jumping to the other end.
            updnValue.SetWrap(false);
            updnValue.SetMin(limits.minimum);
            updnValue.SetMax(limits.maximum);
        }
        // The list's display mode is copied once, here. A later change in this window does not go
        // back to the list.
        if (list_.optHex.Value()) {
            optHex.SetValue(true);
            lblText(3).SetCaption(QStringLiteral("Hexadecimal Value:"));
        } else {
            optDecimal.SetValue(true);
            // The label names the mode only once the user changes it.
            lblText(3).SetCaption(QStringLiteral("Value:"));
        }
        CenterForm(*this);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), kModule, QStringLiteral("Form_Load"),
                    e);
    }
    RestoreNormalPointer();
}

void frmParamDetail::Form_Activate() {
    // The boxes are filled once: a return from one of the window's own messages keeps what was typed.
    if (activated_) return;
    activated_ = true;
    if (gbAddNew) {
        SetCaption(QStringLiteral("Add Parameter"));
        SetNewParameterDefaults();
        // Apply saves over the list's current row, so it must not be reachable while a new
        // parameter is being entered.
        btnApply.SetVisible(false);
    } else {
        SetCaption(QStringLiteral("Edit Parameter"));
        LoadParameterFields();
        // The key stays fixed while editing: IsGPIOParameter takes it from the row and
        // SendParameter from the boxes, and the two must agree.
        txtClass.SetEnabled(false);
        txtParameter.SetEnabled(false);
        TrySetFocus(txtValue);
    }
    // A GPIO pin's text depends on its value as well and comes from RefreshDescription.
    if (!IsGPIOParameter()) SkipOnError([&] { lblDescription.SetCaption(GetParameterDescription()); });
}

void frmParamDetail::LoadParameterFields() {
    dao::Recordset& row = list_.Parameters();
    // Each field has its own guard, so one that cannot be read leaves the others filled.
    SkipOnError([&] { txtClass.SetText(NzString(row["Class"])); });
    SkipOnError([&] { txtParameter.SetText(NzString(row["Parameter"])); });
    SkipOnError([&] { txtDescription.SetText(NzString(row["Description"])); });
    // The decimal form goes in before the shown text, because a change of txtValue refreshes the
    // description and a pin's function is looked up from txtDecValue.
    SkipOnError([&] { SetDecimalValue(vb::CLng(row["Value"])); });
    SkipOnError([&] { txtValue.SetText(DecHex(vb::CLng(row["Value"]), HexMode())); });
}

// Fills the boxes in an order that matters: class and parameter first, since the name lookup for
// the description uses both. With an empty list, giCurrentDevice 0 and no name on record, the
// result is class 25, parameter 1 and "Class 25 Parameter 1".
void frmParamDetail::SetNewParameterDefaults() {
    dao::Recordset& row = list_.Parameters();
    const bool onRow = HasCurrentRow(row);
    SkipOnError([&] { txtClass.SetText(onRow ? NzString(row["Class"]) : QString()); });
    SkipOnError([&] {
        const QString parameter = onRow ? NzString(row["Parameter"]) : QString();
        // Proposes the number that follows the current row's, within the 8 characters the box
        // accepts.
        txtParameter.SetText(parameter.isEmpty() ? QString() : IncrementName(parameter, 8));
    });
    SkipOnError([&] {
        // Class 15 goes with device 1, the same pairing GetPinFunctionText uses to pick the unit.
        if (vb::Trim(txtClass.Text()).isEmpty()) txtClass.SetText(giCurrentDevice == 1 ? "15" : "25");
    });
    SkipOnError([&] {
        if (vb::Trim(txtParameter.Text()).isEmpty()) txtParameter.SetText(QStringLiteral("1"));
    });
    SkipOnError([&] {
        const QString name = GetParameterName();
        // The made-up text fits the box: two keys of 8 characters with the 17 around them make 33
        // of the 40 allowed.
        txtDescription.SetText(!name.isEmpty() ? name
                                               : QStringLiteral("Class ") + vb::Trim(txtClass.Text()) +
                                                     QStringLiteral(" Parameter ") + vb::Trim(txtParameter.Text()));
    });
    SkipOnError([&] { SetDecimalValue(0); });
    SkipOnError([&] { txtValue.SetText(DecHex(0, list_.optHex.Value())); });
}

void frmParamDetail::KeyBoxChange(controls::TextBox& box) {
    btnOK.SetEnabled(!vb::Trim(box.Text()).isEmpty());
    // In edit mode the description is the stored one and must not be overwritten by the lookup.
    if (!gbAddNew) return;
    // A new key replaces whatever the description box held, with an empty text when the pair has
    // no name.
    SkipOnError([&] { txtDescription.SetText(GetParameterName()); });
    RefreshDescription();
}

// Sets the frame's caption along with the text, because in add mode a change of class or parameter
// can turn a GPIO pair into an ordinary one and back.
void frmParamDetail::RefreshDescription() {
    SkipOnError([&] {
        if (IsGPIOParameter()) {
            frmDescription.SetCaption(QStringLiteral("GPIO Pin Function"));
            lblDescription.SetCaption(GetPinFunctionText());
        } else {
            frmDescription.SetCaption(QStringLiteral("Parameter Description"));
            lblDescription.SetCaption(GetParameterDescription());
        }
    });
}

void frmParamDetail::SetDecimalValue(int32_t value) {
    txtDecValue.SetText(QString::number(value));
    // A number outside the limits is kept in the decimal text alone. With limits 0 to 10, a stored
    // 12 stays 12 there while the up-down keeps its earlier position.
    if (value >= updnValue.Min() && value <= updnValue.Max()) updnValue.SetValue(value);
}

// Steps start from the up-down's own position, which typed text reaches only through CheckValue.
// The decimal text is again written before the shown one.
void frmParamDetail::StepValue() {
    txtDecValue.SetText(QString::number(updnValue.Value()));
    txtValue.SetText(DecHex(updnValue.Value(), HexMode()));
}

void frmParamDetail::ModeClick(bool hex) {
    optHex.SetValue(hex);
    optDecimal.SetValue(!hex);
    lblText(3).SetCaption(hex ? QStringLiteral("Hexadecimal Value:") : QStringLiteral("Decimal Value:"));
    // Converts from the decimal form, not from the text on show, so 26 becomes hexadecimal 1A and
    // returns to 26 without loss. Typed text that CheckValue has not yet accepted is replaced by
    // the last decimal value.
    SkipOnError([&] { txtValue.SetText(DecHex(vb::CLng(vb::Val(txtDecValue.Text())), hex)); });
}

bool frmParamDetail::CheckValue() {
    // The up-down's limits are the single source of the range, so the narrower GPIO limits set at
    // load apply to typed values too.
    const ParameterValueCheck check =
        CheckParameterValue(txtValue.Text(), HexMode(), {updnValue.Min(), updnValue.Max()});
    if (!check.accepted) {
        MsgDialog(check.message, vbOKOnly, QString());
        TrySetFocus(txtValue);
        valueState = QStringLiteral("2");
        return false;
    }
    SetDecimalValue(check.value);
    // Written after SetDecimalValue, so the check's own decimal text is the one that stays.
    txtDecValue.SetText(check.decimalText);
    if (txtValue.Text() != check.shownText) txtValue.SetText(check.shownText);
    valueState = QStringLiteral("1");
    // While the user typed, a pin's function was looked up from the previous decimal value; only
    // now does the text match the new one.
    RefreshDescription();
    return true;
}

bool frmParamDetail::IsGPIOParameter() {
    dao::Recordset& row = list_.Parameters();
    // Without a stored row to go by, the boxes decide; an empty box counts as 0.
    if (gbAddNew || row.Eof())
        return IsGPIOPair(int(vb::Val(txtClass.Text())), int(vb::Val(txtParameter.Text())));
    try {
        return IsGPIOPair(vb::CInt(row["Class"]), vb::CInt(row["Parameter"]));
    } catch (const std::exception&) {
        // A class or parameter that cannot be read as a number is treated as an ordinary
        // parameter.
        return false;
    }
}

QString frmParamDetail::GetPinFunctionText() {
    QString text;
    SkipOnError([&] {
        const int unit = txtClass.Text() == QLatin1String("15") ? 1 : 0;
        const int hardwareId = gaHardwareID[unit];
        QString table;
        // The unit's hardware ID selects the pin table. An ID in neither set leaves the text
        // empty.
        if (IsOneOf(hardwareId, {256, 512, 517, 1024, 1280, 2048, 2560, 8192, 8197, 0x4100}))
            table = QStringLiteral("Orig GPIO Pins");
        else if (IsOneOf(hardwareId, {0x4500, 0x6800}))
            table = QStringLiteral("New GPIO Pins");
        else
            return;
        const int32_t value = vb::CLng(vb::Val(txtDecValue.Text()));
        dao::Recordset rows = gdbSystem.OpenRecordset("SELECT * FROM [" + table +
                                                          "] WHERE [Parameter Value] = ? AND [Device] = ?",
                                                      dao::dbOpenSnapshot, dao::dbReadOnly, {value, unit});
        // The sign gives the direction: -3 is an input, 5 an output. For 0 the lower limit
        // decides: when it is 0, the second row is read as an output; otherwise the first row is
        // read as an input.
        QString prefix = value < 0 ? QStringLiteral("Input: ") : QStringLiteral("Output: ");
        // The value 0 has two rows per unit: an input pin's text first, an output pin's next.
        if (value == 0 && updnValue.Min() == 0 && !rows.Eof()) rows.MoveNext();
        if (value == 0 && updnValue.Min() != 0) prefix = QStringLiteral("Input: ");
        text = prefix + (rows.Eof() ? QStringLiteral("Undefined function") : NzString(rows["Description"]));
        rows.Close();
    });
    return text;
}

QString frmParamDetail::GetParameterDescription() {
    return ParameterDescriptionField(QStringLiteral("Description"), txtClass.Text(), txtParameter.Text());
}

QString frmParamDetail::GetParameterName() {
    return ParameterDescriptionField(QStringLiteral("Name"), txtClass.Text(), txtParameter.Text());
}

void frmParamDetail::btnOK_Click() {
    try {
        if (!CheckValue()) return;
        // In add mode nothing is stored or sent here. The window only hides, which leaves the
        // boxes in place for the list.
        if (!gbAddNew) {
            // A refused or failed save keeps the window open with what was typed.
            if (!list_.SaveParam(false)) return;
            SendParameter();
        }
        result = QStringLiteral("1");
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving parameter."), QString(), kModule,
                    QStringLiteral("btnOK_Click"), e);
        result = QStringLiteral("2");
        Hide();
    }
}

// Keeps the window open and leaves the result as it was. Cancel does not take back a value applied
// here.
void frmParamDetail::btnApply_Click() {
    if (!CheckValue()) return;
    if (list_.SaveParam(false)) SendParameter();
}

void frmParamDetail::SendParameter() {
    if (gaHardwareID[giCurrentDevice] == 4096) return;
    // SendSelect gets one attempt before the state is read again. If there is still no link, the
    // user is told; the stored row is left as it is.
    if (giCommState == giCOMM_NOCOMM) {
        SendSelect();
        if (giCommState == giCOMM_NOCOMM) {
            ShowNotSentForNoComm(QStringLiteral("Parameter"));
            return;
        }
    }
    const QByteArray value = ParameterValueBytes(vb::CLng(vb::Val(txtDecValue.Text())));
    const uint8_t classNumber = DataByte(vb::Val(txtClass.Text()));
    const uint8_t parameter = DataByte(vb::Val(txtParameter.Text()));
    const QString numbers = txtClass.Text() + QStringLiteral("-") + txtParameter.Text();
    // QByteArray yields char, which may be signed; the cast passes a byte of 0xFF on as 255 and
    // not as -1.
    const auto b = [&value](int i) { return static_cast<uint8_t>(value[i]); };
    if (!list_.SystemView()) {
        // The parameter number goes before the class number, the reverse of the order in the
        // message text.
        SendMessageBytes(1, 5, 0xC0, QStringLiteral("Preset Telecine Parameter ") + numbers, 6, parameter,
                         classNumber, b(0), b(1), b(2), b(3), 0, 0);
        return;
    }
    // The namespace must be named: inside this class a plain SendParameter finds the member
    // function, which takes no arguments.
    strovel::SendParameter(SlotPortArgument(0), SlotPortArgument(1), 15, 0, 0xC0,
                           QStringLiteral("Preset System Parameter ") + numbers, 6, parameter, classNumber, b(0), b(1),
                           b(2), b(3));
}

} // namespace strovel
