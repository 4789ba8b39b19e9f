// Switching the unit link to a slot's unit: the editor's loading senses each unit, and the
// handlers that talk to a unit first make it the link partner.

#include "configuration/config_apply.h"
#include "configuration/config_values.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_init.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

// Opens the link to the unit with the id: the program INI names it, the serial port is closed
// first, and the link is initialised.
bool OpenLinkTo(int32_t id) {
    MainWindowControls& mdi = frmMDI();
    if (mdi.Comm1.portOpen()) mdi.Comm1.setPortOpen(false);
    WriteIni("Communications", "Device", QString::number(id), gsIniFile);
    return InitializeComm();
}

} // namespace

bool DevicesShareAPort() {
    MainWindowControls& mdi = frmMDI();
    auto portOf = [&mdi](int slot) { return vb::Val(vb::Right(mdi.btnDevices(slot).ToolTipText(), 2)); };
    return portOf(0) == portOf(1);
}

bool ConnectDevice(int slot) {
    try {
        const bool samePort = DevicesShareAPort();
        const int32_t id = frmMDI().btnDevices(slot).Tag().toInt();
        if (id != 0 && id == giDeviceID) return true;
        giDeviceID = id;
        // Units on one serial port get a second try after the operator has connected this one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt)
                MsgDialog(QString("Please connect your ") + (slot == 0 ? "ENCODER" : "GLIMMERCAST") +
                          " and then click OK.");
            NewCommState(giCOMM_SELECT);
            if (!OpenLinkTo(id)) return false;
            gbReportNoResponse = !samePort;
            if (CheckCommDevice()) return true;
            if (!samePort) return false;
        }
        return false;
    } catch (const std::exception& e) {
        MsgDialog("Error connecting to device [" +
                  (dynamic_cast<const StrovelError*>(&e) ? static_cast<const StrovelError&>(e).description()
                                                         : QString::fromUtf8(e.what())) +
                  "]");
        return false;
    }
}

bool frmConfigDetail::LinkStep(int slot, bool samePort) {
    const int32_t id = frmMDI().btnDevices(slot).Tag().toInt();
    giDeviceID = id;
    bool retried = false;
    for (;;) {
        NewCommState(giCOMM_SELECT);
        if (!OpenLinkTo(id)) break;
        gbReportNoResponse = !samePort;
        if (CheckCommDevice()) return true;
        if (!samePort) break;
        if (retried) {
            MsgDialog("Expected device not found. Config will not be loaded from that device.");
            break;
        }
        MsgDialog(QString("Strovel has indentified that both of your devices are attached to the same comm port.\r\n") +
                  "Please connect your " + (slot == 0 ? "ENCODER" : "GLIMMERCAST") + " and then click OK.");
        retried = true;
    }
    if (gbShowWarnings)
        MsgDialog(QString("Strovel could not connect to your ") + SlotUnitName(slot) +
                      ". Device options will be taken from your project file.",
                  16);
    GetProjectOptions(int16_t(slot));
    return false;
}

} // namespace strovel
