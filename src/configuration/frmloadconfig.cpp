/*
 * Fills a drop-down with the stored configuration names that fit the current unit's hardware and
 * resolution, and hands the choice back through the form's tag. Loading builds the list and
 * preselects its first entry; OK or Cancel then sets the tag and hides the form.
 */
#include "configuration/frmloadconfig.h"

#include "configuration/config_values.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"

namespace strovel {

frmLoadConfig::frmLoadConfig() : Form(kName, controls::FormKind::Dialog) {
    SetCaption("Select Configuration to Load");
    lblConfigName.SetCaption("Configuration Name:");
    cmbConfigName.SetStyle(controls::vbComboDropdownList);
    btnOK.SetCaption("OK");
    btnOK.SetDefault(true);
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);
    btnOK.Click = [this] {
        // Hiding instead of unloading keeps the form alive, so its tag can still be read
        // afterwards.
        SetTag(cmbConfigName.Text());
        Hide();
    };
    btnCancel.Click = [this] {
        SetTag(QString());
        Hide();
    };
    Load = [this] { FormLoad(); };
}

void frmLoadConfig::FormLoad() {
    ShowHourglass();
    try {
        const FamilyCondition family = VideoModeFamilyCondition(gaHardwareID[giCurrentDevice], gbHDResolution);
        LoadCombo(gdbUser, cmbConfigName, "Configurations", "Name", "Name", family.condition, family.params);
        SelectListIndex(cmbConfigName, 0);
        if (cmbConfigName.ListCount() == 0) {
            MsgDialog("There are no system configurations that match your current hardware and resolution.");
            // Ends as Cancel does, before the dialog is shown.
            SetTag(QString());
            UnloadForm();
        }
    } catch (const std::exception& e) {
        // The pointer is restored before the report, so the message does not appear under an
        // hourglass.
        RestoreNormalPointer();
        ReportError("Unexpected error loading form.", QString(), QString(), QString(), e);
        return;
    }
    RestoreNormalPointer();
}

} // namespace strovel
