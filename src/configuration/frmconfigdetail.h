#pragma once

// The configuration editor: one window for the open project's configuration (it stays loaded,
// hidden, as the current configuration that the rest of the program reads by control name and
// slot) and for adding or editing a named configuration of the library. Per-slot settings are
// control arrays indexed by the device slot (0 Encoder, 1 Glimmercast); the capture boxes by
// stimulus row.

#include <QString>
#include <array>
#include <functional>
#include <map>

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/dao/dao.h"

namespace strovel {

// The rules that tie the editor's controls together and that loading calls at set points. They
// belong to the editor's rules; until those are installed each is skipped.
struct ConfigEditorRules {
    std::function<void()> SelectOperatingMode;
    std::function<void(int option, int slot)> ChangeLines;
    std::function<void(int slot)> SelectVideoTimeSource;
    std::function<void(int slot)> SelectVideoUBSource;
    std::function<void(int slot)> SelectAudioTimeSource;
    std::function<void(int slot)> SelectAudioUBSource;
    std::function<void(int slot)> SetVitcLineDefaults;
    std::function<void(int slot)> HideControls;
};

// Whether the logged-in user may only view the configuration the editor opens, and the box that
// tells a project's non-owner why ("" for none).
struct ReadOnlyDecision {
    bool readOnly = false;
    QString message;
};
ReadOnlyDecision DecideReadOnly(bool projectMode, int16_t permission, const QString& userId, const QString& owner,
                                const QString& projectFile);

class frmConfigDetail;
// Opens the character-window editor on the current row of the slot's window list.
void ShowWindowEditor(frmConfigDetail& editor, int slot);

// Makes a slot's unit the link partner (its id is the tag of the slot's device button); false when
// it does not answer or the link cannot be opened.
bool ConnectDevice(int slot);
// The two units share one serial port: the numbers at the end of the device buttons' tool tips agree.
bool DevicesShareAPort();

class frmConfigDetail : public controls::Form {
    using CB = controls::ComboBox;
    using CK = controls::CheckBox;
    using TB = controls::TextBox;
    template <class T> using A = controls::ControlArray<T>;

public:
    frmConfigDetail();
    ~frmConfigDetail() override;

    static constexpr char kName[] = "frmConfigDetail";

    // Pages of the device tabs.
    controls::TabStrip tabDevices{*this, "tabDevices"};
    A<controls::TabStrip> SSTab1{*this, "SSTab1", {0, 1}, [this](int) { return &tabDevices; }};
    controls::Frame fraShared{*this, "fraShared"};
    // Frames of the pages (arrays by slot, single frames on their slot's page set).
    A<controls::Frame> fraInputVideo{*this, "fraInputVideo", {0, 1}, Page()};
    A<controls::Frame> fraOutputVideo{*this, "fraOutputVideo", {0, 1}, Page()};
    A<controls::Frame> fraVideoTC{*this, "fraVideoTC", {0, 1}, Page()};
    A<controls::Frame> fraAudioTC{*this, "fraAudioTC", {0, 1}, Page()};
    A<controls::Frame> fraTagSource{*this, "fraTagSource", {1}, Page()};
    A<controls::Frame> fraAncReader{*this, "fraAncReader", {0}, Page()};
    A<controls::Frame> fraLTC{*this, "fraLTC", {0, 1}, Page()};
    A<controls::Frame> fraWhiteFlag{*this, "fraWhiteFlag", {0, 1}, Page()};
    A<controls::Frame> fraAttributes{*this, "fraAttributes", {0, 1}, Page()};
    A<controls::Frame> fraVirtualSlate{*this, "fraVirtualSlate", {0, 1}, Page()};
    A<controls::Frame> fraTextMessage{*this, "fraTextMessage", {0, 1}, Page()};
    controls::Frame fraKKSettings{*this, "fraKKSettings", &SSTab1(0)};
    controls::Frame fraSystemSettings{*this, "fraSystemSettings", &SSTab1(0)};
    controls::Frame fraDownConverter{*this, "fraDownConverter", &SSTab1(1)};

