/*
 * Runs the film time-code variant of the learning wizard on top of WizardWindow. LoadWindow sends
 * the calibration setup, then fills in the texts and the stored offset; StartLearning presets the
 * reference code and begins polling. Poll writes the error and phase into the captions, and
 * LearnedOffset later reads them back from there, so the captions are the shared state between
 * measuring and learning. A change of the offset box wipes those captions before the new offset
 * goes out, which keeps an old measurement from being applied to a new offset.
 */
#include "headoffset/frmtchowizard.h"

#include "devicelink/command_catalogue.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "headoffset/head_offset_stats.h"
#include "platform/vb.h"

namespace strovel::headoffset {

using namespace controls;
using vb::Val;

namespace {

// The text of the "##:##:##:##" mask with its digits blank, 11 characters long. The focus handler
// compares the box with it to recognise an emptied box, so it must keep the layout of frameMask.
const QString kBlankReference = QStringLiteral("  :  :  :  ");

// A free function, because its result is passed to the base constructor before any member of the
// wizard exists.
WizardWindow::Shape FilmTCShape() {
    WizardWindow::Shape s;
    s.formName = QStringLiteral("frmTCHOWizard");
    s.frameMask = QStringLiteral("##:##:##:##");
    s.frameCaption = QStringLiteral("Time Code number:");
    s.errorLabel = QStringLiteral("lblTCError");
    s.perfLabel = QStringLiteral("lblTCPhase");
    s.errorCaption = QStringLiteral("Film TC/Bi-phase Error:");
    s.perfCaption = QStringLiteral("Film TC Phase:");
    // The same limits as the clamp in FilmTCLearnOffset and the check in FilmTCOffsetFits; a
    // change to one range has to be made in all three.
    s.minimum = -127;
    s.maximum = 127;
    s.cancelResult = kFilmTCCancel;
    return s;
}

// The texts of Steps 1, 2 and 5 for the kind.
struct KindTexts {
    QString step1, step2, step5;
};

// Step 2 is chosen whole by kind, since the two films mark their reference frame differently.
// Steps 1 and 5 share one wording and take the kind's name wherever %1 stands; a single arg() call
// fills all the places in Step 5.
KindTexts TextsOf(FilmTCKind kind) {
    const QString k = FilmTCKindName(kind);
    KindTexts t;
    t.step1 = QStringLiteral("Before you attempt to learn the %1 Time Code Head offsets, make sure that you have verified "
                             "that your system is set up correctly for KeyKode operation.  To do this use the KeyKode "
                             "Accuracy Test mode on the configuration screen, and follow the procedure outlined in the "
                             "Help File topic 'Verifying the Accuracy of your KeyKode based Film Numbers'.")
                  .arg(k);
    t.step2 = kind == FilmTCKind::ARRI
                  ? QStringLiteral(
                        "On a piece of film that has ARRI timecode recorded, select a reference frame where a timecode "
                        "smart slate is visible. If possible choose a frame where the frames number is '00'.  Make sure "
                        "that you have at least 30 seconds of transfer time between the reference frame and the next "
                        "camera flash. Mark this frame with an 'A' using a grease pencil.")
                  : QStringLiteral(
                        "On a piece of film that has Matrix timecode recorded, select a reference frame that is located "
                        "before one of the human readable timecodes as shown.  Make sure you choose a human readable "
                        "time number.  The human readable time number gives the hours, minutes and seconds of the film "
                        "time code. The '00' frame of for this second is adjacent to the human readable time code as "
                        "shown. Make sure that you have at least 30 seconds of transfer between the reference frame and "
                        "the next camera flash. Mark this frame with an 'A' using a grease pencil.");
    t.step5 = QStringLiteral("When you have completed the %1 Time Code head offset learning procedure for each film "
                             "gauge and film speed, you will need to verify the frame accuracy of the %1 Time Code "
                             "numbers.  Select the appropriate film gauge and rate from the %1 head offset list and "
                             "press the 'Test' button.  Follow the procedure outlined in the Help topic 'Verifying the "
                             "accuracy of the %1 Time Code numbering'.")
                  .arg(k);
    return t;
}

} // namespace

// Sets the texts that are the same for both kinds; those that depend on the kind or the row follow
// in LoadWindow.
frmTCHOWizard::frmTCHOWizard(const HeadOffsetRow& row, FilmTCKind kind)
    : WizardWindow(FilmTCShape(), row), kind_(kind) {
    // Stands only until LoadWindow replaces it with a caption naming the kind and the row.
    SetCaption(QStringLiteral("Head Offset Learning"));
    Label1(9).SetVisible(false);
    Label1(14).SetVisible(false);
    Label1(16).SetVisible(false);
    Label1(15).SetCaption(QStringLiteral("Make sure that the Telecine is stopped."));
    Label1(2).SetCaption(QStringLiteral("Thread this film onto the telecine, and place the reference frame in the "
                                        "gate.  Make sure that the reference frame is properly framed in the gate."));
    Label1(3).SetCaption(QStringLiteral(
        "Enter the time code value of the reference frame.  The example shows a reference frame of 15:41:22:00"));
    Label1(5).SetCaption(QStringLiteral(
        "Put the telecine into Play mode.  When the telecine achieves stable lock speed and the Film Footage Encoder "
        "is receiving Film Time Code numbers from the reader the    Film TC/Bi-phase Error and Film TC  Phase numbers "
        "will update."));
    Label1(4).SetCaption(QStringLiteral(
        "Once the telecine is in Play mode, click the Learn button to learn the head offset.  Tessan Strovel "
        "automatically learns the head offset value and sends it to the Film Footage Encoder hardware.  The Film "
        "TC/Bi-phase Error will be updated when the next time code number is read.  Normally it should be 0.  If the "
        "original value of the error was large it may be necessary to repeat this step."));
    Label1(6).SetCaption(QStringLiteral("The Film TC Phase value should also be approximately zero.  It is normal for "
                                        "it to vary by up to +/- 2 counts."));
    Label1(7).SetCaption(QStringLiteral(
        "Click the up or down arrow buttons to manually adjust the Head Offset until the Film TC/Biphase Error is 0 "
        "and the Film TC Phase is in the proper range."));

    // An invalid code is reported by the check and leaves the box empty. The emptied box stays
    // refused (a blank box would read as 00:00:00:00) until a code is typed into it.
    medFrameNumber.LostFocus = [this] {
        // Without this return, leaving the emptied box a second time would check the blanks as
        // midnight, find them valid and clear the refusal.
        if (referenceRefused_ && medFrameNumber.Text() == kBlankReference) return;
        const QString checked = ValidateTimeCode(medFrameNumber.Text(), 30, false);
        // An empty result is the only sign of a refused code; a later valid code clears the flag
        // again.
        referenceRefused_ = checked.isEmpty();
        RunSteps({[&] { medFrameNumber.SetText(checked.isEmpty() ? kBlankReference : checked); }});
    };
}

void frmTCHOWizard::LoadWindow() {
    // Taken once from the row and captured by value below, so the setup message and the offset box
    // start from the same number.
    const QString offset = OffsetText(FilmTCOffsetOf(row_, kind_));
    RunSteps({[this] { medFrameNumber.SetText(QStringLiteral("00:00:00:00")); },
              [this] {
                  lblTCError.SetCaption(QStringLiteral("?"));
                  lblTCPhase.SetCaption(QStringLiteral("?"));
              },
              [this, offset] {
                  // Filling the box sends the stored offset between the common steps and the rest.
                  SendCalibrationSetup(CalibrationSender::FilmTCLearn,
                                       SetupOfRow(row_.filmGauge, row_.filmRate, Val(offset), kind_), [this, offset] {
                                           // The texts live inside this callback, and its steps
                                           // hold them by reference, so RunSteps has to finish the
                                           // steps before it returns.
                                           const KindTexts texts = TextsOf(kind_);
                                           RunSteps({[&] {
                                                         SetCaption(CalibrationWindowCaption(
                                                             FilmTCKindName(kind_) +
                                                                 QStringLiteral(" TC Head Offset Learn"),
                                                             row_));
                                                     },
                                                     [&] { Label1(0).SetCaption(texts.step1); },
                                                     [&] { Label1(1).SetCaption(texts.step2); },
                                                     [&] { Label1(8).SetCaption(texts.step5); },
                                                     [&] { txtHeadOffset.SetText(offset); }});
                                       });
              }});
}

// The page number is ignored: the kind and the film gauge alone decide the picture.
PictureChoice frmTCHOWizard::PictureFor(int) const {
    return FilmTCWizardPicture(kind_, row_.filmGauge);
}

// Next is switched off first so that the wizard cannot move on before a reading has been judged.
// The preset precedes the first poll, and the timer starts last to repeat the poll.
void frmTCHOWizard::StartLearning() {
    btnNext.SetEnabled(false);
    // Remains on screen if the first reply is invalid, because Poll then returns without touching
    // the status.
    lblTelecineStatus.SetCaption(QStringLiteral("No status"));
    // The fields sit at fixed positions with a colon after each of the first three: "15:41:22:00"
    // splits at 0, 3, 6 and 9 into 15, 41, 22 and 00.
    const QString code = medFrameNumber.Text();
    RunSteps({[&] {
                  PresetTimeCode(kPresetTimeCodeNumber.bCmd, 34, code.mid(0, 2), code.mid(3, 2), code.mid(6, 2),
                                 code.mid(9, 2));
              },
              [this] { Poll(); }});
    Timer1.SetEnabled(true);
}

// Each poll ends in one of these ways: no reply, an invalid reply, a telecine state without a
// reading, a marker in place of the error, or a real error with a suggestion. The first matching
// case returns or closes the chain.
void frmTCHOWizard::Poll() {
    const QByteArray reply = SenseHeadOffsetStats(true);
    if (reply.isEmpty()) {
        ShowNoReply();
        return;
    }
    const HeadOffsetReading reading =
        ReadHeadOffsetStats(reply, StatsReader::FilmTCWizard, row_.filmGauge, gbVideo1080p24);
    // An invalid reply leaves the last numbers standing, so one bad reply does not make the
    // display flicker or take away what Learn works from.
    if (!reading.valid) return;
    // Blanked before the state is examined, so that numbers from an earlier reading do not stay
    // beside a state such as "Telecine stopped."
    lblTCError.SetCaption(QString());
    lblTCPhase.SetCaption(QString());
    lblTelecineStatus.SetCaption(reading.state);
    EnableLearning(reading.reading, false);
    if (!reading.reading) {
        ShowSuggestion(false);
        return;
    }
    ShowReplyLine(reply);
    lblTCError.SetCaption(reading.errorText);
    lblTCPhase.SetCaption(reading.perfText);
    // At 126 or -126 the captions show "?" and there is nothing to suggest.
    if (reading.error == 126 || reading.error == -126) {
        ShowSuggestion(false);
    } else if (reading.error == 127 || reading.error == -127) {
        // At 127 or -127 the error is beyond what can be expressed, so the suggestion field
        // carries an instruction instead of a number.
        ShowSuggestion(true);
        lblAdjustby.SetCaption(QStringLiteral("Go back to previous screen"));
    } else {
        // HeadOffsetReading holds the phase only as text, so the number is taken back from the
        // caption set just above.
        const int phase = CaptionNumber(lblTCPhase.Caption());
        // Int(P / 4) is 0 for a phase of 0 to 3: no adjustment needed.
        if (reading.error == 0 && phase >= 0 && phase <= 3) {
            ShowSuggestion(false);
            lblAdjustby.SetCaption(QStringLiteral("0"));
            return;
        }
        // For an error of 1 and a phase of 2: Int(18 / 4) is 4, and -(4 + 10 - 5) suggests -9.
        const int suggestion = FilmTCSuggestion(reading.error, phase);
        ShowSuggestion(true);
        lblAdjustby.SetCaption(QString::number(suggestion));
        if (suggestion < 2) btnNext.SetEnabled(true);
    }
}

// The captions go back to "?" before the offset is sent. Learn pressed before the next reading
// then finds 0 and 0 and adds nothing, rather than applying the previous correction twice.
void frmTCHOWizard::BoxChanged() {
    lblTCError.SetCaption(QStringLiteral("?"));
    lblTCPhase.SetCaption(QStringLiteral("?"));
    ShowSuggestion(false);
    SendOffset();
    // Restarted after sending, so the wait for the next poll counts from the new offset.
    RestartTimer(Timer1);
}

// Works from what the operator sees. A box of 10 with error 2 and phase 4 gives 10 - 19 = -9. With
// "?" in both captions the correction is 0 and the box value comes back, apart from the clamp.
int frmTCHOWizard::LearnedOffset() const {
    return FilmTCLearnOffset(BoxOffset(), CaptionNumber(lblTCError.Caption()), CaptionNumber(lblTCPhase.Caption()));
}

bool frmTCHOWizard::ReferenceAccepted() const {
    // The flag has to be tested first, since an emptied box would pass the time-code check. The
    // check takes the same arguments as the focus handler, so both judge a code alike.
    return !referenceRefused_ && !CheckTimeCode(medFrameNumber.Text(), 30, false).value.isEmpty();
}

void frmTCHOWizard::SendOffset() {
    SendFilmTCHeadOffset(Val(txtHeadOffset.Text()));
}

} // namespace strovel::headoffset
