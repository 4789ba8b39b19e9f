/*
 * Runs the network upgrade window with a shell script in place of the upgrade program and checks
 * what the window passes on, shows, saves and closes. Upgrade opens the modal window through the
 * scripted prompts, lets a test work the controls and presses the button; the script then leaves
 * its arguments in a file that Arguments reads back. The same file tells whether the program ran
 * at all, so each run starts by deleting it. The last two tests follow the settings file and the
 * discovery socket around the window's life.
 */
#include "firmware_fixture.h"

#include <QHostAddress>
#include <QRandomGenerator>

#include "devicelink/discovery.h"
#include "firmware/frmftptrsf.h"
#include "firmware/install.h"
#include "foundation/settings.h"

namespace strovel::test {
namespace {

// The network upgrade window over a stand-in upgrade program that writes its arguments, one a
// line, beside itself.
class LauncherTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        const QString folder = folders.programFile("FIRMWARE/Rellmark");
        QDir().mkpath(folder);
        QFile script(frmFTPtrsf::UpgradeProgram());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Quoting "$@" keeps each argument whole, so one with spaces stays on one line and an
        // empty one becomes a blank line. The output goes beside the script whatever the working
        // directory is.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        gfnShowNetworkUpgrade = [] { ShowNetworkUpgradeWindow(); };
        gaHardwareID[0] = 0x6800;
    }

