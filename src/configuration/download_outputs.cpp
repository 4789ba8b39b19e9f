// The outputs of a download: what feeds each LTC generator output, the Encoder's ANC encoder, the
// VITC generator with its three outputs and their lines, and the white flag.

#include "configuration/config_download.h"
#include "configuration/download_setup.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "foundation/dblookup.h"
#include "platform/vb.h"

namespace strovel {

// The result has three bytes in the short form and five otherwise. A line byte of 12 goes out as
// 0x8C with encoding on and as 0x0C with it off.
QByteArray AncControlData(bool encodingOn, const QString& lineText, bool groupSelectOffered, bool cdlInAnc) {
    const uint8_t line = BoxByte(lineText);
    QByteArray data;
    data += static_cast<char>(encodingOn ? line | 0x80 : line);
    data += QByteArray(2, '\0');
    if (!groupSelectOffered) return data;
    data += '\xFF';
    // && binds before ?:, so BF needs both encoding on and no colour decisions in ANC; each other
    // combination gives FF.
    data += encodingOn && !cdlInAnc ? '\xBF' : '\xFF';
    return data;
}

namespace {

// "Select Generator Assignment": the output's generator number, then that of the chosen source.
void Assign(const QString& name, const QString& outputToken, const controls::ComboBox& source) {
    // Both generator numbers are worked out before the assignment is made, so an error in either
    // lookup leaves this output unassigned and the caller's SkipOnError goes on to the next.
    const uint8_t output = GeneratorOfToken(outputToken);
    AssignGenerator(name, output, GeneratorOfDescription(source.Text()));
}

// Only a full tick counts; a greyed box reads as off.
bool On(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}
// A box the form hides counts as off, whatever tick it still holds.
bool ShownAndOn(const controls::CheckBox& box) {
    return box.Visible() && On(box);
}

void SendAncControls(frmConfigDetail& f) {
    const bool encodingOn = ShownAndOn(f.chkAnc(0)) || ShownAndOn(f.chkMonAncEnc(0));
    // [Ignore] True means the bitmapped group select is not offered: the short form.
    const bool offered =
        !LookupBoolean(gdbSystem, "Misc Options", "Description", "Ignore", "Bitmapped VANC group select");
    // Unlike On, this test takes a greyed box as set.
    const bool cdl = f.chkCDLAnc(0).Visible() && f.chkCDLAnc(0).Value() != controls::vbUnchecked;
    SendBytes(1, 5, 0xAD, "Preset ANC Controls", AncControlData(encodingOn, f.txtAncLine(0).Text(), offered, cdl));
}

// The generator is switched on first, then its sources, lines and white flag follow. Each step has
// its own SkipOnError, so one that fails does not hold back the rest.
void SendVitc(frmConfigDetail& f, int16_t dev) {
    if (!On(f.chkEnableVITC(dev))) {
        SkipOnError([] { SendBytes(1, 5, 0x2F, "Disable VITC generator", QByteArray()); });
        // Leaving here also skips the white flag: with VITC off, neither its enable nor its
        // disable goes out.
        return;
    }
    SkipOnError([] { SendBytes(1, 5, 0x2E, "Enable VITC generator", QByteArray()); });
    SkipOnError([&] { Assign("VITC 1 TM", "VITC1T", f.cmbVITC1Time(dev)); });
    SkipOnError([&] { Assign("VITC 1 UB", "VITC1U", f.cmbVITC1UserBits(dev)); });
    SkipOnError([&] { Assign("VITC 2", "VITC2", f.cmbVITC2Time(dev)); });
    SkipOnError([&] { Assign("VITC 3 TM", "VITC3T", f.cmbVITC3Time(dev)); });
    SkipOnError([&] { Assign("VITC 3 UB", "VITC3U", f.cmbVITC3UserBits(dev)); });
    // The six line boxes are gathered before the one call, so an error in reading any of them
    // sends no lines at all. Both arrays run in the order VITC 1, 2, 3.
    SkipOnError([&] {
        VitcLineSettings lines;
        lines.duplicateLines = On(f.chkShow2ndLineNumber(dev));
        lines.firstLine = {f.txtVITC1_LineNum1(dev).Text(), f.txtVITC2_LineNum1(dev).Text(),
                           f.txtVITC3_LineNum1(dev).Text()};
        lines.secondLine = {f.txtVITC1_LineNum2(dev).Text(), f.txtVITC2_LineNum2(dev).Text(),
                            f.txtVITC3_LineNum2(dev).Text()};
        PresetVITCLines(lines);
    });
    if (On(f.chkWhiteFlag(dev))) {
        SkipOnError([] { SendBytes(1, 5, 0x38, "Enable White Flag", QByteArray()); });
        SkipOnError([&] {
            // One box supplies both bytes: a line byte of 10 is sent as 0A 0A.
            const uint8_t line = BoxByte(f.txtWhiteFlagLine1(dev).Text());
            SendBytes(1, 5, 0xA9, "Preset White Flag Lines", QByteArray() + char(line) + char(line));
        });
    } else {
        SkipOnError([] { SendBytes(1, 5, 0x39, "Disable White Flag", QByteArray()); });
    }
}

} // namespace

void OutputsPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    const int16_t dev = run.device;
    SkipOnError([&] { Assign(" VLTC Out TM", "LTCT", f.cmbLTCTime(dev)); });
    SkipOnError([&] { Assign(" VLTC Out UB", "LTCU", f.cmbLTCUserBits(dev)); });
    if (dev == 0) {
        SkipOnError([&] { Assign(" ALTC Out TM", "LTC2GT", f.cmbLTC2Time(0)); });
        SkipOnError([&] { Assign(" ALTC Out UB", "LTC2GU", f.cmbLTC2UserBits(0)); });
        // Bit 0x1000 in the Encoder's ID suppresses the ANC message: ID 4096 is that bit alone,
        // while 0x4500 does not have it and gets the message.
        if ((gaHardwareID[0] & 0x1000) == 0) SkipOnError([&] { SendAncControls(f); });
    }
    // An Encoder at high definition gets no VITC and no white flag, neither on nor off.
    if (dev == 1 || !gbHDResolution) SendVitc(f, dev);
}

} // namespace strovel
