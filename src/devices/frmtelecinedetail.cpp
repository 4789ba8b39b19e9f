/*
 * Runs the dialog for one telecine setup: it fills the controls from the list's current record or
 * from plain defaults, checks what is typed, and hands the texts to the list to be stored and
 * sent. Loading notes the type and name it found, and later events compare against these to decide
 * what to ask or refuse. OK and Apply share one path of checks and saving, and differ in how they
 * send and whether the window closes. Child windows get their input through globals and the Tag,
 * so these are set before such a window is shown.
 */
#include "devices/frmtelecinedetail.h"

#include "configuration/config_download.h"
#include "configuration/film_telecine.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devices/frmtelecine.h"
#include "devices/telecine_send.h"
#include "devices/telecine_storage.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/window_hooks.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <optional>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmTelecineDetail");

// A delay box's text as a whole number, nothing for any other text.
std::optional<qlonglong> WholeNumber(const QString& text) {
    // The flag stays false for empty text, a fraction such as 2.5 or a number beyond 64 bits. The
    // conversion itself returns 0 then, which could not be told from a typed 0.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// Setups and lookup tables give an entry's text, not its position, so the text is turned into an
// index here.
void SelectEntry(controls::ComboBox& list, const QString& text) {
    list.SetListIndex(FindListIndex(list, text, 0));
}

} // namespace

