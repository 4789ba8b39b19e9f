// Opening and closing the editor, and its Load, Cancel, Apply and OK buttons.

#include "configuration/config_globals.h"
#include "configuration/config_values.h"
#include "configuration/film_telecine.h"
#include "configuration/frmconfig.h"
#include "configuration/frmconfigdetail.h"
#include "configuration/frmloadconfig.h"
#include "configuration/offsets.h"
#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formsopen.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

namespace strovel {

using namespace vb;

// These lists have no slot index, so both units share them and one filter must serve both. The
// first tab's state decides it: enabled gives "Ignore = False", disabled gives "Ignore1 = False",
// the second unit's condition. FormLoad disables the tab of a unit with id 0 before it calls this,
// so the choice rests on a settled state.
void frmConfigDetail::FillSharedLists() {
    const QString filter = tabDevices.TabEnabled(0) ? "Ignore = False" : "Ignore1 = False";
    LoadCombo(gdbSystem, cmbResolution, "Video Resolutions", "Description", "Order", filter);
    LoadCombo(gdbSystem, cmbVideoMode, "Video Standards", "Description", "Order", filter);
    LoadCombo(gdbSystem, cmbInputVideoStd, "Video Standards", "Description", "Order", filter);
    LoadCombo(gdbSystem, cmbModeName, "Operating Mode", "Name", "Order", filter);
}

// Fills the lists that exist once per slot, each through the slot's own ignore column. The film
// and telecine lists belong to slot 0 alone and the down converter lists to slot 1 alone, so a new
// list has to go into the matching branch.
void frmConfigDetail::FillSlotLists(int slot) {
    const QString ignore = slot == 0 ? "Ignore = False" : "Ignore1 = False";
    auto fill = [&](controls::ComboBox& list, const char* table, const char* field, const char* sort,
                    const QString& condition) { LoadCombo(gdbSystem, list, table, field, sort, condition); };
    fill(cmbInputVideoType(slot), "Video Types", "Description", "Order", ignore);
    fill(cmbOutputVideoType(slot), "Output Video Types", "Description", "Order", ignore);
    // Slot 0 takes its output standards from the same table as the shared lists and follows the
    // same tab-dependent filter. Slot 1 has a table of its own with a different display field.
    if (slot == 0)
        fill(cmbOutputVideoStd(0), "Video Standards", "Description", "Order",
             tabDevices.TabEnabled(0) ? "Ignore = False" : "Ignore1 = False");
    else
        fill(cmbOutputVideoStd(1), "Output Video Standards", "Output Standard", "Order", ignore);
    // Both reference lists read one table and differ only in the extra flag. For slot 1 the
    // condition becomes "Ignore1 = False AND [720P Reference] = True".
    fill(cmb720pRef(slot), "Reference Sources", "Description", "Order", ignore + " AND [720P Reference] = True");
    fill(cmb24HzRef(slot), "Reference Sources", "Description", "Order", ignore + " AND [24 Hz Reference] = True");
    if (slot == 0) fill(cmbMatteAspect(0), "Matte Aspect Ratios", "Description", "Order", ignore);
    fill(cmbCharacterSize(slot), "Character Sizes", "Description", "Description", ignore);
    fill(cmbCharacterStyle(slot), "Character Styles", "Description", "Description", ignore);
    fill(cmbVirtualSlateMode(slot), "Virtual Slate Modes", "Description", "Order", ignore);
    fill(cmbSDIProgOut(slot), "SDI Program Output", "Description", "Order", ignore);
    fill(cmbCaptureMode(slot), "Capture Modes", "Capture Mode", "Order", ignore);
    if (slot == 0) {
        fill(cmbFilmGauge, "Film Gauge", "Description", "Description", ignore);
        // Telecine setups come from the user database and carry no ignore condition, so this call
        // bypasses the fill helper.
        LoadCombo(gdbUser, cmbTelecineSetup, "Telecine Setups", "Name", "Name");
        fill(cmbTelecineType, "Telecine Types", "Telecine", "Order", ignore);
        fill(cmbBiPhaseRate, "Biphase Rate", "Description", "Order", ignore);
        fill(cmbFramePulse, "Frame Handling", "Description", "Order", ignore);
    } else {
        fill(cmbDownConverterMode, "Down Converter Modes", "Description", "Order", ignore);
        fill(cmbHorizFilter, "Down Converter Filters", "Description", "Order", ignore);
        fill(cmbVertFilter, "Down Converter Filters", "Description", "Order", ignore);
    }
    fill(cmbNoVideoIn(slot), "No Video In Styles", "Description", "Order", ignore);
}

// Loads the editor in a fixed order: window state, recordset, then for each slot its link or
// stored options, its lists and its record, and last the new-project or add handling. Failures end
// the sequence through the step helper, while the clean-up after it runs in either case.
void frmConfigDetail::FormLoad() {
    const QString procedure = QStringLiteral("Form_load.");
    LogInfo(kName, "Form_Load", "Loading");
    ShowHourglass();
    gaFormOpen[kFormConfigDetail] = true;
    MainWindowControls& mdi = frmMDI();
    // The timer's state is kept before it is stopped, because FormUnload puts back this value and
    // does not simply switch the timer on.
    mbWatchdogWasOn = mdi.Timer1.Enabled();
    mdi.Timer1.SetEnabled(false);
    mbLoading = true;
    mbTellMissingSetup = true;
    miStartDevice = giCurrentDevice;
    SSTab1(1).SetTabEnabled(2, false);
    SetTag(QString());
    // For a new project, missing rows are held back from the start, so that ReleaseMissingRows can
    // settle them together once it is known whether a configuration was chosen.
    holdMissingRows_ = gbNewProject;

    // A failed step is reported and ends the loading; in development mode loading goes on.
    auto step = [&](const std::function<void()>& work) {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            ReportError("Error loading Config Detail form.", QString(), kName, procedure, e);
            return gbDevMode;
        }
    };
    // The lambda is called on the spot, so a "return false" inside it leaves only the loading
    // steps. The held messages, the gbNewProject flag and the mouse pointer below are still dealt
    // with after a failure.
    const bool loaded = [&] {
        if (!step([&] {
                const bool library = !gbProjectConfig;
                lblConfigName.SetVisible(library);
                txtConfigName.SetVisible(library);
                btnLoad.SetVisible(!library);
                if (library) {
                    chkOverride.SetVisible(false);
                    SetCaption(gbAddConfig ? "Add System Configuration" : "Edit System Configuration");
                } else {
                    SetCaption("Project Configuration - " + FileNameOfPath(gsProjectFile, true));
                }
            }))
            return false;
        if (!step([&] {
                // A project opens its whole table read-only. The library opens only the rows
                // bearing the current name, sorted by device, with the name passed as a parameter
                // so that quotes in it cannot break the query.
                mrsConfig =
                    gbProjectConfig
                        ? gdbProject.OpenRecordset("Configuration", dao::dbOpenTable, dao::dbReadOnly)
                        : gdbUser.OpenRecordset("SELECT * FROM Configurations WHERE [Name] = ? ORDER BY [Device]",
                                                dao::dbOpenDynaset, 0, {frmConfig::CurrentLibraryName()});
                // A project without any configuration is told so once, as a new one is; its Load and OK give it
                // one.
                if (gbProjectConfig && mrsConfig.Eof() && mrsConfig.Bof()) holdMissingRows_ = true;
            }))
            return false;
        const bool samePort = DevicesShareAPort();
        for (int slot = 0; slot < 2; ++slot) {
            // CheckDeviceOptions reads the current row of mrsConfig without searching for it, so
            // the slot's row has to be found first.
            const bool hasRow = FindSlotRow(int16_t(slot));
            if (!hasRow) ReportMissingRow(QString("No configuration was found for the ") + SlotUnitName(slot));
            if (!step([&] {
                    const int id = mdi.btnDevices(slot).Tag().toInt();
                    // Id 0 means there is no unit to ask over the link: the tab is disabled, and
                    // the options and hardware id are taken from the stored row. This comes before
                    // HideControls, which works from that hardware id.
                    if (id == 0) {
                        tabDevices.SetTabEnabled(slot, false);
                        GetProjectOptions(int16_t(slot));
                    } else {
                        LinkStep(slot, samePort);
                    }
                    LogDebug(kName, "Form_Load", "FillDialog");
                    // A slot without a row has no stored options to compare.
                    if (gbProjectConfig && !gbNewProject && hasRow) CheckDeviceOptions(int16_t(slot));
                    // Both slots' lists are filled before a record is loaded: loading the video
                    // standard runs rules that rebuild lists of both slots.
                    if (slot == 0) {
                        FillSharedLists();
                        FillSlotLists(0);
                        FillSlotLists(1);
                    }
                    if (rules.HideControls) rules.HideControls(slot);
                    GetConfiguration(int16_t(slot));
                    SSTab1(slot).SetTab(0);
                }))
                return false;
        }
        return step([&] {
            SSTab1(0).SetTab(6);
            SSTab1(1).SetTab(5);
            msLoadedConfigName = txtConfigName.Text();
            if (gbNewProject && gsNewProjectConfig.isEmpty()) {
                // No stored configuration fits the unit, so none was chosen: the user is told once,
                // and an editor that read no configuration has nothing to store.
                ReleaseMissingRows(true);
            } else if (gbNewProject) {
                // The chosen configuration gives the project its rows.
                ReleaseMissingRows(false);
                btnLoad.SetValue(true);
                SaveBothSlots();
                msLoadedConfigName = txtConfigName.Text();
            } else if (gbAddConfig) {
                GetConfiguration(0);
                GetConfiguration(1);
            }
        });
    }();
    // Reached after success and failure alike, so no message stays held when loading stopped
    // halfway.
    ReleaseMissingRows(true);
    // Cleared only now, because the steps above and LoadStoredConfiguration branch on it; while it
    // is set, the latter takes gsNewProjectConfig and shows no chooser.
    gbNewProject = false;
    RestoreNormalPointer();
    if (!loaded) return;
    // When the capture mode list of slot 0 lacks this entry, the event boxes at index 12 go,
    // together with their label and line, and the three Line2 lines are given a new end.
    if (FindListIndex(cmbCaptureMode(0), "ATR TimeCode Break") < 0) {
        chkStartEvent(12).SetVisible(false);
        chkEndEvent(12).SetVisible(false);
        chkStartNextEvent(12).SetVisible(false);
        lblText(67).SetVisible(false);
        Line1(8).SetVisible(false);
        for (int i = 0; i <= 2; ++i)
            Line2(i).SetY2(3300);
    }
    try {
        ApplyReadOnlyDecision();
    } catch (const std::exception& e) {
        ReportError("Error loading Config Detail form.", QString(), kName, procedure, e);
    }
}

