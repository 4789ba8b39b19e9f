#pragma once

#include "devices/telecine_rows.h"
#include "platform/controls/controls.h"

#include <optional>

namespace strovel {

class frmTelecine;

// The setup window ("Add Telecine Setup", "Edit Telecine Setup", "View Telecine Setup (Read
// Only)"): one setup's name, description, telecine type, bi-phase rate, frame pulse handling and
// delays, with the buttons that open its head offsets and parameters. Shown modally by the list;
// OK and Apply store the setup through the list and send it. Its controls are the edited setup that
// the list's save and send and the head-offset windows read. It ends by hiding itself with its Tag
// "1" after a save, "2" after Cancel (or its close box) or a failed OK; while a head-offset window
// opened from here is open the Tag holds its kind ("KeyKode", "ARRI" or "Matrix").
// The head-offset and parameter windows it opens and a change of type work on the window's own copy
// of the setup's rows (WorkingSetupName), made when first needed; OK and Apply move it under the
// saved name with the setup's row, Cancel drops it, so no setup changes before it is saved.
class frmTelecineDetail : public controls::Form {
public:
    explicit frmTelecineDetail(frmTelecine& list);

    controls::Label lblName{*this, "lblName"};
    controls::TextBox txtTelecine{*this, "txtTelecine"};
    controls::Label lblDescription{*this, "lblDescription"};
    controls::TextBox txtDescription{*this, "txtDescription"};
    controls::Label lblTelecineType{*this, "lblTelecineType"};
    controls::ComboBox cmbTelecineType{*this, "cmbTelecineType"};
    controls::Label lblTelecineDescription{*this, "lblTelecineDescription"};
    controls::Label lblBiPhaseRate{*this, "lblBiPhaseRate"};
    controls::ComboBox cmbBiPhaseRate{*this, "cmbBiPhaseRate"};
    controls::Label lblFramePulse{*this, "lblFramePulse"};
    controls::ComboBox cmbFramePulse{*this, "cmbFramePulse"};
    controls::Label lblVideoDelay{*this, "lblVideoDelay"};
    controls::TextBox txtVideoDelay{*this, "txtVideoDelay"};
    controls::Label lblVideoUnits{*this, "lblVideoUnits"};
    controls::Label lblFilmDelay{*this, "lblFilmDelay"};
    controls::TextBox txtFilmDelay{*this, "txtFilmDelay"};
    controls::Label lblFilmUnits{*this, "lblFilmUnits"};
    controls::CommandButton btnKKHeadOffsets{*this, "btnKKHeadOffsets"};
    controls::CommandButton btnARRIOffsets{*this, "btnARRIOffsets"};
    controls::CommandButton btnMatrixOffsets{*this, "btnMatrixOffsets"};
    controls::CommandButton btnParameters{*this, "btnParameters"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnApply{*this, "btnApply"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    // The setup as the window holds it.
    TelecineSetupFields Fields() const;

    // True while the window loads: the type list's handling then asks nothing.
    bool bLoading = false;
    // The telecine type shown at load or last confirmed.
    QString sTelecineType;
    // An odd video delay was accepted (or stored) in this window.
    bool bOddDelayOK = false;
    // The setup's name as stored (empty while adding).
    QString sStoredName;

private:
    void Form_Load();
    void Form_Activate();
    void LoadSetupFields();
    void cmbTelecineType_Click();
    void txtTelecine_LostFocus();
    bool NameRefused() const;
    bool CheckVideoDelay(bool leavingBox);
    void ClampFilmDelay();
    bool SaveAndCheck();
    void btnOK_Click();
    void btnApply_Click();
    void OpenHeadOffsets(const QString& kind);
    void btnParameters_Click();
    bool SetSetupGlobals();
    void MakeWorkingCopy();
    // MakeWorkingCopy; false after a failure reported with `message`.
    bool WorkingCopyReady(const QString& message, const QString& procedure);
    void DropWorkingCopy();
    void CancelSetup();

    frmTelecine& list_;
    // The window's own rows exist under WorkingSetupName().
    bool workingCopy_ = false;
};

// The edited setup that the head-offset windows read: the setup window of the open list, nullptr
// while none is open.
frmTelecineDetail* EditedTelecineSetup();

} // namespace strovel
