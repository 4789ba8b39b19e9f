/*
 * Collects the choices for one network firmware upgrade and turns them into the command line of an
 * external program. Loading the form closes the bound announce socket and fills in defaults that
 * depend on the current unit's hardware ID. The Browse handlers then replace the full paths kept
 * in the string members, while the text boxes show only a shortened form. Upgrade builds the
 * arguments from the options and those strings, saves the typed addresses, runs the program and
 * unloads the form. Unloading binds the socket again when networking is enabled, so every way out
 * of the window has to go through it.
 */
#include "firmware/frmftptrsf.h"

#include <QDir>
#include <QHostAddress>

#include "devicelink/discovery.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/local_address.h"
#include "firmware/firmware_files.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "foundation/winservices.h"
#include "platform/prompts.h"
#include "platform/udpsocket.h"
#include "shell/file_dialog.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

const QString kModule = QLatin1String(frmFTPtrsf::kName);
const QString kSection = QStringLiteral("Communications");
// Form_Load reads this key and cmdUpgrade_Click writes it, so the address list typed for one
// upgrade is offered at the next.
const QString kIpsKey = QStringLiteral("FTP Upgrade Ips");

// A check box value is not a plain bool; any value other than vbChecked counts as not ticked.
bool Ticked(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}

} // namespace

