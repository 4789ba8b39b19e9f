// The download driver: one slot's configuration sent phase by phase to the current device, in
// download mode (the acknowledged senders skip everything after the first failed command), with
// the progress display of the editor and the windows refreshed afterwards.

#include "configuration/config_download.h"

#include "configuration/download_setup.h"
#include "configuration/download_windows.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/send_engine.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "platform/error.h"
#include "platform/pump.h"
#include "platform/vb.h"
#include "remote/ol_controller.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "shell/remote_link.h"

#include <cmath>

namespace strovel {

namespace {

const QString kNotSentYet =
    QStringLiteral("Configuration has been saved but will not be sent until communications have been re-established.");

bool EveryUnit(const DownloadRun&) {
    return true;
}
bool EncoderOnly(const DownloadRun& run) {
    return run.device == 0;
}
// Asked when the loop reaches the phase, not when the table is built, so a client that connected
// during the video phase is still seen.
bool WithRemotePeer(const DownloadRun&) {
    return RemotePeerConnected();
}

// The entry: "Select" only when the link is down; false (after its message) when the link
// cannot be brought to the Select state.
bool EnterSelectState() {
    // Any state other than no communication passes at once, without a "Select" being sent; the
    // test for the Select state below applies only to a link that was down on entry.
    if (giCommState != giCOMM_NOCOMM) return true;
    SendSelect();
    if (giCommState == giCOMM_NOCOMM) {
        MsgDialog("Communications have not been established.\n\n" + kNotSentYet, 16, "Communications error");
        return false;
    }
    if (giCommState != giCOMM_SELECT) {
        MsgDialog("Can not enter Select state to send Configuration Commands.\n\n" + kNotSentYet, 16,
                  "Communications error");
        return false;
    }
    return true;
}

// The event log's Grab button follows the Encoder's Frame Grab row.
void RefreshGrabButton(frmConfigDetail& f) {
    frmEvents* log = EventLogWindow();
    // The form flag and the pointer are both tested, so a closed event log is left alone.
    if (!gaFormOpen[kFormEvents] || !log) return;
    auto ticked = [](controls::ControlArray<controls::CheckBox>& boxes) {
        return boxes.Exists(13) && boxes(13).Value() == controls::vbChecked;
    };
    log->btnGrab.SetVisible(ticked(f.chkStartEvent) || ticked(f.chkEndEvent));
    // The button is left disabled whether or not it is shown; this refresh settles only its
    // visibility.
    log->btnGrab.SetEnabled(false);
}

} // namespace

const std::vector<DownloadPhase>& DownloadPhases() {
    // The order here is the order of sending. System parameters have no caption, so the status
    // line keeps the text of the phase before, which is the video phase when no remote client was
    // connected.
    static const std::vector<DownloadPhase> phases{
        {"Sending Video Mode and Parameters ...", EveryUnit, VideoStandardPhase},
        {"Disconnecting Remote Clients ...", WithRemotePeer, DropRemotePeersPhase},
        {"", EveryUnit, SystemParametersPhase},
        {"Sending Codes ...", EveryUnit, CodesPhase},
        {"Sending Outputs ...", EveryUnit, OutputsPhase},
        {"Sending Film Data ...", EncoderOnly, FilmDataPhase},
        {"Sending Capture Info ...", EveryUnit, CaptureInfoPhase},
        {"Sending Telecine Info ...", EncoderOnly, TelecineInfoPhase},
        {"Sending Windows ...", EveryUnit, WindowsPhase},
        {"Configuring Interface ...", EveryUnit, InterfacePhase},
    };
    return phases;
}

// Pairs with StopProgress, which undoes the hiding. Load is the one button that may already be
// hidden, so its state is noted in its tag, to be read back when the download is over.
void InitProgress(frmConfigDetail& f, int maximum, int minimum, const QString& caption) {
    SkipOnError([&] {
        f.prgProgress.SetMax(maximum);
        f.prgProgress.SetMin(minimum);
        f.prgProgress.SetValue(minimum);
    });
    f.lblStatus.SetCaption(caption);
    f.btnApply.SetVisible(false);
    f.btnCancel.SetVisible(false);
    f.btnOK.SetVisible(false);
    // Must come before Load is hidden, otherwise the tag would record "False" each time and
    // StopProgress would not bring the button back.
    f.btnLoad.SetTag(f.btnLoad.Visible() ? "True" : "False");
    f.btnLoad.SetVisible(false);
    f.prgProgress.SetVisible(true);
    f.lblStatus.SetVisible(true);
}

void StopProgress(frmConfigDetail& f) {
    f.prgProgress.SetValue(f.prgProgress.Max());
    f.prgProgress.SetVisible(false);
    f.lblStatus.SetVisible(false);
    f.btnApply.SetVisible(true);
    f.btnCancel.SetVisible(true);
    f.btnOK.SetVisible(true);
    if (f.btnLoad.Tag() == QLatin1String("True"))
        f.btnLoad.SetVisible(true);
    else
        f.btnLoad.SetTag(QString());
}

// The steps that can fail are guarded one by one, so a failure in one of them still lets the flags
// be cleared, the tag be set and the pointer return to normal.
void SendConfiguration(frmConfigDetail& f, int16_t device) {
    ShowHourglass();
    SkipOnError([&] { f.msLoadedConfigName = f.txtConfigName.Text(); });
    gbReportCommErrors = true;
    gbDownloading = true;
    // Cleared before the download, so that the test afterwards reports only what went wrong in
    // this run.
    gbDownloadError = false;
    SkipOnError([&] { DownloadConfiguration(f, device); });
    SkipOnError([&] { f.IncProgress(QString()); });
    // Download mode ends before the message box and the window refreshes, which therefore run as
    // ordinary traffic.
    gbDownloading = false;
    if (gbDownloadError)
        SkipOnError([] {
            MsgDialog("Strovel experienced problems downloading your configuration. Resend the config to confirm your "
                      "settings.");
        });
    gbDownloadError = false;
    SkipOnError([&] { RefreshGrabButton(f); });
    SkipOnError([&] { f.IncProgress(QString()); });
    if (gbProjectConfig) gbProjectConfigSent = true;
    SkipOnError([] {
        // The single production window goes first: with it open, the daily roll is not repainted
        // even if the production window is open too. The colour-decision window is handled
        // separately below.
        if (gaFormOpen[kFormProdSingle]) {
            if (gfnActivateProdSingle) gfnActivateProdSingle();
        } else if (gaFormOpen[kFormProduction]) {
            if (gfnRepaintDailyRoll) gfnRepaintDailyRoll();
        }
    });
    SkipOnError([] {
        if (gaFormOpen[kFormCDL] && gfnActivateCDL) gfnActivateCDL();
    });
    f.SetTag("1");
    RestoreNormalPointer();
}

void DownloadConfiguration(frmConfigDetail& f, int16_t device) {
    // The acknowledge wait is read here once, before anything is sent, and is the value the phases
    // return to after raising it.
    DownloadRun run{f, device, giAckTimeout};
    // Starts as true, so an error raised inside the entry check does not stop the download; only
    // an explicit refusal does.
    bool entered = true;
    SkipOnError([&] { entered = EnterSelectState(); });
    if (!entered) {
        f.mbCloseOnOK = !gbProjectConfig;
        return;
    }
    for (const DownloadPhase& phase : DownloadPhases()) {
        // Starts as true for the same reason: a test that fails with an error lets its phase run.
        bool runs = true;
        SkipOnError([&] { runs = phase.runsFor(run); });
        if (!runs) continue;
        if (*phase.caption) SkipOnError([&] { f.IncProgress(phase.caption); });
        SkipOnError([&] { phase.run(run); });
        // Leaving here also skips the end step, so neither the last progress step nor the return
        // to listening takes place.
        if (run.endedEarly) {
            f.mbCloseOnOK = !gbProjectConfig;
            return;
        }
    }
    SkipOnError([&] { f.IncProgress(QString()); });
    SkipOnError([] {
        // Takes up listening again after DropRemotePeersPhase stopped it, provided the remote menu
        // item is still checked.
        if (frmMDI().mnuToolsRemote.Checked()) RemoteLink().control().Listen();
    });
}

bool RemotePeerConnected() {
    return RemoteLink().control().ConnectionCount() > 0;
}

// Listening stops first, so that no new client can come in while the present ones are
// disconnected; the pump then lets the pending events be handled before the next phase sends.
void DropRemotePeersPhase(DownloadRun&) {
    SkipOnError([] { RemoteLink().control().StopListen(); });
    SkipOnError([] { RemoteLink().control().Disconnect(); });
    SkipOnError([] { PumpEvents(); });
}

void SendBytes(uint8_t addr, uint8_t id, uint8_t cmd, const QString& name, const QByteArray& data) {
    SendMessageWaitforACK(BuildMessage(addr, id, cmd, data), name);
}

void SendBytes(const DeviceCommand& c, const QByteArray& data) {
    SendBytes(c.bAddr, c.bID, c.bCmd, c.name(), data);
}

void AssignGenerator(const QString& output, uint8_t outputGen, uint8_t sourceGen) {
    // The sum starts from an empty QByteArray so that each char is appended as one byte; two chars
    // added directly would give a single integer.
    SendBytes(1, 5, 0xA0, "Select Generator Assignment - " + output, QByteArray() + char(outputGen) + char(sourceGen));
}

uint8_t GeneratorOfToken(const QString& token) {
    return LookupByte(gdbSystem, "Code Sources", "Field Value", "Gen Number", token);
}

uint8_t GeneratorOfDescription(const QString& description) {
    return LookupByte(gdbSystem, "Code Sources", "Description", "Gen Number", description);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after
// rounding, so 255.4 is accepted as 255 while 255.5 becomes 256 and raises the error.
uint8_t DataByte(double value) {
    const double rounded = vb::RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > 255) throw StrovelError(6, "Overflow");
    return static_cast<uint8_t>(rounded);
}

// Text such as "300" raises the overflow error of DataByte, so callers need a guarded step around
// it.
uint8_t BoxByte(const QString& text) {
    return DataByte(vb::Val(text));
}

int16_t ScaledAckWait(int16_t wait, int factor) {
    // Multiplied as int so that the product itself cannot wrap: 3000 times 10 gives 30000, while
    // 5000 times 10 gives 50000, which does not fit, and 5000 is returned.
    const int product = int(wait) * factor;
    return product > 32767 || product < -32768 ? wait : static_cast<int16_t>(product);
}

RaisedAckWait::RaisedAckWait(int16_t saved, int factor) : saved_(saved) {
    // Scaled from the saved wait, not from the current one, so raises that follow each other do
    // not multiply up.
    giAckTimeout = ScaledAckWait(saved, factor);
}
RaisedAckWait::~RaisedAckWait() {
    // Runs however the scope is left, so an error during sending cannot leave the longer wait in
    // force.
    giAckTimeout = saved_;
}

QByteArray ParameterValueBytes(int32_t value) {
    // Shifting the unsigned form keeps the sign bit out of it: 258 gives 02 01 00 00 and -1 gives
    // FF FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    return bytes;
}

QString ParameterMessageName(int classNumber, int parameter) {
    return "Preset System Parameter " + vb::Str(classNumber) + "-" + vb::Str(parameter);
}

ParameterRow ReadParameterRow(const dao::Recordset& rows) {
    const QVariant value = rows["Value"];
    return {vb::CInt(rows["Class"]), vb::CInt(rows["Parameter"]), value.isNull() ? 0 : vb::CLng(value)};
}

void SendParameterRow(const ParameterRow& row, int16_t saved, int16_t hardwareId, const std::function<void()>& send) {
    // The factors belong to class 0 only: parameter 10 gives 10 there, but 1 in class 1.
    const int factor = row.classNumber != 0 ? 1 : row.parameter == 10 ? 10 : row.parameter == 39 ? 2 : 1;
    {
        RaisedAckWait wait(saved, factor);
        SkipOnError(send);
    }
    // Done outside the guarded send, so the flag follows the row's value even when sending raised
    // an error.
    if (hardwareId == 0x4100 && row.classNumber == 1 && row.parameter == 31) gbProdMetaData = row.value != 0;
}

} // namespace strovel
