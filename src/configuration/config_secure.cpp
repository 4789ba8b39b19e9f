// Read-only configurations: the decision at the end of loading and the locking.

#include "configuration/frmconfigdetail.h"
#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "shell/config_constants.h"
#include "shell/project_state.h"
#include "users/users.h"

namespace strovel {

// Whether the logged-in user may change the configuration the editor opens, and the question
// that tells a non-owner why not ("" when none is asked).
ReadOnlyDecision DecideReadOnly(bool projectMode, int16_t permission, const QString& userId, const QString& owner,
                                const QString& projectFile) {
    if (projectMode) {
        // Without the project permission bit the answer is read-only and no message is given, even
        // to the owner.
        if (!(permission & giPERM_PROJECT_CONFIGS)) return {true, QString()};
        // The owner must match exactly, including case. Only a user who has the permission but is
        // not the owner gets the message.
        if (userId == owner) return {false, QString()};
        return {true, "The current Strovel user does not match the owner ID for project file (" + projectFile + ")" +
                          "\nProject configuration will read only.\r\n\r\nSave the project with a different name if "
                          "you wish to make changes"};
    }
    // Outside a project the system permission bit alone decides; user and owner are not compared.
    return {!(permission & giPERM_SYSTEM_CONFIGS), QString()};
}

void frmConfigDetail::SecureForm() {
    using controls::Control;
    LogInfo(kName, "SecureForm", "Making Config read only");
    // Set before any control is touched. PutConfiguration tests this flag and stores nothing, so
    // the stored configuration is kept even if the locking below stops halfway.
    mbReadOnly = true;
    // The suffix is appended to the present caption, so a second call would add it twice.
    SetCaption(Caption() + " (Read Only)");
    // Locked controls keep their look and the focus; disabled ones are greyed.
    auto lock = [](Control& c) {
        // Whatever is not a combo box is treated as a text box, so only lists and text or masked
        // boxes may be passed. Check boxes, buttons and frames belong to the disabling helper.
        if (c.kind() == controls::Kind::ComboBox)
            static_cast<controls::ComboBox&>(c).SetLocked(true);
        else
            static_cast<controls::TextBox&>(c).SetLocked(true);
    };
    auto disable = [](Control& c) { c.SetEnabled(false); };
    // Reports an error and, outside developer mode, passes it on to the outer try, which ends the
    // locking quietly. In developer mode the next group is still handled.
    auto step = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            ReportError("Error loading form.", QString(), kName, "SecureForm", e);
            if (!gbDevMode) throw;
        }
    };
    // Applies the action to both slots' elements of each named array. Names are looked up at run
    // time, and one that is not found is passed over without an error, so a misspelt name would
    // leave its control open.
    auto eachSlot = [this](const QStringList& names, auto action) {
        for (const QString& name : names)
            for (int slot = 0; slot < 2; ++slot)
                if (Control* c = Find(name, slot)) action(*c);
    };
    try {
        step([&] {
            lock(cmbResolution);
            lock(cmbModeName);
            lock(txtConfigName);
            btnLoad.SetVisible(false);
            // The options are numbered from 1 to 3, unlike the slot arrays, which start at 0.
            for (int i = 1; i <= 3; ++i)
                disable(optLines(i));
        });
        step([&] {
            eachSlot(
                {"cmbVideoTime", "cmbVideoUB", "cmbAudioTime", "cmbAudioUB", "cmbKeyKode", "cmbInk", "cmbTagSource"},
                lock);
            disable(chkANCFallback);
            // The offsets are disabled as a whole, with sign, value and spin button together, so
            // that no part can be changed through another.
            eachSlot({"txtVideoOffsetSign", "medVideoOffset", "updnVideoOffset", "txtAudioOffsetSign", "medAudioOffset",
                      "updnAudioOffset"},
                     disable);
        });
        step([&] {
            eachSlot({"cmbVITC1Time", "cmbVITC1UserBits", "cmbVITC2Time", "cmbVITC3Time", "cmbVITC3UserBits",
                      "txtWhiteFlagLine1", "txtAncLine", "txtVITC1_LineNum1", "txtVITC1_LineNum2", "txtVITC2_LineNum1",
                      "txtVITC2_LineNum2", "txtVITC3_LineNum1", "txtVITC3_LineNum2"},
                     lock);
            eachSlot({"chkWhiteFlag", "chkAnc", "chkMonAncEnc", "chkPgmAncDel", "chkMonAncDel", "chkCDLAnc",
                      "chkEnableVITC", "chkShow2ndLineNumber", "chkLIneNumberSync"},
                     disable);
        });
        step([&] {
            for (Control* c : std::initializer_list<Control*>{&cmbFilmGauge, &cmbFilmRate, &cmbEdgeNumEncoding,
                                                              &txtPlayWindow, &txtShuttleWindow, &txtDropoutDelay,
                                                              &txtTCPlayWindow, &txtTCShuttleWindow})
                lock(*c);
        });
        // Disables the capture frame itself instead of naming the controls of the capture matrix.
        step([&] { eachSlot({"fraCapture"}, disable); });
        step([&] {
            lock(cmbTelecineSetup);
            disable(chkOverride);
            disable(btnHeadOffsets);
        });
        step([&] {
            eachSlot({"cmbCharacterSize", "cmbCharacterStyle", "cmbVirtualSlateMode", "txtTextMessage",
                      "txtTextMessage2", "txtTextMessage3", "cmbSDIProgOut"},
                     lock);
            lock(cmbDownConverterMode);
            eachSlot({"medSlateLength", "chkPreview", "btnEdit", "tdgWindows", "chkFilm", "chkFieldProd",
                      "chkProduction", "chkCDL"},
                     disable);
        });
        step([&] {
            eachSlot({"cmbInputVideoType", "cmbOutputVideoType", "cmbOutputVideoStd", "cmb720pRef", "cmb24HzRef",
                      "cmbRefOffset", "cmbActiveLUT", "cmbNoVideoIn"},
                     lock);
            lock(cmbVideoMode);
            lock(cmbInputVideoStd);
            eachSlot({"chkPgmOutLUT", "chkMonOutLUT", "cmbMatteAspect", "cmbPGMMatte", "cmbMONMatte", "txtMatteTop",
                      "txtMatteBot"},
                     disable);
        });
        step([&] {
            // These controls are single ones and not arrays by slot, so they are listed by address
            // and do not go through the name lookup.
            for (Control* c : std::initializer_list<Control*>{&cmbDownConverterMode, &cmbProcessingMode,
                                                              &cmbHorizFilter, &cmbVertFilter, &txtFilterFile})
                lock(*c);
            disable(btnBrowseTarget);
        });
    } catch (const std::exception&) {
    }
}

// Weighs the shared state of the open project and the logged-in user. The message, if there is
// one, is shown before the controls are locked; a refusal for lack of permission has no text and
// locks without a word.
void frmConfigDetail::ApplyReadOnlyDecision() {
    const ReadOnlyDecision decision =
        DecideReadOnly(gbProjectConfig, glPermission, gsUserID, gsProjectOwner, gsProjectFile);
    if (!decision.message.isEmpty()) MsgDialog(decision.message, 64, "Confirmation");
    if (decision.readOnly) SecureForm();
}

} // namespace strovel
