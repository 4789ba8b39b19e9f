/*
 * Imports a list of takes from a text file into the daily roll, with the user choosing which
 * column feeds which field. Form_Load or NewImportFile sets the path, and LoadFile reads the
 * header and rebuilds the lists from it. On Import, Mapping turns the list positions into column
 * numbers, and WriteImportRows writes the rows, with the file read afresh. The lists and Mapping
 * depend on each other: the fixed entries before the columns must be counted alike in both.
 * Templates are saved, loaded and deleted from the menu.
 */
#include "production/frmimport.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/frmsplash.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "production/frmimportconfig.h"
#include "production/frmimportname.h"
#include "production/frmproduction.h"
#include "production/import_writer.h"
#include "shell/file_dialog.h"
#include "shell/frmmdi.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <optional>

namespace strovel {

namespace {

const QString kFilter = QStringLiteral("All Files (*.*)|*.*|Text Files(*.txt)|*.txt|");
const QString kImportSection = QStringLiteral("Import");
const QString kTargetFilename = QStringLiteral("TargetFilename");
// The place in Combo1 of the list whose choice switches the date layouts on.
constexpr int kDateList = 5;
// How many entries SetCombo puts at the head of the audio list ("None", "12", "1234"). Mapping and
// KeepProjectAudioDefault count with it, so it must change together with that list.
constexpr int kAudioFixedEntries = 3;

// Points to the loaded window without owning it. The window lives on the stack of
// ShowImportWindow, so the pointer is valid only between Form_Load and Form_Unload.
frmImport* gShown = nullptr;

// The whole file, or nothing with the reason in `error`.
std::optional<QByteArray> ReadFileBytes(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error has to be asked for;
    // otherwise a file cut short would pass for a whole one.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

void CannotRead(const QString& path, const QString& error) {
    MsgDialog(QStringLiteral("Strovel can not read the file ") + path + QStringLiteral(".\r\n\r\n") + error,
              vbExclamation);
}

} // namespace

frmImport::frmImport() : Form(QStringLiteral("frmImport"), controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Import Interface"));
    txtFileName.SetLocked(true);
    HeaderYN.SetCaption(QStringLiteral("Is First Record A Header? "));
    optYes.SetCaption(QStringLiteral("Yes"));
    optNo.SetCaption(QStringLiteral("No"));
    optNo.SetValue(true);
    Label2.SetCaption(QStringLiteral("Sample Record"));
    txtSamRec.SetLocked(true);
    txtSamRec.SetMultiLine(true);
    Label3.SetCaption(QStringLiteral("Map To Daily Roll"));
    for (int k = 0; k < kImportFieldCount; ++k) {
        Label1(k).SetCaption(QLatin1String(kImportFields[size_t(k)]));
        Combo1(k).SetStyle(controls::vbComboDropdownList);
    }
    Label4.SetCaption(QStringLiteral("Identifier used to seperate the Scene and Take."));
    Label4.SetWordWrap(true);
    cmbSceneTakeJoin.SetStyle(controls::vbComboDropdownList);
    cmbSceneTakeJoin.SetEnabled(false);
    SampleDate.SetCaption(QStringLiteral("Date Format"));
    cmbDateFormat.SetStyle(controls::vbComboDropdownList);
    cmbDateFormat.SetEnabled(false);
    btnImport.SetCaption(QStringLiteral("Import"));
    btnImport.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    PlaceControls();

    Combo1.On(&controls::ComboBox::Click, [this](int k) { Combo1_Click(k); });
    btnImport.Click = [this] { btnImport_Click(); };
    btnCancel.Click = [this] { UnloadForm(); };
    mnuFileNew.Click = [this] { NewImportFile(); };
    mnuFileExit.Click = [this] { UnloadForm(); };
    mnuTemplatesSave.Click = [this] {
        SetTag(QStringLiteral("Save"));
        const QString name = AskImportTemplateName(Tag());
        // An empty name means that nothing is to be saved. EnableLoad follows a save because the
        // set of stored templates may have changed.
        if (name.isEmpty()) return;
        SaveTemplate(name);
        EnableLoad();
    };
    mnuTemplatesLoad.Click = [this] {
        SetTag(QStringLiteral("Load"));
        const QString name = AskImportTemplateName(Tag());
        if (!name.isEmpty()) LoadTemplate(name);
    };
    mnuTemplatesDelete.Click = [this] { ShowTemplateList(); };
    mnuHelpTopics.Click = [this] { HelpContents(Caption()); };
    mnuAbout.Click = [this] {
        frmSplash about;
        const auto release = qScopeGuard([&about] { SkipOnError([&about] { about.UnloadForm(); }); });
        about.Show(controls::vbModal, this);
    };
    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { Form_Unload(); };
}

// Defined here, where frmimportconfig.h is included, because destroying templateList_ needs the
// complete type.
frmImport::~frmImport() = default;

void frmImport::PlaceControls() {
    Move(0, 0, 9825, 6825);
    lNumofCols.Move(120, 120, 5640, 255);
    txtFileName.Move(120, 420, 5640, 315);
    HeaderYN.Move(6000, 60, 3600, 675);
    optYes.Move(240, 300, 1200, 285);
    optNo.Move(1680, 300, 1200, 285);
    Label2.Move(120, 840, 2400, 255);
    txtSamRec.Move(120, 1095, 9480, 780);
    Label3.Move(120, 1980, 2400, 255);
    // Four columns of label over list; Event Number alone at the right above them.
    constexpr int kLefts[4] = {120, 2520, 4920, 7320};
    constexpr int kWidth = 2280, kTop = 2700, kRow = 660;
    // A list sits 255 below the top of its label. Column 1, row 2 puts the label at left 2520, top
    // 2700 + 1320 = 4020, and the list at 4275.
    const auto place = [&](controls::Control& label, controls::Control& list, int column, int row) {
        label.Move(kLefts[column], kTop + row * kRow, kWidth, 240);
        list.Move(kLefts[column], kTop + row * kRow + 255, kWidth, 315);
    };
    Label1(0).Move(kLefts[3], 1980, kWidth, 240);
    Combo1(0).Move(kLefts[3], 2235, kWidth, 315);
    // Each inner row is one column on the screen from top to bottom, holding indexes of Label1 and
    // Combo1. Negative entries leave a gap, which the join list and the date layouts fill below.
    // Index 0 is placed by hand above, so a new field needs a place in this table.
    const int columns[4][4] = {{1, 2, 3, 4}, {6, 7, 8, 13}, {9, 10, -1, -1}, {5, -2, 11, 12}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const int k = columns[c][r];
            if (k >= 0) place(Label1(k), Combo1(k), c, r);
        }
    // The join caption (two lines) and list under Scene Description and Comment; the date layout under
    // Production Date.
    Label4.Move(kLefts[2], kTop + 2 * kRow, kWidth, 660);
    cmbSceneTakeJoin.Move(kLefts[2], kTop + 2 * kRow + 675, kWidth, 315);
    place(SampleDate, cmbDateFormat, 3, 1);
    btnImport.Move(3480, 5460, 1215, 375);
    btnCancel.Move(5130, 5460, 1215, 375);
}

void frmImport::Form_Load() {
    gShown = this;
    SkipOnError([this] {
        // The caller hands the path over in the main window's Tag.
        txtFileName.SetText(frmMDI().Tag());
        sImportFile = txtFileName.Text();
    });
    LoadFile();
    SkipOnError([this] { EnableLoad(); });
    SkipOnError([this] { CenterForm(*this); });
}

void frmImport::Form_Unload() {
    // The template list was built with a reference to this window, so it has to be unloaded and
    // destroyed first.
    if (templateList_) SkipOnError([this] { templateList_->UnloadForm(); });
    templateList_.reset();
    // Cleared only when it still points here, so that another window's entry is not lost.
    if (gShown == this) gShown = nullptr;
}

// GetHeader must come first: it sets the kind that SetJoinCombo reads and the column names that
// SetCombo lists. The event number starts again with each file.
void frmImport::LoadFile() {
    GetHeader();
    SetJoinCombo();
    SetDateFormat();
    SetCombo();
    iLastEventNumber = 0;
}

void frmImport::GetHeader() {
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(sImportFile, error);
    // A file that cannot be read shows as an empty one; Import then says that nothing can be imported.
    const ImportHeader header = ReadImportHeader(bytes.value_or(QByteArray()));
    sDelimiter = header.kind;
    iNumOfCols = header.columns;
    asHeader = header.header;
    sSampleRecord = header.sample;
    lNumofCols.SetCaption(header.caption);
    // A Deva log carries a header line, so the answer is set to Yes. Other kinds leave the buttons
    // as they stand.
    if (sDelimiter == ImportKind::Deva) {
        optYes.SetValue(true);
        optNo.SetValue(false);
    }
    txtSamRec.SetText(sSampleRecord);
    // The message comes last, when the window already shows the empty state.
    if (!bytes) CannotRead(sImportFile, error);
}

void frmImport::SetJoinCombo() {
    cmbSceneTakeJoin.Clear();
    for (const QString& entry : SceneTakeJoinEntries(sDelimiter))
        cmbSceneTakeJoin.AddItem(entry);
    // The entries depend on the kind of file, so the list is rebuilt each time; a Deva log starts
    // on the second one.
    cmbSceneTakeJoin.SetListIndex(sDelimiter == ImportKind::Deva ? 1 : 0);
}

void frmImport::SetDateFormat() {
    cmbDateFormat.Clear();
    // Mapping passes the position in this list as the date layout, so the entries must keep the
    // order of kImportDateLayouts.
    for (const char* layout : kImportDateLayouts)
        cmbDateFormat.AddItem(QLatin1String(layout));
    cmbDateFormat.SetListIndex(0);
}

void frmImport::SetCombo() {
    for (int k = 0; k < kImportAudioTracks; ++k) {
        Combo1(k).Clear();
        // "Skip Item" takes position 0, so a position is also the column's number counted from 1:
        // the second column is entry 2. Mapping passes the positions on unchanged.
        Combo1(k).AddItem(QStringLiteral("Skip Item"));
        for (const QString& column : asHeader)
            Combo1(k).AddItem(column);
        Combo1(k).SetListIndex(0);
    }
    controls::ComboBox& audio = Combo1(kImportAudioTracks);
    audio.Clear();
    audio.SetTag(QString());
    audioDefaultEntry_ = false;
    for (const char* entry : {"None", "12", "1234"})
        audio.AddItem(QLatin1String(entry));
    // If the project's setting cannot be read, no default entry is added and the file's columns
    // follow directly at position 3.
    SkipOnError([&] {
        dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("Daily"), dao::dbOpenTable, dao::dbReadOnly);
        const auto close = qScopeGuard([&rs] { SkipOnError([&rs] { rs.Close(); }); });
        const QString tracks = NzString(rs[QStringLiteral("Audio Tracks")]);
        if (tracks == QLatin1String("12")) {
            audio.SetListIndex(1);
        } else if (tracks == QLatin1String("1234")) {
            audio.SetListIndex(2);
        } else {
            // A setting other than the fixed ones gets its own entry: "56" shows as "Project
            // Default (56)" at position 3, and the columns then start at 4. The Tag keeps the bare
            // "56" for Mapping, since the shown text is wrapped in words.
            audio.AddItem(tracks.isEmpty() ? QStringLiteral("Project Default (None)")
                                           : QStringLiteral("Project Default (") + tracks + QStringLiteral(")"));
            audio.SetTag(tracks);
            audioDefaultEntry_ = true;
            audio.SetListIndex(kAudioFixedEntries);
        }
    });
    // Added last, since Mapping takes the entries after the fixed and default ones for columns.
    for (const QString& column : asHeader)
        audio.AddItem(column);
}

void frmImport::Combo1_Click(int k) {
    if (k == kDateList) {
        cmbDateFormat.SetEnabled(Combo1(kDateList).ListIndex() > 0);
    } else if (k == kImportScene || k == kImportTake) {
        // A join character is needed only when one column holds both scene and take, so the list
        // opens when both name the same column and closes when they differ.
        const int scene = Combo1(kImportScene).ListIndex();
        const int take = Combo1(kImportTake).ListIndex();
        if (scene != take)
            cmbSceneTakeJoin.SetEnabled(false);
        else if (scene > 0)
            cmbSceneTakeJoin.SetEnabled(true);
    }
}

ImportMapping frmImport::Mapping() const {
    ImportMapping m;
    m.kind = sDelimiter;
    for (int k = 0; k < kImportAudioTracks; ++k)
        m.entries[size_t(k)] = Combo1(k).ListIndex();
    const controls::ComboBox& audio = Combo1(kImportAudioTracks);
    m.audioEntry = audio.ListIndex();
    // With a default entry the columns start at 4, so entry 5 is column 2; without one they start
    // at 3, and entry 5 is column 3.
    const int columnsFrom = kAudioFixedEntries + (audioDefaultEntry_ ? 1 : 0);
    if (m.audioEntry >= columnsFrom)
        m.audioColumn = m.audioEntry - columnsFrom + 1;
    else if (audioDefaultEntry_ && m.audioEntry == kAudioFixedEntries)
        m.audioText = audio.Tag();
    else if (m.audioEntry > 0)
        m.audioText = audio.List(m.audioEntry);
    // A list without a selection gives -1, which becomes the first layout.
    m.dateLayout = std::max(cmbDateFormat.ListIndex(), 0);
    // A disabled list gives -1, so that a join character left over from an earlier choice is not
    // used.
    m.joinIndex = cmbSceneTakeJoin.Enabled() ? cmbSceneTakeJoin.ListIndex() : -1;
    return m;
}

// The daily roll is shown first because ImportFile writes through its window. ImportFile reports
// its own failures and returns nothing, so the steps after it run in any case. UnloadForm comes
// last, as those steps still read the lists and the path.
void frmImport::btnImport_Click() {
    Hide();
    SkipOnError([] { ShowDailyRollWindow(); });
    ImportFile();
    KeepProjectAudioDefault();
    SkipOnError([this] { WriteIni(kImportSection, kTargetFilename, sImportFile, gsUserIniFile); });
    UnloadForm();
}

void frmImport::ImportFile() {
    if (sDelimiter == ImportKind::None) {
        MsgDialog(QStringLiteral("File delimiter not specified, Strovel can not import this file"));
        return;
    }
    frmProduction* daily = DailyRollWindow();
    if (!daily) return;
    QString error;
    // Read again rather than kept from GetHeader, so the import takes the file as it is now.
    const std::optional<QByteArray> bytes = ReadFileBytes(sImportFile, error);
    if (!bytes) {
        CannotRead(sImportFile, error + QStringLiteral("\r\n\r\nNothing was imported."));
        return;
    }
    // A list of takes is text: a NUL byte means some other kind of file.
    if (bytes->contains('\0')) {
        MsgDialog(QStringLiteral("The file ") + sImportFile +
                      QStringLiteral(" is not a text file, Strovel can not import this file."),
                  vbExclamation);
        return;
    }
    ShowHourglass();
    // Brings the normal pointer back on each way out from here, the return after an exception
    // included.
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    ImportOutcome outcome;
    try {
        outcome = WriteImportRows(*daily, ReadImportRows(*bytes, sDelimiter, optYes.Value()), Mapping(),
                                  iLastEventNumber);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error importing ") + sImportFile + QStringLiteral(".  Nothing was imported."),
                    QString(), QStringLiteral("frmImport"), QStringLiteral("btnImport_Click"), e);
        return;
    }
    // A refused row is no exception: the writer stops there and returns its number, and the rows
    // before it stay. A value of 0 means that no row was refused.
    if (outcome.stoppedAt > 0)
        MsgDialog(QStringLiteral("The import of %1 stopped at row %2, which the daily roll refused:\r\n\r\n%3\r\n\r\n"
                                 "The %4 rows before it were imported.")
                      .arg(sImportFile)
                      .arg(outcome.stoppedAt)
                      .arg(outcome.error)
                      .arg(outcome.written),
                  vbExclamation);
}

