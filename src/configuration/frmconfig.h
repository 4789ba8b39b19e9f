#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

namespace strovel {

// The library of named system configurations that fit the current unit: add, edit (or view)
// and delete them. Reached only while no project is open.
class frmConfig : public controls::Form {
public:
    frmConfig();
    ~frmConfig() override;

    static constexpr char kName[] = "frmConfig";

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::CommandButton btnEdit{*this, "btnEdit", &panIcons};
    controls::Data dbConfig{*this, "dbConfig"};
    controls::Grid tdgConfig{*this, "tdgConfig"};

    void AddRecord();
    void EditRecord();
    void DeleteRecord();

    // The [Name] of the open library's current row ("" when none): the configuration the editor
    // adds from or edits.
    static QString CurrentLibraryName();
    // The open library reads its list again and makes the configuration saved under `name` its current,
    // highlighted row (nothing when no library is open).
    static void ShowSaved(const QString& name);

private:
    void FormLoad();
    void FormUnload();
    void ReadList();
    void ShowEditor();
    bool mayEdit_ = false;
};

// Edit > System Configurations ...: shows the library modally over the main window; errors reach
// the caller.
void ShowConfigurationLibrary();

} // namespace strovel
