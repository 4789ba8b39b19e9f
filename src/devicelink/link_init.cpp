/*
 * Brings up the link to the device named in the program INI: finds its row in the user database,
 * opens a serial port or a UDP socket, sends "Select" and senses the hardware. InitializeComm
 * picks the transport from the row's link kind and hands over to InitializeCommCOM or
 * InitializeCommNET. Those two look the device up again through giDeviceID, which PrepareDevices
 * must set first, and fill the per-slot state the senders read. Each has two guarded stages,
 * opening the transport and talking to the unit, so the operator is told which one failed.
 */
#include "devicelink/link_init.h"

#include "database/dbfiles.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/device_models.h"
#include "devicelink/discovery.h"
#include "devicelink/hardware_sensing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/local_address.h"
#include "devicelink/port_scan.h"
#include "platform/dao/dao.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"

#include <QHostAddress>
#include <optional>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modComm");
const QString kSection = QStringLiteral("Communications");
const QString kCommError = QStringLiteral("Communications error");

// The link kind and port stay QVariant so that a database Null can be told from 0, which is itself
// a valid link kind (kCommSerial).
struct DeviceRow {
    QString name;
    QVariant commType;
    QVariant comPort;
    QString ipAddress;
};

// The "0" default for a missing key is what PrepareDevices later treats as no device defined.
QString DeviceSetting() {
    return Host().ReadProgramIni(kSection, QStringLiteral("Device"), QStringLiteral("0"));
}

// The [Devices] row of an id; nothing when no row has it. The id goes in as a parameter.
std::optional<DeviceRow> FindDevice(const QVariant& id) {
    dao::Recordset rs = gdbUser.OpenRecordset(QStringLiteral("Devices"), dao::dbOpenDynaset);
    rs.FindFirst(QStringLiteral("[ID] = ?"), {id});
    std::optional<DeviceRow> row;
    // The fields are copied out before Close, so the result does not depend on the open recordset.
    if (!rs.NoMatch())
        row = DeviceRow{rs[QStringLiteral("Name")].toString(), rs[QStringLiteral("CommType")],
                        rs[QStringLiteral("Com Port")], rs[QStringLiteral("IP Address")].toString()};
    rs.Close();
    return row;
}

// A name that is not a Glimmercast model counts as an Encoder, so an unknown name lands in slot 0.
int SlotOfModel(const QString& name) {
    return IsGlimmercastModel(ModelCodeFromName(name)) ? 1 : 0;
}

// Common end of a failed stage, called from the catch blocks: the report for the operator, the log
// entry, then the NoComm state. The caller still has to return false itself.
void Fail(const QString& message, const std::exception& error) {
    Host().ReportError(message, kCommError, kModule, QString(), error);
    Host().LogError(kModule, QString(), message);
    Host().NewCommState(giCOMM_NOCOMM);
}

// Steps shared by both links: the current device's id and the device buttons. False (with the
// box) when no device is defined.
bool PrepareDevices(const QString& noDevicesTitle) {
    // Val takes the leading number of the text, so a setting that does not start with a number
    // becomes 0 and ends in the box below.
    giDeviceID = static_cast<int32_t>(vb::Val(DeviceSetting()));
    MainWindowControls& w = frmMDI();
    // The button tags are set before the test for a device, so they are up to date even when this
    // returns false.
    w.btnDevices(0).SetTag(QString::number(FirstActiveEncoderId()));
    w.btnDevices(1).SetTag(QString::number(FirstActiveGlimmercastId()));
    if (giDeviceID == 0) {
        Host().MsgDialog(QStringLiteral("There are no devices defined for the current resolution"), vbCritical,
                         noDevicesTitle);
        return false;
    }
    w.InitializeCommDevices();
    return true;
}

