/*
 * Runs the modal editor through which events of the log are added, edited singly, edited as a
 * group or just viewed. Form_Load picks the mode from gbAddNew and the number of selected rows,
 * fills the controls to match, and then lets the permission check lock the window. The audio,
 * KeyKode and ink headings hold the on/off state of their code columns: the roll boxes and the OK
 * checks set it, and ActivateCodeLabels passes it on to the value labels. OK runs its checks in
 * order, leaves storing to the log's SaveEvent and reports the outcome in gbDetailOK. The main
 * window's timer stands still from load to unload.
 */
#include "events/frmeventdetail.h"
#include "events/event_steps.h"

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmevents.h"
#include "foundation/date_box.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/time_bar.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

using namespace vb;

namespace {
// Serves both as the form's name and as the source given with its log entries.
const QString kModule = QStringLiteral("frmEventDetail");
// Title of the two questions that ask before WILD or MOS deletes codes.
const QString kDataValidation = QStringLiteral("Data Validation Error");

// A code or colour-decision editor that is not built yet: shown by name through the prompt service,
// so that tests answer it; on screen it only notes that it is missing.
class StandInWindow : public ModalWindow {
public:
    StandInWindow(QString name, QString caption) : name_(std::move(name)), caption_(std::move(caption)) {}
    QString windowName() const override { return name_; }
    QString caption() const override { return caption_; }
    // Returns at once with nothing opened, so the calling button handler goes straight on to
    // FocusAfterSubEditor. Neither caller looks at the result.
    int execOnScreen() override {
        LogInfo(kModule, name_, QStringLiteral("not available yet"));
        return 0;
    }

private:
    QString name_, caption_;
};
} // namespace

// Paired by index with CDLLabels(): entry 0 belongs to lblRedSlope and entry 9 to lblSaturation.
// LoadEvent relies on this, so a change of order has to be made in both lists.
const std::array<const char*, 10> frmEventDetail::kCDLFields = {
    "Red Slope",   "Green Slope", "Blue Slope",  "Red Offset", "Green Offset",
    "Blue Offset", "Red Power",   "Green Power", "Blue Power", "Saturation"};

