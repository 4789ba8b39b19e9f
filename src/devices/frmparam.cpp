/*
 * Lists parameter rows of class, number, description and value in a grid and lets the user add,
 * edit and delete them. The global gsCurrentTelecine picks the rows: two fixed texts select the
 * system parameters, and other text is taken as the name of a telecine setup. ShowParameterList
 * keeps one instance and runs it modally, and Form_Load opens the recordset behind the grid and a
 * clone of it for drawing. Input comes from a modal detail window owned by the list, and SaveParam
 * reads its boxes, so detail_ must be alive during a save.
 */
#include "devices/frmparam.h"

#include "configuration/film_telecine.h"
#include "database/dbfiles.h"
#include "devices/frmparamdetail.h"
#include "devices/parameter_values.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmParam");
const QString kPositionKey = QStringLiteral("ParameterPosition");
// Zero-based, so this is the fourth column passed to SetUpListWindow. It has no field name there
// and gets its text from UnboundColumnFetch; moving the column means changing this number too.
constexpr int kValueColumn = 3;

std::unique_ptr<frmParam>& Instance() {
    static std::unique_ptr<frmParam> instance;
    return instance;
}

// The view's caption and rows; a setup's name is bound.
struct ParameterView {
    bool system;
    QString caption;
    QString sql;
};
// The match is exact and case-sensitive. The two system views share a table and differ only in the
// classes they leave out, so a row of class 2 shows in both, while one of class 15 shows only in
// the Glimmercast view.
ParameterView ViewOf(const QString& current) {
    if (current == QLatin1String("Encoder Parameters"))
        return {true, QStringLiteral("Encoder System Parameters"),
                QStringLiteral("SELECT * FROM [System Parameters] WHERE [Class] <> 15 and [Class] <> 28 ORDER BY "
                               "[Class], [Parameter] ")};
    if (current == QLatin1String("Glimmercast Parameters"))
        return {true, QStringLiteral("Glimmercast System Parameters"),
                QStringLiteral("SELECT * FROM [System Parameters] WHERE [Class] <> 1 and [Class] <> 5 and [Class] <> "
                               "25 and [Class] <> 29 ORDER BY [Class], [Parameter] ")};
    // The only query with a placeholder. Form_Load must pass exactly one argument for it and none
    // for the system views.
    return {false, QStringLiteral("Telecine Setup Parameters"),
            QStringLiteral("SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = ? ORDER BY [Class], "
                           "[Parameter] ")};
}

// Turns unusable text into error 13, which SaveParam catches and reports, so no half-read number
// reaches the query or the row.
uint8_t ByteBox(const controls::TextBox& box) {
    const std::optional<uint8_t> byte = ParameterByteOfText(box.Text());
    if (!byte) throw StrovelError(13, QStringLiteral("Type mismatch"), kModule);
    return *byte;
}

} // namespace

frmParam::frmParam() : Form(kModule) {
    SetCaption(QStringLiteral("Telecine Setup Parameters"));
    SetWidth(7200);
    SetHeight(4800);
    SetKeyPreview(true);
    SetUpListWindow(*this, panIcons, Toolbar1, btnEdit, dbParam, tdgParam,
                    {{QStringLiteral("Class"), QStringLiteral("Class")},
                     {QStringLiteral("Parameter"), QStringLiteral("Parameter")},
                     {QStringLiteral("Description"), QStringLiteral("Description")},
                     {QStringLiteral("Value"), QString()}},
                    {[this] { AddParameter(); }, [this] { DeleteParameter(); }, [this] { EditParameter(); }});
    // Every column fits the window's width beside the row markers.
    tdgParam.Columns(0).SetWidth(800);
    tdgParam.Columns(1).SetWidth(1100);
    tdgParam.Columns(2).SetWidth(2900);
    // The four widths add up to 800 + 1100 + 2900 + 1500 = 6300 of the window's 7200, which leaves
    // 900 for the row markers and borders.
    tdgParam.Columns(kValueColumn).SetWidth(1500);
    lblDisplay.SetCaption(QStringLiteral("Display values as:"));
    optDecimal.SetCaption(QStringLiteral("Decimal"));
    optHex.SetCaption(QStringLiteral("Hex"));
    optDecimal.SetValue(true);
    // The display choice stands in the tool panel after the Edit button.
    const int left = kListEditLeft + kListButtonWidth + 120;
    lblDisplay.Move(left, kListButtonTop + 60, 1700, 300);
    // Each control starts 60 after the one before it ends: the label ends at 1700, Decimal runs
    // from 1760 to 2960 and Hex starts at 3020. A changed width shifts the offsets that follow.
    optDecimal.Move(left + 1760, kListButtonTop, 1200, kListButtonHeight);
    optHex.Move(left + 3020, kListButtonTop, 900, kListButtonHeight);

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    KeyPress = [this](int16_t& keyAscii) { Form_KeyPress(keyAscii); };
    optDecimal.Click = [this] { SetDisplayMode(false); };
    optHex.Click = [this] { SetDisplayMode(true); };
    tdgParam.DblClick = [this] {
        if (!gbReadOnly) EditParameter();
    };
    tdgParam.UnboundColumnFetch = [this](dao::Bookmark bookmark, int col, QVariant& value) {
        if (col != kValueColumn) return;
        SkipOnError([&] {
            // The clone has its own cursor, so fetching values for drawing does not move the
            // current row that edit and delete work on.
            mrsClone.SetBookmark(bookmark);
            value = DecHex(vb::CLng(mrsClone["Value"]), optHex.Value());
        });
    };
}

