#pragma once

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "devicelink/device_selection.h"
#include "devicelink/discovery.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/local_address.h"
#include "foundation/frmmsgdialog.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "shell/main_window_controls.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/unit_emulator.h"

namespace strovel::test {

// A link host that records the trace and the capture button, over its own port and sockets.
class RecordingHost : public LinkHost {
public:
    bool TraceOn() override { return true; }
    bool TraceVerbose() override { return verbose; }
    void Trace(const QString& line) override { trace << line; }
    QString ProgramIniFile() override { return programIni; }
    QString UserIniFile() override { return userIni; }
    QString DeviceButtonTip(int slot) override { return slot == 0 ? "ZI6140 on COM1" : "DERO6250Z NET ID-01"; }
    bool CaptureButtonPressed() override { return captureOn; }
    void EndCaptureMode() override {
        captureOn = false;
        ++captureEnded;
    }
    void CaptureButtonUp() override {
        captureOn = false;
        ++captureReleased;
    }
    UdpSocket* UdpAnnounce() override { return &announce; }
    SerialPort* Comm1() override { return &port; }
    UdpSocket* UdpDevice(int slot) override { return slot >= 0 && slot < 2 ? &sockets[slot] : nullptr; }
    void NewCommState(int16_t state) override {
        states.push_back(state);
        LinkHost::NewCommState(state);
    }

    int countTrace(const QString& part) const {
        int n = 0;
        for (const QString& line : trace)
            n += line.contains(part) ? 1 : 0;
        return n;
    }

    bool verbose = false;
    bool captureOn = false;
    int captureEnded = 0;
    int captureReleased = 0;
    QStringList trace;
    std::vector<int16_t> states;
    QString programIni, userIni;
    SerialPort port;
    UdpSocket sockets[2];
    UdpSocket announce;
};

// The main window's link timers stopped and its link flags cleared.
inline void ResetMainWindowLinkControls() {
    MainWindowControls& w = frmMDI();
    w.Timer1.SetEnabled(false);
    w.KKMissingTimer.SetEnabled(false);
    w.tmrAnnounceResponse.SetEnabled(false);
    w.m_bAskingReapply = false;
    w.m_iHandshakeEvents = 0;
    w.Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
}

// Resets the link globals and installs a recording host; the unit is started by each fixture.
class LinkTest : public FolderTest {
protected:
    void SetUp() override {
        host = std::make_unique<RecordingHost>();
        host->programIni = folders.programFile("Strovel.ini");
        host->userIni = folders.programFile("User.INI");
        SetLinkHost(host.get());
        giCommState = giCOMM_SELECT;
        giPendingCommand = 0;
        gbReportCommErrors = true;
        gbShowWarnings = true;
        gbDownloading = false;
        gbDownloadError = false;
        // Generous, so a unit thread held up on a loaded machine still answers within the first try.
        giAckTimeout = 1000;
        giRetryMax = 2;
        giCurrentDevice = 0;
        gaCommType = {kCommSerial, kCommSerial};
        gaNetLinkOpen = {false, false};
        gaDeviceIP = {QString(), QString()};
        gaHardwareID = {4096, 4096};
        gaHWOptions = {0, 0};
        gaDevicePort = {47000, 47001};
        giDeviceID = 0;
        giDeviceCode = 0;
        gsLocalIP.clear();
        gsSubnetMask.clear();
        gbReportNoResponse = false;
        gbShowChangeDeviceWarnings = true;
        gsChallengeBroadcastAddress.clear();
        giDiscoveryPort = 49000;
        giAnnouncedCount = 0;
        gtOwnerReply = {};
        gtChallenge = {};
        ResetMainWindowLinkControls();
    }
    void TearDown() override {
        ResetMainWindowLinkControls();
        unit.stop();
        host->port.setPortOpen(false);
        SetLinkHost(nullptr);
    }

    // The unit on a pseudo-terminal, the program's port open on it.
    void StartSerialUnit() {
        ASSERT_TRUE(unit.openSerial());
        host->port.setDeviceName(unit.serialDevice());
        ASSERT_TRUE(host->port.setSettings("57600,n,8,1"));
        host->port.setPortOpen(true);
        unit.start();
    }
    // The unit on 127.0.0.2 and the program's socket of slot 0 on 127.0.0.1, with one port
    // number as in the field (47000, or another free one when test programs run side by side).
    void StartNetworkUnit() {
        uint16_t port = 47000;
        bool bound = false;
        for (int attempt = 0; attempt < 50 && !bound; ++attempt) {
            if (attempt) port = static_cast<uint16_t>(40000 + QRandomGenerator::global()->bounded(20000));
            bound =
                host->sockets[0].bind(QHostAddress("127.0.0.1"), port) && unit.openUdp("127.0.0.2", port, "127.0.0.1");
            if (!bound) host->sockets[0].close();
        }
        ASSERT_TRUE(bound);
        gaCommType[0] = kCommNetwork;
        gaDeviceIP[0] = "127.0.0.2";
        gaDevicePort[0] = port;
        gaNetLinkOpen[0] = true;
        unit.start();
    }

    // A unit that never answers; nothing can arrive late, so sends give up after a short wait.
    void SilenceUnit() {
        unit.setAnswer(UnitEmulator::Answer::Silent);
        giAckTimeout = 150;
    }

    // The number of trace lines that received exactly these bytes (the hex after the time).
    int countReceived(const QString& hex) const {
        const QRegularExpression line(QStringLiteral("^< [0-9.,]+ +") + QRegularExpression::escape(hex) + '$');
        return static_cast<int>(host->trace.filter(line).size());
    }

    // The next prompt is the message dialog under "Communications error" with the text; it is
    // closed with OK, "Don't show this message again" ticked when asked.
    void ExpectBox(const QString& textContains, bool tick = false) {
        prompts.answerWindow("frmMsgDialog", [textContains, tick](ModalWindow& window) {
            auto& dialog = static_cast<frmMsgDialog&>(window);
            EXPECT_EQ(dialog.caption(), "Communications error");
            EXPECT_TRUE(dialog.promptText().contains(textContains)) << dialog.promptText().toStdString();
            if (tick) {
                EXPECT_TRUE(dialog.chkLastTime.UserClick());
            }
            EXPECT_TRUE(dialog.btn(1).UserClick());
            return 0;
        });
    }

    std::unique_ptr<RecordingHost> host;
    UnitEmulator unit;
    ScriptedPrompts prompts;
};

} // namespace strovel::test