// Sets what does not depend on an event: limits, styles, fixed captions and handlers. Anything
// read from a database waits for Form_Load.
frmEventDetail::frmEventDetail(frmEvents& log) : Form(kModule, controls::FormKind::Dialog), log_(log) {
    SetCaption(QStringLiteral("Event Details"));
    // Indexed like txtField: the take (5) holds 4 characters, the scene description (8) 50 and the
    // comments (13) 80, while the three date boxes (1, 3 and 7) hold 20.
    static const int kMaxLength[14] = {10, 20, 10, 20, 10, 4, 10, 20, 50, 10, 10, 10, 10, 80};
    for (int i = 0; i <= 13; ++i)
        txtField(i).SetMaxLength(kMaxLength[i]);
    // The check box array starts at 1, so that a box's index is also the digit SetAudioTracks
    // looks for in the stored text.
    for (int i = 0; i < 4; ++i)
        chkATrack(i + 1).SetCaption(QStringLiteral("Track %1").arg(i + 1));
    // A dropdown list takes no typed text, so roll, rate and gauge can be nothing but entries that
    // LoadLists put there, or no choice at all.
    cmbField(2).SetStyle(controls::vbComboDropdownList);
    cmbFilmRate.SetStyle(controls::vbComboDropdownList);
    cmbFilmGauge.SetStyle(controls::vbComboDropdownList);
    lblVideo.SetCaption(QStringLiteral("Video"));
    lblKeyKode.SetCaption(QStringLiteral("KeyKode"));
    lblInk.SetCaption(QStringLiteral("Ink"));
    lblAudio.SetCaption(QStringLiteral("Audio"));
    // These placeholders show the shape of a code until LoadEvent overwrites them. A group edit
    // leaves them standing, as ClearEventFields does not touch the code labels.
    for (controls::Label* l : {&lblVideoIn, &lblVideoOut, &lblAudioIn, &lblAudioOut})
        l->SetCaption(QStringLiteral("00:00:00:00"));
    for (controls::Label* l : {&lblKKInPrefix, &lblKKOutPrefix, &lblInkInPrefix, &lblInkOutPrefix})
        l->SetCaption(QStringLiteral("00000000"));
    for (controls::Label* l : {&lblKKIn, &lblKKOut, &lblInkIn, &lblInkOut})
        l->SetCaption(QStringLiteral("0000+00"));
    for (controls::Label* l : CDLLabels())
        l->SetCaption(QStringLiteral("0.0000"));
    // The event's codes, colour values, ID and tag are its data, shown as they stand.
    for (controls::Label* l : {&lblVideoIn, &lblVideoOut, &lblAudioIn, &lblAudioOut, &lblKKInPrefix, &lblKKOutPrefix,
                               &lblInkInPrefix, &lblInkOutPrefix, &lblKKIn, &lblKKOut, &lblInkIn, &lblInkOut, &lblID,
                               &lblTag})
        l->SetUseMnemonic(false);
    // With mnemonics on, an ampersand in a stored value would be taken as an access-key mark
    // instead of being shown.
    for (controls::Label* l : CDLLabels())
        l->SetUseMnemonic(false);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    btnTimeAdjust.SetCaption(QStringLiteral("Edit &Codes"));
    btnCDLAdjust.SetCaption(QStringLiteral("&Edit ASC Info"));
    LayOutEditor();

    Load = [this] { Form_Load(); };
    // Activation passes the headings' state on to the value labels, so Form_Load needs to set the
    // headings alone.
    Activate = [this] { ActivateCodeLabels(); };
    // Gives the main window's timer back the state Form_Load found. OK and Cancel merely hide the
    // form, so the timer stays stopped until the form is really unloaded.
    Unload = [this](bool&) {
        LogInfo(kModule, QStringLiteral("Form_Unload"), QStringLiteral("Unloading"));
        SkipOnError([&] { frmMDI().Timer1.SetEnabled(bTimerWasEnabled); });
    };
    txtField.On(&controls::TextBox::GotFocus, [this](int index) { txtField_GotFocus(index); });
    txtField.On(&controls::TextBox::LostFocus, [this](int index) { txtField_LostFocus(index); });
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnTimeAdjust.Click = [this] { btnTimeAdjust_Click(); };
    btnCDLAdjust.Click = [this] { btnCDLAdjust_Click(); };
}

frmEventDetail::~frmEventDetail() = default;

// The pointers lead to members of this form and are valid as long as it lives. The order must
// match kCDLFields.
std::array<controls::Label*, 10> frmEventDetail::CDLLabels() {
    return {&lblRedSlope,   &lblGreenSlope, &lblBlueSlope,  &lblRedOffset, &lblGreenOffset,
            &lblBlueOffset, &lblRedPower,   &lblGreenPower, &lblBluePower, &lblSaturation};
}