frmParam::~frmParam() = default;

void frmParam::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    // gsCurrentTelecine must be set before the window loads and stay unchanged while it is open,
    // because SaveParam reads it again for the setup name of the row.
    const ParameterView view = ViewOf(gsCurrentTelecine);
    systemView_ = view.system;
    SetCaption(view.caption);
    SkipOnError([&] {
        dbParam.SetRecordset(gdbUser.OpenRecordset(view.sql, dao::dbOpenDynaset, 0,
                                                   view.system ? QVariantList() : QVariantList{gsCurrentTelecine}));
        mrsClone = Parameters().Clone();
    });
    if (gbReadOnly) {
        Toolbar1.SetVisible(false);
        btnEdit.SetVisible(false);
        optHex.SetEnabled(false);
    }
    // At the main window's left edge, its bottom on the bottom of the main window's area, unless the
    // user placed it before.
    SkipOnError([&] {
        // With the main window at top 1000 and height 9000, this window of height 4800 goes to
        // 5200. A negative result, such as 100 + 4000 - 4800 = -700, becomes 0.
        if (const controls::Form* main = MainWindowForm())
            Move(main->Left(), std::max(0, main->Top() + main->Height() - Height()));
    });
    // Runs after the default placement so that a stored position replaces it, and before the final
    // correction so that a stored position is corrected too.
    SkipOnError([&] { RestoreFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, kPositionKey); });
    // Inside the screen, and off the window that opened it (its buttons stay in reach).
    SkipOnError([&] {
        const QRect other =
            opener_ ? QRect(opener_->Left(), opener_->Top(), opener_->Width(), opener_->Height()) : QRect();
        const QPoint at = PlaceClearOf(QRect(Left(), Top(), Width(), Height()), other, ScreenTwips());
        Move(at.x(), at.y());
    });
}

void frmParam::Form_Unload() {
    // The detail window was built with a reference to this form, so it goes first. Separate skips
    // let the position be saved even if the release fails.
    SkipOnError([&] { ReleaseDetail(); });
    SkipOnError([&] { SaveFormPosition(*this, gsUserIniFile, gsDESKTOP_SECTION, kPositionKey); });
}

void frmParam::Form_KeyPress(int16_t& keyAscii) {
    if (keyAscii != '+' && keyAscii != '-') return;
    const int16_t key = keyAscii;
    // Zeroing the key keeps the character from the focused control. This comes before the
    // read-only test, so + and - are swallowed there as well.
    keyAscii = 0;
    if (gbReadOnly) return;
    if (key == '+')
        AddParameter();
    else
        DeleteParameter();
}

void frmParam::SetDisplayMode(bool hex) {
    optHex.SetValue(hex);
    optDecimal.SetValue(!hex);
    // Only the drawn text changes: the redraw fetches the value column again in the chosen
    // notation, and the stored numbers stay as they are.
    RedrawGrid();
}

void frmParam::RedrawGrid() {
    SkipOnError([&] { dbParam.Sync(); });
    SkipOnError([&] { tdgParam.Refresh(); });
}

// Returns once the modal window is closed but keeps the object, so the caller can still read its
// result and boxes. The caller must then call ReleaseDetail.
void frmParam::ShowDetail() {
    ReleaseDetail();
    detail_ = std::make_unique<frmParamDetail>(*this);
    detail_->Show(controls::vbModal, this);
}

void frmParam::ReleaseDetail() {
    if (detail_ && detail_->Loaded()) detail_->UnloadForm();
    detail_.reset();
}

