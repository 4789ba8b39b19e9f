/*
 * Learns a KeyKode head offset by comparing what the Encoder reads with a reference frame the
 * operator enters. LoadWindow fills the perf list and sends the row's setup, StartLearning presets
 * the counter and starts the timer, Poll records each reading, and LearnedOffset computes from the
 * last one. The labels are part of the state: Poll and LearnedOffset read numbers back from
 * lblKKPerf and lblTargetPerf, so a change to how these captions are written also changes the
 * calculation.
 */
#include "headoffset/frmhowizard.h"

#include "database/dbfiles.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/textutil.h"
#include "foundation/validation.h"
#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "headoffset/head_offset_stats.h"
#include "headoffset/offset_table_rules.h"
#include "platform/controls/view.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel::headoffset {

using namespace controls;
using vb::Val;

namespace {

WizardWindow::Shape KeyKodeShape() {
    WizardWindow::Shape s;
    s.formName = QStringLiteral("frmHOWizard");
    // StartLearning cuts the text by position, four characters from the left and two from the
    // right, so 1234+05 gives feet 1234 and frame 5. A different mask needs different cuts there.
    s.frameMask = QStringLiteral("####+##");
    s.frameCaption = QStringLiteral("Frame number:");
    s.errorLabel = QStringLiteral("lblKKError");
    s.perfLabel = QStringLiteral("lblKKPerf");
    s.errorCaption = QStringLiteral("KeyKode/Bi-phase Error:");
    s.perfCaption = QStringLiteral("KeyKode Perf Offset:");
    s.minimum = 250;
    s.maximum = 7000;
    s.cancelResult = kKeyKodeCancel;
    return s;
}

// The target perf offset of a gauge and perf, "0" when [Perf Offset] has no row for them.
QString TargetPerfOffset(const QString& gauge, int perf) {
    dao::Recordset rs = gdbSystem.OpenRecordset(
        QStringLiteral("SELECT [Target Perf Offset] FROM [Perf Offset] WHERE [Film Gauge] = ? AND [Perf] = ?"),
        dao::dbOpenSnapshot, dao::dbReadOnly, {gauge, perf});
    // The end test must come first, as there is no row to read a field from at the end. A row
    // whose target is null counts the same as no row.
    if (rs.Eof() || rs["Target Perf Offset"].isNull()) return QStringLiteral("0");
    return rs["Target Perf Offset"].toString();
}

// A marker is a code and not a distance, and it counts with either sign: for marker 126, both 126
// and -126 match.
bool IsMarker(int error, int marker) {
    return error == marker || error == -marker;
}

} // namespace