// The order of the steps matters: headings first, then the lists, then the event's values, which
// are looked up in those lists, then the old film values, and last the permission check, which
// overrides the caption and buttons set before it.
void frmEventDetail::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    ShowHourglass();
    // Restores the pointer on every way out of the method, including an exception.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        controls::Timer& timer = frmMDI().Timer1;
        // The state has to be read before the timer is stopped; read afterwards it would be false,
        // and Unload would leave the timer off for good.
        bTimerWasEnabled = timer.Enabled();
        timer.SetEnabled(false);

        for (controls::Label* l : {&lblVideoIn, &lblVideoOut})
            l->SetForeColor(controls::OleColor(glColorVideoTC));
        for (controls::Label* l : {&lblAudioIn, &lblAudioOut})
            l->SetForeColor(controls::OleColor(glColorAudioTC));
        for (controls::Label* l : {&lblKKInPrefix, &lblKKIn, &lblKKOutPrefix, &lblKKOut})
            l->SetForeColor(controls::OleColor(glColorKeyKode));
        for (controls::Label* l : {&lblInkInPrefix, &lblInkIn, &lblInkOutPrefix, &lblInkOut})
            l->SetForeColor(controls::OleColor(glColorInk));

        // One selected row, or none, means editing the log's current record; from two rows on it
        // is a group edit. gbAddNew is tested first and wins over both.
        const bool group = log_.tdgEvents.SelBookmarks().size() > 1;
        if (gbAddNew) {
            // A new event has no codes to look at, so the current device's capture settings decide
            // which code columns are on.
            const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
            lblAudio.SetEnabled(config.captureAudio);
            lblKeyKode.SetEnabled(config.captureKeyKode);
            lblInk.SetEnabled(config.captureInk);
        } else {
            // An existing event is judged by the codes it holds. Each test stands in its own
            // SkipOnError, so that one failing leaves its heading as it was and the other two
            // still run.
            SkipOnError([&] { lblAudio.SetEnabled(HasAudioTimeCode(log_.Events())); });
            SkipOnError([&] { lblKeyKode.SetEnabled(HasKeyKode(log_.Events())); });
            SkipOnError([&] { lblInk.SetEnabled(HasInkNumbers(log_.Events())); });
        }
        // Must come before LoadEvent, which selects the roll, rate and gauge by searching the
        // filled lists.
        LoadLists();

        if (gbAddNew) {
            SetCaption(QStringLiteral("Add Event"));
            LoadNewEventDefaults();
        } else if (group) {
            SetCaption(QStringLiteral("Group Edit Event"));
            // The event number is disabled but not emptied, as ClearEventFields starts at box 1.
            // With rate and gauge disabled, their texts still equal the old values at OK, so a
            // group edit does not run into the revalidation question.
            ClearEventFields();
            for (controls::Control* c : std::initializer_list<controls::Control*>{
                     &txtField(0), &cmbFilmRate, &cmbFilmGauge, &btnTimeAdjust, &btnCDLAdjust})
                c->SetEnabled(false);
        } else {
            SetCaption(QStringLiteral("Edit Event"));
            LoadEvent();
            // Notes which columns were off when a single event was opened; KeepsStoredCodes later
            // protects these. Adding and group editing put nothing into the set.
            for (const controls::Label* heading : {&lblAudio, &lblKeyKode, &lblInk})
                if (!heading->Enabled()) untouchedOff_.insert(heading);
            // Rate and gauge go with film codes: an event with ink numbers but no KeyKode can
            // still change them, while one with neither cannot.
            const bool film = lblKeyKode.Enabled() || lblInk.Enabled();
            cmbFilmRate.SetEnabled(film);
            cmbFilmGauge.SetEnabled(film);
        }
        // Taken after the lists have been set to the event's values, so that btnOK_Click sees just
        // the operator's changes and not the loading itself.
        sOldFilmGauge = cmbFilmGauge.Text();
        sOldFilmRate = cmbFilmRate.Text();

        // Needs the right to edit events and, on top of it, either being the project's owner or
        // holding the owner right while gbProjectConfig is set. A user with the edit right alone,
        // in a project owned by someone else, gets the read-only view.
        const bool mayEdit =
            HasPermission(glPermission, giPERM_EDIT_EVENTS) &&
            (gsUserID == gsProjectOwner || (HasPermission(glPermission, giPERM_PROJECT_OWNER) && gbProjectConfig));
        if (!mayEdit) {
            SetCaption(QStringLiteral("View Events (Read Only)"));
            btnOK.SetEnabled(false);
            btnTimeAdjust.SetEnabled(false);
            btnCDLAdjust.SetEnabled(false);
        }
        if (MainWindowForm()) CenterForm(*this);
    } catch (const std::exception& e) {
        // The scope guard would act only after the message is closed, so the pointer is restored
        // here before the message appears.
        RestoreNormalPointer();
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), QString(), QString(), e);
        LogError(kModule, QStringLiteral("Form_Load"), QStringLiteral("Unexpected error loading form."));
    }
}

// Rolls come from the project database, rates and gauges from the system database. Film rates are
// filtered by video standard: the device's video mode is an internal name, which is first turned
// into the description that the rate table refers to.
void frmEventDetail::LoadLists() {
    const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
    const QString standard = LookupString(gdbSystem, QStringLiteral("Video Standards"), QStringLiteral("Description"),
                                          QStringLiteral("Internal Name"), config.videoMode);
    LoadCombo(gdbProject, cmbField(2), QStringLiteral("VT Rolls"), QStringLiteral("VT Roll"),
              QStringLiteral("VT Roll"));
    LoadCombo(gdbSystem, cmbFilmRate, QStringLiteral("Film Rate"), QStringLiteral("Description"),
              QStringLiteral("Description"), QStringLiteral("[Video Standard]=? AND [Ignore]=FALSE"), {standard});
    LoadCombo(gdbSystem, cmbFilmGauge, QStringLiteral("Film Gauge"), QStringLiteral("Description"),
              QStringLiteral("Description"), QStringLiteral("Ignore = False"));
}

