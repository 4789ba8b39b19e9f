/*
 * Edits one daily roll record, adds a new one or edits a group, depending on gbAddNew and on how
 * many rows are selected in the list window. Loading picks the mode and fills the boxes from the
 * list's recordset, or clears them for a group. While the dialog is open, leaving a box tidies its
 * text, and the sound roll decides whether the audio tracks can be ticked. OK runs the entry
 * checks and lets the list window save; gbDetailOK then tells the outcome, and the dialog is
 * hidden rather than unloaded.
 */
#include "production/frmproddetail.h"

#include "devicelink/link_state.h"
#include "foundation/date_box.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "production/daily_rules.h"
#include "production/daily_settings.h"
#include "production/frmproduction.h"
#include "users/users.h"

#include <QScopeGuard>

namespace strovel {

namespace {
// These are positions in kBoxes and, at the same time, indexes of txtField and lblField, so
// reordering the table means changing them too.
constexpr int kSoundRoll = 3;
constexpr int kScene = 5;
constexpr int kTake = 6;
constexpr int kDate = 8;
const QString kTitle = QStringLiteral("Data Validation Error");
// Both modes are compared with the upper-cased result of DailyCaptureMode, so they have to stay in
// capitals.
const QString kInAndOut = QStringLiteral("DAILY ROLL IN & OUT");
const QString kIn = QStringLiteral("DAILY ROLL IN");

struct FieldBox {
    const char* label;
    const char* field;
    int maxLength;
    bool upper;
};
// By box index: its label, [Daily] field, length and whether it is upper-cased on leaving.
const std::array<FieldBox, 12> kBoxes{{{"Seq. #:", "Event Number", 10, true},
                                       {"Lab Roll:", "Lab Roll", 8, true},
                                       {"Camera Roll:", "Camera Roll", 8, true},
                                       {"Sound Roll:", "Sound Roll", 10, true},
                                       {"Daily Roll:", "Daily Roll", 8, true},
                                       {"Scene:", "Scene", 8, true},
                                       {"Take:", "Take", 4, true},
                                       {"Slate:", "Slate", 8, true},
                                       {"Date:", "Production Date", 20, false},
                                       {"Scene Description:", "Scene Description", 50, false},
                                       {"Comment:", "Comment", 80, false},
                                       {"Camera:", "Camera", 8, true}}};

// Blanks around the text and its case do not count: " mos " is taken as MOS.
bool IsMos(const QString& soundRoll) {
    return soundRoll.trimmed().toUpper() == QLatin1String("MOS");
}
} // namespace

frmProdDetail::frmProdDetail(frmProduction& list)
    : Form(QStringLiteral("frmProdDetail"), controls::FormKind::Dialog), list_(list) {
    for (int i = 0; i < int(kBoxes.size()); ++i) {
        lblField(i).SetCaption(QLatin1String(kBoxes[size_t(i)].label));
        txtField(i).SetMaxLength(kBoxes[size_t(i)].maxLength);
    }
    for (int i : {0, 1, 2, 3})
        txtField(i).SetAlignment(2);
    lblAction.SetCaption(QStringLiteral("Action:"));
    cmbAction.SetStyle(controls::vbComboDropdownList);
    // LoadDailyRecord uses the stored Action number as an index into this list, so the order of
    // kDailyActions gives existing records their meaning.
    for (const char* action : kDailyActions)
        cmbAction.AddItem(QLatin1String(action));
    fraAudio.SetCaption(QStringLiteral("Audio"));
    chkATrack.ForEach([](controls::CheckBox& box) { box.SetCaption(QStringLiteral("Track %1").arg(box.Index())); });
    fraCapture.SetCaption(QStringLiteral("Capture at Ink feet and frames"));
    lblIn.SetCaption(QStringLiteral("In:"));
    lblOut.SetCaption(QStringLiteral("Out:"));
    for (controls::MaskEdBox* box : {&medCaptureIn, &medCaptureOut}) {
        box->SetPromptChar(' ');
        // Four digits for feet and two for frames, with blanks as the prompt for places not yet
        // filled.
        box->SetMask(QStringLiteral("####+##"));
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(int(box->Text().size()));
        };
        box->LostFocus = [this, box] { SkipOnError([&] { NormaliseCapture(*box); }); };
    }
    btnGrabIn.SetCaption(QStringLiteral("Grab &In"));
    btnGrabOut.SetCaption(QStringLiteral("Grab &Out"));
    btnGrabIn.Click = [this] { SkipOnError([this] { medCaptureIn.SetText(LiveInkFeetFrames()); }); };
    btnGrabOut.Click = [this] { SkipOnError([this] { medCaptureOut.SetText(LiveInkFeetFrames()); }); };
    chkDone.SetCaption(QStringLiteral("Done"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);

    txtField.On(&controls::TextBox::GotFocus, [this](int i) { SkipOnError([&] { txtField_GotFocus(i); }); });
    txtField.On(&controls::TextBox::LostFocus, [this](int i) { SkipOnError([&] { txtField_LostFocus(i); }); });
    txtField.On(&controls::TextBox::Change, [this](int i) {
        // A new scene starts at take 1 and an empty scene has no take. Code that fills both boxes
        // therefore has to write Scene first and Take afterwards, or its take would be replaced.
        if (i == kScene)
            SkipOnError([this] { txtField(kTake).SetText(txtField(kScene).Text().trimmed().isEmpty() ? "" : "1"); });
    });
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] {
        gbDetailOK = false;
        Hide();
    };
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    PlaceControls();
}

