#pragma once

// The import template name dialog: lists the stored daily-roll import templates and hands back the
// name chosen or typed, for the import window to load or save.

#include "platform/controls/controls.h"

namespace strovel {

class frmImportName : public controls::Form {
public:
    // "Load" opens the load mode, any other text the save mode.
    explicit frmImportName(const QString& modeText);

    controls::Label Label1{*this, "Label1"};
    controls::ComboBox cmbSaveName{*this, "cmbSaveName"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    bool LoadMode() const { return loadMode_; }
    // Fills the list with the stored template names in the order of the index "Name".
    void SetSaveNameCombo();

private:
    bool loadMode_;
};

// Shows the dialog modally over the main window and returns its result ("" for nothing to do).
QString AskImportTemplateName(const QString& modeText);

} // namespace strovel
