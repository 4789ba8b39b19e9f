// The device window's network discovery: the request broadcast from the main window's discovery
// socket, the listing of the units the socket's receive handler collected, and the choice of one.

#include "devicelink/discovery.h"
#include "devicelink/link_host.h"
#include "devicelink/local_address.h"
#include "devices/device_rules.h"
#include "devices/frmdevicedetail.h"
#include "foundation/commtrace.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/udpsocket.h"
#include "platform/vb.h"

#include <QHostAddress>
#include <QTime>
#include <algorithm>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmDeviceDetail");

// A wait of the program INI in milliseconds, held to what the timer takes.
int WaitSetting(const char* key, const char* defaultValue) {
    const double value = vb::Val(ReadIni(QStringLiteral("Communications"), QString::fromLatin1(key),
                                         QString::fromLatin1(defaultValue), gsIniFile));
    // A setting of 0 becomes 1 and 100000 becomes 65535. The clamp works on the double, before the
    // cast, so that a huge number cannot overflow the int.
    return static_cast<int>(std::clamp(value, 1.0, 65535.0));
}

// The discovery request: always these 18 bytes.
QByteArray DiscoveryRequest() {
    return DiscoveryDatagram(giDISCOVER_TYPE_REQUEST, 9, 18);
}

} // namespace

// Starts one discovery run and returns without waiting for the answers: it reopens the socket,
// empties the list, starts tmrAnnounce and sends the request. tmrAnnounce_Timer later shows what
// was heard; a failed bind or send ends in EndWithNoneFound instead.
void frmDeviceDetail::btnDetect_Click() {
    const QString proc = QStringLiteral("btnDetect");
    LogInfo(kModule, proc, QStringLiteral("Force network detect"));
    UdpSocket* socket = Host().UdpAnnounce();
    if (socket && socket->isBound()) {
        LogDebug(kModule, proc, QStringLiteral("frmMDI.udpAnnounce.Close"));
        socket->close();
    }
    // Zeroing the count before the socket is bound again keeps units of an earlier run out of the
    // next listing.
    giAnnouncedCount = 0;
    LogDebug(kModule, proc, QStringLiteral("cmbUdpDevices.Clear"));
    // While listed_ is empty, the placeholder at index 0 matches no unit, and getNetworkDevice
    // returns nothing for it.
    listed_.clear();
    cmbUdpDevices.Clear();
    cmbUdpDevices.AddItem(QStringLiteral("Detecting..."));
    cmbUdpDevices.SetListIndex(0);
    cmbUdpDevices.SetEnabled(false);
    LogDebug(kModule, proc,
             QStringLiteral("frmMDI.udpAnnounce.Open ") + QString::number(giDiscoveryPort) + QStringLiteral(" at ") +
                 gsLocalIP);
    // The socket is bound again as the main window binds it, so its receive handler keeps
    // collecting announcements after the window closes.
    if (!socket || !socket->bind(QHostAddress(gsLocalIP), giDiscoveryPort)) {
        // A null socket ends here too, with an empty error text, so the code after this block can
        // use the pointer without testing it.
        MsgDialog(QStringLiteral("The discovery port ") + QString::number(giDiscoveryPort) + QStringLiteral(" at ") +
                      gsLocalIP + QStringLiteral(" could not be opened: ") +
                      (socket ? socket->errorText() : QString()),
                  vbExclamation, QStringLiteral("Network Error"));
        EndWithNoneFound();
        return;
    }
    // Detect is disabled before events are pumped, so that a click handled in there cannot start a
    // second run.
    btnDetect.SetEnabled(false);
    PumpEvents();
    LogDebug(kModule, proc, QStringLiteral("Start listening - tmrAnnounce.Enabled = True "));
    tmrAnnounce.SetInterval(WaitSetting("Net Announce Timeout", "2000"));
    tmrAnnounce.SetEnabled(true);
    QString address = gsDiscoveryBroadcastAddress;
    try {
        // An address already set takes precedence. If working one out from the local address and
        // mask throws, the address is left empty, and the test below reports that without calling
        // send.
        if (address.isEmpty()) address = GetBroadcastAddress(gsLocalIP, gsSubnetMask);
    } catch (const std::exception&) {
        address.clear();
    }
    LogDebug(kModule, proc, QStringLiteral("frmMDI.udpAnnounce.Send to ") + address);
    if (address.isEmpty() || !socket->send(DiscoveryRequest(), QHostAddress(address), giDiscoveryPort)) {
        MsgDialog(QStringLiteral("The discovery request could not be sent to ") + address + QStringLiteral(": ") +
                      socket->errorText(),
                  vbExclamation, QStringLiteral("Network Error"));
        EndWithNoneFound();
        return;
    }
    if (Host().TraceOn())
        Host().Trace(QStringLiteral("> ") + CommLogTimeField(QTime::currentTime()) +
                     QStringLiteral(" Request Discovery Broadcast"));
    PumpEvents();
    LogInfo(kModule, proc, QStringLiteral("End Sub"));
}