// Reads the sound roll from its text box, so that box must be filled before the call. A text of
// "134" ticks tracks 1, 3 and 4. Boxes disabled for MOS are not enabled again here; the focus
// handlers of the sound roll do that.
void frmEventDetail::SetAudioTracks(const QString& tracks) {
    const bool mos = txtField(9).Text().trimmed().toUpper() == QLatin1String("MOS");
    for (int i = 1; i <= 4; ++i) {
        controls::CheckBox& box = chkATrack(i);
        if (mos) {
            box.SetValue(controls::vbUnchecked);
            box.SetEnabled(false);
        } else {
            box.SetValue(tracks.contains(QString::number(i)) ? controls::vbChecked : controls::vbUnchecked);
        }
    }
}

// Copies the log's current record into the controls and public values. Every read has its own
// SkipOnError: a field that is missing or cannot be converted leaves its control or value
// unchanged, and the rest still loads.
void frmEventDetail::LoadEvent() {
    LogDebug(kModule, QStringLiteral("LoadEvent"), QStringLiteral("Loading event record."));
    // The position in this list is the txtField index, so "Sound Roll" must stay at 9 and "Camera
    // Roll" at 12, the indexes that the MOS and WILD handling tests.
    static const char* kFields[14] = {
        "Event Number",    "Print Date",        "Load",       "Loaded",     "Scene",    "Take",        "Slate",
        "Production Date", "Scene Description", "Sound Roll", "Daily Roll", "Lab Roll", "Camera Roll", "Comments"};
    // A reference to the log's own recordset, not a copy: moving it here would change the log's
    // current event.
    dao::Recordset& rs = log_.Events();
    for (int i = 0; i <= 13; ++i)
        SkipOnError([&] { txtField(i).SetText(NzString(rs[kFields[i]])); });
    auto cdl = CDLLabels();
    for (int i = 0; i < 10; ++i)
        SkipOnError([&] { cdl[i]->SetCaption(NzString(rs[kCDLFields[i]])); });
    // Has to follow the text box loop, because SetAudioTracks decides on MOS from the sound roll
    // loaded there.
    SkipOnError([&] { SetAudioTracks(NzString(rs["Audio Tracks"])); });
    SkipOnError([&] { cmbFilmRate.SetListIndex(FindListIndex(cmbFilmRate, NzString(rs["Film Rate"]), 0)); });
    SkipOnError([&] { cmbFilmGauge.SetListIndex(FindListIndex(cmbFilmGauge, NzString(rs["Film Gauge"]))); });
    SkipOnError([&] { cmbField(2).SetListIndex(FindListIndex(cmbField(2), NzString(rs["VT Roll"]))); });
    // A Null keeps the member's present value instead of being converted; the same holds for the
    // audio flag and the two frame counts below.
    SkipOnError([&] {
        if (!rs["Video TC Drop"].isNull()) bVideoDropFrame = CBool(rs["Video TC Drop"]);
    });
    SkipOnError([&] {
        if (!rs["Audio TC Drop"].isNull()) bAudioDropFrame = CBool(rs["Audio TC Drop"]);
    });
    SkipOnError([&] {
        if (!rs["ABS Frames In"].isNull()) lABSFramesIn = CLng(rs["ABS Frames In"]);
    });
    SkipOnError([&] {
        if (!rs["ABS Frames Out"].isNull()) lABSFramesOut = CLng(rs["ABS Frames Out"]);
    });
    SkipOnError([&] { sFootage = NzString(rs["Footage"]); });
    // Val reads a leading number and gives 0 for text without one, so an empty perforation becomes
    // 0 rather than a conversion error.
    SkipOnError([&] { iKKPerfIn = CInt(Val(NzString(rs["Perf In"]))); });
    SkipOnError([&] { iKKPerfOut = CInt(Val(NzString(rs["Perf Out"]))); });
    SkipOnError([&] { iInkPerfIn = CInt(Val(NzString(rs["Ink Perf In"]))); });
    SkipOnError([&] { iInkPerfOut = CInt(Val(NzString(rs["Ink Perf Out"]))); });
    SkipOnError([&] { lblID.SetCaption(NzString(rs["Event ID"])); });
    const std::pair<controls::Label*, const char*> codes[] = {{&lblVideoIn, "Video TC In"},
                                                              {&lblVideoOut, "Video TC Out"},
                                                              {&lblKKInPrefix, "KeyKode In Prefix"},
                                                              {&lblKKIn, "KeyKode In"},
                                                              {&lblKKOutPrefix, "KeyKode Out Prefix"},
                                                              {&lblKKOut, "KeyKode out"},
                                                              {&lblInkInPrefix, "Ink Prefix In"},
                                                              {&lblInkIn, "Ink In"},
                                                              {&lblInkOutPrefix, "Ink Prefix Out"},
                                                              {&lblInkOut, "Ink out"},
                                                              {&lblAudioIn, "audio tc In"},
                                                              {&lblAudioOut, "audio tc out"}};
    for (const auto& code : codes)
        SkipOnError([&] { code.first->SetCaption(NzString(rs[code.second])); });
    SkipOnError([&] { lblTag.SetCaption(NzString(rs["Tag"])); });
}