// Each call of row places one line and moves top down by kRow. The 13 lines on the left take top
// from 120 to 120 + 13 * 390 = 5190, which is below the 4260 needed by the right side, so the
// buttons stand at 5310 and the form is 5790 high. Cancel ends at 8880, level with the right edge
// of the frames.
void frmProdDetail::PlaceControls() {
    // Left: each label beside its box, in the order of the record's fields. Right: the audio tracks,
    // the capture points, Done, and OK and Cancel.
    constexpr int kRow = 390, kLabelWidth = 1860, kBoxLeft = 2040, kRight = 5640, kFrameWidth = 3240;
    int top = 120;
    const auto row = [&](controls::Control& label, controls::Control& box, int width) {
        label.Move(120, top + 45, kLabelWidth, 240);
        box.Move(kBoxLeft, top, width, 315);
        top += kRow;
    };
    const auto field = [&](int i, int width) { row(lblField(i), txtField(i), width); };
    field(0, 1500);
    row(lblAction, cmbAction, 1500);
    for (int i : {2, 1, 4, kSoundRoll})
        field(i, 1500);
    for (int i : {kScene, kTake, 11, 7})
        field(i, 1500);
    for (int i : {kDate, 9, 10})
        field(i, kRight - 120 - kBoxLeft);
    fraAudio.Move(kRight, 60, kFrameWidth, 1500);
    // Track indexes start at 1, so track 1 stands at 300 and track 2 at 585 within the frame.
    chkATrack.ForEach([](controls::CheckBox& box) { box.Move(120, 300 + (box.Index() - 1) * 285, 1800, 255); });
    fraCapture.Move(kRight, 1680, kFrameWidth, 2040);
    lblIn.Move(120, 300, 600, 240);
    medCaptureIn.Move(120, 560, 1020, 315);
    btnGrabIn.Move(1200, 540, 960, 360);
    lblOut.Move(120, 1080, 600, 240);
    medCaptureOut.Move(120, 1340, 1020, 315);
    btnGrabOut.Move(1200, 1320, 960, 360);
    chkDone.Move(kRight + 120, 3840, 1500, 255);
    const int buttonsTop = std::max(top, 4260) + 120;
    btnOK.Move(kRight + kFrameWidth - 2280, buttonsTop, 1080, 360);
    btnCancel.Move(kRight + kFrameWidth - 1080, buttonsTop, 1080, 360);
    SetWidth(kRight + kFrameWidth + 120);
    SetHeight(buttonsTop + 360 + 120);
}

