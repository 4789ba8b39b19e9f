/*
 * Builds the configuration editor window and owns its single instance. The constructor lays out
 * the pages of both device slots, fills the fixed lists, creates the capture boxes, and then
 * connects handlers and installs the rule sets that other units supply. Slot numbers run through
 * everything: slot 0 and slot 1 share the same code but have different page orders, so a page
 * number means something only together with its slot. The remaining methods are helpers that put
 * stored values into controls, with the database as the source for frame rates and telecine
 * setups.
 */
#include "configuration/frmconfigdetail.h"

#include "configuration/capture_map.h"
#include "configuration/code_sources.h"
#include "configuration/config_filter.h"
#include "configuration/config_globals.h"
#include "configuration/config_lines.h"
#include "configuration/config_video.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/formsopen.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "shell/config_constants.h"
#include "shell/project_state.h"

#include <memory>

namespace strovel {

using namespace vb;

namespace {

// The design's pages: Encoder "Codes", "Outputs", "Film", "Capture", "Telecine", "Windows",
// "Video"; Glimmercast "Codes", "Outputs", "Capture", "Windows", "DownConverter", "Video".
const QStringList kEncoderPages{"Codes", "Outputs", "Film", "Capture", "Telecine", "Windows", "Video"};
// A position in these two lists is the page number used by PageOfControl and by the grid's focus
// handler, so inserting or reordering a page means changing those numbers as well.
const QStringList kGlimmercastPages{"Codes", "Outputs", "Capture", "Windows", "DownConverter", "Video"};

// The page of a control that sits directly on a slot's page set, by its name.
int PageOfControl(const QString& name, int slot) {
    // Matching is by exact control name, so renaming a control in the header without changing it
    // here moves it to another page. Example: "fraMatte" gives page 6 for slot 0 and page 5 for
    // slot 1, which is "Video" in both lists.
    static const QStringList video{"fraInputVideo", "fraOutputVideo", "fraReference",
                                   "fraLUT",        "fraNoVideoIn",   "fraMatte"};
    static const QStringList outputs{"fraLTC", "fraVITC", "fraWhiteFlag", "fraAnc", "fraAncDel", "chkCDLAnc"};
    static const QStringList film{"cmbFilmGauge",  "cmbFilmRate",       "cmbEdgeNumEncoding",
                                  "fraKKSettings", "fraFilmTCSettings", "fraKKReader"};
    static const QStringList telecine{"cmbTelecineSetup", "lblTelecineSetupDescription",
                                      "chkOverride",      "btnParameters",
                                      "btnHeadOffsets",   "fraSystemSettings"};
    static const QStringList windows{"fraWindows", "fraAttributes", "fraVirtualSlate", "fraTextMessage",
                                     "fraSDIProgOut"};
    static const QStringList downConverter{"fraDownConverter", "fraProcessing", "fraFilter"};
    if (video.contains(name)) return slot == 0 ? 6 : 5;
    if (outputs.contains(name)) return 1;
    if (name == QLatin1String("fraCapture")) return slot == 0 ? 3 : 2;
    if (windows.contains(name)) return slot == 0 ? 5 : 3;
    // No slot test is needed here because the film controls exist only on slot 0's page set; on
    // slot 1, page 2 would be "Capture".
    if (film.contains(name)) return 2;
    // Page 4 serves both groups: it is "Telecine" in slot 0's list and "DownConverter" in slot
    // 1's.
    if (telecine.contains(name) || downConverter.contains(name)) return 4;
    // Any name not listed above lands on "Codes", including a newly added frame that nobody has
    // entered in a list.
    return 0;
}

// Returns the holder itself by reference, so callers can fill it and reset it as well as look at
// it.
std::unique_ptr<frmConfigDetail>& Instance() {
    static std::unique_ptr<frmConfigDetail> instance;
    return instance;
}

} // namespace

// Merely calling this builds the whole window, so code that only wants to know whether an editor
// exists has to ask ConfigDetailExists instead.
frmConfigDetail& ConfigDetail() {
    if (!Instance()) Instance() = std::make_unique<frmConfigDetail>();
    return *Instance();
}
bool ConfigDetailExists() {
    return Instance() != nullptr;
}
// The unload comes before the reset so that the form's Unload handler runs while its controls
// still exist. References obtained earlier from ConfigDetail dangle afterwards, and the next call
// there builds a new window.
void ReleaseConfigDetail() {
    if (Instance() && Instance()->Loaded()) Instance()->UnloadForm();
    Instance().reset();
}

frmConfigDetail::frmConfigDetail() : Form(kName, controls::FormKind::Dialog) {
    SetCaption("System Configuration");
    tabDevices.SetTabs(2);
    tabDevices.SetTabCaption(0, "Encoder");
    tabDevices.SetTabCaption(1, "Glimmercast");
    for (int slot = 0; slot < 2; ++slot) {
        const QStringList& pages = slot == 0 ? kEncoderPages : kGlimmercastPages;
        // Slot n's page set goes on device tab n, which keeps tab index and slot interchangeable.
        SSTab1(slot).SetTabPage(slot);
        SSTab1(slot).SetTabs(int(pages.size()));
        for (int p = 0; p < pages.size(); ++p)
            SSTab1(slot).SetTabCaption(p, pages[p]);
        for (controls::Control* c : ChildrenOf(&SSTab1(slot)))
            c->SetTabPage(PageOfControl(c->Name(), slot));
    }
    fraShared.SetCaption("Configuration");
    lblConfigName.SetCaption("Configuration Name:");
    txtConfigName.SetMaxLength(40);
    for (int i = 1; i <= 3; ++i)
        optLines(i).SetCaption(QString::number(i));
    chkANCFallback.SetCaption("Revert to LTC when ANC not present");
    chkOverride.SetCaption("Override Telecine Setup for this project only.");
    for (int slot = 0; slot < 2; ++slot) {
        for (auto* box : {&medVideoOffset(slot), &medAudioOffset(slot)}) {
            box->SetMask("##:##:##:##");
            box->SetText("00:00:00:00");
        }
        txtVideoOffsetSign(slot).SetMaxLength(1);
        txtAudioOffsetSign(slot).SetMaxLength(1);
        txtMatteTop(slot).SetMaxLength(4);
        txtMatteBot(slot).SetMaxLength(4);
        // Adds fourteen entries, "0" to "13", in order, so the list position equals the number
        // shown.
        for (int lut = 0; lut <= 13; ++lut)
            cmbActiveLUT(slot).AddItem(QString::number(lut));
        for (const char* offset : {"A", "B", "C", "D"})
            cmbRefOffset(slot).AddItem(offset);
        for (const char* matte : {"Off", "Normal Black", "Extended Black"}) {
            cmbPGMMatte(slot).AddItem(matte);
            cmbMONMatte(slot).AddItem(matte);
        }
        fraCapture(slot).SetCaption("Event Capture Settings");
        fraWindows(slot).SetCaption("Position");
        chkFilm(slot).SetCaption("Film");
        chkProduction(slot).SetCaption("Production Data");
        chkFieldProd(slot).SetCaption("Camera/Lens");
        chkCDL(slot).SetCaption("CDL");
        btnEdit(slot).SetCaption("Edit");
        tdgWindows(slot).SetDataSource(&dbWindows(slot));
        tdgWindows(slot).AddColumn("Name", "Name");
        tdgWindows(slot).AddColumn("Slate", "Slate On").SetNumberFormat("On/Off");
        tdgWindows(slot).AddColumn("On", "On").SetNumberFormat("On/Off");
        tdgWindows(slot).AddColumn("Vertical", "Top");
        tdgWindows(slot).AddColumn("Horizontal", "Left");
        tdgWindows(slot).SetAllowUpdate(false);
        tdgWindows(slot).SetRecordSelectors(false);
    }
    // The three matrix arrays are declared without elements, so their boxes must be created before
    // the layout and the capture rules that follow.
    BuildCaptureMatrix();
    LayOutEditor();
    prgProgress.SetVisible(false);
    lblStatus.SetVisible(false);
    lblConfigName.SetVisible(false);
    txtConfigName.SetVisible(false);
    btnLoad.SetCaption("&Load");
    btnOK.SetCaption("OK");
    btnApply.SetCaption("&Apply");
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);

