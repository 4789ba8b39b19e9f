#include "codeedit/frmtimecode.h"

#include "codeedit/set_codes.h"
#include "configuration/config_globals.h"
#include "configuration/config_readers.h"
#include "database/dbfiles.h"
#include "devicelink/direct_commands.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/timecode.h"
#include "livestatus/live_state.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/time_bar.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {

using Labels = controls::ControlArray<controls::Label>;

// A time code from the time bar: hours, minutes, seconds and frames with the three separators.
QString TimeCodeOf(const Labels& l) {
    return l(0).Caption() + l(4).Caption() + l(1).Caption() + l(5).Caption() + l(2).Caption() + l(6).Caption() +
           l(3).Caption();
}
QString UserBitsOf(const Labels& l) {
    return l(0).Caption() + ' ' + l(1).Caption() + ' ' + l(2).Caption() + ' ' + l(3).Caption();
}
// The pairs of a time code or user-bits text (characters 1-2, 4-5, 7-8, 10-11) into the time bar.
void WritePairs(Labels& l, const QString& text) {
    for (int i = 0; i < 4; ++i)
        l(i).SetCaption(text.mid(3 * i, 2));
}

void SetText(controls::TextBox& box, const QString& text) {
    SkipOnError([&] { box.SetText(text); });
}

// The perf chosen in the dialog as the time bar's marks: only the chosen one shows (3 for any value above 2).
void ShowPerfMark(Labels& marks, int16_t perf) {
    const int shown = perf <= 0 ? 0 : perf >= 3 ? 3 : perf;
    for (int i = 1; i <= 3; ++i)
        marks(i).SetVisible(i == shown);
}

} // namespace

frmTimeCode::frmTimeCode() : Form(QStringLiteral("frmTimeCode"), controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Set Codes"));
    static const char* kFrames[] = {"Video", "Audio", "KeyKode", "Ink"};
    for (int i = 0; i < 4; ++i)
        Frame3(i).SetCaption(QString::fromLatin1(kFrames[i]));
    static const char* kLabels[] = {"&Video Time Code:", "Video &User Bits:", "&Audio Time Code:",
                                    "Audio &User Bits:", "&KeyKode:",        "&Ink Code:"};
    for (int i = 0; i < 6; ++i)
        lblField(i).SetCaption(QString::fromLatin1(kLabels[i]));
    for (controls::MaskEdBox* box : {&medVideo, &medU1, &medAudio, &medU3, &medKK, &medInk})
        box->SetPromptChar(QLatin1Char(' '));
    medVideo.SetMask(QStringLiteral("##:##:##:##"));
    medAudio.SetMask(QStringLiteral("##:##:##:##"));
    medU1.SetMask(QStringLiteral(">AA AA AA AA"));
    medU3.SetMask(QStringLiteral(">AA AA AA AA"));
    medKK.SetMask(QStringLiteral("####+##"));
    medInk.SetMask(QStringLiteral("####+##"));
    for (controls::MaskEdBox* box : {&medVideo, &medU1, &medAudio, &medU3})
        box->SetMaxLength(11);
    medKK.SetMaxLength(7);
    medInk.SetMaxLength(7);
    txtKKPrefix.SetMaxLength(8);
    txtKKPrefix.SetAlignment(2);
    txtKKPrefix.SetText(QStringLiteral("00000000"));
    txtInkPrefix.SetMaxLength(4);
    txtInkPrefix.SetAlignment(2);
    txtInkPrefix.SetText(QStringLiteral("0000"));
    for (int i = 1; i <= 3; ++i) {
        optKKPerf(i).SetCaption(QString::number(i));
        OptInkPerf(i).SetCaption(QString::number(i));
    }
    lblPerf(0).SetCaption(QStringLiteral("Perf:"));
    lblPerf(1).SetCaption(QStringLiteral("Perf:"));
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    Layout();
    // Tab goes group by group; each caption stands before its box, so that its access key goes there.
    SetTabOrder({&lblField(0), &medVideo, &lblField(1), &medU1, &lblField(2), &medAudio, &lblField(3), &medU3,
                 &lblField(4), &txtKKPrefix, &medKK, &optKKPerf(1), &optKKPerf(2), &optKKPerf(3), &lblField(5),
                 &txtInkPrefix, &medInk, &OptInkPerf(1), &OptInkPerf(2), &OptInkPerf(3), &btnOK, &btnCancel});

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](bool&) {
        SkipOnError([this] { frmMDI().Timer1.SetEnabled(bWatchdogEnabled); });
        SkipOnError([] { SendBroadcasting(); });
    };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { UnloadForm(); };
    optKKPerf.On(&controls::OptionButton::Click, [this](int perf) {
        iKKPerf = int16_t(perf);
        bKKPerfChanged = true;
    });
    OptInkPerf.On(&controls::OptionButton::Click, [this](int perf) {
        iInkPerf = int16_t(perf);
        bInkPerfChanged = true;
    });

    // Each field selects its text on entry and checks it on leaving; a refused time code keeps what was
    // typed (OK checks it again). A field left as it was opened is not checked: it shows the unit's value.
    auto check = [](controls::TextBox& box, const QString& loaded, std::function<QString(const QString&)> rule) {
        box.GotFocus = [&box] { SkipOnError([&box] { SelectAllText(box); }); };
        box.LostFocus = [&box, &loaded, rule] {
            SkipOnError([&] {
                if (box.Text() == loaded) return;
                const QString checked = rule(box.Text());
                if (!checked.isEmpty()) box.SetText(checked);
            });
        };
    };
    check(medVideo, sVideoTCLoaded,
          [](const QString& t) { return ValidateTimeCode(t, giVideoFrameRate, gbVideoDropFrame); });
    check(medAudio, sAudioTCLoaded, [](const QString& t) { return ValidateTimeCode(t, giAudioTCRate, gbAudioDropFrame); });
    check(medU1, sVideoUBLoaded, [](const QString& t) { return ValidateUserBits(t); });
    check(medU3, sAudioUBLoaded, [](const QString& t) { return ValidateUserBits(t); });
    check(medKK, sKeyKodeLoaded, [this](const QString& t) {
        return ValidateKeyKodeFeetFrames(t, iKKPerf, giPerfsPerKey, giPerfsPerFrame);
    });
    check(medInk, sInkLoaded, [this](const QString& t) {
        return ValidateInkFeetFrames(t, iInkPerf, giPerfsPerFoot, giPerfsPerFrame);
    });
    check(txtKKPrefix, sKKPrefixLoaded, [](const QString& t) { return PadKeyKodePrefix(t); });
    check(txtInkPrefix, sInkPrefixLoaded, [](const QString& t) { return PadInkPrefix(t); });
}

