/*
 * Edits the link of one device row: a model on a serial port, or a unit picked from a network
 * discovery. Form_Load fills the controls from the current row, and the comm type option then
 * decides which set of controls is visible. On the network side OK waits for a chosen unit, which
 * getNetworkDevice looks up in listed_. In edit mode btnOK_Click checks for duplicates and writes
 * the row through WriteDeviceLink. The combo boxes' tags carry the model name that the duplicate
 * check and the preselection of a unit compare against.
 */
#include "devices/frmdevicedetail.h"

#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/local_address.h"
#include "devicelink/port_scan.h"
#include "devices/device_rules.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "users/users.h"
#include "users/window_helpers.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmDeviceDetail");
const QString kDefaultModel = QStringLiteral("VIRI6140DU");
constexpr int kSerial = 0;
constexpr int kNetwork = 1;

} // namespace

frmDeviceDetail::frmDeviceDetail(controls::Data& devices)
    : Form(kModule, controls::FormKind::Dialog), devices_(devices) {
    SetCaption(QStringLiteral("Device Details"));
    fraCommType.SetCaption(QString());
    optCommType(0).SetCaption(QStringLiteral("Comm Port"));
    optCommType(1).SetCaption(QStringLiteral("Network"));
    Label1.SetCaption(QStringLiteral("Device"));
    cmbDevices.SetStyle(controls::vbComboDropdownList);
    cmbUdpDevices.SetStyle(controls::vbComboDropdownList);
    // The serial controls are the ones visible at first; optCommType_Click swaps the two sets.
    cmbUdpDevices.SetVisible(false);
    // The two lists share a place, wide enough for a unit's entry ("VIRI6140DU - 10") and "None Found...".
    cmbDevices.SetWidth(2250);
    cmbUdpDevices.SetWidth(2250);
    cmbPorts.SetStyle(controls::vbComboDropdownList);
    lblPorts.SetCaption(QStringLiteral("Port"));
    lblIPLabel.SetCaption(QStringLiteral("IP Address"));
    lblIPLabel.SetVisible(false);
    lblIPAddress.SetAlignment(2); // centred
    lblIPAddress.SetUseMnemonic(false); // the unit's address, shown as it stands
    lblIPAddress.SetVisible(false);
    // Wide enough for any dotted address.
    lblIPAddress.SetWidth(2000);
    chkActivate.SetCaption(QStringLiteral("Activate Device"));
    btnDetect.SetCaption(QStringLiteral("Detect"));
    btnDetect.SetVisible(false);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    tmrAnnounce.SetEnabled(false);
    tmrAnnounce.SetInterval(2000);
    for (const QString& name : DeviceModelNames())
        cmbDevices.AddItem(name);
    // The model list and the discovered-unit list share a place, as do the port list and the
    // address, and their captions.
    SetLayoutRows(&fraCommType, {{controls::LayoutCell({&optCommType(0), &optCommType(1)})}});
    SetLayoutRows(nullptr, {{controls::LayoutCell(fraCommType, 3)},
                            {controls::LayoutCell(Label1), controls::LayoutCell({&cmbDevices, &cmbUdpDevices}),
                             controls::LayoutCell(btnDetect)},
                            {controls::LayoutCell({&lblPorts, &lblIPLabel}),
                             controls::LayoutCell({&cmbPorts, &lblIPAddress}, 2)},
                            {controls::LayoutCell(chkActivate, 3)},
                            {controls::LayoutCell({&btnOK, &btnCancel}, 3)}});

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    cmbDevices.Click = [this] { cmbDevices_Click(); };
    optCommType.On(&controls::OptionButton::Click, [this](int index) { optCommType_Click(index); });
    cmbUdpDevices.Click = [this] { cmbUdpDevices_Click(); };
    btnDetect.Click = [this] { btnDetect_Click(); };
    tmrAnnounce.TimerEvent = [this] { tmrAnnounce_Timer(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
}

// Whether the list has a current row whose fields can be read. An open but empty recordset fails
// the Eof and Bof tests, so callers fall back to their defaults.
bool frmDeviceDetail::HasRow() {
    const dao::Recordset& rs = Rows();
    return rs.IsOpen() && !rs.Eof() && !rs.Bof();
}

// All three conditions are needed: networking enabled, a known local address to bind the discovery
// socket to, and a model that can be reached by network.
bool frmDeviceDetail::NetworkOffered(int16_t model) const {
    return gbNetEnabled && !gsLocalIP.isEmpty() && IsNetworkCapableModel(model);
}

void frmDeviceDetail::Form_Load() {
    // The global is copied once, so the window keeps its mode even if gbAddNew changes while it is
    // open.
    addMode_ = gbAddNew;
    if (addMode_) SetCaption(QStringLiteral("Add Device"));
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading ") + Caption());
    // "None" comes first, so index 0 of the port list means no port and matches PortEntryText(0).
    cmbPorts.AddItem(QStringLiteral("None"));
    QStringList ports;
    for (int port : gsCommPorts)
        ports << QString::number(port);
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Initializing Com Ports ") + ports.join(' '));
    for (int port : gsCommPorts)
        cmbPorts.AddItem(PortEntryText(port));
    // The local address has to be looked up before NetworkOffered is asked below, as an empty
    // address rules the network out.
    if (gsLocalIP.isEmpty() && gbNetEnabled) getLocalIP();
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Get Local IP: ") + gsLocalIP);

    const bool hasRow = HasRow();
    QString name = kDefaultModel;
    int port = 0;
    // The current row supplies the starting name and port in add mode as well; the default model
    // and port 0 serve when there is no row.
    if (hasRow) {
        name = Rows()["Name"].toString();
        port = static_cast<int>(vb::Val(Rows()["Com Port"].toString()));
    }
    // In edit mode both tags keep the row's stored name, so btnOK_Click can tell an unchanged
    // model from a duplicate.
    cmbDevices.SetTag(name);
    cmbUdpDevices.SetTag(name);
    cmbDevices.SetListIndex(FindListIndex(cmbDevices, name, 0));
    cmbPorts.SetListIndex(FindListIndex(cmbPorts, PortEntryText(port), 0));

    // The model is taken from the entry actually selected, which can differ from the stored name
    // if the list does not contain it.
    const int16_t model = ModelCodeFromName(cmbDevices.Text());
    if (!NetworkOffered(model)) {
        optCommType(kSerial).SetValue(true);
        optCommType(kNetwork).SetEnabled(false);
    } else {
        const int type = hasRow ? Rows()["CommType"].toInt() : kSerial;
        // Any stored type other than kNetwork is treated as serial.
        optCommType(type == kNetwork ? kNetwork : kSerial).SetValue(true);
        optCommType(kNetwork).SetEnabled(true);
    }
    lockRetryMax_ = static_cast<int>(
        vb::CInt(vb::Val(ReadIni(QStringLiteral("Communications"), QStringLiteral("Device Lock Retry Max"),
                                 QStringLiteral("5"), gsIniFile))));
    CenterForm(*this);
    LogInfo(kModule, QStringLiteral("Form_load"), QStringLiteral("End Sub"));
}

void frmDeviceDetail::Form_Activate() {
    LogFormPosition(*this);
    chkActivate.SetVisible(addMode_);
    // A new device is offered as active from the start; an edit does not show this choice.
    if (addMode_) chkActivate.SetValue(controls::vbChecked);
    // The unit list is visible here when loading chose the network option, and its discovery was
    // held back until now.
    if (cmbUdpDevices.Visible()) btnDetect_Click();
    LogDebug(kModule, QStringLiteral("Form_Activate"), QStringLiteral("End Sub"));
}

// Adjusts the connection choice to the newly picked model. A model without network support is
// forced to serial, while a capable one goes back to the type stored in the current row, if there
// is one.
void frmDeviceDetail::cmbDevices_Click() {
    const int16_t model = ModelCodeFromName(cmbDevices.Text());
    if (!NetworkOffered(model)) {
        optCommType(kSerial).SetValue(true);
        optCommType(kNetwork).SetEnabled(false);
    } else {
        if (HasRow()) optCommType(Rows()["CommType"].toInt() == kNetwork ? kNetwork : kSerial).SetValue(true);
        optCommType(kNetwork).SetEnabled(true);
    }
    // In add mode the tag follows the picked model, so the next discovery preselects a unit of
    // that model.
    if (addMode_) cmbUdpDevices.SetTag(cmbDevices.Text());
}

// Swaps the serial and network controls, which share their places in the layout, so one set has to
// be hidden whenever the other is shown.
void frmDeviceDetail::optCommType_Click(int index) {
    const QString proc = QStringLiteral("optCommType_Click");
    LogDebug(kModule, proc, QStringLiteral("Start Sub"));
    const bool network = index == kNetwork;
    cmbDevices.SetVisible(!network);
    cmbPorts.SetVisible(!network);
    lblPorts.SetVisible(!network);
    cmbUdpDevices.SetVisible(network);
    lblIPLabel.SetVisible(network);
    lblIPAddress.SetVisible(network);
    btnDetect.SetVisible(network);
    // On the network side OK stays disabled until the listing or a click on a unit enables it; a
    // serial device can be confirmed at once.
    btnOK.SetEnabled(!network);
    if (network) {
        LogDebug(kModule, proc, QStringLiteral("Network"));
        // While the window loads it is not shown yet; its activation starts the first discovery.
        if (Visible()) {
            LogDebug(kModule, proc, QStringLiteral("force detect"));
            btnDetect_Click();
        }
    } else {
        LogDebug(kModule, proc, QStringLiteral("Comm Port"));
    }
    LogDebug(kModule, proc, QStringLiteral("End Sub"));
}

std::optional<AnnouncedDevice> frmDeviceDetail::getNetworkDevice() const {
    const int chosen = cmbUdpDevices.ListIndex();
    // "Detecting..." and "None Found..." stand at index 0 while listed_ is empty, so 0 >= 0 holds
    // and no unit is returned.
    if (chosen < 0 || chosen >= int(listed_.size())) return std::nullopt;
    // The trimming is done on a copy; listed_ keeps the fields as they were received.
    AnnouncedDevice device = listed_[size_t(chosen)];
    device.modelName = device.modelName.trimmed();
    device.systemIdent = device.systemIdent.trimmed();
    device.deviceIP = device.deviceIP.trimmed();
    return device;
}

// Whether another row already uses the model name. A name equal to the tag is the row's own and
// passes without a query.
bool frmDeviceDetail::IsDuplicate(const QString& model, const QString& tag) {
    if (model == tag) return false;
    dao::Recordset same = gdbUser.OpenRecordset(QStringLiteral("SELECT * FROM Devices WHERE [Name]=?"),
                                                dao::dbOpenDynaset, 0, {model});
    // As in DAO, the record count of a dynaset covers the rows visited so far, hence the move to
    // the last one. The Eof test avoids moving within an empty set.
    if (!same.Eof()) same.MoveLast();
    const bool duplicate = same.RecordCount() != 0;
    same.Close();
    return duplicate;
}

// Confirms the window. It stays open when the user goes back to pick a port, when the model is a
// duplicate or when saving fails; in add mode nothing is written here, and just the result is set.
void frmDeviceDetail::btnOK_Click() {
    const QString proc = QStringLiteral("btnOK");
    LogInfo(kModule, proc, QString());
    const bool serial = optCommType(kSerial).Value();
    // The question comes up just for a serial device without a port. Yes returns to the port list;
    // another answer goes on and stores port 0.
    if (serial && cmbPorts.Text() == QLatin1String("None") &&
        MsgDialog(QStringLiteral("Do you want to defined a COM port for this device?"), vbYesNo) == vbYes) {
        TrySetFocus(cmbPorts);
        return;
    }
    if (!addMode_) {
        try {
            const std::optional<AnnouncedDevice> unit = getNetworkDevice();
            // On the network side without a chosen unit the model is empty, so the check looks for
            // a row with an empty name.
            const QString model = serial ? cmbDevices.Text() : unit ? unit->modelName : QString();
            if (IsDuplicate(model, serial ? cmbDevices.Tag() : cmbUdpDevices.Tag())) {
                MsgDialog(QStringLiteral("Duplicate device already defined."), vbOKOnly);
                LogInfo(kModule, proc,
                        serial ? QStringLiteral("Duplicate device already defined - Com Port.")
                               : QStringLiteral("Duplicate device already defined - Network."));
                TrySetFocus(serial ? cmbDevices : cmbUdpDevices);
                return;
            }
            LogInfo(kModule, proc, QStringLiteral("Save record for device - ") + cmbDevices.Text());
            SaveEditedRow();
        } catch (const std::exception& e) {
            // The row keeps what it held and the window stays open with the user's choice.
            ReportError(QStringLiteral("Unexpected error saving device."), QString(), kModule, proc, e);
            // Cancelling the pending edit can fail as well; SkipOnError keeps such a failure from
            // leaving this handler as a second exception.
            SkipOnError([this] {
                if (Rows().EditMode() != dao::dbEditNone) Rows().CancelUpdate();
            });
            return;
        }
    }
    // The window is hidden, not unloaded, so its result and controls can still be read after it
    // closes.
    result = QStringLiteral("1");
    Hide();
}

// Runs the edit from Edit to Update. It catches nothing itself: an exception goes to btnOK_Click,
// which cancels the open edit.
void frmDeviceDetail::SaveEditedRow() {
    dao::Recordset& rs = Rows();
    const bool serial = optCommType(kSerial).Value();
    const std::optional<AnnouncedDevice> unit = getNetworkDevice();
    rs.Edit();
    WriteDeviceLink(rs, serial, cmbDevices.Text(), PortOfEntry(cmbPorts.Text()), unit ? &*unit : nullptr);
    rs.Update();
    // The bound data control is synchronised after the update, once the row holds the new values.
    devices_.Sync();
}

// The caller opens the edit or the new row beforehand and calls Update afterwards. Each kind of
// link clears the fields of the other, so a row never keeps an old address beside a serial port.
// With serial false and no unit, the link fields stay as they are.
void WriteDeviceLink(dao::Recordset& rs, bool serial, const QString& name, int comPort, const AnnouncedDevice* unit) {
    if (serial) {
        rs.SetField(QStringLiteral("CommType"), kSerial);
        rs.SetField(QStringLiteral("IP Address"), QString());
        rs.SetField(QStringLiteral("Ident"), QString());
        rs.SetField(QStringLiteral("Name"), name);
        rs.SetField(QStringLiteral("Com Port"), comPort);
    } else if (unit) {
        rs.SetField(QStringLiteral("CommType"), kNetwork);
        rs.SetField(QStringLiteral("IP Address"), unit->deviceIP);
        rs.SetField(QStringLiteral("Ident"), unit->systemIdent);
        rs.SetField(QStringLiteral("Name"), unit->modelName);
        rs.SetField(QStringLiteral("Com Port"), 0);
    }
    // The name is read back from the row, so code and type also match it when neither branch above
    // wrote a name. For an encoder model the type becomes 0.
    const int16_t model = ModelCodeFromName(rs["Name"].toString());
    rs.SetField(QStringLiteral("Device"), model);
    rs.SetField(QStringLiteral("Type"), DeviceTypeOfModel(model));
}

void frmDeviceDetail::btnCancel_Click() {
    LogInfo(kModule, QStringLiteral("btnCancel"), QString());
    // Stopping the timer keeps a run still waiting for answers from filling the list of a hidden
    // window.
    tmrAnnounce.SetEnabled(false);
    result = QStringLiteral("-1");
    Hide();
}

} // namespace strovel
