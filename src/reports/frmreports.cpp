/*
 * Runs one dialog for both reports and exports, with gbReportMode deciding which controls are
 * shown and which settings are read and stored. The constructor builds the controls and ties their
 * events to handlers; Form_Load then fills the roll list and after it the settings. msTargetFile
 * holds the full target path while the text box shows a shortened form, so the handlers change the
 * member and redraw the box from it. In export mode a new format or HD choice builds a default
 * target, and ApplyRollRule fits it to the number of selected rolls. Form_Load and Form_Unload
 * hold and release the main window's watchdog timer as a pair.
 */
#include "reports/frmreports.h"

#include "database/dbfiles.h"
#include "devicelink/link_states.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "platform/report/report_control.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "foundation/winservices.h"
#include "platform/paths.h"
#include "platform/vb.h"
#include "reports/report_rules.h"
#include "shell/file_dialog.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/startup.h"

#include <QScopeGuard>
#include <cmath>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmReports");
const QString kReports = QStringLiteral("Reports");
const QString kExport = QStringLiteral("Export");
// The page numbers are also the indexes of the btnOK and btnCancel on each page, and the stored
// Destination value.
constexpr int kScreenTab = 0;
constexpr int kPrinterTab = 1;
constexpr int kFileTab = 2;
constexpr int kTargetDisplayLength = 55;

QString Ini(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadIni(section, key, defaultValue, gsUserIniFile);
}

void SetIni(const QString& section, const QString& key, const QString& value) {
    WriteIni(section, key, value, gsUserIniFile);
}

// A check box is ticked unless its stored text is exactly "False".
int StoredCheck(const QString& section, const QString& key) {
    // The comparison is case-sensitive, so a stored "false" or "0" ticks the box. A key not yet
    // stored takes the default and leaves it unticked.
    return Ini(section, key, QStringLiteral("False")) == QLatin1String("False") ? controls::vbUnchecked
                                                                               : controls::vbChecked;
}

} // namespace

// Writes the spelling that StoredCheck tests for. With another word for the unticked state, the
// boxes would come back ticked.
QString CheckText(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked ? QStringLiteral("True") : QStringLiteral("False");
}

// The event log's roll choice, which the dialog reads: reading it loads the event log.
frmEvents& ReportEventLog() {
    // A log window that exists already is used as it is, so the roll chosen in it carries over to
    // this dialog.
    if (frmEvents* log = EventLogWindow()) return *log;
    return OpenEventLogWindow();
}