// Four groups in two rows ("Video", "Audio" over "KeyKode", "Ink"), OK and Cancel centred below.
void frmTimeCode::Layout() {
    constexpr int kFrameWidth = 3720, kFrameHeight = 1200, kLabel = 255, kBox = 315;
    for (int i = 0; i < 4; ++i)
        Frame3(i).Move(120 + (i % 2) * (kFrameWidth + 120), 90 + (i / 2) * (kFrameHeight + 90), kFrameWidth,
                       kFrameHeight);
    for (int i : {0, 2}) {
        lblField(i).Move(120, 390, 1700, kLabel);
        lblField(i + 1).Move(120, 810, 1700, kLabel);
    }
    for (controls::Control* box : {&medVideo, &medAudio})
        box->Move(1920, 360, 1560, kBox);
    for (controls::Control* box : {&medU1, &medU3})
        box->Move(1920, 780, 1560, kBox);
    for (int i : {4, 5})
        lblField(i).Move(120, 390, 1000, kLabel);
    txtKKPrefix.Move(1140, 360, 1260, kBox);
    medKK.Move(2460, 360, 1080, kBox);
    txtInkPrefix.Move(1140, 360, 1260, kBox);
    medInk.Move(2460, 360, 1080, kBox);
    for (controls::Frame* f : {&frmKKPerf, &frmInkPerf})
        f->Move(1140, 720, 2400, 420);
    lblPerf(0).Move(90, 105, 500, kLabel);
    lblPerf(1).Move(90, 105, 500, kLabel);
    for (auto* options : {&optKKPerf, &OptInkPerf})
        options->ForEach([](controls::OptionButton& o) { o.Move(640 + (o.Index() - 1) * 560, 90, 540, 270); });
    const int width = 2 * kFrameWidth + 360;
    const int buttonsTop = 90 + 2 * (kFrameHeight + 90) + 60;
    btnOK.Move(width / 2 - 1260, buttonsTop, 1200, 375);
    btnCancel.Move(width / 2 + 60, buttonsTop, 1200, 375);
    SetWidth(width);
    SetHeight(buttonsTop + 375 + 150);
}

