#pragma once

#include "platform/controls/controls.h"

namespace strovel {

// The set-codes dialog ("Set Codes"): presets the Encoder's video and audio time codes and user bits,
// KeyKode and ink numbers from the values the time bar shows. The unit's broadcasts are stopped ("Select")
// and the link watchdog is off while it is open; closing restores both.
class frmTimeCode : public controls::Form {
public:
    frmTimeCode();

    // 0 "Video", 1 "Audio", 2 "KeyKode", 3 "Ink".
    controls::ControlArray<controls::Frame> Frame3{*this, "Frame3", {0, 1, 2, 3}};
    // The captions: 0 video time code, 1 video user bits, 2 audio time code, 3 audio user bits, 4 KeyKode, 5 ink.
    controls::ControlArray<controls::Label> lblField{*this, "lblField", {0, 1, 2, 3, 4, 5}, [this](int i) {
        static const int kFrame[] = {0, 0, 1, 1, 2, 3};
        return &Frame3(kFrame[i]);
    }};
    controls::MaskEdBox medVideo{*this, "medVideo", &Frame3(0)};
    controls::MaskEdBox medU1{*this, "medU1", &Frame3(0)};
    controls::MaskEdBox medAudio{*this, "medAudio", &Frame3(1)};
    controls::MaskEdBox medU3{*this, "medU3", &Frame3(1)};
    controls::TextBox txtKKPrefix{*this, "txtKKPrefix", &Frame3(2)};
    controls::MaskEdBox medKK{*this, "medKK", &Frame3(2)};
    controls::Frame frmKKPerf{*this, "frmKKPerf", &Frame3(2)};
    controls::ControlArray<controls::OptionButton> optKKPerf{*this, "optKKPerf", {1, 2, 3}, &frmKKPerf};
    controls::TextBox txtInkPrefix{*this, "txtInkPrefix", &Frame3(3)};
    controls::MaskEdBox medInk{*this, "medInk", &Frame3(3)};
    controls::Frame frmInkPerf{*this, "frmInkPerf", &Frame3(3)};
    controls::ControlArray<controls::OptionButton> OptInkPerf{*this, "OptInkPerf", {1, 2, 3}, &frmInkPerf};
    // The "Perf:" captions of the KeyKode (0) and ink (1) perf groups.
    controls::ControlArray<controls::Label> lblPerf{*this, "lblPerf", {0, 1}, [this](int i) {
        return i == 0 ? &frmKKPerf : &frmInkPerf;
    }};
    controls::CommandButton btnOK{*this, "btnOK"};
    controls::CommandButton btnCancel{*this, "btnCancel"};

    bool bWatchdogEnabled = false;
    bool bAudioToVideo = false;
    int16_t iKKPerf = 0;
    int16_t iInkPerf = 0;
    bool bKKPerfChanged = false;
    bool bInkPerfChanged = false;
    QString sVideoTCLoaded, sVideoUBLoaded, sAudioTCLoaded, sAudioUBLoaded;
    QString sKeyKodeLoaded, sInkLoaded, sKKPrefixLoaded, sInkPrefixLoaded;

private:
    void Layout();
    void Form_Load();
    void Form_Activate();
    void btnOK_Click();
    // The codes the operator changed, as OK finds them.
    struct Changes {
        bool video = false, audio = false, videoBits = false, audioBits = false, keyKode = false, ink = false;
    };
    void WriteTimeBar(const Changes& changed);
    void SendChanged(const Changes& changed);

    QString kkFrames_;
    QString inkFrames_;
    bool activated_ = false;
};

// Shows the set-codes dialog over the main window, a fresh window each time.
void ShowSetCodes();

} // namespace strovel
