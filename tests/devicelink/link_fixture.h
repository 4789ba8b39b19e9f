#pragma once

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "configuration/config_globals.h"
#include "devicelink/broadcast_packet.h"
#include "devicelink/device_selection.h"
#include "devicelink/direct_commands.h"
#include "devicelink/discovery.h"
#include "devicelink/framing.h"
#include "devicelink/keykode_table.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/local_address.h"
#include "devicelink/message_builders.h"
#include "devicelink/send_engine.h"
#include "devicelink/port_scan.h"
#include "foundation/frmmsgdialog.h"
#include "livestatus/live_state.h"
#include "platform/serial.h"
#include "platform/udpsocket.h"
#include "shell/main_window_controls.h"
#include "support/network_unit.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/unit_emulator.h"

namespace strovel::test {

// The answer time of tests whose unit always answers: on a busy machine a unit's answer later than the program's
// usual 300 ms would be asked for again, one command more than the test counts. Waiting long costs time only when a
// unit stays silent.
inline constexpr int16_t kPatientAnswerMs = 3000;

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

// Puts every link global and hook back to the value the program starts with. This is the one
// place that lists them: a global added to the link is added here.
inline void ResetLinkGlobals() {
    giCommState = giCOMM_NOCOMM;
    giWatchdogHolds = 0;
    giPendingCommand = 0;
    gbReportCommErrors = false;
    giAckTimeout = 300;
    giRetryMax = 2;
    giCurrentDevice = 0;
    gaCommType = {kCommSerial, kCommSerial};
    gaDeviceIP = {QString(), QString()};
    gaNetLinkOpen = {false, false};
    gaDevicePort = {47000, 47001};
    giDeviceID = 0;
    giDeviceCode = 0;
    gbShowWarnings = true;
    gbDownloading = false;
    gbDownloadError = false;
    gaHardwareID = {4096, 4096};
    gaHWOptions = {0, 0};
    ga3PerfOption = {};
    gaARRIOption = {};
    ga8PerfOption = {};
    ga65mmOption = {};
    ga2PerfOption = {};
    gaRDXOption = {};
    ga6210DLOOption = {};
    gaKKRdrOption = {};
    gbHDResolution = false;

    gsBroadcastHeader = QByteArray("\x02\x32\x0F\x00\xBB", 5);
    gaBroadcast = {};
    gaTwoDigits = {};
    gaKKID = {};
    gaRasterLimits = {};
    gaVideoSampling = {};
    gsCommPorts.clear();
    gfnToggleCaptureMode = nullptr;
    gfnEndCaptureMode = nullptr;
    gfnShowKeyKodeReader = nullptr;
    gfnUpdateStatusWindow = nullptr;

    gbLoadFilm = false;
    gbVideo525 = gbVideo625 = gbVideo1080p24 = gbVideo1080i60 = gbVideo1080i50 = false;
    giEditField = 0;
    gsLocalIP.clear();
    gsSubnetMask.clear();
    gbNetEnabled = false;
    gfnAdapterAddresses = nullptr;
    gbReportNoResponse = false;
    gbShowChangeDeviceWarnings = true;
    giDiscoveryPort = 49000;
    gsChallengeBroadcastAddress.clear();
    gaAnnounced = {};
    giAnnouncedCount = 0;
    gbAnnounceBusy = false;
    gtOwnerReply = {};
    gtChallenge = {};
    gsConfigCaption.clear();
    gfnEnableForCapture = nullptr;
    gfnClearCaptureEvent = nullptr;
    gfnClearEventLogWarning = nullptr;
    gfnRetitleStatusWindow = nullptr;
    gfnShowStatusConfigCaption = nullptr;
    gfnProcessBroadcast = nullptr;
    gfnShowProjectConfiguration = nullptr;
    gfnShowSetCodes = nullptr;
    gfnShowNetworkUpgrade = nullptr;
    gfnShowFileTransfer = nullptr;
    gfnAppendTerminalText = nullptr;
    gfnServeAnswerWait = nullptr;
    ResetMainWindowLinkControls();
}

// Resets the link globals when made and again when it goes, so no test sees another's values.
struct LinkGlobalsReset {
    LinkGlobalsReset() { ResetLinkGlobals(); }
    ~LinkGlobalsReset() { ResetLinkGlobals(); }
    LinkGlobalsReset(const LinkGlobalsReset&) = delete;
    LinkGlobalsReset& operator=(const LinkGlobalsReset&) = delete;
};

// A fixture for link tests that need no unit and no folders.
class LinkGlobalsTest : public ::testing::Test {
private:
    LinkGlobalsReset reset_;
};

// Installs a link host for the guard's life and puts the previous one back.
class ScopedLinkHost {
public:
    explicit ScopedLinkHost(LinkHost* host) : previous_(&Host()) { SetLinkHost(host); }
    ~ScopedLinkHost() { SetLinkHost(previous_); }
    ScopedLinkHost(const ScopedLinkHost&) = delete;
    ScopedLinkHost& operator=(const ScopedLinkHost&) = delete;

private:
    LinkHost* previous_;
};

// A link host that records the trace and the capture button, over its own port and sockets.
class RecordingHost : public LinkHost {
public:
    bool TraceOn() override { return true; }
    bool TraceVerbose() override { return verbose; }
    void Trace(const QString& line) override { trace << line; }
    QString ProgramIniFile() override { return programIni; }
    QString UserIniFile() override { return userIni; }
    QString DeviceButtonTip(int slot) override { return slot == 0 ? "ZI6140 on COM1" : "DERO6250Z NET ID-01"; }
    bool CaptureButtonPressed() override {
        return captureFollowsButton ? LinkHost::CaptureButtonPressed() : captureOn;
    }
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
    // Capture is read from the main window's Capture button, as the program's own host reads it.
    bool captureFollowsButton = false;
    int captureEnded = 0;
    int captureReleased = 0;
    QStringList trace;
    std::vector<int16_t> states;
    QString programIni, userIni;
    SerialPort port;
    UdpSocket sockets[2];
    UdpSocket announce;
};

// Resets the link globals and installs a recording host; the unit is started by each fixture.
class LinkTest : public FolderTest {
protected:
    void SetUp() override {
        InstallHost(std::make_unique<RecordingHost>());
        giCommState = giCOMM_SELECT;
        gbReportCommErrors = true;
        giAckTimeout = kPatientAnswerMs;
    }
    void TearDown() override {
        unit.stop();
        host->port.setPortOpen(false);
        installed.reset();
    }

    // Makes `next` the link host (with this test's INI files) in place of the one installed.
    void InstallHost(std::unique_ptr<RecordingHost> next) {
        installed.reset();
        host = std::move(next);
        host->programIni = folders.programFile("Strovel.ini");
        host->userIni = folders.programFile("User.INI");
        installed.emplace(host.get());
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
        ASSERT_TRUE(OpenNetworkUnit(host->sockets[0], unit));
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

    LinkGlobalsReset reset;
    std::unique_ptr<RecordingHost> host;
    std::optional<ScopedLinkHost> installed;
    UnitEmulator unit;
    ScriptedPrompts prompts;
};

} // namespace strovel::test
