#include "codeedit/frmtimeedit.h"

#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmeventdetail.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/formposition.h"
#include "foundation/msgdialog.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "configuration/config_globals.h"
#include "platform/vb.h"
#include "shell/time_bar.h"
#include "users/users.h"
#include "users/window_helpers.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace strovel {

using namespace vb;

namespace {

const QString kSection = QStringLiteral("DisplayOptions");
const QString kShowCalculationsKey = QStringLiteral("TimeEditShowCalculations");
const QString kDropMask = QStringLiteral("##;##;##;##");

void EnableAll(std::initializer_list<controls::Control*> controls, bool enabled) {
    for (controls::Control* c : controls)
        SkipOnError([&] { c->SetEnabled(enabled); });
}

void ShowCaption(controls::Label& label, const QString& caption) {
    SkipOnError([&] { label.SetCaption(caption); });
}

// A box that refuses the text (it does not fit its mask) keeps its own.
void ShowText(controls::TextBox& box, const QString& text) {
    SkipOnError([&] { box.SetText(text); });
}

// "+" and "-" step a feet+frames point when they replace the whole box (as after Tab) or follow its last
// place; typed amid the places they are the box's own: a "+" at the separator's place is the separator.
bool StepsFilmPoint(const controls::MaskEdBox& box) {
    const int length = int(box.Text().size());
    return (box.SelStart() == 0 && box.SelLength() >= length) || (box.SelLength() == 0 && box.SelStart() >= length);
}

} // namespace

