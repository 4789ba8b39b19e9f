#include "production/prod_metadata.h"

#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "events/event_steps.h"
#include "foundation/date_box.h"
#include "foundation/dblookup.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "platform/vb_date.h"
#include "production/daily_settings.h"
#include "production/unit_target.h"

#include <QDate>

namespace strovel {

namespace {

using controls::Control;

// Places a control by pixels at 96 dpi (15 twips each), the unit the layout below is drawn in.
void Place(Control& c, int x, int y, int w, int h) {
    c.Move(x * 15, y * 15, w * 15, h * 15);
}

bool IsMos(const QString& text) {
    return text.trimmed().toUpper() == QLatin1String("MOS");
}

// The character window of each field (index 1 to 8): 0 where the field has none of its own.
constexpr int kWindowOf[] = {0, 8, 6, 7, 17, 9, 10, 11, 13};
constexpr int kTextWindow = 23;
constexpr int kTakeWindow = 10;

} // namespace

QString YesterdayShortDate() {
    return vb::Format(QDate::currentDate().addDays(-1), QStringLiteral("Short Date"));
}

ProductionMetaData::ProductionMetaData() : Form(QStringLiteral("frmProdSingle"), controls::FormKind::MdiChild) {
    SetCaption(QStringLiteral("Production"));
    static const int lengths[] = {0, 8, 8, 8, 8, 8, 4, 8, 20, 50, 80, 1};
    for (int i = 1; i <= 11; ++i)
        txtField(i).SetMaxLength(lengths[i]);

    // The four rolls across the top.
    static const char* const rollCaptions[] = {"", "Lab Roll:", "Camera Roll:", "Sound Roll:", "Daily Roll:"};
    static const int rollLabelX[] = {0, 4, 144, 304, 458}, rollLabelW[] = {0, 62, 82, 76, 72};
    for (int i = 1; i <= 4; ++i) {
        lblField(i).SetCaption(QLatin1String(rollCaptions[i]));
        Place(lblField(i), rollLabelX[i], 9, rollLabelW[i], 17);
        Place(txtField(i), rollLabelX[i] + rollLabelW[i], 6, 72, 21);
    }
    // Scene, Take, Camera, Slate and Date on one line of the frame, the description under them.
    fraProduction.SetCaption(QStringLiteral("Production"));
    Place(fraProduction, 4, 30, 484, 84);
    struct Cell {
        int index;
        const char* caption;
        int x, labelWidth, boxWidth;
    };
    static const Cell cells[] = {{kScene, "Scene:", 6, 44, 58},     {kTake, "Take:", 112, 36, 38},
                                 {kCamera, "Camera:", 190, 52, 22}, {kSlate, "Slate:", 268, 38, 58},
                                 {kDate, "Date:", 368, 34, 76},     {kDescription, "Descript:", 6, 60, 412}};
    for (const Cell& c : cells) {
        const int y = c.index == kDescription ? 52 : 22;
        lblProduction(c.index).SetCaption(QLatin1String(c.caption));
        Place(lblProduction(c.index), c.x, y + 3, c.labelWidth, 17);
        Place(txtField(c.index), c.x + c.labelWidth, y, c.boxWidth, 21);
    }
    fraAudio.SetCaption(QStringLiteral("Audio"));
    Place(fraAudio, 492, 30, 150, 84);
    for (int i = 1; i <= 4; ++i) {
        chkATrack(i).SetCaption(QStringLiteral("Track %1").arg(i));
        Place(chkATrack(i), i % 2 ? 4 : 76, i <= 2 ? 22 : 52, 70, 22);
    }
    lblComment.SetCaption(QStringLiteral("Comment:"));
    Place(lblComment, 4, 123, 68, 17);
    Place(txtField(kComment), 72, 120, 566, 21);

    txtField.On(&controls::TextBox::Change, [this](int index) { FieldChange(index); });
    txtField.On(&controls::TextBox::GotFocus, [this](int index) { FieldGotFocus(index); });
    txtField.On(&controls::TextBox::LostFocus, [this](int index) {
        // The focus has left the box: its date is checked whatever its length.
        leaving_ = true;
        ProcessProductionField(index);
        leaving_ = false;
    });
    txtField.On(&controls::TextBox::KeyPress, [this](int index, int16_t& key) { FieldKeyPress(index, key); });
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    QueryUnload = [this](bool& cancel, int mode) { cancel = !Form_QueryUnload(mode); };
    Unload = [this](bool&) { Form_Unload(); };
}

void ProductionMetaData::FieldChange(int index) {
    if (clearing_) return;
    if (index == kDate && txtField(kDate).Text() != standIn_) standIn_.clear();
    if (index == kScene) {
        // A new scene starts at take 1; no scene, no take.
        if (txtField(kScene).Text().trimmed().isEmpty())
            txtField(kTake).SetText(QString());
        else if (!txtField(kTake).Text().isEmpty())
            txtField(kTake).SetText(QStringLiteral("1"));
    }
    ProcessProductionField(index);
}

void ProductionMetaData::ProcessProductionField(int index) {
    if (clearing_ || !txtField.Exists(index)) return;
    controls::TextBox& box = txtField(index);
    const int selStart = box.SelStart();
    const int selLength = box.SelLength();
    const QString before = box.Text();
    bool refused = false;
    SkipOnError([&] {
        // A value from the unit or a remote peer may be longer than its box and its [Daily] column.
        if (box.MaxLength() > 0 && box.Text().size() > box.MaxLength()) box.SetText(box.Text().left(box.MaxLength()));
        switch (index) {
        case kSoundRoll:
            box.SetText(box.Text().toUpper());
            ApplyMosRule();
            break;
        case kDate:
            refused = ApplyDateRule();
            break;
        case kDescription:
        case kComment:
            break;
        default:
            box.SetText(box.Text().toUpper());
            break;
        }
    });
    // A rewritten text ran this processing again from its change, which sent the new text (or,
    // for a value from the unit, did not); this run sends nothing more.
    const bool handledInside = box.Text() != before;
    if (!FromUnit[size_t(index)] && !handledInside) {
        if (!CaptureDeviceCurrent(QStringLiteral("Production Character windows can be updated"))) return;
        SendField(index);
    }
    // A refused text is replaced with its whole text selected, as the box selects it on gaining the focus, so that
    // what is typed next replaces it; otherwise the caret stays where the operator was typing.
    if (refused) {
        SelectAllText(box);
    } else {
        SkipOnError([&] {
            box.SetSelStart(std::min(selStart, int(box.Text().size())));
            box.SetSelLength(selLength);
        });
    }
    FromUnit[size_t(index)] = false;
}

void ProductionMetaData::SendField(int index) {
    const int slot = giCurrentDevice;
    auto send = [](int window, QString text) { SkipOnError([&] { SetCharWindowText(int16_t(window), text); }); };
    switch (index) {
    case kScene:
        send(kWindowOf[kScene], txtField(kScene).Text());
        send(kTakeWindow, TakeWithCamera());
        break;
    case kTake:
        send(kTakeWindow, TakeWithCamera());
        break;
    case kDescription:
        if (!DailyFieldOn(slot)) send(kTextWindow, txtField(kDescription).Text().left(40).toUpper());
        break;
    case kComment:
        if (DailyFieldOn(slot)) send(kTextWindow, txtField(kComment).Text().left(40).toUpper());
        break;
    case kCamera:
        if (DailyCaptureCamera(slot)) send(kTakeWindow, TakeWithCamera());
        break;
    default:
        send(kWindowOf[index], txtField(index).Text());
        break;
    }
}

QString ProductionMetaData::TakeWithCamera() const {
    QString take = txtField(kTake).Text();
    if (DailyCaptureCamera(giCurrentDevice)) take += txtField(kCamera).Text();
    return take;
}

void ProductionMetaData::ApplyMosRule() {
    const bool mos = txtField(kSoundRoll).Text() == QLatin1String("MOS");
    for (int t = 1; t <= 4; ++t) {
        SkipOnError([&] {
            controls::CheckBox& track = chkATrack(t);
            if (mos) {
                track.SetValue(controls::vbUnchecked);
                track.SetEnabled(false);
            } else {
                track.SetEnabled(true);
                track.SetValue(trackState_[size_t(t)] == QLatin1String("1") ? controls::vbChecked
                                                                             : controls::vbUnchecked);
            }
        });
    }
}

bool ProductionMetaData::ApplyDateRule() {
    controls::TextBox& box = txtField(kDate);
    const QString typed = box.Text().trimmed();
    // While it is typed, a date is read only once it is whole: a shorter one waits for the box to be left.
    const bool typing = ActiveControl() == &box && !leaving_ && !closing_;
    if (typing && !vb::DateTypedWhole(typed)) return false;
    bool refused = false;
    QString text = box.Text();
    if (typed.isEmpty()) {
        text = YesterdayShortDate();
        if (standIn_.isEmpty()) MarkRefusedDate(QString());
    } else {
        QString result;
        if (ParseDateEntry(text, result)) {
            if (!result.isEmpty()) text = result;
            // A date taken ends a refusal's mark; the date put in place of the refused text keeps it.
            if (standIn_.isEmpty()) MarkRefusedDate(QString());
        } else if (CaptureModeOn() && !closing_) {
            // Capture goes on without a message box: the box says it, in its colour and tip, until a date is taken.
            MarkRefusedDate(NotADateMessage(box.Text()));
            text = standIn_ = YesterdayShortDate();
        } else {
            MsgDialog(NotADateMessage(box.Text()), vbExclamation, QStringLiteral("Data Validation Error"));
            SkipOnError([&] { box.SetFocus(); });
            // The window's close keeps it open with the text typed, selected to be typed over.
            if (closing_) {
                SelectAllText(box);
                return true;
            }
            refused = true;
            text = YesterdayShortDate();
        }
    }
    const QDateTime when = vb::RecogniseDate(text);
    if (when.isValid()) takenDate_ = when.date();
    box.SetText(when.isValid() ? vb::Format(when.date(), QStringLiteral("Short Date")) : text);
    return refused;
}

QVariant ProductionMetaData::DateToStore() const {
    // The text as leaving the box reads it (a window unloaded while its date is typed); a text that is no date keeps
    // the date the box took last.
    const QString text = txtField(kDate).Text();
    QString result;
    if (ParseDateEntry(text, result)) return TextToDateOrNull(result.isEmpty() ? text : result);
    return takenDate_.isValid() ? QVariant(QDateTime(takenDate_, QTime(0, 0))) : QVariant();
}

void ProductionMetaData::MarkRefusedDate(const QString& refusal) {
    controls::TextBox& box = txtField(kDate);
    SkipOnError([&] {
        box.SetBackColor(refusal.isEmpty() ? controls::vbWindowBackground : kRefusedDateColour);
        box.SetToolTipText(refusal);
    });
}

QDateTime ProductionMetaData::EventDate() {
    if (!takenDate_.isValid()) {
        // The box has taken no date yet: yesterday's, as for an empty box, put where the operator sees it.
        txtField(kDate).SetText(YesterdayShortDate());
        takenDate_ = vb::RecogniseDate(txtField(kDate).Text()).date();
    }
    return QDateTime(takenDate_, QTime(0, 0));
}

bool ProductionMetaData::DateTakenOnClose() {
    closing_ = true;
    bool refused = false;
    SkipOnError([&] { refused = ApplyDateRule(); });
    closing_ = false;
    return !refused;
}

void ProductionMetaData::FieldGotFocus(int index) {
    SelectAllText(txtField(index));
    if (index == kSoundRoll && !IsMos(txtField(kSoundRoll).Text()))
        for (int t = 1; t <= 4; ++t)
            trackState_[size_t(t)] = chkATrack(t).Value() == controls::vbChecked ? QStringLiteral("1")
                                                                                  : QStringLiteral("0");
}

void ProductionMetaData::FieldKeyPress(int index, int16_t& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    ProcessProductionField(index);
    SelectAllText(txtField(index));
}

void ProductionMetaData::Form_Activate() {
    if (!IsCaptureDevice(giCurrentDevice)) return;
    auto send = [](int window, QString text) { SkipOnError([&] { SetCharWindowText(int16_t(window), text); }); };
    for (const auto& [window, index] : {std::pair{9, kScene}, {kTakeWindow, kTake}, {6, kCameraRoll}, {7, kSoundRoll},
                                        {8, kLabRoll}, {11, kSlate}, {13, kDate}, {17, kDailyRoll}})
        send(window, txtField(index).Text());
    const int text = DailyFieldOn(giCurrentDevice) ? kComment : kDescription;
    send(kTextWindow, txtField(text).Text().left(40).toUpper());
}

void ProductionMetaData::ClearFields() {
    clearing_ = true;
    for (int i = 1; i <= 11; ++i)
        txtField(i).SetText(QString());
    for (int t = 1; t <= 4; ++t) {
        chkATrack(t).SetValue(controls::vbUnchecked);
        chkATrack(t).SetEnabled(true);
    }
    clearing_ = false;
    takenDate_ = QDate();
    standIn_.clear();
    MarkRefusedDate(QString());
    trackState_.fill(QString());
    FromUnit.fill(false);
    LastEventTag.clear();
    sSyncMark.clear();
}

ProductionMetaData& frmProdSingle() {
    static ProductionMetaData record;
    return record;
}

} // namespace strovel