frmReports::frmReports() : Form(kModule, controls::FormKind::Dialog) {
    lblFormat.SetCaption(QStringLiteral("Report &Format:"));
    fraReportName.SetEnabled(false);
    txtReportName.SetLocked(true);
    btnBrowse.SetCaption(QStringLiteral("&Browse"));
    cmbExportFormat.SetStyle(controls::vbComboDropdownList);
    // The position in this list is the format number: it is stored as the export Definition and
    // selects the writer in WriteRollFile. A changed order would give stored numbers another
    // meaning.
    for (const QString& name : ExportFormatNames())
        cmbExportFormat.AddItem(name);
    RollFrame.SetCaption(QStringLiteral("Source VT Rolls"));
    RollList.SetMultiSelect(controls::vbMultiSelectSimple);
    DestText.SetCaption(QStringLiteral("Report Destination"));
    DestTab.SetTabs(3);
    DestTab.SetTabCaption(kScreenTab, QStringLiteral("Screen"));
    DestTab.SetTabCaption(kPrinterTab, QStringLiteral("Printer"));
    DestTab.SetTabCaption(kFileTab, QStringLiteral("File"));
    lblNoOptions.SetCaption(QStringLiteral("No Options"));
    lblNoOptions.SetTabPage(kScreenTab);
    lblCopies.SetCaption(QStringLiteral("&Copies:"));
    txtCopies.SetMaxLength(3);
    btnPrinter.SetCaption(QStringLiteral("Select Printer"));
    for (controls::Control* c : std::initializer_list<controls::Control*>{&lblCopies, &txtCopies, &btnPrinter})
        c->SetTabPage(kPrinterTab);
    lblTarget.SetCaption(QStringLiteral("&Target Filename:"));
    btnBrowseTarget.SetCaption(QStringLiteral("&Browse"));
    chkViewFile.SetCaption(QStringLiteral("View Export File on Completion"));
    lblExportNote.SetCaption(QStringLiteral("Note: Separate Files will be Created for Each Roll Selected"));
    for (controls::Control* c : std::initializer_list<controls::Control*>{&lblTarget, &txtTarget, &btnBrowseTarget,
                                                                          &chkViewFile, &lblExportNote})
        c->SetTabPage(kFileTab);
    const char* okCaptions[] = {"Display Report", "Print Report", "&Save Report"};
    // One index serves as button number and page number. The caption of the File page's button is
    // set again in LoadSettings, since an export words it differently.
    for (int i = 0; i < 3; ++i) {
        btnOK(i).SetCaption(QString::fromLatin1(okCaptions[i]));
        btnOK(i).SetTabPage(i);
        btnCancel(i).SetCaption(QStringLiteral("Cancel"));
        btnCancel(i).SetTabPage(i);
    }
    btnCancel(kFileTab).SetCancel(true);
    btnPrinter.SetDefault(true);
    chkHDVideoTC.SetCaption(QStringLiteral("Output HD VTR Timecodes"));
    chkCamRollName.SetCaption(QStringLiteral("Use Camera Roll for Tape Names"));

    using controls::LayoutCell;
    // The report name and the format list share a cell because LoadSettings shows only one of them
    // at a time.
    SetLayoutRows(nullptr, {{LayoutCell(lblFormat), LayoutCell({&fraReportName, &cmbExportFormat}), LayoutCell(btnBrowse)},
                            {LayoutCell(RollFrame, 3)},
                            {LayoutCell(DestText, 3)},
                            {LayoutCell(DestTab, 3)},
                            {LayoutCell({&chkHDVideoTC, &chkCamRollName}, 3)}});
    SetLayoutRows(&fraReportName, {{LayoutCell(txtReportName)}});
    SetLayoutRows(&RollFrame, {{LayoutCell(RollList)}, {LayoutCell(ListDetails)}});
    SetLayoutRows(&DestTab, {{LayoutCell(lblNoOptions)},
                             {LayoutCell(lblCopies), LayoutCell(txtCopies), LayoutCell(btnPrinter)},
                             {LayoutCell(lblTarget), LayoutCell(txtTarget), LayoutCell(btnBrowseTarget)},
                             {LayoutCell(chkViewFile, 3)},
                             // The note comes and goes with the roll choice; its room stays, so the
                             // roll list and the tabs keep their places.
                             {LayoutCell(lblExportNote, 3).KeepingRoom()},
                             {LayoutCell({&btnOK(0), &btnCancel(0)}, 3)},
                             {LayoutCell({&btnOK(1), &btnCancel(1)}, 3)},
                             {LayoutCell({&btnOK(2), &btnCancel(2)}, 3)}});

    // The handlers are tied last, so nothing set on the controls above can run them while the form
    // is half built.
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](bool&) { Form_Unload(); };
    btnBrowse.Click = [this] { btnBrowse_Click(); };
    btnBrowseTarget.Click = [this] { btnBrowseTarget_Click(); };
    btnPrinter.Click = [this] { btnPrinter_Click(); };
    txtTarget.GotFocus = [this] { txtTarget_GotFocus(); };
    txtTarget.LostFocus = [this] { txtTarget_LostFocus(); };
    txtCopies.GotFocus = [this] { SelectAllText(txtCopies); };
    txtReportName.Change = [this] { EnableOKButtons(); };
    txtTarget.Change = [this] { EnableOKButtons(); };
    RollList.Click = [this] { RollList_Click(); };
    cmbExportFormat.Click = [this] { cmbExportFormat_Click(); };
    chkHDVideoTC.Click = [this] { chkHDVideoTC_Click(); };
    DestTab.Click = [this](int) { DestTab_Click(); };
    btnCancel.On(&controls::CommandButton::Click, [this](int index) { btnCancel_Click(index); });
    btnOK.On(&controls::CommandButton::Click, [this](int index) { btnOK_Click(index); });
}

