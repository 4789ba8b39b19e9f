/*
 * Lets the user pick a target file and a time span, then writes the communications trace to that
 * file. Loading fixes a reference time and sizes the slider to the age of the oldest log entry; OK
 * turns the slider value back into a start time counted from that same reference. The check boxes
 * start from the program INI and are written back on OK. Failures while dumping are reported and
 * leave the window open, while a finished dump or a confirmed flush unloads it.
 */
#include "foundation/frmdumplog.h"

#include <QDir>
#include <QFile>

#include "foundation/commtrace.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/texteditor.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "strovel_version.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmDumpLog");
const QString kSection = QStringLiteral("Communications");
const QString kDumpFailed = QStringLiteral("There was a problem opening the log file.");
constexpr int kFrameWidth = 5600; // twips

// A missing key reads as "False". The comparison is exact and case-sensitive, so other text, even
// "false", counts as ticked; SaveTick therefore writes precisely "True" or "False".
bool TickedInIni(const QString& key) {
    return ReadIni(kSection, key, QStringLiteral("False"), gsIniFile) != "False";
}

void SaveTick(const QString& key, const controls::CheckBox& box) {
    WriteIni(kSection, key, box.Value() == controls::vbChecked ? QStringLiteral("True") : QStringLiteral("False"),
             gsIniFile);
}

} // namespace

// Without a clock the system time is used; passing one fixes both the reference time taken at load
// and the time stamp handed to the dump.
frmDumpLog::frmDumpLog(bool verbose, std::function<QDateTime()> clock)
    : Form(QStringLiteral("frmDumpLog"), controls::FormKind::Dialog), verbose_(verbose),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }) {
    SetVisible(false);
    SetCaption(QStringLiteral("Dump Communications Log"));
    Move(0, 0, 5865, 3480);
    Frame1.SetCaption(QStringLiteral("Target File"));
    Frame1.Move(120, 60, kFrameWidth, 700);
    txtTarget.Move(120, 280, 4300, 315);
    btnBrowse.SetCaption(QStringLiteral("Browse"));
    btnBrowse.Move(4500, 260, 975, 345);
    chkViewFile.SetCaption(QStringLiteral("View File on Completion"));
    chkViewFile.Move(120, 820, 3000, 255);
    Frame2.SetCaption(QStringLiteral("File Contents"));
    Frame2.Move(120, 1120, kFrameWidth, 1550);
    lblFileLength.SetCaption(QStringLiteral("Dump all events in the last x minutes and x seconds."));
    // Two lines below the frame's caption: the longer span texts wrap instead of being cut.
    lblFileLength.Move(120, 330, kFrameWidth - 240, 420);
    lblFileLength.SetWordWrap(true);
    sldFileLength.Move(120, 750, kFrameWidth - 240, 400);
    chkHideDLO.SetCaption(QStringLiteral("Hide Data Log Packets"));
    // The check box's caption and the buffer status beside it, each with room to spare.
    chkHideDLO.Move(120, 1170, 2700, 255);
    lblBufferStats.SetCaption(QStringLiteral("Buffer Status:"));
    lblBufferStats.SetAlignment(1);
    lblBufferStats.Move(2940, 1170, kFrameWidth - 120 - 2940, 255); // right edge 120 twips inside the frame
    chkFlush.SetCaption(QStringLiteral("Flush Buffer Contents"));
    chkFlush.Move(120, 2750, 2400, 255);
    btnFlush.SetCaption(QStringLiteral("Flush Now"));
    btnFlush.Move(120, 3050, 1100, 345);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnOK.SetDefault(true);
    btnOK.Move(3360, 3050, 1100, 345);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);
    btnCancel.Move(4580, 3050, 1100, 345);

    Load = [this] { Form_Load(); };
    sldFileLength.Change = [this] { RefreshSpanLabel(); };
    sldFileLength.Scroll = [this] { RefreshSpanLabel(); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnFlush.Click = [this] { btnFlush_Click(); };
    btnBrowse.Click = [this] { btnBrowse_Click(); };
    btnCancel.Click = [this] {
        LogInfo(kModule, QStringLiteral("btnCancel"), QStringLiteral("Click"));
        UnloadForm();
    };
}

