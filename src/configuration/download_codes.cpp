// The codes of a download: generator assignments of the time-code, KeyKode, ink and tag outputs,
// their drop-frame and rate attributes, the time-code offsets, the KeyKode jam mode and, on the
// Glimmercast, the ANC fallback.

#include "configuration/config_download.h"
#include "configuration/config_globals.h"
#include "configuration/config_values.h"
#include "configuration/download_bytes.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "livestatus/live_state.h"
#include "shell/main_window_controls.h"

namespace strovel {

uint8_t AudioAttributeByte(bool dropFrame, int audioRate) {
    // The codes are even, which leaves bit 0 free for drop frame: 30 with drop frame gives 6 + 1 =
    // 7, and 25 without gives 4. Any other rate gives code 0.
    const int rate = audioRate == 24 ? 2 : audioRate == 25 ? 4 : audioRate == 30 ? 6 : 0;
    return static_cast<uint8_t>((dropFrame ? 1 : 0) + rate);
}

namespace {

uint8_t Gen(const QString& token) {
    return GeneratorOfToken(token);
}
// Takes the generator from the description the user chose in a list, whereas Gen takes a fixed
// token.
uint8_t GenOf(const controls::ComboBox& list) {
    return GeneratorOfDescription(list.Text());
}
// The attribute belongs to the output's generator, such as VTRT, and not to the source assigned to
// it.
void Attribute(const QString& output, uint8_t outputGen, uint8_t attribute) {
    SendBytes(1, 5, 0xA1, "Set Time Code Attributes - " + output, QByteArray() + char(outputGen) + char(attribute));
}
bool Ticked(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}

// "Preset Time Code Number" for an offset register from its box and sign box.
void SendOffset(uint8_t reg, const controls::TextBox& sign, const controls::TextBox& box, int16_t rate) {
    // A negative offset goes out as its complement in the day: at 25 frames, "-" with 00:00:00:05
    // becomes 23:59:59:20. The rate must be that of the code the register serves.
    const QString text = StoredOffset(sign.Text(), box.Text(), rate);
    PresetTimeCode(0xA7, reg, text.left(2), text.mid(3, 2), text.mid(6), text.right(2));
}

// The KeyKode and ABS frame assignments of a 0x4500 Encoder by its jam code.
void SendEncoder4500Assignments(uint8_t jamCode) {
    // Codes 5 and 6 move both outputs to another source, and 7 turns off KeyKode alone while ABS
    // stays. Any other code keeps the two defaults.
    QString keyKode = "KEYKODE", abs = "ABS";
    if (jamCode == 5) keyKode = abs = "FCLK";
    if (jamCode == 6) keyKode = abs = "ANC";
    if (jamCode == 7) keyKode = "_OFF";
    SkipOnError([&] { AssignGenerator("KeyKode", Gen("LOGKK"), Gen(keyKode)); });
    SkipOnError([&] { AssignGenerator("ABS Frames", Gen("LOGABS"), Gen(abs)); });
    // Codes 5 to 7 are expressed by the assignments alone, so no jam mode is sent for them. Code
    // 3, for example, sends KEYKODE, ABS and then mode 3.
    if (jamCode < 5 || jamCode > 7)
        SkipOnError([&] { SendBytes(1, 5, 0x88, "Select KeyKode Jam Mode", QByteArray(1, char(jamCode))); });
}

} // namespace

void CodesPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    const int16_t dev = run.device;
    const int16_t hardwareId = gaHardwareID[dev];
    {
        // The braces set how long this wait lives: it covers the video and audio assignments and
        // attributes, and ends before the audio offset is sent.
        RaisedAckWait wait(run.savedAck, 10);
        if (dev == 1 && f.cmbKeyKode(1).Text().contains("Film"))
            SkipOnError([&] { AssignGenerator("Video TM", Gen("VTRT"), GenOf(f.cmbKeyKode(1))); });
        SkipOnError([&] { AssignGenerator("Video TM", Gen("VTRT"), GenOf(f.cmbVideoTime(dev))); });
        SkipOnError([&] { AssignGenerator("Video UB", Gen("VTRU"), GenOf(f.cmbVideoUB(dev))); });
        SkipOnError([&] { Attribute("Video TM", Gen("VTRT"), Ticked(f.chkVideo_TimeDF(dev)) ? 1 : 0); });
        SkipOnError([&] { Attribute("Video UB", Gen("VTRU"), Ticked(f.chkVideo_UserBitsDF(dev)) ? 1 : 0); });
        SkipOnError([&] {
            // A hidden offset box sends nothing, so its register is not written. Register 39
            // counts at the video rate; register 40, further down, counts at the audio time-code
            // rate.
            if (f.medVideoOffset(dev).Visible())
                SendOffset(39, f.txtVideoOffsetSign(dev), f.medVideoOffset(dev), giVideoFrameRate);
        });
        SkipOnError([&] { AssignGenerator("Audio TM", Gen("ATRT"), GenOf(f.cmbAudioTime(dev))); });
        SkipOnError([&] { AssignGenerator("Audio UB", Gen("ATRU"), GenOf(f.cmbAudioUB(dev))); });
        SkipOnError([&] {
            // The audio time bits carry their rate as well as drop frame. The rate is the global
            // giAudioTCRate, so both slots are sent the same one, whatever this slot's own list
            // shows.
            Attribute("Audio TM", Gen("ATRT"), AudioAttributeByte(Ticked(f.chkAudio_TimeDF(dev)), giAudioTCRate));
        });
        SkipOnError([&] { Attribute("Audio UB", Gen("ATRU"), Ticked(f.chkAudio_UserBitsDF(dev)) ? 1 : 0); });
    }
    SkipOnError([&] {
        if (f.medAudioOffset(dev).Visible())
            SendOffset(40, f.txtAudioOffsetSign(dev), f.medAudioOffset(dev), giAudioTCRate);
    });
    // Everything from here to the return is for the Encoder; the code after it runs only for the
    // Glimmercast.
    if (dev == 0) {
        SkipOnError([&] {
            if (hardwareId == 4096 && gaBroadcast.at(24) == 0x99)
                PresetKeyKodeNumber("??000000", frmMDI().lblKeyKode(1).Caption(), frmMDI().lblKeyKode(2).Caption());
        });
        // Not wrapped in SkipOnError, since the manual flag and the KeyKode commands below all
        // need the code: an error here leaves the phase before any of them is sent.
        const uint8_t jamCode =
            LookupByte(gdbSystem, "KeyKode Jam Modes", "Description", "Code", f.cmbKeyKode(0).Text());
        gbKKJamManual = jamCode == 0 || jamCode == 5 || jamCode == 7;
        // Other Encoders take KEYKODE whatever the code and are sent every jam mode, 5 to 7
        // included. Only the 0x4500 expresses those three by assignments and gets a TAG assignment
        // here.
        if (hardwareId != 0x4500) {
            SkipOnError([&] { AssignGenerator("KeyKode", Gen("LOGKK"), Gen("KEYKODE")); });
            SkipOnError([&] { SendBytes(1, 5, 0x88, "Select KeyKode Jam Mode", QByteArray(1, char(jamCode))); });
        } else {
            SendEncoder4500Assignments(jamCode);
            SkipOnError([&] { AssignGenerator("TAG", Gen("LOGTAG"), Gen("TAG")); });
        }
        SkipOnError([&] { AssignGenerator("Ink", Gen("LOGINK"), GenOf(f.cmbInk(0))); });
        return;
    }
    SkipOnError([&] {
        // The value runs opposite to the box: ticked sends 0 and clear sends -1.
        SendBytes(15, 0, 0xC0, "Preset System Parameter 15- 25",
                  QByteArray() + char(25) + char(15) + ParameterValueBytes(Ticked(f.chkANCFallback) ? 0 : -1));
    });
    if (hardwareId == 0x6800)
        SkipOnError([&] {
            // With the film frame hidden, KeyKode is assigned to "_OFF" rather than skipped, so
            // that an assignment from an earlier download does not stay active.
            AssignGenerator("KeyKode", Gen("LOGKK"), f.fraFilm(1).Visible() ? GenOf(f.cmbKeyKode(1)) : Gen("_OFF"));
        });
    SkipOnError([&] { AssignGenerator("TAG", Gen("LOGTAG"), GenOf(f.cmbTagSource(1))); });
}

} // namespace strovel