    QString ArgsFile() const { return folders.programFile("FIRMWARE/Rellmark/args.txt"); }
    // The arguments the program got, or nothing when it did not run.
    std::optional<QStringList> Arguments() const {
        QFile file(ArgsFile());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        // The script ends every argument with a line feed, so the split gives one empty item too
        // many: "-v\n-F\n" becomes "-v", "-F" and "". A run without arguments therefore gives an
        // empty list, distinct from no run.
        lines.removeLast();
        return lines;
    }
    // Opens the window, works it, and presses Upgrade.
    void Upgrade(const std::function<void(frmFTPtrsf&)>& act) {
        // Without this, a window that starts nothing would appear to have passed the arguments of
        // the run before.
        QFile::remove(ArgsFile());
        prompts.answerWindow("frmFTPtrsf", [act](ModalWindow& window) {
            auto& f = static_cast<frmFTPtrsf&>(*controls::FormOfModalWindow(window));
            act(f);
            // The action may already have closed the window, as the refused addresses do with
            // Cancel; the button is then left alone.
            if (f.Loaded()) f.cmdUpgrade.UserClick();
            return 0;
        });
        gfnShowNetworkUpgrade();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // The trailing slash is part of what the window passes after -D, so the expected lists need it
    // too.
    QString Firmware() const { return folders.programFile("FIRMWARE") + "/"; }
};

TEST_F(LauncherTest, ArgumentsByChoice) {
    struct Case {
        const char* name;
        int hardwareId;
        std::function<void(frmFTPtrsf&)> act;
        QStringList arguments;
    };
    const QString fw = Firmware();
    // The lists show the presets as well as the clicks. The model's own -u entry appears without
    // its box being touched, and --boot is on at first, so clicking chkReboot removes it.
    // Auto-detect lacks the -F of the opening state. The preset file name goes out with its *
    // unexpanded, and an empty file name is still passed as an argument of its own after -B.
    const Case cases[] = {
        {"as opened on a DERO6250Z", 0x6800, [](frmFTPtrsf&) {},
         {"-v", "-F", "-D", fw, "-u", "HDSD6250", "--boot"}},
        {"specific addresses, trimmed", 0x6800,
         [](frmFTPtrsf& f) {
             f.optSpecificIPs.UserClick();
             f.txtSpecificIPs.UserSetText("10.0.0.5, 10.0.0.6");
         },
         {"-v", "--nodiscovery", "-i", "10.0.0.5", "-i", "10.0.0.6", "-D", fw, "-u", "HDSD6250", "--boot"}},
        {"auto-detect, specific file preset, actions", 0x4500,
         [](frmFTPtrsf& f) {
             f.optNetAutoDevices.UserClick();
             f.optBinFile.UserClick();
             f.chkNoUpgrade.UserClick();
             f.chkNetIF.UserClick();
             f.chkReboot.UserClick();
             f.chkReset.UserClick();
         },
         {"-v", "-B", fw + "HS6140*.bin", "--noupgrade", "-u", "HDSD6140", "-u", "NetIF", "--resetmost"}},
        {"other model, empty specific file", 0x4100, [](frmFTPtrsf& f) { f.optBinFile.UserClick(); },
         {"-v", "-F", "-B", "", "--boot"}},
        {"system definition file", 0x4100, [](frmFTPtrsf& f) { f.optSysDefFileDevices.UserClick(); },
         {"-v", "--nodiscovery", "-d", fw + "rellcfg.ini", "-D", fw, "--boot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gaHardwareID[0] = int16_t(c.hardwareId);
        Upgrade(c.act);
        // A program that did not run gives no value, which also differs from the expected list.
        EXPECT_EQ(Arguments(), c.arguments);
    }
}

// The window as it loads: the boxes of the model, the interface's caption from the device button.
TEST_F(LauncherTest, LoadedState) {
    gaHardwareID[0] = 0x4500;
    frmFTPtrsf f;
    f.LoadForm();
    EXPECT_TRUE(f.chkHDSD6140.Visible());
    EXPECT_FALSE(f.chkHDSD6250.Visible());
    EXPECT_EQ(f.chkNetIF.Caption(), "ZI6140  Network interface");
    EXPECT_TRUE(f.optNetForceAutoDevices.Value());
    EXPECT_FALSE(f.txtBinDir.Enabled());
    EXPECT_FALSE(f.cmdSysDefFileBrowse.Enabled());
    f.optSysDefFileDevices.UserClick();
    EXPECT_TRUE(f.cmdSysDefFileBrowse.Enabled());
    // The choice of devices and the choice of files work separately: this click moves the file
    // controls, after the one above opened the definition file's button.
    f.optBinFile.UserClick();
    EXPECT_TRUE(f.cmdBinFileBrowse.Enabled());
    EXPECT_FALSE(f.cmdBinDirBrowse.Enabled());
    f.UnloadForm();
    // The caption is set while loading, so the change of device needs a second window to show.
    giCurrentDevice = 1;
    frmFTPtrsf g;
    g.LoadForm();
    EXPECT_EQ(g.chkNetIF.Caption(), " Network interface");
    g.UnloadForm();
}

// The addresses are written on Upgrade only, also when the program cannot start; a typed address
// that is not one is refused with a message, nothing written or started.
TEST_F(LauncherTest, AddressesInTheSettings) {
    const QString ini = host->programIni;
    // The specific-address option is not chosen here, yet the typed text must be saved when
    // Upgrade is pressed.
    Upgrade([](frmFTPtrsf& f) {
        EXPECT_EQ(f.txtSpecificIPs.Text(), "");
        f.txtSpecificIPs.UserSetText("10.1.1.1");
    });
    // The default "?" tells a missing entry from one saved empty.
    EXPECT_EQ(ReadIni("Communications", "FTP Upgrade Ips", "?", ini), "10.1.1.1");

    prompts.answerWindow("frmFTPtrsf", [](ModalWindow& window) {
        auto& f = static_cast<frmFTPtrsf&>(*controls::FormOfModalWindow(window));
        EXPECT_EQ(f.txtSpecificIPs.Text(), "10.1.1.1");
        // This text must be lost, since the window is left through Cancel.
        f.txtSpecificIPs.UserSetText("10.9.9.9");
        f.cmdCancel.UserClick();
        return 0;
    });
    gfnShowNetworkUpgrade();
    EXPECT_EQ(ReadIni("Communications", "FTP Upgrade Ips", "?", ini), "10.1.1.1");

    // One bad entry spoils the whole list: a word after a valid address, nothing at all, a gap
    // between two commas, or extra text behind an address.
    for (const char* typed : {"10.0.0.1,foo", "", "10.0.0.1,,10.0.0.2", "10.0.0.1;rm -rf /"}) {
        SCOPED_TRACE(typed);
        Upgrade([&](frmFTPtrsf& f) {
            f.optSpecificIPs.UserClick();
            f.txtSpecificIPs.UserSetText(typed);
            prompts.answerMsgDialog("OK", "is not a valid IP address.");
            // Pressed here and not left to the helper, so that the test can see the window stay
            // open after the refusal before it cancels.
            f.cmdUpgrade.UserClick();
            EXPECT_TRUE(f.Loaded());
            f.cmdCancel.UserClick();
        });
        EXPECT_FALSE(Arguments());
        EXPECT_EQ(ReadIni("Communications", "FTP Upgrade Ips", "?", ini), "10.1.1.1");
    }

    // With the program gone the start must fail, but the new address is expected in the settings
    // all the same.
    QFile::remove(frmFTPtrsf::UpgradeProgram());
    Upgrade([&](frmFTPtrsf& f) {
        f.txtSpecificIPs.UserSetText("10.2.2.2");
        prompts.answerMsgDialog("OK", "Error starting task");
    });
    EXPECT_EQ(ReadIni("Communications", "FTP Upgrade Ips", "?", ini), "10.2.2.2");
}

// The discovery socket is closed while the window is open and bound again when it closes, also
// through the close box and when it was not bound before.
TEST_F(LauncherTest, DiscoverySocketClosedWhileOpen) {
    gbNetEnabled = true;
    gsLocalIP = "127.0.0.1";
    UdpSocket& announce = host->announce;
    uint16_t port = 0;
    // A random port from 40000 to 59999 may be taken by another process, so up to 50 are tried.
    for (int attempt = 0; attempt < 50 && !announce.isBound(); ++attempt) {
        port = uint16_t(40000 + QRandomGenerator::global()->bounded(20000));
        announce.bind(QHostAddress(gsLocalIP), port);
    }
    ASSERT_TRUE(announce.isBound());
    // The program's own port setting has to match the port found, so that binding again does not
    // go to a different one.
    giDiscoveryPort = port;
    for (bool boundBefore : {true, false}) {
        // In the second round the socket is already closed before the window opens, and closing
        // the window must still bind it.
        if (!boundBefore) announce.close();
        prompts.answerWindow("frmFTPtrsf", [&](ModalWindow& window) {
            auto& f = static_cast<frmFTPtrsf&>(*controls::FormOfModalWindow(window));
            EXPECT_FALSE(announce.isBound());
            f.UserClose();
            return 0;
        });
        gfnShowNetworkUpgrade();
        EXPECT_TRUE(announce.isBound());
        EXPECT_EQ(announce.localAddress(), QHostAddress(gsLocalIP));
    }
    // Both rounds left through the close box, so no upgrade may have started.
    EXPECT_FALSE(Arguments());
}

} // namespace
} // namespace strovel::test
