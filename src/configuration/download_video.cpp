// The first phase of a download: ask the unit which video standard it runs, confirm a change of
// the Glimmercast's output between standard and high definition, refuse a unit in automatic mode
// that runs another standard, and send the configured standard.

#include "configuration/config_download.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "devicelink/query_sender.h"
#include "foundation/dblookup.h"
#include "foundation/msgdialog.h"

namespace strovel {

// An empty reply returns the struct's defaults. Otherwise the reply's length decides how much is
// read: the second byte adds to the standard, and only a reply of exactly four bytes tells the
// output's definition.
SensedStandard DecodeSensedStandard(const QByteArray& reply) {
    SensedStandard s;
    if (reply.isEmpty()) return s;
    s.first = static_cast<uint8_t>(reply[0]);
    // Either of the top two bits marks a unit that is not in automatic mode.
    s.fixed = (s.first & 0xC0) != 0;
    s.sensed = s.first;
    // When fixed is false, bit 6 of the first byte is clear, so the addition cannot carry: 0x05
    // followed by 0x40 gives 0x45.
    if (reply.size() > 1) s.sensed = s.first + (static_cast<uint8_t>(reply[1]) & 0x40);
    if (reply.size() == 4) {
        s.tellsOutput = true;
        s.outputHD = (static_cast<uint8_t>(reply[3]) & 0x01) != 0;
    }
    return s;
}

// Builds the number to compare with the sensed one. Code 5 becomes 0x45 when not fractional and
// stays 5 when fractional. A reply of one byte cannot carry that bit, so the bare code is used.
int ConfiguredStandard(int code, bool fractional, int replyLength) {
    if (replyLength <= 1) return code;
    return code | (fractional ? 0 : 0x40);
}

namespace {

// The Glimmercast's output question; false when the user says No.
bool ConfirmOutputChange(const frmConfigDetail& f, int16_t dev, const SensedStandard& s) {
    if (!s.tellsOutput || dev != 1 || !gbShowWarnings) return true;
    const bool wantsHD = f.cmbOutputVideoType(dev).Text().contains("HDSDI");
    if (wantsHD == s.outputHD) return true;
    const QString to = wantsHD ? "High Definition." : "Standard Definition.";
    // Only the answer 7, No, stops the download; any other result lets it go on.
    return MsgDialog("The Glimmercast output will be changed to " + to + "\n\nDo you want to proceed?", 68) != 7;
}

void SendStandard(frmConfigDetail& f, int16_t dev, bool automaticOff, const QString& standard, int16_t saved) {
    // A named local, so that it lives until SetVideoStandard has returned.
    RaisedAckWait wait(saved, 20);
    SetVideoStandard(dev, automaticOff, standard, f.cmbInputVideoType(dev).Text(), f.cmbOutputVideoStd(dev).Text(),
                     f.cmbOutputVideoType(dev).Text());
}

} // namespace

void VideoStandardPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    const int16_t dev = run.device;
    QByteArray reply;
    SkipOnError([&] {
        reply = SendMessageWaitForReply(
            BuildMessage(kSenseVideoStandard.bAddr, kSenseVideoStandard.bID, kSenseVideoStandard.bCmd, QByteArray()),
            kSenseVideoStandard.name());
    });
    const SensedStandard sensed = DecodeSensedStandard(reply);
    bool proceed = true;
    // If the question itself fails, proceed stays true and the download goes on.
    SkipOnError([&] { proceed = ConfirmOutputChange(f, dev, sensed); });
    // A first byte of 0 ends the download just as a No does, before any setting is sent.
    if (!proceed || sensed.first == 0) {
        run.endedEarly = true;
        return;
    }
    // Later phases restore the acknowledge wait from this value, so it must be taken before
    // anything here raises the wait.
    run.savedAck = giAckTimeout;
    const bool automaticOff = FirstRecordInteger(gdbUser, "General", "AutoVideoStd") == 0;
    const QString mode = f.cmbVideoMode.Text();
    const int16_t hardwareId = gaHardwareID[dev];
    // A unit in fixed mode is simply sent the configured standard, without comparing it to the
    // sensed one. ID 4096 is sent nothing.
    if (sensed.fixed) {
        if (hardwareId != 4096) SkipOnError([&] { SendStandard(f, dev, automaticOff, mode, run.savedAck); });
        giAckTimeout = run.savedAck;
        return;
    }
    const int code = LookupByte(gdbSystem, "Video Standards", "Description", "Code", mode);
    const bool fractional = LookupBoolean(gdbSystem, "Video Standards", "Description", "Is Fractional", mode);
    // The reply's length goes in so that both sides carry bit 0x40 or neither does.
    if (sensed.sensed != ConfiguredStandard(code, fractional, int(reply.size()))) {
        const QString unit = dev == 0 ? "The Encoder is" : "The Glimmercast";
        const QString own = dev == 0 ? "the Encoder's" : "the Glimmercast's";
        SkipOnError([&] {
            MsgDialog(unit + " in auto video standard mode and " + own +
                          " current video standard conflicts with the configuration video standard.  Please verify "
                          "that the correct video standard is connected.\n\nThe configuration has been saved but will "
                          "not be sent until they match.",
                      16, "Communications error");
        });
        run.endedEarly = true;
        return;
    }
    // The standards already agree here, so only these three IDs are still sent one. Its name is
    // empty when the user's AutoVideoStd is 0.
    if (hardwareId == 0x6800 || hardwareId == 0x4500 || hardwareId == 0x4100)
        SkipOnError([&] { SendStandard(f, dev, automaticOff, automaticOff ? QString() : mode, run.savedAck); });
    giAckTimeout = run.savedAck;
}

} // namespace strovel