// Only builds the controls and connects the handlers; no setup is read before Form_Load. The list
// is kept as a reference, so it must outlive this window.
frmTelecineDetail::frmTelecineDetail(frmTelecine& list) : Form(kModule, controls::FormKind::Dialog), list_(list) {
    SetCaption(QStringLiteral("Edit Telecine Setup"));
    SetWidth(6600);
    lblName.SetCaption(QStringLiteral("Setup Name:"));
    lblTelecineDescription.SetUseMnemonic(false); // a stored description, shown as it stands
    txtTelecine.SetMaxLength(40);
    lblDescription.SetCaption(QStringLiteral("Description:"));
    txtDescription.SetMaxLength(60);
    lblTelecineType.SetCaption(QStringLiteral("Telecine Type:"));
    lblBiPhaseRate.SetCaption(QStringLiteral("Biphase Rate:"));
    lblFramePulse.SetCaption(QStringLiteral("Frame Pulse Handling:"));
    // Inside this loop the name list means the combo box and hides the constructor's parameter.
    // The boxes take no typed text, so what Fields hands on comes from their entries.
    for (controls::ComboBox* list : {&cmbTelecineType, &cmbBiPhaseRate, &cmbFramePulse})
        list->SetStyle(controls::vbComboDropdownList);
    lblVideoDelay.SetCaption(QStringLiteral("Video Processing Delay:"));
    lblVideoUnits.SetCaption(QStringLiteral("Video Fields"));
    lblFilmDelay.SetCaption(QStringLiteral("Pre-Store Delay:"));
    lblFilmUnits.SetCaption(QStringLiteral("Film Frames"));
    // Four characters still allow 9999 or -999, so the length is no range check; the limits are
    // applied on leaving a box and again on saving.
    for (controls::TextBox* box : {&txtVideoDelay, &txtFilmDelay}) {
        box->SetMaxLength(4);
        box->SetWidth(700);
    }
    btnKKHeadOffsets.SetCaption(QStringLiteral("KK Head Offsets"));
    btnARRIOffsets.SetCaption(QStringLiteral("ARRI TC Offsets"));
    btnMatrixOffsets.SetCaption(QStringLiteral("Matrix TC Offsets"));
    btnParameters.SetCaption(QStringLiteral("Parameters"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    // Both save buttons start disabled and are switched on by the name box's Change handler below.
    btnOK.SetEnabled(false);
    btnApply.SetCaption(QStringLiteral("&Apply"));
    btnApply.SetEnabled(false);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    using controls::LayoutCell;
    SetLayoutRows(nullptr, {{LayoutCell(lblName), LayoutCell(txtTelecine)},
                            {LayoutCell(lblDescription), LayoutCell(txtDescription)},
                            {LayoutCell(lblTelecineType), LayoutCell(cmbTelecineType)},
                            {LayoutCell(lblTelecineDescription, 2)},
                            {LayoutCell(lblBiPhaseRate), LayoutCell(cmbBiPhaseRate)},
                            {LayoutCell(lblFramePulse), LayoutCell(cmbFramePulse)},
                            {LayoutCell(lblVideoDelay), LayoutCell({&txtVideoDelay, &lblVideoUnits})},
                            {LayoutCell(lblFilmDelay), LayoutCell({&txtFilmDelay, &lblFilmUnits})},
                            {LayoutCell({&btnKKHeadOffsets, &btnARRIOffsets, &btnMatrixOffsets, &btnParameters}, 2)},
                            {LayoutCell({&btnOK, &btnCancel, &btnApply}, 2)}});

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    // The pointer is captured by value; a reference to the loop variable would be dangling once
    // the loop has ended.
    for (controls::TextBox* box : {&txtTelecine, &txtDescription, &txtFilmDelay})
        box->GotFocus = [box] { SelectAllText(*box); };
    // The text is kept in the Tag so that CheckVideoDelay can put it back. With 4 in the box,
    // typing 5 and answering No to the question brings the 4 back.
    txtVideoDelay.GotFocus = [this] {
        txtVideoDelay.SetTag(txtVideoDelay.Text());
        SelectAllText(txtVideoDelay);
    };
    txtTelecine.Change = [this] {
        // The name is trimmed first, so a name of blanks alone keeps both buttons off.
        btnOK.SetEnabled(!txtTelecine.Text().trimmed().isEmpty());
        btnApply.SetEnabled(btnOK.Enabled());
    };
    txtTelecine.LostFocus = [this] { txtTelecine_LostFocus(); };
    txtFilmDelay.LostFocus = [this] { ClampFilmDelay(); };
    txtVideoDelay.LostFocus = [this] { CheckVideoDelay(true); };
    cmbTelecineType.Click = [this] { cmbTelecineType_Click(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnApply.Click = [this] { btnApply_Click(); };
    btnCancel.Click = [this] { CancelSetup(); };
    // The close box is Cancel.
    QueryUnload = [this](bool& cancel, int mode) {
        // Any other reason for unloading, such as a call from code, goes ahead and reaches the
        // Unload handler below.
        if (mode != controls::vbFormControlMenu) return;
        cancel = true;
        CancelSetup();
    };
    // Also covers ways out that do not pass through CancelSetup. After a save the rows have
    // already moved to the setup's name, so nothing of the saved setup is deleted here.
    Unload = [this](bool&) { DropWorkingCopy(); };
    btnKKHeadOffsets.Click = [this] { OpenHeadOffsets(QStringLiteral("KeyKode")); };
    btnARRIOffsets.Click = [this] { OpenHeadOffsets(QStringLiteral("ARRI")); };
    btnMatrixOffsets.Click = [this] { OpenHeadOffsets(QStringLiteral("Matrix")); };
    btnParameters.Click = [this] { btnParameters_Click(); };
}

TelecineSetupFields frmTelecineDetail::Fields() const {
    // The braces fill the struct by position, so this order must match its members. The film delay
    // comes before the video delay here, the reverse of their order on the screen.
    return {txtTelecine.Text(),    txtDescription.Text(), cmbTelecineType.Text(), cmbBiPhaseRate.Text(),
            cmbFramePulse.Text(), txtFilmDelay.Text(),   txtVideoDelay.Text()};
}

void frmTelecineDetail::Form_Load() {
    ShowHourglass();
    bLoading = true;
    try {
        // The lists must be filled before any setup is loaded, because SelectEntry looks for the
        // stored text among their entries. Rows marked Ignore are left out.
        LoadCombo(gdbSystem, cmbTelecineType, "Telecine Types", "Telecine", "Order", "Ignore = False");
        LoadCombo(gdbSystem, cmbBiPhaseRate, "Biphase Rate", "Description", "Order", "Ignore = False");
        LoadCombo(gdbSystem, cmbFramePulse, "Frame Handling", "Description", "Order", "Ignore = False");
        if (gbAddNew) {
            SetCaption(QStringLiteral("Add Telecine Setup"));
            // A null name means that the list has no setup to start from, so the first entries and
            // zero delays are used.
            if (list_.CurrentSetupName().isNull()) {
                for (controls::ComboBox* list : {&cmbTelecineType, &cmbBiPhaseRate, &cmbFramePulse})
                    if (list->ListCount() > 0) list->SetListIndex(0);
                txtVideoDelay.SetText(QStringLiteral("0"));
                txtFilmDelay.SetText(QStringLiteral("0"));
            } else {
                // Otherwise the new setup starts with the selected setup's values. Only the name
                // is emptied, so the user has to give one before OK can be pressed.
                LoadSetupFields();
                txtTelecine.SetText(QString());
            }
            // gbAddNew stays set while the window is open, so a second save from here would be
            // passed on as another add. OK closes the window after its save.
            btnApply.SetVisible(false);
        } else {
            SetCaption(QStringLiteral("Edit Telecine Setup"));
            LoadSetupFields();
        }
        // Both values are taken after the controls are filled, so that later comparisons start
        // from what the window shows.
        sTelecineType = cmbTelecineType.Text();
        sStoredName = txtTelecine.Text();
        // The name of a system default setup can't be changed. SaveAndCheck relies on the disabled
        // box to let such a setup keep its name.
        txtTelecine.SetEnabled(!IsSystemDefaultSetup(txtTelecine.Text()));
        if (gaHardwareID[giCurrentDevice] == 4096) btnParameters.SetVisible(false);
        // Must follow the steps above, since it overrides both the caption and the enabled state
        // of the name box. The combo boxes are locked instead of disabled.
        if (!MayChangeTelecineSetups()) {
            for (controls::TextBox* box : {&txtTelecine, &txtDescription, &txtVideoDelay, &txtFilmDelay})
                box->SetEnabled(false);
            for (controls::ComboBox* list : {&cmbTelecineType, &cmbBiPhaseRate, &cmbFramePulse})
                list->SetLocked(true);
            SetCaption(QStringLiteral("View Telecine Setup (Read Only)"));
        }
        // A stored odd delay is not questioned again; a stored delay that is no byte fails here.
        if (BoxByte(txtVideoDelay.Text()) % 2 != 0) bOddDelayOK = true;
        CenterOverForm(*this, list_);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), kModule, QStringLiteral("Form_Load"),
                    e);
    }
    // These two lines run after a failed load as well. If bLoading stayed true, a later change of
    // type would neither ask nor copy parameters.
    RestoreNormalPointer();
    bLoading = false;
}

// Reads the record on which the list stands. Each field is a step of its own, so one that can't be
// read leaves its control as it was and the rest still load.
void frmTelecineDetail::LoadSetupFields() {
    dao::Recordset& setup = list_.Setups();
    SkipOnError([&] { txtTelecine.SetText(NzString(setup["Name"])); });
    SkipOnError([&] { txtDescription.SetText(NzString(setup["Description"])); });
    // The type comes before the rate and the frame handling. If selecting it runs
    // cmbTelecineType_Click, that puts in the type's defaults, and the next two steps replace them
    // with the stored values.
    SkipOnError([&] { SelectEntry(cmbTelecineType, NzString(setup["Telecine Type"])); });
    SkipOnError([&] { SelectEntry(cmbBiPhaseRate, NzString(setup["Biphase Rate"])); });
    SkipOnError([&] { SelectEntry(cmbFramePulse, NzString(setup["Frame Pulse Handling"])); });
    // A null delay takes the configured default, unlike the 0 used when there is no setup to copy.
    SkipOnError(
        [&] { txtFilmDelay.SetText(QString::number(NzInteger(setup["Film Delay"], giFilmDelayDefault))); });
    SkipOnError(
        [&] { txtVideoDelay.SetText(QString::number(NzInteger(setup["Video Delay"], giVideoDelayDefault))); });
}

// The buttons follow the name as it stands when the window becomes active. The ARRI and Matrix
// buttons depend on one shared option and are hidden without it.
void frmTelecineDetail::Form_Activate() {
    const bool named = !txtTelecine.Text().trimmed().isEmpty();
    btnKKHeadOffsets.SetEnabled(named);
    for (controls::CommandButton* button : {&btnARRIOffsets, &btnMatrixOffsets}) {
        button->SetVisible(gaARRIOption[0]);
        button->SetEnabled(gaARRIOption[0] && named);
    }
    btnParameters.SetEnabled(named);
}

// While loading, or when the type has not changed, only the description and the type's default
// rates are refreshed. A real change must be confirmed first, and a refused one is put back.
void frmTelecineDetail::cmbTelecineType_Click() {
    const QString type = cmbTelecineType.Text();
    if (!bLoading && type != sTelecineType) {
        // The second button is the default, so pressing Enter without reading keeps the
        // parameters.
        if (MsgDialog(QStringLiteral("Do you want to change the telecine type and overwrite the Telecine specific "
                                     "Parameters?\r\n\r\nThese changes can not be undone!"),
                      vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Confirmation")) == vbYes) {
            sTelecineType = type;
            // Before a new setup has a name its parameters are left as they are: it takes the
            // selected setup's.
            if (!txtTelecine.Text().trimmed().isEmpty())
                SkipOnError([&] {
                    // The working rows must exist first, since the parameters are written into
                    // them and not into the stored setup. If making them fails, the step ends and
                    // no parameters are copied.
                    MakeWorkingCopy();
                    CopyTelecineParameters(type, WorkingSetupName());
                });
        } else {
            // Putting the old type back runs this handling again, which gives its default rates.
            SkipOnError([&] { cmbTelecineType.SetText(sTelecineType); });
            return;
        }
    }
    SkipOnError([&] {
        lblTelecineDescription.SetCaption(
            LookupString(gdbSystem, "Telecine Types", "Telecine", "Description", cmbTelecineType.Text()));
    });
    SkipOnError([&] {
        // Takes two lookups: the type's row holds a key, and the key's row in the rate table holds
        // the text that the combo box shows. Frame handling below works the same way.
        const QString key = LookupString(gdbSystem, "Telecine Types", "Telecine", "Bi-Phase", cmbTelecineType.Text());
        SelectEntry(cmbBiPhaseRate, LookupString(gdbSystem, "Biphase Rate", "PrimaryKey", "Description", key));
    });
    SkipOnError([&] {
        const QString key =
            LookupString(gdbSystem, "Telecine Types", "Telecine", "Frame Handling", cmbTelecineType.Text());
        SelectEntry(cmbFramePulse, LookupString(gdbSystem, "Frame Handling", "PrimaryKey", "Description", key));
    });
}

// A stored name is not questioned: an older database may hold one with an apostrophe, and it must
// still open its head offsets and save.
bool frmTelecineDetail::NameRefused() const {
    // A stored "Bay's A" passes while unchanged, but changing it to "Bay's B" is refused. While
    // adding, the stored name is empty, so an apostrophe is refused in whatever is typed.
    return txtTelecine.Text() != sStoredName && txtTelecine.Text().contains('\'');
}

// SaveAndCheck calls this too, to show the same message. The typed text is left in the box for
// correction.
void frmTelecineDetail::txtTelecine_LostFocus() {
    if (!NameRefused()) return;
    MsgDialog(QStringLiteral("Telecine setup name may not contain apostrophe characters."), vbExclamation,
              QStringLiteral("Data Validation Error"));
    TrySetFocus(txtTelecine);
}

// Asks nothing about odd values, unlike the video delay. The result is written back, so the box
// shows the value that will be stored.
void frmTelecineDetail::ClampFilmDelay() {
    txtFilmDelay.SetText(ClampToRange(txtFilmDelay.Text(), giFilmDelayMin, giFilmDelayMax, giFilmDelayDefault));
}

// The odd-delay question, then the delay held within its limits (a text that is no whole number
// becomes the default). False when the user keeps the delay for another look: on leaving the box
// it goes back to what it held when it got the focus.
bool frmTelecineDetail::CheckVideoDelay(bool leavingBox) {
    const std::optional<qlonglong> delay = WholeNumber(txtVideoDelay.Text());
    // Comparing with 0 also catches negative odd numbers: -3 % 2 is -1 in C++, which a test for 1
    // would miss. The number is tested as typed, before it is clamped.
    if (delay && *delay % 2 != 0 && !bOddDelayOK) {
        if (MsgDialog(QStringLiteral("It is unusual to have a delay which is an odd number of fields. Are you sure you "
                                     "wish to change this value?"),
                      vbYesNo) != vbYes) {
            if (leavingBox) txtVideoDelay.SetText(txtVideoDelay.Tag());
            TrySetFocus(txtVideoDelay);
            return false;
        }
        // One Yes covers this window: later odd values are accepted without asking.
        bOddDelayOK = true;
    }
    txtVideoDelay.SetText(ClampToRange(txtVideoDelay.Text(), giVideoDelayMin, giVideoDelayMax, giVideoDelayDefault));
    return true;
}

// OK's and Apply's checks and the save; true when the setup was stored.
bool frmTelecineDetail::SaveAndCheck() {
    // The delay checks come first because they may change the texts that Fields reads below. On a
    // refused odd delay the false argument keeps the typed value in the box.
    if (!CheckVideoDelay(false)) return false;
    // The film delay is held within its limits too, as leaving its box does, so what is stored
    // can always be sent.
    ClampFilmDelay();
    // A disabled box holds a name the user could not have typed, so a system default setup can be
    // saved under its own name while new uses of those words are refused.
    if (txtTelecine.Enabled() && IsSystemDefaultSetup(txtTelecine.Text())) {
        MsgDialog(QStringLiteral("Telecine name cannot begin with the words 'System Default'."), vbExclamation,
                  QStringLiteral("Data Validation Error"));
        TrySetFocus(txtTelecine);
        return false;
    }
    if (txtTelecine.Enabled() && NameRefused()) {
        txtTelecine_LostFocus();
        return false;
    }
    // A new setup's rows are in place before it is sent.
    if (gbAddNew &&
        !WorkingCopyReady(QStringLiteral("Unexpected error saving Telecine."), QStringLiteral("SaveTelecine")))
        return false;
    // Without working rows an empty name is passed. When the list reports failure the flag stays
    // set, so edits made in the child windows are still there for another try.
    if (!list_.SaveTelecine(gbAddNew, Fields(), workingCopy_ ? WorkingSetupName() : QString())) return false;
    // The save moved the window's rows under the setup's name.
    workingCopy_ = false;
    return true;
}

void frmTelecineDetail::btnOK_Click() {
    try {
        if (!SaveAndCheck()) return;
        // Set before sending, so a setup that is stored but can't be sent for lack of a link still
        // counts as saved.
        SetTag(QStringLiteral("1"));
        if (giCommState == giCOMM_NOCOMM) {
            // With no link, one attempt is made to select the device. The state is then read
            // again, and if it is still not selected the user is told and the window closes all
            // the same.
            SendSelect();
            if (giCommState != giCOMM_SELECT)
                ShowNotSentForNoComm(QStringLiteral("Telecine Setup"));
            else
                list_.SendTelecine(Fields());
        } else {
            list_.SendTelecine(Fields());
        }
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving Telecine Setup."), QString(), kModule,
                    QStringLiteral("btnOK_Click"), e);
        DropWorkingCopy();
        SetTag(QStringLiteral("2"));
        Hide();
    }
}

void frmTelecineDetail::btnApply_Click() {
    try {
        if (!SaveAndCheck()) return;
        // The window stays open, so the saved name becomes the new starting point. After a rename
        // from A to B, the next working copy must be taken from B, and B must not be questioned as
        // a new name.
        sStoredName = txtTelecine.Text();
        SetTag(QStringLiteral("1"));
        list_.SendTelecine(Fields());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving Telecine Setup."), QString(), kModule,
                    QStringLiteral("btnApply_Click"), e);
        // The window is not hidden and the working rows are not dropped, so the user can correct
        // the setup and try again.
        SetTag(QStringLiteral("2"));
    }
}

void frmTelecineDetail::CancelSetup() {
    DropWorkingCopy();
    // Hiding ends the modal display, so the Tag has to be set before it.
    SetTag(QStringLiteral("2"));
    Hide();
}

// The windows opened from here work on the window's own rows; a viewer's read the stored setup. False,
// after a report, when the rows could not be made: the window is then not opened.
bool frmTelecineDetail::SetSetupGlobals() {
    // The child windows learn from these globals whether they may write and which setup's rows to
    // use, so this must succeed before one is shown.
    gbReadOnly = !MayChangeTelecineSetups();
    if (gbReadOnly) {
        gsCurrentTelecine = txtTelecine.Text();
        return true;
    }
    if (!WorkingCopyReady(QStringLiteral("Unexpected error loading form."), QStringLiteral("SetSetupGlobals")))
        return false;
    gsCurrentTelecine = WorkingSetupName();
    return true;
}

// The window's own rows start as a copy of the setup's (for a new setup, of the list's selected
// setup, or the templates when the list is empty), once per save; leftovers under the working name
// go first. Raises when the copy fails, leaving no working copy.
void frmTelecineDetail::MakeWorkingCopy() {
    // A second copy would overwrite what the user has already changed through an offset or
    // parameter window.
    if (workingCopy_) return;
    CopySetupRows(gbAddNew ? list_.CurrentSetupName() : QVariant(sStoredName), WorkingSetupName());
    workingCopy_ = true;
}

// Turns an exception from the copy into a report and a plain false, so that callers only have to
// stop. The message and procedure are the caller's, so the report names the step that needed the
// rows.
bool frmTelecineDetail::WorkingCopyReady(const QString& message, const QString& procedure) {
    try {
        MakeWorkingCopy();
        return true;
    } catch (const std::exception& e) {
        ReportError(message, QString(), kModule, procedure, e);
        return false;
    }
}

void frmTelecineDetail::DropWorkingCopy() {
    // Deletes whatever the flag says, so rows from an earlier run go too. A failure can be skipped
    // because MakeWorkingCopy clears leftovers before it copies.
    SkipOnError([&] { DeleteSetupRows(WorkingSetupName()); });
    workingCopy_ = false;
}

void frmTelecineDetail::OpenHeadOffsets(const QString& kind) {
    if (!SetSetupGlobals()) return;
    // ARRI and Matrix open the same window, and the Tag is the only thing set here that tells them
    // apart, so it must be in place before the window shows.
    SetTag(kind);
    const bool keyKode = kind == QLatin1String("KeyKode");
    const LaterWindow& window = keyKode ? gHeadOffsetWindow : gTCHeadOffsetWindow;
    RunWindowHook(window.show, keyKode ? "frmHeadOffset" : "frmTCHeadOffset", kModule,
                  QStringLiteral("btnHeadOffsets_Click"));
    // The unload hook may be unset, so it is tested before the call. An error while unloading is
    // skipped and the setup window carries on.
    SkipOnError([&] {
        if (window.unload) window.unload();
    });
}

// Works like OpenHeadOffsets but leaves the Tag alone, as there is only one kind of parameter
// window.
void frmTelecineDetail::btnParameters_Click() {
    if (!SetSetupGlobals()) return;
    RunWindowHook(gParametersWindow.show, QStringLiteral("frmParam"), kModule, QStringLiteral("btnParameters_Click"));
    SkipOnError([&] {
        if (gParametersWindow.unload) gParametersWindow.unload();
    });
}

} // namespace strovel
