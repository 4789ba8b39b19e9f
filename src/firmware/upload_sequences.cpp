#include "firmware/upload_sequences.h"

#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "firmware/firmware_files.h"
#include "firmware/frmfiletrsf.h"
#include "firmware/xmodem.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "livestatus/frmstatus.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/serial.h"

#include <QElapsedTimer>

namespace strovel {

namespace {

const QString kFast = QStringLiteral("115200,n,8,1");
const QString kNakText = QString(QChar(char16_t(kNAK)));

SerialPort& Port() {
    SerialPort* port = Host().Comm1();
    if (!port) throw StrovelError(8018, QStringLiteral("Operation valid only when the port is open"),
                                  QStringLiteral("frmFileTrsf"));
    return *port;
}

// Closes the port, sets the settings and opens it again (nothing when they are set already).
void SwitchPort(const QString& settings) {
    SerialPort& port = Port();
    if (port.settings() == settings && port.portOpen()) return;
    port.setPortOpen(false);
    port.setSettings(settings);
    port.setPortOpen(true);
}

void Write(const QByteArray& text) {
    Port().output(text);
}

QString Tail(const frmFileTrsf& f, int count) {
    return f.txtTerminal.Text().right(count);
}

// One pass of a sequence's loop: events run once, after a short wait for the unit's next bytes.
void NextPass() {
    SerialPort* port = Host().Comm1();
    if (port && port->portOpen()) port->waitForInput(20);
    PumpEvents();
}

void ReportSequenceError(const QString& procedure, const std::exception& e) {
    const auto* error = dynamic_cast<const StrovelError*>(&e);
    const bool access = error && (error->number() == 75 || error->number() == 70);
    ReportError(access ? AccessErrorMessage() : QStringLiteral("Error uploading file."),
                QString(), QLatin1String(frmFileTrsf::kName), procedure, e);
}

// The transfer of a BIN image; an aborted transfer ends the sequence with a message.
void TransferImage(frmFileTrsf& f, const QByteArray& image) {
    f.txtTerminal.SetSelStart(int(f.txtTerminal.Text().size()));
    f.PrepareTransfer(image.size());
    f.btnCancel.SetCaption(QStringLiteral("Control-X"));
    const bool complete = upload_Xmodem(f, image);
    f.unitMayAwaitImage = false;
    f.btnCancel.SetCaption(QStringLiteral("Cancel"));
    f.AppendTerminal(complete ? QStringLiteral("\r\nFile Transferred") : QStringLiteral("\r\nFile Transferred Aborted"));
    if (complete) return;
    f.iState = -1;
    f.Timer1.SetEnabled(false);
    MsgDialog(QStringLiteral("The firmware transfer was aborted.\rLast error: ") + f.txtError.Text(), vbExclamation);
}

// The unit's silence while a sequence waits for its next prompt; it starts again whenever the pane grows or the
// step moves on.
class PromptWait {
public:
    explicit PromptWait(const frmFileTrsf& f) : f_(f) { restart(); }

    // True once the unit has sent nothing for the window's prompt wait.
    bool overdue() {
        if (f_.txtTerminal.Text().size() != seenSize_ || f_.iState != seenState_) restart();
        return silence_.elapsed() >= f_.waits.promptMs;
    }

private:
    void restart() {
        seenSize_ = f_.txtTerminal.Text().size();
        seenState_ = f_.iState;
        silence_.start();
    }

