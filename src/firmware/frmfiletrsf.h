#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <functional>
#include <QString>
#include <cstdint>

#include "firmware/xmodem.h"
#include "platform/controls/controls.h"

namespace strovel {

// Milliseconds of a clock that only moves forward.
inline qint64 MonotonicMs() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// The serial upload window "Upload Firmware": uploads one file to the current unit over its
// serial line. In its firmware mode (Tools > Upgrade Firmware) it finds the image for the unit's
// model, offers a factory reset and runs one of the firmware sequences; in its text mode (Tools >
// UpLoad Parameter File) it sends a parameter, look-up-table or filter file line by line. The
// terminal pane shows what the unit sends while the link is in its Upgrade or Program state.
class frmFileTrsf : public controls::Form {
public:
    static constexpr const char* kName = "frmFileTrsf";

    frmFileTrsf();
    ~frmFileTrsf() override;

    controls::Label lblFileName{*this, "lblFileName"};
    controls::TextBox txtTarget{*this, "txtTarget"};
    controls::CommandButton btnBrowseTarget{*this, "btnBrowseTarget"};
    controls::Label txtVersion{*this, "txtVersion"};
    controls::ProgressBar prgLoading{*this, "prgLoading"};
    controls::Frame fraTransfer{*this, "fraTransfer"};
    controls::Label lnlPacket{*this, "lnlPacket", &fraTransfer};
    controls::TextBox txtPacket{*this, "txtPacket", &fraTransfer};
    controls::Label lblTransferred{*this, "lblTransferred", &fraTransfer};
    controls::TextBox txtTransferred{*this, "txtTransferred", &fraTransfer};
    controls::Label lblRetry{*this, "lblRetry", &fraTransfer};
    controls::TextBox txtRetries{*this, "txtRetries", &fraTransfer};
    controls::Label lblTotRetry{*this, "lblTotRetry", &fraTransfer};
    controls::TextBox txtTotRetries{*this, "txtTotRetries", &fraTransfer};
    controls::Label lblError{*this, "lblError", &fraTransfer};
    controls::TextBox txtError{*this, "txtError", &fraTransfer};
    controls::Label lblElapsed{*this, "lblElapsed", &fraTransfer};
    controls::TextBox txtElapsed{*this, "txtElapsed", &fraTransfer};
    controls::TextBox txtTerminal{*this, "txtTerminal"};
    controls::CheckBox chkReset{*this, "chkReset"};
    controls::CommandButton btnUpload{*this, "btnUpload"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::Timer Timer1{*this, "Timer1"};

    // The file to upload ("" when none).
    QString sTargetFilename;
    // Its size in kilobytes (rounded, a half to the even one) and as shown ("12K").
    int16_t iFileLen = 0;
    QString sFileLen;
    // The step of a running firmware sequence: 4 while it waits for or runs its transfer, 5 when
    // finished, -1 cancelled or stopped.
    int iState = 0;
    // The unit is taken to sit in its boot monitor or loader.
    bool bLoaderMode = false;
    // "Programming" or the boot monitor's "Y" went out, so the unit may be waiting for an image that no transfer
    // has since ended (a transfer always ends with EOT or CAN).
    bool unitMayAwaitImage = false;
    // The last upload was given up while the unit might wait for an image, and CAN went to end that wait: closing
    // the window checks that the unit answers again.
    bool unitReleased = false;
    int iElapsedSeconds = 0;
    // The elapsed time counts from the clock's start by this clock (milliseconds; tests replace it), so a wait
    // that holds up the timer loses no time.
    std::function<qint64()> now = [] { return MonotonicMs(); };
    qint64 clockStartMs = 0;
    // The waits of the senders and sequences (tests shorten them).
    TransferWaits waits;

    // The cancel flag (the Tag of btnCancel): "True" once the user pressed Cancel.
    bool Cancelled() const;
    // Text received from the unit: appended to the terminal pane, the caret at its end.
    void AppendTerminal(const QString& text);
    // The unit's word of the messages: "Encoder " for slot 0, "Glimmercast " for slot 1.
    static QString UnitWord();
    // The elapsed-time clock started from 00:00.
    void StartClock();
    // The size fields and the progress range for a file of `length` bytes (range at least 1).
    void PrepareTransfer(qint64 length);
    // Text mode: the upload of the chosen text file.
    void UploadTextFile();

    // The window open for the link (its terminal pane fed by the receive handler), or nullptr.
    static frmFileTrsf* Current();

private:
    void Form_Load();
    void Form_Unload();
    void LoadFirmwareMode();
    void btnBrowseTarget_Click();
    void btnUpload_Click();
    // Asks for and sends the factory reset before a firmware upgrade; false when the operator cancelled meanwhile.
    bool FactoryResetFirst(const QString& word);
    void btnCancel_Click();
    void txtTarget_LostFocus();
    void Timer1_Timer();
    bool UpgradeMode() const { return upgradeMode_; }
    void ShowTarget(const QString& path);

    bool upgradeMode_ = false;
    // The unit answered with its boot monitor's prompt when the window loaded. A sequence that finds the boot
    // monitor by an unanswered "Programming" sets bLoaderMode for that upload only: the next one starts from here.
    bool bootMonitorAtLoad_ = false;
    // The target box's text when its file was last read: leaving the box reads it again only after a change.
    QString checkedTarget_;
};

// Shows the window modally over the main window (the hook of the main window's Tools commands).
void ShowFileTransferWindow();

} // namespace strovel