frmHOWizard::frmHOWizard(const HeadOffsetRow& row) : WizardWindow(KeyKodeShape(), row) {
    SetCaption(QStringLiteral("KeyKode Head Offset Learning"));
    cmbPerf.SetTabPage(kStep3);
    cmbPerf.SetStyle(vbComboDropdownList);
    cmbPerf.Move(4560, 1560, 900, 330);
    lblTargetPerf.Move(3000, 2040, 1600, 255);
    lblTargetPerf.SetCaption(QStringLiteral("0"));
    Label1(0).SetCaption(QStringLiteral(
        "Before you attempt to calibrate the KeyKode Head offsets, make sure that you have verified that your system "
        "is set up correctly for Bi-Phase only operation.  To do this use the Bi-Phase Test mode on the "
        "configuration screen, and follow the procedure outlined in the Help File topic \"Verifying the Accuracy of "
        "your Bi-Phase based Film and Time Code Numbers\"."));
    Label1(15).SetCaption(QStringLiteral("Make sure that the Telecine is stopped."));
    Label1(1).SetCaption(QStringLiteral(
        "On a piece of barcoded film select a reference frame that is located beside one of the barcodes.  Make sure "
        "you choose a barcode that is at the beginning of a foot.  The human readable numbers beside the mid-foot "
        "barcodes are smaller and have a perf offset at the end (e.g. 5677+32).  On 16mm, the reference frames occur "
        "every half foot."));
    Label1(9).SetCaption(QStringLiteral("A barcode that is at the beginning of a foot is shown below:"));
    Label1(2).SetCaption(QStringLiteral("Thread this film onto the telecine, and place the reference frame in the "
                                        "gate.  Make sure that the reference frame is properly framed in the gate."));
    Label1(3).SetCaption(QStringLiteral(
        "Enter the reference frame number.  If you have chosen a reference frame at the beginning of the foot, the "
        "frame number will be 00.  Select the perf orientation that corresponds to what you observed on the "
        "reference frame."));
    Label1(14).SetCaption(QStringLiteral("Perf:"));
    Label1(5).SetCaption(QStringLiteral(
        "Put the telecine into Play mode.  When the telecine achieves stable lock speed and the Film Footage Encoder "
        "is receiving KeyKode numbers from the reader the KeyKode/Bi-phase Error and KeyKode Perf Offset numbers will "
        "update."));
    Label1(4).SetCaption(QStringLiteral(
        "Once the telecine is in Play mode, click the Learn button to learn the head offset.  Tessan Strovel "
        "automatically learns the head offset value and sends it to the Film Footage Encoder hardware.  The "
        "KeyKode/Bi-phase Error will be updated when the next barcode is read.  Normally it should be 0.  If the "
        "original value of the error was large it may be necessary to repeat this step."));
    Label1(6).SetCaption(QStringLiteral("The KeyKode Perf Offset should be approximately the same as the Target Perf "
                                        "Offset shown.  It is normal for it to vary by up to +/- 2 counts."));
    Label1(7).SetCaption(QStringLiteral(
        "Click the up or down arrow buttons to manually adjust the Head Offset until the KeyKode/Biphase Error is 0 "
        "and the KeyKode Perf Offset is in the proper range."));
    Label1(8).SetCaption(QStringLiteral(
        "When you have completed the KeyKode head offset learning procedure for each film gauge and film speed, you "
        "will need to verify the frame accuracy of the KeyKode numbers.  Use the KeyKode Accuracy Test mode on the "
        "configuration screen, select the appropriate film gauge and rate from the film tab and follow the procedure "
        "outlined in the Help film topic \"Verifying the accuracy of the KeyKode numbering\"."));
    Label1(16).SetCaption(QStringLiteral("Target Perf Offset:"));

    // The perf choice moves Step 3's strip; nothing is sent.
    cmbPerf.Click = [this] {
        const PictureChoice choice = KeyKodeWizardPicture(row_.filmGauge, cmbPerf.ListIndex());
        // Without a strip for this gauge there is no position to apply, so the image stays where
        // it is.
        if (choice.strip != BarcodeStrip::None) imgBarcode(kStep3).SetLeft(PixelsToTwipsX(choice.stripLeft));
    };
    // A refused reference is corrected in the box; the Next that left it stays on Step 3 so that the
    // operator sees the corrected text before it is preset.
    medFrameNumber.LostFocus = [this] {
        RunSteps({[this] {
            // Needs the perf counts that LoadWindow looked up for the gauge, and the perf now
            // chosen in the list.
            const CodeCheck check = CheckFeetFrames(medFrameNumber.Text(), static_cast<int16_t>(Val(cmbPerf.Text())),
                                                    miPerfsPerKey, miPerfsPerFrame);
            // Set anew each time the box is left. A refused number gives true and keeps Step 3
            // open; once the corrected text passes on the next leaving, the flag clears and
            // ReferenceAccepted lets the operator go on.
            referenceRefused_ = !check.message.isEmpty();
            medFrameNumber.SetText(ApplyCodeCheck(check));
        }});
    };
}