    const frmFileTrsf& f_;
    qsizetype seenSize_ = 0;
    int seenState_ = 0;
    QElapsedTimer silence_;
};

// A unit that stopped answering ends the sequence with a message naming what it waited for.
void StopUnanswered(frmFileTrsf& f) {
    QString awaited;
    switch (f.iState) {
    case 4:
        awaited = QStringLiteral("its request for the firmware image");
        break;
    case 7:
        awaited = QStringLiteral("it to boot");
        break;
    default:
        awaited = QStringLiteral("its boot monitor");
        break;
    }
    f.iState = -1;
    f.Timer1.SetEnabled(false);
    f.AppendTerminal(QStringLiteral("\r\nNo answer from the unit"));
    const int seconds = (f.waits.promptMs + 999) / 1000;
    MsgDialog(QStringLiteral("The %1 did not answer for %2 while the upload waited for %3.\r"
                             "The firmware upload was stopped.")
                  .arg(f.UnitWord().trimmed(),
                       seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds), awaited),
              vbExclamation);
}

// Drives the unit's boot monitor: wake it, ask for the upgrade, send the image, boot.
void DriveBootMonitor(frmFileTrsf& f, const QByteArray& image, bool fast) {
    if (fast) SwitchPort(kFast);
    Port().clearInput();
    Write("\r\n");
    Delay(100);
    f.iState = 2;
    PromptWait prompt(f);
    while (f.iState != 5 && f.Loaded()) {
        const QString tail = Tail(f, 15);
        switch (f.iState) {
        case 2:
        case 3:
            // A unit that asks for the image (one that took a late "Programming", too) gets it at once.
            if (f.txtTerminal.Text().endsWith(kNakText)) {
                f.unitMayAwaitImage = true;
                f.iState = 4;
                if (fast) SwitchPort(kFast);
            } else if (f.iState == 2) {
                Write("UPGRADE\r");
                f.iState = 3;
            } else if (tail.contains(QLatin1String("[Y/N]"))) {
                Write("Y");
                f.unitMayAwaitImage = true;
                f.iState = 4;
                if (fast) SwitchPort(kFast);
            }
            break;
        case 4:
            if (f.txtTerminal.Text().contains(kNakText)) {
                TransferImage(f, image);
                if (f.iState == 4) f.iState = 6;
            }
            break;
        case 6:
            // A unit whose own firmware took the image boots without its boot monitor's prompt.
            if (tail.contains(QLatin1String("BOOTING"))) {
                f.iState = 5;
            } else if (tail.contains(QLatin1String("BOOT>"))) {
                Write("BOOT\r\n");
                f.iState = 7;
            }
            break;
        case 7:
            if (tail.contains(QLatin1String("BOOTING"))) f.iState = 5;
            break;
        default:
            break;
        }
        if (f.iState == -1) return;
        if (f.iState != 5 && prompt.overdue()) return StopUnanswered(f);
        if (f.iState != 5) NextPass();
    }
}

// Waits for the unit's firmware to ask for the image, sends it and waits for the unit to boot.
void DriveProgramState(frmFileTrsf& f, const QByteArray& image) {
    PromptWait prompt(f);
    while (f.iState != 5 && f.Loaded()) {
        switch (f.iState) {
        case 4:
            if (Tail(f, 10).contains(kNakText)) {
                TransferImage(f, image);
                if (f.iState == 4) f.iState = 7;
            }
            break;
        case 7:
            if (Tail(f, 20).contains(QLatin1String("BOOTING"))) f.iState = 5;
            break;
        default:
            break;
        }
        if (f.iState == -1) return;
        if (f.iState != 5 && prompt.overdue()) return StopUnanswered(f);
        if (f.iState != 5) NextPass();
    }
}

// The reader's loader link: 38400 baud, two stop bits, input one byte at a time.
void PrepareLoader(frmFileTrsf& f) {
    SwitchPort(QStringLiteral("38400,n,8,2"));
    SerialPort& port = Port();
    port.clearInput();
    port.setInputLen(1);
    port.setSThreshold(0);
    Delay(100);
    f.StartClock();
    f.iState = 1;
}

// Writes a loader command and waits for its XON; the reply must not reach the terminal pane.
bool LoaderCommand(frmFileTrsf& f, const QByteArray& command) {
    const ReceivedHeld quiet(&Port());
    Write(command + "\r\n");
    PumpEvents();
    return WaitForCommByte(f.waits.loaderMs, kXON);
}

// An upload given up while the unit may wait for the image ends that wait as an aborted transfer does, with CAN,
// so the unit takes commands again.
void ReleaseUnit(frmFileTrsf& f) {
    if (!f.unitMayAwaitImage) return;
    f.unitMayAwaitImage = false;
    try {
        Write(QByteArray(3, char(kCAN)));
        f.unitReleased = true;
    } catch (const std::exception& e) {
        ReportSequenceError(QStringLiteral("UploadBinFirmware"), e);
    }
}

} // namespace

bool CancelledBeforeTransfer(frmFileTrsf& f) {
    if (!f.Cancelled() && f.Loaded()) return false;
    f.iState = -1;
    MsgDialog(QStringLiteral("Firmware upload cancelled.  No firmware was sent to the ") + f.UnitWord().trimmed() +
                  QLatin1Char('.'),
              vbInformation);
    return true;
}

bool FastBootRate(const QString& bps) {
    return bps.left(3).contains(QLatin1String("115"));
}

QString ReaderInstructions(const QString& buildDate) {
    const QString cr(QLatin1Char('\r'));
    const QString head =
        buildDate < QLatin1String("19971017")
            ? QStringLiteral("To  set  up the 7730TR for programming at 38400 baud hold  down  the "
                             "UP_ARROW key  while you apply power to the 7730TR.  When the 7730TR "
                             "completes its bootup sequence the front panel and VCG will display "
                             "LOAD FLASH - 38400.")
            : QStringLiteral("To  set  up the 7730TR for programming at 38400 baud "
                             "press the SHIFT and LOCAL keys to put the 7730TR into Local mode "
                             "then press the TIME/UB, SHIFT and UP_ARROW keys at the "
                             "same time to initiate programming at 38400 baud.");
    return head + cr + cr +
           QStringLiteral("When the front panel of the 7730TR displays LOAD Flash - 38400 you "
                          "can proceed to download the HEX file to the 7730TR.") +
           cr + cr + QStringLiteral("Do you want to proceed with programming the 7730TR firmware?");
}