void frmImport::KeepProjectAudioDefault() {
    const int entry = Combo1(kImportAudioTracks).ListIndex();
    // Only the three fixed entries change the project's setting; a file column or the default
    // entry leaves it as it was.
    if (entry < 0 || entry >= kAudioFixedEntries) return;
    SkipOnError([&] {
        dao::Recordset rs = gdbProject.OpenRecordset(QStringLiteral("Daily"), dao::dbOpenTable);
        const auto close = qScopeGuard([&rs] { SkipOnError([&rs] { rs.Close(); }); });
        rs.Edit();
        // "None" is stored as an empty text, which SetCombo shows next time as "Project Default
        // (None)"; "12" comes back as the fixed entry.
        rs.SetField(QStringLiteral("Audio Tracks"), entry == 0 ? QString() : Combo1(kImportAudioTracks).List(entry));
        rs.Update();
    });
}

void frmImport::NewImportFile() {
    SkipOnError([this] {
        const QString folder = FolderOfPath(ReadIni(kImportSection, kTargetFilename, QString(), gsUserIniFile));
        // The folder gets a closing slash unless it is empty, so that the comparison below can
        // recognise it.
        const QString start = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
        const QString file = InputFilename(start, QString(), QStringLiteral("Daily Roll Import"), kFilter, false);
        // An empty result, or just the start folder, means that no file was chosen; the present
        // file and its mapping then stay. With a file chosen, LoadFile sets the column choices
        // back.
        if (file.isEmpty() || file == start || file == folder) return;
        sImportFile = file;
        txtFileName.SetText(file);
        LoadFile();
    });
}

