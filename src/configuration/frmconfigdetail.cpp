#include "configuration/frmconfigdetail.h"

#include "configuration/capture_map.h"
#include "configuration/config_globals.h"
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
const QStringList kGlimmercastPages{"Codes", "Outputs", "Capture", "Windows", "DownConverter", "Video"};

// The page of a per-slot control by its name, for the view's layout.
int PageOfControl(const QString& name, int slot) {
    static const QStringList video{"cmbInputVideoType", "cmbOutputVideoType", "cmbOutputVideoStd", "cmb720pRef",
                                   "cmb24HzRef",        "cmbRefOffset",       "cmbActiveLUT",      "chkPgmOutLUT",
                                   "chkMonOutLUT",      "cmbNoVideoIn",       "chkCDLAnc",         "cmbMatteAspect",
                                   "txtMatteTop",       "txtMatteBot",        "cmbPGMMatte",       "cmbMONMatte"};
    static const QStringList outputs{"cmbLTC",        "cmbVITC",       "txtVITC",      "chkShow2nd",  "chkLIneNumber",
                                     "chkEnableVITC", "txtWhiteFlag",  "chkWhiteFlag", "txtAncLine",  "chkAnc",
                                     "chkMonAnc",     "txtANCLineDel", "chkPgmAncDel", "chkMonAncDel"};
    if (video.contains(name)) return slot == 0 ? 6 : 5;
    if (name == QLatin1String("fraCapture")) return slot == 0 ? 3 : 2;
    for (const QString& prefix : outputs)
        if (name.startsWith(prefix)) return 1;
    if (name.startsWith("fraWindows") || name.startsWith("cmbCharacter") || name.startsWith("cmbVirtualSlate") ||
        name.startsWith("medSlate") || name.startsWith("cmbSDIProg") || name.startsWith("txtTextMessage") ||
        name.startsWith("lblTextMsg") || name.startsWith("chkPreview"))
        return slot == 0 ? 5 : 3;
    return 0;
}

std::unique_ptr<frmConfigDetail>& Instance() {
    static std::unique_ptr<frmConfigDetail> instance;
    return instance;
}

} // namespace

frmConfigDetail& ConfigDetail() {
    if (!Instance()) Instance() = std::make_unique<frmConfigDetail>();
    return *Instance();
}
bool ConfigDetailExists() {
    return Instance() != nullptr;
}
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
        tdgWindows(slot).AddColumn("Slate", "Slate On");
        tdgWindows(slot).AddColumn("On", "On");
        tdgWindows(slot).AddColumn("Vertical", "Top");
        tdgWindows(slot).AddColumn("Horizontal", "Left");
        tdgWindows(slot).SetAllowUpdate(false);
        tdgWindows(slot).SetRecordSelectors(false);
    }
    BuildCaptureMatrix();
    lblText(67).SetCaption("ATR TC Break");
    prgProgress.SetVisible(false);
    lblStatus.SetVisible(false);
    lblConfigName.SetVisible(false);
    txtConfigName.SetVisible(false);
    btnLoad.SetCaption("&Load");
    btnOK.SetCaption("OK");
    btnApply.SetCaption("&Apply");
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);

    // Handlers of this window's own rules; the editor's other rules set theirs on the arrays.
    chkStartEvent.On(&controls::CheckBox::Click, [this](int row) { StartRule(row); });
    chkEndEvent.On(&controls::CheckBox::Click, [this](int row) { EndRule(row); });
    for (auto* group : {&chkFilm, &chkProduction, &chkFieldProd, &chkCDL})
        group->On(&controls::CheckBox::Click, [this](int slot) { RefreshWindowList(int16_t(slot)); });
    cmbCharacterSize.On(&controls::ComboBox::Click, [this](int slot) { RefreshRasterLimits(int16_t(slot)); });
    cmbTelecineSetup.Click = [this] {
        if (!mbLoading) LoadTelecineSetup();
    };
    chkOverride.Click = [this] { LoadTelecineSetup(); };
    btnEdit.On(&controls::CommandButton::Click, [this](int slot) {
        EditWindow(slot, "Select device could not be connected. All changes will be made offline.");
    });
    tdgWindows.On(&controls::Grid::DblClick,
                  [this](int slot) { EditWindow(slot, "Device not connected. All changes will be made offline"); });
    tdgWindows.On(&controls::Grid::GotFocus, [this](int slot) {
        const int windowsPage = slot == 0 ? 5 : 3;
        if (SSTab1(slot).Tab() != windowsPage && btnApply.CanFocus()) btnApply.SetFocus();
    });
    txtConfigName.GotFocus = [this] { SelectAllText(txtConfigName); };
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

    Load = [this] { FormLoad(); };
    Unload = [this](bool&) { FormUnload(); };
    Activate = [this] { FormActivate(); };
    rules.HideControls = [this](int slot) { HideControls(int16_t(slot)); };
    InstallNumericFieldRules();
}

frmConfigDetail::~frmConfigDetail() {
    if (Loaded()) gaFormOpen[kFormConfigDetail] = false;
}

void frmConfigDetail::BuildCaptureMatrix() {
    for (int row : kCaptureRows) {
        chkStartEvent.Load(row);
        chkEndEvent.Load(row);
        chkStartNextEvent.Load(row);
    }
}

// Enabled and shown, with their labels, exactly when `on`; an enabled start delay of "0" becomes "1".
static void ShowDelayBox(controls::TextBox& box, bool on, bool isStartDelay) {
    box.SetEnabled(on);
    box.SetVisible(on);
    if (isStartDelay && on && box.Text() == QLatin1String("0")) box.SetText("1");
}

