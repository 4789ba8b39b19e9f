#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "devicelink/broadcast_packet.h"
#include "platform/controls/controls.h"

namespace strovel {

// The "KeyKode Reader" window: settings and readings of the Encoder's KeyKode and film
// time-code readers. Each change is sent at once as a reader parameter (class 5), bracketed by
// "Select" and "Broadcasting"; the unit's KeyKode status and setup packets write back into it,
// except during the 500 ms lockout after a change.
class frmKKStatus : public controls::Form {
public:
    frmKKStatus();

    controls::TabStrip SSTab1{*this, "SSTab1"};
    // "KeyKode" tab.
    controls::TextBox txtKKIntensity{*this, "txtKKIntensity", &SSTab1};
    controls::UpDown updnKKIntensity{*this, "updnKKIntensity", &SSTab1};
    controls::ComboBox cmbKKMode{*this, "cmbKKMode", &SSTab1};
    controls::TextBox txtKKvalid{*this, "txtKKvalid", &SSTab1};
    controls::TextBox txtKKAssymetry{*this, "txtKKAssymetry", &SSTab1};
    // "TimeCode" tab.
    controls::ComboBox cmbTCType{*this, "cmbTCType", &SSTab1};
    controls::TextBox txtTCIntensity{*this, "txtTCIntensity", &SSTab1};
    controls::UpDown updnTCIntensity{*this, "updnTCIntensity", &SSTab1};
    controls::ComboBox cmbTCMode{*this, "cmbTCMode", &SSTab1};
    controls::TextBox txtTCvalid{*this, "txtTCvalid", &SSTab1};
    controls::TextBox txtTCAssymetry{*this, "txtTCAssymetry", &SSTab1};
    // "General" tab.
    controls::ComboBox cmbFilmType{*this, "cmbFilmType", &SSTab1};
    controls::ComboBox cmbFilmGauge{*this, "cmbFilmGauge", &SSTab1};
    controls::ComboBox cmbBPRate{*this, "cmbBPRate", &SSTab1};
    controls::ComboBox cmbLEDSaver{*this, "cmbLEDSaver", &SSTab1};
    // The captions of the boxes and the "%" after the readings.
    controls::ControlArray<controls::Label> lblCaption{*this, "lblCaption", {}, &SSTab1};
    // The lockout after a sent change.
    controls::Timer Timer1{*this, "Timer1"};

    // True when a control change is to be sent; the decoder clears it while it writes.
    bool bSendKKData = false;

    // A KeyKode status (208) or setup (209) packet written into the controls.
    void ShowPacket(const BroadcastPacket& packet);

    // The parameter value of an intensity box: 0 to 65535, else none.
    static std::optional<int32_t> IntensityValue(const QString& text);

private:
    void LayOutPages();
    void FormLoad();
    void FormUnload();
    // Sends one reader parameter; `name` is the message name before the parameter number.
    void SendParameter(uint8_t parameter, int32_t value, const QString& name, const QString& errorMessage);
    void SendIntensity(controls::TextBox& box, uint8_t parameter, const QString& prefix, const QString& errorMessage);
    void BindSenders();
    // True while an up-down follows its box's number (that sends nothing).
    bool syncingUpDown_ = false;
};

// The reader window, created on first use.
frmKKStatus& KeyKodeReaderWindow();
// Shows (brought to the front) or hides the reader window; hooked to the View menu item.
void ShowKeyKodeReader(bool show);

} // namespace strovel