// Blanks the editor for a group edit. Tags are emptied along with the texts, since
// txtField_LostFocus reads the sound roll's tag as its earlier value.
void frmEventDetail::ClearEventFields() {
    SkipOnError([&] { cmbField(2).SetListIndex(-1); });
    for (int i = 1; i <= 13; ++i)
        SkipOnError([&] {
            txtField(i).SetText(QString());
            txtField(i).SetTag(QString());
        });
    for (controls::Label* l : CDLLabels())
        SkipOnError([&] {
            l->SetCaption(QString());
            l->SetTag(QString());
        });
    SkipOnError([&] { cmbField(2).SetTag(QString()); });
    for (int i = 1; i <= 4; ++i)
        SkipOnError([&] { chkATrack(i).SetValue(controls::vbUnchecked); });
}

// Both tests are needed: a heading may just have been turned on while the set still lists it, as
// the entry is removed only at the next ActivateCodeLabels.
bool frmEventDetail::KeepsStoredCodes(const controls::Label& heading) const {
    return untouchedOff_.count(&heading) && !heading.Enabled();
}

// Leaving the set is final: a column that is turned on and then off again no longer counts as
// untouched, and KeepsStoredCodes stays false for it.
void frmEventDetail::ActivateCodeLabels() {
    // A column turned on (by a roll box or the code editor) stores what it holds from then on.
    for (const controls::Label* heading : {&lblAudio, &lblKeyKode, &lblInk})
        if (heading->Enabled()) untouchedOff_.erase(heading);
    for (controls::Label* l : {&lblAudioIn, &lblAudioOut})
        l->SetEnabled(lblAudio.Enabled());
    for (controls::Label* l : {&lblKKInPrefix, &lblKKIn, &lblKKOutPrefix, &lblKKOut})
        l->SetEnabled(lblKeyKode.Enabled());
    for (controls::Label* l : {&lblInkInPrefix, &lblInkIn, &lblInkOutPrefix, &lblInkOut})
        l->SetEnabled(lblInk.Enabled());
}

