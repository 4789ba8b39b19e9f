#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

namespace strovel {

// Yesterday's date in the system's short-date form: what an empty or invalid production date becomes.
QString YesterdayShortDate();

// The production window "Production" (frmProdSingle): the fields of the next takes, which capture,
// the remote link and the unit's metadata packets read and fill. Every change of a field is
// normalised and sent to the unit's character window that shows it; the fields are kept in the
// open project's single [Daily] row (the Comment excepted).
class ProductionMetaData : public controls::Form {
public:
    ProductionMetaData();

    // Field indexes of txtField.
    static constexpr int kLabRoll = 1, kCameraRoll = 2, kSoundRoll = 3, kDailyRoll = 4, kScene = 5, kTake = 6,
                         kSlate = 7, kDate = 8, kDescription = 9, kComment = 10, kCamera = 11;

    controls::ControlArray<controls::Label> lblField{*this, "lblField", {1, 2, 3, 4}};
    controls::Frame fraProduction{*this, "fraProduction"};
    controls::ControlArray<controls::Label> lblProduction{
        *this, "lblProduction", {5, 6, 7, 8, 9, 11}, &fraProduction};
    controls::Frame fraAudio{*this, "fraAudio"};
    controls::Label lblComment{*this, "lblComment"};
    // 1 Lab Roll, 2 Camera Roll, 3 Sound Roll, 4 Daily Roll, 5 Scene, 6 Take, 7 Slate, 8 Date,
    // 9 Scene Description, 10 Comment, 11 Camera; 5 to 9 and 11 stand in the frame "Production".
    controls::ControlArray<controls::TextBox> txtField{
        *this, "txtField", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, [this](int index) -> controls::Control* {
            return index >= kScene && index != kComment ? &fraProduction : nullptr;
        }};
    controls::ControlArray<controls::CheckBox> chkATrack{*this, "chkATrack", {1, 2, 3, 4}, &fraAudio};

    // Set just before a value from the unit is written into a box, so that the box's change
    // handling does not send it back to the unit; the handling clears it.
    std::array<bool, 12> FromUnit{};
    // The unit's last event tag, eight hexadecimal digits ("" until a metadata packet came).
    QString LastEventTag;
    // The remote link's sync mark.
    QString sSyncMark;

    // The field processing: normalises the box's text and sends it to the unit.
    void ProcessProductionField(int index);
    // Sends every field to the unit when the current device captures events (also called by the
    // configuration download).
    void Form_Activate();

    // The project's [Daily] row into the boxes, and back; SaveProduction reports a failure and
    // returns false, leaving the row as it was.
    void LoadProduction();
    bool SaveProduction();
    // Empties every box and mark without processing, as a newly created window.
    void ClearFields();
    // The date an event captured now stores: the last date the Date box took (typed, loaded, or put in for a text it
    // refused), so that a date still being typed is not read cut short; yesterday's, put into the box, before the
    // box took any.
    QDateTime EventDate();

private:
    void Form_Load();
    bool Form_QueryUnload(int unloadMode);
    void Form_Unload();
    void FieldChange(int index);
    void FieldGotFocus(int index);
    void FieldKeyPress(int index, int16_t& keyAscii);
    // The Date box's rule; the text it leaves in the box. True when it refused the typed text with its message.
    bool ApplyDateRule();
    // The Date box's rule as leaving the box runs it, for the window's close: false when the date was refused with
    // its message, the box keeping the text typed.
    bool DateTakenOnClose();
    // The date SaveProduction stores: the Date box's text read as leaving the box reads it, else the date it took
    // last (Null before it took one).
    QVariant DateToStore() const;
    // Shows in the Date box's colour and tip that the text typed was refused (the refusal's message), or clears that
    // with an empty text.
    void MarkRefusedDate(const QString& refusal);
    // The Sound Roll's "MOS" rule on the track boxes.
    void ApplyMosRule();
    // Sends one field's character window(s).
    void SendField(int index);
    // The Take as window 10 shows it (with the camera letter when so configured).
    QString TakeWithCamera() const;

    // The remembered states of the track boxes while the Sound Roll says "MOS" ("1", "0" or "").
    std::array<QString, 5> trackState_{};
    // The last date the Date box took; invalid before it took one.
    QDate takenDate_;
    // The Date box's colour while it shows yesterday's date in place of a text refused during capture.
    static constexpr controls::OleColor kRefusedDateColour = 0xC0C0FF;
    // The date put into the Date box in place of a text refused during capture, until its text changes.
    QString standIn_;
    // Set while the boxes are emptied without their processing.
    bool clearing_ = false;
    // Set while a box's focus-loss processing runs (the focus is leaving it).
    bool leaving_ = false;
    // Set while the window's close checks the date.
    bool closing_ = false;
    // Set once the fields were saved during a close by the user.
    bool saved_ = false;
    dao::Recordset dbProduction;
};

// The production window, created on first use.
ProductionMetaData& frmProdSingle();

// Installs the production window into the shell (Ctrl+P while no daily roll is open, the desktop)
// and the configuration download's activation.
void InstallProductionWindow();

// The remote variables the window registers while it is open, 0x2102 to 0x2108.
inline constexpr int giREMOTE_SYNC_MARK = 0x2102;
inline constexpr int giREMOTE_SLATE = 0x2108;

} // namespace strovel
