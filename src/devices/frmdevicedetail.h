#pragma once

#include "devicelink/discovery.h"
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"

#include <optional>
#include <vector>

namespace strovel {

// Where the device window sends its discovery request; empty: the directed broadcast address of
// the local subnet. Tests point it at a unit's own address.
inline QString gsDiscoveryBroadcastAddress;

// "Device Details" / "Add Device": one [Devices] row, a model on a serial port or a unit found by
// network discovery. Shown modally by the options window with gbAddNew set; works on the current
// row of the options window's device list. In edit mode OK writes that row itself; in add mode it
// only reports its result ("1" OK, "-1" Cancel) and the options window adds the row.
class frmDeviceDetail : public controls::Form {
public:
    explicit frmDeviceDetail(controls::Data& devices);

    controls::Frame fraCommType{*this, "fraCommType"};
    controls::ControlArray<controls::OptionButton> optCommType{*this, "optCommType", {0, 1}, &fraCommType};
    controls::Label Label1{*this, "Label1"};
    controls::ComboBox cmbDevices{*this, "cmbDevices"};
    controls::ComboBox cmbUdpDevices{*this, "cmbUdpDevices"};
    controls::CommandButton btnDetect{*this, "btnDetect"};
    controls::Label lblPorts{*this, "lblPorts"};
    controls::ComboBox cmbPorts{*this, "cmbPorts"};
    controls::Label lblIPLabel{*this, "lblIPLabel"};
    controls::Label lblIPAddress{*this, "lblIPAddress"};
    controls::CheckBox chkActivate{*this, "chkActivate"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::Timer tmrAnnounce{*this, "tmrAnnounce"};

    QString result; // "1" OK, "-1" Cancel

    // The chosen discovered unit (model name, System Ident and IP address, trimmed); nothing
    // while no unit is chosen.
    std::optional<AnnouncedDevice> getNetworkDevice() const;
    // The units of the last listing, in list order.
    const std::vector<AnnouncedDevice>& Listed() const { return listed_; }

    void btnDetect_Click();
    void tmrAnnounce_Timer();

private:
    void Form_Load();
    void Form_Activate();
    void cmbDevices_Click();
    void optCommType_Click(int index);
    void cmbUdpDevices_Click();
    void btnOK_Click();
    void btnCancel_Click();
    bool IsDuplicate(const QString& model, const QString& tag);
    void SaveEditedRow();
    void EndWithNoneFound();
    bool NetworkOffered(int16_t model) const;

    controls::Data& devices_;
    dao::Recordset& Rows() { return devices_.Recordset(); }
    bool HasRow();
    std::vector<AnnouncedDevice> listed_;
    int lockRetryMax_ = 5;
    int retries_ = 0;
    bool addMode_ = false;
};

// Writes a unit's link into its [Devices] row being edited or added: a serial unit's name and port,
// or a network unit's address, ident and model; then the model's code and type.
void WriteDeviceLink(dao::Recordset& rs, bool serial, const QString& name, int comPort, const AnnouncedDevice* unit);

} // namespace strovel