// A timer that was off before the editor loaded stays off. An error while restoring it is
// swallowed so that the form is still marked as closed.
void frmConfigDetail::FormUnload() {
    try {
        frmMDI().Timer1.SetEnabled(mbWatchdogWasOn);
    } catch (const std::exception&) {
    }
    gaFormOpen[kFormConfigDetail] = false;
}

// Copies a library configuration into the controls. The name comes from the new project's choice
// or from the Tag of the modal chooser; an empty name changes nothing.
void frmConfigDetail::LoadStoredConfiguration() {
    QString name;
    std::unique_ptr<frmLoadConfig> chooser;
    if (gbNewProject) {
        name = gsNewProjectConfig;
    } else {
        chooser = std::make_unique<frmLoadConfig>();
        chooser->Show(controls::vbModal, this);
        name = chooser->Tag();
    }
    if (!name.isEmpty()) {
        try {
            // From here mrsConfig holds library rows, even when a project is being edited.
            // CancelEdits therefore reopens the project's table before it reads the controls back.
            mrsConfig = gdbUser.OpenRecordset("SELECT * FROM Configurations WHERE [Name] = ? ORDER BY [Device]",
                                              dao::dbOpenDynaset, 0, {name});
            // The query has already filtered by name, so this search serves to detect an empty
            // result through NoMatch.
            mrsConfig.FindFirst("[Name] = ?", {name});
            if (mrsConfig.NoMatch()) {
                MsgDialog("Configuration not found.", 48);
            } else {
                for (int16_t slot = 0; slot < 2; ++slot) {
                    // Options are compared only when the slot has a row, but GetConfiguration and
                    // LoadWindows run for both slots regardless.
                    if (FindSlotRow(slot)) CheckDeviceOptions(slot);
                    GetConfiguration(slot);
                    LoadWindows(slot);
                }
                if (!mbLoading) ReportMissingTelecineSetup(*this);
            }
        } catch (const std::exception&) {
        }
    }
    // The chooser must live until its Tag has been read, so it is unloaded here at the end.
    if (chooser && chooser->Loaded()) chooser->UnloadForm();
}

