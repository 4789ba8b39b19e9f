#pragma once

// The "Import Interface" window: reads the first line of a daily-roll list or a Deva log, lets the
// operator map the file's columns onto the daily fields (by hand or by a stored template) and adds
// one row per line to the open daily roll.

#include "platform/controls/controls.h"
#include "production/import_format.h"
#include "production/import_rules.h"

#include <memory>

namespace strovel {

class frmImportConfig;
struct ImportTemplate;

class frmImport : public controls::Form {
public:
    frmImport();
    ~frmImport() override;

    controls::Label lNumofCols{*this, "lNumofCols"};
    controls::TextBox txtFileName{*this, "txtFileName"};
    controls::Frame HeaderYN{*this, "HeaderYN"};
    controls::OptionButton optYes{*this, "optYes", &HeaderYN};
    controls::OptionButton optNo{*this, "optNo", &HeaderYN};
    controls::Label Label2{*this, "Label2"};
    controls::TextBox txtSamRec{*this, "txtSamRec"};
    controls::Label Label3{*this, "Label3"};
    controls::ControlArray<controls::Label> Label1{*this, "Label1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    controls::ControlArray<controls::ComboBox> Combo1{*this, "Combo1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    controls::Label Label4{*this, "Label4"};
    controls::ComboBox cmbSceneTakeJoin{*this, "cmbSceneTakeJoin"};
    controls::Label SampleDate{*this, "SampleDate"};
    controls::ComboBox cmbDateFormat{*this, "cmbDateFormat"};
    controls::CommandButton btnImport{*this, "btnImport"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    controls::Menu mnuFile{*this, "mnuFile", "&File"};
    controls::Menu mnuFileNew{*this, "mnuFileNew", "&Choose New File", &mnuFile};
    controls::Menu mnuFileExit{*this, "mnuFileExit", "&Exit", &mnuFile};
    controls::Menu mnuTemplates{*this, "mnuTemplates", "&Templates"};
    controls::Menu mnuTemplatesSave{*this, "mnuTemplatesSave", "&Save Template", &mnuTemplates};
    controls::Menu mnuTemplatesLoad{*this, "mnuTemplatesLoad", "&Load Template", &mnuTemplates};
    controls::Menu mnuTemplatesDelete{*this, "mnuTemplatesDelete", "&Delete Templates", &mnuTemplates};
    controls::Menu mnuHelp{*this, "mnuHelp", "&Help"};
    controls::Menu mnuHelpTopics{*this, "mnuHelpTopics", "&Help Topics", &mnuHelp};
    controls::Menu mnuAbout{*this, "mnuAbout", "&About", &mnuHelp};

    // The file and what its first line told.
    QString sImportFile;
    ImportKind sDelimiter = ImportKind::None;
    int iNumOfCols = 1;
    QStringList asHeader;
    QString sSampleRecord;
    // The last event number this import wrote; 0 after a file is loaded.
    double iLastEventNumber = 0;

    void GetHeader();
    void SetCombo();
    void SetJoinCombo();
    void SetDateFormat();
    void NewImportFile();
    void EnableLoad();
    // The template menu items.
    void SaveTemplate(const QString& name);
    void LoadTemplate(const QString& name);
    // Applies a template row's header option and selections (each on its own), as Load does.
    void ApplyTemplate(const ImportTemplate& row);

    // The lists' choices for the readers.
    ImportMapping Mapping() const;

private:
    void PlaceControls();
    void Form_Load();
    void Form_Unload();
    void Combo1_Click(int index);
    void btnImport_Click();
    // Loads the file named in sImportFile: its first line, the lists and their defaults.
    void LoadFile();
    void ImportFile();
    void KeepProjectAudioDefault();
    void ShowTemplateList();

    // Whether the Audio Tracks list holds a Project Default entry (after "1234").
    bool audioDefaultEntry_ = false;
    std::unique_ptr<frmImportConfig> templateList_;
};

// Shows the import window modally for the file named in the main window's Tag (gImportWindow).
void ShowImportWindow();
// The window while it is shown, or nullptr.
frmImport* ImportWindow();
// Installs and removes the main window's hook.
void InstallImportHooks();
void RemoveImportHooks();

} // namespace strovel
