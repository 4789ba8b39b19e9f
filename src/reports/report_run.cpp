// The OK buttons of the report and export dialog: the common start of both modes (priority, checks,
// video-mode text, the scratch project) and the report run (the rows of [TEMP_REPORT] and the print).

#include "capture/capture_engine.h"
#include "configuration/config_globals.h"
#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/report/report_control.h"
#include "reports/frmreports.h"
#include "reports/report_prep.h"
#include "reports/report_rules.h"
#include "shell/main_window_controls.h"
#include "shell/shell_steps.h"
#include "shell/sound_events.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QWidget>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmReports");
const QString kProcedure = QStringLiteral("btnOK_Click");
// Given to the preview as its title and used again to find previews still open, so both uses must
// share this text.
const QString kPreviewTitle = QStringLiteral("Report Preview");
// How often the closing of earlier previews asks a window that stays open.
constexpr int kPreviewCloseRounds = 50;

// Does nothing when the file is not there. The raised error is meant for Step, which reports it.
void RemoveFile(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        throw StrovelError(75, QStringLiteral("Path/File access error: cannot delete ") + path, kModule);
}

} // namespace

// Runs one stage of the work and tells whether the run may go on. A failure is reported; in
// developer mode the run then continues, otherwise CleanUp has already let go of the recordsets
// and the scratch project, so the caller must return at once when it gets False.
bool frmReports::Step(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error occurred while generating report."), QString(), kModule, kProcedure, e);
        if (gbDevMode) return true;
        CleanUp();
        return false;
    }
}

// The common end of a failed step and of an unsuccessful print. The recordsets go before the
// database they may belong to, and an error while closing it is ignored so that the handle is
// still reset.
void frmReports::CleanUp() {
    RestoreNormalPointer();
    btnCancel_Click(0);
    SetProcessPriority(QStringLiteral("Normal"));
    mrsTempReport = dao::Recordset();
    mrsEvents = dao::Recordset();
    if (mdbTempProject.IsOpen()) SkipOnError([this] { mdbTempProject.Close(); });
    mdbTempProject = dao::Database();
}

// Runs the checks from the cheapest to the dearest: copies, selection, video rate, and only then
// the rebuild of the scratch project. `index` matters to the report run alone, where 2 means
// saving to a file.
void frmReports::btnOK_Click(int index) {
    // A press that leaves the focus in the target box (Enter, a screen reader's press) takes its name too.
    if (ActiveControl() == &txtTarget) TakeTypedTarget();
    SetProcessPriority(ReadIni(QStringLiteral("General"), QStringLiteral("PrintPriority"), QStringLiteral("Normal"),
                               gsIniFile));
    // Every way out of a run sets the priority back.
    const auto normalPriority = qScopeGuard([] { SetProcessPriority(QStringLiteral("Normal")); });
    if (!ValidateCopies()) return;
    if (RollList.SelCount() == 0) {
        MsgDialog(gbReportMode ? QStringLiteral("You must choose a VT Roll before you can print a report.")
                               : QStringLiteral("You must choose a VT Roll before you can begin exporting data."),
                  vbExclamation);
        return;
    }
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);

    const VideoModeText mode = VideoModeFor(gsVideoStandard, chkHDVideoTC.Value() == controls::vbChecked, giVideoTCRate);
    // With an unknown standard or a failed rate check, msVideoMode keeps the text it already had.
    if (mode.known && mode.rateOk) msVideoMode = mode.text;
    // For example PAL with giVideoTCRate at 30. Only an export stops here; a report goes on after
    // the message, because its rows carry gsVideoStandard and not this text.
    if (mode.known && !mode.rateOk) {
        MsgDialog(QStringLiteral("Error in output video rate.\r\n\r\nexport will be terminated"), vbExclamation);
        if (!gbReportMode) return;
    }
    if (!PrepareScratchProject()) return;
    if (gbReportMode)
        RunReport(index);
    else
        RunExport();
}

// Runs the steps in their given order and stops at the first False. Step has then done the
// cleaning up, so the caller just returns. The second step leaves mdbTempProject open for
// RunReport.
bool frmReports::PrepareScratchProject() {
    msTempProjectPath = QDir(ProgramFolder()).filePath(kReportProjectFile);
    for (const std::function<void()>& step : ScratchProjectSteps(msTempProjectPath, mdbTempProject))
        if (!Step(step)) return false;
    return true;
}

