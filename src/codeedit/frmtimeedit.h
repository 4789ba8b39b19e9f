#pragma once

#include "codeedit/event_codes.h"
#include "platform/controls/controls.h"

#include <map>
#include <vector>

namespace strovel {

class frmEventDetail;

// The event-code editor ("Edit Event Codes"): the In and Out points of one event's video and audio time
// codes, KeyKode and ink numbers, kept in step by the sync steps. Opened modally by the event editor, it
// reads the event's codes from it at load and writes them back on OK. Its calculations are the model's
// (codeedit/event_codes.h); the window shows the model in its boxes and labels.
class frmTimeEdit : public controls::Form {
public:
    explicit frmTimeEdit(frmEventDetail& editor);

    // The four code rows: 0 video time code, 1 audio time code, 2 KeyKode, 3 ink.
    controls::ControlArray<controls::Frame> fraCodes{*this, "fraCodes", {0, 1, 2, 3}};
    controls::ControlArray<controls::Label> lblHead{*this, "lblHead", {0, 1, 2, 3}, RowFrame()};
    controls::ControlArray<controls::Label> lblUse{*this, "lblUse", {0, 1, 2, 3}, RowFrame()};
    // Captions: 0-2 the audio, KeyKode and ink lengths, 3 the video duration, 4-7 the "Out:" of rows
    // 1, 0, 2, 3; 11-22 the frame-count captions of the four rows.
    controls::ControlArray<controls::Label> lblSys1{
        *this, "lblSys1", {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, [this](int i) {
            static const int kRow[] = {1, 2, 3, 0, 1, 0, 2, 3, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
            return &fraCodes(kRow[i]);
        }};

    controls::MaskEdBox medVideoIn{*this, "medVideoIn", &fraCodes(0)};
    controls::MaskEdBox medVideoOut{*this, "medVideoOut", &fraCodes(0)};
    controls::ControlArray<controls::CheckBox> chkDrop{*this, "chkDrop", {0, 1}, RowFrame()};
    controls::Label lblVTDuration{*this, "lblVTDuration", &fraCodes(0)};
    controls::Label lblVideoFramesIn{*this, "lblVideoFramesIn", &fraCodes(0)};
    controls::Label lblVideoFramesOut{*this, "lblVideoFramesOut", &fraCodes(0)};
    controls::Label lblVideoFrames{*this, "lblVideoFrames", &fraCodes(0)};

    controls::MaskEdBox medAudioIn{*this, "medAudioIn", &fraCodes(1)};
    controls::MaskEdBox medAudioOut{*this, "medAudioOut", &fraCodes(1)};
    controls::Label lblAudioDuration{*this, "lblAudioDuration", &fraCodes(1)};
    controls::Label lblAudioFramesIn{*this, "lblAudioFramesIn", &fraCodes(1)};
    controls::Label lblAudioFramesOut{*this, "lblAudioFramesOut", &fraCodes(1)};
    controls::Label lblAudioFrames{*this, "lblAudioFrames", &fraCodes(1)};

    controls::TextBox txtKKInPrefix{*this, "txtKKInPrefix", &fraCodes(2)};
    controls::TextBox txtKKOutPrefix{*this, "txtKKOutPrefix", &fraCodes(2)};
    controls::MaskEdBox medKKIn{*this, "medKKIn", &fraCodes(2)};
    controls::MaskEdBox medKKOut{*this, "medKKOut", &fraCodes(2)};
    controls::Frame fraKKPerfIn{*this, "fraKKPerfIn", &fraCodes(2)};
    controls::Frame fraKKPerfOut{*this, "fraKKPerfOut", &fraCodes(2)};
    controls::ControlArray<controls::OptionButton> optKKPerfIn{*this, "optKKPerfIn", {1, 2, 3}, &fraKKPerfIn};
    controls::ControlArray<controls::OptionButton> optKKPerfOut{*this, "optKKPerfOut", {1, 2, 3}, &fraKKPerfOut};
    controls::Label lblKKFF{*this, "lblKKFF", &fraCodes(2)};
    controls::Label lblKKFramesIn{*this, "lblKKFramesIn", &fraCodes(2)};
    controls::Label lblKKFramesOut{*this, "lblKKFramesOut", &fraCodes(2)};
    controls::Label lblKKFrames{*this, "lblKKFrames", &fraCodes(2)};

    controls::TextBox txtInkInPrefix{*this, "txtInkInPrefix", &fraCodes(3)};
    controls::TextBox txtInkOutPrefix{*this, "txtInkOutPrefix", &fraCodes(3)};
    controls::MaskEdBox medInkIn{*this, "medInkIn", &fraCodes(3)};
    controls::MaskEdBox medInkOut{*this, "medInkOut", &fraCodes(3)};
    controls::Frame fraInkPerfIn{*this, "fraInkPerfIn", &fraCodes(3)};
    controls::Frame fraInkPerfOut{*this, "fraInkPerfOut", &fraCodes(3)};
    controls::ControlArray<controls::OptionButton> optInkPerfIn{*this, "optInkPerfIn", {1, 2, 3}, &fraInkPerfIn};
    controls::ControlArray<controls::OptionButton> optInkPerfOut{*this, "optInkPerfOut", {1, 2, 3}, &fraInkPerfOut};
    controls::Label lblInkFF{*this, "lblInkFF", &fraCodes(3)};
    controls::Label lblInkFramesIn{*this, "lblInkFramesIn", &fraCodes(3)};
    controls::Label lblInkFramesOut{*this, "lblInkFramesOut", &fraCodes(3)};
    controls::Label lblInkFrames{*this, "lblInkFrames", &fraCodes(3)};
    // The "Perf:" captions of the four perf groups: 0 KeyKode In, 1 KeyKode Out, 2 ink In, 3 ink Out.
    controls::ControlArray<controls::Label> lblPerf{*this, "lblPerf", {0, 1, 2, 3}, [this](int i) {
        controls::Frame* frames[] = {&fraKKPerfIn, &fraKKPerfOut, &fraInkPerfIn, &fraInkPerfOut};
        return frames[i];
    }};

    controls::CheckBox chkAudioEnable{*this, "chkAudioEnable"};
    controls::CheckBox chkKKEnable{*this, "chkKKEnable"};
    controls::CheckBox chkInkEnable{*this, "chkInkEnable"};
    controls::ControlArray<controls::Label> Label5{*this, "Label5", {0, 1, 2}};
    controls::ControlArray<controls::CommandButton> btnAdjust{*this, "btnAdjust", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    controls::Timer tmrRepeat{*this, "tmrRepeat"};
    controls::CheckBox chkSync{*this, "chkSync"};
    controls::CheckBox chkShowCalculations{*this, "chkShowCalculations"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    // The editor's model: the codes, counts, lengths and steps the window shows.
    const EventCodes& Codes() const { return m_; }

    void EnableAudio(bool bEnable);
    void EnableKK(bool bEnable);
    void EnableInk(bool bEnable);

    // The window's state flags.
    bool bSyncReset = false;
    bool bActivated = false;
    bool bPerfInFocus = false;
    bool bPerfOutFocus = false;
    bool bMouseCaptured = false;
    bool bAdjustMouseDown = false;
    bool bPointerOverButton = false;
    int32_t lLoadPerfPerFrame = 0;

private:
    controls::ControlArray<controls::Frame>::ContainerOf RowFrame() {
        return [this](int i) { return &fraCodes(i); };
    }
    void Layout();
    void OrderTabs();
    void BindHandlers();
    void Form_Load();
    void LoadEventCodes();
    bool StoredCodeFits(const QString& stored, const QString& mask, const char* name);
    struct Notice;
    bool StoredCodeMissing(const QString& stored, const QString& partner, bool video, const char* name,
                           std::vector<Notice>& notices);
    // Whether a film row's stored codes are read into its boxes.
    bool FilmRowLoaded(bool ink) const;
    // Where a row's notices go: told as the window opens for a row in use (or video, `enable` none), else
    // when the operator turns the row on.
    std::vector<Notice>& NoticesFor(const controls::CheckBox* enable);
    // A row's Enable box clicked: the row follows it, and what its codes lack is told as it is turned on.
    void EnableClicked(controls::CheckBox& enable);
    void SaveEventCodes();
    void Form_Activate();
    // The model's validation on what the boxes hold; its corrections are shown.
    bool ValidateCodes();
    void btnOK_Click();
    void chkDrop_Click(int index);
    void chkSync_Click();
    void ShowCalculations(bool show);
    // The controls of the KeyKode or the ink row: In (0) and Out (1) prefix, box, perf group, perf options
    // and count label; the row's length labels and its Enable box.
    struct FilmControls {
        controls::TextBox* prefix[2];
        controls::MaskEdBox* box[2];
        controls::Frame* perfFrame[2];
        controls::ControlArray<controls::OptionButton>* perfs[2];
        controls::Label* count[2];
        controls::Label* frames;
        controls::Label* ff;
        controls::CheckBox* enable;
    };
    FilmControls Film(bool ink);
    void EnableFilmRow(bool ink, bool bEnable);
    // The boxes and Enable boxes into the model, and the model into the boxes and labels.
    void ReadBoxes();
    void ShowModel();
    // Runs one of the model's operations on what the boxes hold and shows the result.
    template <class F> void Apply(F operation) {
        ReadBoxes();
        operation();
        ShowModel();
    }
    // The time-code and film-code boxes' handlers.
    void TimeBoxLeft(bool audio, bool out);
    void TimeBoxKey(bool audio, bool out, int16_t& keyAscii);
    void PerfClick(bool ink, bool out, int perf);
    // Sliding: press, release and move on a slide button, the window's own presses and the repeat.
    void SlidePoints(int index);
    void btnAdjust_MouseDown(int index, int button, int shift, double x, double y);
    void btnAdjust_MouseUp(int index, int button, int shift, double x, double y);
    void btnAdjust_MouseMove(int index, int button, int shift, double x, double y);
    void Form_Mouse(bool down, int button, int shift, double x, double y);
    void tmrRepeat_Timer();

    frmEventDetail& editor_;
    EventCodes m_;
    bool showing_ = false;     // the model is being shown: option clicks raised by it change nothing
    bool checkingTime_ = false; // a time-code box's check is showing its message
    bool timeRefused_ = false;  // a time-code box refused what it held and took the focus back
    // The boxes whose stored code was refused or missing at loading (a film prefix too), with the text they
    // showed then.
    std::map<const controls::TextBox*, QString> refusedText_;
    // What loading found to tell the operator, told at the first activation, once the window is drawn.
    struct Notice {
        QString text;
        int flags;
        QString title;
    };
    std::vector<Notice> openingNotices_;
    // What loading found in a row that opened off, told when its Enable box is first ticked.
    std::map<const controls::CheckBox*, std::vector<Notice>> noticesWhenOn_;
    void TellOpeningNotices();
};

// Shows the event-code editor over the event editor, a fresh window each time.
void ShowTimeEdit(frmEventDetail& editor);

} // namespace strovel
