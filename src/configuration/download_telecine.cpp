// The telecine information of an Encoder download: the telecine type and its adjustments, the
// bi-phase rate, the frame-pulse handling, the video and film delays, then every device parameter
// of the chosen telecine setup.

#include "configuration/config_download.h"
#include "configuration/download_bytes.h"
#include "configuration/download_setup.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "platform/vb.h"

namespace strovel {

QString TelecineParameterName(int classNumber, int parameter) {
    return QStringLiteral("Preset Telecine Parameter %1-%2").arg(classNumber).arg(parameter);
}

QByteArray TelecineParameterData(int classNumber, int parameter, int32_t value) {
    return ByteRow({double(parameter), double(classNumber)}) + ParameterValueBytes(value);
}

namespace {

// The setup's [Telecine Parameters] rows in class and parameter order; the setup name is bound.
// Two parameters the unit is slow to acknowledge get a longer wait.
void SendSetupParameters(const QString& setup, int16_t saved, int16_t hardwareId) {
    dao::Recordset rows = gdbUser.OpenRecordset(
        "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = ? ORDER BY Class, Parameter", dao::dbOpenSnapshot,
        dao::dbReadOnly, {setup});
    for (; !rows.Eof(); rows.MoveNext()) {
        SkipOnError([&] {
            const ParameterRow row = ReadParameterRow(rows);
            SendParameterRow(row, saved, hardwareId, [&row] {
                SendBytes(1, 5, 0xC0, TelecineParameterName(row.classNumber, row.parameter),
                          TelecineParameterData(row.classNumber, row.parameter, row.value));
            });
        });
    }
}

uint8_t Code(const char* table, const char* index, const char* field, const controls::ComboBox& list) {
    return LookupByte(gdbSystem, table, index, field, list.Text());
}

} // namespace

void TelecineInfoPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    // Without a chosen setup (the configuration's is missing) nothing of a setup goes out: the five
    // settings only when the configuration overrides them, no parameters.
    const bool chosen = f.TelecineSetupChosen();
    if (!chosen && f.chkOverride.Value() != controls::vbChecked) return;
    SkipOnError([&] {
        const controls::ComboBox& type = f.cmbTelecineType;
        SendBytes(1, 5, 0xA4, "Preset Telecine Type",
                  QByteArray() + char(Code("Telecine Types", "Telecine", "Code", type)) +
                      char(Code("Telecine Types", "Telecine", "Video Adjust", type)) +
                      char(Code("Telecine Types", "Telecine", "Film Adjust", type)));
    });
    SkipOnError([&] {
        SendBytes(1, 5, 0x89, "Select Bi-Phase Rate",
                  QByteArray(1, char(Code("Biphase Rate", "Description", "Code", f.cmbBiPhaseRate))));
    });
    SkipOnError([&] {
        SendBytes(1, 5, 0x8B, "Frame Handling",
                  QByteArray(1, char(Code("Frame Handling", "Description", "Code", f.cmbFramePulse))));
    });
    SkipOnError(
        [&] { SendBytes(1, 5, 0x49, "Preset Video Delay", QByteArray(1, char(BoxByte(f.txtVideoDelay.Text())))); });
    SkipOnError(
        [&] { SendBytes(1, 5, 0x80, "Preset Film Delay", QByteArray(1, char(BoxByte(f.txtFilmDelay.Text())))); });
    const int16_t hardwareId = gaHardwareID[0];
    if (chosen && hardwareId != 4096)
        SkipOnError([&] { SendSetupParameters(f.cmbTelecineSetup.Text(), run.savedAck, hardwareId); });
    giAckTimeout = run.savedAck;
}

} // namespace strovel