frmReports::~frmReports() {
    // Unloading has to happen here, while the recordsets and the database that Form_Unload works
    // on still exist; in the base class destructor the members would already be gone.
    if (Loaded()) UnloadForm();
}

void frmReports::Form_Load() {
    ShowHourglass();
    // Puts the pointer back on the early return below as well.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    // The watchdog stays off while the dialog is loaded, also when broadcast packets come in meanwhile.
    controls::Timer& watchdog = frmMDI().Timer1;
    // The timer's state is read before it is switched off, since Form_Unload puts this state back.
    // The holds are a count, and holdingWatchdog_ notes that one of them belongs to this form.
    mbWatchdogWasEnabled = watchdog.Enabled();
    ++giWatchdogHolds;
    holdingWatchdog_ = true;
    watchdog.SetEnabled(false);
    // The rolls come before the settings because the target name built for a format or HD choice
    // depends on how many rolls are selected.
    LoadRollList();
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error occurred attempting to load Report Interface."), QString(), QString(),
                    QString(), e);
        return;
    }
    EnableOKButtons();
}

// In report mode the stored target is read here. In export mode it is read by BuildDefaultTarget,
// which the handlers of the format list and the HD box call.
void frmReports::LoadSettings() {
    if (gbReportMode) {
        SetCaption(QStringLiteral("Report Interface"));
        // Text that holds no number counts as 0 and halves round to the even number, so "2.5"
        // gives 2 and "0.5" gives 0. A result below 1 is shown as 1.
        const double copies = vb::RoundHalfEven(vb::Val(Ini(kReports, QStringLiteral("Copies"), QString())));
        txtCopies.SetText(copies > 0 ? QString::number(qint64(copies)) : QStringLiteral("1"));
        txtCopies.SetEnabled(true);
        btnOK(kFileTab).SetCaption(QStringLiteral("&Save Report"));
        msReportDefinition = Ini(kReports, QStringLiteral("Definition"), QString());
        txtReportName.SetText(FileNameOfPath(msReportDefinition));
        msTargetFile = Ini(kReports, QStringLiteral("TargetFilename"), QString());
        ShowTarget();
        fraReportName.SetVisible(true);
        cmbExportFormat.SetVisible(false);
        ListDetails.SetCaption(QStringLiteral("Select Rolls to Include in Report"));
        DestText.SetVisible(true);
        const double tab = vb::Val(Ini(kReports, QStringLiteral("Destination"), QString()));
        // Compared before the cast to int, so a stored 1.5 opens the Screen page and is not cut to
        // the Printer page.
        DestTab.SetTab(tab == 0 || tab == 1 || tab == 2 ? int(tab) : kScreenTab);
        chkHDVideoTC.SetValue(StoredCheck(kReports, QStringLiteral("ExportHDVideoTC")));
    } else {
        SetCaption(QStringLiteral("Export Interface"));
        lblFormat.SetCaption(QStringLiteral("Export &Format"));
        txtCopies.SetText(QStringLiteral("1"));
        btnOK(kFileTab).SetCaption(QStringLiteral("&Export"));
        chkViewFile.SetValue(StoredCheck(kReports, QStringLiteral("ViewExportFile")));
        // Set before the format is chosen below, because the default target depends on this box.
        chkHDVideoTC.SetValue(StoredCheck(kReports, QStringLiteral("ExportHDVideoTC")));
        chkCamRollName.SetValue(StoredCheck(kExport, QStringLiteral("CamTapeName")));
        // The File page is brought to the front before the other two are disabled, so the page on
        // show is not one that is being switched off.
        DestTab.SetTab(kFileTab);
        DestTab.SetTabEnabled(kScreenTab, false);
        DestTab.SetTabEnabled(kPrinterTab, false);
        // A stored format the list does not hold (or none) falls back to the first format, so the dialog
        // always opens whole and with a format to write.
        const double format = vb::Val(Ini(kExport, QStringLiteral("Definition"), QStringLiteral("0")));
        // The range is tested on the double, so a huge stored number does not reach the cast. A
        // fraction within the range is cut: 0.7 gives 0.
        cmbExportFormat.SetListIndex(format >= 0 && format < kExportFormatCount ? int(format) : 0);
        fraReportName.SetVisible(false);
        cmbExportFormat.SetVisible(true);
        ListDetails.SetCaption(QStringLiteral("Select Rolls to Export"));
        DestText.SetVisible(false);
    }
    txtTarget.SetVisible(true);
    btnBrowseTarget.SetVisible(true);
    lblTarget.SetVisible(true);
    for (controls::Control* c : std::initializer_list<controls::Control*>{&txtReportName, &lblCopies, &btnBrowse})
        c->SetVisible(gbReportMode);
    cmbExportFormat.SetVisible(!gbReportMode);
    chkViewFile.SetVisible(!gbReportMode);
    // In export mode the note is left to ApplyRollRule, which shows it from two selected rolls on.
    if (gbReportMode) lblExportNote.SetVisible(false);

    // The preview window covers the main window's inner area.
    const MainWindowControls& main = frmMDI();
    report::ReportControl& report = frmMDI().Report1;
    const double tppX = TwipsPerPixelX();
    const double tppY = TwipsPerPixelY();
    // The main window is measured in twips and the report window in pixels. Half a frame is added
    // on the left and a whole one taken off the width, which leaves half a frame on each side. A
    // width of 15000 with a frame of 120 at 15 twips per pixel gives 992.
    report.WindowLeft = int(std::lround((giFrameWidth / 2.0 + main.Left()) / tppX));
    report.WindowTop = int(std::lround((giTitleHeight + main.Top()) / tppY));
    report.WindowWidth = int(std::lround((main.Width() - giFrameWidth) / tppX));
    report.WindowHeight = int(std::lround((main.Height() - giTitleHeight - giFrameWidth / 2.0) / tppY));
    CenterForm(*this);
}