// A project's controls are read back from its stored rows before the window is hidden. A library
// edit is only marked with Tag "2" and hidden. The preview and device clean-up below follows in
// both cases, even if the user chooses to stay.
void frmConfigDetail::CancelEdits() {
    if (gbProjectConfig) {
        // The stored rows read back put the controls as they were; a row the project lacks was told when the
        // editor opened, and is not told again.
        holdMissingRows_ = true;
        try {
            mrsConfig = gdbProject.OpenRecordset("Configuration", dao::dbOpenTable, dao::dbReadOnly);
            GetConfiguration(0);
            GetConfiguration(1);
        } catch (const std::exception&) {
        }
        ReleaseMissingRows(false);
        bool stay = false;
        // Asked only when the configuration is unsent and warnings are on. Answer 6 keeps the
        // window open; with warnings off it closes without a question.
        if (!gbProjectConfigSent && gbShowWarnings)
            stay = MsgDialog("Project configuration has not been sent to the hardware.\nCapturing will NOT be enabled "
                             "until you accept or apply your configuration.\n\nReturn to Project Configuration window?",
                             52, "Warning") == 6;
        if (!stay) Hide();
    } else {
        SetTag("2");
        Hide();
    }
    for (int slot = 0; slot < 2; ++slot) {
        if (chkPreview(slot).Value() != controls::vbChecked) continue;
        try {
            // SendMessageBytes is given no slot, so the connection has to be switched to the right
            // unit first. The box is unchecked afterwards even if either call throws.
            ConnectDevice(slot);
            SendMessageBytes(2, 8, 0x25, "Select Slate Mode", 1, 0, 0, 0, 0, 0, 0, 0, 0);
        } catch (const std::exception&) {
        }
        chkPreview(slot).SetValue(controls::vbUnchecked);
    }
    try {
        // Selects the device that was current when the editor opened, since the work above may
        // have connected to another one.
        frmMDI().btnDevices(miStartDevice).SetValue(controls::vbChecked);
    } catch (const std::exception&) {
    }
}

