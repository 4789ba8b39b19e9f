// The character-window editor's live reactions: each change of a position box, a move or a switch
// is checked against the slot's raster and sent to the unit at once, with the editing bit set.

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "configuration/frmwindowdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "platform/vb.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"

namespace strovel {

namespace {

// Runs a position box's reaction once: a correction written by the reaction itself ends at once.
class BusyMark {
public:
    // The mark lives in the box's Tag, so a handler run again by SetText on the same box finds
    // "True" and returns, while the other box is unaffected.
    explicit BusyMark(controls::TextBox& box) : box_(box), busy_(box.Tag() == QLatin1String("True")) {
        if (!busy_) box_.SetTag("True");
    }
    ~BusyMark() {
        // Only the outer instance clears the mark; a nested one must leave it for the reaction
        // still running. The destructor does this on early returns and exceptions too.
        if (!busy_) box_.SetTag("False");
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    bool busy() const { return busy_; }

private:
    controls::TextBox& box_;
    bool busy_;
};

void Normalise(controls::TextBox& box) {
    const QString text = NormalisePositionText(box.Text());
    if (text != box.Text()) box.SetText(text);
}

void Correct(controls::TextBox& box, std::optional<int16_t> value) {
    // No value means the typed position stands, so the text and the cursor stay as they are; a
    // correction is selected for typing over.
    if (!value) return;
    box.SetText(QString::number(*value));
    SelectAllText(box);
}

} // namespace

void frmWindowDetail::SendCurrentPosition() {
    // Positions come from the boxes but lengths from the row, so both must be up to date. Callers
    // guard this call, so a conversion that fails sends nothing.
    SetCharWindowPosition(RowInt("Number"), vb::CInt(PositionNumber(txtTop.Text())),
                          vb::CInt(PositionNumber(txtLeft.Text())), RowInt("Length"), Checked(chkOn), Checked(chkField),
                          Checked(chkSymbol), Checked(chkSlate), true, RowInt("Symbol Length"), RowInt("Field Length"),
                          iPositionScale, Checked(chkDouble));
}

void frmWindowDetail::VerticalChanged() {
    BusyMark mark(txtTop);
    if (mark.busy()) return;
    SkipOnError([this] {
        Normalise(txtTop);
        Correct(txtTop, ClampVertical(PositionNumber(txtTop.Text()), Limits()));
        // The clamp has rewritten the box by now, so the corrected position is sent; while the
        // window loads nothing is sent.
        if (!bLoading) SendCurrentPosition();
    });
}

void frmWindowDetail::HorizontalChanged() {
    BusyMark mark(txtLeft);
    if (mark.busy()) return;
    SkipOnError([this] {
        Normalise(txtLeft);
        const double number = PositionNumber(txtLeft.Text());
        // For a debug window the left box holds a debug number instead of a column, and a missing
        // maximum counts as 0.
        if (kind_ == WindowKind::Debug) {
            Correct(txtLeft, ClampDebugNumber(number, vMaxDebugNumber.value_or(0)));
            lblDebugWin.SetCaption(DebugDescription());
        } else {
            // The limit depends on iTotalLength, so the Field and Symbol switches refresh it
            // before calling this method.
            Correct(txtLeft, ClampHorizontal(number, iTotalLength, Limits()));
        }
        if (!bLoading) SendCurrentPosition();
    });
}

void frmWindowDetail::MoveWindow(WindowMove move) {
    const bool vertical = move == WindowMove::Up || move == WindowMove::Down;
    controls::TextBox& box = vertical ? txtTop : txtLeft;
    SkipOnError([&] {
        const auto target = MoveTarget(move, PositionNumber(txtTop.Text()), PositionNumber(txtLeft.Text()),
                                       Checked(chkDouble), iPositionScale, Limits());
        // Writes only the box and leaves checking and sending to the box's change reaction.
        if (target) box.SetText(vb::NumberText(*target));
    });
    // Guarded apart from the move, so the box is focused even when the target could not be worked
    // out.
    SkipOnError([&box] {
        if (box.CanFocus()) box.SetFocus();
        SelectAllText(box);
    });
}

void frmWindowDetail::WindowSwitch() {
    if (!bLoading) SkipOnError([this] { SendCurrentPosition(); });
    FocusTop();
}

void frmWindowDetail::DoubleHeightSwitch() {
    if (!bLoading) {
        SkipOnError([this] {
            if (const auto target =
                    DoubleHeightTarget(Checked(chkDouble), PositionNumber(txtTop.Text()), iPositionScale, Limits()))
                txtTop.SetText(vb::NumberText(*target));
        });
        // Sent even when the top did not change, since the message carries the double-height
        // switch itself.
        SkipOnError([this] { SendCurrentPosition(); });
    }
    FocusTop();
}

std::optional<QString> frmWindowDetail::ProductionText(bool comments) {
    QString text;
    if (gaFormOpen[kFormProdSingle]) {
        text = frmProdSingle().txtField(comments ? 10 : 9).Text();
    } else if (gaFormOpen[kFormProduction] && DailyRollWindow()) {
        const QVariant value = DailyRollWindow()->Daily()[comments ? "Comment" : "Scene Description"];
        text = value.isNull() ? QString() : value.toString();
    } else {
        return std::nullopt;
    }
    return text.toUpper().left(RowInt("Length"));
}

void frmWindowDetail::FieldSwitch() {
    if (number_ == 23) {
        // Stored before the text is fetched, because it selects the comment (on) or the scene
        // description (off).
        gaFieldOn[iDevice] = Checked(chkField);
        if (bLoading) {
            SkipOnError([] {
                QString blank;
                SetCharWindowText(23, blank, false);
            });
        } else {
            SkipOnError([this] {
                sWindowText.clear();
                // The inner guard lets a failed fetch leave the text empty, so that the
                // placeholder is used and still sent.
                SkipOnError([this] { sWindowText = ProductionText(gaFieldOn[iDevice]).value_or(QString()); });
                if (sWindowText.isEmpty()) sWindowText = MiscTextPlaceholder(gaFieldOn[iDevice]);
                SetCharWindowText(23, sWindowText, false);
            });
        }
    }
    // The length changes with the switch and has to be new before HorizontalChanged checks the
    // left position against it.
    SkipOnError([this] { iTotalLength = TotalLength(); });
    HorizontalChanged();
    FocusTop();
}

void frmWindowDetail::SendKeyInfoMode() {
    const uint8_t mode = KeyInfoMode(Checked(chkSymbol), Checked(chkField));
    chkField.SetEnabled(mode != 0);
    SendCharGenByte(kSetKeyInfoMode, mode);
}

void frmWindowDetail::SymbolSwitch() {
    SkipOnError([this] { iTotalLength = TotalLength(); });
    switch (number_) {
    case 2:
        // While the opening fills the switches, the mode waits for the Field switch (sent once both are set).
        if (bLoading)
            keyInfoPending_ = Checked(chkSymbol);
        else
            SkipOnError([this] { SendKeyInfoMode(); });
        break;
    case 14:
    case 23:
    case 34:
    case 35:
        SkipOnError([this] {
            if (bLoading) {
                QString blank;
                SetCharWindowText(number_, blank, false);
            } else {
                // The symbol flag travels with the text in these windows, so the text is sent
                // again.
                SetCharWindowText(number_, sWindowText, Checked(chkSymbol), true);
            }
        });
        break;
    default:
        break;
    }
    HorizontalChanged();
    FocusTop();
}

int16_t frmWindowDetail::TotalLength() {
    int length = 0;
    // Each read has its own guard, so a failed one counts as 0 and the others still apply.
    SkipOnError([&] { length = RowInt("Length"); });
    // Windows 2 and 4 take their length from the template row and the output standard, and the
    // result goes back into the row so that SendCurrentPosition and later reads use it. If the
    // write fails, the new length still counts here.
    if (number_ == 2 || number_ == 4) {
        SkipOnError([&] {
            auto rs = gdbSystem.OpenRecordset("Character Windows", dao::dbOpenTable, dao::dbReadOnly);
            // Seek needs the index to be set first.
            rs.SetIndex("Number");
            rs.Seek("=", {number_});
            std::optional<int> templateLength;
            if (!rs.NoMatch() && !rs["Length"].isNull()) templateLength = rs["Length"].toInt();
            rs.Close();
            const QString standard = LookupString(gdbSystem, "Video Standards", "Description", "Internal Name",
                                                  editor_.cmbOutputVideoStd(iDevice).Text());
            length = TemplateBaseLength(templateLength, standard == QLatin1String("1080p/24"), int16_t(length));
            dao::Recordset& row = Row();
            row.Edit();
            row.SetField("Length", length);
            row.Update();
        });
    }
    int fieldLength = 0, symbolLength = 0;
    SkipOnError([&] { fieldLength = RowInt("Field Length"); });
    SkipOnError([&] { symbolLength = RowInt("Symbol Length"); });
    return WindowTotalLength(length, Checked(chkField), fieldLength, Checked(chkSymbol), symbolLength,
                             Limits().maxHorizontal);
}

QString frmWindowDetail::DebugDescription() {
    try {
        auto rs =
            gdbSystem.OpenRecordset(QString("SELECT [Description] FROM [%1] WHERE [Number] = ? AND [Device] = ?")
                                        .arg(DebugWindowTable(gaHardwareID[iDevice])),
                                    dao::dbOpenSnapshot, dao::dbReadOnly, {PositionNumber(txtLeft.Text()), iDevice});
        // A missing row, a Null and an error all give an empty caption. HorizontalChanged calls
        // this after the correction, so the number looked up is the corrected one.
        return rs.Eof() || rs[0].isNull() ? QString() : rs[0].toString();
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace strovel
