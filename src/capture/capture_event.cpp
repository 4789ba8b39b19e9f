/*
 * Turns a start trigger and an end trigger into one stored event. StartCaptureEvent latches the
 * codes shown in the main window into the gsIn globals and glInAbsFrame; AddCaptureEvent later
 * reads the same labels as the Out point, compares the durations and hands a ClosedEvent to
 * StoreCapturedEvent. Each end may first be shifted by a configured ink distance, using the frame
 * ratios of CaptureCadence. ClearCaptureEvent empties the latched values, so it must run after the
 * row is stored. Configuration boxes and check rows differ between device 0 and device 1, and
 * giCurrentDevice picks them.
 */
#include "capture/capture_daily.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"
#include "capture/capture_store.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "events/event_steps.h"
#include "events/frmevents.h"
#include "foundation/commtrace.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"
#include "production/frmcdl.h"
#include "production/prod_metadata.h"
#include "shell/cdl_request.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/sound_events.h"
#include "shell/startup.h"

namespace strovel {

void CapturePlaySound(const QString& event) {
    // The name is recorded before playing, so gsLastCaptureSound holds the last sound asked for
    // whatever becomes of the playing.
    gsLastCaptureSound = event;
    PlayEventSound(event);
}

// Code 4 has no case of its own and takes the default text, like any code outside the list. The
// result goes to the event log label, from which the In and Out status texts are built.
QString GetIDText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("Lock Entry");
    case 2:
        return QStringLiteral("ABS Zero");
    case 3:
        return QStringLiteral("KeyKode Break");
    case 5:
        return QStringLiteral("Lock Exit");
    case 6:
        return QStringLiteral("Full Stop");
    case 7:
        return QStringLiteral("FYI ");
    case 8:
        return QStringLiteral("GPI");
    case 9:
        return QStringLiteral("Ink Daily In");
    case 10:
        return QStringLiteral("Ink Daily Out");
    case 11:
        return QStringLiteral("Video TC Break");
    case 12:
        return QStringLiteral("Audio TC Break");
    case 13:
        return QStringLiteral("Frame Grab");
    case 14:
        return QStringLiteral("Tag Change");
    default:
        return QStringLiteral("Event ID  ") + QString::number(code); // the number in its sign position
    }
}

// The counts are whole numbers so that durations can be compared by cross-multiplying, without
// rounding. 30 fps video with 24 fps film gives 5, 4, 5, which is a sixth of a second; 24 fps
// video with 30 fps audio gives 4, 4, 5 for the same span. At 25 fps the shortest common span with
// 24 fps film is a whole second, 25, 24, 25. Other video rates leave the counts at zero, which
// AddCaptureEvent tests before it divides for an ink advance.
Cadence CaptureCadence(int slot, int videoRate, int audioRate, const QString& filmRateText, const QString& gaugeId) {
    Cadence c;
    // Device 1 counts as 24 fps film whatever the rate text says; the text matters for device 0
    // alone.
    const bool film24 = slot != 0 || vb::Val(filmRateText) == 24;
    const bool fg665 = gaugeId == QLatin1String("FG665P");
    const int audio24 = audioRate == 24 ? 4 : 5;
    if (videoRate == 24) {
        if (film24)
            c = {4, 4, audio24};
        else if (fg665)
            c = {4, 8, audio24};
        else
            c = {1, 1, audio24, 0, true};
    } else if (videoRate == 25 || videoRate == 30) {
        // This test has to come before film24, which is also true for device 1: there film, video
        // and audio advance one for one at 25 and 30 fps.
        if (slot != 0)
            c = {1, 1, 1};
        else if (film24)
            c = videoRate == 25 ? Cadence{25, 24, 25} : Cadence{5, 4, 5};
        else if (fg665)
            c = {1, 2, 1};
        else
            c = {1, 1, 1};
    }
    // Callers look at the sign alone: it decides whether a shift in film frames is added to the
    // KeyKode or taken from it, and which end is subtracted from which.
    c.direction = slot == 0 && gaugeId == QLatin1String("FG354R") ? -c.film : c.film;
    return c;
}