    // Name and the settings both slots share.
    controls::Label lblConfigName{*this, "lblConfigName", &fraShared};
    TB txtConfigName{*this, "txtConfigName", &fraShared};
    CB cmbResolution{*this, "cmbResolution", &fraShared};
    CB cmbVideoMode{*this, "cmbVideoMode", &fraInputVideo(0)};
    CB cmbInputVideoStd{*this, "cmbInputVideoStd", &fraInputVideo(1)};
    CB cmbModeName{*this, "cmbModeName", &fraShared};
    controls::Label lblModeDesc{*this, "lblModeDesc", &fraShared};
    controls::Frame fraVITCMode{*this, "fraVITCMode", &fraShared};
    A<controls::OptionButton> optLines{*this, "optLines", {1, 2, 3}, &fraVITCMode};
    CK chkANCFallback{*this, "chkANCFallback", &SSTab1(1)};
    // The Glimmercast's DownConverter page.
    CB cmbDownConverterMode{*this, "cmbDownConverterMode", &fraDownConverter};
    controls::Frame fraProcessing{*this, "fraProcessing", &SSTab1(1)};
    CB cmbProcessingMode{*this, "cmbProcessingMode", &fraProcessing};
    controls::Frame fraFilter{*this, "fraFilter", &SSTab1(1)};
    CB cmbHorizFilter{*this, "cmbHorizFilter", &fraFilter};
    CB cmbVertFilter{*this, "cmbVertFilter", &fraFilter};
    controls::Label lblFilterFile{*this, "lblFilterFile", &fraFilter};
    TB txtFilterFile{*this, "txtFilterFile", &fraFilter};
    controls::CommandButton btnBrowseTarget{*this, "btnBrowseTarget", &fraFilter};
    CB cmbFilmGauge{*this, "cmbFilmGauge", &SSTab1(0)};
    CB cmbFilmRate{*this, "cmbFilmRate", &SSTab1(0)};
    CB cmbEdgeNumEncoding{*this, "cmbEdgeNumEncoding", &SSTab1(0)};
    TB txtPlayWindow{*this, "txtPlayWindow", &fraKKSettings};
    TB txtShuttleWindow{*this, "txtShuttleWindow", &fraKKSettings};
    TB txtDropoutDelay{*this, "txtDropoutDelay", &fraKKSettings};
    TB txtTCPlayWindow{*this, "txtTCPlayWindow", &fraFilmTCSettings};
    TB txtTCShuttleWindow{*this, "txtTCShuttleWindow", &fraFilmTCSettings};
    CB cmbFilmTC{*this, "cmbFilmTC", &fraFilmTCSettings};
    CB cmbTelecineSetup{*this, "cmbTelecineSetup", &SSTab1(0)};
    CK chkOverride{*this, "chkOverride", &SSTab1(0)};
    CB cmbTelecineType{*this, "cmbTelecineType", &fraSystemSettings};
    CB cmbBiPhaseRate{*this, "cmbBiPhaseRate", &fraSystemSettings};
    CB cmbFramePulse{*this, "cmbFramePulse", &fraSystemSettings};
    TB txtFilmDelay{*this, "txtFilmDelay", &fraSystemSettings};
    TB txtVideoDelay{*this, "txtVideoDelay", &fraSystemSettings};
    controls::Label lblTelecineDescription{*this, "lblTelecineDescription", &fraSystemSettings};
    controls::CommandButton btnHeadOffsets{*this, "btnHeadOffsets", &SSTab1(0)};
    controls::CommandButton btnParameters{*this, "btnParameters", &SSTab1(0)};
    controls::Label lblTelecineSetupDescription{*this, "lblTelecineSetupDescription", &SSTab1(0)};
    controls::Frame fraFilmTCSettings{*this, "fraFilmTCSettings", &SSTab1(0)};
    controls::Frame fraKKReader{*this, "fraKKReader", &SSTab1(0)};
    controls::Label lblHeadOffset{*this, "lblHeadOffset", &fraKKSettings};
    controls::Label lblTCHeadOffset{*this, "lblTCHeadOffset", &fraFilmTCSettings};