// Leaves the window as after a run without result. listed_ has to be emptied together with the
// combo box, or index 0 would name a unit of an earlier listing instead of the placeholder.
void frmDeviceDetail::EndWithNoneFound() {
    tmrAnnounce.SetEnabled(false);
    listed_.clear();
    cmbUdpDevices.Clear();
    cmbUdpDevices.AddItem(QStringLiteral("None Found..."));
    cmbUdpDevices.SetListIndex(0);
    cmbUdpDevices.SetEnabled(false);
    btnDetect.SetEnabled(true);
}

void frmDeviceDetail::tmrAnnounce_Timer() {
    const QString proc = QStringLiteral("tmrAnnounce_Timer");
    if (gbAnnounceBusy) {
        // The receive handler holds the list: look again later, never wait on it.
        if (retries_ != lockRetryMax_) {
            ++retries_;
            tmrAnnounce.SetInterval(WaitSetting("Net Device Retry Time", "500"));
        }
        return;
    }
    // The flag is held just while the entries are copied; sorting and filling the combo box work
    // on the copy after its release.
    gbAnnounceBusy = true;
    tmrAnnounce.SetEnabled(false);
    std::vector<AnnouncedDevice> heard;
    // The second test keeps the index below kMaxAnnounced even if the count has gone beyond it.
    for (int i = 0; i < giAnnouncedCount && i < kMaxAnnounced; ++i)
        heard.push_back(gaAnnounced[size_t(i)]);
    gbAnnounceBusy = false;
    // The combo box is filled in this same order, because getNetworkDevice uses the list index
    // directly as an index into listed_.
    listed_ = SortedAnnouncements(std::move(heard));

    const bool hasRow = HasRow();
    const QString rowAddress = hasRow ? Rows()["IP Address"].toString() : QString();
    cmbUdpDevices.Clear();
    int candidate = -1;
    for (int i = 0; i < int(listed_.size()); ++i) {
        const AnnouncedDevice& unit = listed_[size_t(i)];
        cmbUdpDevices.AddItem(AnnouncedEntryText(unit));
        LogDebug(kModule, proc,
                 QStringLiteral("Discovered Device ") + AnnouncedEntryText(unit) + QStringLiteral(" at ") +
                     unit.deviceIP.trimmed());
        // The first unit of the tagged model becomes the candidate, and a unit at the row's own
        // address replaces it. With two units of that model and the row's address on the second,
        // the candidate goes from 0 to 1.
        if (candidate == -1 && unit.modelName.trimmed() == cmbUdpDevices.Tag())
            candidate = i;
        else if (hasRow && unit.deviceIP.trimmed() == rowAddress)
            candidate = i;
    }
    if (listed_.empty()) {
        EndWithNoneFound();
        return;
    }
    int chosen = candidate;
    // An edit looks for the row's exact entry, name and ident together, and hands the candidate
    // over as the fallback.
    if (!addMode_ && hasRow)
        chosen = FindListIndex(cmbUdpDevices,
                               Rows()["Name"].toString() + QStringLiteral(" - ") + Rows()["Ident"].toString(),
                               candidate);
    if (chosen >= 0) cmbUdpDevices.SetListIndex(chosen);
    cmbUdpDevices.SetEnabled(true);
    // A new unit can only be added once one is chosen; an edit may keep the row's own unit.
    btnOK.SetEnabled(chosen >= 0 || !addMode_);
    btnDetect.SetEnabled(true);
}

// Without a chosen unit, as with a placeholder entry, the address is blanked and OK is disabled.
void frmDeviceDetail::cmbUdpDevices_Click() {
    const std::optional<AnnouncedDevice> unit = getNetworkDevice();
    lblIPAddress.SetCaption(unit ? unit->deviceIP : QString());
    btnOK.SetEnabled(unit.has_value());
}

} // namespace strovel
