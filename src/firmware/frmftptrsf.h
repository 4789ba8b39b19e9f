#pragma once

#include <QString>
#include <QStringList>

#include "platform/controls/controls.h"

namespace strovel {

// The "Network Firmare Upgrade" window: lets the user choose how the units' maker's network
// upgrade program finds the units, which firmware it loads and what it does afterwards, then
// starts it with those arguments and waits for it. The main window's discovery socket is closed
// while the window is open and bound again when it closes.
class frmFTPtrsf : public controls::Form {
public:
    static constexpr const char* kName = "frmFTPtrsf";

    frmFTPtrsf();

    controls::Frame fraDevices{*this, "fraDevices"};
    controls::OptionButton optNetAutoDevices{*this, "optNetAutoDevices", &fraDevices};
    controls::OptionButton optNetForceAutoDevices{*this, "optNetForceAutoDevices", &fraDevices};
    controls::OptionButton optSpecificIPs{*this, "optSpecificIPs", &fraDevices};
    controls::TextBox txtSpecificIPs{*this, "txtSpecificIPs", &fraDevices};
    controls::OptionButton optSysDefFileDevices{*this, "optSysDefFileDevices", &fraDevices};
    controls::TextBox txtSysDefFile{*this, "txtSysDefFile", &fraDevices};
    controls::CommandButton cmdSysDefFileBrowse{*this, "cmdSysDefFileBrowse", &fraDevices};
    controls::Frame fraDeviceTypes{*this, "fraDeviceTypes"};
    controls::Label Label1{*this, "Label1", &fraDeviceTypes};
    controls::CheckBox chkHDSD6250{*this, "chkHDSD6250", &fraDeviceTypes};
    controls::CheckBox chkHDSD6140{*this, "chkHDSD6140", &fraDeviceTypes};
    controls::CheckBox chkNetIF{*this, "chkNetIF", &fraDeviceTypes};
    controls::Frame fraFirmware{*this, "fraFirmware"};
    controls::OptionButton optLatestFirmware{*this, "optLatestFirmware", &fraFirmware};
    controls::TextBox txtBinDir{*this, "txtBinDir", &fraFirmware};
    controls::CommandButton cmdBinDirBrowse{*this, "cmdBinDirBrowse", &fraFirmware};
    controls::OptionButton optBinFile{*this, "optBinFile", &fraFirmware};
    controls::TextBox txtBinFile{*this, "txtBinFile", &fraFirmware};
    controls::CommandButton cmdBinFileBrowse{*this, "cmdBinFileBrowse", &fraFirmware};
    controls::CheckBox chkNoUpgrade{*this, "chkNoUpgrade", &fraFirmware};
    controls::Frame fraActions{*this, "fraActions"};
    controls::CheckBox chkReboot{*this, "chkReboot", &fraActions};
    controls::CheckBox chkReset{*this, "chkReset", &fraActions};
    controls::CommandButton cmdUpgrade{*this, "cmdUpgrade", &fraActions};
    controls::CommandButton cmdCancel{*this, "cmdCancel", &fraActions};

    // The system definition file, the folder of the latest firmware and one specific file.
    QString sSysDefFile;
    QString sBinDir;
    QString sBinFile;

    // The upgrade program: "rellflash" in the Rellmark folder of the firmware folder.
    static QString UpgradeProgram();
    // Its arguments as the window's choices give them; false (with a message) when a typed
    // address is not a valid IP address.
    bool UpgradeArguments(QStringList& arguments);

private:
    void Form_Load();
    void Form_Unload();
    void cmdUpgrade_Click();
    void ShowPath(controls::TextBox& box, const QString& path);
};

// Shows the window modally over the main window (the hook of Tools > Upgrade Firmware).
void ShowNetworkUpgradeWindow();

} // namespace strovel