void frmReports::Form_Activate() {
    // With no report definition stored, the dialog begins by asking for one.
    if (gbReportMode && msReportDefinition.isEmpty()) btnBrowse_Click();
    // The copies box takes the focus only where its page is the one shown.
    if (DestTab.Tab() == kPrinterTab && txtCopies.CanFocus()) SkipOnError([this] { txtCopies.SetFocus(); });
}

void frmReports::Form_Unload() {
    // The recordsets are let go first, so that none is held by this form while the temporary
    // database closes.
    mrsEvents = dao::Recordset();
    mrsTempReport = dao::Recordset();
    if (mdbTempProject.IsOpen()) SkipOnError([this] { mdbTempProject.Close(); });
    // Lowers the count only if this form raised it, so a second unload cannot give back a hold
    // that belongs to someone else.
    if (holdingWatchdog_) --giWatchdogHolds;
    holdingWatchdog_ = false;
    // A timer that was off before the dialog opened stays off.
    frmMDI().Timer1.SetEnabled(mbWatchdogWasEnabled);
}

void frmReports::LoadRollList() {
    // Selecting rolls in the loop can raise the list's Click. The flag makes RollList_Click ignore
    // it, and the guard clears the flag even when the query throws.
    loadingRolls_ = true;
    const auto loaded = qScopeGuard([this] { loadingRolls_ = false; });
    try {
        // Position 0 in the log preselects each roll, and position n the roll in row n - 1: 3
        // selects row 2. This relies on the log listing its rolls in the same order as the query
        // below.
        const int logIndex = ReportEventLog().cmbVTRoll.ListIndex();
        dao::Recordset rs =
            gdbProject.OpenRecordset(QStringLiteral("SELECT DISTINCT [VT Roll], [Description] FROM [VT Rolls] "
                                                    "ORDER BY [VT Roll]"),
                                     dao::dbOpenSnapshot, dao::dbReadOnly);
        for (int row = 0; !rs.Eof(); rs.MoveNext(), ++row) {
            const QString id = NzString(rs[QStringLiteral("VT Roll")]);
            // A roll without a description is listed with an empty one.
            RollList.AddItem(id + QStringLiteral("  ") + NzString(rs[QStringLiteral("Description")]));
            // The length of the id is kept with the line, so that SelectedRollIds and RunExport
            // can cut the id out again even if it contains blanks.
            RollList.SetItemData(RollList.NewIndex(), int32_t(id.size()));
            if (logIndex == 0 || logIndex == row + 1) RollList.SetSelected(RollList.NewIndex(), true);
        }
    } catch (const std::exception& e) {
        // The error is reported and goes no further, so the dialog still opens with the rolls
        // added up to then.
        ReportError(QStringLiteral("Unexpected error loading VT Roll listbox"), QStringLiteral("Error"), kModule,
                    QStringLiteral("LoadRollList"), e);
    }
}