// Takes the second field of a settings text such as "57600,n,8,1"; "n" has no test of its own and
// reaches "None" together with any unknown letter.
QString ParityName(const QString& letter) {
    const QString l = letter.toLower();
    if (l == QLatin1String("o")) return QStringLiteral("Odd");
    if (l == QLatin1String("e")) return QStringLiteral("Even");
    if (l == QLatin1String("m")) return QStringLiteral("Mark");
    if (l == QLatin1String("s")) return QStringLiteral("Space");
    return QStringLiteral("None");
}

// Two independent INI switches: "Show Settings" shows the raw settings text, "ShowComm" a decoded
// list. With both on, two boxes follow each other.
void ShowPortSettings(SerialPort& port) {
    LinkHost& host = Host();
    const QString show = host.ReadProgramIni(kSection, QStringLiteral("Show Settings"), QStringLiteral("False"));
    if (vb::CBool(QVariant(show))) host.MsgDialog(port.settings(), 0, QString());
    // Only the word TRUE, in upper or lower case, turns this box on; a number such as 1 does not.
    if (host.ReadProgramIni(kSection, QStringLiteral("ShowComm"), QStringLiteral("FALSE")).toUpper() ==
        QLatin1String("TRUE")) {
        // "38400,e,8,1" splits into baud 38400, parity e, data bits 8 and stop bits 1, so the stop
        // bits are at index 3. value() gives an empty text for a part that is not there, where an
        // index would fail.
        const QStringList parts = port.settings().split(QLatin1Char(','));
        const QString crlf = QStringLiteral("\r\n");
        const QString text = QStringLiteral("Return Code: ") +
                             (port.portOpen() ? QStringLiteral("OK") : QStringLiteral("Error code 0")) + crlf +
                             QStringLiteral("Port:        ") + QString::number(port.commPort()) + crlf +
                             QStringLiteral("Baud Rate:   ") + parts.value(0) + crlf + QStringLiteral("Parity:      ") +
                             ParityName(parts.value(1)) + crlf + QStringLiteral("Stop Bits:   ") + parts.value(3) +
                             crlf;
        host.MsgDialog(text, 0, QStringLiteral("COMM Port Settings"));
    }
}

} // namespace

QString LineSettingsFor(int32_t hardwareId) {
    LinkHost& host = Host();
    // This is the one ID with an even-parity setting. Only "57" selects 57600 without parity; any
    // other text in the key, such as "115", gives 38400 with even parity.
    if (hardwareId == 4096)
        return host.ReadProgramIni(kSection, QStringLiteral("7730 Baud"), QStringLiteral("38")) == QLatin1String("57")
                   ? QStringLiteral("57600,n,8,1")
                   : QStringLiteral("38400,e,8,1");
    QString key;
    // Only these two IDs have a key for the faster rate. For others the key stays empty, the INI
    // is not read and the result is 57600.
    if (hardwareId == 0x4100) key = QStringLiteral("ZI6140 Baud");
    if (hardwareId == 0x6800) key = QStringLiteral("DERO6250Z Baud");
    // With "115" in the key the result is 115200; a missing key reads as "57" and falls through to
    // 57600, as does any other text.
    if (!key.isEmpty() && host.ReadProgramIni(kSection, key, QStringLiteral("57")) == QLatin1String("115"))
        return QStringLiteral("115200,n,8,1");
    return QStringLiteral("57600,n,8,1");
}