frmTimeEdit::frmTimeEdit(frmEventDetail& editor)
    : Form(QStringLiteral("frmTimeEdit"), controls::FormKind::Dialog), editor_(editor) {
    SetCaption(QStringLiteral("Edit Event Codes"));
    static const char* kHeads[] = {"Video Time Code", "Audio Time Code", "Film KeyKode", "Film Ink Code"};
    for (int i = 0; i < 4; ++i) {
        lblHead(i).SetCaption(QString::fromLatin1(kHeads[i]));
        lblHead(i).SetFontBold(true);
        lblUse(i).SetCaption(QStringLiteral("In:"));
        lblPerf(i).SetCaption(QStringLiteral("Perf:"));
    }
    for (int i : {4, 5, 6, 7})
        lblSys1(i).SetCaption(QStringLiteral("Out:"));
    lblSys1(0).SetCaption(QStringLiteral("Duration:"));
    lblSys1(3).SetCaption(QStringLiteral("Duration:"));
    lblSys1(1).SetCaption(QStringLiteral("Key+Frames:"));
    lblSys1(2).SetCaption(QStringLiteral("Feet+Frames:"));
    for (int row = 0; row < 4; ++row) {
        lblSys1(11 + 3 * row).SetCaption(QStringLiteral("Frames In:"));
        lblSys1(12 + 3 * row).SetCaption(QStringLiteral("Frames Out:"));
        lblSys1(13 + 3 * row).SetCaption(QStringLiteral("Frames:"));
    }
    for (controls::MaskEdBox* box : {&medVideoIn, &medVideoOut, &medAudioIn, &medAudioOut}) {
        box->SetPromptChar(QLatin1Char(' '));
        box->SetMask(kTimeMask);
        box->SetMaxLength(11);
    }
    for (controls::MaskEdBox* box : {&medKKIn, &medKKOut, &medInkIn, &medInkOut}) {
        box->SetPromptChar(QLatin1Char(' '));
        box->SetMask(kFilmMask);
        box->SetMaxLength(7);
    }
    for (controls::TextBox* box : {&txtKKInPrefix, &txtKKOutPrefix, &txtInkInPrefix, &txtInkOutPrefix})
        box->SetAlignment(2);
    txtKKInPrefix.SetMaxLength(8);
    txtKKOutPrefix.SetMaxLength(8);
    txtInkInPrefix.SetMaxLength(4);
    txtInkOutPrefix.SetMaxLength(4);
    txtKKInPrefix.SetText(QStringLiteral("00000000"));
    txtInkInPrefix.SetText(QStringLiteral("0000"));
    chkDrop.ForEach([](controls::CheckBox& box) { box.SetCaption(QStringLiteral("Drop Frame")); });
    lblVTDuration.SetCaption(QStringLiteral("00:00:00:00"));
    lblAudioDuration.SetCaption(QStringLiteral("00:00:00:00"));
    lblKKFF.SetCaption(QStringLiteral("00000000+00"));
    lblInkFF.SetCaption(QStringLiteral("0000+00"));
    m_.kk.ff = lblKKFF.Caption();
    m_.ink.ff = lblInkFF.Caption();
    for (controls::Label* l : {&lblVideoFramesIn, &lblVideoFramesOut, &lblVideoFrames, &lblAudioFramesIn,
                               &lblAudioFramesOut, &lblAudioFrames, &lblKKFramesIn, &lblKKFramesOut, &lblKKFrames,
                               &lblInkFramesIn, &lblInkFramesOut, &lblInkFrames})
        l->SetCaption(QStringLiteral("0"));
    for (int i = 1; i <= 3; ++i)
        for (auto* options : {&optKKPerfIn, &optKKPerfOut, &optInkPerfIn, &optInkPerfOut})
            (*options)(i).SetCaption(QString::number(i));
    for (controls::CheckBox* box : {&chkAudioEnable, &chkKKEnable, &chkInkEnable})
        box->SetCaption(QStringLiteral("Enable"));
    Label5(0).SetCaption(QStringLiteral("Slide In Points:"));
    Label5(1).SetCaption(QStringLiteral("Slide Out Points:"));
    Label5(2).SetCaption(QStringLiteral("Slide In && Out Points"));
    btnAdjust.ForEach([](controls::CommandButton& b) {
        b.SetCaption(b.Index() % 2 == 0 ? QStringLiteral("<") : QStringLiteral(">"));
    });
    tmrRepeat.SetEnabled(false);
    tmrRepeat.SetInterval(500);
    chkSync.SetCaption(QStringLiteral("Keep In && Out Points Synchronized"));
    chkShowCalculations.SetCaption(QStringLiteral("Show Calculations"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    ShowCalculations(false);
    Layout();
    OrderTabs();
    BindHandlers();
}

// Tab follows the rows: the slide buttons of all points, each code row with its own slide buttons and
// Enable box, then the buttons and switches at the bottom.
void frmTimeEdit::OrderTabs() {
    std::vector<controls::Control*> order{&btnAdjust(0), &btnAdjust(1), &btnAdjust(2), &btnAdjust(3),
                                          &medVideoIn,   &medVideoOut,  &chkDrop(0),   &btnAdjust(4),
                                          &btnAdjust(5), &medAudioIn,   &medAudioOut,  &chkDrop(1),
                                          &btnAdjust(6), &btnAdjust(7), &chkAudioEnable};
    for (bool ink : {false, true}) {
        const FilmControls f = Film(ink);
        for (int out : {0, 1}) {
            order.push_back(f.prefix[out]);
            order.push_back(f.box[out]);
            for (int perf = 1; perf <= 3; ++perf)
                order.push_back(&(*f.perfs[out])(perf));
        }
        order.insert(order.end(), {&btnAdjust(ink ? 10 : 8), &btnAdjust(ink ? 11 : 9), f.enable});
    }
    order.insert(order.end(), {&btnOK, &btnCancel, &chkSync, &chkShowCalculations});
    SetTabOrder(order);
}

// Top to bottom: the slide buttons for all In and all Out points; the four code rows, In on the left, the
// length in the middle and Out on the right, the frame counts under them; at the right edge the slide
// buttons of each row with its Enable box; OK, Cancel and the two switches at the bottom.
void frmTimeEdit::Layout() {
    constexpr int kRowWidth = 8760, kRight = 9000, kLine = 420, kLabel = 255, kBox = 315;
    Label5(0).Move(120, 150, 1700, kLabel);
    btnAdjust(0).Move(1860, 90, 450, 375);
    btnAdjust(1).Move(2340, 90, 450, 375);
    Label5(1).Move(3300, 150, 1800, kLabel);
    btnAdjust(2).Move(5160, 90, 450, 375);
    btnAdjust(3).Move(5640, 90, 450, 375);
    Label5(2).Move(kRight, 150, 2300, kLabel);

    const int tops[] = {600, 1860, 3120, 4800};
    const int heights[] = {1200, 1200, 1620, 1620};
    // The frame-count line of each row, and the boxes of the In and Out points.
    for (int row = 0; row < 4; ++row) {
        fraCodes(row).Move(120, tops[row], kRowWidth, heights[row]);
        lblHead(row).Move(120, 150, 2500, kLabel);
        lblUse(row).Move(120, kLine + 30, 400, kLabel);
        const int calc = heights[row] - 360;
        lblSys1(11 + 3 * row).Move(120, calc, 1100, kLabel);
        lblSys1(13 + 3 * row).Move(3050, calc, 1300, kLabel);
        lblSys1(12 + 3 * row).Move(5800, calc, 1150, kLabel);
        const int buttonsTop = tops[row] + 240;
        btnAdjust(4 + 2 * row).Move(kRight, buttonsTop, 450, 375);
        btnAdjust(5 + 2 * row).Move(kRight + 480, buttonsTop, 450, 375);
    }
    for (int row : {0, 1}) {
        lblSys1(row == 0 ? 3 : 0).Move(3050, kLine + 30, 1300, kLabel);
        lblSys1(row == 0 ? 5 : 4).Move(5800, kLine + 30, 500, kLabel);
        chkDrop(row).Move(2800, 150, 1700, kLabel);
    }
    for (int row : {2, 3}) {
        lblSys1(row - 1).Move(3050, kLine + 30, 1300, kLabel);
        lblSys1(row == 2 ? 6 : 7).Move(5800, kLine + 30, 500, kLabel);
    }
    auto place = [&](controls::Control& in, controls::Control& out, int width, int left = 560) {
        in.Move(left, kLine, width, kBox);
        out.Move(left + 5740, kLine, width, kBox);
    };
    place(medVideoIn, medVideoOut, 1500);
    place(medAudioIn, medAudioOut, 1500);
    place(txtKKInPrefix, txtKKOutPrefix, 1200);
    place(medKKIn, medKKOut, 1050, 1820);
    place(txtInkInPrefix, txtInkOutPrefix, 1200);
    place(medInkIn, medInkOut, 1050, 1820);
    for (controls::Frame* f : {&fraKKPerfIn, &fraInkPerfIn})
        f->Move(560, 780, 2310, 420);
    for (controls::Frame* f : {&fraKKPerfOut, &fraInkPerfOut})
        f->Move(6300, 780, 2310, 420);
    for (int i = 0; i < 4; ++i)
        lblPerf(i).Move(90, 105, 560, kLabel);
    for (auto* options : {&optKKPerfIn, &optKKPerfOut, &optInkPerfIn, &optInkPerfOut})
        options->ForEach([](controls::OptionButton& o) { o.Move(680 + (o.Index() - 1) * 540, 90, 520, 270); });
    auto counts = [](controls::Label& in, controls::Label& length, controls::Label& out, controls::Label& dur,
                     int calc) {
        in.Move(1250, calc, 1500, 255);
        length.Move(4400, calc, 1350, 255);
        out.Move(7000, calc, 1500, 255);
        dur.Move(4400, kLine + 30, 1350, 255);
    };
    counts(lblVideoFramesIn, lblVideoFrames, lblVideoFramesOut, lblVTDuration, heights[0] - 360);
    counts(lblAudioFramesIn, lblAudioFrames, lblAudioFramesOut, lblAudioDuration, heights[1] - 360);
    counts(lblKKFramesIn, lblKKFrames, lblKKFramesOut, lblKKFF, heights[2] - 360);
    counts(lblInkFramesIn, lblInkFrames, lblInkFramesOut, lblInkFF, heights[3] - 360);
    chkAudioEnable.Move(kRight, tops[1] + 720, 1200, kLabel);
    chkKKEnable.Move(kRight, tops[2] + 720, 1200, kLabel);
    chkInkEnable.Move(kRight, tops[3] + 720, 1200, kLabel);

    const int bottom = tops[3] + heights[3] + 180;
    btnOK.Move(120, bottom, 1200, 375);
    btnCancel.Move(1440, bottom, 1200, 375);
    chkSync.Move(2900, bottom + 60, 4200, kLabel);
    chkShowCalculations.Move(7200, bottom + 60, 2300, kLabel);
    SetWidth(kRight + 2300 + 240);
    SetHeight(bottom + 375 + 180);
}

void frmTimeEdit::BindHandlers() {
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](bool&) {
        SkipOnError([this] { tmrRepeat.SetEnabled(false); });
        SkipOnError([this] {
            WriteIni(kSection, kShowCalculationsKey,
                     chkShowCalculations.Value() == controls::vbChecked ? QStringLiteral("True") : QStringLiteral("False"),
                     gsUserIniFile);
        });
    };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] {
        tmrRepeat.SetEnabled(false);
        UnloadForm();
    };
    chkDrop.On(&controls::CheckBox::Click, [this](int index) { chkDrop_Click(index); });
    chkSync.Click = [this] { chkSync_Click(); };
    chkShowCalculations.Click = [this] { ShowCalculations(chkShowCalculations.Value() == controls::vbChecked); };
    for (controls::CheckBox* enable : {&chkAudioEnable, &chkKKEnable, &chkInkEnable})
        enable->Click = [this, enable] { EnableClicked(*enable); };

    // The time-code boxes.
    const std::pair<controls::MaskEdBox*, std::pair<bool, bool>> timeBoxes[] = {
        {&medVideoIn, {false, false}}, {&medVideoOut, {false, true}},
        {&medAudioIn, {true, false}},  {&medAudioOut, {true, true}}};
    for (const auto& entry : timeBoxes) {
        controls::MaskEdBox* box = entry.first;
        const bool audio = entry.second.first, out = entry.second.second;
        box->GotFocus = [box] { SkipOnError([box] { SelectAllText(*box); }); };
        box->LostFocus = [this, audio, out] { TimeBoxLeft(audio, out); };
        box->KeyPress = [this, audio, out](int16_t& key) { TimeBoxKey(audio, out, key); };
    }

    // The KeyKode and ink boxes, their prefixes and perf options.
    for (bool ink : {false, true})
        for (bool out : {false, true}) {
            const FilmControls f = Film(ink);
            controls::MaskEdBox* box = f.box[out];
            controls::TextBox* prefix = f.prefix[out];
            box->GotFocus = [box] { SkipOnError([box] { SelectAllText(*box); }); };
            box->LostFocus = [this, ink, out] { Apply([&] { LeaveFilmBox(m_, m_.filmRow(ink), out); }); };
            box->KeyPress = [this, box, ink, out](int16_t& key) {
                if ((key != '+' && key != '-') || !StepsFilmPoint(*box)) return;
                const int direction = key == '+' ? 1 : -1;
                Apply([&] { StepFilmPoint(m_, m_.filmRow(ink), out, direction); });
                SkipOnError([box] { SelectAllText(*box); });
            };
            prefix->GotFocus = [prefix] { SkipOnError([prefix] { SelectAllText(*prefix); }); };
            prefix->LostFocus = [this, ink, out] { Apply([&] { LeaveFilmPrefix(m_, m_.filmRow(ink), out); }); };
            bool& focus = out ? bPerfOutFocus : bPerfInFocus;
            f.perfs[out]->On(&controls::OptionButton::GotFocus, [&focus](int) { focus = true; });
            f.perfs[out]->On(&controls::OptionButton::LostFocus, [&focus](int) { focus = false; });
            f.perfs[out]->On(&controls::OptionButton::Click, [this, ink, out](int perf) { PerfClick(ink, out, perf); });
        }

    btnAdjust.On(&controls::CommandButton::MouseDown, [this](int i, int b, int s, double x, double y) {
        btnAdjust_MouseDown(i, b, s, x, y);
    });
    btnAdjust.On(&controls::CommandButton::MouseUp, [this](int i, int b, int s, double x, double y) {
        btnAdjust_MouseUp(i, b, s, x, y);
    });
    btnAdjust.On(&controls::CommandButton::MouseMove, [this](int i, int b, int s, double x, double y) {
        btnAdjust_MouseMove(i, b, s, x, y);
    });
    MouseDown = [this](int b, int s, double x, double y) { Form_Mouse(true, b, s, x, y); };
    MouseUp = [this](int b, int s, double x, double y) { Form_Mouse(false, b, s, x, y); };
    tmrRepeat.TimerEvent = [this] { tmrRepeat_Timer(); };
}