    // Every list of the editor offers its values to pick; none takes typed text.
    for (controls::Control* c : Controls())
        if (c->kind() == controls::Kind::ComboBox)
            static_cast<controls::ComboBox*>(c)->SetStyle(controls::vbComboDropdownList);

    // Handlers of this window's own rules; the editor's other rules set theirs on the arrays.
    for (auto* group : {&chkFilm, &chkProduction, &chkFieldProd, &chkCDL})
        group->On(&controls::CheckBox::Click, [this](int slot) { RefreshWindowList(int16_t(slot)); });
    cmbCharacterSize.On(&controls::ComboBox::Click, [this](int slot) { RefreshRasterLimits(int16_t(slot)); });
    // Runs on both changes of the tick: clearing it brings back the chosen setup's values, setting
    // it keeps the present values and unlocks them.
    chkOverride.Click = [this] { LoadTelecineSetup(); };
    btnEdit.On(&controls::CommandButton::Click, [this](int slot) {
        EditWindow(slot, "Select device could not be connected. All changes will be made offline.");
    });
    tdgWindows.On(&controls::Grid::DblClick,
                  [this](int slot) { EditWindow(slot, "Device not connected. All changes will be made offline"); });
    // If the grid gets the focus while another page of its slot is in front, the focus is passed
    // on to Apply. The numbers 5 and 3 are the "Windows" positions in the two page lists.
    tdgWindows.On(&controls::Grid::GotFocus, [this](int slot) {
        const int windowsPage = slot == 0 ? 5 : 3;
        if (SSTab1(slot).Tab() != windowsPage && btnApply.CanFocus()) btnApply.SetFocus();
    });
    txtConfigName.GotFocus = [this] { SelectAllText(txtConfigName); };
    // The name is not altered; the message is shown and the focus goes back to the box so the user
    // can correct it.
    txtConfigName.LostFocus = [this] {
        if (txtConfigName.Text().contains('\'')) {
            MsgDialog("Configuration name may not contain apostrophe characters.", 48, "Data Validation Error");
            if (txtConfigName.CanFocus()) txtConfigName.SetFocus();
        }
    };
    btnLoad.Click = [this] { LoadStoredConfiguration(); };
    btnCancel.Click = [this] { CancelEdits(); };
    btnApply.Click = [this] { RunApply(); };
    btnOK.Click = [this] { PressOK(); };
    WireTextWindows();