void frmConfigDetail::StartRule(int row) {
    auto checked = [this](int r) {
        return chkStartEvent.Exists(r) &&
               (chkStartEvent(r).Value() == controls::vbChecked || chkStartNextEvent(r).Value() == controls::vbChecked);
    };
    if (row == 9 || row == 10) ShowDelayBox(txtInkDelay(0), checked(9) || checked(10), true);
    if (row == 41 || row == 42 || row == 44)
        ShowDelayBox(txtInkDelay(1), checked(41) || checked(42) || checked(44), true);
}

void frmConfigDetail::EndRule(int row) {
    auto checked = [this](int r) { return chkEndEvent.Exists(r) && chkEndEvent(r).Value() == controls::vbChecked; };
    if (row == 9 || row == 10) ShowDelayBox(txtInkAdvance(0), checked(9) || checked(10), false);
    if (row == 41 || row == 42 || row == 44)
        ShowDelayBox(txtInkAdvance(1), checked(41) || checked(42) || checked(44), false);
}

int16_t frmConfigDetail::EncodeCaptureMap(int row) const {
    auto box = [](const controls::CheckBox& b) { return CaptureBox{b.Value(), b.Enabled()}; };
    return CaptureMapValue({box(chkStartEvent(row)), box(chkEndEvent(row)), box(chkStartNextEvent(row))});
}

void frmConfigDetail::DecodeCaptureMap(int row, int16_t value) {
    const CaptureRow state = CaptureRowOfValue(value);
    auto put = [](controls::CheckBox& b, const CaptureBox& s) {
        b.SetValue(s.value);
        b.SetEnabled(s.enabled);
        b.SetVisible(s.enabled || s.value != 0);
    };
    put(chkStartEvent(row), state.start);
    put(chkEndEvent(row), state.end);
    put(chkStartNextEvent(row), state.next);
    StartRule(row);
    EndRule(row);
}

void frmConfigDetail::SetDropFrameBox(int storedValue, controls::CheckBox& box) {
    box.SetEnabled(storedValue != 2);
    box.SetValue(storedValue == 1 ? controls::vbChecked : controls::vbUnchecked);
    if (box.Name().contains("Video") && giVideoFrameRate != 30) box.SetValue(controls::vbUnchecked);
    if (box.Name().contains("Audio") && giAudioTCRate != 30) box.SetValue(controls::vbUnchecked);
}

void frmConfigDetail::FillFrameRateCombo(controls::ComboBox& list, int16_t rate, bool allow24) {
    list.Clear();
    list.AddItem(QString::number(rate) + " FPS");
    if (giVideoFrameRate == 24 && allow24) {
        bool ignored = true;
        try {
            auto rs = gdbSystem.OpenRecordset("SELECT [Ignore] FROM [Misc Options] WHERE [Description] = ?",
                                              dao::dbOpenSnapshot, 0, {QStringLiteral("24 FPS Audio TC")});
            ignored = !rs.Eof() && rs["Ignore"].toBool();
        } catch (const std::exception&) {
        }
        if (!ignored) list.AddItem("24 FPS");
    }
    list.SetListIndex(0);
}

void frmConfigDetail::LoadTelecineSetup() {
    const bool override = chkOverride.Value() == controls::vbChecked;
    if (!override) {
        try {
            auto rs = gdbUser.OpenRecordset("Telecine Setups", dao::dbOpenTable, dao::dbReadOnly);
            rs.SetIndex("PrimaryKey");
            rs.Seek("=", {cmbTelecineSetup.Text()});
            if (!rs.NoMatch()) {
                auto select = [](controls::ComboBox& list, const QVariant& v) {
                    const int i = FindListIndex(list, NzString(v), 0);
                    if (i >= 0) list.SetListIndex(i);
                };
                select(cmbTelecineType, rs["Telecine Type"]);
                select(cmbBiPhaseRate, rs["Biphase Rate"]);
                select(cmbFramePulse, rs["Frame Pulse Handling"]);
                txtFilmDelay.SetText(
                    QString::number(rs["Film Delay"].isNull() ? giFilmDelayDefault : rs["Film Delay"].toInt()));
                txtVideoDelay.SetText(
                    QString::number(rs["Video Delay"].isNull() ? giVideoDelayDefault : rs["Video Delay"].toInt()));
            }
        } catch (const std::exception&) {
        }
    }
    for (controls::Control* c : std::initializer_list<controls::Control*>{
             &cmbTelecineType, &cmbBiPhaseRate, &cmbFramePulse, &txtFilmDelay, &txtVideoDelay, &lblTelecineDescription})
        c->SetEnabled(override);
}

void frmConfigDetail::IncProgress(const QString& text) {
    if (!text.isEmpty()) lblStatus.SetCaption(text);
    if (prgProgress.Value() < prgProgress.Max()) prgProgress.SetValue(prgProgress.Value() + 1);
}

void frmConfigDetail::FormActivate() {
    if (!mbActivated) {
        mbActivated = true;
        mbLoading = false;
    } else {
        miStartDevice = giCurrentDevice;
    }
    if (miStartDevice >= 0 && miStartDevice < 2 && tabDevices.TabEnabled(miStartDevice))
        tabDevices.SetTab(miStartDevice);
    for (int slot = 0; slot < 2; ++slot) {
        try {
            auto& rs = dbWindows(slot).Recordset();
            gaFieldOn[slot] = rs.IsOpen() && !rs.Eof() && !rs.Bof() && rs["Field On"].toBool();
        } catch (const std::exception&) {
        }
    }
    RefreshWindowList(0);
    RefreshWindowList(1);
}

} // namespace strovel
