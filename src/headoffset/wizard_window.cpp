/*
 * Builds the shared part of the two learning wizards and moves the operator through its five
 * pages. The constructor places the controls and binds their events; each page move then arrives
 * in PageChanged through the tab strip's Click. Moving from Step 2 to Step 3 runs the stopped
 * check, and moving from Step 3 to Step 4 hands over to the derived window's StartLearning, with
 * Timer1 calling its Poll. PageChanged stops that timer on every move. The result leaves in the
 * Tag: the offset box's text after Finished, the cancel text otherwise.
 */
#include "headoffset/wizard_window.h"

#include <algorithm>
#include <cmath>

#include "devicelink/link_states.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "headoffset/calibration_commands.h"
#include "headoffset/calibration_form.h"
#include "headoffset/head_offset_stats.h"
#include "platform/controls/view.h"
#include "platform/vb.h"

namespace strovel::headoffset {

using namespace controls;
using vb::Val;

namespace {
constexpr int kPictureTop = 2745; // twips from the page's top
} // namespace

// The two reading labels are built here because their names come from the shape. They sit in
// Frame1, which must stay declared before them in the class so that it exists by now.
WizardWindow::WizardWindow(const Shape& shape, const HeadOffsetRow& row)
    : Form(shape.formName, FormKind::Dialog), lblError(*this, shape.errorLabel, &Frame1),
      lblPerf(*this, shape.perfLabel, &Frame1), row_(row) {
    RegisterFilmPictures();
    tabWizard.SetTabs(5);
    for (int page = 0; page < 5; ++page)
        tabWizard.SetTabCaption(page, QStringLiteral("Step %1").arg(page + 1));
    // Labels 11, 12, 13 and 16 are left out on purpose: they lie in Frame1, which is put on Step 4
    // as a whole.
    const std::pair<int, int> pages[] = {{0, kStep1}, {15, kStep2}, {1, kStep2}, {9, kStep2},  {2, kStep3},
                                         {3, kStep3}, {10, kStep3}, {14, kStep3}, {5, kStep4}, {4, kStep4},
                                         {6, kStep4}, {7, kStep4},  {8, kStep5}};
    for (const auto& [label, page] : pages) {
        Label1(label).SetTabPage(page);
        Label1(label).SetWordWrap(true);
    }
    medFrameNumber.SetTabPage(kStep3);
    Frame1.SetTabPage(kStep4);
    // The picture arrays use the indexes 1 and 2, the values of kStep2 and kStep3, so the page
    // number doubles as the index.
    for (const int page : {kStep2, kStep3}) {
        imgFilm(page).SetTabPage(page);
        imgBarcode(page).SetTabPage(page);
    }

    Label1(10).SetCaption(shape.frameCaption);
    Label1(11).SetCaption(QStringLiteral("Head Offset:"));
    Label1(12).SetCaption(shape.errorCaption);
    Label1(13).SetCaption(shape.perfCaption);
    medFrameNumber.SetPromptChar(QLatin1Char(' '));
    medFrameNumber.SetMask(shape.frameMask);
    medFrameNumber.SetToolTipText(QStringLiteral("Frame number"));
    updnHeadOffset.SetMax(shape.maximum);
    updnHeadOffset.SetMin(shape.minimum);
    updnHeadOffset.SetValue(shape.minimum);
    updnHeadOffset.SetToolTipText(QStringLiteral("Click to Adjust Head Offset"));
    btnLearn.SetCaption(QStringLiteral("&Learn"));
    btnLearn.SetToolTipText(QStringLiteral("Click to Learn Head Offset"));
    btnLearn.SetEnabled(false);
    lblTelecineStatus.SetCaption(QStringLiteral("No status"));
    lblAdjust.SetCaption(QStringLiteral("Adjust Offset by:"));
    for (Label* label : {&lblAdjust, &lblAdjustby}) {
        label->SetForeColor(vbRed);
        label->SetVisible(false);
    }
    btnPrevious.SetCaption(QStringLiteral("<< &Previous"));
    btnPrevious.SetEnabled(false);
    btnNext.SetCaption(QStringLiteral("&Next >>"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnOK.SetCaption(QStringLiteral("Finished"));
    btnOK.SetEnabled(false);
    btnOK.SetCancel(true);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(500);
    Lay();

    // The cancel text is copied into the handler because the shape is only a reference for the
    // constructor, while Load runs later.
    Load = [this, cancel = shape.cancelResult] {
        SetTag(cancel); // a window closed any other way counts as cancelled
        CenterOnScreen(*this);
        // The set-up waits for each command's acknowledge: the windows stay drawn meanwhile, and
        // nothing the operator does reaches them (this window is not shown before its load ends).
        const AnswerWaitsPainted painted;
        // A pure virtual call, possible here but not in the constructor, where the derived window
        // does not exist yet.
        LoadWindow();
    };
    // The first showing starts at Step 1; focus coming back from the window's own message boxes
    // changes nothing.
    Activate = [this] {
        if (shown_) return;
        shown_ = true;
        // When the strip already stands on Step 1 there is no move to make, so PageChanged is
        // called directly. The previous page -1 matches no step, so neither the stopped check nor
        // the learning starts.
        if (tabWizard.Tab() != kStep1)
            tabWizard.SetTab(kStep1);
        else
            PageChanged(-1);
    };
    tabWizard.Click = [this](int previous) { PageChanged(previous); };
    btnPrevious.Click = [this] { tabWizard.SetTab(std::max(kStep1, tabWizard.Tab() - 1)); };
    btnNext.Click = [this] {
        // Asked before the tab moves, so a refused reference never reaches StartLearning; the
        // focus goes back to the frame box.
        if (tabWizard.Tab() == kStep3 && !ReferenceAccepted()) {
            RunSteps({[this] { medFrameNumber.SetFocus(); }});
            return;
        }
        tabWizard.SetTab(std::min(kStep5, tabWizard.Tab() + 1));
    };
    btnOK.Click = [this] {
        // A refusal leaves the window open with its Tag unchanged, so the operator can correct the
        // offset or cancel.
        if (const std::optional<QString> refusal = BoxRefusal()) {
            MsgDialog(*refusal, vbExclamation, QStringLiteral("Data Validation Error"));
            RunSteps({[this] { txtHeadOffset.SetFocus(); }});
            return;
        }
        Timer1.SetEnabled(false);
        SetTag(txtHeadOffset.Text());
        Hide();
    };
    btnCancel.Click = [this, cancel = shape.cancelResult] {
        Timer1.SetEnabled(false);
        SetTag(cancel);
        Hide();
    };
    Timer1.TimerEvent = [this] { Poll(); };
    btnLearn.Click = [this] { Learn(); };
    medFrameNumber.GotFocus = [this] {
        // Selects the whole number, so typing replaces it.
        medFrameNumber.SetSelStart(0);
        medFrameNumber.SetSelLength(static_cast<int>(medFrameNumber.Text().size()));
    };
    BindOffsetArrows(txtHeadOffset, updnHeadOffset, [this](const QString& text) { txtHeadOffset.SetText(text); },
                     [this] { BoxChanged(); });
}

void WizardWindow::Lay() {
    constexpr int kLeft = 240, kWidth = 7800, kLine = 255, kFormWidth = 8400, kPages = 7050, kButtons = 6780;
    // The strip starts above and left of the window, which puts its tabs and side borders out of
    // sight. Its lower edge lies at -405 + 7140 = 6735 twips, just above the buttons at 6780.
    tabWizard.Move(-45, -405, kFormWidth + 90, kPages + 90);
    Label1(0).Move(kLeft, 240, kWidth, 1800);
    Label1(15).Move(kLeft, 120, kWidth, kLine);
    Label1(1).Move(kLeft, 480, kWidth, 1950);
    Label1(9).Move(kLeft, 2460, kWidth, kLine);
    Label1(2).Move(kLeft, 120, kWidth, 510);
    Label1(3).Move(kLeft, 720, kWidth, 720);
    Label1(10).Move(kLeft, 1620, 1800, kLine);
    medFrameNumber.Move(2100, 1560, 1500, 330);
    Label1(14).Move(3900, 1620, 600, kLine);
    Label1(5).Move(kLeft, 120, kWidth, 720);
    Label1(4).Move(kLeft, 900, kWidth, 1200);
    Label1(6).Move(kLeft, 2160, kWidth, 480);
    Label1(7).Move(kLeft, 2700, kWidth, 720);
    Frame1.Move(kLeft, 3540, kWidth, 2760);
    Label1(11).Move(240, 420, 1500, kLine);
    txtHeadOffset.Move(1800, 360, 900, 330);
    updnHeadOffset.Move(2700, 360, 255, 330);
    btnLearn.Move(3240, 330, 1200, 375);
    lblTelecineStatus.Move(240, 900, 7300, kLine);
    Label1(12).Move(240, 1320, 2700, kLine);
    lblError.Move(3000, 1320, 1600, kLine);
    Label1(13).Move(240, 1680, 2700, kLine);
    lblPerf.Move(3000, 1680, 1600, kLine);
    Label1(16).Move(240, 2040, 2700, kLine);
    lblAdjust.Move(4800, 1320, 2800, kLine);
    lblAdjustby.Move(4800, 1680, 2800, kLine);
    Label1(8).Move(kLeft, 240, kWidth, 1800);
    btnPrevious.Move(3000, kButtons, 1275, 375);
    btnNext.Move(4350, kButtons, 1275, 375);
    btnCancel.Move(5700, kButtons, 1275, 375);
    btnOK.Move(7050, kButtons, 1275, 375);
    SetWidth(kFormWidth);
    SetHeight(kButtons + 375 + 420);
}

void WizardWindow::ShowFilmPictures(bool show) {
    for (const int page : {kStep2, kStep3}) {
        // Both controls are hidden first, so a page without a picture or without a strip shows
        // nothing from an earlier call.
        imgFilm(page).SetVisible(false);
        imgBarcode(page).SetVisible(false);
        if (!show) continue;
        const PictureChoice choice = PictureFor(page);
        if (choice.picture == FilmPicture::None) continue;
        const QSize size = PictureSize(choice.picture);
        imgFilm(page).SetPicture(PictureName(choice.picture));
        imgFilm(page).Move(PixelsToTwipsX(kPictureLeft), kPictureTop, PixelsToTwipsX(size.width()),
                           PixelsToTwipsY(size.height()));
        imgFilm(page).SetVisible(true);
        if (choice.strip == BarcodeStrip::None) continue;
        // The strip lies over the drawing's upper edge, or its lower edge for the reversed form.
        const QRect strip = StripRect(choice);
        imgBarcode(page).SetPicture(StripName(choice.strip));
        // The strip's rectangle is in pixels from the drawing's corner. kPictureLeft is in pixels
        // too and is added before the conversion; kPictureTop is already in twips and is added
        // after it.
        imgBarcode(page).Move(PixelsToTwipsX(kPictureLeft + strip.left()), kPictureTop + PixelsToTwipsY(strip.top()),
                              PixelsToTwipsX(strip.width()), PixelsToTwipsY(strip.height()));
        imgBarcode(page).SetVisible(true);
    }
}

void WizardWindow::ShowSuggestion(bool show) {
    lblAdjust.SetVisible(show);
    lblAdjustby.SetVisible(show);
}

void WizardWindow::ShowNoReply() {
    lblTelecineStatus.SetCaption(kNoReply);
    lblError.SetCaption(QString());
    lblPerf.SetCaption(QString());
    // The label is cleared only once a reply has replaced its text, so its first text survives a
    // poll that fails before that.
    if (replyLineShown_) Label1(7).SetCaption(QString());
    ShowSuggestion(false);
    btnLearn.SetEnabled(false);
}

void WizardWindow::ShowReplyLine(const QByteArray& reply) {
    // Latin-1 turns each byte into exactly one character, so no byte value is lost on the way to
    // the hexadecimal text.
    Label1(7).SetCaption(TextToHex(QString::fromLatin1(reply)));
    replyLineShown_ = true;
}

void WizardWindow::EnableLearning(bool enabled, bool box) {
    btnLearn.SetEnabled(enabled);
    updnHeadOffset.SetEnabled(enabled);
    txtHeadOffset.SetEnabled(box);
}

int WizardWindow::BoxOffset() const {
    // Val reads the number at the start of the text and gives 0 when there is none. Halves go to
    // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double value = vb::RoundHalfEven(Val(txtHeadOffset.Text()));
    // The range is checked before the cast, since casting a double that does not fit an int is
    // undefined. A box with 40000 gives 0.
    return value >= -32768 && value <= 32767 ? static_cast<int>(value) : 0;
}

void WizardWindow::PageChanged(int previous) {
    const int page = tabWizard.Tab();
    btnNext.SetEnabled(page != kStep5);
    btnPrevious.SetEnabled(page != kStep1);
    Timer1.SetEnabled(false);
    RunSteps({[&] { ShowFilmPictures(page == kStep2 || page == kStep3); }});
    // Only the forward move is checked; coming back from Step 4 to Step 3 asks nothing.
    if (page == kStep3 && previous == kStep2) {
        StoppedCheck();
        return;
    }
    if (page == kStep4 && previous == kStep3) {
        StartLearning();
        return;
    }
    if (page == kStep5) {
        btnNext.SetEnabled(false);
        btnOK.SetEnabled(true);
    }
}

void WizardWindow::StoppedCheck() {
    if (!StoppedCheckPasses(SenseHeadOffsetStats(false))) {
        MsgDialog(QStringLiteral("Telecine must be stopped before proceeding."), 48);
        // This move enters PageChanged again, now with Step 3 as the previous page, so the check
        // is not repeated.
        tabWizard.SetTab(kStep2);
    }
    // After a failed check the strip stands on Step 2, and the frame box there must not take the
    // focus.
    if (tabWizard.Tab() == kStep3) RunSteps({[this] { medFrameNumber.SetFocus(); }});
}

void WizardWindow::Learn() {
    ShowHourglass();
    // No timed poll may start while the new offset is worked out and sent.
    Timer1.SetEnabled(false);
    Delay(200);
    // The order matters: LearnedOffset works from the box's old number, and SendOffset then sends
    // the number just written to the box.
    RunSteps({[this] { txtHeadOffset.SetText(QString::number(LearnedOffset())); }, [this] { SendOffset(); }});
    Timer1.SetEnabled(true);
    btnNext.SetEnabled(true);
    RestoreNormalPointer();
}

} // namespace strovel::headoffset