void frmHOWizard::LoadWindow() {
    // Taken once, so that the box and the setup command below work from the same text.
    const QString offset = OffsetText(row_.keyKodeOffset);
    RunSteps({[this] { SetCaption(CalibrationWindowCaption(Caption(), row_)); },
              [this] { medFrameNumber.SetText(QStringLiteral("0000+00")); },
              [this] {
                  miKKError = 126;
                  lblKKError.SetCaption(QStringLiteral("?"));
                  lblKKPerf.SetCaption(QStringLiteral("?"));
              },
              [this] {
                  // Emptied first so that the list holds one set of perfs only. A gauge with 4
                  // perfs per frame gives the entries 1 to 4, with list index 0 standing for perf
                  // 1.
                  cmbPerf.Clear();
                  const QString gauge = QStringLiteral("Film Gauge"), id = QStringLiteral("Film Gauge ID");
                  miPerfsPerFrame = LookupByte(gdbSystem, gauge, id, QStringLiteral("Perf / Frame"), row_.filmGauge);
                  miPerfsPerKey = LookupByte(gdbSystem, gauge, id, QStringLiteral("Perf / Key"), row_.filmGauge);
                  for (int perf = 1; perf <= miPerfsPerFrame; ++perf)
                      cmbPerf.AddItem(QString::number(perf));
                  // A count of 0 perfs per frame leaves the list empty, and then there is no entry
                  // to select.
                  if (cmbPerf.ListCount() > 0) cmbPerf.SetListIndex(0);
              },
              [this] { ShowFilmPictures(true); },
              [this, offset] {
                  // The box's rule sends the stored offset; the sequence's closing command sends it again.
                  SendCalibrationSetup(CalibrationSender::KeyKodeLearn,
                                       SetupOfRow(row_.filmGauge, row_.filmRate, Val(offset), FilmTCKind::ARRI),
                                       [this, offset] { txtHeadOffset.SetText(offset); });
              }});
}

PictureChoice frmHOWizard::PictureFor(int page) const {
    // Only the picture of Step 3 depends on the perf; the other pages pass -1 for none. On Step 3
    // a list without a selection is treated as if its first perf were chosen.
    return KeyKodeWizardPicture(row_.filmGauge, page == kStep3 ? std::max(0, cmbPerf.ListIndex()) : -1);
}

void frmHOWizard::ShowFilmPictures(bool show) {
    WizardWindow::ShowFilmPictures(show);
    // The caption belongs to the Step 2 picture and copies its visibility, so the base must have
    // shown or hidden that picture before this line runs.
    Label1(9).SetVisible(imgFilm(kStep2).Visible());
}

void frmHOWizard::StartLearning() {
    // Next stays off until Poll finds a reading close enough to the target.
    btnNext.SetEnabled(false);
    lblTelecineStatus.SetCaption(QStringLiteral("No status"));
    // The steps below capture these locals by reference, so they have to run before this method
    // returns.
    const QString frame = medFrameNumber.Text();
    const int perf = static_cast<int>(vb::RoundHalfEven(Val(cmbPerf.Text())));
    const int frames = static_cast<int>(Val(frame.right(2)));
    const int feet = static_cast<int>(Val(frame.left(4)));
    // The order counts: the counter is preset before it is polled, and the target perf offset is
    // in its label before Poll compares against it. Polling here gives a first result at once,
    // without waiting for the timer.
    RunSteps({[&] {
                  PresetKeyKodeNumber(frmMDI().lblKeyKode(0).Caption(), frame.left(4),
                                      KeyKodeReferenceFrames(row_.filmGauge, frames, perf));
              },
              [&] {
                  lblTargetPerf.SetCaption(
                      TargetPerfOffset(row_.filmGauge, KeyKodeTargetPerf(row_.filmGauge, feet, perf)));
              },
              [this] { Poll(); }});
    Timer1.SetEnabled(true);
}