void frmTimeCode::Form_Load() {
    ShowHourglass();
    const auto restore = qScopeGuard([] { RestoreNormalPointer(); });
    MainWindowControls& w = frmMDI();
    SkipOnError([&] {
        bWatchdogEnabled = w.Timer1.Enabled();
        w.Timer1.SetEnabled(false);
    });
    SkipOnError([] { SendSelect(); });
    SkipOnError([this] {
        medVideo.SetForeColor(controls::OleColor(glColorVideoTC));
        medU1.SetForeColor(controls::OleColor(glColorVideoTC));
        txtKKPrefix.SetForeColor(controls::OleColor(glColorKeyKode));
        medKK.SetForeColor(controls::OleColor(glColorKeyKode));
        medAudio.SetForeColor(controls::OleColor(glColorAudioTC));
        medU3.SetForeColor(controls::OleColor(glColorAudioTC));
        txtInkPrefix.SetForeColor(controls::OleColor(glColorInk));
        medInk.SetForeColor(controls::OleColor(glColorInk));
    });
    // The time code masks take the time bar's separators (";" in drop frame).
    SkipOnError([&] {
        medVideo.SetMask("##" + w.lblVideoTC(4).Caption() + "##" + w.lblVideoTC(5).Caption() + "##" +
                         w.lblVideoTC(6).Caption() + "##");
    });
    SkipOnError([&] {
        medAudio.SetMask("##" + w.lblAudioTC(4).Caption() + "##" + w.lblAudioTC(5).Caption() + "##" +
                         w.lblAudioTC(6).Caption() + "##");
    });
    SetText(medVideo, TimeCodeOf(w.lblVideoTC));
    SetText(medU1, UserBitsOf(w.lblU1));
    SetText(txtKKPrefix, w.lblKeyKode(0).Caption());
    SetText(medKK, w.lblKeyKode(1).Caption() + w.lblKeyKode(3).Caption() + w.lblKeyKode(2).Caption());
    SetText(medAudio, TimeCodeOf(w.lblAudioTC));
    SetText(medU3, UserBitsOf(w.lblU3));
    SetText(txtInkPrefix, w.lblInk(0).Caption());
    SetText(medInk, w.lblInk(1).Caption() + w.lblInk(3).Caption() + w.lblInk(2).Caption());

    // The perf the time bar marks is selected; without a mark the perf group is hidden.
    auto perfFromMarks = [](Labels& marks, controls::Frame& group, controls::ControlArray<controls::OptionButton>& opts,
                            int16_t& perf) {
        group.SetVisible(true);
        for (int i = 1; i <= 3; ++i)
            if (marks(i).Visible()) {
                opts(i).SetValue(true);
                perf = int16_t(i);
                return;
            }
        group.SetVisible(false);
        perf = 0;
    };
    SkipOnError([&] { perfFromMarks(w.linKKPerf, frmKKPerf, optKKPerf, iKKPerf); });
    SkipOnError([&] { perfFromMarks(w.linInkPerf, frmInkPerf, OptInkPerf, iInkPerf); });

    // In a project, each field is usable as far as the Encoder's configuration lets its code be preset.
    if (!gsProjectFile.isEmpty()) {
        SkipOnError([this] {
            if (!ConfigDetailExists()) return;
            frmConfigDetail& c = ConfigDetail();
            medVideo.SetEnabled(c.chkVideo_TimeDF(0).Enabled());
            medAudio.SetEnabled(c.chkAudio_TimeDF(0).Enabled());
            medU1.SetEnabled(c.chkVideo_UserBitsDF(0).Enabled());
            medU3.SetEnabled(c.chkAudio_UserBitsDF(0).Enabled());
        });
        bAudioToVideo = gbVideo1080p24 && ConfigText(&frmConfigDetail::cmbModeName).contains(QLatin1String("Multi-Camera"));
        if (bAudioToVideo) {
            medVideo.SetEnabled(false);
            giEditField = 5;
        }
    }

    // Under the time bar when it shows and the dialog fits on the screen below it, else centred.
    SkipOnError([&] {
        const QRect screen = ScreenTwips();
        if (w.panTimeBar.Visible()) {
            const int top = w.panTimeBar.Top() + w.Top() + w.panTimeBar.Height() + 665;
            if (top + Height() <= screen.height()) {
                Move((screen.width() - Width()) / 2, top);
                return;
            }
        }
        CenterForm(*this);
    });

    sVideoTCLoaded = medVideo.Text();
    sVideoUBLoaded = medU1.Text();
    sAudioTCLoaded = medAudio.Text();
    sAudioUBLoaded = medU3.Text();
    sKeyKodeLoaded = medKK.Text();
    sInkLoaded = medInk.Text();
    sKKPrefixLoaded = txtKKPrefix.Text();
    sInkPrefixLoaded = txtInkPrefix.Text();
}