void frmReports::SetUpReportControl() {
    report::ReportControl& report = frmMDI().Report1;
    report.WindowTitle = kPreviewTitle;
    report.ReportFileName = msReportDefinition;
    report.PrintFileName = msTargetFile;
}

// Sets mrsEvents and tells whether it holds rows. `chosen` stays empty for several rolls, which
// leads them to the query.
bool frmReports::OpenReportEvents() {
    const QStringList ids = SelectedRollIds();
    const QString chosen = ids.size() == 1 ? ids.first() : QString();
    frmEvents& log = ReportEventLog();
    // The event log's own rows when it shows exactly the chosen roll.
    if (!chosen.isEmpty() && chosen == log.cmbVTRoll.Text().trimmed() && log.Events().IsOpen()) {
        // A clone has its own current row, so the passes of FillTempReport do not move the event
        // log's position. It also keeps the order the log shows.
        mrsEvents = log.Events().Clone();
    } else {
        QVariantList params;
        const QString sql = ReportEventsSql(ids, RollList.ListCount(), log.lblSort.Caption(), params);
        mrsEvents = gdbProject.OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
    }
    // DAO may count only the rows visited so far, but the count is above zero as soon as there is
    // one row, which is all this test needs.
    return mrsEvents.RecordCount() > 0;
}

