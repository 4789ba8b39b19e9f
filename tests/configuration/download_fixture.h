#pragma once

#include "config_fixture.h"
#include "configuration/config_apply.h"
#include "configuration/config_download.h"
#include "devicelink/link_fixture.h"
#include "foundation/dblookup.h"
#include "livestatus/live_state.h"
#include "platform/ini.h"
#include "support/scoped_value.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace strovel::test {

// Selects the entry with the text, adding it when the list lacks it.
inline void Choose(controls::ComboBox& list, const QString& text) {
    int i = FindListIndex(list, text);
    if (i < 0) {
        list.AddItem(text);
        i = list.ListCount() - 1;
    }
    list.SetListIndex(i);
}

// The link's trace with the acknowledge wait in force when each message went out.
class WaitRecordingHost : public RecordingHost {
public:
    void Trace(const QString& line) override {
        RecordingHost::Trace(line);
        static const QRegularExpression sent(QStringLiteral("^> [0-9.,:]+ +"));
        const auto m = sent.match(line);
        if (!m.hasMatch()) return;
        sentLines << QString::number(giAckTimeout) + ' ' + line.mid(m.capturedLength());
        if (ConfigDetailExists()) {
            const QString caption = ConfigDetail().lblStatus.Caption();
            if (captions.isEmpty() || captions.last() != caption) captions << caption;
        }
    }
    QString DeviceButtonTip(int slot) override { return frmMDI().btnDevices(slot).ToolTipText(); }
    QStringList sentLines;
    // The editor's status caption while messages went out, each change once.
    QStringList captions;
};

// The configuration editor over real databases, and the unit emulator as the link partner.
class DownloadTest : public ConfigTest {
protected:
    DownloadTest() {
        auto next = std::make_unique<WaitRecordingHost>();
        host = next.get();
        host->programIni = gsIniFile;
        host->userIni = gsUserIniFile;
        host->verbose = true;
        owned = std::move(next);
        installed.emplace(owned.get());
        giAckTimeout = 1000;
        gbProdMetaData = gbKKJamManual = false;
    }
    ~DownloadTest() override {
        unit.stop();
        host->port.setPortOpen(false);
        installed.reset();
        gbProdMetaData = gbKKJamManual = false;
        gfnShowUnitParameters = nullptr;
        for (int slot : {0, 1}) {
            frmMDI().btnDevices(slot).SetValue(0);
            frmMDI().btnDevices(slot).SetToolTipText(QString());
        }
        frmMDI().mnuToolsRemote.SetChecked(false);
    }

    // The unit on 127.0.0.2 as the slot's network link, in the Select state.
    void StartNetworkUnit(int slot, int16_t hardwareId) {
        uint16_t port = 47000;
        bool bound = false;
        for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
            if (attempt) port = static_cast<uint16_t>(40000 + QRandomGenerator::global()->bounded(20000));
            bound = host->sockets[slot].bind(QHostAddress("127.0.0.1"), port) &&
                    unit.openUdp("127.0.0.2", port, "127.0.0.1");
            if (!bound) host->sockets[slot].close();
        }
        ASSERT_TRUE(bound);
        gaCommType[slot] = kCommNetwork;
        gaDeviceIP[slot] = "127.0.0.2";
        gaDevicePort[slot] = port;
        gaNetLinkOpen[slot] = true;
        gaHardwareID[slot] = hardwareId;
        giCurrentDevice = int16_t(slot);
        giCommState = giCOMM_SELECT;
        unit.setHardwareIdHigh(static_cast<uint8_t>(hardwareId >> 8));
        unit.start();
    }

    // Device rows for the units on COM1 (the unit on a pseudo-terminal); returns their ids.
    std::vector<int32_t> SerialUnitsOnCom1(const std::vector<std::pair<QString, int16_t>>& models) {
        EXPECT_TRUE(unit.openSerial());
        ini::WriteValue(gsIniFile, "Serial Ports", "COM1", unit.serialDevice());
        gdbUser.Execute("DELETE * FROM [Devices]");
        std::vector<int32_t> ids;
        for (const auto& [name, code] : models) {
            dao::Recordset rs = gdbUser.OpenRecordset("Devices", dao::dbOpenDynaset);
            rs.AddNew();
            ids.push_back(rs["ID"].toInt());
            rs.SetField("Name", name);
            rs.SetField("Device", code);
            rs.SetField("Type", int(ids.size()));
            rs.SetField("CommType", 0);
            rs.SetField("Com Port", 1);
            rs.SetField("Ident", "1");
            rs.SetField("Active", true);
            rs.Update();
        }
        unit.start();
        return ids;
    }

    // Ends one case of a table of units: the unit stopped and its link closed, the trace and the
    // captions emptied, the editor released.
    void EndUnitCase(int slot) {
        unit.stop();
        unit.clearCommands();
        host->sockets[slot].close();
        ClearSent();
        host->captions.clear();
        ReleaseConfigDetail();
    }

    // The messages sent: acknowledge wait, bytes and name, one line each.
    QStringList Sent() const { return host->sentLines; }
    void ClearSent() {
        host->sentLines.clear();
        unit.clearCommands();
    }

    static QStringList Golden(const QString& name) {
        QFile file(QStringLiteral(STROVEL_TEST_DATA_DIR) + "/configuration/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
        QStringList lines;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (!line.isEmpty() && !line.startsWith('#')) lines << line;
        }
        return lines;
    }

    WaitRecordingHost* host = nullptr;
    std::unique_ptr<WaitRecordingHost> owned;
    std::optional<ScopedLinkHost> installed;
    LinkGlobalsReset reset;
    UnitEmulator unit;
};

} // namespace strovel::test