// The first activation clears the perf changes of loading and puts the focus in its field; a later one
// (back from a message box) keeps the operator's perf picks and focus.
void frmTimeCode::Form_Activate() {
    if (activated_) return;
    activated_ = true;
    bKKPerfChanged = false;
    bInkPerfChanged = false;
    SkipOnError([this] {
        if (!gsProjectFile.isEmpty() &&
            FirstRecordString(gdbProject, QStringLiteral("Configuration"), QStringLiteral("Operating Mode")) ==
                QLatin1String("Slate & Chase")) {
            medAudio.SetFocus();
            return;
        }
        controls::Control* fields[] = {nullptr, &medVideo,     &medU1, &txtKKPrefix, &medKK,
                                       &medAudio, &medU3, &txtInkPrefix, &medInk};
        if (giEditField >= 1 && giEditField <= 8) {
            fields[giEditField]->SetFocus();
            return;
        }
        for (controls::Control* c : {&medVideo, &medAudio, &medInk})
            if (c->CanFocus()) {
                c->SetFocus();
                return;
            }
    });
}

void frmTimeCode::btnOK_Click() {
    // A step that fails unexpectedly is reported and the next one follows.
    auto step = [](auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("Unexpected error setting codes."), QString(), QString(), QString(), e);
        }
    };
    // A refused time code or conversion ends OK with the focus on its field.
    bool refused = false;
    auto checkTime = [&](controls::MaskEdBox& box, int16_t rate, bool drop) {
        step([&] {
            const QString checked = ValidateTimeCode(box.Text(), rate, drop);
            if (checked.isEmpty()) {
                refused = true;
                TrySetFocus(box);
            } else {
                box.SetText(checked);
            }
        });
    };
    // Only the fields the operator changed are checked, written into the time bar and sent: one left as it
    // was opened keeps the unit's value, whatever gauge the program assumes yet.
    Changes changed;
    if (medVideo.Text() != sVideoTCLoaded) checkTime(medVideo, giVideoFrameRate, gbVideoDropFrame);
    if (refused) return;
    if (medAudio.Text() != sAudioTCLoaded) checkTime(medAudio, giAudioTCRate, gbAudioDropFrame);
    if (refused) return;
    if (bAudioToVideo && giVideoFrameRate == 24 && giAudioTCRate == 30) {
        step([&] {
            const VideoFromAudio v = VideoTimeCodeFromAudio(medAudio.Text(), gbAudioDropFrame);
            if (v.video.isEmpty()) {
                MsgDialog(v.error, vbExclamation);
                refused = true;
                TrySetFocus(medAudio);
            } else {
                medVideo.SetText(v.video);
            }
        });
        if (refused) return;
    }
    changed.video = medVideo.Text() != sVideoTCLoaded;
    changed.audio = medAudio.Text() != sAudioTCLoaded;
    changed.videoBits = medU1.Text() != sVideoUBLoaded;
    changed.audioBits = medU3.Text() != sAudioUBLoaded;
    changed.keyKode = medKK.Text() != sKeyKodeLoaded || txtKKPrefix.Text() != sKKPrefixLoaded || bKKPerfChanged;
    changed.ink = medInk.Text() != sInkLoaded || txtInkPrefix.Text() != sInkPrefixLoaded || bInkPerfChanged;
    // Within a changed film code too, only the part the operator typed is checked: feet+frames left as read
    // from the unit go out as read beside a new prefix or perf.
    if (medKK.Text() != sKeyKodeLoaded)
        step([&] { medKK.SetText(ValidateKeyKodeFeetFrames(medKK.Text(), iKKPerf, giPerfsPerKey, giPerfsPerFrame)); });
    if (txtKKPrefix.Text() != sKKPrefixLoaded) step([&] { txtKKPrefix.SetText(PadKeyKodePrefix(txtKKPrefix.Text())); });
    if (medInk.Text() != sInkLoaded)
        step([&] { medInk.SetText(ValidateInkFeetFrames(medInk.Text(), iInkPerf, giPerfsPerFoot, giPerfsPerFrame)); });
    if (txtInkPrefix.Text() != sInkPrefixLoaded) step([&] { txtInkPrefix.SetText(PadInkPrefix(txtInkPrefix.Text())); });
    if (changed.videoBits) step([&] { medU1.SetText(ValidateUserBits(medU1.Text())); });
    if (changed.audioBits) step([&] { medU3.SetText(ValidateUserBits(medU3.Text())); });
    step([&] { WriteTimeBar(changed); });
    MainWindowControls& w = frmMDI();
    step([&] {
        ShowPerfMark(w.linKKPerf, iKKPerf);
        kkFrames_ = PerfFramesText(w.lblKeyKode(2).Caption(), iKKPerf);
    });
    step([&] {
        ShowPerfMark(w.linInkPerf, iInkPerf);
        inkFrames_ = PerfFramesText(w.lblInk(2).Caption(), iInkPerf);
    });
    step([&] { SendChanged(changed); });
    UnloadForm();
}