QString ReaderPortSettings(const QString& baudRate) {
    if (baudRate == QLatin1String("115200")) return QStringLiteral("115200,e,8,1");
    if (baudRate == QLatin1String("57600")) return QStringLiteral("57600,n,8,1");
    return QStringLiteral("38400,e,8,1");
}

namespace {

void RunBinFirmware(frmFileTrsf& f, const QByteArray& image) {
    try {
        f.txtPacket.SetText(QStringLiteral("0"));
        f.txtRetries.SetText(QStringLiteral("0"));
        f.txtTransferred.SetText(QStringLiteral("0K"));
        f.StartClock();
        const bool fast = FastBootRate(SenseEnvironmentVariable(QStringLiteral("BPS"), QString()));
        if (CancelledBeforeTransfer(f)) return;
        if (!f.bLoaderMode) {
            f.iState = 4;
            if (!f.txtTerminal.Text().endsWith(kNakText)) {
                f.unitMayAwaitImage = true;
                SendProgramming();
                if (CancelledBeforeTransfer(f)) return;
                // A unit that does not take "Programming" is taken to sit in its boot monitor.
                if (giCommState != giCOMM_PROGRAM)
                    f.bLoaderMode = true;
                else if (fast)
                    SwitchPort(kFast);
            }
            if (!f.bLoaderMode) DriveProgramState(f, image);
        }
        if (f.bLoaderMode && f.iState != 5 && f.iState != -1 && f.Loaded()) DriveBootMonitor(f, image, fast);
        // At the rate the unit may be receiving at.
        if (f.iState != 5) ReleaseUnit(f);
        if (fast) SwitchPort(QStringLiteral("57600,n,8,1"));
        if (!f.Loaded() && f.iState != 5) f.iState = -1;
    } catch (const std::exception& e) {
        ReportSequenceError(QStringLiteral("UploadBinFirmware"), e);
    }
}

} // namespace

void UploadBinFirmware(frmFileTrsf& f, const QByteArray& image) {
    RunBinFirmware(f, image);
    // A sequence that ended early (cancelled during "Programming") releases the unit here.
    if (f.iState != 5) ReleaseUnit(f);
}

void UploadHexFirmware(frmFileTrsf& f, const QByteArray& contents) {
    try {
        f.txtPacket.SetText(QStringLiteral("0"));
        f.txtRetries.SetText(QStringLiteral("0"));
        f.txtTransferred.SetText(QStringLiteral("0K"));
        if (f.bLoaderMode) {
            PrepareLoader(f);
        } else {
            const QString date = AddCentury(GetPromVersion(8).right(6));
            if (MsgDialog(ReaderInstructions(date), vbYesNo | vbExclamation) == vbYes) {
                f.bLoaderMode = true;
                PrepareLoader(f);
            } else {
                f.iState = -1;
            }
        }
        while (f.iState != 5 && f.iState != -1 && f.Loaded()) {
            switch (f.iState) {
            case 1:
                f.txtTerminal.SetText(QStringLiteral("Establishing communications..."));
                if (LoaderCommand(f, ":01000000FF01")) {
                    f.iState = 3;
                } else {
                    MsgDialog(QStringLiteral("Cannot Establish Communications"));
                    f.iState = -1;
                }
                break;
            case 3:
                f.AppendTerminal(QStringLiteral("\r\nErasing Flash..."));
                if (LoaderCommand(f, ":01000000FF00")) {
                    f.iState = 4;
                } else {
                    MsgDialog(QStringLiteral("Communications Error Erasing Flash"));
                    f.iState = -1;
                }
                break;
            case 4:
                f.AppendTerminal(QStringLiteral("\r\nUploading..."));
                f.PrepareTransfer(contents.size());
                upload_hex(f, contents);
                f.btnCancel.SetCaption(QStringLiteral("Cancel"));
                if (f.Loaded())
                    f.AppendTerminal(f.Cancelled() ? QStringLiteral("\r\nFile Transferred Aborted")
                                                   : QStringLiteral("\r\nFile Transferred"));
                f.iState = 5;
                break;
            default:
                break;
            }
            if (f.iState != 5 && f.iState != -1) NextPass();
        }
        SwitchPort(ReaderPortSettings(
            Host().ReadProgramIni(QStringLiteral("Communications"), QStringLiteral("BaudRate"), QStringLiteral("0"))));
    } catch (const std::exception& e) {
        ReportSequenceError(QStringLiteral("UploadHexFirmware"), e);
    }
}

} // namespace strovel