// Entering the sound roll box saves what is needed to undo a MOS entry: the roll's text in its own
// tag and each track's tick in that track's tag.
void frmEventDetail::txtField_GotFocus(int index) {
    SelectAllText(txtField(index));
    if (index != 9) return;
    txtField(9).SetTag(txtField(9).Text());
    const bool mos = txtField(9).Text().trimmed().toUpper() == QLatin1String("MOS");
    for (int i = 1; i <= 4; ++i) {
        // While the roll is MOS the boxes are already unticked, so saving them would lose the
        // earlier ticks. With tracks 1 and 2 ticked the tags are 1, 1, 0, 0; after MOS is entered
        // and the box is visited again they still are, and a normal roll name brings both ticks
        // back.
        if (!mos)
            chkATrack(i).SetTag(chkATrack(i).Value() == controls::vbChecked ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
        chkATrack(i).SetEnabled(true);
    }
}

// Dates, scene description and comments keep their case; the other boxes are put into capitals, so
// that "mos" and "wild" match the comparisons below.
void frmEventDetail::txtField_LostFocus(int index) {
    if (index == 1 || index == 3 || index == 7 || index == 8 || index == 13) return;
    controls::TextBox& box = txtField(index);
    box.SetText(box.Text().toUpper());
    if (index == 9) {
        const bool mos = box.Text() == QLatin1String("MOS");
        lblAudio.SetEnabled(!mos);
        // The tag holds the text from when the box got the focus, so this tells whether the
        // operator has just changed away from MOS. Only then are the ticks restored; otherwise the
        // present ones stay.
        const bool wasMos = box.Tag().trimmed().toUpper() == QLatin1String("MOS");
        for (int i = 1; i <= 4; ++i) {
            controls::CheckBox& track = chkATrack(i);
            track.SetEnabled(!mos);
            if (mos)
                track.SetValue(controls::vbUnchecked);
            else if (wasMos)
                track.SetValue(Val(track.Tag()) != 0 ? controls::vbChecked : controls::vbUnchecked);
        }
        ActivateCodeLabels();
    } else if (index == 12) {
        // The camera roll governs both film columns at once: WILD turns KeyKode and ink off, and
        // other text turns both on.
        const bool wild = box.Text() == QLatin1String("WILD");
        lblInk.SetEnabled(!wild);
        lblKeyKode.SetEnabled(!wild);
        ActivateCodeLabels();
    }
}

// The editor just closed may have switched headings, so the labels are refreshed first. A disabled
// OK cannot take the focus, in which case Cancel gets it.
void frmEventDetail::FocusAfterSubEditor() {
    ActivateCodeLabels();
    TrySetFocus(btnOK.Enabled() ? btnOK : btnCancel);
}

// Also called by btnOK_Click after a change of rate or gauge. WILD together with MOS is turned
// away before the editor opens, since the one switches off the film columns and the other the
// audio column.
void frmEventDetail::btnTimeAdjust_Click() {
    if (txtField(12).Text().toUpper() == QLatin1String("WILD") &&
        txtField(9).Text().toUpper() == QLatin1String("MOS")) {
        MsgDialog(QStringLiteral("An event cannot be both WILD and MOS. Change either the Camera or Sound Roll to a "
                                 "valid name."));
        TrySetFocus(txtField(12));
        return;
    }
    if (gEventLogHooks.showTimeEdit) {
        gEventLogHooks.showTimeEdit(*this);
    } else {
        StandInWindow window(QStringLiteral("frmTimeEdit"), QStringLiteral("Edit Event Codes"));
        Prompts().showModal(window);
    }
    FocusAfterSubEditor();
}

// Unlike the code editor, this one opens whatever the camera and sound rolls say.
void frmEventDetail::btnCDLAdjust_Click() {
    LogInfo(kModule, QStringLiteral("btnCDLAdjust"), QStringLiteral("Click"));
    if (gEventLogHooks.showCDLEdit) {
        gEventLogHooks.showCDLEdit(*this);
    } else {
        StandInWindow window(QStringLiteral("frmCDLEdit"), QStringLiteral("Edit ASC Colour Decisions"));
        Prompts().showModal(window);
    }
    FocusAfterSubEditor();
}

// Hides rather than unloads, so the form and its values still exist when the modal call returns.
void frmEventDetail::btnCancel_Click() {
    gbDetailOK = false;
    LogInfo(kModule, QStringLiteral("btnCancel"), QStringLiteral("Click"));
    Hide();
}

// Runs the checks in a fixed order: WILD with MOS, the two deletion questions, changed film
// values, the dates, then the save. A check that fails returns with the editor still open, and
// nothing is stored before SaveEvent.
void frmEventDetail::btnOK_Click() {
    LogInfo(kModule, QStringLiteral("btnOK"), QStringLiteral("Click"));
    try {
        const QString camera = txtField(12).Text().toUpper();
        const QString sound = txtField(9).Text().toUpper();
        // Hold the rolls of the log's current record. If a read fails the text stays empty, which
        // counts as not yet WILD or MOS, so the question is asked rather than skipped.
        QString storedCamera, storedSound;
        SkipOnError([&] { storedCamera = NzString(log_.Events()["Camera Roll"]).toUpper(); });
        SkipOnError([&] { storedSound = NzString(log_.Events()["Sound Roll"]).toUpper(); });
        if (camera == QLatin1String("WILD")) {
            if (sound == QLatin1String("MOS")) {
                MsgDialog(QStringLiteral("An event cannot be WILD and MOS. You must change either the Sound or Camera "
                                         "Roll to a valid name."));
                TrySetFocus(txtField(12));
                return;
            }
            // Asks only when the event becomes WILD; one stored as WILD saves without the
            // question. When adding, the log's current record is a different event, so its roll
            // must not suppress the question.
            if (gbAddNew || storedCamera != QLatin1String("WILD")) {
                const int answer = MsgDialog(
                    QStringLiteral("You have set the Camera Roll to WILD. This will disabled Film Numbers for this "
                                   "event.\nKeykode, Ink Numbers, ABS Frames, Pulldown and Footage values  will be "
                                   "permanently deleted.\n\nDo you really want to make this event a WILD track?"),
                    vbYesNo + vbQuestion, kDataValidation);
                if (answer == vbNo) {
                    TrySetFocus(txtField(12));
                    return;
                }
                // The operator has agreed to the deletion: the headings go off and also leave the
                // untouched set, or KeepsStoredCodes would hold on to the old film codes.
                lblInk.SetEnabled(false);
                lblKeyKode.SetEnabled(false);
                untouchedOff_.erase(&lblInk);
                untouchedOff_.erase(&lblKeyKode);
            }
        }
        // The same rule for sound: a change to MOS is confirmed once, then the audio column is
        // turned off and its stored codes are no longer kept.
        if (sound == QLatin1String("MOS") && (gbAddNew || storedSound != QLatin1String("MOS"))) {
            const int answer = MsgDialog(
                QStringLiteral("You have set the Sound Roll to MOS. This will disabled Audio Time Codes for this "
                               "event.\nAudio In and Out Points will be permanently deleted.\n\nDo you really want to "
                               "make this event MOS?"),
                vbYesNo + vbQuestion, kDataValidation);
            if (answer == vbNo) {
                TrySetFocus(txtField(9));
                return;
            }
            lblAudio.SetEnabled(false);
            untouchedOff_.erase(&lblAudio);
        }
        // Neither answer saves: Yes opens the code editor, No returns to the form. OK gets past
        // this point only once both texts equal the old values again, be it that the choice was
        // put back or that sOldFilmRate and sOldFilmGauge were brought up to date.
        if (cmbFilmRate.Text() != sOldFilmRate || cmbFilmGauge.Text() != sOldFilmGauge) {
            const int answer =
                MsgDialog(QStringLiteral("Film Gauge or Film Rate has been modified.  Time codes need to "
                                         "be revalidated.\n\nDo you wish to revalidate your time codes?"),
                          vbYesNo + vbQuestion, QStringLiteral("Validation Required"));
            if (answer == vbYes) btnTimeAdjust_Click();
            return;
        }
        // Checks production date, load date and print date in this order and stops at the first
        // box that is refused.
        for (int index : {7, 3, 1})
            if (!DateBoxTaken(txtField(index))) return;
        // A save that was refused stores nothing and keeps the editor open with what was typed.
        if (!log_.SaveEvent(gbAddNew)) return;
        gbDetailOK = true;
        Hide();
    } catch (const std::exception& e) {
        // Unlike a refused save, an exception closes the editor, with gbDetailOK false so that it
        // does not count as stored.
        ReportError(QStringLiteral("Unexpected error saving."), QString(), QString(), QString(), e);
        LogError(kModule, QStringLiteral("btnOK"), QStringLiteral("Unexpected error saving event record."));
        gbDetailOK = false;
        Hide();
    }
}

} // namespace strovel
