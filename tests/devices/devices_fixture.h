#pragma once

#include "configuration/download_fixture.h"
#include "devicelink/device_models.h"
#include "devices/device_rules.h"
#include "devices/frmdevicedetail.h"
#include "devices/frmoptions.h"
#include "devices/parameter_routing.h"
#include "foundation/frmmsgdialog.h"
#include "shell/config_constants.h"
#include "shell/main_window_hooks.h"
#include "shell/startup.h"
#include "shell/time_bar.h"
#include "support/network_unit.h"
#include "support/qt_printers.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace strovel::test {

// The options and device windows over a copy of the user master and real INI files, with the unit
// emulator as the Encoder and a second one as the Glimmercast. Every global the windows set is put
// back when the test ends.
class DevicesTest : public DownloadTest {
protected:
    DevicesTest() {
        gsCommPorts = {1, 12};
        giDisplayBrightnessMin = 0;
        giDisplayBrightnessMax = 15;
        giDisplayBrightnessDefault = 8;
        giHorizontalSizeMin = 1;
        giHorizontalSizeMax = 9;
        giHorizontalSizeDefault = 5;
        gdbUser.Execute("DELETE * FROM [Devices]");
    }
    ~DevicesTest() override {
        QObject::disconnect(receiving);
        options.reset();
        glimmercast.stop();
        for (UdpSocket& socket : host->sockets)
            socket.close();
        host->announce.close();
        gbAddNew = false;
        gsDiscoveryBroadcastAddress.clear();
        gbNoAudioWarnings = gbNoAFrameWarnings = false;
        gbDisplayVideoTC = gbDisplayAudioTC = gbDisplayKeyKode = gbDisplayInk = false;
        gbDisplayVideoUserBits = gbDisplayAudioUserBits = gbDisplayLeftJustify = false;
        glColorVideoTC = glColorAudioTC = glColorKeyKode = glColorInk = 0;
        gCheckFirmwareVersions = nullptr;
        gParametersWindow = {};
        gKeyKodeReaderWindow = nullptr;
        frmMDI().panRes.SetText(QString());
        frmMDI().mnuViewKeyKodeStatus.SetEnabled(true);
    }

    // A [Devices] row as the windows write it; returns its id.
    int32_t AddDevice(const QString& name, int commType, int comPort, bool active, const QString& ident = QString(),
                      const QString& address = QString()) {
        dao::Recordset rs = gdbUser.OpenRecordset("Devices", dao::dbOpenDynaset);
        rs.AddNew();
        const int32_t id = rs["ID"].toInt();
        const int16_t model = ModelCodeFromName(name);
        rs.SetField("Name", name);
        rs.SetField("Device", model);
        rs.SetField("Type", DeviceTypeOfModel(model));
        rs.SetField("CommType", commType);
        rs.SetField("Com Port", comPort);
        rs.SetField("Ident", ident);
        rs.SetField("IP Address", address);
        rs.SetField("Active", active);
        rs.Update();
        return id;
    }

    QVariant DeviceField(int32_t id, const QString& field) {
        dao::Recordset rs = gdbUser.OpenRecordset("SELECT * FROM Devices WHERE [ID] = ?", dao::dbOpenSnapshot, 0, {id});
        return rs.Eof() ? QVariant("<none>") : rs[field];
    }
    QStringList ActiveNames() {
        QStringList names;
        dao::Recordset rs =
            gdbUser.OpenRecordset("SELECT * FROM Devices WHERE [Active] ORDER BY [ID]", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            names << rs["Name"].toString();
        return names;
    }

    // The unit's pseudo-terminal as COM port n of the program INI.
    void MapPort(int port, UnitEmulator& emulator) {
        ASSERT_TRUE(emulator.openSerial());
        ini::WriteValue(gsIniFile, "Serial Ports", "COM" + QString::number(port), emulator.serialDevice());
    }

    // The options window loaded as its openers load it, without being shown.
    frmOptions& LoadOptions() {
        options = std::make_unique<frmOptions>();
        options->LoadForm();
        return *options;
    }

    // Makes the row with the id the device list's current row.
    static void SelectRow(frmOptions& o, int32_t id) {
        dao::Recordset& rs = o.Devices();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs["ID"].toInt() == id) break;
        o.dbDevices.Sync();
    }
    static frmDeviceDetail& Detail(ModalWindow& window) {
        auto* detail = dynamic_cast<frmDeviceDetail*>(controls::FormOfModalWindow(window));
        EXPECT_NE(detail, nullptr);
        return *detail;
    }
    static bool Choose(controls::ComboBox& list, const QString& text) {
        const int index = FindListIndex(list, text);
        EXPECT_GE(index, 0) << text.toStdString();
        return index >= 0 && list.UserSelect(index);
    }
    // The items of a list, in order.
    static QStringList Items(const controls::ComboBox& list) {
        QStringList items;
        for (int i = 0; i < list.ListCount(); ++i)
            items << list.List(i);
        return items;
    }

    // Network communication on 127.0.0.1, the Glimmercast emulator's discovery socket on 127.0.0.2
    // as the address the request goes to, and the main window's discovery socket handled as the
    // program handles it. With a subnet mask the emulator also takes its subnet's broadcasts, and
    // the request goes where the program sends it (the subnet's broadcast address). The announcement
    // wait is long, so each test lists with a tick of its own.
    void EnableDiscovery(const QString& unitSubnetMask = QString()) {
        gbNetEnabled = true;
        gsLocalIP = "127.0.0.1";
        gsSubnetMask = "255.0.0.0";
        uint16_t port = 49000;
        bool bound = false;
        for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
            if (attempt) port = static_cast<uint16_t>(20000 + QRandomGenerator::global()->bounded(20000));
            bound = host->announce.bind(QHostAddress("127.0.0.1"), port) &&
                    glimmercast.openDiscovery("127.0.0.2", port, unitSubnetMask);
            host->announce.close();
        }
        ASSERT_TRUE(bound);
        giDiscoveryPort = port;
        gsDiscoveryBroadcastAddress = unitSubnetMask.isEmpty() ? "127.0.0.2" : "";
        ini::WriteValue(gsIniFile, "Communications", "Net Announce Timeout", "60000");
        receiving = QObject::connect(&host->announce, &UdpSocket::received, [] { udpAnnounce_Receive(); });
        glimmercast.start();
    }
    // An announcement of a unit (kind 9 network Encoder, 8 network Glimmercast) sent from `from`.
    static void Announce(const QString& from, uint8_t kind, uint8_t ident) {
        QByteArray d(27, '\0');
        d[2] = char(0xD1);
        d[3] = char(0x5C);
        d[5] = char(kind);
        d[6] = char(ident);
        const QStringList octets = from.split('.');
        for (int i = 0; i < 3; ++i)
            d[18 + i] = char(octets[i].toInt());
        d[9] = char(octets[3].toInt());
        QUdpSocket socket;
        ASSERT_TRUE(socket.bind(QHostAddress(from), 0));
        ASSERT_EQ(socket.writeDatagram(d, QHostAddress("127.0.0.1"), giDiscoveryPort), d.size());
    }

    std::unique_ptr<frmOptions> options;
    UnitEmulator glimmercast;
    QMetaObject::Connection receiving;
};

} // namespace strovel::test
