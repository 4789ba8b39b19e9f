/*
 * Supplies the film time-code half of the offset adjusting window, for whichever kind the caller
 * passes. The kind selects the window title, the row's offset that fills the box, and the kind
 * given in the setup command. As in the KeyKode window, the box is filled before the setup is
 * sent, because the setup takes its offset from the box text.
 */
#include "headoffset/frmtchoadjust.h"

#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "platform/vb.h"

namespace strovel::headoffset {

using vb::Val;

namespace {

AdjustWindow::Shape FilmTCShape() {
    AdjustWindow::Shape s;
    s.formName = QStringLiteral("frmTCHOAdjust");
    s.errorLabel = QStringLiteral("lblTCError");
    s.perfLabel = QStringLiteral("lblTCPhase");
    s.boxCaption = QStringLiteral("Film TC Head Offset:");
    s.errorCaption = QStringLiteral("Film TC/Bi-phase Error:");
    s.perfCaption = QStringLiteral("Film TC Phase:");
    // The first place accepts more than digits, which leaves room for a minus sign in front of
    // three digits, as in -127.
    s.mask = QStringLiteral("C999");
    // The same limits stand as literals in ClampedText and have to change with these.
    s.minimum = -127;
    s.maximum = 127;
    s.applyTip = QStringLiteral("Click to send Head Offset to 7730TR");
    s.instructions[0] = QStringLiteral(
        "Put the telecine into Play mode.  When the telecine achieves stable lock speed and the Film Footage Encoder "
        "is receiving Film timecode numbers from the reader the Film TC/Bi-phase Error and Film TC Phase numbers "
        "will update.");
    s.instructions[1] = QStringLiteral(
        "Once the telecine is in Play mode, click the up or down arrow buttons to adjust the Film TC head offset.   "
        "Tessan Strovel sends the new head offset value to the Film Footage Encoder.  The Film TC/Bi-phase Error will "
        "be updated when the next timecode number is read.  Normally it should be 0.");
    s.instructions[2] = QStringLiteral(
        "You can also manually enter the Film TC head offset by entering the value and pressing the \"Apply\" "
        "button.");
    s.instructions[3] = QStringLiteral("It is normal for the Film TC Phase number to vary by up to +/- 2 counts.");
    s.cancelResult = kFilmTCCancel;
    s.reader = StatsReader::FilmTCAdjust;
    return s;
}

} // namespace

frmTCHOAdjust::frmTCHOAdjust(const HeadOffsetRow& row, FilmTCKind kind)
    : AdjustWindow(FilmTCShape(), row), kind_(kind) {
    SetCaption(QStringLiteral("Film TC Head Offset Adjust"));
}

void frmTCHOAdjust::LoadWindow() {
    RunSteps({[this] {
                  // Builds the title from the kind instead of extending the constructor's caption,
                  // which names no kind.
                  SetCaption(CalibrationWindowCaption(FilmTCKindName(kind_) + QStringLiteral(" TC Head Offset Adjust"),
                                                      row_));
              },
              [this] { FillOffsetBox(medHeadOffset, OffsetText(FilmTCOffsetOf(row_, kind_))); },
              [this] {
                  // Val turns the box text into the number sent, so this step depends on the one
                  // before it. The kind goes along with the offset and must be the one whose
                  // offset filled the box.
                  SendCalibrationSetup(CalibrationSender::FilmTCAdjust,
                                       SetupOfRow(row_.filmGauge, row_.filmRate, Val(medHeadOffset.Text()), kind_));
              }});
}

void frmTCHOAdjust::SendOffset(double offset) {
    SendFilmTCHeadOffset(offset);
}

// Zero and negative offsets are ordinary values here, so only the two ends are limited: -200 gives
// "-127", 200 gives "127", and -15 comes back as typed, without outer blanks. The KeyKode version
// differs in turning everything below zero into "0".
QString frmTCHOAdjust::ClampedText(const QString& text) const {
    const double value = Val(text);
    if (value < -127) return QStringLiteral("-127");
    if (value > 127) return QStringLiteral("127");
    return text.trimmed();
}

// Follows the reading, so a reply that carries no film time-code reading answers false, where the
// KeyKode window would still answer true.
bool frmTCHOAdjust::EnabledAfter(const HeadOffsetReading& reading) const {
    return reading.reading;
}

} // namespace strovel::headoffset