void frmImport::ShowTemplateList() {
    SkipOnError([this] {
        // A list that was only hidden is still loaded and is used again; a new one is made when
        // there is none or the last was unloaded.
        if (!templateList_ || !templateList_->Loaded()) templateList_ = std::make_unique<frmImportConfig>(*this);
        templateList_->Show(controls::vbModal, this);
        // Closing unloads the list; a double-click only hides it, to be shown again as it was.
        if (!templateList_->Loaded()) templateList_.reset();
    });
    // Outside the SkipOnError block, so that it runs even if showing the list failed; templates
    // may have been deleted by then.
    EnableLoad();
}

void ShowImportWindow() {
    frmImport window;
    // If the window is still loaded when Show ends, by an exception for instance, it is unloaded
    // before it is destroyed. Form_Unload then clears gShown, which would otherwise point to a
    // dead object.
    const auto release = qScopeGuard([&window] {
        if (window.Loaded()) SkipOnError([&window] { window.UnloadForm(); });
    });
    window.Show(controls::vbModal, &frmMDI());
}

// Null while no import window is loaded, so callers have to test it.
frmImport* ImportWindow() {
    return gShown;
}

void InstallImportHooks() {
    gImportWindow = ShowImportWindow;
}

void RemoveImportHooks() {
    gImportWindow = nullptr;
}

} // namespace strovel
