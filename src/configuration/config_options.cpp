// The units' hardware options kept in a configuration's rows.

#include "configuration/config_values.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/link_state.h"
#include "foundation/msgdialog.h"

namespace strovel {

namespace {

// An entry's position is its bit number in the stored HWOptions word, so reordering the list would
// change the meaning of saved rows. The entries are pointers, which lets callers write to the
// global flags through them.
std::array<std::array<bool, 2>*, 8> OptionFlags() {
    return {&ga3PerfOption, &gaARRIOption, &ga8PerfOption,   &ga65mmOption,
            &ga2PerfOption, &gaRDXOption,  &ga6210DLOOption, &gaKKRdrOption};
}

} // namespace

// Tries the current row first and scans from the start only if that belongs to another device.
// Without a row, or with a null word, gaHWOptions keeps its value and the flags are still derived
// from it.
void frmConfigDetail::GetProjectOptions(int16_t device) {
    bool found = false;
    try {
        found = !mrsConfig.Eof() && !mrsConfig.Bof() && mrsConfig["Device"].toInt() == device;
        if (!found)
            for (mrsConfig.MoveFirst(); !mrsConfig.Eof(); mrsConfig.MoveNext())
                if (mrsConfig["Device"].toInt() == device) {
                    found = true;
                    break;
                }
        if (found) {
            const QVariant word = mrsConfig["HWOptions"];
            if (!word.isNull()) gaHWOptions[device] = int16_t(word.toInt());
        }
    } catch (const std::exception&) {
    }
    if (!found)
        ReportMissingRow("Project Does not contain a configuration for the current device [ " +
                         QString::number(device) + "]");
    const auto flags = OptionFlags();
    // With a word of 0x0105, bits 0 and 2 set ga3PerfOption and ga8PerfOption and clear the other
    // six; the high byte gives hardware id 0x0100. A zero high byte keeps the earlier id.
    for (int bit = 0; bit < 8; ++bit)
        (*flags[bit])[device] = (gaHWOptions[device] & (1 << bit)) != 0;
    if ((gaHWOptions[device] & 0xFF00) != 0) gaHardwareID[device] = int16_t(gaHWOptions[device] & 0xFF00);
}

void frmConfigDetail::CheckDeviceOptions(int16_t device) {
    if (!gbShowWarnings) return;
    // Starts as true so that a null word or a failed read also brings the warning.
    bool differs = true;
    try {
        const QVariant word = mrsConfig["HWOptions"];
        if (!word.isNull()) {
            const int stored = word.toInt();
            const auto flags = OptionFlags();
            differs = false;
            for (int bit = 0; bit < 8; ++bit)
                if (((stored & (1 << bit)) != 0) != (*flags[bit])[device]) differs = true;
        }
    } catch (const std::exception&) {
    }
    if (!differs) return;
    MsgDialog(QString("This configuration was saved with different options for the ") + SlotUnitName(device) +
                  " than are\ncurrently enabled.  Please verify your settings before using this\nconfiguration.",
              48, "Warning");
}

} // namespace strovel