// --- Loading and saving ---

void frmTimeEdit::Form_Load() {
    ShowHourglass();
    const auto restore = qScopeGuard([] { RestoreNormalPointer(); });
    auto paint = [](std::initializer_list<controls::Control*> boxes, int32_t color) {
        for (controls::Control* c : boxes)
            c->SetForeColor(controls::OleColor(color));
    };
    paint({&medVideoIn, &medVideoOut}, glColorVideoTC);
    paint({&medAudioIn, &medAudioOut}, glColorAudioTC);
    paint({&medKKIn, &medKKOut, &txtKKInPrefix, &txtKKOutPrefix}, glColorKeyKode);
    paint({&medInkIn, &medInkOut, &txtInkInPrefix, &txtInkOutPrefix}, glColorInk);
    // Hidden Drop Frame boxes still take the event's flags and act on their rows.
    const bool ntsc = gsVideoStandard == QLatin1String("NTSC");
    chkDrop.ForEach([ntsc](controls::CheckBox& box) { box.SetVisible(ntsc); });
    m_.audioEnabled = editor_.lblAudio.Enabled();
    m_.kkEnabled = editor_.lblKeyKode.Enabled();
    m_.inkEnabled = editor_.lblInk.Enabled();
    SkipOnError([this] {
        bool threePerf = false;
        if (FilmRowLoaded(false) || FilmRowLoaded(true)) {
            lLoadPerfPerFrame = LookupLong(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"),
                                           QStringLiteral("Perf / Frame"), editor_.cmbFilmGauge.Text());
            threePerf = lLoadPerfPerFrame == 3;
        }
        for (controls::Frame* f : {&fraKKPerfIn, &fraKKPerfOut, &fraInkPerfIn, &fraInkPerfOut})
            f->SetVisible(threePerf);
    });
    bPerfInFocus = false;
    bPerfOutFocus = false;
    EnableAudio(m_.audioEnabled);
    EnableKK(m_.kkEnabled);
    EnableInk(m_.inkEnabled);
    LoadEventCodes();
    // A value that reads as no Boolean ticks the box too.
    SkipOnError([this] { CenterForm(*this); });
    const QString shown = ReadIni(kSection, kShowCalculationsKey, QStringLiteral("False"), gsUserIniFile);
    bool show = true;
    SkipOnError([&] { show = CBool(QVariant(shown)); });
    chkShowCalculations.SetValue(show ? controls::vbChecked : controls::vbUnchecked);
}