bool InitializeComm() {
    LinkHost& host = Host();
    host.LogInfo(kModule, QStringLiteral("InitializeComm"), QString());
    const QString device = DeviceSetting();
    // Declared outside the try block so that the handler can tell a Null link kind from another
    // error 94.
    std::optional<DeviceRow> row;
    try {
        row = FindDevice(device);
        if (!row) {
            // After this box the throw leads to the handler below, which adds the report and the
            // log entry and enters the NoComm state.
            host.MsgDialog(QStringLiteral("Invalid Device has been selected."), vbCritical,
                           QStringLiteral("Port Error"));
            throw StrovelError(3021, QStringLiteral("No current record."), kModule);
        }
        // InitializeCommNET takes the slot by reference to int16_t, so it needs a variable of
        // exactly that type.
        int16_t slot = static_cast<int16_t>(SlotOfModel(row->name));
        // Null has to be caught here, because toInt() would turn it into 0, which equals
        // kCommSerial, and the device would be opened as a serial one.
        if (row->commType.isNull()) throw StrovelError(94, QStringLiteral("Invalid use of Null"), kModule);
        const int type = row->commType.toInt();
        if (type == kCommSerial) return InitializeCommCOM();
        if (type == kCommNetwork) return InitializeCommNET(slot);
        // The error object is built only to give the report its number; it is not thrown.
        host.ReportError(QStringLiteral("Invalid communications type (") + QString::number(type) +
                             (slot == 1 ? QStringLiteral(") for Glimmercast") : QStringLiteral(") for Encoder")),
                         QString(), kModule, QStringLiteral("InitializeComm"),
                         StrovelError(5, QStringLiteral("Invalid procedure call or argument"), kModule));
        return false;
    } catch (const StrovelError& e) {
        if (e.number() == 94 && row && row->commType.isNull()) {
            host.ReportError(QStringLiteral("Communications type for ") + device + QStringLiteral(" is null."),
                             kCommError, kModule, QStringLiteral("InitializeComm"), e);
            host.LogError(kModule, QStringLiteral("InitializeComm"),
                          QStringLiteral("Error 94 - communications type is NULL"));
        } else {
            host.ReportError(e.number() == 94 ? QStringLiteral("Error 94 - Initializing communications.")
                                              : QStringLiteral("Error Initializing communications."),
                             kCommError, kModule, QStringLiteral("InitializeComm"), e);
            host.LogError(kModule, QStringLiteral("InitializeComm"),
                          QStringLiteral("Error Initializing communications."));
        }
    } catch (const std::exception& e) {
        host.ReportError(QStringLiteral("Error Initializing communications."), kCommError, kModule,
                         QStringLiteral("InitializeComm"), e);
        host.LogError(kModule, QStringLiteral("InitializeComm"), QStringLiteral("Error Initializing communications."));
    }
    host.NewCommState(giCOMM_NOCOMM);
    return false;
}

bool InitializeCommCOM() {
    LinkHost& host = Host();
    host.LogInfo(kModule, QStringLiteral("InitializeCommCOM"), QString());
    // Kept outside the try block so that the failure text can name the port; it reads COM0 when
    // the failure came before the port was known.
    int port = 0;
    try {
        // The length has to be given because the bytes contain a zero; without it the array would
        // end after three bytes.
        gsBroadcastHeader = QByteArray("\x02\x32\x0F\x00\xBB", 5);
        // This has to come before FindDevice, since it sets the giDeviceID that is looked up.
        if (!PrepareDevices(QStringLiteral("Comm Port Error"))) return false;
        const std::optional<DeviceRow> row = FindDevice(giDeviceID);
        if (!row) {
            host.MsgDialog(QStringLiteral("Invalid Device has been selected."), vbCritical,
                           QStringLiteral("Comm Port Error"));
        } else {
            giDeviceCode = HardwareIdFromModelName(row->name);
            port = row->comPort.isNull() ? 0 : row->comPort.toInt();
            // A Null port has become 0 by now. If the stored port is not available, the first
            // listed one replaces it for this session: with 7 stored and 3 first in the list, COM3
            // is opened. With an empty list the stored number is kept, and opening it decides.
            if (!IsCommPortAvailable(port) && !gsCommPorts.isEmpty()) {
                port = gsCommPorts.first();
                host.MsgDialog(QStringLiteral("Invalid Comm port has been selected.  COM") + QString::number(port) +
                                   QStringLiteral(" has been selected."),
                               vbCritical, QStringLiteral("Comm Port Error"));
            }
            SerialPort* comm = host.Comm1();
            if (!comm) throw StrovelError(8002, QStringLiteral("Invalid Port Number"), kModule);
            // An open port is closed before it gets another number, and the line settings are in
            // place before it is opened again.
            if (comm->portOpen()) comm->setPortOpen(false);
            comm->setCommPort(port, host.ProgramIniFile());
            // SendBroadcasting reads this entry to decide whether to pump events before it sends.
            gaCommType[SlotOfModel(row->name)] = kCommSerial;
            comm->setSettings(LineSettingsFor(giDeviceCode));
            comm->setPortOpen(true);
            ShowPortSettings(*comm);
        }
    } catch (const std::exception& e) {
        Fail(QStringLiteral("Unable to open communications port COM") + QString::number(port), e);
        return false;
    }
    try {
        // A unit that answered from local control was reached, so it counts as selected although
        // SendSelect returns false. The result is taken before GetHWOptions, which runs in either
        // case.
        const bool selected = SendSelect() || giCommState == giCOMM_LOCAL_FROM_SELECT;
        GetHWOptions();
        return selected;
    } catch (const std::exception& e) {
        Fail(QStringLiteral("Hardware is not communicating.  Please verify connections."), e);
        return false;
    }
}