void frmProdDetail::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    try {
        // Adding is tested first and so wins even when several rows are selected.
        if (gbAddNew) {
            mode_ = Mode::Add;
            SetCaption(QStringLiteral("Add Daily Roll Record"));
            SetNewRecordDefaults();
        } else if (list_.tdgDaily.SelBookmarks().size() > 1) {
            mode_ = Mode::GroupEdit;
            SetCaption(QStringLiteral("Group Edit Daily Roll Records"));
            ClearDailyFields();
            // An event number and capture points belong to a single record, so a group edit leaves
            // these boxes, and Done, out of reach.
            for (controls::Control* c : std::initializer_list<controls::Control*>{
                     &txtField(0), &medCaptureIn, &medCaptureOut, &btnGrabIn, &btnGrabOut, &chkDone})
                c->SetEnabled(false);
        } else {
            mode_ = Mode::Edit;
            SetCaption(QStringLiteral("Edit Daily Roll Record"));
            LoadDailyRecord();
        }
        CenterForm(*this);
    } catch (const std::exception& e) {
        // The pointer is restored before the message appears, since the scope guard would do so
        // only after the operator has closed it.
        RestoreNormalPointer();
        ReportError(QStringLiteral("Unexpected error loading form."), QString(), QString(), QString(), e);
    }
}

// Ticks every track whose number occurs in digits: "13" ticks tracks 1 and 3. For a MOS roll the
// ticks are parked in the boxes' tags while the boxes themselves are cleared and disabled, so
// txtField_LostFocus can bring them back once the roll is no longer MOS.
void frmProdDetail::SetTracks(const QString& digits, const QString& soundRoll) {
    const bool mos = IsMos(soundRoll);
    chkATrack.ForEach([&](controls::CheckBox& box) {
        const int tick = digits.contains(QChar('0' + box.Index())) ? 1 : 0;
        if (mos) {
            box.SetTag(QString::number(tick));
            box.SetValue(0);
            box.SetEnabled(false);
        } else {
            box.SetValue(tick);
            box.SetEnabled(true);
        }
    });
}

void frmProdDetail::LoadDailyRecord() {
    dao::Recordset& rs = list_.Daily();
    auto field = [&rs](const char* name) { return rs[QLatin1String(name)]; };
    // Each field is read on its own, so one that fails does not keep the others from loading.
    // Going up by index also writes Scene (5) before Take (6), so the stored take replaces the one
    // set by the Scene change.
    for (int i = 0; i < int(kBoxes.size()); ++i)
        SkipOnError([&] {
            const QVariant v = field(kBoxes[size_t(i)].field);
            txtField(i).SetText(i == kDate ? DateToText(v) : NzString(v));
        });
    for (auto entry : {std::pair{&medCaptureIn, "Capture In Ink"}, {&medCaptureOut, "Capture Out Ink"}})
        SkipOnError([&] {
            const QVariant v = field(entry.second);
            // Without a stored point the box keeps its empty mask and is not turned into a zero
            // reading.
            if (v.isNull() || v.toString().isEmpty()) return;
            entry.first->SetText(ValidateInkFeetFrames(v.toString(), 0, DailyPerfsPerFoot(), DailyPerfsPerFrame()));
        });
    SkipOnError([&] { SetTracks(NzString(field("Audio Tracks")), txtField(kSoundRoll).Text()); });
    SkipOnError([&] { chkDone.SetValue(field("Done").toBool() ? 1 : 0); });
    SkipOnError([&] {
        const QVariant action = field("Action");
        if (!action.isNull()) cmbAction.SetListIndex(action.toInt());
    });
}