frmFTPtrsf::frmFTPtrsf() : Form(QLatin1String(kName), controls::FormKind::Dialog) {
    SetVisible(false);
    SetCaption(QStringLiteral("Network Firmare Upgrade"));
    Move(0, 0, 11040, 4650);
    // The two columns fit the form's width of 11040: the left frames end at 120 + 4320 = 4440, a
    // gap of 120 puts the right ones at 4560, and these end at 4560 + 6240 = 10800. Change one of
    // these numbers and the others must follow.
    constexpr int kLeftWidth = 4320, kRightLeft = 4560, kRightWidth = 6240;

    fraDevices.SetCaption(QStringLiteral("Devices"));
    fraDevices.Move(120, 120, kLeftWidth, 2400);
    optNetAutoDevices.SetCaption(QStringLiteral("Network auto-detect"));
    optNetAutoDevices.Move(120, 300, 4080, 255);
    optNetForceAutoDevices.SetCaption(QStringLiteral("Network force auto-detect"));
    optNetForceAutoDevices.Move(120, 600, 4080, 255);
    optSpecificIPs.SetCaption(QStringLiteral("Specific IP addresses (split by comma)"));
    optSpecificIPs.Move(120, 900, 4080, 255);
    txtSpecificIPs.Move(360, 1200, 3840, 315);
    optSysDefFileDevices.SetCaption(QStringLiteral("System definition file:"));
    optSysDefFileDevices.Move(120, 1620, 4080, 255);
    txtSysDefFile.Move(360, 1920, 2760, 315);
    cmdSysDefFileBrowse.SetCaption(QStringLiteral("Browse..."));
    cmdSysDefFileBrowse.Move(3240, 1905, 960, 345);

    fraDeviceTypes.SetCaption(QStringLiteral("Device Types"));
    fraDeviceTypes.Move(120, 2640, kLeftWidth, 1440);
    Label1.SetCaption(QStringLiteral("Allow upload firmware to these devices:"));
    Label1.Move(120, 300, 4080, 255);
    chkHDSD6250.SetCaption(QStringLiteral("DERO6250Z"));
    chkHDSD6250.Move(120, 630, 1920, 255);
    chkHDSD6140.SetCaption(QStringLiteral("HDSD6140"));
    chkHDSD6140.Move(2160, 630, 1920, 255);
    chkNetIF.Move(120, 990, 4080, 255);

    fraFirmware.SetCaption(QStringLiteral("Firmware"));
    fraFirmware.Move(kRightLeft, 120, kRightWidth, 2400);
    optLatestFirmware.SetCaption(QStringLiteral("Use latest available in:"));
    optLatestFirmware.Move(120, 300, 6000, 255);
    txtBinDir.Move(360, 600, 4680, 315);
    cmdBinDirBrowse.SetCaption(QStringLiteral("Browse..."));
    cmdBinDirBrowse.Move(5160, 585, 960, 345);
    optBinFile.SetCaption(QStringLiteral("Use specific .bin file:"));
    optBinFile.Move(120, 1020, 6000, 255);
    txtBinFile.Move(360, 1320, 4680, 315);
    cmdBinFileBrowse.SetCaption(QStringLiteral("Browse..."));
    cmdBinFileBrowse.Move(5160, 1305, 960, 345);
    chkNoUpgrade.SetCaption(QStringLiteral("No upgrade (just view)"));
    chkNoUpgrade.Move(120, 1860, 6000, 255);

    fraActions.SetCaption(QStringLiteral("Actions"));
    fraActions.Move(kRightLeft, 2640, kRightWidth, 1440);
    chkReboot.SetCaption(QStringLiteral("Reboot unit after upgrading firmware"));
    chkReboot.Move(120, 300, 6000, 255);
    chkReset.SetCaption(QStringLiteral("Reset most items to factory defaults after updating firmware"));
    chkReset.Move(120, 600, 6000, 255);
    cmdUpgrade.SetCaption(QStringLiteral("Upgrade"));
    cmdUpgrade.SetDefault(true);
    cmdUpgrade.Move(3540, 945, 1215, 375);
    cmdCancel.SetCaption(QStringLiteral("Cancel"));
    cmdCancel.SetCancel(true);
    cmdCancel.Move(4905, 945, 1215, 375);

    Load = [this] { Form_Load(); };
    // The bool& argument is ignored, so this handler does not stop the form from closing.
    Unload = [this](bool&) { Form_Unload(); };
    // The option handlers only switch the Browse buttons. A path picked earlier stays in its
    // member while the other option is selected and is used again if the user switches back.
    optLatestFirmware.Click = [this] {
        cmdBinDirBrowse.SetEnabled(true);
        cmdBinFileBrowse.SetEnabled(false);
    };
    optBinFile.Click = [this] {
        cmdBinFileBrowse.SetEnabled(true);
        cmdBinDirBrowse.SetEnabled(false);
    };
    optSysDefFileDevices.Click = [this] { cmdSysDefFileBrowse.SetEnabled(true); };
    for (controls::OptionButton* option : {&optNetAutoDevices, &optNetForceAutoDevices, &optSpecificIPs})
        option->Click = [this] { cmdSysDefFileBrowse.SetEnabled(false); };
    cmdBinDirBrowse.Click = [this] {
        const QString folder = BrowseForFolder(QStringLiteral("Select folder with firmware files"),
                                               GetSpecialFolder(CSIDL_DESKTOP), sBinDir, this, false);
        // An empty result means nothing was picked, so the earlier folder stays in force; the two
        // file handlers below do the same.
        if (folder.isEmpty()) return;
        sBinDir = folder;
        ShowPath(txtBinDir, sBinDir);
    };
    cmdBinFileBrowse.Click = [this] {
        const QString file = InputFilename(sBinFile, QString(), QStringLiteral("Firmware"),
                                           QStringLiteral("Bin Files|*.bin|All files|*.*"), false);
        if (file.isEmpty()) return;
        sBinFile = file;
        ShowPath(txtBinFile, sBinFile);
    };
    cmdSysDefFileBrowse.Click = [this] {
        const QString file = InputFilename(sSysDefFile, QString(), QStringLiteral("System Definition"),
                                           QStringLiteral("INI Files|*.ini|All files|*.*"), false);
        if (file.isEmpty()) return;
        sSysDefFile = file;
        ShowPath(txtSysDefFile, sSysDefFile);
    };
    cmdUpgrade.Click = [this] { cmdUpgrade_Click(); };
    cmdCancel.Click = [this] { UnloadForm(); };
}

// The path is only put together here. QDir::filePath does not check that the file exists, so a
// missing program shows up no earlier than when it is started.
QString frmFTPtrsf::UpgradeProgram() {
    return QDir(FirmwareFolder()).filePath(QStringLiteral("Rellmark/rellflash"));
}