    // These handlers capture this, so they hold only while the form stays at its address; the
    // instance lives on the heap and is not moved.
    Load = [this] { FormLoad(); };
    Unload = [this](bool&) { FormUnload(); };
    Activate = [this] { FormActivate(); };
    rules.HideControls = [this](int slot) { HideControls(int16_t(slot)); };
    InstallNumericFieldRules();
    InstallPageRules();
    InstallCaptureRules();
    InstallVideoRules(*this);
    InstallFilterRules(*this);
    InstallLineRules(*this);
    InstallCodeRules(*this);
}

frmConfigDetail::~frmConfigDetail() {
    // Covers an instance destroyed while still loaded, so that the table of open forms does not
    // keep it marked as open.
    if (Loaded()) gaFormOpen[kFormConfigDetail] = false;
}

// Each row number becomes the index of one box in all three arrays. RowFrame picks the parent from
// it: row 13 goes to slot 0's capture frame, row 31 to slot 1's.
void frmConfigDetail::BuildCaptureMatrix() {
    for (int row : kCaptureRows) {
        chkStartEvent.Load(row);
        chkEndEvent.Load(row);
        chkStartNextEvent.Load(row);
    }
}

// A stored 1 ticks the box, and 2 both unticks and disables it; other values leave it unticked but
// enabled. The rate check comes last because it may have to clear a tick that was just set.
void frmConfigDetail::SetDropFrameBox(int storedValue, controls::CheckBox& box) {
    box.SetEnabled(storedValue != 2);
    box.SetValue(storedValue == 1 ? controls::vbChecked : controls::vbUnchecked);
    UntickDropFrameOffRate(box, giVideoFrameRate, giAudioTCRate);
}