QStringList frmReports::SelectedRollIds() const {
    QStringList ids;
    for (int i = 0; i < RollList.ListCount(); ++i)
        if (RollList.Selected(i)) ids << RollList.List(i).left(RollList.ItemData(i));
    return ids;
}

bool frmReports::RollIdFitsFileName(const QString& rollId) {
    // The qualified name reaches the free function. Without strovel:: the call would find this
    // member and recurse without end.
    if (strovel::RollIdFitsFileName(rollId.trimmed())) return true;
    MsgDialog(QStringLiteral("The VT Roll \"%1\" cannot be part of a file name because it holds \"/\".")
                  .arg(rollId.trimmed()),
              vbExclamation);
    return false;
}

void frmReports::ShowTarget() { txtTarget.SetText(ShortenPath(msTargetFile, kTargetDisplayLength)); }

// Shows the shortened name but returns the full one. The caller has to store the result in
// msTargetFile, or the box and the member no longer agree.
QString frmReports::BuildDefaultTarget() {
    const QString name =
        DefaultExportTarget(Ini(kExport, QStringLiteral("TargetFilename"), QString()), ProgramFolder(),
                            RollList.SelCount(), ReportEventLog().cmbVTRoll.Text(), chkHDVideoTC.Value() == 1,
                            cmbExportFormat.ListIndex());
    txtTarget.SetText(ShortenPath(name, kTargetDisplayLength));
    return name;
}

void frmReports::ApplyRollRule() {
    const QStringList ids = SelectedRollIds();
    const int selected = int(ids.size());
    lblExportNote.SetVisible(selected >= 2);
    // The id of a single roll becomes part of the name, so a refused id leaves the target as it
    // was. With several rolls the ids are checked one by one in RunExport.
    if (selected == 1 && !RollIdFitsFileName(ids.first())) return;
    // value(0) gives an empty text when no roll is selected, where first() must not be called on
    // an empty list.
    const QString target = RollRuleTarget(msTargetFile, selected, ids.value(0), chkHDVideoTC.Value() == 1,
                                          cmbExportFormat.ListIndex());
    // An unchanged target leaves the box alone, including text in it that has not been taken over
    // yet.
    if (target == msTargetFile) return;
    msTargetFile = target;
    ShowTarget();
}

bool frmReports::ValidateCopies() {
    const int copies = CopiesValue(txtCopies.Text());
    // The value read is written back first, so the number being judged is the number the user
    // sees.
    txtCopies.SetText(QString::number(copies));
    if (copies >= 1 && copies <= report::kMaxCopies) return true;
    MsgDialog(copies < 1 ? QStringLiteral("Copies must be greater than 0.") : QStringLiteral("Copies must be less than 1000."),
              vbInformation, QStringLiteral("Error"));
    // The refused number is selected and gets the focus, so that typing replaces it. Failing to
    // set the focus does not matter, and the result is false either way.
    txtCopies.SetSelStart(0);
    txtCopies.SetSelLength(int(txtCopies.Text().size()));
    SkipOnError([this] { txtCopies.SetFocus(); });
    return false;
}