// The box receives a shortened text that may no longer be a usable path. Code that needs the real
// path must read sBinDir, sBinFile or sSysDefFile and not the box. The caret goes behind the last
// character.
void frmFTPtrsf::ShowPath(controls::TextBox& box, const QString& path) {
    box.SetText(ShortenPath(path, 35));
    box.SetSelStart(int(box.Text().size()));
}

void frmFTPtrsf::Form_Load() {
    const QString procedure = QStringLiteral("Form_Load");
    LogInfo(kModule, procedure, QStringLiteral("Loading") + kModule);
    CenterForm(*this);
    // There may be no announce socket, or one that is not bound; both cases are passed over.
    // Closing it here is what makes the bind in Form_Unload necessary.
    UdpSocket* announce = Host().UdpAnnounce();
    if (announce && announce->isBound()) {
        LogDebug(kModule, procedure, QStringLiteral("frmMDI.udpAnnounce.Close"));
        announce->close();
    }
    optNetForceAutoDevices.SetValue(true);
    optLatestFirmware.SetValue(true);
    chkReboot.SetValue(controls::vbChecked);
    txtSpecificIPs.SetText(Host().ReadProgramIni(kSection, kIpsKey, QString()));

    const QString firmware = FirmwareFolder();
    sSysDefFile = QDir(firmware).filePath(QStringLiteral("rellcfg.ini"));
    sBinDir = firmware;
    sBinFile.clear();
    chkHDSD6250.SetVisible(false);
    chkHDSD6140.SetVisible(false);
    // The hardware ID picks the one model box that is shown and ticked, and a file pattern in the
    // firmware folder. With another ID both model boxes stay hidden and sBinFile stays empty.
    switch (gaHardwareID[size_t(giCurrentDevice)]) {
    case 0x4500:
        chkHDSD6140.SetVisible(true);
        chkHDSD6140.SetValue(controls::vbChecked);
        sBinFile = QDir(firmware).filePath(QStringLiteral("HS6140*.bin"));
        break;
    case 0x6800:
        chkHDSD6250.SetVisible(true);
        chkHDSD6250.SetValue(controls::vbChecked);
        sBinFile = QDir(firmware).filePath(QStringLiteral("HS6250*.bin"));
        break;
    default:
        break;
    }
    ShowPath(txtSysDefFile, sSysDefFile);
    ShowPath(txtBinDir, sBinDir);
    ShowPath(txtBinFile, sBinFile);
    // The caption takes the part of the button tip before " on COM", so a tip "Encoder on COM3"
    // would contribute "Encoder". A tip without that text contributes nothing.
    const QString tip = Host().DeviceButtonTip(giCurrentDevice);
    const qsizetype at = tip.indexOf(QLatin1String(" on COM"));
    chkNetIF.SetCaption(tip.left(at < 0 ? 0 : at + 1) + QStringLiteral(" Network interface"));
    // The three paths change only through their Browse buttons.
    for (controls::TextBox* box : {&txtBinDir, &txtBinFile, &txtSysDefFile}) {
        box->SetLocked(true);
        box->SetEnabled(false);
    }
    // These states match the options set above: latest firmware needs the folder button, and
    // forced auto-detect needs no system definition file. Change a default option and the matching
    // button must change here too.
    cmdBinDirBrowse.SetEnabled(true);
    cmdBinFileBrowse.SetEnabled(false);
    cmdSysDefFileBrowse.SetEnabled(false);
    LogInfo(kModule, procedure, QStringLiteral("End Sub"));
}

void frmFTPtrsf::Form_Unload() {
    // With networking disabled the socket stays as Form_Load left it.
    if (!gbNetEnabled) return;
    UdpSocket* announce = Host().UdpAnnounce();
    // A failure leaves discovery off until the next start; the program goes on.
    if (!announce || (!announce->isBound() && !announce->bind(QHostAddress(gsLocalIP), giDiscoveryPort)))
        LogError(kModule, QStringLiteral("Form_Unload"),
                 QStringLiteral("Announce Port not opened: ") + (announce ? announce->errorText() : QString()));
}

