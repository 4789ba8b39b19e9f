/*
 * Fills the main window's function hooks with the firmware code, so callers reach it through those
 * hooks.
 */
#include "firmware/install.h"

#include "devicelink/link_host.h"
#include "firmware/firmware_check.h"
#include "firmware/frmfiletrsf.h"
#include "firmware/frmftptrsf.h"
#include "shell/main_window_hooks.h"

namespace strovel {

void InstallFirmwareWindows() {
    gfnShowFileTransfer = [] { ShowFileTransferWindow(); };
    gfnShowNetworkUpgrade = [] { ShowNetworkUpgradeWindow(); };
    // Latin-1 turns each byte into one character, so control bytes such as NAK reach the pane,
    // where the upload sequences look for them. Without an open window the text is dropped.
    gfnAppendTerminalText = [](const QByteArray& text) {
        if (frmFileTrsf* window = frmFileTrsf::Current()) window->AppendTerminal(QString::fromLatin1(text));
    };
    gCheckFirmwareVersions = [] { CheckFirmwareVersions(); };
}

} // namespace strovel
