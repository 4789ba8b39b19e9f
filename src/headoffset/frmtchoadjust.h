#pragma once

#include "headoffset/adjust_window.h"

namespace strovel::headoffset {

// "ARRI TC Head Offset Adjust" or "Matrix TC Head Offset Adjust": tunes the film time-code head
// offset of the kind for one row while the telecine plays, watching the error and phase. Apply and
// the arrows follow the telecine state: enabled only while the Encoder reads film time code.
class frmTCHOAdjust : public AdjustWindow {
public:
    frmTCHOAdjust(const HeadOffsetRow& row, FilmTCKind kind);

    controls::Label& lblTCError = lblError;
    controls::Label& lblTCPhase = lblPerf;

protected:
    void LoadWindow() override;
    void SendOffset(double offset) override;
    QString ClampedText(const QString& text) const override;
    bool EnabledAfter(const HeadOffsetReading& reading) const override;

private:
    FilmTCKind kind_;
};

} // namespace strovel::headoffset