    // Per-slot settings.
    A<CB> cmbInputVideoType{*this, "cmbInputVideoType", {0, 1}, Frame(fraInputVideo)};
    A<CB> cmbOutputVideoType{*this, "cmbOutputVideoType", {0, 1}, Frame(fraOutputVideo)};
    A<CB> cmbOutputVideoStd{*this, "cmbOutputVideoStd", {0, 1}, Frame(fraOutputVideo)};
    A<controls::Frame> fraReference{*this, "fraReference", {0, 1}, Page()};
    A<CB> cmb720pRef{*this, "cmb720pRef", {0, 1}, Frame(fraReference)};
    A<CB> cmb24HzRef{*this, "cmb24HzRef", {0, 1}, Frame(fraReference)};
    A<CB> cmbRefOffset{*this, "cmbRefOffset", {0, 1}, Frame(fraReference)};
    A<controls::Frame> fraLUT{*this, "fraLUT", {0, 1}, Page()};
    A<CB> cmbActiveLUT{*this, "cmbActiveLUT", {0, 1}, Frame(fraLUT)};
    A<CK> chkPgmOutLUT{*this, "chkPgmOutLUT", {0, 1}, Frame(fraLUT)};
    A<CK> chkMonOutLUT{*this, "chkMonOutLUT", {0, 1}, Frame(fraLUT)};
    A<controls::Frame> fraNoVideoIn{*this, "fraNoVideoIn", {0, 1}, Page()};
    A<CB> cmbNoVideoIn{*this, "cmbNoVideoIn", {0, 1}, Frame(fraNoVideoIn)};
    A<CK> chkCDLAnc{*this, "chkCDLAnc", {0}, Page()};
    A<controls::Frame> fraMatte{*this, "fraMatte", {0, 1}, Page()};
    A<CB> cmbMatteAspect{*this, "cmbMatteAspect", {0, 1}, Frame(fraMatte)};
    A<TB> txtMatteTop{*this, "txtMatteTop", {0, 1}, Frame(fraMatte)};
    A<TB> txtMatteBot{*this, "txtMatteBot", {0, 1}, Frame(fraMatte)};
    A<CB> cmbPGMMatte{*this, "cmbPGMMatte", {0, 1}, Frame(fraMatte)};
    A<CB> cmbMONMatte{*this, "cmbMONMatte", {0, 1}, Frame(fraMatte)};
    A<CB> cmbVideoTime{*this, "cmbVideoTime", {0, 1}, Frame(fraVideoTC)};
    A<CB> cmbVideoUB{*this, "cmbVideoUB", {0, 1}, Frame(fraVideoTC)};
    A<CB> cmbAudioTime{*this, "cmbAudioTime", {0, 1}, Frame(fraAudioTC)};
    A<CB> cmbAudioUB{*this, "cmbAudioUB", {0, 1}, Frame(fraAudioTC)};
    A<CB> cmbVidTCRate{*this, "cmbVidTCRate", {0, 1}, Frame(fraVideoTC)};
    A<CB> cmbAudTCRate{*this, "cmbAudTCRate", {0, 1}, Frame(fraAudioTC)};
    A<controls::Frame> fraFilm{*this, "fraFilm", {0, 1}, Page()};
    A<CB> cmbKeyKode{*this, "cmbKeyKode", {0, 1}, Frame(fraFilm)};
    A<CB> cmbInk{*this, "cmbInk", {0}, Frame(fraFilm)};
    A<CB> cmbTagSource{*this, "cmbTagSource", {1}, Frame(fraTagSource)};
    A<CB> cmbANCRdrSource{*this, "cmbANCRdrSource", {0}, Frame(fraAncReader)};
    A<CK> chkVideo_TimeDF{*this, "chkVideo_TimeDF", {0, 1}, Frame(fraVideoTC)};
    A<CK> chkVideo_UserBitsDF{*this, "chkVideo_UserBitsDF", {0, 1}, Frame(fraVideoTC)};
    A<CK> chkAudio_TimeDF{*this, "chkAudio_TimeDF", {0, 1}, Frame(fraAudioTC)};
    A<CK> chkAudio_UserBitsDF{*this, "chkAudio_UserBitsDF", {0, 1}, Frame(fraAudioTC)};
    A<controls::Label> lblVideoOffset{*this, "lblVideoOffset", {0, 1}, Frame(fraVideoTC)};
    A<controls::MaskEdBox> medVideoOffset{*this, "medVideoOffset", {0, 1}, Frame(fraVideoTC)};
    A<TB> txtVideoOffsetSign{*this, "txtVideoOffsetSign", {0, 1}, Frame(fraVideoTC)};
    A<controls::UpDown> updnVideoOffset{*this, "updnVideoOffset", {0, 1}, Frame(fraVideoTC)};
    A<controls::Label> lblAudioOffset{*this, "lblAudioOffset", {0, 1}, Frame(fraAudioTC)};
    A<controls::MaskEdBox> medAudioOffset{*this, "medAudioOffset", {0, 1}, Frame(fraAudioTC)};
    A<TB> txtAudioOffsetSign{*this, "txtAudioOffsetSign", {0, 1}, Frame(fraAudioTC)};
    A<controls::UpDown> updnAudioOffset{*this, "updnAudioOffset", {0, 1}, Frame(fraAudioTC)};
    A<controls::Label> lblAudioLTC{*this, "lblAudioLTC", {0}, Frame(fraLTC)};
    A<controls::Frame> fraVITC{*this, "fraVITC", {0, 1}, Page()};
    A<controls::Label> lblVITC1{*this, "lblVITC1", {0, 1}, Frame(fraVITC)};
    A<controls::Label> lblVITC2{*this, "lblVITC2", {0, 1}, Frame(fraVITC)};
    A<controls::Label> lblVITC3{*this, "lblVITC3", {0, 1}, Frame(fraVITC)};
    A<CB> cmbLTCTime{*this, "cmbLTCTime", {0, 1}, Frame(fraLTC)};
    A<CB> cmbLTCUserBits{*this, "cmbLTCUserBits", {0, 1}, Frame(fraLTC)};
    A<CB> cmbLTC2Time{*this, "cmbLTC2Time", {0}, Frame(fraLTC)};
    A<CB> cmbLTC2UserBits{*this, "cmbLTC2UserBits", {0}, Frame(fraLTC)};
    A<CB> cmbVITC1Time{*this, "cmbVITC1Time", {0, 1}, Frame(fraVITC)};
    A<CB> cmbVITC1UserBits{*this, "cmbVITC1UserBits", {0, 1}, Frame(fraVITC)};
    A<CB> cmbVITC2Time{*this, "cmbVITC2Time", {0, 1}, Frame(fraVITC)};
    A<CB> cmbVITC3Time{*this, "cmbVITC3Time", {0, 1}, Frame(fraVITC)};
    A<CB> cmbVITC3UserBits{*this, "cmbVITC3UserBits", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC1_LineNum1{*this, "txtVITC1_LineNum1", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC1_LineNum2{*this, "txtVITC1_LineNum2", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC2_LineNum1{*this, "txtVITC2_LineNum1", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC2_LineNum2{*this, "txtVITC2_LineNum2", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC3_LineNum1{*this, "txtVITC3_LineNum1", {0, 1}, Frame(fraVITC)};
    A<TB> txtVITC3_LineNum2{*this, "txtVITC3_LineNum2", {0, 1}, Frame(fraVITC)};
    A<CK> chkShow2ndLineNumber{*this, "chkShow2ndLineNumber", {0, 1}, Frame(fraVITC)};
    A<CK> chkLIneNumberSync{*this, "chkLIneNumberSync", {0, 1}, Frame(fraVITC)};
    A<CK> chkEnableVITC{*this, "chkEnableVITC", {0, 1}, Frame(fraVITC)};
    A<TB> txtWhiteFlagLine1{*this, "txtWhiteFlagLine1", {0, 1}, Frame(fraWhiteFlag)};
    A<CK> chkWhiteFlag{*this, "chkWhiteFlag", {0, 1}, Frame(fraWhiteFlag)};
    A<controls::Frame> fraAnc{*this, "fraAnc", {0, 1}, Page()};
    A<TB> txtAncLine{*this, "txtAncLine", {0, 1}, Frame(fraAnc)};
    A<CK> chkAnc{*this, "chkAnc", {0, 1}, Frame(fraAnc)};
    A<CK> chkMonAncEnc{*this, "chkMonAncEnc", {0, 1}, Frame(fraAnc)};
    A<controls::Frame> fraAncDel{*this, "fraAncDel", {0, 1}, Page()};
    A<TB> txtANCLineDel{*this, "txtANCLineDel", {0, 1}, Frame(fraAncDel)};
    A<CK> chkPgmAncDel{*this, "chkPgmAncDel", {0, 1}, Frame(fraAncDel)};
    A<CK> chkMonAncDel{*this, "chkMonAncDel", {0, 1}, Frame(fraAncDel)};

    // Capture: the frame holds the capture settings of its slot; the matrix boxes are indexed by
    // stimulus row (Encoder 1-13, Glimmercast 31-44).
    A<controls::Frame> fraCapture{*this, "fraCapture", {0, 1}, Page()};
    A<CB> cmbCaptureMode{*this, "cmbCaptureMode", {0, 1}, Frame(fraCapture)};
    A<CK> chkCaptureKK{*this, "chkCaptureKK", {0, 1}, Frame(fraCapture)};
    A<CK> chkCaptureAudio{*this, "chkCaptureAudio", {0, 1}, Frame(fraCapture)};
    A<CK> chkCaptureInk{*this, "chkCaptureInk", {0, 1}, Frame(fraCapture)};
    A<CK> chkCaptureComments{*this, "chkCaptureComments", {0, 1}, Frame(fraCapture)};
    A<CK> chkClearComments{*this, "chkClearComments", {0, 1}, Frame(fraCapture)};
    A<CK> chkCaptureCamera{*this, "chkCaptureCamera", {0, 1}, Frame(fraCapture)};
    A<CK> chkAutoIncTake{*this, "chkAutoIncTake", {0, 1}, Frame(fraCapture)};
    A<controls::Label> lblInkDelay{*this, "lblInkDelay", {0, 1}, Frame(fraCapture)};
    A<TB> txtInkDelay{*this, "txtInkDelay", {0, 1}, Frame(fraCapture)};
    A<controls::Label> lblInkDelayUnits{*this, "lblInkDelayUnits", {0, 1}, Frame(fraCapture)};
    A<controls::Label> lblInkAdvance{*this, "lblInkAdvance", {0, 1}, Frame(fraCapture)};
    A<TB> txtInkAdvance{*this, "txtInkAdvance", {0, 1}, Frame(fraCapture)};
    A<controls::Label> lblInkAdvanceUnits{*this, "lblInkAdvanceUnits", {0, 1}, Frame(fraCapture)};
    A<TB> txtMinEventSize{*this, "txtMinEventSize", {0, 1}, Frame(fraCapture)};
    A<CK> chkStartEvent{*this, "chkStartEvent", {}, RowFrame()};
    A<CK> chkEndEvent{*this, "chkEndEvent", {}, RowFrame()};
    A<CK> chkStartNextEvent{*this, "chkStartNextEvent", {}, RowFrame()};
    // Captions of the editor's boxes and of the capture matrix (lblText(67) is the Encoder's "ATR TC
    // Break"), and the matrix's grid lines: Line1(0-8) under the Encoder's rows, Line1(9-16) under the
    // Glimmercast's, Line2(0-2) and Line2(3-5) between the columns.
    A<controls::Label> lblText{*this, "lblText", {}, [this](int i) { return captionHome_[i]; }};
    A<controls::Line> Line1{
        *this, "Line1", {}, [this](int i) -> controls::Control* { return &fraCapture(i <= 8 ? 0 : 1); }};
    A<controls::Line> Line2{
        *this, "Line2", {}, [this](int i) -> controls::Control* { return &fraCapture(i <= 2 ? 0 : 1); }};

    // Characters and windows.
    A<controls::Frame> fraWindows{*this, "fraWindows", {0, 1}, Page()};
    A<CB> cmbCharacterSize{*this, "cmbCharacterSize", {0, 1}, Frame(fraAttributes)};
    A<CB> cmbCharacterStyle{*this, "cmbCharacterStyle", {0, 1}, Frame(fraAttributes)};
    A<CB> cmbVirtualSlateMode{*this, "cmbVirtualSlateMode", {0, 1}, Frame(fraVirtualSlate)};
    A<controls::MaskEdBox> medSlateLength{*this, "medSlateLength", {0, 1}, Frame(fraVirtualSlate)};
    A<controls::Frame> fraSDIProgOut{*this, "fraSDIProgOut", {0, 1}, Page()};
    A<CB> cmbSDIProgOut{*this, "cmbSDIProgOut", {0, 1}, Frame(fraSDIProgOut)};
    A<CK> chkFilm{*this, "chkFilm", {0, 1}, Frame(fraWindows)};
    A<CK> chkProduction{*this, "chkProduction", {0, 1}, Frame(fraWindows)};
    A<CK> chkFieldProd{*this, "chkFieldProd", {0, 1}, Frame(fraWindows)};
    A<CK> chkCDL{*this, "chkCDL", {0, 1}, Frame(fraWindows)};
    A<TB> txtTextMessage{*this, "txtTextMessage", {0, 1}, Frame(fraTextMessage)};
    A<TB> txtTextMessage2{*this, "txtTextMessage2", {0, 1}, Frame(fraTextMessage)};
    A<TB> txtTextMessage3{*this, "txtTextMessage3", {0, 1}, Frame(fraTextMessage)};
    A<controls::Label> lblTextMsg1{*this, "lblTextMsg1", {0, 1}, Frame(fraTextMessage)};
    A<controls::Label> lblTextMsg2{*this, "lblTextMsg2", {0, 1}, Frame(fraTextMessage)};
    A<controls::Label> lblTextMsg3{*this, "lblTextMsg3", {0, 1}, Frame(fraTextMessage)};
    A<CK> chkPreview{*this, "chkPreview", {0, 1}, Frame(fraVirtualSlate)};
    A<controls::Data> dbWindows{*this, "dbWindows", {0, 1}, Frame(fraWindows)};
    A<controls::Grid> tdgWindows{*this, "tdgWindows", {0, 1}, Frame(fraWindows)};
    A<controls::CommandButton> btnEdit{*this, "btnEdit", {0, 1}, Frame(fraWindows)};

    // Buttons and progress.
    controls::CommandButton btnLoad{*this, "btnLoad"};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnApply{*this, "btnApply"};
    controls::CommandButton btnCancel{*this, "btnCancel"};
    controls::ProgressBar prgProgress{*this, "prgProgress"};
    controls::Label lblStatus{*this, "lblStatus"};

    // State of the window while it is loaded.
    bool mbLoading = false;
    int16_t miStartDevice = 0;
    bool mbCloseOnOK = false;
    bool mbWatchdogWasOn = false;
    QString msLoadedConfigName;
    // The telecine setup the loaded record names while the setup list lacks it; the configuration keeps
    // naming it, and no setup is sent, until the operator chooses one.
    QString msMissingTelecineSetup;
    // Set as the window is loaded or shown again: its activation then tells the missing setup.
    bool mbTellMissingSetup = false;
    bool TelecineSetupChosen() const { return cmbTelecineSetup.ListIndex() >= 0; }
    // The setup the configuration names: the one chosen, else the missing one.
    QString TelecineSetupName() const {
        return TelecineSetupChosen() ? cmbTelecineSetup.Text() : msMissingTelecineSetup;
    }
    dao::Recordset mrsConfig;
    // The window shows a configuration the user may not change: saves write nothing.
    bool mbReadOnly = false;
    // Per slot: the staging of the slot's windows failed, so its staged rows are not the
    // configuration's; a save then keeps the slot's stored windows.
    std::array<bool, 2> mbUnstaged{};
    // The first VITC line of the first code when its box last took the focus (both slots share it).
    int16_t iLineNum1AtFocus = 0;

    ConfigEditorRules rules;

    // Saves a slot's record and windows in one transaction; true when committed (or, read-only,
    // when nothing had to be written). The tag becomes "1" or "2".
    bool PutConfiguration(int16_t device);
    // Saves slot 0 and then slot 1; a failed slot keeps the tag at "2". True when both committed.
    bool SaveBothSlots();
    // Fills the controls from the slot's row of mrsConfig and stages the slot's windows.
    void GetConfiguration(int16_t device);

    // Windows page.
    void LoadWindows(int16_t device);
    void RefreshWindowList(int16_t device);
    void RefreshRasterLimits(int16_t device);

    // Device options kept in the record.
    void GetProjectOptions(int16_t device);
    void CheckDeviceOptions(int16_t device);

    // Shows and hides the slot's pages, frames and boxes by its unit model.
    void HideControls(int16_t slot);
    // The Encoder's start delay or end advance raised to whole 3-perf cycles under a 3-perf gauge.
    void RoundDelayToGauge(controls::TextBox& box);

    // Page change: the page's first control takes the focus and the page's help topic is set.
    void PageChosen(int slot);
    // The capture mode's preset of every stimulus row of the slot.
    void CaptureModeChosen(int slot);

    // Rules that loading relies on.
    static void SetDropFrameBox(int storedValue, controls::CheckBox& box);
    void FillFrameRateCombo(controls::ComboBox& list, int16_t rate, bool allow24);
    void LoadTelecineSetup();
    int16_t EncodeCaptureMap(int row) const;
    void DecodeCaptureMap(int row, int16_t value);
    void IncProgress(const QString& text);

    // Read-only locking (the last step of loading).
    void SecureForm();
    void ApplyReadOnlyDecision();
    // The Load and Cancel buttons' work.
    void LoadStoredConfiguration();
    void CancelEdits();

    // Apply and OK: the configuration download installs its ApplyConfiguration; until then Apply
    // saves both slots (refusing the names a library configuration may not take).
    static inline std::function<void(frmConfigDetail&)> ApplyConfiguration;
    void RunApply();
    void PressOK();

    // The window editor of the selected character window.
    static inline std::function<void(frmConfigDetail&, int slot)> ShowWindowDetail = ShowWindowEditor;
    // The three text-window boxes and the slate preview of the Windows page.
    void SendTextMessage(int box, int16_t device);
    void PreviewSlate(int16_t device);

private:
    // Containers of the per-slot arrays: the slot's page set.
    std::function<controls::Control*(int)> Page() {
        return [this](int slot) -> controls::Control* { return &SSTab1(slot); };
    }
    template <class T> std::function<controls::Control*(int)> Frame(A<T>& frame) {
        return [&frame](int slot) -> controls::Control* { return &frame(slot); };
    }
    std::function<controls::Control*(int)> RowFrame() {
        return [this](int row) -> controls::Control* { return &fraCapture(row >= 30 ? 1 : 0); };
    }
    void FormLoad();
    void FormUnload();
    void FormActivate();
    void BuildCaptureMatrix();
    void StartRule(int row);
    void EndRule(int row);
    void StageWindows(int16_t device);
    void SaveWindows(int16_t device);
    void EditWindow(int slot, const QString& offlineMessage);
    bool FindSlotRow(int16_t device);
    // A slot without its row in mrsConfig. A new project's file holds no rows until loading stores
    // the configuration chosen for it, so while it loads the reports are held and count as one.
    void ReportMissingRow(const QString& text);
    // Ends the holding: one report for all held ones when `show`, else they are dropped.
    void ReleaseMissingRows(bool show);
    // The link step of loading for a slot with a unit: connects and senses it; false when the unit
    // could not be reached (its options then come from the record).
    bool LinkStep(int slot, bool samePort);
    void FillSharedLists();
    void FillSlotLists(int slot);
    void InstallNumericFieldRules();
    void InstallPageRules();
    void InstallCaptureRules();
    void WireTextWindows();
    // The editor's captions, the places of the capture page and the rows of the other pages.
    void LayOutEditor();
    controls::Label& AddCaption(int index, controls::Control& home, const QString& caption,
                                controls::Control* captioned);
    std::map<int, controls::Control*> captionHome_;
    bool holdMissingRows_ = false;
    int heldMissingRows_ = 0;
};

struct RecordField;
// The value a field of the record takes from the editor's controls for a slot.
QVariant RecordFieldValue(frmConfigDetail& form, const RecordField& field, int slot);

// The one editor instance (created on first use, released with ReleaseConfigDetail).
frmConfigDetail& ConfigDetail();
bool ConfigDetailExists();
void ReleaseConfigDetail();

} // namespace strovel

namespace strovel {

// What the shell reaches the editor through: the project configuration's modal show over the
// main window (loading the editor first when it is not loaded), its unloading when the
// project's windows close, and the options window's reload.
void ShowConfigurationEditor();
void UnloadConfigurationEditor();
void ReloadConfigurationEditor();

} // namespace strovel
