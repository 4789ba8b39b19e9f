#pragma once

#include "platform/controls/controls.h"
#include "platform/dao/dao.h"

#include <QString>
#include <functional>

namespace strovel {

class frmEvents;

// True while the report and export dialog is opened for printed reports, False for export files;
// written only by ShowReportDialog.
inline bool gbReportMode = false;

// "Report Interface" / "Export Interface": the chosen VT rolls of the open project printed through a
// report definition (on screen, on a printer or into a PDF file) or written as one export file per
// roll. The choices are kept in the user INI between openings; OK runs the report or the export.
class frmReports : public controls::Form {
public:
    frmReports();
    ~frmReports() override;

    controls::Label lblFormat{*this, "lblFormat"};
    controls::Frame fraReportName{*this, "fraReportName"};
    controls::TextBox txtReportName{*this, "txtReportName", &fraReportName};
    controls::CommandButton btnBrowse{*this, "btnBrowse"};
    controls::ComboBox cmbExportFormat{*this, "cmbExportFormat"};
    controls::Frame RollFrame{*this, "RollFrame"};
    controls::ListBox RollList{*this, "RollList", &RollFrame};
    controls::Label ListDetails{*this, "ListDetails", &RollFrame};
    controls::Label DestText{*this, "DestText"};
    controls::TabStrip DestTab{*this, "DestTab"};
    // The "Screen" page.
    controls::Label lblNoOptions{*this, "lblNoOptions", &DestTab};
    // The "Printer" page.
    controls::Label lblCopies{*this, "lblCopies", &DestTab};
    controls::TextBox txtCopies{*this, "txtCopies", &DestTab};
    controls::CommandButton btnPrinter{*this, "btnPrinter", &DestTab};
    // The "File" page.
    controls::Label lblTarget{*this, "lblTarget", &DestTab};
    controls::TextBox txtTarget{*this, "txtTarget", &DestTab};
    controls::CommandButton btnBrowseTarget{*this, "btnBrowseTarget", &DestTab};
    controls::CheckBox chkViewFile{*this, "chkViewFile", &DestTab};
    controls::Label lblExportNote{*this, "lblExportNote", &DestTab};
    // One OK and one Cancel button on each page, indexed by the page.
    controls::ControlArray<controls::CommandButton> btnOK{*this, "btnOK", {0, 1, 2}, &DestTab};
    controls::ControlArray<controls::CommandButton> btnCancel{*this, "btnCancel", {0, 1, 2}, &DestTab};
    controls::CheckBox chkHDVideoTC{*this, "chkHDVideoTC"};
    controls::CheckBox chkCamRollName{*this, "chkCamRollName"};

    // The chosen report definition and the target (a file, or in export mode a pattern whose "*" stands
    // for each roll's id).
    QString msReportDefinition;
    QString msTargetFile;
    bool mbWatchdogWasEnabled = false;
    // The run's state: the scratch project, its [TEMP_REPORT], the events and the video-mode text.
    QString msTempProjectPath;
    dao::Database mdbTempProject;
    dao::Recordset mrsTempReport;
    dao::Recordset mrsEvents;
    QString msVideoMode;

    // Fills the roll list from the project's [VT Rolls], selecting the event log's choice.
    void LoadRollList();
    // The default export target, also shown in the target box.
    QString BuildDefaultTarget();
    // Checks the copies box (1 to 999); False after its message.
    bool ValidateCopies();
    void EnableOKButtons();

    // Handlers.
    void btnCancel_Click(int index);
    void btnOK_Click(int index);
    void btnBrowse_Click();
    void btnBrowseTarget_Click();
    void btnPrinter_Click();
    void txtTarget_GotFocus();
    void txtTarget_LostFocus();
    void DestTab_Click();
    void RollList_Click();
    void cmbExportFormat_Click();
    void chkHDVideoTC_Click();

    // The selected rows' roll ids (the first item-data characters of each row), in list order.
    QStringList SelectedRollIds() const;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void LoadSettings();
    void ApplyRollRule();
    void ShowTarget();
    // The name typed into the target box becomes the target (the typed-target rule), once per edit: when the
    // box is left, and when OK is pressed while the box still has the focus (Enter, or a press that moves no
    // focus, as a screen reader's).
    void TakeTypedTarget();
    // True from the load to the unload: the dialog holds the link watchdog off (giWatchdogHolds).
    bool holdingWatchdog_ = false;
    // True while the roll list is filled (its selections are not the user's).
    bool loadingRolls_ = false;
    // A roll id that cannot be part of a file name is refused with a message naming the roll.
    bool RollIdFitsFileName(const QString& rollId);

    // The report and export runs (report_run.cpp, export_run.cpp).
    bool PrepareScratchProject();
    void RunReport(int index);
    void RunExport();
    void SetUpReportControl();
    bool OpenReportEvents();
    // Runs one step of a run; on an error it reports it and, unless in development mode, cleans up.
    // False when the run must end.
    bool Step(const std::function<void()>& step);
    void CleanUp();
};

// "True" for a ticked box, else "False", as the settings keep check boxes.
QString CheckText(const controls::CheckBox& box);
// The event log whose roll choice and sort the dialog reads; reading it loads the event log.
frmEvents& ReportEventLog();

// Opens the dialog modally over the main window in report (True) or export mode, then unloads it.
void ShowReportDialog(bool reportMode);
// Installs the dialog into the main window's report and export commands.
void InstallReportWindows();

} // namespace strovel