namespace {

MainWindowControls& mdi() {
    return frmMDI();
}

// Labels 0 to 3 are the four fields and 4 to 6 stand between them, hence the order 0, 4, 1, 5, 2,
// 6, 3. The joined text is what TimeCodeToFrames reads.
QString joinCode(controls::ControlArray<controls::Label>& l) {
    return l(0).Caption() + l(4).Caption() + l(1).Caption() + l(5).Caption() + l(2).Caption() + l(6).Caption() +
           l(3).Caption();
}

QString joinPairs(controls::ControlArray<controls::Label>& l) {
    return l(0).Caption() + l(1).Caption() + l(2).Caption() + l(3).Caption();
}

// Device 1 has its own rows in the configuration arrays, 30 above those of device 0: Video TC
// Break, code 11, is row 11 or row 41.
int slotKey(int code) {
    return giCurrentDevice == 1 ? code + 30 : code;
}

// When this holds, both ends of the event take their frame position from the video time code in
// place of glAbsCounter. In and Out must use the same source, or their difference means nothing.
bool noKeyKodeSource() {
    return giCurrentDevice == 1 && ConfigDetail().cmbKeyKode(1).Text() == QLatin1String("Not being used");
}

// The number at the start of a box's text, 0 when there is none.
double boxNumber(const QString& text) {
    return vb::Val(text.trimmed());
}

// Row 9 is Ink Daily In on device 0; rows 41, 42 and 44 are the video break, audio break and tag
// change of device 1. A box that is empty, zero or without a number means that the In point is not
// shifted.
bool inkDelayEvent(int code) {
    const int key = slotKey(code);
    auto& cfg = ConfigDetail();
    if (key == 9) return boxNumber(cfg.txtInkDelay(0).Text()) > 0;
    if (key == 41 || key == 42 || key == 44) return boxNumber(cfg.txtInkDelay(1).Text()) > 0;
    return false;
}

// The counterpart for the Out point: device 0 reacts to Ink Daily Out, row 10, while device 1 uses
// the same three rows as for the delay, but with the advance box.
bool inkAdvanceEvent(int code) {
    const int key = slotKey(code);
    auto& cfg = ConfigDetail();
    if (key == 10) return boxNumber(cfg.txtInkAdvance(0).Text()) > 0;
    if (key == 41 || key == 42 || key == 44) return boxNumber(cfg.txtInkAdvance(1).Text()) > 0;
    return false;
}

QString gaugeId() {
    return LookupString(gdbSystem, "Film Gauge", "Description", "Film Gauge ID", ConfigDetail().cmbFilmGauge.Text());
}

int64_t round(double v) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Expected and measured frames
    // have to be rounded by one rule to be comparable.
    return int64_t(vb::RoundHalfEven(v));
}

// Takes the feet from the first four characters and the frames from the last two, as in 0123+05,
// and ignores what stands between them. Callers therefore have to keep the text in this fixed
// width.
double filmFrames(const QString& prefix, const QString& feetFrames, bool keyKode, int perf) {
    return FeetFramesToFilmFrames(prefix, feetFrames.left(4), feetFrames.right(2), keyKode, giPerfsPerKey,
                                  giPerfsPerFrame, giPerfsPerFoot, int16_t(perf));
}

QString feetFrames(double count, bool keyKode, int perf) {
    return FilmFramesToFeetFrames(count, keyKode, giPerfsPerKey, giPerfsPerFrame, giPerfsPerFoot, int16_t(perf));
}

// Whole feet of a box as film frames (the feet padded to four digits).
double feetAsFrames(const QString& box, bool keyKode) {
    // 12 becomes 0012 and an empty box 0000. Of a longer number the last four digits count, so
    // 12345 is read as 2345.
    const QString feet = (QStringLiteral("0000") + box.trimmed()).right(4);
    return FeetFramesToFilmFrames(QStringLiteral("0"), feet, QStringLiteral("00"), keyKode, giPerfsPerKey,
                                  giPerfsPerFrame, giPerfsPerFoot, 1);
}

