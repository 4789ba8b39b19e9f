#pragma once

#include <cstdint>

#include "headoffset/wizard_window.h"

namespace strovel::headoffset {

// "KeyKode Head Offset Learning": learns the KeyKode head offset of one row. Step 3 takes the
// reference frame's number and perf; arriving at Step 4 presets the Encoder's KeyKode counter from
// it, looks up the target perf offset and polls the KeyKode/bi-phase error and perf offset; Learn
// computes the new offset from them. Every change of the offset box is sent at once.
class frmHOWizard : public WizardWindow {
public:
    explicit frmHOWizard(const HeadOffsetRow& row);

    controls::ComboBox cmbPerf{*this, "cmbPerf", &tabWizard};
    controls::Label lblTargetPerf{*this, "lblTargetPerf", &Frame1};
    controls::Label& lblKKError = lblError;
    controls::Label& lblKKPerf = lblPerf;

    // The raw error byte of the last reading (126: no reading).
    int16_t miKKError = 126;
    int16_t miPerfsPerFrame = 0;
    int16_t miPerfsPerKey = 0;

    void Poll() override;

protected:
    void LoadWindow() override;
    PictureChoice PictureFor(int page) const override;
    void ShowFilmPictures(bool show) override;
    void StartLearning() override;
    void BoxChanged() override;
    int LearnedOffset() const override;
    void SendOffset() override;
    std::optional<QString> BoxRefusal() const override;
    bool ReferenceAccepted() const override;

private:
    // The last leaving of the reference box was refused (and its text corrected).
    bool referenceRefused_ = false;
};

} // namespace strovel::headoffset
