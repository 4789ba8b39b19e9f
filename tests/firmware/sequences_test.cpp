#include "firmware_fixture.h"

#include <QLabel>
#include <QTimer>

#include "devicelink/link_events.h"
#include "firmware/install.h"
#include "firmware/upload_sequences.h"
#include "foundation/settings.h"
#include "platform/controls/view.h"
#include "shell/main_window_hooks.h"
#include "devicelink/command_catalogue.h"
#include "support/window_driver.h"

namespace strovel::test {
namespace {

using Fault = UnitEmulator::TransferFault;

// What closing the window says when the unit, told to end a transfer it may have begun, does not answer.
const char* const kNoAnswerAfterRelease = "The Encoder does not answer since the firmware upload was stopped: it may "
                                          "still be waiting for a firmware image.\rIf the link does not come back, "
                                          "power the Encoder Off and On.";

QByteArray Padded(const QByteArray& file) {
    return file + QByteArray(128 - file.size() % 128, '\x1A');
}

// The upload window opened as Tools > Upgrade Firmware opens it, over the main window's link
// events, with the firmware hooks installed.
class SequencesTest : public FirmwareTest {
protected:
    void SetUp() override {
        FirmwareTest::SetUp();
        host->port.setRThreshold(1);
        events.emplace();
        InstallFirmwareWindows();
        giCommState = giCOMM_SELECT;
        frmMDI().mnuToolsUpgrade.SetTag("Upgrade");
    }
    void TearDown() override {
        events.reset();
        gCheckFirmwareVersions = nullptr;
        FirmwareTest::TearDown();
    }

    // Shows the window; `act` works it once loaded.
    void Open(const std::function<void(frmFileTrsf&)>& act) {
        prompts.answerWindow("frmFileTrsf", [this, act](ModalWindow& window) {
            frmFileTrsf& f = Window(window);
            f.waits = waits;
            act(f);
            return 0;
        });
    }
    // Shows the window drawn and works it as the operator does once it is up.
    void Drive(const std::function<void(frmFileTrsf&, WindowDriver&)>& operate) {
        prompts.answerWindow("frmFileTrsf", [this, operate](ModalWindow& window) {
            frmFileTrsf& f = Window(window);
            f.waits = waits;
            return DriveModal(window, [&](WindowDriver& w) { operate(f, w); });
        });
    }
    void Run() {
        gfnShowFileTransfer();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(giCommState, giCOMM_NOCOMM);
    }