void frmTimeEdit::LoadEventCodes() {
    frmEventDetail& e = editor_;
    const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
    m_.video.rate = config.videoFrameRate;
    m_.audio.rate = config.audioTCRate;
    m_.legacyKeyKode = gbLegacyKeyKode;
    ReadBoxes();

    // Ticking a Drop Frame box puts its row's boxes under the drop-frame mask.
    SkipOnError([&] { chkDrop(0).SetValue(e.bVideoDropFrame ? 1 : 0); });
    SkipOnError([&] { chkDrop(1).SetValue(e.bAudioDropFrame ? 1 : 0); });
    m_.absIn = m_.absInLoaded = e.lABSFramesIn;
    m_.absOut = m_.absOutLoaded = e.lABSFramesOut;

    // The gauge and the points' perfs are read whatever codes the event has, so that a code enabled here
    // later computes with them; a perf of 0 (none stored) counts as 1.
    const QString gauge = e.cmbFilmGauge.Text();
    auto gaugeValue = [&gauge](const char* field) {
        return int16_t(LookupLong(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"),
                                  QString::fromLatin1(field), gauge));
    };
    m_.gauge.perfsPerFrame = gaugeValue("Perf / Frame");
    m_.gauge.perfsPerFoot = gaugeValue("Perf / Foot");
    m_.gauge.perfsPerKey = gaugeValue("Perf / Key");
    auto perf = [](int16_t stored) { return int16_t(stored == 0 ? 1 : stored); };
    m_.kk.in.perf = perf(e.iKKPerfIn);
    m_.kk.out.perf = perf(e.iKKPerfOut);
    m_.ink.in.perf = perf(e.iInkPerfIn);
    m_.ink.out.perf = perf(e.iInkPerfOut);
    if (m_.kkEnabled || m_.inkEnabled) {
        // Selected while no perf option has the focus: each only recounts its own point.
        SkipOnError([&] { optKKPerfIn(m_.kk.in.perf).SetValue(true); });
        SkipOnError([&] { optKKPerfOut(m_.kk.out.perf).SetValue(true); });
        SkipOnError([&] { optInkPerfIn(m_.ink.in.perf).SetValue(true); });
        SkipOnError([&] { optInkPerfOut(m_.ink.out.perf).SetValue(true); });
    }

    ReadBoxes();
    // A film row without codes shows both its points alike, at zero.
    for (bool ink : {false, true})
        if (!FilmRowLoaded(ink))
            for (FilmPoint* p : {&m_.filmRow(ink).in, &m_.filmRow(ink).out})
                p->box = QStringLiteral("0000+00");
    // A stored code the checks refuse is reported and leaves its box as it was; a code not stored is none.
    std::vector<controls::TextBox*> refused;
    // `enable`: the row's Enable box (none for video, which every event holds). A row that opens off reports
    // its missing code when the operator turns it on.
    auto loadTime = [&](TimeCodeRow& row, const controls::Label& label, const controls::Label& other,
                        controls::CheckBox* enable, QString& box, controls::MaskEdBox& shown, const char* name) {
        const QString stored = label.Caption();
        const bool video = enable == nullptr;
        QString checked;
        if (!StoredCodeMissing(stored, other.Caption(), video, name, NoticesFor(enable)) &&
            StoredCodeFits(stored, kTimeMask, name)) {
            const CodeCheck check = CheckTimeCode(stored, row.rate, row.drop);
            if (!check.message.isEmpty())
                openingNotices_.push_back({check.message, giDATA_VALIDATION_FLAGS, QString::fromLatin1(gsDATA_VALIDATION_TITLE)});
            checked = check.value;
        }
        if (checked.isEmpty())
            refused.push_back(&shown);
        else
            box = checked;
    };
    loadTime(m_.video, e.lblVideoIn, e.lblVideoOut, nullptr, m_.video.in, medVideoIn, "Video TC In");
    loadTime(m_.video, e.lblVideoOut, e.lblVideoIn, nullptr, m_.video.out, medVideoOut, "Video TC Out");
    loadTime(m_.audio, e.lblAudioIn, e.lblAudioOut, &chkAudioEnable, m_.audio.in, medAudioIn, "Audio TC In");
    loadTime(m_.audio, e.lblAudioOut, e.lblAudioIn, &chkAudioEnable, m_.audio.out, medAudioOut, "Audio TC Out");
    auto loadFilm = [&](bool ink, bool out, const controls::Label& label, const controls::Label& other,
                        const controls::Label& prefix, const char* name) {
        FilmPoint& p = m_.filmRow(ink).point(out);
        p.prefix = ink ? PadInkPrefix(prefix.Caption()) : PadKeyKodePrefix(prefix.Caption());
        // A prefix the event lacks stays missing until the operator types one.
        if (prefix.Caption().isEmpty()) refused.push_back(Film(ink).prefix[out]);
        const QString stored = label.Caption();
        if (StoredCodeMissing(stored, other.Caption(), false, name, NoticesFor(Film(ink).enable)) ||
            !StoredCodeFits(stored, kFilmMask, name)) {
            // The box holds no code, as a refused time code's box does.
            p.box = QString(kFilmMask).replace(QLatin1Char('#'), QLatin1Char(' '));
            refused.push_back(Film(ink).box[out]);
            return;
        }
        const CodeCheck check = CheckFeetFrames(stored, p.perf, ink ? m_.gauge.perfsPerFoot : m_.gauge.perfsPerKey,
                                                m_.gauge.perfsPerFrame);
        p.box = check.value;
        if (!check.message.isEmpty()) {
            openingNotices_.push_back({check.message, giDATA_VALIDATION_FLAGS, QString::fromLatin1(gsDATA_VALIDATION_TITLE)});
            refused.push_back(Film(ink).box[out]);
        }
    };
    if (FilmRowLoaded(false)) {
        loadFilm(false, false, e.lblKKIn, e.lblKKOut, e.lblKKInPrefix, "KeyKode In");
        loadFilm(false, true, e.lblKKOut, e.lblKKIn, e.lblKKOutPrefix, "KeyKode Out");
    }
    if (FilmRowLoaded(true)) {
        loadFilm(true, false, e.lblInkIn, e.lblInkOut, e.lblInkInPrefix, "Ink In");
        loadFilm(true, true, e.lblInkOut, e.lblInkIn, e.lblInkOutPrefix, "Ink Out");
        m_.ink.in.lead = QStringLiteral("1");
        m_.ink.out.lead = InkOutLead(m_.ink.in.box, m_.ink.out.box);
    }

    const QString gaugeId = LookupString(gdbSystem, QStringLiteral("Film Gauge"), QStringLiteral("Description"),
                                         QStringLiteral("Film Gauge ID"), gauge);
    m_.steps = ComputeSyncSteps(m_.video.rate, Val(e.cmbFilmRate.Text()), e.txtField(13).Text(), gaugeId,
                                m_.audio.rate);
    if (m_.steps.invalidTransferRate)
        openingNotices_.push_back({QString::fromLatin1(kInvalidTransferRate), vbExclamation, QString()});

    RecalcTimeRow(m_.video);
    RecalcTimeRow(m_.audio);
    for (bool ink : {false, true}) {
        FilmRow& row = m_.filmRow(ink);
        if (ink ? m_.inkEnabled : m_.kkEnabled) {
            row.in.count = FilmCount(m_, row, row.in);
            row.out.count = FilmCount(m_, row, row.out);
        }
        // A row read while off lacks one of its codes: it has no length.
        if (FilmRowLoaded(ink)) RecalcFilmLength(m_, row);
    }
    KeepLoadedCounts(m_);
    SetPerfZeroFrom(m_, m_.kk, false);
    SetPerfZeroFrom(m_, m_.ink, false);
    ShowModel();
    for (controls::TextBox* box : refused)
        refusedText_[box] = box->Text();
}

