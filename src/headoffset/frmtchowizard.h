#pragma once

#include "headoffset/wizard_window.h"

namespace strovel::headoffset {

// "ARRI TC Head Offset Learn" or "Matrix TC Head Offset Learn": learns the film time-code head offset
// of the kind for one row. Step 3 takes the reference frame's time code; arriving at Step 4 presets
// time-code register 34 with it and polls the film time-code error and phase; Learn computes the new
// offset from the shown numbers. Every change of the offset box is sent at once and restarts the poll.
class frmTCHOWizard : public WizardWindow {
public:
    frmTCHOWizard(const HeadOffsetRow& row, FilmTCKind kind);

    controls::Label& lblTCError = lblError;
    controls::Label& lblTCPhase = lblPerf;

    void Poll() override;

protected:
    void LoadWindow() override;
    PictureChoice PictureFor(int page) const override;
    void StartLearning() override;
    void BoxChanged() override;
    int LearnedOffset() const override;
    void SendOffset() override;
    bool ReferenceAccepted() const override;

private:
    FilmTCKind kind_;
    // The last code left in the box was refused and nothing has been typed since.
    bool referenceRefused_ = false;
};

} // namespace strovel::headoffset