void frmDumpLog::Form_Load() {
    LogInfo(kModule, QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    CenterForm(*this);
    txtTarget.SetText(QDir(ProgramFolder()).filePath(QStringLiteral("capture.txt")));

    // Zero stands for a log without a usable time. Both times are seconds since midnight, so an
    // oldest entry at 10:00:00 (36000) and a window loaded at 10:05:00 (36300) give a span of 300.
    const int32_t oldest = FirstDebugLogTime();
    referenceTime_ = vb::CLng(clock_().time().msecsSinceStartOfDay() / 1000.0);
    const int32_t span = referenceTime_ - oldest;
    // The span is also rejected when it is zero or negative, as when the oldest entry was logged
    // before midnight and the window loads after it: 86000 against 100 gives -85900.
    if (oldest != 0 && span > 0) {
        sldFileLength.SetMax(span);
        sldFileLength.SetMin(1);
        // One tick a minute for spans above two minutes, otherwise one every ten seconds: 300
        // gives ticks of 60, 90 gives ticks of 10.
        sldFileLength.SetTickFrequency(span > 120 ? 60 : 10);
        // Starts at the maximum, which btnOK_Click takes as a request for the whole log.
        sldFileLength.SetValue(span);
        RefreshSpanLabel();
    } else {
        lblFileLength.SetCaption(
            QStringLiteral("There are no time references in the log. Entire log will be saved to file."));
        // Disabled before the value is set, so that RefreshSpanLabel leaves the message above in
        // place should the new value raise Change. The value at its maximum then makes btnOK_Click
        // dump everything.
        sldFileLength.SetEnabled(false);
        sldFileLength.SetValue(sldFileLength.Max());
    }
    lblBufferStats.SetCaption(DebugBufferStatus());
    chkFlush.SetValue(TickedInIni(QStringLiteral("FlushDebugBuffer")) ? controls::vbChecked : controls::vbUnchecked);
    chkViewFile.SetValue(TickedInIni(QStringLiteral("ViewDebugFile")) ? controls::vbChecked : controls::vbUnchecked);
    chkHideDLO.SetValue(TickedInIni(QStringLiteral("HideDebugDLO")) ? controls::vbChecked : controls::vbUnchecked);
}

void frmDumpLog::RefreshSpanLabel() {
    if (sldFileLength.Enabled()) lblFileLength.SetCaption(DumpSpanText(sldFileLength.Value()));
}

void frmDumpLog::btnOK_Click() {
    LogInfo(kModule, QStringLiteral("btnOK"), QStringLiteral("Click"));
    // The ticks are saved before anything can fail or be declined, so they are kept even when no
    // dump is written. Cancel and Flush Now do not save them.
    SaveTick(QStringLiteral("FlushDebugBuffer"), chkFlush);
    SaveTick(QStringLiteral("ViewDebugFile"), chkViewFile);
    SaveTick(QStringLiteral("HideDebugDLO"), chkHideDLO);

    CommDumpOptions options;
    // The dump's own time is read afresh, but the span below counts back from the time the window
    // loaded, not from this moment.
    options.now = clock_();
    options.version = QStringLiteral(STROVEL_VERSION_TEXT);
    options.verbose = verbose_;
    options.hideDataLog = chkHideDLO.Value() == controls::vbChecked;
    // With a reference of 36300 and the slider at 120, the dump starts at 36180, which is
    // 10:03:00.
    options.startTime = referenceTime_ - sldFileLength.Value();
    // At the right end the whole log is asked for, whatever the start time works out to.
    options.dumpAll = sldFileLength.Value() == sldFileLength.Max();

    const QString target = txtTarget.Text();
    try {
        if (QFile::exists(target)) {
            const int answer = MsgDialog(QStringLiteral("File '") + FileNameOfPath(target) +
                                             QStringLiteral("' already exists.  Do you wish to overwrite it?"),
                                         vbYesNo | vbExclamation, QStringLiteral("Confirmation"));
            // Declining the overwrite returns without unloading, so another target can be chosen.
            if (answer != vbYes) return;
            // A file that cannot be removed is raised as an error here, so that the handler below
            // reports it like a failed write.
            if (!QFile::remove(target))
                throw StrovelError(75, QStringLiteral("Path/File access error"), QStringLiteral("Strovel"));
        }
        WriteCommDump(target, options);
        // Flushing comes after the write: if the write throws, this line is not reached and the
        // buffer keeps its contents.
        if (chkFlush.Value() == controls::vbChecked) FlushDebugLog();
        // By now the dump is written and perhaps flushed. An editor that does not open still
        // counts as a failure, so the window stays open although the file exists.
        if (chkViewFile.Value() == controls::vbChecked && !OpenInTextEditor(target))
            throw StrovelError(53, QStringLiteral("File not found"), QStringLiteral("Strovel"));
    } catch (const std::exception& e) {
        ReportError(kDumpFailed, QStringLiteral("Dump Log"), kModule, QStringLiteral("btnOK"), e);
        LogError(kModule, QStringLiteral("btnOK"), kDumpFailed);
        return;
    }
    UnloadForm();
}

void frmDumpLog::btnFlush_Click() {
    // The second button, No, is the default, so pressing Enter by reflex does not empty the
    // buffer.
    const int answer = MsgDialog(QStringLiteral("Communications buffer will be emptied.  Are you sure?"),
                                 vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Confirmation"));
    if (answer != vbYes) return;
    LogInfo(kModule, QStringLiteral("btnFlush"), QStringLiteral("flush Comm Buffer"));
    // Empties the buffer without writing a dump; the slider's span no longer matches the log
    // afterwards, and the window is unloaded.
    FlushDebugLog();
    UnloadForm();
}

void frmDumpLog::btnBrowse_Click() {
    // The open-mode file dialog: only existing files, starting at the target's folder and name.
    FileDialogRequest request;
    request.title = QStringLiteral("Select Communications Log File");
    request.filter = QStringLiteral("All Files (*.*)|*.*|Text Files(*.txt)|*.txt|");
    request.initialDir = FolderOfPath(txtTarget.Text());
    request.fileName = FileNameOfPath(txtTarget.Text());
    // The dialog accepts existing files only; a new file name has to be typed into the target box.
    request.flags = cdlOFNFileMustExist | cdlOFNPathMustExist;
    const QString chosen = Prompts().fileDialog(request);
    // An empty answer means nothing was chosen, and the target stays as it was.
    if (!chosen.isEmpty()) txtTarget.SetText(chosen);
}

} // namespace strovel