void frmReports::EnableOKButtons() {
    const bool target = !txtTarget.Text().trimmed().isEmpty();
    // A report needs its definition on each page, while an export needs only a target.
    const bool enabled = gbReportMode ? !txtReportName.Text().trimmed().isEmpty() : target;
    btnOK.ForEach([enabled](controls::CommandButton& b) { b.SetEnabled(enabled); });
    // "Save Report" writes the target file, so it waits for a name.
    if (gbReportMode) btnOK(kFileTab).SetEnabled(enabled && target);
}

// Stores the choices even when the dialog is cancelled. Reports and exports use separate sections,
// because Definition is a file path in one and a format number in the other.
void frmReports::btnCancel_Click(int) {
    if (gbReportMode) {
        SetIni(kReports, QStringLiteral("Copies"), txtCopies.Text());
        SetIni(kReports, QStringLiteral("Destination"), QString::number(DestTab.Tab()));
        SetIni(kReports, QStringLiteral("Definition"), msReportDefinition);
        SetIni(kReports, QStringLiteral("TargetFilename"), msTargetFile);
    } else {
        SetIni(kExport, QStringLiteral("Definition"), QString::number(cmbExportFormat.ListIndex()));
        SetIni(kExport, QStringLiteral("TargetFilename"), msTargetFile);
    }
    // Hiding ends the modal Show but keeps the form loaded; ShowReportDialog unloads it
    // afterwards.
    Hide();
}

void frmReports::btnBrowse_Click() {
    // A definition without a folder is looked for in the program's reports folder, so daily.rpt
    // starts the choice at /reports/daily.rpt below it.
    const QString start = FolderOfPath(msReportDefinition).trimmed().isEmpty()
                              ? ProgramFolder() + QStringLiteral("/reports/") + msReportDefinition
                              : msReportDefinition;
    const QString chosen = InputFilename(start, QString(), QStringLiteral("Report"),
                                         QStringLiteral("Report Definitions (*.rpt)|*.rpt|All files (*.*)|*.*"), false);
    // An empty answer keeps the definition chosen before.
    if (chosen.trimmed().isEmpty()) return;
    msReportDefinition = chosen;
    txtReportName.SetText(FileNameOfPath(msReportDefinition));
}

void frmReports::btnBrowseTarget_Click() {
    QString chosen;
    if (gbReportMode) {
        // Saved reports are PDF files.
        chosen = InputFilename(msTargetFile, QStringLiteral("PDF"), QStringLiteral("Export"),
                               QStringLiteral("*.PDF|*.PDF|All files (*.*)|*.*"), true);
    } else {
        const QString extension = FormatExtension(cmbExportFormat.ListIndex());
        // Up to one roll, the user names the file. For more, only a folder is asked for, and the
        // "*" put into the name is replaced by each roll's id in RunExport.
        if (RollList.SelCount() < 2) {
            chosen = InputFilename(msTargetFile, extension, QStringLiteral("Export"),
                                   extension + QStringLiteral(" Files (*.") + extension + QStringLiteral(")|*.") +
                                       extension + QStringLiteral("|All files (*.*)|*.*"),
                                   true);
        } else {
            const QString folder =
                BrowseForFolder(QStringLiteral("Choose a destination export directory. File names will automatically be "
                                               "generated based on the VT Roll ID."),
                                QString(), FolderOfPath(msTargetFile), this, false);
            if (!folder.trimmed().isEmpty()) {
                QString base = folder;
                if (base.endsWith(QLatin1Char('/'))) base.chop(1);
                chosen = base + QStringLiteral("/*") +
                         (chkHDVideoTC.Value() == 1 ? QStringLiteral("_HD.") : QStringLiteral(".")) + extension;
            }
        }
    }
    // Covers a dismissed file choice and a dismissed folder choice alike: the target stays as it
    // was.
    if (chosen.trimmed().isEmpty()) return;
    msTargetFile = chosen;
    ShowTarget();
}

