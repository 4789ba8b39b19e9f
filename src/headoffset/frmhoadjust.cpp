/*
 * Supplies the KeyKode half of the offset adjusting window: a Shape with its texts, limits and
 * reader goes to AdjustWindow, and four overrides cover loading, sending, limiting and enabling.
 * On load the row's stored offset goes into the box first, and the Encoder's setup is then built
 * from the box text. The box is therefore the source of the value sent, both here and in later
 * adjustments through the base.
 */
#include "headoffset/frmhoadjust.h"

#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "platform/vb.h"

namespace strovel::headoffset {

using vb::Val;

namespace {

AdjustWindow::Shape KeyKodeShape() {
    AdjustWindow::Shape s;
    s.formName = QStringLiteral("frmHOAdjust");
    s.errorLabel = QStringLiteral("lblKKError");
    s.perfLabel = QStringLiteral("lblKKPerf");
    s.boxCaption = QStringLiteral("Head Offset:");
    s.errorCaption = QStringLiteral("KeyKode/Bi-phase Error:");
    s.perfCaption = QStringLiteral("KeyKode Perf Offset:");
    s.mask = QStringLiteral("####");
    // ClampedText repeats this range as literals, so a new limit has to be entered in both places.
    s.minimum = 200;
    s.maximum = 7000;
    s.applyTip = QStringLiteral("Click to send Head Offset to 7730TR");
    s.instructions[0] = QStringLiteral(
        "Put the telecine into Play mode.  When the telecine achieves stable lock speed and the Film Footage Encoder "
        "is receiving KeyKode numbers from the reader the KeyKode/Bi-phase Error and KeyKode Perf Offset numbers will "
        "update.");
    s.instructions[1] = QStringLiteral(
        "Once the telecine is in Play mode, click the up or down arror buttons to adjust the head offset.   Tessan "
        "Strovel sends the new head offset value to the Film Footage Encoder.  The KeyKode/Bi-phase Error will be "
        "updated when the next barcode is read.  Normally it should be 0.");
    s.instructions[2] = QStringLiteral(
        "You can also manually enter the KeyKode head offset by entering the value and pressing the \"Apply\" button.");
    s.instructions[3] = QStringLiteral("It is normal for the KeyKode Perf Offset to vary by up to +/- 2 counts.");
    s.cancelResult = kKeyKodeCancel;
    s.reader = StatsReader::KeyKodeAdjust;
    return s;
}

} // namespace

frmHOAdjust::frmHOAdjust(const HeadOffsetRow& row) : AdjustWindow(KeyKodeShape(), row) {
    SetCaption(QStringLiteral("KeyKode Head Offset Adjust"));
}

void frmHOAdjust::LoadWindow() {
    RunSteps({[this] { SetCaption(CalibrationWindowCaption(Caption(), row_)); },
              [this] { FillOffsetBox(medHeadOffset, OffsetText(row_.keyKodeOffset)); },
              [this] {
                  // Reads the offset back out of the box, so the step that fills it has to come
                  // first. The last argument is fixed because this window has no film time-code
                  // kind to pass.
                  SendCalibrationSetup(CalibrationSender::KeyKodeAdjust,
                                       SetupOfRow(row_.filmGauge, row_.filmRate, Val(medHeadOffset.Text()),
                                                  FilmTCKind::ARRI));
              }});
}

void frmHOAdjust::SendOffset(double offset) {
    SendKeyKodeHeadOffset(offset);
}

// Zero is let through below the range: a value of 0 or less gives "0", and a value above 0 but
// under 200 rises to "200". So -5 gives "0", 150 gives "200", 7200 gives "7000", and 3000 comes
// back as typed, without outer blanks.
QString frmHOAdjust::ClampedText(const QString& text) const {
    const double value = Val(text);
    if (value <= 0) return QStringLiteral("0");
    if (value < 200) return QStringLiteral("200");
    if (value > 7000) return QStringLiteral("7000");
    return text.trimmed();
}

// True whatever the reading holds, whereas the film time-code window passes on the reading's own
// flag.
bool frmHOAdjust::EnabledAfter(const HeadOffsetReading&) const {
    return true;
}

} // namespace strovel::headoffset