// A film row's codes are read when the row is in use and when the event holds one of its two codes (the row
// opens off as it lacks the other); a new event's row, and a row without either, starts at zero.
bool frmTimeEdit::FilmRowLoaded(bool ink) const {
    if (ink ? m_.inkEnabled : m_.kkEnabled) return true;
    const frmEventDetail& e = editor_;
    const bool in = !(ink ? e.lblInkIn : e.lblKKIn).Caption().isEmpty();
    const bool out = !(ink ? e.lblInkOut : e.lblKKOut).Caption().isEmpty();
    return !gbAddNew && in != out;
}

std::vector<frmTimeEdit::Notice>& frmTimeEdit::NoticesFor(const controls::CheckBox* enable) {
    if (!enable || enable->Value() == controls::vbChecked) return openingNotices_;
    return noticesWhenOn_[enable];
}

void frmTimeEdit::EnableClicked(controls::CheckBox& enable) {
    const bool on = enable.Value() == controls::vbChecked;
    if (&enable == &chkAudioEnable)
        EnableAudio(on);
    else
        EnableFilmRow(&enable == &chkInkEnable, on);
    if (!on) return;
    for (const Notice& n : std::exchange(noticesWhenOn_[&enable], {}))
        MsgDialog(n.text, n.flags, n.title);
}