// The list is replaced on entry and filled step by step, so after false it holds only a part and
// must not be used. With the load defaults, hardware ID 0x4500 and the other boxes unticked, the
// result is -v -F -D, the firmware folder, -u HDSD6140 --boot.
bool frmFTPtrsf::UpgradeArguments(QStringList& arguments) {
    arguments = {QStringLiteral("-v")};
    // Plain auto-detect has no branch of its own: it adds no discovery argument. The address list
    // and the definition file both turn discovery off and name the units themselves.
    if (optNetForceAutoDevices.Value()) {
        arguments << QStringLiteral("-F");
    } else if (optSpecificIPs.Value()) {
        arguments << QStringLiteral("--nodiscovery");
        // Each piece is trimmed and gets its own -i, so "a, b" becomes -i a -i b. An empty box or
        // a trailing comma yields an empty piece, which goes through the same check.
        for (const QString& piece : txtSpecificIPs.Text().split(QLatin1Char(','))) {
            const QString address = piece.trimmed();
            if (!IsValidIPAddress(address)) {
                MsgDialog(QLatin1Char('"') + address +
                              QStringLiteral("\" is not a valid IP address.\rType the units' addresses separated by "
                                             "commas, for example 192.168.1.20,192.168.1.21"),
                          vbExclamation, QStringLiteral("Upgrade Error"));
                return false;
            }
            arguments << QStringLiteral("-i") << address;
        }
    } else if (optSysDefFileDevices.Value()) {
        arguments << QStringLiteral("--nodiscovery") << QStringLiteral("-d") << sSysDefFile;
    }
    if (optLatestFirmware.Value())
        arguments << QStringLiteral("-D") << sBinDir;
    else if (optBinFile.Value())
        arguments << QStringLiteral("-B") << sBinFile;
    if (Ticked(chkNoUpgrade)) arguments << QStringLiteral("--noupgrade");
    // Each ticked type adds its own -u pair, so several types can be passed in one run.
    if (Ticked(chkHDSD6250)) arguments << QStringLiteral("-u") << QStringLiteral("HDSD6250");
    if (Ticked(chkHDSD6140)) arguments << QStringLiteral("-u") << QStringLiteral("HDSD6140");
    if (Ticked(chkNetIF)) arguments << QStringLiteral("-u") << QStringLiteral("NetIF");
    if (Ticked(chkReboot)) arguments << QStringLiteral("--boot");
    if (Ticked(chkReset)) arguments << QStringLiteral("--resetmost");
    return true;
}

void frmFTPtrsf::cmdUpgrade_Click() {
    try {
        QStringList arguments;
        // The message has already been shown, so the window just stays open for a correction, and
        // the rejected list is not saved.
        if (!UpgradeArguments(arguments)) return;
        // The text is saved whichever device option is selected, so it has passed the address
        // check only when specific addresses were chosen. It is saved before the run, so a failed
        // start does not lose it.
        Host().WriteProgramIni(kSection, kIpsKey, txtSpecificIPs.Text());
        RunAndWait(UpgradeProgram(), arguments, vbNormalFocus, -1);
    } catch (const std::exception& e) {
        // After a failure the window stays open with its choices, so the user can change them and
        // try again.
        ReportError(QStringLiteral("There was a problem running the upgrade script"), QStringLiteral("Upgrade Error"),
                    QString(), QString(), e);
        return;
    }
    // Unloading comes after the wait, so the announce port is not bound again while the upgrade
    // program is still running.
    UnloadForm();
}

void ShowNetworkUpgradeWindow() {
    frmFTPtrsf window;
    window.Show(controls::vbModal, &frmMDI());
    // Cancel and a finished upgrade have already unloaded the form. If Show returns with it still
    // loaded, it is unloaded here so that Form_Unload runs before the object is destroyed.
    if (window.Loaded()) window.UnloadForm();
}

} // namespace strovel
