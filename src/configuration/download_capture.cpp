// The capture information of a download: every unit downloaded gets the capture device's capture
// mode, capture map and event delay and advance, whichever slot is being downloaded.

#include "capture/capture_state.h"
#include "configuration/config_download.h"
#include "configuration/download_setup.h"
#include "configuration/frmconfigdetail.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"

namespace strovel {

const std::array<CaptureMapRow, 8>& CaptureMapRows(int captureSlot) {
    // Lock entry, lock exit, telecine stop, GPI, frame grab, KeyKode break, daily roll ink in and out.
    static const std::array<CaptureMapRow, 8> encoder{
        {{1, 1}, {5, 5}, {6, 6}, {8, 8}, {13, 13}, {3, 3}, {9, 9}, {10, 10}}};
    // Lock entry, lock exit, GPI, frame grab, KeyKode break, VTR and ATR time-code breaks, tag change.
    static const std::array<CaptureMapRow, 8> glimmercast{
        {{31, 1}, {35, 5}, {38, 8}, {43, 13}, {33, 3}, {41, 11}, {42, 12}, {44, 14}}};
    return captureSlot == 0 ? encoder : glimmercast;
}

void CaptureInfoPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    int capturing = -1;
    SkipOnError([&] { capturing = IsCaptureDevice(0) ? 0 : IsCaptureDevice(1) ? 1 : -1; });
    if (capturing < 0) return;
    gbyCaptureMode = 0;
    SkipOnError(
        [] { SendBytes(2, 8, 0x26, "Preset Capture Mode", QByteArray() + '\0' + char(gbyCaptureMode) + '\0'); });
    for (const CaptureMapRow& row : CaptureMapRows(capturing))
        SkipOnError([&] {
            const auto map = static_cast<uint8_t>(f.EncodeCaptureMap(row.matrixRow));
            SendBytes(2, 8, 0x27, "Preset Capture Map", QByteArray() + char(row.stimulus) + char(map));
        });
    if (capturing == 0 && gaHardwareID[run.device] == 4096) return;
    SkipOnError([&] {
        SendBytes(1, 5, 0x67, "Preset Event Delay/Advance",
                  QByteArray() + char(BoxByte(f.txtInkDelay(capturing).Text())) +
                      char(BoxByte(f.txtInkAdvance(capturing).Text())));
    });
}

} // namespace strovel
