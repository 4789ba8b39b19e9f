#pragma once

#include <QString>

#include "platform/controls/controls.h"

namespace strovel {

// The small progress window a conversion shows while it works: a status line over a progress bar.
// The caller shows it modeless, calls InitProgress, lets pending events run, calls IncProgress once
// per step ("" keeps the status) and ends with StopProgress, which hides and unloads it. A second
// InitProgress starts another phase.
class frmProgress : public controls::Form {
public:
    controls::Label lblStatus{*this, "lblStatus"};
    controls::ProgressBar prgProgress{*this, "prgProgress"};

    frmProgress();

    void InitProgress(int maximum, int minimum, const QString& status);
    // Advances the bar by one; past its maximum it says so and the bar stays full.
    void IncProgress(const QString& status);
    void StopProgress();
};

} // namespace strovel