// A stored code in the form of its box, or none at all, is taken; any other is reported by name.
bool frmTimeEdit::StoredCodeFits(const QString& stored, const QString& mask, const char* name) {
    if (stored.isEmpty() || FitsCodeForm(stored, mask)) return true;
    openingNotices_.push_back(
        {QStringLiteral("The event's %1 \"%2\" is not a valid code.").arg(QString::fromLatin1(name), stored),
         vbExclamation, QString::fromLatin1(gsDATA_VALIDATION_TITLE)});
    return false;
}

// A code the event lacks (an older or damaged file) while its partner is stored, or a video code, which every
// event holds, is missing: it is reported (into `notices`) and left out as a refused one is, so that nothing is
// compared with or calculated from it, and the event keeps it missing, also in a row the operator turns on. A
// new event's codes, and a row the operator turns on for an event without any of its codes, start at zero.
bool frmTimeEdit::StoredCodeMissing(const QString& stored, const QString& partner, bool video, const char* name,
                                    std::vector<Notice>& notices) {
    if (gbAddNew || !stored.isEmpty() || !(video || !partner.isEmpty())) return false;
    notices.push_back({QStringLiteral("The event's %1 is missing.").arg(QString::fromLatin1(name)), vbExclamation,
                       QString::fromLatin1(gsDATA_VALIDATION_TITLE)});
    return true;
}

// The window is drawn by the time it is first activated: what loading found is told over it.
void frmTimeEdit::TellOpeningNotices() {
    const std::vector<Notice> notices = std::exchange(openingNotices_, {});
    for (const Notice& n : notices)
        MsgDialog(n.text, n.flags, n.title);
}

void frmTimeEdit::SaveEventCodes() {
    frmEventDetail& e = editor_;
    // A box whose stored code was refused keeps the stored text until the operator gives it a code.
    auto save = [this](controls::Label& label, const controls::TextBox& box) {
        const auto loaded = refusedText_.find(&box);
        if (loaded != refusedText_.end() && loaded->second == box.Text()) return;
        ShowCaption(label, box.Text());
    };
    e.bVideoDropFrame = chkDrop(0).Value() == controls::vbChecked;
    save(e.lblVideoIn, medVideoIn);
    save(e.lblVideoOut, medVideoOut);
    const bool audio = chkAudioEnable.Value() == controls::vbChecked;
    e.lblAudio.SetEnabled(audio);
    if (audio) {
        save(e.lblAudioIn, medAudioIn);
        save(e.lblAudioOut, medAudioOut);
        e.bAudioDropFrame = chkDrop(1).Value() == controls::vbChecked;
    }
    const std::pair<controls::Label*, controls::Label*> kkLabels[] = {{&e.lblKKInPrefix, &e.lblKKIn},
                                                                      {&e.lblKKOutPrefix, &e.lblKKOut}};
    const std::pair<controls::Label*, controls::Label*> inkLabels[] = {{&e.lblInkInPrefix, &e.lblInkIn},
                                                                       {&e.lblInkOutPrefix, &e.lblInkOut}};
    for (bool ink : {false, true}) {
        const FilmControls f = Film(ink);
        const bool on = f.enable->Value() == controls::vbChecked;
        (ink ? e.lblInk : e.lblKeyKode).SetEnabled(on);
        if (!on) continue;
        const FilmRow& row = m_.filmRow(ink);
        const bool perfs = f.perfFrame[0]->Visible();
        for (int out : {0, 1}) {
            const auto [prefix, box] = (ink ? inkLabels : kkLabels)[out];
            save(*prefix, *f.prefix[out]);
            save(*box, *f.box[out]);
        }
        (ink ? e.iInkPerfIn : e.iKKPerfIn) = perfs ? row.in.perf : int16_t(0);
        (ink ? e.iInkPerfOut : e.iKKPerfOut) = perfs ? row.out.perf : int16_t(0);
        // A KeyKode row without both its codes has no length: the event keeps the footage it had.
        if (!ink && HasCodes(row)) e.sFootage = lblKKFF.Caption();
    }
    e.lABSFramesIn = m_.absIn;
    e.lABSFramesOut = m_.absOut;
}

void frmTimeEdit::Form_Activate() {
    TellOpeningNotices();
    if (gbAddNew) {
        chkSync.SetValue(controls::vbUnchecked);
        TrySetFocus(medVideoIn);
    } else if (!bActivated) {
        bActivated = true;
        // Ticking the switch validates a second time (its own click).
        chkSync.SetValue(ValidateCodes() ? controls::vbChecked : controls::vbUnchecked);
    }
    Delay(100);
}

bool frmTimeEdit::ValidateCodes() {
    bool valid = false;
    Apply([&] { valid = strovel::ValidateCodes(m_); });
    return valid;
}

void frmTimeEdit::btnOK_Click() {
    // The box that had the focus finishes its own check first; a time code it refused keeps the window open.
    timeRefused_ = false;
    TrySetFocus(btnOK);
    if (timeRefused_) return;
    if (!ValidateCodes()) return;
    SaveEventCodes();
    editor_.sOldFilmGauge = editor_.cmbFilmGauge.Text();
    editor_.sOldFilmRate = editor_.cmbFilmRate.Text();
    UnloadForm();
}

