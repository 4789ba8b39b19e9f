/*
 * Builds a dialog for changing a head offset while watching what the unit reports about it; the
 * derived window supplies the set-up, the sending and the limits. Loading puts the cancel result
 * in the Tag and runs the derived set-up, and activation sends the first query and then starts the
 * timer. A change in the box moves the arrows and, while they are enabled, sends the offset. The
 * question marks Apply leaves stand until a later poll replaces them.
 */
#include "headoffset/adjust_window.h"

#include "devicelink/link_states.h"
#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "platform/vb.h"

namespace strovel::headoffset {

using vb::Val;

using namespace controls;

AdjustWindow::AdjustWindow(const Shape& shape, const HeadOffsetRow& row)
    : Form(shape.formName, FormKind::Dialog), lblError(*this, shape.errorLabel), lblPerf(*this, shape.perfLabel),
      row_(row), reader_(shape.reader) {
    for (int i = 0; i < 4; ++i) {
        Label1(i).SetCaption(shape.instructions[i]);
        Label1(i).SetWordWrap(true);
    }
    Label1(4).SetCaption(shape.boxCaption);
    Label1(5).SetCaption(shape.errorCaption);
    Label1(6).SetCaption(shape.perfCaption);
    medHeadOffset.SetPromptChar(QLatin1Char(' '));
    medHeadOffset.SetMask(shape.mask);
    updnHeadOffset.SetMax(shape.maximum);
    updnHeadOffset.SetMin(shape.minimum);
    // Set before BindOffsetArrows gives the arrows their Change handler, so this start value is
    // not written into the box.
    updnHeadOffset.SetValue(shape.minimum);
    updnHeadOffset.SetToolTipText(QStringLiteral("Click to Adjust Head Offset"));
    updnHeadOffset.SetEnabled(false);
    btnApply.SetCaption(QStringLiteral("&Apply"));
    btnApply.SetToolTipText(shape.applyTip);
    btnApply.SetEnabled(false);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    lblTelecineStatus.SetCaption(QStringLiteral("No status"));
    Timer1.SetEnabled(false);
    Timer1.SetInterval(1500);
    Lay();

    // The set-up runs here and not in the constructor, where the derived part with its LoadWindow
    // does not exist yet. The cancel result is captured by value because shape is only a reference
    // and may be gone by then.
    Load = [this, cancel = shape.cancelResult] {
        SetTag(cancel); // a window closed any other way counts as cancelled
        CenterOnScreen(*this);
        // The set-up waits for each command's acknowledge: the windows stay drawn meanwhile, and
        // nothing the operator does reaches them (this window is not shown before its load ends).
        const AnswerWaitsPainted painted;
        LoadWindow();
    };
    // RunSteps goes on after a failed step, so a box that refuses the focus still gets its first
    // poll and its timer.
    Activate = [this] {
        // The offset box takes the focus with its whole text selected, so that the offset typed replaces it.
        RunSteps({[this] {
                      medHeadOffset.SetFocus();
                      medHeadOffset.SetSelStart(0);
                      medHeadOffset.SetSelLength(int(medHeadOffset.Text().size()));
                  },
                  [this] { Poll(); }, [this] { Timer1.SetEnabled(true); }});
    };
    Timer1.TimerEvent = [this] { Poll(); };
    BindOffsetArrows(medHeadOffset, updnHeadOffset, [this](const QString& text) { FillOffsetBox(medHeadOffset, text); },
                     [this] {
                         if (updnHeadOffset.Enabled()) Apply();
                     });
    // Compared without the padding blanks, so the box is rewritten only when the limits changed
    // its text.
    medHeadOffset.LostFocus = [this] {
        const QString clamped = ClampedText(medHeadOffset.Text());
        if (clamped != medHeadOffset.Text().trimmed()) FillOffsetBox(medHeadOffset, clamped);
    };
    btnApply.Click = [this] { Apply(); };
    btnOK.Click = [this] {
        Timer1.SetEnabled(false);
        SetTag(medHeadOffset.Text().trimmed());
        Hide();
    };
    btnCancel.Click = [this, cancel = shape.cancelResult] {
        Timer1.SetEnabled(false);
        SetTag(cancel);
        Hide();
    };
}

// Everything from the offset row down is placed from kRow: the status line lies at 2880 + 600 =
// 3480. The box ends at 2040 + 900 = 2940, where the arrows begin.
void AdjustWindow::Lay() {
    constexpr int kLeft = 120, kWidth = 7650, kLine = 255, kRow = 2880;
    Label1(0).Move(kLeft, 120, kWidth, 720);
    Label1(1).Move(kLeft, 900, kWidth, 900);
    Label1(2).Move(kLeft, 1860, kWidth, 480);
    Label1(3).Move(kLeft, 2400, kWidth, kLine);
    Label1(4).Move(kLeft, kRow + 60, 1900, kLine);
    medHeadOffset.Move(2040, kRow, 900, 330);
    updnHeadOffset.Move(2940, kRow, 255, 330);
    btnApply.Move(3420, kRow - 30, 1200, 375);
    lblTelecineStatus.Move(kLeft, kRow + 600, kWidth, kLine);
    Label1(5).Move(kLeft, kRow + 1020, 2500, kLine);
    lblError.Move(2700, kRow + 1020, 2000, kLine);
    Label1(6).Move(kLeft, kRow + 1380, 2500, kLine);
    lblPerf.Move(2700, kRow + 1380, 2000, kLine);
    btnOK.Move(2340, kRow + 1980, 1500, 375);
    btnCancel.Move(4080, kRow + 1980, 1500, 375);
    SetWidth(8010);
    SetHeight(kRow + 2940);
}

// An empty reply clears both values but leaves Apply and the arrows as they were, and an invalid
// one changes nothing. A valid reply without a reading shows its state and blank values.
void AdjustWindow::Poll() {
    const QByteArray reply = SenseHeadOffsetStats(reader_ == StatsReader::FilmTCAdjust);
    if (reply.isEmpty()) {
        lblTelecineStatus.SetCaption(kNoReply);
        lblError.SetCaption(QString());
        lblPerf.SetCaption(QString());
        return;
    }
    const HeadOffsetReading reading = ReadHeadOffsetStats(reply, reader_, row_.filmGauge, gbVideo1080p24);
    if (!reading.valid) return;
    lblError.SetCaption(QString());
    lblPerf.SetCaption(QString());
    lblTelecineStatus.SetCaption(reading.state);
    if (reading.reading) {
        lblError.SetCaption(reading.errorText);
        lblPerf.SetCaption(reading.perfText);
    }
    const bool enabled = EnabledAfter(reading);
    btnApply.SetEnabled(enabled);
    updnHeadOffset.SetEnabled(enabled);
}

// The old values no longer describe the offset being sent, hence the question marks. The timer
// restarts after the sending, so the next timed poll counts its interval from there.
void AdjustWindow::Apply() {
    lblError.SetCaption(QStringLiteral("?"));
    lblPerf.SetCaption(QStringLiteral("?"));
    RunSteps({[this] { SendOffset(Val(medHeadOffset.Text())); }});
    RestartTimer(Timer1);
}

} // namespace strovel::headoffset
