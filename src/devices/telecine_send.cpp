/*
 * Sends a telecine setup to the unit in two stages. The presets come from the fields passed in,
 * with type and rate names turned into codes through the system database; the parameters come from
 * the rows stored in the user database under the setup's name, so those must be saved before the
 * call. The link state is tested before the first stage, and the answering unit between the two.
 */
#include "devices/telecine_send.h"

#include "configuration/config_download.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/device_selection.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devices/telecine_rows.h"
#include "foundation/dblookup.h"
#include "foundation/msgdialog.h"
#include "platform/prompts.h"
#include "platform/dao/dao.h"
#include "platform/vb.h"

namespace strovel {

namespace {

uint8_t Code(const char* table, const char* index, const char* field, const QString& key) {
    return LookupByte(gdbSystem, table, index, field, key);
}

// The 1 after the name is the count of data bytes; the zeros only fill the remaining places.
void SendPreset(uint8_t cmd, const char* name, uint8_t byte) {
    SendMessageBytes(1, 5, cmd, QString::fromLatin1(name), 1, byte, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace

QString TelecineSetupParameterName(int classNumber, int parameter) {
    return "Preset Telecine Parameter " + vb::Str(classNumber) + "-" + vb::Str(parameter);
}

void ShowNotSentForNoComm(const QString& what) {
    MsgDialog(QStringLiteral("Communications have not been established.\n\n") + what +
                  QStringLiteral(" has been saved but will not be sent until communications have been re-established."),
              vbOKOnly + vbCritical, QStringLiteral("Communications error"));
}

void SendTelecineTypePresets(const TelecineSetupFields& setup) {
    const QString& type = setup.telecineType;
    SendMessageBytes(1, 5, 0xA4, QStringLiteral("Preset Telecine Type"), 3,
                     Code("Telecine Types", "Telecine", "Code", type),
                     Code("Telecine Types", "Telecine", "Video Adjust", type),
                     Code("Telecine Types", "Telecine", "Film Adjust", type), 0, 0, 0, 0, 0);
    SendPreset(0x89, "Select Bi-Phase Rate", Code("Biphase Rate", "Description", "Code", setup.biphaseRate));
    SendPreset(0x8B, "Frame Handling", Code("Frame Handling", "Description", "Code", setup.framePulse));
    // The delay is converted only when its own command is due, so a film delay of 300 raises after
    // the four commands before it have gone out.
    SendPreset(0x49, "Preset Video Delay", BoxByte(setup.videoDelay));
    SendPreset(0x80, "Preset Film Delay", BoxByte(setup.filmDelay));
}

void SendTelecineSetup(const TelecineSetupFields& setup) {
    if (giCommState == giCOMM_NOCOMM) {
        // The outcome is read from giCommState, hence the second test of the same variable.
        SendSelect();
        if (giCommState == giCOMM_NOCOMM) {
            ShowNotSentForNoComm(QStringLiteral("Telecine Setup"));
            return;
        }
    }
    SendTelecineTypePresets(setup);
    GetHWOptions();
    gbReportNoResponse = true;
    if (!CheckCommDevice()) return;
    const int16_t hardwareId = gaHardwareID[giCurrentDevice];
    if (hardwareId == 4096) return;
    dao::Recordset rows = gdbUser.OpenRecordset(
        "SELECT * FROM [Telecine Parameters] WHERE [Telecine Setup] = ? ORDER BY Class, Parameter",
        dao::dbOpenSnapshot, dao::dbReadOnly, {setup.name});
    // Read once before the loop, so that each row is handed the same starting timeout.
    const int16_t saved = giAckTimeout;
    for (; !rows.Eof(); rows.MoveNext()) {
        const ParameterRow row = ReadParameterRow(rows);
        // The lambda holds a reference to this iteration's row and must not be kept beyond the
        // call.
        SendParameterRow(row, saved, hardwareId, [&row] {
            const QByteArray value = ParameterValueBytes(row.value);
            // The data starts with the parameter number and then the class, the reverse of the
            // name: class 5, parameter 12 is named 5-12 but sent as 12, 5.
            SendMessageBytes(1, 5, 0xC0, TelecineSetupParameterName(row.classNumber, row.parameter), 6,
                             DataByte(row.parameter), DataByte(row.classNumber), uint8_t(value[0]),
                             uint8_t(value[1]), uint8_t(value[2]), uint8_t(value[3]), 0, 0);
        });
    }
    rows.Close();
}

} // namespace strovel