QString shiftCode(const QString& code, int64_t frames, int16_t rate, bool drop) {
    // The shift is done on a frame count because the fields of a time code carry at different
    // values. A negative count moves the code earlier.
    FrameCount f = TimeCodeToFrames(code, rate, drop) + FrameCount(frames);
    return FramesToTimeCode(f, rate, drop);
}

// The Sound Roll and Camera Roll marks of the take: the production window's boxes, else the
// current daily record (at the In point only when it is the take being captured). Nothing
// readable marks nothing: the event is then stored, not discarded as both.
void readMarks(bool& mos, bool& wild, bool dailyOnlyWhenFound) {
    // Both marks are cleared first, so a return without a usable record reports an unmarked take.
    mos = wild = false;
    if (gaFormOpen[kFormProdSingle]) {
        // The comparison ignores case, so mos marks the take as well as MOS. An open production
        // window decides alone; the daily record is then not consulted.
        mos = frmProdSingle().txtField(3).Text().toUpper() == QLatin1String("MOS");
        wild = frmProdSingle().txtField(2).Text().toUpper() == QLatin1String("WILD");
        return;
    }
    // The flag comes from the daily record search in StartCaptureEvent, or from the capture start,
    // so either must have run before the marks are read for an In point.
    if (dailyOnlyWhenFound && !CaptureEventLog().bDailyEventFound) return;
    try {
        dao::Recordset* daily = CaptureDailyRecordset();
        if (!daily || daily->Eof() || daily->Bof()) return;
        mos = NzString((*daily)[QStringLiteral("Sound Roll")]).toUpper() == QLatin1String("MOS");
        wild = NzString((*daily)[QStringLiteral("Camera Roll")]).toUpper() == QLatin1String("WILD");
    } catch (const std::exception&) {
    }
}

// The current daily record is a Circle take.
bool dailyCircle() {
    try {
        dao::Recordset* daily = CaptureDailyRecordset();
        return daily && !daily->Eof() && !daily->Bof() && (*daily)[QStringLiteral("Action")].toInt() == 2;
    } catch (const std::exception&) {
        // A record that cannot be read counts as no Circle take, so the trigger is still handled
        // to its end.
        return false;
    }
}

QString nextEventNumber() {
    // A warning is raised before the event is stored, so its number is worked out from the last
    // one in gsLastEventNumber.
    return IncrementName(gsLastEventNumber, 10).trimmed();
}

} // namespace

void ShowCaptureWarning(const QString& text) {
    // The labels stay visible after the event is closed: stop reads lblWarning to decide whether
    // to remind the operator, and clearLogWarning hides them again.
    frmEvents& log = CaptureEventLog();
    log.lblWarning.SetVisible(true);
    log.lblWarningText.SetVisible(true);
    log.lblWarningText.SetCaption(text);
}

void CaptureWarn(ClosedEvent& e, const QString& label, const QString& comment) {
    ShowCaptureWarning(label + nextEventNumber());
    // One text is kept per event, so a later warning replaces an earlier one. That it is not empty
    // also selects the warning sound when the event ends.
    e.sCaptureWarning = comment;
}

