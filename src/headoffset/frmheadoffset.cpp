/*
 * Runs the modal window that lists a telecine's head offsets, with one class for both the KeyKode
 * and the film time-code table. ShowTable creates the single instance; Form_Load chooses the
 * table, selects or creates its rows, decides whether it is read-only and, if it is not, opens a
 * transaction. Learn, Adjust and Test then work on the current row, the first two writing their
 * result into the offset field. OK commits the transaction; Cancel or closing the window rolls it
 * back. ReleaseTable destroys the instance, after which another table can be opened.
 */
#include "headoffset/frmheadoffset.h"

#include "configuration/film_telecine.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devices/frmtelecinedetail.h"
#include "devices/telecine_send.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/formsopen.h"
#include "foundation/gridlayout.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "headoffset/frmhotest.h"
#include "platform/prompts.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/window_hooks.h"
#include "users/list_grid.h"
#include "users/list_rows.h"
#include "users/window_helpers.h"

#include <QScopeGuard>
#include <memory>

namespace strovel::headoffset {

namespace {

// Both tables store their layout under this one key, so they share one saved layout.
const QString kGridKey = QStringLiteral("HeadOffsetGrid");
constexpr int kPanelHeight = 450;
// Depends on the order of the AddColumn calls: standard, gauge and rate take 0 to 2.
constexpr int kOffsetColumn = 3;
constexpr controls::OleColor kConfigRed = 255;

// Owns the one table window; null while there is none.
std::unique_ptr<HeadOffsetTable>& Instance() {
    static std::unique_ptr<HeadOffsetTable> instance;
    return instance;
}

// The kind the setup window's Tag names while a film time-code table is open.
FilmTCKind TagKind() {
    const frmTelecineDetail* setup = EditedTelecineSetup();
    return FilmTCKindFromTag(setup ? setup->Tag() : QString());
}

// The configuration editor's video mode, when the editor is open.
QString ConfigEditorVideoMode() {
    // Gives an empty text when the editor is not open or its combo box is not found, and LoadRows
    // then goes on with an empty standard.
    if (!gaFormOpen[kFormConfigDetail]) return QString();
    for (controls::Form* form : controls::LoadedForms())
        if (form->Name() == QLatin1String("frmConfigDetail"))
            if (auto* mode = dynamic_cast<controls::ComboBox*>(form->Find(QStringLiteral("cmbVideoMode"))))
                return mode->Text();
    return QString();
}

// A value list from a system table: identifier to description, in table order.
std::vector<controls::GridColumn::ValueItem> ValueList(const QString& table, const QString& idField) {
    std::vector<controls::GridColumn::ValueItem> items;
    dao::Recordset rows = gdbSystem.OpenRecordset("SELECT * FROM [" + table + "]", dao::dbOpenSnapshot, dao::dbReadOnly);
    for (; !rows.Eof(); rows.MoveNext())
        items.emplace_back(rows[idField].toString(), rows[QStringLiteral("Description")].toString());
    rows.Close();
    return items;
}

} // namespace

// The film time-code table starts as ARRI because the setup window's Tag is read only in
// Form_Load, which then sets the final caption, heading and data field.
HeadOffsetTable::HeadOffsetTable(const QString& name, bool keyKode)
    : Form(name), keyKode_(keyKode), table_(keyKode ? OffsetTable::KeyKode : OffsetTable::ARRI) {
    SetCaption(keyKode ? TableTexts(OffsetTable::KeyKode).caption : QStringLiteral("Film TC Head Offsets"));
    SetWidth(9300);
    SetHeight(5400);
    panIcons.SetHeight(kPanelHeight);
    int left = 60;
    for (auto [button, caption] : {std::pair{&btnOK, "OK"}, {&btnCancel, "Cancel"}, {&btnLearn, "&Learn"},
                                   {&btnAdjust, "&Adjust"}, {&btnTest, "&Test"}}) {
        button->SetCaption(QString::fromLatin1(caption));
        button->Move(left, 45, 1000, 360);
        left += 1060;
    }
    dbHeadOffsets.SetVisible(false);
    tdgHeadOffsets.SetDataSource(&dbHeadOffsets);
    tdgHeadOffsets.AddColumn(QStringLiteral("Video Standard"), QStringLiteral("Video Standard"), 1300);
    tdgHeadOffsets.AddColumn(QStringLiteral("Film Gauge"), QStringLiteral("Film Gauge"), 2200);
    tdgHeadOffsets.AddColumn(QStringLiteral("Film Rate"), QStringLiteral("Film Rate"), 2700);
    const OffsetTableTexts texts = TableTexts(table_);
    tdgHeadOffsets.AddColumn(keyKode ? texts.heading : QStringLiteral("Film TC Offset"), texts.field, 1500);
    FitColumnsToCaptions(tdgHeadOffsets);
    // Only the offset takes typing.
    for (int col = 0; col < kOffsetColumn; ++col)
        tdgHeadOffsets.Columns(col).SetLocked(true);

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    Resize = [this] { Form_Resize(); };
    // The transaction has to end before the unload: Form_Unload rolls back one that is still open,
    // so the other order would lose the edits.
    btnOK.Click = [this] {
        EndTransaction(true);
        UnloadForm();
    };
    btnCancel.Click = [this] {
        EndTransaction(false);
        UnloadForm();
    };
    btnLearn.Click = [this] { Learn(); };
    btnAdjust.Click = [this] { Adjust(); };
    btnTest.Click = [this] { Test(); };
    tdgHeadOffsets.DblClick = [this] {
        if (!readOnly_) Adjust();
    };
    // Refuses a typed offset before it reaches the row, by the same OffsetRefusal check that
    // StoredOffsetFits applies to values already stored.
    tdgHeadOffsets.BeforeColUpdate = [this](int col, const QVariant& value, bool& cancel) {
        if (col != kOffsetColumn) return;
        if (const std::optional<QString> refusal = OffsetRefusal(table_, value)) {
            cancel = true;
            RefuseOffset(*refusal);
        }
    };
}

void HeadOffsetTable::Form_Resize() {
    const int top = panIcons.Height();
    panIcons.Move(0, 0, std::max(Width(), 0), top);
    // The bound at 0 matters when the window is lower than the icon panel, where Height() - top
    // would be negative.
    tdgHeadOffsets.Move(0, top, std::max(Width(), 0), std::max(Height() - top, 0));
}

void HeadOffsetTable::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    // Holds until gbReadOnly is copied below, so a load that fails before then leaves Learn,
    // Adjust and Test without effect.
    readOnly_ = true;
    try {
        Form_Resize();
        if (!keyKode_) table_ = FilmTCTable(TagKind());
        const int hardwareID = gaHardwareID[giCurrentDevice];
        // Opened to find out whether rows have to be created; LoadRows then replaces it with the
        // selection the grid keeps.
        const BoundSql first = FirstSelection(gsCurrentTelecine, FamilyStandards(table_, hardwareID, gbHDResolution));
        dbHeadOffsets.SetRecordset(gdbUser.OpenRecordset(first.sql, dao::dbOpenDynaset, 0, first.params));

        if (!gbReadOnly) {
            const controls::TextBox& panDef = frmMDI().panDef;
            const LinkFacts facts{giCommState == giCOMM_NOCOMM,
                                  panDef.Text() == QLatin1String("Config") && panDef.ForeColor() == kConfigRed,
                                  VideoFlags::Current().Any()};
            if (const std::optional<QString> warning = ReadOnlyWarning(table_, facts)) {
                MsgDialog(*warning, vbExclamation, QStringLiteral("Warning"));
                // Raises the shared flag, not just this window's, so other code that reads
                // gbReadOnly sees it too, and a later load shows no second warning while it stays
                // set.
                gbReadOnly = true;
            }
        }
        readOnly_ = gbReadOnly;
        const OffsetTableTexts texts = TableTexts(table_);
        SetCaption(texts.caption + (readOnly_ && keyKode_ ? QStringLiteral(" (Read Only)") : QString()));
        tdgHeadOffsets.SetAllowUpdate(!readOnly_);
        for (controls::CommandButton* button : {&btnLearn, &btnAdjust, &btnCancel, &btnTest})
            button->SetVisible(!readOnly_);
        if (!readOnly_)
            if (const frmTelecineDetail* setup = EditedTelecineSetup()) SendTelecineTypePresets(setup->Fields());
        tdgHeadOffsets.Columns(kOffsetColumn).SetCaption(texts.heading);
        tdgHeadOffsets.Columns(kOffsetColumn).SetDataField(texts.field);
        FillValueLists();
        // Rows made here are written before the transaction, so Cancel keeps them.
        if (Rows().Eof() && Rows().Bof()) CreateSetupRows(gsCurrentTelecine, first);
        LoadRows();
        RestoreGridLayout(tdgHeadOffsets, gsUserIniFile, gsDESKTOP_SECTION, kGridKey);
        if (!readOnly_) {
            gwsMain.BeginTrans();
            // Set only once BeginTrans has succeeded, so EndTransaction does not try to end a
            // transaction that was not begun.
            transaction_ = true;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error loading form."), QString(), QString(), QString(), e);
    }
    SkipOnError([&] { CenterForm(*this); });
}

void HeadOffsetTable::FillValueLists() {
    tdgHeadOffsets.Columns(1).SetValueItems(ValueList(QStringLiteral("Film Gauge"), QStringLiteral("Film Gauge ID")));
    tdgHeadOffsets.Columns(2).SetValueItems(ValueList(QStringLiteral("Film Rate"), QStringLiteral("Film Rate ID")));
}

// The unit's own standard comes first. Film time code has no fallback, so there an empty standard
// goes into the final selection as it is.
void HeadOffsetTable::LoadRows() {
    QString standard = UnitStandard(table_, gaHardwareID[giCurrentDevice], VideoFlags::Current());
    // The KeyKode table falls back on the video mode of an open configuration editor.
    if (standard.isEmpty() && keyKode_) {
        const QString mode = ConfigEditorVideoMode();
        if (!mode.isEmpty())
            standard = LookupString(gdbSystem, "Video Standards", "Description", "Internal Name", mode);
    }
    const BoundSql rows = FinalSelection(table_, gsCurrentTelecine, standard, GaugeOptions::Encoder());
    dbHeadOffsets.SetRecordset(gdbUser.OpenRecordset(rows.sql, dao::dbOpenDynaset, 0, rows.params));
}

void HeadOffsetTable::Form_Unload() {
    // Edits not confirmed with OK are not kept.
    if (transaction_) EndTransaction(false);
    SkipOnError([&] { SaveGridLayout(tdgHeadOffsets, gsUserIniFile, gsDESKTOP_SECTION, kGridKey); });
}

void HeadOffsetTable::EndTransaction(bool commit) {
    if (transaction_) {
        // Cleared first, so the Form_Unload that follows OK or Cancel finds nothing left to end.
        transaction_ = false;
        SkipOnError([&] {
            if (commit) {
                // The move comes before the commit so that anything it writes still falls inside
                // the transaction.
                if (HasCurrentRow(Rows())) dbHeadOffsets.MoveFirst();
                gwsMain.CommitTrans();
            } else {
                gwsMain.Rollback();
            }
        });
    }
}

// Without a current row the result is all empty texts and zeros. A null offset also becomes 0
// here, so code that must tell the two apart reads the field itself, as KeyKodeLearned does.
HeadOffsetRow HeadOffsetTable::CurrentRow() {
    HeadOffsetRow row;
    if (!HasCurrentRow(Rows())) return row;
    dao::Recordset& rs = Rows();
    row.telecine = rs[QStringLiteral("Telecine")].toString();
    row.videoStandard = rs[QStringLiteral("Video Standard")].toString();
    row.filmGauge = rs[QStringLiteral("Film Gauge")].toString();
    row.filmRate = rs[QStringLiteral("Film Rate")].toString();
    row.keyKodeOffset = rs[QStringLiteral("KeyKode Offset")].toDouble();
    row.arriOffset = rs[QStringLiteral("ARRI Offset")].toDouble();
    row.aatonOffset = rs[QStringLiteral("AATON Offset")].toDouble();
    return row;
}

// The KeyKode table passes at once; only film time-code work needs a KeyKode offset beforehand. An
// offset of -2 passes, while one of 0 brings up the message, worded with `verb`.
bool HeadOffsetTable::KeyKodeLearned(const QString& verb) {
    if (keyKode_) return true;
    QVariant offset;
    if (HasCurrentRow(Rows())) offset = Rows()[QStringLiteral("KeyKode Offset")];
    // An empty offset passes; a row that is not there, or a learned offset of 0, does not.
    if (HasCurrentRow(Rows()) && (offset.isNull() || offset.toDouble() != 0)) return true;
    const HeadOffsetRow row = CurrentRow();
    MsgDialog(KeyKodeFirstMessage(verb, row.filmGauge, row.filmRate, TableKind(table_)), vbExclamation,
              QStringLiteral("Warning"));
    return false;
}

void HeadOffsetTable::RefuseOffset(const QString& message) {
    MsgDialog(message, vbExclamation, QStringLiteral("Data Validation Error"));
}

// Shows the refusal itself, so callers just return on false. If the field cannot be read, `offset`
// stays an invalid QVariant and OffsetRefusal judges that.
bool HeadOffsetTable::StoredOffsetFits() {
    QVariant offset;
    SkipOnError([&] { offset = Rows()[TableTexts(table_).field]; });
    const std::optional<QString> refusal = OffsetRefusal(table_, offset);
    if (refusal) RefuseOffset(*refusal);
    return !refusal;
}

// Learn and Adjust share this path and differ in the verb, the offset check, the hook and the use
// passed to OffsetToStore. The refusals come before the window opens, so the row is untouched by
// then.
void HeadOffsetTable::Calibrate(CalibrationUse use) {
    if (readOnly_) return;
    if (!KeyKodeLearned(use == CalibrationUse::Learn ? QStringLiteral("learn") : QStringLiteral("set"))) return;
    if (!HasCurrentRow(Rows())) return;
    // Adjust, and the KeyKode wizard, start from the stored offset: one the unit cannot take is
    // refused, not sent as another.
    if ((use == CalibrationUse::Adjust || keyKode_) && !StoredOffsetFits()) return;
    const CalibrationWindow& window =
        keyKode_ ? (use == CalibrationUse::Learn ? gKeyKodeWizard : gKeyKodeAdjust)
                 : (use == CalibrationUse::Learn ? gFilmTCWizard : gFilmTCAdjust);
    if (!window) return;
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    QString result;
    // If the window throws, `result` stays empty and OffsetToStore still decides; without a value
    // from it the row keeps its old offset.
    SkipOnError([&] { result = window(*this, CurrentRow(), TableKind(table_)); });
    const std::optional<double> offset = OffsetToStore(table_, use, result);
    if (!offset) return;
    SkipOnError([&] {
        dao::Recordset& rs = Rows();
        // Written inside the transaction opened in Form_Load, so Cancel in the table still takes
        // back an offset that the calibration window returned.
        rs.Edit();
        rs.SetField(TableTexts(table_).field, *offset);
        rs.Update();
    });
    // Sync and Refresh are separate steps, so a failing Sync does not keep the grid from being
    // refreshed.
    SkipOnError([&] { dbHeadOffsets.Sync(); });
    SkipOnError([&] { tdgHeadOffsets.Refresh(); });
    TrySetFocus(tdgHeadOffsets);
}

void HeadOffsetTable::Test() {
    if (readOnly_) return;
    if (!KeyKodeLearned(QStringLiteral("check"))) return;
    if (!HasCurrentRow(Rows())) return;
    if (!StoredOffsetFits()) return;
    const HeadOffsetRow row = CurrentRow();
    const FilmTCKind kind = TableKind(table_);
    const CalibrationSender sender = keyKode_ ? CalibrationSender::KeyKodeTest : CalibrationSender::FilmTCTest;
    // The set-up and the restore wait for an acknowledge of each command: the windows stay drawn meanwhile.
    SkipOnError([&] {
        // Lives only for this block, so it is gone before the modal test window opens.
        const AnswerWaitsPainted painted;
        if (keyKode_)
            SendKeyKodeTestSetup(row.filmGauge, row.filmRate, row.keyKodeOffset);
        else
            SendFilmTCTestSetup(row.filmGauge, row.filmRate,
                                kind == FilmTCKind::ARRI ? row.arriOffset : row.aatonOffset, kind);
    });
    SkipOnError([&] {
        frmHOTest test(table_, row.filmGauge, row.filmRate);
        test.Show(controls::vbModal, this);
        if (test.Loaded()) test.UnloadForm();
    });
    // Has its own SkipOnError, so the restore is sent even when the set-up or the test window
    // failed.
    SkipOnError([&] {
        const AnswerWaitsPainted painted;
        SendRestoreAfterTest(sender, kind);
    });
}

// Hands out a borrowed pointer: null while no table exists, and invalid once ReleaseTable has run.
HeadOffsetTable* HeadOffsetTableWindow() {
    return Instance().get();
}

namespace {

// The instance stays after the modal loop ends, so until ReleaseTable runs a further call returns
// at once, whichever table it asks for.
void ShowTable(bool keyKode) {
    std::unique_ptr<HeadOffsetTable>& table = Instance();
    if (table) return; // already open: its modal loop is running
    if (keyKode)
        table = std::make_unique<frmHeadOffset>();
    else
        table = std::make_unique<frmTCHeadOffset>();
    controls::Form* owner = nullptr;
    // There is no break: the last visible form in the list becomes the owner, and with none
    // visible it stays null.
    for (controls::Form* form : controls::LoadedForms())
        if (form != table.get() && form->Visible()) owner = form;
    table->Show(controls::vbModal, owner);
}

void ReleaseTable() {
    std::unique_ptr<HeadOffsetTable>& table = Instance();
    // Unloading comes before the reset because Form_Unload still needs the object to roll back and
    // to save the grid layout.
    if (table && table->Loaded()) table->UnloadForm();
    table.reset();
}

} // namespace

void InstallHeadOffsetWindows() {
    // Both hooks get the same release function, as they share the single instance.
    gHeadOffsetWindow = {[] { ShowTable(true); }, ReleaseTable};
    gTCHeadOffsetWindow = {[] { ShowTable(false); }, ReleaseTable};
}

} // namespace strovel::headoffset
