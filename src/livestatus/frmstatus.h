#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "devicelink/broadcast_packet.h"
#include "platform/controls/controls.h"

namespace strovel {

// The Encoder status window ("Encoder Status"): the current unit's inner state as its broadcasts
// report it, and two buttons that query the unit (versions, help messages or the Status VCG
// control window).
class frmStatus : public controls::Form {
public:
    frmStatus();

    // Caption labels: 0 "Scan Track:", 1 "Bi-phase/KK Diff:", 2 "KK Perf:", 3 "KK Jam:",
    // 4 "Config:", 5 the film time-code jam line, 6 the pulldown line, 7 the difference line.
    controls::ControlArray<controls::Label> Label1{*this, "Label1", {0, 1, 2, 3, 4, 5, 6, 7}};
    controls::Label lblConfig{*this, "lblConfig"};
    controls::Label lblScanTrack{*this, "lblScanTrack"};
    controls::Label lblBiphase{*this, "lblBiphase"};
    controls::Label lblKKPerf{*this, "lblKKPerf"};
    controls::Label lblKKJam{*this, "lblKKJam"};
    controls::Label lblPulldown{*this, "lblPulldown"};
    controls::Label lblTCDiff{*this, "lblTCDiff"};
    controls::Label lblTCJam{*this, "lblTCJam"};
    controls::CommandButton btnVersions{*this, "btnVersions"};
    controls::CommandButton btnHelp{*this, "btnHelp"};

    // Writes the fields of one time and status packet (the window must be open).
    void ShowPacket(const BroadcastPacket& packet, int16_t hardwareId);
    // Relabels the time-code lines for the configured time source (only while a link is up).
    void updTCStatus();
    // The help button's caption for a hardware ID: "Status VCG" or "Help Msg".
    static QString HelpCaption(int16_t hardwareId);
    // Caption and help-button caption for the current device.
    void ShowCurrentDevice();

private:
    void FormLoad();
    void FormUnload();
    void PlaceValues();
    void HelpClick();
    void VersionsClick();
};

// The status window, created on first use (EncoderStatusView).
frmStatus& EncoderStatusView();

// The formatted firmware-version text of a board of the current unit ("" without a reply).
QString GetPromVersion(uint8_t board);
// The same text from a version reply's bytes.
QString FormatPromVersion(const QByteArray& reply);
// The build and date fields of a formatted version text.
QString PromBuild(const QString& version);
QString PromDate(const QString& version);
// The version box's text for a model, from the version of each board byte.
QString VersionText(int16_t hardwareId, const std::function<QString(uint8_t)>& version);
// The KeyKode reader board's block of the version box.
QString ReaderVersionBlock(const QString& reader);

} // namespace strovel