void frmParam::AddParameter() {
    const bool keptAddNew = gbAddNew;
    try {
        gbAddNew = true;
        ShowDetail();
        // A result other than "1" skips the save, and a failed save skips both the move to the new
        // row and the sending.
        if (detail_->result == QLatin1String("1") && SaveParam(true)) {
            // After AddNew and Update the cursor is still on the earlier row, so it is moved to
            // the new one explicitly.
            dbParam.SetBookmark(Parameters().LastModified());
            detail_->SendParameter();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error adding Parameter."), QString(), kModule, QStringLiteral("AddParameter"), e);
    }
    SkipOnError([&] { ReleaseDetail(); });
    gbAddNew = keptAddNew;
    RedrawGrid();
    TrySetFocus(tdgParam);
}

void frmParam::EditParameter() {
    if (!HasCurrentRow(Parameters())) return;
    SkipOnError([&] {
        gbAddNew = false;
        ShowDetail();
    });
    SkipOnError([&] { ReleaseDetail(); });
    RedrawGrid();
}

void frmParam::DeleteParameter() {
    const auto focusGrid = qScopeGuard([this] { TrySetFocus(tdgParam); });
    try {
        dao::Recordset& rs = Parameters();
        if (!HasCurrentRow(rs)) {
            MsgDialog(QStringLiteral("There are no Parameters to delete"), vbOKOnly + vbExclamation,
                      QStringLiteral("Warning"));
            return;
        }
        const QString text = QStringLiteral("Delete Parameter: ") + vb::Trim(rs["Class"].toString()) +
                             QStringLiteral(" - ") + vb::Trim(rs["Parameter"].toString()) + QStringLiteral(" : ") +
                             vb::Trim(rs["Description"].toString()) + QStringLiteral(" ?");
        // The second button, Cancel, is the default, so pressing Enter at once deletes nothing.
        if (MsgDialog(text, vbOKCancel + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) == vbOK)
            DeleteAndMove(rs);
        RedrawGrid();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error deleting Parameter."), QString(), kModule, QStringLiteral("DeleteParameter"),
                    e);
        RedrawGrid();
    }
}

bool frmParam::SaveParam(bool bAdd) {
    const frmParamDetail& window = *detail_;
    dao::Recordset& rs = Parameters();
    // Taken before anything changes, so that AbandonSave can use it if a later step throws.
    const ShownRow shown = RememberRow(gwsMain, rs);
    try {
        // Class and parameter are bytes on the wire: anything else is refused before any query.
        const uint8_t classNumber = ByteBox(window.txtClass);
        const uint8_t parameter = ByteBox(window.txtParameter);
        dao::Recordset retired = gdbSystem.OpenRecordset(
            "SELECT DISTINCT [Parameter] AS fFIELD, [Class] AS fSORT  FROM [Deleted Parameters] WHERE [Class] = ? AND "
            "[Parameter] = ? ORDER BY [Class]",
            dao::dbOpenForwardOnly, dao::dbReadOnly, {classNumber, parameter});
        const bool isRetired = !retired.Eof();
        retired.Close();
        // The refusal comes before AddNew or Edit, so no row is left half-edited and a plain
        // return is enough.
        if (isRetired) {
            ReportError(QStringLiteral("This parameter has been retired and cannot be used"), QString(), kModule,
                        QStringLiteral("SaveParam"),
                        StrovelError(5, QStringLiteral("Class %1 parameter %2 is retired.").arg(classNumber).arg(parameter),
                                     kModule));
            return false;
        }
        // Also parsed before the row is opened for editing; text that gives no value ends in the
        // catch below as error 6.
        const std::optional<int32_t> value = ParameterValueOfText(window.txtValue.Text(), window.HexMode());
        if (!value) throw StrovelError(6, QStringLiteral("Overflow"), kModule);
        if (bAdd)
            rs.AddNew();
        else
            rs.Edit();
        // Only telecine rows belong to a setup; rows of the system views are written without this
        // field.
        if (!systemView_) rs.SetField(QStringLiteral("Telecine Setup"), gsCurrentTelecine);
        rs.SetField(QStringLiteral("Class"), classNumber);
        rs.SetField(QStringLiteral("Parameter"), parameter);
        rs.SetField(QStringLiteral("Description"), window.txtDescription.Text());
        rs.SetField(QStringLiteral("Value"), *value);
        rs.Update();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving Parameters."), QString(), kModule,
                    QStringLiteral("SaveParam"), e);
        AbandonSave(gwsMain, rs, shown);
        return false;
    }
}

frmParam* ParameterListWindow() {
    return Instance().get();
}

void ShowParameterList() {
    std::unique_ptr<frmParam>& list = Instance();
    // The slot is filled before the modal loop starts and emptied when it ends, so a nested call
    // finds it occupied and returns.
    if (list) return; // already open: its modal loop is running
    list = std::make_unique<frmParam>();
    const auto release = qScopeGuard([&list] {
        if (list && list->Loaded()) list->UnloadForm();
        list.reset();
    });
    controls::Form* owner = nullptr;
    // The last visible form in the list wins, and the owner stays null if none is visible.
    for (controls::Form* form : controls::LoadedForms())
        if (form != list.get() && form->Visible()) owner = form;
    // Must come before Show, because Form_Load uses the opener's rectangle to place this window
    // clear of it.
    list->SetOpener(owner);
    list->Show(controls::vbModal, owner);
}

} // namespace strovel