void frmTimeEdit::chkDrop_Click(int index) {
    const bool drop = chkDrop(index).Value() == controls::vbChecked;
    ReadBoxes();
    controls::MaskEdBox* boxes[] = {index == 0 ? &medVideoIn : &medAudioIn, index == 0 ? &medVideoOut : &medAudioOut};
    for (controls::MaskEdBox* box : boxes)
        SkipOnError([&] { box->SetMask(drop ? kDropMask : kTimeMask); });
    SetTimeRowDropFrame(m_.timeRow(index == 1), drop);
    ShowModel();
}

void frmTimeEdit::chkSync_Click() {
    if (bSyncReset) {
        bSyncReset = false;
        return;
    }
    const bool ticked = chkSync.Value() == controls::vbChecked;
    if (ticked && !ValidateCodes()) {
        bSyncReset = true;
        chkSync.SetValue(controls::vbUnchecked);
        return;
    }
    fraCodes.ForEach([ticked](controls::Frame& f) { f.SetEnabled(!ticked); });
}

// --- Switches ---

void frmTimeEdit::EnableAudio(bool bEnable) {
    EnableAll({&medAudioIn, &medAudioOut, &chkDrop(1), &btnAdjust(6), &btnAdjust(7), &lblSys1(0), &lblSys1(14),
                &lblSys1(15), &lblSys1(16), &lblAudioDuration, &lblAudioFramesIn, &lblAudioFramesOut, &lblAudioFrames},
               bEnable);
    m_.audioOn = bEnable;
    chkAudioEnable.SetValue(bEnable ? controls::vbChecked : controls::vbUnchecked);
}

void frmTimeEdit::EnableKK(bool bEnable) {
    EnableFilmRow(false, bEnable);
}

void frmTimeEdit::EnableInk(bool bEnable) {
    EnableFilmRow(true, bEnable);
}

// A film row's boxes, prefixes (white, or light grey when off), perf groups, slide buttons and labels.
void frmTimeEdit::EnableFilmRow(bool ink, bool bEnable) {
    const FilmControls f = Film(ink);
    const int caption = ink ? 20 : 17;
    EnableAll({f.box[0], f.box[1], f.prefix[0], f.prefix[1], f.perfFrame[0], f.perfFrame[1], &btnAdjust(ink ? 10 : 8),
               &btnAdjust(ink ? 11 : 9), &lblSys1(ink ? 2 : 1), &lblSys1(caption), &lblSys1(caption + 1),
               &lblSys1(caption + 2), f.ff, f.count[0], f.count[1], f.frames},
              bEnable);
    for (controls::TextBox* prefix : f.prefix)
        prefix->SetBackColor(bEnable ? controls::vbWhite : 0xC0C0C0);
    (ink ? m_.inkOn : m_.kkOn) = bEnable;
    f.enable->SetValue(bEnable ? controls::vbChecked : controls::vbUnchecked);
}

frmTimeEdit::FilmControls frmTimeEdit::Film(bool ink) {
    if (ink)
        return {{&txtInkInPrefix, &txtInkOutPrefix}, {&medInkIn, &medInkOut},  {&fraInkPerfIn, &fraInkPerfOut},
                {&optInkPerfIn, &optInkPerfOut},     {&lblInkFramesIn, &lblInkFramesOut}, &lblInkFrames,
                &lblInkFF,                           &chkInkEnable};
    return {{&txtKKInPrefix, &txtKKOutPrefix}, {&medKKIn, &medKKOut},  {&fraKKPerfIn, &fraKKPerfOut},
            {&optKKPerfIn, &optKKPerfOut},     {&lblKKFramesIn, &lblKKFramesOut}, &lblKKFrames,
            &lblKKFF,                          &chkKKEnable};
}

void frmTimeEdit::ShowCalculations(bool show) {
    for (int i = 11; i <= 22; ++i)
        SkipOnError([&] { lblSys1(i).SetVisible(show); });
    for (controls::Label* l : {&lblVideoFramesIn, &lblVideoFramesOut, &lblVideoFrames, &lblAudioFramesIn,
                               &lblAudioFramesOut, &lblAudioFrames, &lblKKFramesIn, &lblKKFramesOut, &lblKKFrames,
                               &lblInkFramesIn, &lblInkFramesOut, &lblInkFrames})
        l->SetVisible(show);
}

// --- The model and the controls ---

void frmTimeEdit::ReadBoxes() {
    m_.video.in = medVideoIn.Text();
    m_.video.out = medVideoOut.Text();
    m_.audio.in = medAudioIn.Text();
    m_.audio.out = medAudioOut.Text();
    for (bool ink : {false, true}) {
        const FilmControls f = Film(ink);
        for (int out : {0, 1}) {
            FilmPoint& p = m_.filmRow(ink).point(out);
            p.prefix = f.prefix[out]->Text();
            p.box = f.box[out]->Text();
        }
    }
    m_.audioOn = chkAudioEnable.Value() == controls::vbChecked;
    m_.kkOn = chkKKEnable.Value() == controls::vbChecked;
    m_.inkOn = chkInkEnable.Value() == controls::vbChecked;
}

