#pragma once

// The "Import Templates" list: every stored import template in a read-only grid, where a template
// is deleted ("Erase" or "-") or applied to the import window by a double-click.

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"

namespace strovel {

class frmImport;

class frmImportConfig : public controls::Form {
public:
    explicit frmImportConfig(frmImport& importWindow);

    controls::Frame panIcons{*this, "panIcons"};
    controls::Toolbar Toolbar1{*this, "Toolbar1", &panIcons};
    controls::Data dbTemplates{*this, "dbTemplates", &panIcons};
    controls::Grid tdgImportConfigs{*this, "tdgImportConfigs"};

    // Deletes the current template after the operator confirms it.
    void DeleteTemplate();

private:
    void Form_Load();
    void Form_KeyPress(int16_t& keyAscii);
    void tdgImportConfigs_DblClick();

    frmImport& import_;
};

} // namespace strovel
