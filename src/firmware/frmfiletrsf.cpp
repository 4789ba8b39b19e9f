/*
 * Runs the modal window that sends a firmware image or a parameter text file to the current unit.
 * Form_Load picks the mode from a menu tag; firmware mode then probes the unit and looks for an
 * image. btnUpload_Click has the whole file read and checked before it goes to the upload
 * routines, which get the window itself to work with. iState and the Cancel button's tag carry the
 * progress and the wish to stop. Handlers can run while an upload waits, so code after a wait must
 * check Loaded() before using the window.
 */
#include "firmware/frmfiletrsf.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

#include "devicelink/command_catalogue.h"
#include "devicelink/framing.h"
#include "devicelink/link_host.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/send_engine.h"
#include "devicelink/text_file_sender.h"
#include "firmware/firmware_files.h"
#include "firmware/upload_sequences.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/pump.h"
#include "platform/controls/typed_keys.h"
#include "platform/serial.h"
#include "platform/vb.h"
#include "shell/file_dialog.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

// The loaded window, or null. Form_Load sets it; both Form_Unload and the destructor clear it, so
// it does not outlive the object.
frmFileTrsf* gCurrent = nullptr;

// giCurrentDevice must be a valid index into the table here: it is not checked.
int HardwareId() {
    return gaHardwareID[size_t(giCurrentDevice)];
}

// The whole file; errors are reported as the upload's and give nothing.
std::optional<QByteArray> ReadWhole(const QString& path, const QString& procedure) {
    try {
        return ReadFirmwareFile(path);
    } catch (const StrovelError& e) {
        // Error 75, a file that cannot be opened, gets the advice to copy it elsewhere; other
        // errors get the general text. Callers need only stop on an empty result.
        ReportError(e.number() == 75 ? AccessErrorMessage() : QStringLiteral("Error uploading file."), QString(),
                    QLatin1String(frmFileTrsf::kName), procedure, e);
        return std::nullopt;
    }
}

// Keeps the last two digits: 7 gives "07", but 125 gives "25", so the minutes shown start again
// from 00 after 99.
QString TwoDigits(int value) {
    return (QStringLiteral("00") + QString::number(value)).right(2);
}

} // namespace