// Goes from questions to work: the overwrite answer and the write test come before the old file is
// removed, then the report control is set up, the rows are filled, the settings are saved and the
// report is printed. A False from Step ends the run at any stage.
void frmReports::RunReport(int index) {
    // B: "Save Report" over an existing file.
    const bool overwrite = index == 2 && QFile::exists(msTargetFile);
    if (overwrite && MsgDialog(QStringLiteral("Target file already exists.  Do you wish to overwrite it?"), 52,
                               QStringLiteral("Confirmation")) != vbYes)
        return;
    // A file that cannot be written is told before anything goes: the dialog stays open with what was typed.
    QString why;
    if (index == 2 && !report::FileCanBeWritten(msTargetFile, why)) {
        RestoreNormalPointer();
        MsgDialog(QStringLiteral("The report cannot be saved as the file \"%1\".\r\n\r\n%2").arg(msTargetFile, why),
                  vbExclamation);
        return;
    }
    if (overwrite && !Step([&] { RemoveFile(msTargetFile); })) return;
    // C: the report control.
    report::ReportControl& report = frmMDI().Report1;
    if (!Step([&] { SetUpReportControl(); })) return;
    if (!Step([&] {
            // The report definition names its own database files, and each is pointed at the
            // databases now in use. Both sides are in upper case so that letter case does not
            // matter. The user database is tested first, then the system database; an entry
            // matching neither gets the scratch project, which therefore holds [TEMP_REPORT],
            // Events and VT Rolls for the report.
            const QString userName = FileNameOfPath(gsUserDBPath, true).toUpper();
            const QString systemName = FileNameOfPath(gsSystemDBPath, true).toUpper();
            const int count = report.RetrieveDataFiles();
            for (int i = 0; i < count; ++i) {
                const QString entry = report.DataFiles(i).toUpper();
                report.SetDataFiles(i, entry.contains(userName)     ? gsUserDBPath
                                       : entry.contains(systemName) ? gsSystemDBPath
                                                                    : msTempProjectPath);
            }
        }))
        return;
    if (!Step([&] {
            // Each name already carries the opening apostrophe, and the loop adds a space and the
            // closing one. "Project='" with the value Harbour becomes "Project='Harbour '", and an
            // empty field still gives a text of one space. The position in the table is the
            // formula's index in the control.
            const struct {
                const char* name;
                dao::Database& db;
                const char* table;
                const char* field;
            } formulas[] = {{"Facility='", gdbUser, "General", "Facility Name"},
                            {"Project='", gdbProject, "Project", "Project Name"},
                            {"AsstEditor='", gdbProject, "Project", "Assistant Editor"},
                            {"Progvers='", gdbSystem, "General", "Program Version"},
                            {"Client='", gdbProject, "Project", "Client Name"},
                            {"Colorist='", gdbProject, "Project", "Telecine Operator"}};
            // The engine takes the value between the formula's first and last apostrophe, so a name keeps
            // its own apostrophes (O'Brien).
            int i = 0;
            for (const auto& f : formulas)
                report.SetFormulas(i++, QString::fromLatin1(f.name) +
                                            FirstRecordString(f.db, QString::fromLatin1(f.table),
                                                              QString::fromLatin1(f.field)) +
                                            QStringLiteral(" '"));
        }))
        return;
    // D: the events of the run.
    if (!Step([&] { mrsTempReport = mdbTempProject.OpenRecordset(QStringLiteral("TEMP_REPORT"), dao::dbOpenDynaset); }))
        return;
    // Starts as True so that in developer mode, where Step goes on after a failed open, the run is
    // not ended by the message about missing events.
    bool haveEvents = true;
    if (!Step([&] { haveEvents = OpenReportEvents(); })) return;
    if (!haveEvents) {
        MsgDialog(QStringLiteral("There are no events recorded for the rolls you selected."), vbExclamation);
        // The scratch project is still open here; the first step of the next run closes it before
        // replacing its file.
        return;
    }
    // E: [TEMP_REPORT].
    if (!Step([&] {
            // The report names the standard itself ("1080p/23.98"), not its whole-rate family.
            FillTempReport(mrsEvents, mrsTempReport, chkHDVideoTC.Value() == controls::vbChecked, gsVideoStandard);
            // The rows are complete, so both recordsets are let go before the report engine reads
            // the file.
            mrsTempReport.Close();
            mrsEvents = dao::Recordset();
        }))
        return;
    // F: destination, settings and print.
    const int tab = DestTab.Tab();
    // The tab's number goes to the control unchanged, so the order of the tabs must match the
    // control's destination numbers: 0 is the preview, 1 the printer.
    report.Destination = tab;
    report.CopiesToPrinter = CopiesValue(txtCopies.Text());
    // The choices are saved before printing, so they are remembered even when the print fails or
    // is cancelled.
    WriteIni(QStringLiteral("Reports"), QStringLiteral("Copies"), txtCopies.Text(), gsUserIniFile);
    WriteIni(QStringLiteral("Reports"), QStringLiteral("Destination"), QString::number(tab), gsUserIniFile);
    WriteIni(QStringLiteral("Reports"), QStringLiteral("Definition"), msReportDefinition, gsUserIniFile);
    WriteIni(QStringLiteral("Reports"), QStringLiteral("TargetFilename"), msTargetFile, gsUserIniFile);
    WriteIni(QStringLiteral("Reports"), QStringLiteral("ExportHDVideoTC"), CheckText(chkHDVideoTC), gsUserIniFile);
    Hide();
    // The search for windows comes before the question in the condition, so the box appears only
    // for a preview run with an earlier preview still open.
    if (tab == 0 && !report::TopLevelWindows(kPreviewTitle).isEmpty() &&
        MsgDialog(QStringLiteral("You already have one or more reports open. Would like to close them now?"), vbYesNo) ==
            vbYes) {
        for (int round = 0; round < kPreviewCloseRounds; ++round) {
            // The list is read afresh each round because closing a window can make the old
            // pointers invalid. Three previews that close at once take three rounds, and the
            // fourth finds the list empty. One that refuses stays in the list until the rounds run
            // out.
            const QList<QWidget*> open = report::TopLevelWindows(kPreviewTitle);
            if (open.isEmpty()) break;
            open.first()->close();
        }
    }
    const int result = report.PrintReport();
    // Copies chosen in a printer dialog opened by the print stand, in the box and in the settings.
    if (tab == 1 && report.CopiesToPrinter != CopiesValue(txtCopies.Text())) {
        txtCopies.SetText(QString::number(report.CopiesToPrinter));
        WriteIni(QStringLiteral("Reports"), QStringLiteral("Copies"), txtCopies.Text(), gsUserIniFile);
    }
    // A result of 20000 is treated like success: no message and no CleanUp. An error while closing
    // the scratch project is ignored, since the print itself has gone through.
    if (result == report::kPrintSucceeded || result == 20000) {
        SkipOnError([this] { mdbTempProject.Close(); });
        return;
    }
    // Two results have their own texts; any other shows its number with the control's error text.
    // CleanUp follows in each case, as after a failed step.
    MsgDialog(result == report::kPrintJobStarted ? QStringLiteral("Error - Print Job Already Started")
              : result == report::kPrintCancelled
                  ? QStringLiteral("Print Job Cancelled By User")
                  : QStringLiteral("Error %1 printing report \n%2").arg(result).arg(report.LastErrorString()),
              vbOKOnly);
    CleanUp();
}

} // namespace strovel