bool InitializeCommNET(int16_t& slot) {
    LinkHost& host = Host();
    host.LogInfo(kModule, QStringLiteral("InitializeCommNET"), QString());
    // An address found earlier is kept, so the INI lookup and its possible question to the
    // operator run only while none is held. An address still empty afterwards means networking is
    // off, and the link state is left as it was.
    if (gsLocalIP.isEmpty()) getLocalIP();
    if (gsLocalIP.isEmpty()) {
        host.MsgDialog(QStringLiteral("Network support is not enabled."), 0, QString());
        return false;
    }
    try {
        gsBroadcastHeader = QByteArray("\x02\x32\x0F\x00\xBB", 5);
        if (!PrepareDevices(QStringLiteral("Device Error"))) return false;
        const std::optional<DeviceRow> row = FindDevice(giDeviceID);
        if (!row) {
            host.MsgDialog(QStringLiteral("Invalid Device has been selected."), vbCritical,
                           QStringLiteral("Device Error"));
        } else {
            giDeviceCode = HardwareIdFromModelName(row->name);
            UdpSocket* socket = host.UdpDevice(slot);
            if (!socket) throw StrovelError(9, QStringLiteral("Subscript out of range"), kModule);
            // Closing first drops the binding of an earlier link before the socket is bound again.
            socket->close();
            // Binds to the chosen local address only. Each slot has its own port, 47000 and 47001
            // by default, so both links can be bound on one address together.
            if (!socket->bind(QHostAddress(gsLocalIP), gaDevicePort[slot]))
                throw StrovelError(socket->errorNumber(), socket->errorText(), kModule);
            // Blanks are removed because IsFromDeviceIP compares the address as exact text.
            const QString address = row->ipAddress.trimmed();
            // The unit at the old address is let go before the new one is taken.
            if (gaNetLinkOpen[slot] && address != gaDeviceIP[slot]) SetStrovelOwnership(slot, true);
            // WaitForUdpReply gives up at once while this flag is false, and IsFromDeviceIP
            // compares with the address stored next, so both are set before the exchange with the
            // unit below.
            gaNetLinkOpen[slot] = true;
            gaDeviceIP[slot] = address;
            gaCommType[slot] = kCommNetwork;
        }
    } catch (const std::exception& e) {
        Fail(QStringLiteral("Unable to bind to port ") + QString::number(gaDevicePort[slot]) +
                 QStringLiteral(" for local IP ") + gsLocalIP,
             e);
        return false;
    }
    try {
        // The order matters: ask for the owner, take the unit (false takes it, true lets it go),
        // then select it. The first step that fails ends the chain, and the hardware is not
        // sensed.
        if (!GetStrovelOwner(slot) || !SetStrovelOwnership(slot, false) || !SendSelect()) return false;
        GetHWOptions();
        return true;
    } catch (const std::exception& e) {
        Fail(QStringLiteral("Hardware is not communicating.  Please verify connections."), e);
        return false;
    }
}

} // namespace strovel