    std::optional<LinkEvents> events;
};

// A unit whose firmware takes "Programming" at 57600 baud: the port keeps its settings, the unit
// gets the file byte for byte, and the message names "Encoder " before " Off".
TEST_F(SequencesTest, BinThroughTheProgramState) {
    const QByteArray image = BinImage(700);
    WriteFile("FIRMWARE/LP6140.BIN", image);
    Open([&](frmFileTrsf& f) {
        EXPECT_EQ(f.Caption(), "Upload ZI6140TR Firmware");
        EXPECT_EQ(f.sTargetFilename, folders.programFile("FIRMWARE/LP6140.BIN"));
        EXPECT_EQ(f.txtVersion.Caption(), "LP6140 build 4412 090313, V1.2 (828 bytes)");
        EXPECT_FALSE(f.bLoaderMode);
        EXPECT_EQ(giCommState, giCOMM_UPGRADE);
        EXPECT_TRUE(f.btnUpload.UserClick());
    });
    prompts.answerMsgDialog("OK", "Firmware upload complete.  Please power your Encoder  Off and On");
    Run();
    EXPECT_EQ(unit.receivedImage(), Padded(image));
    EXPECT_EQ(unit.transferLineSettings(), "57600,n,8,1");
    EXPECT_EQ(unit.lineSettings(), "57600,n,8,1");
    EXPECT_TRUE(unit.monitorInput().isEmpty());
}

// A unit that refuses "Programming" is driven through its boot monitor; with "BPS" 115200 the
// transfer runs at 115200 and the port ends at 57600. The Glimmercast's word names it.
TEST_F(SequencesTest, BinThroughTheBootMonitorAt115200) {
    giCurrentDevice = 1;
    gaHardwareID[1] = 0x6800;
    giAckTimeout = 200;
    unit.setEnvironmentVariable("BPS", "115200");
    unit.setProgrammingRefused(true);
    const QByteArray image = BinImage(300);
    WriteFile("FIRMWARE/HS6250_v2.bin", image);
    QString pane;
    Open([&](frmFileTrsf& f) {
        EXPECT_EQ(f.Caption(), "Upload DERO6250Z Firmware");
        EXPECT_TRUE(f.btnUpload.UserClick());
        pane = f.txtTerminal.Text();
    });
    prompts.answerMsgDialog("OK", "Please power your Glimmercast  Off");
    Run();
    EXPECT_EQ(unit.receivedImage(), Padded(image));
    EXPECT_EQ(unit.transferLineSettings(), "115200,n,8,1");
    EXPECT_EQ(unit.lineSettings(), "57600,n,8,1");
    const QStringList typed = unit.monitorInput();
    ASSERT_GE(typed.size(), 4);
    EXPECT_EQ(typed.mid(typed.size() - 3), (QStringList{"UPGRADE", "Y", "BOOT"}));
}

// A unit already waiting in its boot monitor is found at loading (it answers a blank line with its
// prompt), and the upgrade goes straight to it.
TEST_F(SequencesTest, BootMonitorFoundAtLoading) {
    giAckTimeout = 200;
    unit.setBootMonitor(true);
    const QByteArray image = BinImage(100);
    WriteFile("FIRMWARE/LP6140.BIN", image);
    Open([&](frmFileTrsf& f) {
        EXPECT_TRUE(f.bLoaderMode);
        EXPECT_TRUE(f.btnUpload.UserClick());
    });
    prompts.answerMsgDialog("OK", "Firmware upload complete.");
    Run();
    EXPECT_EQ(unit.receivedImage(), Padded(image));
    EXPECT_TRUE(unit.monitorInput().contains("UPGRADE"));
}

// An aborted transfer ends the sequence at once: no wait for "BOOTING", no completion message; the
// pane says so, a message gives the last error, and the window stays open.
TEST_F(SequencesTest, AbortedTransferEndsTheSequence) {
    unit.setTransferFault(Fault::Can, 2, 1);
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(400));
    Open([&](frmFileTrsf& f) {
        prompts.answerMsgDialog("OK", "Last error: Cancel");
        EXPECT_TRUE(f.btnUpload.UserClick());
        EXPECT_EQ(f.iState, -1);
        EXPECT_TRUE(f.Loaded());
        EXPECT_TRUE(f.txtTerminal.Text().endsWith("\r\nFile Transferred Aborted"));
        EXPECT_TRUE(f.btnUpload.Enabled());
        EXPECT_FALSE(f.Timer1.Enabled());
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
    EXPECT_EQ(unit.transferEnds(), QStringList{"CAN"});
}

// A corrupt or truncated image is refused before anything goes to the unit.
TEST_F(SequencesTest, IncompleteImagesAreRefused) {
    struct Case {
        int hardwareId;
        const char* file;
        QByteArray bytes;
    };
    const Case cases[] = {
        {0x4100, "FIRMWARE/LP6140.BIN", BinImage(0).left(90)},
        {4096, "FIRMWARE/QB71C4.HEX", HexImage({HexRecord(0, 0, "\x01"), ":0100000000FE"})},
        {4096, "FIRMWARE/QB71C4.HEX", HexImage({}).replace(":00000001FF\r\n", "")},
    };
    for (const Case& c : cases) {
        gaHardwareID[0] = int16_t(c.hardwareId);
        QDir(folders.programFile("FIRMWARE")).removeRecursively();
        WriteFile(c.file, c.bytes);
        unit.clearCommands();
        unit.clearTransfer();
        if (c.hardwareId == 4096) unit.setReaderLoader(true);
        // A BIN file whose version cannot be read says so as the window loads.
        if (c.hardwareId != 4096) prompts.answerMsgDialog("OK", "Error checking firmware version.");
        Open([&](frmFileTrsf& f) {
            // A BIN file whose version cannot be read is not offered for upload at all.
            if (!f.btnUpload.Enabled()) {
                f.btnUpload.SetEnabled(true);
                f.sTargetFilename = folders.programFile(c.file);
            }
            const size_t before = unit.commands().size();
            prompts.answerMsgDialog("OK", "is not a complete firmware file.");
            EXPECT_TRUE(f.btnUpload.UserClick());
            EXPECT_EQ(unit.commands().size(), before);
            EXPECT_TRUE(unit.monitorInput().isEmpty());
            EXPECT_TRUE(f.btnCancel.UserClick());
        });
        Run();
        unit.setReaderLoader(false);
    }
}

// The reader's instructions by the build date of its flash firmware.
TEST(ReaderInstructionsTest, ByBuildDate) {
    EXPECT_TRUE(ReaderInstructions("19971016").startsWith("To  set  up the 7730TR for programming at 38400 baud hold"));
    EXPECT_TRUE(ReaderInstructions("19971017").contains("press the SHIFT and LOCAL keys"));
    // Without a version reply the date text is "20": the key instructions.
    EXPECT_TRUE(ReaderInstructions("20").contains("press the SHIFT and LOCAL keys"));
    EXPECT_TRUE(ReaderInstructions("20").endsWith(
        "can proceed to download the HEX file to the 7730TR.\r\rDo you want to proceed with programming the 7730TR "
        "firmware?"));
    EXPECT_EQ(ReaderPortSettings("115200"), "115200,e,8,1");
    EXPECT_EQ(ReaderPortSettings("57600"), "57600,n,8,1");
    EXPECT_EQ(ReaderPortSettings("0"), "38400,e,8,1");
}

// The reader: Yes to the instructions programs it through its loader at 38400 baud with two stop
// bits, the port then goes back as "BaudRate" says; No ends at once and restores the port too.
TEST_F(SequencesTest, ReaderProgramming) {
    gaHardwareID[0] = 4096;
    const QByteArray image = HexImage({HexRecord(0x10, 0, QByteArray(2, '\xFF')), HexRecord(0, 0, "\x01\x02")});
    WriteFile("FIRMWARE/QB71C4.HEX", image);
    WriteIni("Communications", "BaudRate", "57600", host->programIni);
    unit.setFirmwareVersion(1, "QB71C4  " + QByteArray("\x01\x02\x03", 3) + "A" + QByteArray("\x97\x10\x17", 3));
    Open([&](frmFileTrsf& f) {
        EXPECT_FALSE(f.chkReset.Visible());
        // The operator sets the reader to its loader, then answers Yes.
        prompts.answerWindow("frmMsgDialog", [&](ModalWindow& window) {
            auto& dialog = dynamic_cast<frmMsgDialog&>(window);
            EXPECT_TRUE(dialog.lblMessage.Caption().contains("press the SHIFT and LOCAL keys"));
            unit.setReaderLoader(true);
            dialog.btn.ForEach([](controls::CommandButton& button) {
                if (button.Visible() && button.Caption() == "Yes") button.UserClick();
            });
            return dialog.result();
        });
        EXPECT_TRUE(f.btnUpload.UserClick());
    });
    Run();
    EXPECT_EQ(unit.transferLineSettings(), "38400,n,8,2");
    EXPECT_TRUE(unit.loaderErased());
    EXPECT_EQ(unit.loaderRecords(), SentRecords(image));
    EXPECT_EQ(unit.loaderRecords().size(), 43u);
    EXPECT_EQ(unit.lineSettings(), "57600,n,8,1");

    // No: nothing goes to the loader, and the port follows "BaudRate" (absent: 38400 even parity).
    unit.setReaderLoader(false);
    unit.clearTransfer();
    WriteIni("Communications", "BaudRate", "", host->programIni);
    Open([&](frmFileTrsf& f) {
        prompts.answerMsgDialog("No", "Do you want to proceed with programming the 7730TR firmware?");
        EXPECT_TRUE(f.btnUpload.UserClick());
        EXPECT_EQ(f.iState, -1);
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
    EXPECT_TRUE(unit.monitorInput().isEmpty());
    // A pseudo-terminal keeps baud rate and stop bits but not parity: the port's own settings tell it.
    EXPECT_EQ(unit.lineSettings(), "38400,n,8,1");
    EXPECT_EQ(host->port.settings(), "38400,e,8,1");
}

// A loader that gives no XON to the handshake or to the erase ends the sequence with its message;
// the window stays open, and the next Upload goes straight to the loader.
TEST_F(SequencesTest, ReaderLoaderSilent) {
    gaHardwareID[0] = 4096;
    giAckTimeout = 200;
    // The loader's silence is what is tested: its wait short.
    waits.loaderMs = 1000;
    WriteFile("FIRMWARE/QB71C4.HEX", HexImage({}));
    unit.setAnswer(UnitEmulator::Answer::Silent);
    Open([&](frmFileTrsf& f) {
        EXPECT_TRUE(f.bLoaderMode);
        prompts.answerMsgDialog("OK", "Cannot Establish Communications");
        EXPECT_TRUE(f.btnUpload.UserClick());
        EXPECT_EQ(f.iState, -1);
        unit.setReaderLoader(true);
        unit.setTransferFault(Fault::Silence, 0, 1);
        prompts.answerMsgDialog("OK", "Communications Error Erasing Flash");
        EXPECT_TRUE(f.btnUpload.UserClick());
        EXPECT_EQ(f.iState, -1);
        EXPECT_TRUE(unit.loaderErased());
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
}

} // namespace
} // namespace strovel::test

namespace strovel::test {
namespace {

// Each Upload starts uncancelled: the cancel flag a Cancel left (the firmware window stays open for another try
// after a cancelled transfer) does not stop the next upload.
TEST_F(SequencesTest, UploadAfterACancelRunsAgain) {
    frmMDI().mnuToolsUpgrade.SetTag("Upload");
    frmMDI().mnuToolsUpload.SetTag(WriteFile("params.txt", "P1=5\r\nP2=6\r\n"));
    unit.clearCommands();
    Open([&](frmFileTrsf& f) {
        f.btnCancel.SetTag("True");
        EXPECT_TRUE(f.btnUpload.UserClick());
    });
    Run();
    ASSERT_TRUE(unit.waitForCommands(4));
    EXPECT_EQ(unit.commands()[1].data, QByteArray("P1=5\r\n\0", 7));
    EXPECT_EQ(unit.commands()[3].data, QByteArray("\x1A\0", 2));
}

// With a unit that stops answering, Cancel (clicked, or Esc) during the factory reset's long acknowledge wait ends
// the upload at once: the window takes the operator's input inside the wait, the reset is not sent again, nothing
// else goes to the unit, and the upload says it was cancelled instead of "Factory Reset error.".
TEST_F(SequencesTest, CancelDuringTheFactoryResetEndsTheUploadAtOnce) {
    OnScreen screen;
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(100));
    giAckTimeout = 1000; // ten times as long for the reset: 10 s a try
    unit.setAnswer(UnitEmulator::Answer::Silent);
    const std::function<void(WindowDriver&)> cancels[] = {
        [](WindowDriver& w) { w.click("btnCancel"); },
        [](WindowDriver& w) { w.esc(); },
    };
    for (const auto& cancel : cancels) {
        Drive([&](frmFileTrsf&, WindowDriver& w) {
            unit.clearCommands();
            w.click("chkReset");
            prompts.answerMsgDialog("Yes", "Configuration will be reset to Factory Settings before upgrading");
            prompts.answerMsgDialog("OK", "Firmware upload cancelled.  No firmware was sent to the Encoder.");
            // The operator cancels once the reset has gone to the unit.
            QTimer operatorCancels;
            QObject::connect(&operatorCancels, &QTimer::timeout, [&] {
                if (unit.commandCount(kFactoryReset.bCmd) == 0) return;
                operatorCancels.stop();
                cancel(w);
            });
            operatorCancels.start(10);
            w.click("btnUpload");
            EXPECT_FALSE(operatorCancels.isActive());
        });
        Run();
        ASSERT_EQ(unit.commands().size(), 1u);
        EXPECT_EQ(unit.commands()[0].cmd, kFactoryReset.bCmd);
        EXPECT_EQ(giAckTimeout, 1000);
        giCommState = giCOMM_SELECT;
    }
}

// Cancel during the wait for "Programming" ends that wait at once and says so; the window stays open for another try
// (a transfer step had begun), and the unanswered "Programming" is not taken for a unit in its boot monitor.
TEST_F(SequencesTest, CancelDuringProgrammingLeavesTheWindowForAnotherTry) {
    OnScreen screen;
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(100));
    giAckTimeout = 500;
    unit.setAnswer(UnitEmulator::Answer::Silent);
    Drive([&](frmFileTrsf& f, WindowDriver& w) {
        unit.clearCommands();
        prompts.answerMsgDialog("OK", "Firmware upload cancelled.  No firmware was sent to the Encoder.");
        QTimer operatorCancels;
        QObject::connect(&operatorCancels, &QTimer::timeout, [&] {
            if (unit.commandCount(kProgramming.bCmd) == 0) return;
            operatorCancels.stop();
            w.click("btnCancel");
        });
        operatorCancels.start(10);
        w.click("btnUpload");
        EXPECT_FALSE(operatorCancels.isActive());
        EXPECT_EQ(f.iState, -1);
        EXPECT_FALSE(f.bLoaderMode);
        EXPECT_TRUE(w.enabled("btnUpload"));
        EXPECT_EQ(unit.commandCount(kProgramming.bCmd), 1);
        EXPECT_TRUE(unit.monitorInput().isEmpty());
        // The unit may have taken "Programming": it was told to end the transfer, and it still does not answer.
        prompts.answerMsgDialog("OK", kNoAnswerAfterRelease);
        w.click("btnCancel");
    });
    Run();
}

// A unit that neither takes "Programming" nor answers from a boot monitor does not hold the upload for good: after
// the prompt wait the sequence stops with a message naming what it waited for, and the window stays open for
// another try.
TEST_F(SequencesTest, AUnitThatNeverAnswersEndsTheUploadWithAMessage) {
    giAckTimeout = 100;
    waits.promptMs = 300;
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(100));
    unit.setAnswer(UnitEmulator::Answer::Silent);
    Open([&](frmFileTrsf& f) {
        // Should the sequence wait for good, the operator gives up after a while and the message is missing.
        QTimer operatorGivesUp;
        operatorGivesUp.setSingleShot(true);
        QObject::connect(&operatorGivesUp, &QTimer::timeout, [&f] { f.btnCancel.UserClick(); });
        operatorGivesUp.start(kStallMs);
        prompts.answerMsgDialog("OK", "The Encoder did not answer for 1 second while the upload waited for its boot "
                                      "monitor.\rThe firmware upload was stopped.");
        EXPECT_TRUE(f.btnUpload.UserClick());
        EXPECT_TRUE(operatorGivesUp.isActive());
        EXPECT_EQ(f.iState, -1);
        ASSERT_TRUE(f.Loaded());
        EXPECT_TRUE(f.btnUpload.Enabled());
        EXPECT_TRUE(f.txtTerminal.Text().endsWith("\r\nNo answer from the unit"));
        EXPECT_FALSE(f.Timer1.Enabled());
        prompts.answerMsgDialog("OK", kNoAnswerAfterRelease);
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
}

// A parameter file with a line that one message cannot carry is refused, naming the line, before anything goes to
// the unit; a line of the greatest length goes as it is.
TEST_F(SequencesTest, AParameterFileWithALineTooLongIsRefusedBeforeAnythingIsSent) {
    frmMDI().mnuToolsUpgrade.SetTag("Upload");
    frmMDI().mnuToolsUpload.SetTag(WriteFile("params.txt", "P1=5\r\n" + QByteArray(250, 'x') + "\r\nP3=1\r\n"));
    unit.clearCommands();
    Open([&](frmFileTrsf& f) {
        prompts.answerMsgDialog("OK", "Line 2 of params.txt is longer than the 249 characters a message to the unit "
                                      "can carry.\rNothing was sent to the unit.");
        EXPECT_TRUE(f.btnUpload.UserClick());
    });
    Run();
    EXPECT_TRUE(unit.commands().empty());

    giCommState = giCOMM_SELECT;
    frmMDI().mnuToolsUpload.SetTag(WriteFile("params.txt", QByteArray(249, 'x') + "\r\n"));
    Open([&](frmFileTrsf& f) { EXPECT_TRUE(f.btnUpload.UserClick()); });
    Run();
    ASSERT_TRUE(unit.waitForCommands(3));
    EXPECT_EQ(unit.commands()[1].data, QByteArray(249, 'x') + QByteArray("\r\n\0", 3));
}

// The version line shows a BIN image's size, so a cut image shows before it is sent; a target that names no
// readable image is read (and reported) once, not again each time the focus leaves the unchanged box.
TEST_F(SequencesTest, TheTargetShowsTheImageSizeAndIsReadAgainOnlyWhenChanged) {
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(300));
    const QString bad = WriteFile("FIRMWARE/bad.bin", QByteArray(50, 'x'));
    Open([&](frmFileTrsf& f) {
        EXPECT_EQ(f.txtVersion.Caption(), "LP6140 build 4412 090313, V1.2 (428 bytes)");
        f.txtTarget.SetFocus();
        f.txtTarget.SetText(bad);
        prompts.answerMsgDialog("OK", "Error checking firmware version.");
        f.btnBrowseTarget.SetFocus();
        EXPECT_EQ(prompts.unanswered(), 0u);
        for (int i = 0; i < 3; ++i) {
            f.txtTarget.SetFocus();
            f.chkReset.SetFocus();
        }
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
}

// The version line is the file's own description: an "&" in it shows as it stands.
TEST_F(SequencesTest, TheVersionLineShowsItsAmpersand) {
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(300));
    Open([&](frmFileTrsf& f) {
        controls::FormView view(f, true);
        f.txtVersion.SetCaption("LP6140 R&D build 4412");
        EXPECT_EQ(view.find<QLabel>("txtVersion")->text(), "LP6140 R&D build 4412");
        EXPECT_TRUE(f.btnCancel.UserClick());
    });
    Run();
}

// Through the boot monitor each Upload starts from its first step: after the unit aborted the transfer, after
// Control-X and after the stop on the unit's silence, Upload again sends the image. The clock stands once an upload
// has stopped.
TEST_F(SequencesTest, UploadAgainThroughTheBootMonitorAfterAStoppedUpload) {
    OnScreen screen;
    giAckTimeout = 200;
    waits.promptMs = 500;
    const QByteArray image = BinImage(1000);
    WriteFile("FIRMWARE/LP6140.BIN", image);
    struct Case {
        const char* name;
        std::function<void()> unitBefore;
        const char* stopMessage;
        bool controlX; // the operator clicks Control-X once the second block went out
    };
    const Case cases[] = {
        {"the unit aborts", [&] { unit.setTransferFault(Fault::Can, 2); }, "Last error: Cancel", false},
        {"Control-X", [&] { unit.setTransferFault(Fault::Silence, 2); }, "Last error: User Cancelled", true},
        {"the unit stays silent", [&] { unit.setAnswer(UnitEmulator::Answer::Silent); },
         "did not answer for 1 second while the upload waited for its boot monitor", false},
    };
    unit.setProgrammingRefused(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearTransfer();
        c.unitBefore();
        giCommState = giCOMM_SELECT;
        Drive([&](frmFileTrsf& f, WindowDriver& w) {
            QTimer operatorCancels;
            QObject::connect(&operatorCancels, &QTimer::timeout, [&] {
                if (w.text("btnCancel") != "Control-X" || unit.blockNumbers().size() < 2) return;
                operatorCancels.stop();
                w.click("btnCancel");
            });
            if (c.controlX) operatorCancels.start(10);
            prompts.answerMsgDialog("OK", c.stopMessage);
            w.click("btnUpload");
            EXPECT_EQ(f.iState, -1);
            EXPECT_TRUE(f.bLoaderMode);
            EXPECT_FALSE(f.Timer1.Enabled());

            // The unit sits in its boot monitor and answers it now.
            unit.clearTransfer();
            unit.setAnswer(UnitEmulator::Answer::Ack);
            unit.setBootMonitor(true);
            prompts.answerMsgDialog("OK", "Firmware upload complete.");
            w.click("btnUpload");
        });
        Run();
        EXPECT_EQ(unit.receivedImage(), Padded(image));
        EXPECT_EQ(unit.transferEnds(), QStringList{"EOT"});
    }
}

// A unit found in its boot monitor only because it left "Programming" unanswered is not taken to sit there on the
// next Upload in the same window: once the unit is back in its firmware, Upload sends "Programming" again and the
// image goes through the Program state (at the unit's boot rate), without a word to a boot monitor.
TEST_F(SequencesTest, AfterAnUnansweredProgrammingTheNextUploadSendsItAgain) {
    OnScreen screen;
    giAckTimeout = 200;
    waits.promptMs = 1000;
    const QByteArray image = BinImage(600);
    WriteFile("FIRMWARE/LP6140.BIN", image);
    struct Case {
        const char* name;
        const char* bps;
        std::function<void()> unitBefore; // how the unit fails the first Upload
        const char* stopMessage;
        const char* transferSettings; // of the second Upload
    };
    const Case cases[] = {
        {"stopped unit", "57600", [&] { unit.setAnswer(UnitEmulator::Answer::Silent); },
         "did not answer for 1 second while the upload waited for its boot monitor", "57600,n,8,1"},
        {"stopped unit, boot rate 115200", "115200", [&] { unit.setAnswer(UnitEmulator::Answer::Silent); },
         "did not answer for 1 second while the upload waited for its boot monitor", "115200,n,8,1"},
        {"boot monitor aborts the transfer",
         "57600",
         [&] {
             unit.setProgrammingRefused(true);
             unit.setTransferFault(Fault::Can, 2);
         },
         "Last error: Cancel", "57600,n,8,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearTransfer();
        unit.setEnvironmentVariable("BPS", c.bps);
        c.unitBefore();
        giCommState = giCOMM_SELECT;
        Drive([&](frmFileTrsf& f, WindowDriver& w) {
            prompts.answerMsgDialog("OK", c.stopMessage);
            w.click("btnUpload");
            EXPECT_EQ(f.iState, -1);
            ASSERT_TRUE(f.Loaded());

            // The unit is back in its firmware (let run again, or powered off and on).
            unit.setAnswer(UnitEmulator::Answer::Ack);
            unit.setProgrammingRefused(false);
            unit.setBootMonitor(false);
            unit.clearTransfer();
            unit.clearCommands();
            prompts.answerMsgDialog("OK", "Firmware upload complete.");
            w.click("btnUpload");
        });
        Run();
        EXPECT_EQ(unit.commandCount(kProgramming.bCmd), 1);
        EXPECT_EQ(unit.receivedImage(), Padded(image));
        EXPECT_EQ(unit.transferLineSettings(), c.transferSettings);
        EXPECT_EQ(unit.lineSettings(), "57600,n,8,1");
        EXPECT_TRUE(unit.monitorInput().isEmpty());
    }
}

// A unit that takes "Programming" only after its wait ran out asks for the image with NAKs while the window talks to
// its boot monitor: its request starts the transfer, and the unit boots.
TEST_F(SequencesTest, AUnitThatTakesProgrammingLateGetsTheImage) {
    OnScreen screen;
    giAckTimeout = 200;
    const QByteArray image = BinImage(500);
    WriteFile("FIRMWARE/LP6140.BIN", image);
    unit.setAnswer(UnitEmulator::Answer::Silent);
    Drive([&](frmFileTrsf& f, WindowDriver& w) {
        // The unit takes the "Programming" it was sent once the window waits for its boot monitor's question.
        QTimer lateUnit;
        QObject::connect(&lateUnit, &QTimer::timeout, [&] {
            if (f.iState != 3) return;
            lateUnit.stop();
            unit.setAnswer(UnitEmulator::Answer::Ack);
            unit.takeProgrammingLate();
        });
        lateUnit.start(10);
        // Should the window never send the image, the operator gives up after a while.
        QTimer operatorGivesUp;
        operatorGivesUp.setSingleShot(true);
        QObject::connect(&operatorGivesUp, &QTimer::timeout, [&] { w.esc(); });
        operatorGivesUp.start(kStallMs);
        prompts.answerMsgDialog("OK", "Firmware upload complete.");
        w.click("btnUpload");
        EXPECT_TRUE(operatorGivesUp.isActive());
    });
    Run();
    EXPECT_EQ(unit.receivedImage(), Padded(image));
    EXPECT_EQ(unit.transferEnds(), QStringList{"EOT"});
}

// An upload given up after "Programming" went out (Esc while the window talks to the boot monitor) ends with CAN the
// transfer the unit may have begun: a unit that took "Programming" late answers again and the link comes back without
// a word; a unit that still does not answer is reported.
TEST_F(SequencesTest, AnUploadGivenUpAfterProgrammingReleasesTheUnit) {
    OnScreen screen;
    giAckTimeout = 200;
    WriteFile("FIRMWARE/LP6140.BIN", BinImage(500));
    // The unit's first request comes after the operator gave up: no byte of it reaches the closed window's link.
    unit.setProgramNakInterval(5000);
    for (const bool late : {true, false}) {
        SCOPED_TRACE(late ? "Programming taken late" : "no answer");
        unit.clearTransfer();
        unit.setAnswer(UnitEmulator::Answer::Silent);
        giCommState = giCOMM_SELECT;
        gbReportCommErrors = false;
        Drive([&](frmFileTrsf& f, WindowDriver& w) {
            QTimer operatorGivesUp;
            QObject::connect(&operatorGivesUp, &QTimer::timeout, [&] {
                if (f.iState != 3) return;
                operatorGivesUp.stop();
                if (late) {
                    unit.setAnswer(UnitEmulator::Answer::Ack);
                    unit.takeProgrammingLate();
                }
                w.esc();
            });
            operatorGivesUp.start(10);
            w.click("btnUpload");
            EXPECT_FALSE(operatorGivesUp.isActive());
        });
        if (!late) prompts.answerMsgDialog("OK", kNoAnswerAfterRelease);
        gfnShowFileTransfer();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(unit.transferEnds(), late ? QStringList{"CAN"} : QStringList{});
        EXPECT_FALSE(unit.programming());
        EXPECT_EQ(giCommState, late ? giCOMM_SELECT : giCOMM_NOCOMM);
    }
}

// A unit's BIN image typed into the reader's window is refused for what it is, and nothing goes to the reader.
TEST_F(SequencesTest, TheReaderRefusesABinImage) {
    OnScreen screen;
    gaHardwareID[0] = 4096;
    const QString bin = WriteFile("FIRMWARE/LP6140.BIN", BinImage(300));
    Drive([&](frmFileTrsf&, WindowDriver& w) {
        EXPECT_FALSE(w.enabled("btnUpload"));
        w.click("txtTarget").key(Qt::Key_End).key(Qt::Key_Home, Qt::ShiftModifier).type(bin).tab();
        ASSERT_TRUE(w.enabled("btnUpload"));
        unit.clearCommands();
        prompts.answerMsgDialog("OK", "LP6140.BIN is a BIN image: the reader takes a HEX file.\rNothing was sent to "
                                      "the unit.");
        w.click("btnUpload");
        EXPECT_TRUE(unit.commands().empty());
        EXPECT_TRUE(unit.monitorInput().isEmpty());
        w.click("btnCancel");
    });
    Run();
}

} // namespace
} // namespace strovel::test