// The changed codes into the time bar; the others already show what the dialog opened with.
void frmTimeCode::WriteTimeBar(const Changes& changed) {
    MainWindowControls& w = frmMDI();
    if (changed.video) WritePairs(w.lblVideoTC, medVideo.Text());
    if (changed.videoBits) WritePairs(w.lblU1, medU1.Text());
    if (changed.keyKode) {
        w.lblKeyKode(0).SetCaption(txtKKPrefix.Text());
        w.lblKeyKode(1).SetCaption(medKK.Text().left(4));
        w.lblKeyKode(2).SetCaption(medKK.Text().right(2));
    }
    if (changed.audio) WritePairs(w.lblAudioTC, medAudio.Text());
    if (changed.audioBits) WritePairs(w.lblU3, medU3.Text());
    if (changed.ink) {
        w.lblInk(0).SetCaption(txtInkPrefix.Text());
        w.lblInk(1).SetCaption(medInk.Text().left(4));
        w.lblInk(2).SetCaption(medInk.Text().right(2));
    }
}

// One preset for each code the operator changed (a perf chosen counts as a change of its number).
void frmTimeCode::SendChanged(const Changes& changed) {
    MainWindowControls& w = frmMDI();
    auto pairs = [](const Labels& l, uint8_t command, uint8_t reg) {
        PresetTimeCode(command, reg, l(0).Caption(), l(1).Caption(), l(2).Caption(), l(3).Caption());
    };
    if (changed.video) pairs(w.lblVideoTC, 0xA7, 0x20);
    if (changed.audio) pairs(w.lblAudioTC, 0xA7, 0x22);
    if (changed.videoBits) pairs(w.lblU1, 0xA8, 0x21);
    if (changed.audioBits) pairs(w.lblU3, 0xA8, 0x23);
    if (changed.ink) PresetInkKodeNumber((w.lblInk(0).Caption() + ' ').left(4), w.lblInk(1).Caption(), inkFrames_);
    if (changed.keyKode) {
        const QString prefix = gbLegacyKeyKode
                                   ? LegacyPresetPrefix(w.lblKeyKode(0).Caption(), w.lblKeyKode(1).Tag())
                                   : w.lblKeyKode(0).Caption();
        PresetKeyKodeNumber(prefix, w.lblKeyKode(1).Caption(), kkFrames_);
    }
}

void ShowSetCodes() {
    frmTimeCode window;
    const auto release = qScopeGuard([&window] { SkipOnError([&window] { window.UnloadForm(); }); });
    window.Show(controls::vbModal, &frmMDI());
}

} // namespace strovel