void frmHOWizard::Poll() {
    const QByteArray reply = SenseHeadOffsetStats(false);
    if (reply.isEmpty()) {
        // Drops the last error, so that a reading from before the silence is not kept as the
        // current one.
        miKKError = 126;
        ShowNoReply();
        return;
    }
    const HeadOffsetReading reading = ReadHeadOffsetStats(reply, StatsReader::KeyKodeWizard, row_.filmGauge,
                                                          gbVideo1080p24);
    // A reply that fails the reader's checks leaves the display and miKKError as they were, unlike
    // a missing reply, which resets them.
    if (!reading.valid) return;
    // Back to "no reading" before the reply is evaluated. If the telecine state arrives without a
    // reading, the method returns further down with the error of the previous poll already gone.
    miKKError = 126;
    lblKKError.SetCaption(QString());
    lblKKPerf.SetCaption(QString());
    ShowReplyLine(reply);
    lblTelecineStatus.SetCaption(reading.state);
    EnableLearning(reading.reading, reading.reading);
    if (!reading.reading) {
        ShowSuggestion(false);
        return;
    }
    // Keeps the byte unsigned: 0xFE is stored as 254 and not as -2. The branches below use the
    // reader's signed error, while LearnedOffset passes on this raw byte, so the two are not
    // interchangeable.
    miKKError = static_cast<uint8_t>(reply.at(2));
    lblKKError.SetCaption(reading.errorText);
    lblKKPerf.SetCaption(reading.perfText);
    // Both markers have to be sorted out before the comparison and the suggestion, which would
    // otherwise take 126 or 127 for a real error count.
    if (IsMarker(reading.error, 126)) {
        ShowSuggestion(false);
    } else if (IsMarker(reading.error, 127)) {
        ShowSuggestion(true);
        lblAdjustby.SetCaption(QStringLiteral("Go back to previous screen"));
    } else if (reading.error == 0 && lblKKPerf.Caption() == lblTargetPerf.Caption()) {
        // Reached when the error is 0 and the perf offset equals the target. The captions are
        // compared as text, so both must be written in the same form to match; with "3" and "3"
        // Next opens and no suggestion is shown.
        ShowSuggestion(false);
        btnNext.SetEnabled(true);
    } else {
        const int suggestion = KeyKodeSuggestion(reading.error, CaptionNumber(lblKKPerf.Caption()),
                                                 CaptionNumber(lblTargetPerf.Caption()));
        ShowSuggestion(true);
        lblAdjustby.SetCaption(QString::number(suggestion));
        // Next does not require a perfect result: a suggestion of 4 opens it, 5 closes it. It is
        // decided again on each poll that gets this far.
        btnNext.SetEnabled(suggestion < 5);
    }
}

// The error and perf shown were measured with the previous offset, so they give way to question
// marks until a poll brings new ones. The send comes last and reads the box itself, which by then
// holds the new text.
void frmHOWizard::BoxChanged() {
    lblKKError.SetCaption(QStringLiteral("?"));
    lblKKPerf.SetCaption(QStringLiteral("?"));
    ShowSuggestion(false);
    SendOffset();
}

// Works from what the last poll left behind: the raw error byte and the perf caption, together
// with the target perf offset from StartLearning and the offset now in the box. This method only
// returns the new offset and does not put it in the box or send it.
int frmHOWizard::LearnedOffset() const {
    return KeyKodeLearnOffset(BoxOffset(), miKKError, static_cast<int>(vb::RoundHalfEven(Val(lblKKPerf.Caption()))),
                              static_cast<int>(vb::RoundHalfEven(Val(lblTargetPerf.Caption()))));
}

void frmHOWizard::SendOffset() {
    SendKeyKodeHeadOffset(Val(txtHeadOffset.Text()));
}

bool frmHOWizard::ReferenceAccepted() const {
    return !referenceRefused_;
}

std::optional<QString> frmHOWizard::BoxRefusal() const {
    // Applies the KeyKode table's rule to the text as typed; the limits in the Shape are not
    // consulted here.
    return OffsetRefusal(OffsetTable::KeyKode, txtHeadOffset.Text());
}

} // namespace strovel::headoffset