void frmTimeEdit::ShowModel() {
    showing_ = true;
    const auto done = qScopeGuard([this] { showing_ = false; });
    auto timeRow = [](const TimeCodeRow& row, controls::MaskEdBox& in, controls::MaskEdBox& out,
                      controls::Label& framesIn, controls::Label& framesOut, controls::Label& frames,
                      controls::Label& duration) {
        ShowText(in, row.in);
        ShowText(out, row.out);
        ShowCaption(framesIn, QString::number(row.framesIn));
        ShowCaption(framesOut, QString::number(row.framesOut));
        ShowCaption(frames, QString::number(row.frames));
        ShowCaption(duration, row.duration);
    };
    timeRow(m_.video, medVideoIn, medVideoOut, lblVideoFramesIn, lblVideoFramesOut, lblVideoFrames, lblVTDuration);
    timeRow(m_.audio, medAudioIn, medAudioOut, lblAudioFramesIn, lblAudioFramesOut, lblAudioFrames, lblAudioDuration);
    for (bool ink : {false, true}) {
        const FilmControls f = Film(ink);
        const FilmRow& row = m_.filmRow(ink);
        for (int out : {0, 1}) {
            const FilmPoint& p = row.point(out);
            ShowText(*f.prefix[out], p.prefix);
            ShowText(*f.box[out], p.box);
            if (f.perfs[out]->Exists(p.perf)) SkipOnError([&] { (*f.perfs[out])(p.perf).SetValue(true); });
            ShowCaption(*f.count[out], QString::number(p.count));
        }
        ShowCaption(*f.frames, QString::number(row.frames));
        ShowCaption(*f.ff, row.ff);
    }
}

// --- Fields ---

void frmTimeEdit::TimeBoxLeft(bool audio, bool out) {
    // The check's own message box takes the focus for a moment: that is no second leaving.
    if (checkingTime_) return;
    bool accepted = true;
    Apply([&] {
        checkingTime_ = true;
        const auto done = qScopeGuard([this] { checkingTime_ = false; });
        accepted = ConfirmTimeCode(m_.timeRow(audio), out);
    });
    if (accepted) return;
    timeRefused_ = true;
    controls::MaskEdBox& box = audio ? (out ? medAudioOut : medAudioIn) : (out ? medVideoOut : medVideoIn);
    SkipOnError([&] { TrySetFocus(box); });
}

void frmTimeEdit::TimeBoxKey(bool audio, bool out, int16_t& keyAscii) {
    if (keyAscii != '+' && keyAscii != '-') return;
    const int step = keyAscii == '+' ? m_.steps.iVideoStep : -m_.steps.iVideoStep;
    Apply([&] { StepTimeCode(m_.timeRow(audio), out, step); });
    controls::MaskEdBox& box = audio ? (out ? medAudioOut : medAudioIn) : (out ? medVideoOut : medVideoIn);
    SkipOnError([&] { SelectAllText(box); });
}

void frmTimeEdit::PerfClick(bool ink, bool out, int perf) {
    if (showing_) return;
    const bool byOperator = out ? bPerfOutFocus : bPerfInFocus;
    Apply([&] { PickPerf(m_, m_.filmRow(ink), out, int16_t(perf), byOperator); });
}

// --- Sliding ---

void frmTimeEdit::SlidePoints(int index) {
    Apply([&] { strovel::SlidePoints(m_, index); });
}

void frmTimeEdit::btnAdjust_MouseDown(int index, int button, int shift, double x, double y) {
    bAdjustMouseDown = true;
    btnAdjust_MouseMove(index, button, shift, x, y);
    tmrRepeat.SetTag(QString::number(index));
    tmrRepeat.SetInterval(500);
    tmrRepeat.SetEnabled(true);
    SlidePoints(index);
}

void frmTimeEdit::btnAdjust_MouseUp(int index, int button, int shift, double x, double y) {
    bAdjustMouseDown = false;
    btnAdjust_MouseMove(index, button, shift, x, y);
    tmrRepeat.SetEnabled(false);
}

// The window keeps the pointer while it is over a slide button with no press, or inside the pressed one;
// leaving the pressed button stops the repeat (the toolkit itself keeps sending a pressed button's moves).
void frmTimeEdit::btnAdjust_MouseMove(int index, int, int, double x, double y) {
    const controls::CommandButton& b = btnAdjust(index);
    bPointerOverButton = x > 0 && x < b.Width() && y > 0 && y < b.Height();
    const bool wanted = bPointerOverButton || !bAdjustMouseDown;
    if (wanted) {
        bMouseCaptured = true;
    } else if (bMouseCaptured) {
        tmrRepeat.SetEnabled(false);
        bMouseCaptured = false;
    }
}

// A press or release on the window goes to the enabled slide button under the pointer; any release ends
// the repeat.
void frmTimeEdit::Form_Mouse(bool down, int button, int shift, double x, double y) {
    if (!down) {
        bAdjustMouseDown = false;
        tmrRepeat.SetEnabled(false);
    }
    for (int i = 0; i <= 11; ++i) {
        controls::CommandButton& b = btnAdjust(i);
        if (!b.Enabled() || x <= b.Left() || x >= b.Left() + b.Width() || y <= b.Top() || y >= b.Top() + b.Height())
            continue;
        SkipOnError([&] { TrySetFocus(b); });
        if (down)
            btnAdjust_MouseDown(i, button, shift, x, y);
        else
            btnAdjust_MouseUp(i, button, shift, x, y);
        return;
    }
}

void frmTimeEdit::tmrRepeat_Timer() {
    // A release the window never saw (it went to a message) leaves no button held: the repeat ends.
    if (!bAdjustMouseDown) {
        tmrRepeat.SetEnabled(false);
        return;
    }
    const int interval = tmrRepeat.Interval();
    if (interval > 250)
        tmrRepeat.SetInterval(250);
    else if (interval > 50)
        tmrRepeat.SetInterval(interval - 50);
    bool ok = false;
    const int index = tmrRepeat.Tag().toInt(&ok);
    if (ok) SlidePoints(index);
}

void ShowTimeEdit(frmEventDetail& editor) {
    frmTimeEdit window(editor);
    const auto release = qScopeGuard([&window] { SkipOnError([&window] { window.UnloadForm(); }); });
    window.Show(controls::vbModal, &editor);
}

} // namespace strovel