void frmReports::btnPrinter_Click() {
    // One copies value: the printer dialog opens on the box's and the box shows what was chosen there.
    report::ReportControl& report = frmMDI().Report1;
    const int copies = CopiesValue(txtCopies.Text());
    // A number out of range is not passed on, so the printer dialog then opens with the count the
    // report control already had.
    if (copies >= 1 && copies <= report::kMaxCopies) report.CopiesToPrinter = copies;
    if (report.PrinterSelect()) txtCopies.SetText(QString::number(report.CopiesToPrinter));
}

void frmReports::txtTarget_GotFocus() {
    // Remembers the text as it was on entry, so that TakeTypedTarget can tell whether something
    // was typed.
    txtTarget.SetTag(txtTarget.Text());
    SelectAllText(txtTarget);
}

void frmReports::txtTarget_LostFocus() { TakeTypedTarget(); }

void frmReports::TakeTypedTarget() {
    QString text = txtTarget.Text();
    // The box may show a shortened path. Taking unchanged text would replace the full path in
    // msTargetFile with the shortened one, so only text that differs from the remembered one goes
    // on.
    if (text == txtTarget.Tag()) return;
    if (!gbReportMode) {
        const QStringList ids = SelectedRollIds();
        const int selected = int(ids.size());
        if (selected == 1 && text.contains(QLatin1Char('*')) && !RollIdFitsFileName(ids.first())) {
            // The name keeps its "*": the refused id does not enter it.
        } else {
            bool warn = false;
            text = TypedTarget(text, selected, ids.value(0), cmbExportFormat.ListIndex(), warn);
            if (warn)
                MsgDialog(QStringLiteral("When exporting multiple rolls, filenames will be created automatically.\r\n"
                                         "Export rolls individually if you wish to use custom filenames."),
                          vbOKOnly);
        }
    }
    // In report mode the typed text is taken as it stands, since the roll rule applies only to
    // exports.
    msTargetFile = text;
    ShowTarget();
    // What the box shows now is taken: leaving it later takes nothing again.
    txtTarget.SetTag(txtTarget.Text());
    EnableOKButtons();
}

void frmReports::DestTab_Click() {
    // Enter presses the button the shown page acts with: the File page saves (or exports) what its box names.
    if (DestTab.Tab() == kFileTab)
        btnOK(kFileTab).SetDefault(true);
    else
        btnPrinter.SetDefault(true);
}

void frmReports::RollList_Click() {
    // A report's target does not depend on the rolls, and selections made by LoadRollList are not
    // the user's.
    if (!gbReportMode && !loadingRolls_) ApplyRollRule();
}

void frmReports::cmbExportFormat_Click() {
    // The extension goes with the format, so the target starts again from the default and a name
    // typed earlier is given up. The rule has to follow, because it works on msTargetFile.
    msTargetFile = BuildDefaultTarget();
    ApplyRollRule();
}

void frmReports::chkHDVideoTC_Click() {
    // In report mode this box has no part in the target name.
    if (gbReportMode) return;
    msTargetFile = BuildDefaultTarget();
    ApplyRollRule();
}

void ShowReportDialog(bool reportMode) {
    // The mode has to be set before the form loads, because LoadSettings reads it to decide what
    // to show.
    gbReportMode = reportMode;
    frmReports dialog;
    dialog.Show(controls::vbModal, &frmMDI());
    // The handlers only hide the form, so it is unloaded here; this releases the watchdog hold and
    // closes the temporary database.
    if (dialog.Loaded()) dialog.UnloadForm();
}

// Puts the dialog behind the gReportWindow hook, so a caller can open it without knowing the form.
// This has to run before the hook is used.
void InstallReportWindows() { gReportWindow = [](bool reportMode) { ShowReportDialog(reportMode); }; }

} // namespace strovel