// Proposes a new record from the current one: event number and take are counted up, the other text
// fields and the tracks are carried over. Each step stands alone, so a missing or unreadable value
// leaves the rest of the defaults in place.
void frmProdDetail::SetNewRecordDefaults() {
    dao::Recordset& rs = list_.Daily();
    // IsOpen is tested first, so a closed recordset is not asked for its position or count.
    const bool empty = !rs.IsOpen() || (rs.Eof() && rs.Bof()) || rs.RecordCount() == 0;
    // A field of the current record; Null without one.
    auto field = [&](const char* name) {
        try {
            return (rs.Eof() || rs.Bof()) ? QVariant() : rs[QLatin1String(name)];
        } catch (const std::exception&) {
            return QVariant();
        }
    };
    SkipOnError([&] { cmbAction.SetListIndex(0); });
    SkipOnError([&] {
        // The 10 here and the 4 used for Take are the maximum lengths of those boxes in kBoxes. If
        // no next number results, counting starts at "1".
        const QString next = IncrementName(NzString(field("Event Number")), 10);
        txtField(0).SetText(next.isEmpty() ? QStringLiteral("1") : next);
    });
    for (int i : {1, 2, 3, 4, kScene})
        SkipOnError([&] { txtField(i).SetText(NzString(field(kBoxes[size_t(i)].field))); });
    // Follows the loop that writes Scene, because a Scene change resets Take.
    SkipOnError([&] { txtField(kTake).SetText(IncrementName(NzString(field("Take")), 4)); });
    for (int i : {7, kDate, 9, 10, 11})
        SkipOnError([&] {
            const QVariant v = field(kBoxes[size_t(i)].field);
            txtField(i).SetText(i == kDate ? DateToText(v) : NzString(v));
        });
    SkipOnError([&] { SetTracks(NzString(field("Audio Tracks")), txtField(kSoundRoll).Text()); });
    SkipOnError([&] {
        const QString zero = QStringLiteral("0000+00");
        // Without the start event both points are zero. For the first record, or in the In mode,
        // the live reading becomes the In point. Otherwise the live reading closes the new event,
        // which begins where the current record ended: with a stored Out of 0120+08 and a live
        // reading of 0155+03, the new record runs from 0120+08 to 0155+03.
        if (!DailyStartEventTicked()) {
            medCaptureIn.SetText(zero);
            medCaptureOut.SetText(zero);
        } else if (empty || DailyCaptureMode(giCurrentDevice).toUpper() == kIn) {
            medCaptureOut.SetText(zero);
            medCaptureIn.SetText(LiveInkFeetFrames());
        } else {
            medCaptureOut.SetText(LiveInkFeetFrames());
            medCaptureIn.SetText(NzString(field("Capture Out Ink")));
        }
    });
}

void frmProdDetail::ClearDailyFields() {
    cmbAction.SetListIndex(-1);
    // Starts at 1 because box 0, the event number, is disabled in a group edit and is not cleared
    // here.
    for (int i = 1; i < int(kBoxes.size()); ++i)
        txtField(i).SetText(QString());
    chkATrack.ForEach([](controls::CheckBox& box) { box.SetValue(0); });
}

// Puts the focus where typing is expected: on Scene without the start event, otherwise on the
// capture box that SetNewRecordDefaults fills with the live reading. The conditions here and there
// have to stay in step.
void frmProdDetail::Form_Activate() {
    SkipOnError([this] {
        if (!DailyStartEventTicked()) {
            txtField(kScene).SetFocus();
            return;
        }
        dao::Recordset& rs = list_.Daily();
        const bool empty = rs.Eof() && rs.Bof();
        if (empty || DailyCaptureMode(giCurrentDevice).toUpper() == kIn)
            medCaptureIn.SetFocus();
        else
            medCaptureOut.SetFocus();
    });
}

void frmProdDetail::txtField_GotFocus(int index) {
    SelectAllText(txtField(index));
    // Remembers the ticks before the roll is edited. If the box already says MOS the tracks are
    // cleared, and saving them now would overwrite the ticks parked earlier.
    if (index == kSoundRoll && !IsMos(txtField(index).Text()))
        chkATrack.ForEach([](controls::CheckBox& box) { box.SetTag(box.Value() == 1 ? "1" : "0"); });
}