// Validation comes before any saving, and a refusal clears mbCloseOnOK so that PressOK leaves the
// window open.
void frmConfigDetail::RunApply() {
    if (!OffsetsValid(*this)) {
        mbCloseOnOK = false;
        return;
    }
    // When this hook is set it takes over the whole job, including the name check and the save
    // below.
    if (ApplyConfiguration) {
        ApplyConfiguration(*this);
        return;
    }
    // Only an editable library entry needs a name. The text is trimmed first, so a name of three
    // blanks is refused as empty.
    if (!gbProjectConfig && !mbReadOnly) {
        const QString name = Trim(txtConfigName.Text());
        QString refusal;
        if (name.isEmpty())
            refusal = "Configuration name cannot be blank.";
        else if (IsSystemDefaultName(name))
            refusal = "Configuration name cannot begin with the words 'System Default'.";
        if (!refusal.isEmpty()) {
            MsgDialog(refusal, 48, "Data Validation Error");
            if (txtConfigName.CanFocus()) txtConfigName.SetFocus();
            mbCloseOnOK = false;
            return;
        }
    }
    // After a successful save the entry exists, so the add flag is dropped and a second Apply no
    // longer counts as adding. A failed save leaves both values alone.
    if (SaveBothSlots()) {
        msLoadedConfigName = txtConfigName.Text();
        gbAddConfig = false;
    }
}

void frmConfigDetail::PressOK() {
    // Cleared first so that a value left from an earlier press cannot close the window; it has to
    // be set again during RunApply, and Tag has to be "1" as well.
    mbCloseOnOK = false;
    RunApply();
    // A failed save keeps the window open with the edits, for another try or Cancel.
    if (mbCloseOnOK && Tag() == QLatin1String("1")) Hide();
    try {
        frmMDI().btnDevices(miStartDevice).SetValue(controls::vbChecked);
    } catch (const std::exception&) {
    }
}

} // namespace strovel

namespace strovel {

void ShowConfigurationEditor() {
    ConfigDetail().mbTellMissingSetup = true;
    ConfigDetail().Show(controls::vbModal, &frmMDI());
}

void UnloadConfigurationEditor() {
    LogInfo("Main", "CloseAllChildren", "Unload frmConfigDetail");
    try {
        ReleaseConfigDetail();
    } catch (const std::exception&) {
    }
}

// Drops the editor and loads it afresh without showing it. Unlike UnloadConfigurationEditor, it
// lets an exception reach the caller.
void ReloadConfigurationEditor() {
    ReleaseConfigDetail();
    ConfigDetail().LoadForm();
}

} // namespace strovel