// Sets up what both modes share and connects the handlers. What depends on the mode or the unit
// waits for Form_Load.
frmFileTrsf::frmFileTrsf() : Form(QLatin1String(kName), controls::FormKind::Dialog) {
    SetVisible(false);
    SetCaption(QStringLiteral("Upload Firmware"));
    Move(0, 0, 6760, 6000);
    lblFileName.SetCaption(QStringLiteral("Sending File:"));
    lblFileName.Move(120, 150, 1200, 255);
    txtTarget.SetText(QStringLiteral("File"));
    txtTarget.Move(1380, 105, 3960, 315);
    btnBrowseTarget.SetCaption(QStringLiteral("&Browse"));
    btnBrowseTarget.Move(5460, 90, 1095, 345);
    txtVersion.SetCaption(QStringLiteral("File Description"));
    txtVersion.SetUseMnemonic(false); // the file's own description, shown as it stands
    txtVersion.Move(1380, 510, 5175, 255);
    prgLoading.Move(120, 870, 6435, 255);

    fraTransfer.SetCaption(QStringLiteral("Transfer"));
    fraTransfer.Move(120, 1230, 6435, 1530);
    struct Row {
        controls::Label& label;
        const char* caption;
        controls::TextBox& box;
        const char* text;
    };
    const Row rows[] = {{lnlPacket, "Packet:", txtPacket, "0"},           {lblRetry, "Retries:", txtRetries, "0"},
                        {lblTransferred, "Transferred:", txtTransferred, "0K"}, {lblTotRetry, "Total Retries:", txtTotRetries, "0"},
                        {lblError, "Last Error:", txtError, ""},          {lblElapsed, "Elapsed:", txtElapsed, "00:00"}};
    // Fills two columns of three rows: i = 3 goes to the right column at left 3240 and the second
    // row at top 330 + 390 = 720.
    for (int i = 0; i < 6; ++i) {
        const int left = i % 2 == 0 ? 120 : 3240;
        const int top = 330 + (i / 2) * 390;
        rows[i].label.SetCaption(QLatin1String(rows[i].caption));
        rows[i].label.Move(left, top + 30, 1260, 255);
        rows[i].box.SetText(QLatin1String(rows[i].text));
        rows[i].box.Move(left + 1320, top, 1680, 315);
        // Retries is the one box of the six that stays editable.
        if (&rows[i].box != &txtRetries) rows[i].box.SetLocked(true);
    }
    txtElapsed.SetAlignment(2);

    txtTerminal.SetMultiLine(true);
    txtTerminal.SetBackColor(0xFFFFFF);
    txtTerminal.Move(120, 2880, 6435, 1950);
    chkReset.SetCaption(QStringLiteral("Perform Factory Reset "));
    chkReset.Move(120, 4980, 2700, 315);
    btnUpload.SetCaption(QStringLiteral("Upload"));
    btnUpload.Move(3960, 4950, 1215, 375);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    // The tag doubles as the cancel flag, holding the text "True" or "False"; Cancelled() compares
    // it exactly.
    btnCancel.SetTag(QStringLiteral("False"));
    btnCancel.Move(5340, 4950, 1215, 375);
    // StartClock turns the timer on, so no time is counted while the operator is still choosing a
    // file.
    Timer1.SetEnabled(false);
    Timer1.SetInterval(1000);

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
    QueryUnload = [this](bool& cancel, int mode) {
        // The close box while a sequence waits for the unit or transfers acts as Cancel does.
        if (mode == controls::vbFormControlMenu && iState == 4) {
            btnCancel_Click();
            // The window has to stay loaded here, since the upload code is still running further
            // up the call stack and uses its controls.
            cancel = true;
        }
    };
    btnBrowseTarget.Click = [this] { btnBrowseTarget_Click(); };
    btnUpload.Click = [this] { btnUpload_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    txtTarget.LostFocus = [this] { txtTarget_LostFocus(); };
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

// Clears the pointer only if it is this window's, so another window that has loaded since keeps
// its own.
frmFileTrsf::~frmFileTrsf() {
    if (gCurrent == this) gCurrent = nullptr;
}

frmFileTrsf* frmFileTrsf::Current() {
    return gCurrent;
}

bool frmFileTrsf::Cancelled() const {
    return btnCancel.Tag() == QLatin1String("True");
}

void frmFileTrsf::AppendTerminal(const QString& text) {
    txtTerminal.SetText(txtTerminal.Text() + text);
    txtTerminal.SetSelStart(int(txtTerminal.Text().size()));
}

// The trailing blank is part of the result, so messages append the next word directly. Device 0 is
// the encoder.
QString frmFileTrsf::UnitWord() {
    return giCurrentDevice == 0 ? QStringLiteral("Encoder ") : QStringLiteral("Glimmercast ");
}

// Stores the start time so that Timer1_Timer can work out the elapsed time from the clock.
void frmFileTrsf::StartClock() {
    iElapsedSeconds = 0;
    clockStartMs = now();
    txtElapsed.SetText(QStringLiteral("00:00"));
    Timer1.SetEnabled(true);
}

// Sizes are shown in whole K, and the bar has eight steps per K, or 128 bytes a step. A file of
// 100000 bytes is 97.66K, shown as 98K with a maximum of 784. The floor of 1 keeps the maximum
// above the minimum for a tiny file.
void frmFileTrsf::PrepareTransfer(qint64 length) {
    iFileLen = vb::CInt(double(length) / 1024.0);
    sFileLen = QString::number(iFileLen) + QLatin1Char('K');
    txtTransferred.SetText(QStringLiteral("0K of ") + sFileLen);
    prgLoading.SetMin(0);
    prgLoading.SetValue(0);
    prgLoading.SetMax(std::max<int>(1, iFileLen) * 8);
}

void frmFileTrsf::Form_Load() {
    gCurrent = this;
    Move(Left(), Top(), 6760, 6000);
    CenterForm(*this);
    // The Upgrade menu item's tag must be set before the window loads; any other text means text
    // file mode.
    upgradeMode_ = frmMDI().mnuToolsUpgrade.Tag() == QLatin1String("Upgrade");
    if (!upgradeMode_) {
        // The Upload menu item's tag holds the last text file chosen, which btnBrowseTarget_Click
        // stores there.
        sTargetFilename = frmMDI().mnuToolsUpload.Tag();
        txtTarget.SetText(ShortenPath(sTargetFilename, 55));
        SetCaption(QStringLiteral("Upload Parameter Text File"));
        btnUpload.SetEnabled(!txtTarget.Text().isEmpty());
        chkReset.SetVisible(false);
        btnCancel.SetTag(QStringLiteral("False"));
        // Text file mode leaves the port and link state alone at load; the unit is first contacted
        // in UploadTextFile.
        return;
    }
    LoadFirmwareMode();
}

// Prepares the port, probes the unit, then picks an image. The probe must come before the switch
// to the upgrade state, because the reader's test looks at the link state that SendSelect leaves
// behind.
void frmFileTrsf::LoadFirmwareMode() {
    SerialPort* port = Host().Comm1();
    const bool portOpen = port && port->portOpen();
    if (portOpen) {
        port->clearInput();
        port->setInputLen(1);
    }
    // Form_Unload sets this back to 0.
    if (port) port->setSThreshold(1);
    const int hardwareId = HardwareId();
    const FirmwareFiles files = FirmwareFilesOf(hardwareId, gaRDXOption[size_t(giCurrentDevice)]);
    if (!files.caption.isEmpty()) SetCaption(files.caption);
    // The reader is offered no factory reset, and its upload path never looks at the box.
    chkReset.SetVisible(hardwareId != 4096);
    QString found;
    if (hardwareId == 4096) {
        // A reader that does not answer is taken to sit in its loader.
        SendSelect();
        bLoaderMode = giCommState != giCOMM_SELECT;
        found = FindFirmwareFile(FirmwareFolder(), files.stem, true);
    } else if (!files.stem.isEmpty()) {
        // A unit waiting in its boot monitor answers a blank line with its prompt. The receive
        // handler empties the port in the Select state, so the prompt is read here.
        if (portOpen) {
            port->output("\r\n");
            Delay(100);
            // An input length of 0 reads all that has arrived in one call; the length then goes
            // back to 1 for reading byte by byte.
            port->setInputLen(0);
            const QString reply = QString::fromLatin1(port->input());
            port->setInputLen(1);
            AppendTerminal(reply);
            // Only the last ten characters count, so the prompt may be followed by up to five
            // more, while an older prompt earlier in the reply is ignored.
            bLoaderMode = reply.right(10).contains(QLatin1String("BOOT>"));
            // Kept apart from bLoaderMode so that each press of Upload can start again from what
            // was found here.
            bootMonitorAtLoad_ = bLoaderMode;
        }
        found = FindFirmwareFile(FirmwareFolder(), files.stem, false);
    }
    // With no image found the folder itself becomes the target: Browse starts there, and Upload
    // stays disabled.
    sTargetFilename = found.isEmpty() ? FirmwareFolder() : found;
    btnUpload.SetEnabled(!found.isEmpty());
    txtTarget.SetText(ShortenPath(sTargetFilename, 35));
    // Remembers the text as displayed, so leaving the box without editing it does not count as a
    // change.
    checkedTarget_ = txtTarget.Text();
    txtVersion.SetCaption(FirmwareDescription(sTargetFilename));
    Host().NewCommState(giCOMM_UPGRADE);
    btnCancel.SetTag(QStringLiteral("False"));
}

// Leaves the link in the no-communication state, from which ShowFileTransferWindow contacts the
// unit again if needed.
void frmFileTrsf::Form_Unload() {
    Timer1.SetEnabled(false);
    if (SerialPort* port = Host().Comm1()) port->setSThreshold(0);
    Host().NewCommState(giCOMM_NOCOMM);
    if (gCurrent == this) gCurrent = nullptr;
}

// Takes a path the caller has already accepted. The full path is kept for reading; the box gets
// the shortened one.
void frmFileTrsf::ShowTarget(const QString& path) {
    sTargetFilename = path;
    txtTarget.SetText(ShortenPath(path, 55));
    checkedTarget_ = txtTarget.Text();
    btnUpload.SetEnabled(true);
}

void frmFileTrsf::btnBrowseTarget_Click() {
    const int hardwareId = HardwareId();
    if (upgradeMode_) {
        const FirmwareFiles files = FirmwareFilesOf(hardwareId, gaRDXOption[size_t(giCurrentDevice)]);
        const QString start = sTargetFilename.isEmpty() ? FirmwareFolder() + files.mask : sTargetFilename;
        const QString path = InputFilename(start, files.hex ? QStringLiteral("HEX") : QStringLiteral("BIN"),
                                           QStringLiteral("Firmware"), files.filter(), false);
        // The dialog gives back its start when cancelled: nothing changes then.
        if (path == start || path.trimmed().isEmpty()) return;
        const QString version = FirmwareDescription(path);
        // An empty description means the version could not be read and the error has been
        // reported, so the earlier choice stays in place.
        if (version.isEmpty()) return;
        ShowTarget(path);
        txtVersion.SetCaption(version);
        return;
    }
    const TextFiles files = TextFilesOf(hardwareId);
    const QString start = sTargetFilename.isEmpty() ? files.startFolder : sTargetFilename;
    const QString path = InputFilename(start, files.defaultExt, QStringLiteral("Upload"), files.filter(), false);
    // Getting the start back may mean a cancel or the same file chosen again. If it names a file
    // it is accepted, otherwise nothing changes.
    if (path == start && !QFileInfo(path).isFile()) return;
    if (path.trimmed().isEmpty()) {
        btnUpload.SetEnabled(false);
        return;
    }
    ShowTarget(path);
    txtVersion.SetCaption(QString());
    // Lets the next opening of the window start with the same file.
    frmMDI().mnuToolsUpload.SetTag(path);
}

// Handles a path typed by hand. Text naming an existing file becomes the target; text equal to the
// shortened form of a target that still exists keeps it; anything else clears the target and
// disables Upload.
void frmFileTrsf::txtTarget_LostFocus() {
    const QString typed = txtTarget.Text();
    if (typed == checkedTarget_) return;
    checkedTarget_ = typed;
    if (QFileInfo(typed).isFile()) {
        sTargetFilename = typed;
        btnUpload.SetEnabled(true);
    } else if (typed != ShortenPath(sTargetFilename, upgradeMode_ ? 35 : 55) || !QFileInfo(sTargetFilename).isFile()) {
        // The box shows the chosen file shortened: only a typed change that names no file drops it.
        sTargetFilename.clear();
        btnUpload.SetEnabled(false);
    }
    txtVersion.SetCaption(FirmwareDescription(sTargetFilename));
}

void frmFileTrsf::btnUpload_Click() {
    // A Cancel ends the upload it stopped, not the next one, and each upload starts from its first step.
    btnCancel.SetTag(QStringLiteral("False"));
    iState = 0;
    unitReleased = false;
    if (!upgradeMode_) {
        UploadTextFile();
        // Text file mode makes one attempt per opening: the window closes whether the upload ended
        // well, failed or was cancelled.
        if (Loaded()) UnloadForm();
        return;
    }
    const bool reader = HardwareId() == 4096;
    const std::optional<QByteArray> image = ReadWhole(sTargetFilename, QStringLiteral("btnUpload_Click"));
    if (!image) return;
    // A unit's BIN image is no file for the reader's loader.
    if (reader && BinImageComplete(*image)) {
        MsgDialog(QFileInfo(sTargetFilename).fileName() +
                      QStringLiteral(" is a BIN image: the reader takes a HEX file.\rNothing was sent to the unit."),
                  vbExclamation);
        return;
    }
    // A corrupt or truncated image never reaches the unit.
    if (reader ? !HexImageComplete(*image) : !BinImageComplete(*image)) {
        MsgDialog(QFileInfo(sTargetFilename).fileName() +
                      QStringLiteral(" is not a complete firmware file.\rNothing was sent to the unit."),
                  vbExclamation);
        return;
    }
    // The waits below process window events, so without this a second click could start another
    // upload inside the first.
    btnUpload.SetEnabled(false);
    // The window takes the keys typed while it uploads (Esc cancels), also when a click on Upload began it.
    const controls::WindowTakesKeys takesKeys;
    if (reader) {
        UploadHexFirmware(*this, *image);
    } else {
        // Restores the state seen at load, so a repeated attempt does not depend on what an
        // earlier one left in bLoaderMode.
        bLoaderMode = bootMonitorAtLoad_;
        // The link's waits for the unit's answers keep the window painting and taking Cancel, which ends them at once.
        const AnswerWaitsServed served([this] {
            PumpEvents();
            // Returning true ends the wait. Loaded() is tested too because Cancel closes the
            // window outright when iState is not 4.
            return Cancelled() || !Loaded();
        });
        const QString word = UnitWord();
        // The reset runs only when the box is ticked. A false result from it means the upload was
        // cancelled, and the image is then not sent.
        if (chkReset.Value() != controls::vbChecked || FactoryResetFirst(word)) {
            UploadBinFirmware(*this, *image);
            // Only state 5 counts as completed; any other state leaves the window open with Upload
            // enabled for another try.
            if (Loaded() && iState == 5)
                MsgDialog(QStringLiteral("Firmware upload complete.  Please power your ") + word +
                              QStringLiteral(" Off and On to complete the firmware upgrade."),
                          vbInformation);
        }
    }
    if (!Loaded()) return;
    if (iState == 5) {
        UnloadForm();
        return;
    }
    btnUpload.SetEnabled(true);
}

// Returns whether the upload should go on, not whether the reset worked: answering No, or a failed
// reset, still returns true.
bool frmFileTrsf::FactoryResetFirst(const QString& word) {
    // The unit takes long to answer a reset: ten times the acknowledge wait.
    const int16_t saved = giAckTimeout;
    // The product is an int, so it is limited before it is narrowed to 16 bits: 3000 becomes
    // 30000, while 5000 would give 50000 and is held at 32767.
    giAckTimeout = int16_t(std::min(32767, saved * 10));
    bool asked = false;
    bool reset = false;
    if (MsgDialog(word + QStringLiteral("Configuration will be reset to Factory Settings before upgrading "
                                        "firmware.  Are you sure?"),
                  vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Confirmation")) == vbYes) {
        asked = true;
        reset = SendMessageWaitforACK(BuildMessage(kFactoryReset, QByteArray(1, '\x01')), kFactoryReset.name(), true);
    }
    // Restored ahead of both returns; otherwise later messages would keep the long wait.
    giAckTimeout = saved;
    // Comes before the result message, so a cancelled reset is not announced as an error.
    if (CancelledBeforeTransfer(*this)) return false;
    if (asked)
        MsgDialog(reset ? QStringLiteral("Factory Reset operation complete.") : QStringLiteral("Factory Reset error."),
                  vbInformation);
    return true;
}

void frmFileTrsf::UploadTextFile() {
    // The whole file is read and checked before anything goes to the unit.
    const std::optional<QByteArray> contents = ReadWhole(sTargetFilename, QStringLiteral("UploadTextFile"));
    if (!contents) return;
    // The result is the number of the offending line and is shown as such; 0 means every line
    // fits.
    if (const int line = FirstLineTooLong(TextFileLines(*contents))) {
        MsgDialog(QStringLiteral("Line %1 of %2 is longer than the %3 characters a message to the unit can carry.\r"
                                 "Nothing was sent to the unit.")
                      .arg(line)
                      .arg(QFileInfo(sTargetFilename).fileName())
                      .arg(kMaxTextFileLine),
                  vbExclamation);
        return;
    }
    txtPacket.SetText(QStringLiteral("0"));
    txtRetries.SetText(QStringLiteral("0"));
    txtTransferred.SetText(QStringLiteral("0K"));
    StartClock();
    txtTerminal.SetText(QStringLiteral("Establishing communications..."));
    // The unit must answer before any line is sent. The message box keeps processing events, so
    // the window is checked again before its button is used.
    if (!SendSelect()) {
        MsgDialog(QStringLiteral("Cannot Establish Communications"));
        if (Loaded()) btnUpload.SetEnabled(true);
        return;
    }
    AppendTerminal(QStringLiteral("\r\nUploading..."));
    btnUpload.SetEnabled(false);
    PrepareTransfer(contents->size());
    upload_txt(*this, *contents);
    // The window may have been closed during the upload, and its controls must then be left alone.
    if (!Loaded()) return;
    AppendTerminal(Cancelled() ? QStringLiteral("\r\nFile Transferred Aborted") : QStringLiteral("\r\nFile Transferred"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnUpload.SetEnabled(true);
}

// Outside a transfer this closes the window at once. During one it only sets the tag and the
// state, and the running upload stops when it next looks at them.
void frmFileTrsf::btnCancel_Click() {
    Timer1.SetEnabled(false);
    txtElapsed.SetText(QStringLiteral("00:00"));
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetTag(QStringLiteral("True"));
    // Must be read before iState is overwritten, or a running transfer would look idle and the
    // window would close under it.
    const bool transferring = iState == 4;
    iState = -1;
    if (!transferring) UnloadForm();
}

// Computed from the start time, so late or lost ticks do not add up to an error. After 125 seconds
// the box shows 02:05.
void frmFileTrsf::Timer1_Timer() {
    iElapsedSeconds = int((now() - clockStartMs) / 1000);
    txtElapsed.SetText(TwoDigits(iElapsedSeconds / 60) + QLatin1Char(':') + TwoDigits(iElapsedSeconds % 60));
}

// Returns once the window is closed and any check on the unit is done. The window object lives on
// until then, so unitReleased can still be read after it unloads.
void ShowFileTransferWindow() {
    frmFileTrsf window;
    window.Show(controls::vbModal, &frmMDI());
    if (window.Loaded()) window.UnloadForm();
    // btnUpload_Click clears this flag at each start, so it speaks for the last attempt only.
    if (!window.unitReleased) return;
    // The unit was told to end a transfer it may have begun: it should answer again now; when it does not, the
    // operator learns why the link stays down.
    bool answers = false;
    {
        // Lives only for this block, so it is gone before the message box opens.
        const AnswerWaitsPainted painted;
        answers = SendSelect();
    }
    if (!answers)
        MsgDialog(QStringLiteral("The ") + frmFileTrsf::UnitWord() +
                      QStringLiteral("does not answer since the firmware upload was stopped: it may still be waiting "
                                     "for a firmware image.\rIf the link does not come back, power the ") +
                      frmFileTrsf::UnitWord() + QStringLiteral("Off and On."),
                  vbExclamation);
}

} // namespace strovel