// Rebuilds the list with the given rate first and, at most, one extra entry. Example: rate 30 with
// a video rate of 24, allow24 true and the option not ignored gives "30 FPS" and "24 FPS".
void frmConfigDetail::FillFrameRateCombo(controls::ComboBox& list, int16_t rate, bool allow24) {
    list.Clear();
    list.AddItem(QString::number(rate) + " FPS");
    if (giVideoFrameRate == 24 && allow24) {
        // Starts as true so that a failed read leaves the 24 FPS entry out. A missing option row
        // is different: it counts as not ignored, and the entry is offered.
        bool ignored = true;
        try {
            auto rs = gdbSystem.OpenRecordset("SELECT [Ignore] FROM [Misc Options] WHERE [Description] = ?",
                                              dao::dbOpenSnapshot, 0, {QStringLiteral("24 FPS Audio TC")});
            ignored = !rs.Eof() && rs["Ignore"].toBool();
        } catch (const std::exception&) {
        }
        if (!ignored) list.AddItem("24 FPS");
    }
    // The first entry is selected whatever was chosen before, so a caller that wants a stored
    // choice has to select it after this call.
    list.SetListIndex(0);
}

// Without the override, the values come from the named setup and the boxes are locked. If the
// setup is not found or the read fails, the boxes are locked all the same and keep whatever values
// had not yet been replaced.
void frmConfigDetail::LoadTelecineSetup() {
    const bool override = chkOverride.Value() == controls::vbChecked;
    if (!override) {
        try {
            // Seek works only on a table-type recordset with its index already set, hence the open
            // mode and the order of these calls.
            auto rs = gdbUser.OpenRecordset("Telecine Setups", dao::dbOpenTable, dao::dbReadOnly);
            rs.SetIndex("PrimaryKey");
            rs.Seek("=", {cmbTelecineSetup.Text()});
            if (!rs.NoMatch()) {
                auto select = [](controls::ComboBox& list, const QVariant& v) {
                    // A stored value that the list lacks leaves the current selection as it is.
                    const int i = FindListIndex(list, NzString(v), 0);
                    if (i >= 0) list.SetListIndex(i);
                };
                select(cmbTelecineType, rs["Telecine Type"]);
                select(cmbBiPhaseRate, rs["Biphase Rate"]);
                select(cmbFramePulse, rs["Frame Pulse Handling"]);
                // Only Null takes the default; a stored 0 is a real delay and is shown as 0.
                txtFilmDelay.SetText(
                    QString::number(rs["Film Delay"].isNull() ? giFilmDelayDefault : rs["Film Delay"].toInt()));
                txtVideoDelay.SetText(
                    QString::number(rs["Video Delay"].isNull() ? giVideoDelayDefault : rs["Video Delay"].toInt()));
            }
        } catch (const std::exception&) {
        }
    }
    // Runs after the lookup whatever its outcome, so the locking depends on the tick alone.
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &cmbTelecineType, &cmbBiPhaseRate, &cmbFramePulse, &txtFilmDelay, &txtVideoDelay, &lblTelecineDescription})
        c->SetEnabled(override);
}

// An empty text advances the bar and keeps the previous caption. At the maximum the bar stays put,
// so extra calls do no harm: with Max 10, a value of 10 remains 10.
void frmConfigDetail::IncProgress(const QString& text) {
    if (!text.isEmpty()) lblStatus.SetCaption(text);
    if (prgProgress.Value() < prgProgress.Max()) prgProgress.SetValue(prgProgress.Value() + 1);
}

} // namespace strovel
