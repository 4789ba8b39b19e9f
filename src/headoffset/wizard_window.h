#pragma once

#include <QString>
#include <optional>

#include "headoffset/calibration_windows.h"
#include "headoffset/film_pictures.h"
#include "platform/controls/controls.h"

namespace strovel::headoffset {

// What the two learning wizards share: five pages moved by Previous and Next (the tab strip's tabs
// lie above the window, out of sight), the stopped check from Step 2 to Step 3, the pictures of
// Steps 2 and 3, the learning panel of Step 4 polled every 500 ms while it is shown, and Finished
// and Cancel, which hide the window with the result in its Tag.
class WizardWindow : public controls::Form {
public:
    // The names and texts that differ between the KeyKode and the film time-code wizard.
    struct Shape {
        QString formName;
        QString frameMask;    // the reference frame box
        QString frameCaption; // the caption before it
        QString errorLabel;
        QString perfLabel;
        QString errorCaption;
        QString perfCaption;
        int minimum = 0; // the arrows' range
        int maximum = 0;
        QString cancelResult;
    };

    // The pages.
    static constexpr int kStep1 = 0, kStep2 = 1, kStep3 = 2, kStep4 = 3, kStep5 = 4;

    WizardWindow(const Shape& shape, const HeadOffsetRow& row);

    controls::TabStrip tabWizard{*this, "tabWizard"};
    controls::Frame Frame1{*this, "Frame1", &tabWizard};
    // Texts: 0 Step 1; 15 and 1 Step 2 (9 the KeyKode wizard's caption above its drawing); 2 and 3
    // Step 3 with 10 the frame box's caption (14 the perf list's); 5, 4, 6 and 7 Step 4, with 11 to
    // 13 (and 16) the captions inside its panel; 8 Step 5.
    controls::ControlArray<controls::Label> Label1{
        *this, "Label1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, [this](int i) -> controls::Control* {
            return i == 11 || i == 12 || i == 13 || i == 16 ? static_cast<controls::Control*>(&Frame1) : &tabWizard;
        }};
    controls::MaskEdBox medFrameNumber{*this, "medFrameNumber", &tabWizard};
    // The film picture and its bar-code strip: 1 on Step 2, 2 on Step 3.
    controls::ControlArray<controls::Label> imgFilm{*this, "imgFilm", {1, 2}, &tabWizard};
    controls::ControlArray<controls::Label> imgBarcode{*this, "imgBarcode", {1, 2}, &tabWizard};
    controls::TextBox txtHeadOffset{*this, "txtHeadOffset", &Frame1};
    controls::UpDown updnHeadOffset{*this, "updnHeadOffset", &Frame1};
    controls::CommandButton btnLearn{*this, "btnLearn", &Frame1};
    controls::Label lblTelecineStatus{*this, "lblTelecineStatus", &Frame1};
    controls::Label lblError;
    controls::Label lblPerf;
    controls::Label lblAdjust{*this, "lblAdjust", &Frame1};
    controls::Label lblAdjustby{*this, "lblAdjustby", &Frame1};
    controls::CommandButton btnPrevious{*this, "btnPrevious"};
    controls::CommandButton btnNext{*this, "btnNext"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::Timer Timer1{*this, "Timer1"};

    // One query and the reading of its reply.
    virtual void Poll() = 0;

protected:
    // The window's own load.
    virtual void LoadWindow() = 0;
    // The picture of a page (kStep2 or kStep3) for the row.
    virtual PictureChoice PictureFor(int page) const = 0;
    // Moving from Step 3 to Step 4: the reference preset, then the first poll.
    virtual void StartLearning() = 0;
    // Every change of the offset box.
    virtual void BoxChanged() = 0;
    // Learn's new offset from the box and the shown reading.
    virtual int LearnedOffset() const = 0;
    // Sends the box's offset.
    virtual void SendOffset() = 0;
    // Whether Step 3's reference may be preset: Next stays on Step 3 while it is refused.
    virtual bool ReferenceAccepted() const { return true; }
    // The message that refuses Finished with the box's offset, nothing when it may be stored.
    virtual std::optional<QString> BoxRefusal() const { return std::nullopt; }

    // Hides every picture; with `show` then shows each page's picture of the row.
    virtual void ShowFilmPictures(bool show);
    // Shows or hides the suggestion labels.
    void ShowSuggestion(bool show);
    // A poll got no reply: the readings and the reply's hexadecimal line give way to "No reply", and
    // Learn waits for the next reading.
    void ShowNoReply();
    // Shows a reply in hexadecimal on Step 4, in place of its last text.
    void ShowReplyLine(const QByteArray& reply);
    // Enables or disables Learn and the arrows (and, in the KeyKode wizard, the offset box).
    void EnableLearning(bool enabled, bool box);
    // The number of the offset box, rounded to a whole 16-bit number (0 when it does not fit).
    int BoxOffset() const;

    const HeadOffsetRow row_;

private:
    void Lay();
    void PageChanged(int previous);
    void StoppedCheck();
    void Learn();
    bool shown_ = false;
    // Step 4's last text shows a reply's hexadecimal line.
    bool replyLineShown_ = false;
};

} // namespace strovel::headoffset