// Changing a roll to MOS clears and locks the tracks; changing it back restores them from the
// tags. With tracks 1 and 2 ticked, typing MOS and later "12" ends with 1 and 2 ticked again.
void frmProdDetail::txtField_LostFocus(int index) {
    if (index == kSoundRoll) {
        const bool mos = IsMos(txtField(index).Text());
        chkATrack.ForEach([mos](controls::CheckBox& box) {
            if (mos) {
                box.SetValue(0);
                box.SetEnabled(false);
            } else {
                box.SetEnabled(true);
                box.SetValue(box.Tag() == QLatin1String("1") ? 1 : 0);
            }
        });
    }
    if (kBoxes[size_t(index)].upper) txtField(index).SetText(txtField(index).Text().toUpper());
}

void frmProdDetail::NormaliseCapture(controls::MaskEdBox& box) {
    box.SetText(ValidateInkFeetFrames(box.Text(), 0, DailyPerfsPerFoot(), DailyPerfsPerFrame()));
}

// Returns false when the dialog should stay open for a correction. It may also change the entry:
// capture points are normalised, and audio tracks are unticked if the operator agrees.
bool frmProdDetail::CheckEntry() {
    if (!DateBoxTaken(txtField(kDate))) return false;
    // A box that still holds kNoPoint is left alone, so an absent point is not rewritten as a
    // reading.
    for (controls::MaskEdBox* box : {&medCaptureIn, &medCaptureOut})
        if (box->Text() != QLatin1String(kNoPoint)) NormaliseCapture(*box);
    // This compares text, character by character, so it follows the footage only while both points
    // are padded to the same width: "0099+10" sorts before "0100+00". Equal points pass.
    if (DailyCaptureMode(giCurrentDevice).toUpper() == kInAndOut && medCaptureIn.Text() > medCaptureOut.Text()) {
        MsgDialog(QStringLiteral("Out point must be greater than or equal to In point."), vbExclamation, kTitle);
        SkipOnError([this] { medCaptureOut.SetFocus(); });
        return false;
    }
    const QString sound = txtField(kSoundRoll).Text().trimmed();
    bool anyTrack = false;
    chkATrack.ForEach([&](controls::CheckBox& box) { anyTrack = anyTrack || box.Value() == 1; });
    // Yes stops the save and goes to the first track; No accepts the roll without tracks.
    if (!sound.isEmpty() && sound != QLatin1String("MOS") && !anyTrack &&
        MsgDialog(QStringLiteral("You have entered a sound roll but have not enabled any audio tracks\r\n"
                                 "Do you wish to enable some audio tracks now?"),
                  vbYesNo + vbExclamation + vbDefaultButton2, kTitle) == vbYes) {
        SkipOnError([this] { chkATrack(1).SetFocus(); });
        return false;
    }
    // Here Yes unticks the tracks and the save goes on, while No keeps them as they are.
    if (sound.isEmpty() && anyTrack &&
        MsgDialog(QStringLiteral("You have not entered a sound roll but have checked audio tracks\r\n"
                                 " Do you wish to uncheck audio tracks now?"),
                  vbYesNo + vbExclamation + vbDefaultButton2, kTitle) == vbYes)
        chkATrack.ForEach([](controls::CheckBox& box) { box.SetValue(0); });
    return true;
}

void frmProdDetail::btnOK_Click() {
    try {
        if (!CheckEntry()) return;
        bool add = gbAddNew;
        // A failed save was reported by SaveDaily; the dialog stays open with what was typed.
        if (!list_.SaveDaily(add)) return;
        // Set only after the save has succeeded. Unlike a failed save, an exception reports the
        // error, sets this to false and hides the dialog.
        gbDetailOK = true;
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving."), QString(), QString(), QString(), e);
        gbDetailOK = false;
        Hide();
    }
}

} // namespace strovel
