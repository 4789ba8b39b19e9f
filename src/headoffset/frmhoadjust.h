#pragma once

#include "headoffset/adjust_window.h"

namespace strovel::headoffset {

// "KeyKode Head Offset Adjust": tunes the KeyKode head offset of one row while the telecine plays,
// watching the Encoder's KeyKode/bi-phase error and perf offset.
class frmHOAdjust : public AdjustWindow {
public:
    explicit frmHOAdjust(const HeadOffsetRow& row);

    controls::Label& lblKKError = lblError;
    controls::Label& lblKKPerf = lblPerf;

protected:
    void LoadWindow() override;
    void SendOffset(double offset) override;
    QString ClampedText(const QString& text) const override;
    bool EnabledAfter(const HeadOffsetReading& reading) const override;
};

} // namespace strovel::headoffset