// Must run while the trigger packet is current, because the code comes from gaBroadcast and the
// positions from the labels as they stand now. Positions are latched first, then the hardware is
// answered, then an ink delay shifts the latched copy; the event log shows the shifted values.
void StartCaptureEvent() {
    // While the question of a stop is open the button is already up, so the second test is what
    // keeps triggers coming in.
    if (!CaptureModeOn() && !AskingToStopCapture()) return;
    MainWindowControls& w = mdi();
    gbCapturePending = true;
    const int code = gaBroadcast.bytes[5];
    gsInVideoTC = joinCode(w.lblVideoTC);
    gsInVideoUserBits = joinPairs(w.lblU1);
    gsInAudioTC = joinCode(w.lblAudioTC);
    gsInAudioUserBits = joinPairs(w.lblU3);
    gsInKKPrefix = w.lblKeyKode(0).Caption();
    // Label 3 is placed between labels 1 and 2 to give the seven characters that filmFrames takes
    // apart.
    gsInKeyKode = w.lblKeyKode(1).Caption() + w.lblKeyKode(3).Caption() + w.lblKeyKode(2).Caption();
    gsInInkPrefix = w.lblInk(0).Caption();
    gsInInk = w.lblInk(1).Caption() + w.lblInk(3).Caption() + w.lblInk(2).Caption();
    glInAbsFrame = noKeyKodeSource() ? TimeCodeToFrames(gsInVideoTC, giVideoFrameRate, gbVideoDropFrame) : glAbsCounter;
    // The perforation offsets are copied because the live values move on before the Out point,
    // where the durations need those of both ends.
    gsKKPerfAtIn = gsKKPerf;
    gsInkPerfAtIn = gsInkPerf;
    frmEvents& log = CaptureEventLog();
    uint8_t flags = 1;
    if (gaFormOpen[kFormProduction] && giCurrentDevice == 1) {
        // The search has to precede readMarks below, which trusts the daily record only when this
        // flag is set. A take that is not found, or is already a Circle take, raises the flags
        // byte from 1 to 17.
        log.bDailyEventFound = SearchForDailyRecord(gsInAudioUserBits, QStringLiteral("Lab Roll"));
        if (!log.bDailyEventFound || dailyCircle()) flags += 16;
    }
    SendMessageBytesNoACK(kPresetCaptureMode.bAddr, kPresetCaptureMode.bID, kPresetCaptureMode.bCmd,
                          kPresetCaptureMode.name(), 3, 4, gbyCaptureMode, flags, 0, 0, 0, 0, 0);
    bool mos = false, wild = false;
    readMarks(mos, wild, true);
    if (gaHardwareID[giCurrentDevice] & 0x500) {
        // A tag is preset only when it has its full eight characters, sent as four pairs; a tag of
        // any other length sends nothing.
        const QString tag = LastPlaceholderTag(false);
        if (tag.size() == 8) PresetTimeCode(0xA8, 19, tag.mid(0, 2), tag.mid(2, 2), tag.mid(4, 2), tag.mid(6, 2));
    }
    auto& cfg = ConfigDetail();
    const int slot = giCurrentDevice;
    // The trigger comes after the true start by the configured distance, so each latched position
    // is moved back by the same stretch of time in its own unit.
    if (inkDelayEvent(code)) {
        const Cadence c = CaptureCadence(slot, giVideoFrameRate, giAudioTCRate, cfg.cmbFilmRate.Text(), gaugeId());
        if (c.rateWarning) MsgDialog(QStringLiteral("Invalid Film Transfer Rate for 24 Frame per second video."), 48);
        double d = 0, v = 0;
        if (slot == 0) {
            d = vb::RoundHalfEven(feetAsFrames(cfg.txtInkDelay(0).Text(), false));
            // Device 0 states the distance in feet. With 30 fps video and 24 fps film, a distance
            // of 160 film frames gives 5 * 160 / 4 = 200 video frames.
            v = vb::RoundHalfEven(double(c.time) * d / c.film);
        } else {
            // Device 1 states the distance in cadence steps. With 24 fps video and 30 fps audio a
            // box of 2 gives 2 * 4 = 8 video frames, 8 film frames and 5 * 8 / 4 = 10 audio
            // frames.
            v = vb::RoundHalfEven(boxNumber(cfg.txtInkDelay(1).Text()) * c.time);
            d = vb::RoundHalfEven(double(c.film) * v / c.time);
        }
        gsInVideoTC = shiftCode(gsInVideoTC, -int64_t(v), giVideoFrameRate, gbVideoDropFrame);
        gsInAudioTC = shiftCode(gsInAudioTC, -round(c.audio * v / c.time), giAudioTCRate, gbAudioDropFrame);
        // The KeyKode moves against the film direction; the ink, codes and counter move earlier.
        const double kk = c.direction < 0 ? d : -d;
        const QString k = feetFrames(filmFrames(gsInKKPrefix, gsInKeyKode, true, 1) + kk, true, 1);
        gsInKeyKode = k.right(7);
        // The first four characters of the prefix stay; the rest is taken from the converted count
        // together with the feet, so that prefix and feet belong to the same position.
        gsInKKPrefix = gsInKKPrefix.left(4) + k.left(4);
        gsInInk = feetFrames(filmFrames(QStringLiteral("0"), gsInInk, false, 1) - d, false, 1).right(7);
        glInAbsFrame -= int32_t(d);
    }
    log.lblVideoTC.SetCaption(gsInVideoTC);
    // A MOS take shows no audio code, and a WILD take no KeyKode and no ink. The values stay
    // latched in the globals; just their display is left out.
    if (cfg.chkCaptureAudio(slot).Value() == 1 && !mos) log.lblAudioTC.SetCaption(gsInAudioTC);
    if (cfg.chkCaptureKK(slot).Value() == 1 && !wild) log.lblKeyKode.SetCaption(gsInKKPrefix + ' ' + gsInKeyKode);
    if (cfg.chkCaptureInk(slot).Value() == 1 && !wild) log.lblInk.SetCaption(gsInInkPrefix + ' ' + gsInInk);
    log.lblEventId.SetCaption(GetIDText(code));
    gsInStatus = QStringLiteral("In: ") + log.lblEventId.Caption();
    if (mdi().mnuToolsDbgComm.Enabled())
        AddToDebugBuffer(gsInStatus + QStringLiteral("--> Video: ") + gsInVideoTC + QStringLiteral("  Audio: ") +
                         gsInAudioTC + QStringLiteral("  KK: ") + gsInKKPrefix + ' ' + gsInKeyKode +
                         QStringLiteral("  Ink: ") + gsInInkPrefix + ' ' + gsInInk);
    // Six alignments a second at 24 fps means every fourth frame: frame 08 is aligned, frame 10 is
    // not. WILD takes are exempt.
    const bool misaligned = !wild && gbVideo1080p24 && gsInVideoTC.right(2).toInt() % 4 != 0;
    if (!misaligned) {
        // With the alignment warnings switched off, a misaligned start plays neither sound.
        CapturePlaySound(QStringLiteral("StartGrab"));
    } else if (!gbNoAFrameWarnings) {
        ShowCaptureWarning(QStringLiteral("Video Time code not 6 Hz aligned in event ") + nextEventNumber());
        CapturePlaySound(QStringLiteral("CaptureWarning"));
    }
    // The colour decision of the take is asked for while the window can ask.
    if (gaFormOpen[kFormCDL] && frmCDL().btnGet.Enabled()) sendCDLGet();
}

// The empty gsInVideoTC is what tells stop that no event end is pending, so every path that
// finishes or drops an event has to pass here. The In user bits are left alone and are overwritten
// by the next In point.
void ClearCaptureEvent() {
    gbCapturePending = false;
    for (QString* s : {&gsInVideoTC, &gsInAudioTC, &gsInKKPrefix, &gsInKeyKode, &gsInInkPrefix, &gsInInk, &gsKKPerfAtIn,
                       &gsInkPerfAtIn, &gsInStatus, &gsOutStatus})
        s->clear();
    glInAbsFrame = 0;
    // Failing to reach the event log must not undo the reset, which is already complete at this
    // point.
    SkipOnError([] {
        frmEvents& log = CaptureEventLog();
        for (controls::Label* label : {&log.lblVideoTC, &log.lblAudioTC, &log.lblKeyKode, &log.lblInk})
            label->SetCaption(QString());
    });
}

// Returns False for an unknown film gauge alone. An event that is discarded, as both WILD and MOS
// or as too short, still returns True, and capture goes on.
bool AddCaptureEvent(int16_t code) {
    LogDebug("frmEvents", "AddCaptureEvent", "Begin Sub");
    ClosedEvent e;
    readMarks(e.bMOS, e.bWILD, false);
    const int slot = giCurrentDevice;
    auto& cfg = ConfigDetail();
    frmEvents& log = CaptureEventLog();
    // The check row of the closing trigger decides whether the hardware begins the next event at
    // once. On device 1 a bit of the packet overrides the row with 2, and 16 is added for a daily
    // take that was not found or is a Circle take.
    uint8_t startNext = cfg.chkStartNextEvent(slotKey(code)).Value() == 0 ? 0 : 1;
    if (slot == 1) {
        if (gaBroadcast.bytes[6] & 0x20) startNext = 2;
        if (!gsDailyFile.isEmpty() && (!log.bDailyEventFound || dailyCircle())) startNext += 16;
    }
    // Sent before any check or message box below, so the hardware does not wait for the operator.
    SendMessageBytesNoACK(kPresetCaptureMode.bAddr, kPresetCaptureMode.bID, kPresetCaptureMode.bCmd,
                          kPresetCaptureMode.name(), 3, 4, gbyCaptureMode, startNext, 0, 0, 0, 0, 0);
    gbCapturePending = false;

    QString gauge;
    if (slot == 0) {
        // Looking the description up by itself tells whether the chosen text is a known gauge.
        // Device 1 skips this, as its cadence does not depend on the gauge.
        if (LookupString(gdbSystem, "Film Gauge", "Description", "Description", cfg.cmbFilmGauge.Text()).isEmpty()) {
            MsgDialog(QStringLiteral("Invalid Film Gauge, Strovel can not capture event.\r\n\r\n"
                                     "Capture mode will be terminated"),
                      48);
            ClearCaptureEvent();
            CapturePlaySound(QStringLiteral("CaptureWarning"));
            return false;
        }
        gauge = gaugeId();
    }
    const Cadence c = CaptureCadence(slot, giVideoFrameRate, giAudioTCRate, cfg.cmbFilmRate.Text(), gauge);
    if (slot == 0 && c.rateWarning)
        MsgDialog(QStringLiteral("Invalid Film Transfer Rate for 24 Frame per second video."), 48);
    LogAll("frmEvents", "AddCaptureEvent",
           QStringLiteral("Video Rate is: %1, Audio Rate is: %2").arg(giVideoFrameRate).arg(giAudioTCRate));
    LogAll("frmEvents", "AddCaptureEvent",
           QStringLiteral("Time Adj: %1, Audio Adj: %2, Film Adj: %3").arg(c.time).arg(c.audio).arg(c.film));

    MainWindowControls& w = mdi();
    e.sOutVideoTC = joinCode(w.lblVideoTC);
    e.sOutAudioTC = joinCode(w.lblAudioTC);
    e.sOutKKPrefix = w.lblKeyKode(0).Caption();
    e.sOutKeyKode = w.lblKeyKode(1).Caption() + w.lblKeyKode(3).Caption() + w.lblKeyKode(2).Caption();
    e.sOutInkPrefix = w.lblInk(0).Caption();
    e.sOutInk = w.lblInk(1).Caption() + w.lblInk(3).Caption() + w.lblInk(2).Caption();
    e.lAbsOut = noKeyKodeSource() ? TimeCodeToFrames(e.sOutVideoTC, giVideoFrameRate, gbVideoDropFrame) : glAbsCounter;

    // The ink counter has four digits of feet and starts again after 9999. An Out of 0002+00 after
    // an In of 9998+00 compares lower as text and gets the prefix 1, so it counts as 10002 feet
    // and the duration is 4 feet. The fixed width makes the text comparison valid.
    const auto inkWrap = [&] { return e.sOutInk < gsInInk ? QStringLiteral("1") : QStringLiteral("0"); };
    // The end trigger comes before the true end, so the Out point is moved later, the reverse of
    // the delay at the In point. The tests for zero protect the divisions by the cadence below.
    if (inkAdvanceEvent(code) && c.time > 0 && c.film > 0) {
        int64_t film = 0, video = 0;
        if (slot == 0) {
            film = round(feetAsFrames(cfg.txtInkAdvance(0).Text(), false));
            // At 25 fps video with 24 fps film, 240 film frames become 25 * 240 / 24 = 250 video
            // frames.
            video = round(double(c.time) * film / c.film);
        } else {
            video = round(boxNumber(cfg.txtInkAdvance(1).Text()) * c.time);
            film = round(double(video) * c.film / c.time);
        }
        e.sOutVideoTC = shiftCode(e.sOutVideoTC, video, giVideoFrameRate, gbVideoDropFrame);
        e.sOutAudioTC =
            shiftCode(e.sOutAudioTC, round(double(c.audio) * video / c.time), giAudioTCRate, gbAudioDropFrame);
        // The KeyKode moves with the film here, against it at the In point: a downward count gets
        // lower towards the end of the event.
        const QString t =
            feetFrames(filmFrames(e.sOutKKPrefix, e.sOutKeyKode, true, 1) + (c.direction > 0 ? film : -film), true, 1);
        e.sOutKeyKode = t.right(7);
        e.sOutKKPrefix = e.sOutKKPrefix.left(4) + t.left(4);
        e.sOutInk = feetFrames(filmFrames(inkWrap(), e.sOutInk, false, 1) + film, false, 1).right(7);
        e.lAbsOut += int32_t(film);
    }

    // The counter has 24 bits; time codes across midnight come back into one day.
    e.lAbsDuration = e.lAbsOut - glInAbsFrame;
    // An In of 16777200 and an Out of 100 give -16777100, and with 2^24 added the true 116 frames.
    if (e.lAbsDuration < 0) e.lAbsDuration += 16777216;
    FrameCount video = TimeCodeToFrames(e.sOutVideoTC, giVideoFrameRate, gbVideoDropFrame) -
                       TimeCodeToFrames(gsInVideoTC, giVideoFrameRate, gbVideoDropFrame);
    // At 25 fps an event from 23:59:59:00 to 00:00:01:00 first gives -2159950 frames; a day of
    // 2160000 brings it to 50.
    WrapFrames(video, giVideoFrameRate, gbVideoDropFrame);
    FrameCount audio = TimeCodeToFrames(e.sOutAudioTC, giAudioTCRate, gbAudioDropFrame) -
                       TimeCodeToFrames(gsInAudioTC, giAudioTCRate, gbAudioDropFrame);
    WrapFrames(audio, giAudioTCRate, gbAudioDropFrame);
    e.lVideoDuration = video;

    // Neither picture nor sound would be left to log, so nothing is stored. The warning text set
    // here still leads to the warning sound at the end.
    if (e.bWILD && e.bMOS) {
        e.sCaptureWarning = QStringLiteral("Event cannot be both WILD and MOS. Event discarded)");
        ShowCaptureWarning(e.sCaptureWarning);
    } else if (const double minimum = boxNumber(cfg.txtMinEventSize(slot).Text());
               !e.bWILD && minimum > 0 && minimum > e.lAbsDuration) {
        // The minimum is in film frames: with 24 set, an event of 20 is dropped. No warning text
        // is set, so the normal end sound plays; WILD takes skip this test.
        log.lblEventId.SetCaption(GetIDText(code) + QStringLiteral(": Event < Min Event Duration - this is discarded"));
    } else {
        // Compared by cross-multiplying, so no rounding can hide or invent a difference. With 24
        // fps film and 30 fps video, 48 film and 60 video frames give 48 * 5 = 60 * 4; 61 video
        // frames would warn.
        if (!e.bWILD && int64_t(e.lAbsDuration) * c.time != int64_t(e.lVideoDuration) * c.film)
            CaptureWarn(e, QStringLiteral("Video Duration Problem in event "),
                        QStringLiteral("Video duration not equal ABS Frames duration. "));
        if (!e.bMOS && cfg.chkCaptureAudio(slot).Value() == 1 &&
            int64_t(e.lVideoDuration) * c.audio != int64_t(audio) * c.time) {
            if (gbNoAudioWarnings && c.film > 0) {
                audio = FrameCount(round(double(e.lAbsDuration) * c.time / c.film));
                e.sOutAudioTC = shiftCode(gsInAudioTC, audio, giAudioTCRate, gbAudioDropFrame);
            } else {
                CaptureWarn(e, QStringLiteral("Audio Duration Problem in event "),
                            QStringLiteral("Audio duration not equal Video duration. "));
            }
        }
        const int perfIn = int(round(vb::Val(gsKKPerfAtIn)));
        const double kin = filmFrames(gsInKKPrefix, gsInKeyKode, true, perfIn);
        double kkDuration = 0;
        // At a KeyKode break the code on display need not belong to the film of this event, so the
        // Out code is computed from the In code and the counter. The duration then agrees by
        // construction and needs no check.
        if (code == 3) {
            const double kout = kin + e.lAbsDuration;
            kkDuration = kout - kin;
            const QString t = feetFrames(kout, true, perfIn);
            e.sOutKeyKode = t.right(7);
            e.sOutKKPrefix = gsInKKPrefix.left(4) + t.left(4);
        } else {
            const double kout = filmFrames(e.sOutKKPrefix, e.sOutKeyKode, true, int(round(vb::Val(gsKKPerf))));
            // For film that counts down the In code is the higher one, so the operands change
            // places and the duration stays positive.
            kkDuration = c.direction > 0 ? kout - kin : kin - kout;
            // A duration of zero, as when the code did not move at all, is not reported.
            if (cfg.chkCaptureKK(slot).Value() == 1 && kkDuration != 0 && kkDuration != e.lAbsDuration)
                CaptureWarn(e, QStringLiteral("KeyKode Duration Problem in event "),
                            QStringLiteral("KeyKode duration not equal ABS Frames duration. "));
        }
        e.sFootageText = feetFrames(kkDuration, true, 1);
        // inkWrap is evaluated again here because an ink advance may have carried the Out code
        // past 9999.
        const int64_t o = round(filmFrames(inkWrap(), e.sOutInk, false, int(round(vb::Val(gsInkPerf)))));
        const double n = filmFrames(QStringLiteral("0"), gsInInk, false, int(round(vb::Val(gsInkPerfAtIn))));
        const int64_t inkDuration = round(double(o) - n);
        if (cfg.chkCaptureInk(slot).Value() == 1 && inkDuration != 0 && inkDuration != e.lAbsDuration)
            CaptureWarn(e, QStringLiteral("Ink Code Duration Problem in event "),
                        QStringLiteral("Ink Code duration not equal ABS Frames duration. "));
        if (!e.bWILD && gbVideo1080p24 && e.sOutVideoTC.right(2).toInt() % 4 != 0 && !gbNoAFrameWarnings)
            CaptureWarn(e, QStringLiteral("Video Time code not 6 Hz aligned in event "),
                        QStringLiteral("Video Timecode not 6 Hz aligned. "));
        log.lblEventId.SetCaption(GetIDText(code));
        gsOutStatus = QStringLiteral("Out: ") + log.lblEventId.Caption();
        // The In values live in globals that ClearCaptureEvent empties, so the row is stored
        // first.
        StoreCapturedEvent(e);
    }
    ClearCaptureEvent();
    CapturePlaySound(e.sCaptureWarning.isEmpty() ? QStringLiteral("EndGrab") : QStringLiteral("CaptureWarning"));
    return true;
}

} // namespace strovel
