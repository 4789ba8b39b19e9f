/*
 * Fills the four calibration hooks with functions that each build a new window on the stack, run
 * it to its end and hand back its result text. A table window's Learn or Adjust thus waits until
 * the calibration window is done, and no window object is reused for the next call.
 */
#include "headoffset/calibration_install.h"

#include "headoffset/calibration_windows.h"
#include "headoffset/frmhoadjust.h"
#include "headoffset/frmhowizard.h"
#include "headoffset/frmtchoadjust.h"
#include "headoffset/frmtchowizard.h"

namespace strovel {

namespace {

using headoffset::FilmTCKind;
using headoffset::HeadOffsetRow;

// A fresh window, loaded (sending its set-up sequence), shown modally over the owner until it hides
// itself, then unloaded; its Tag is the result.
template <class Window, class... Args> QString RunCalibrationWindow(controls::Form& owner, Args&&... args) {
    Window window(std::forward<Args>(args)...);
    window.LoadForm();
    window.Show(controls::vbModal, &owner);
    // Copied out before the unload, so the result does not depend on what unloading does to the
    // form.
    const QString result = window.Tag();
    window.UnloadForm();
    return result;
}

} // namespace

void InstallCalibrationWindows() {
    // The kind goes unnamed: frmHOWizard takes none, and the parameter is there to fit the shared
    // hook type.
    headoffset::gKeyKodeWizard = [](controls::Form& owner, const HeadOffsetRow& row, FilmTCKind) {
        return RunCalibrationWindow<headoffset::frmHOWizard>(owner, row);
    };
    headoffset::gFilmTCWizard = [](controls::Form& owner, const HeadOffsetRow& row, FilmTCKind kind) {
        return RunCalibrationWindow<headoffset::frmTCHOWizard>(owner, row, kind);
    };
    headoffset::gKeyKodeAdjust = [](controls::Form& owner, const HeadOffsetRow& row, FilmTCKind) {
        return RunCalibrationWindow<headoffset::frmHOAdjust>(owner, row);
    };
    headoffset::gFilmTCAdjust = [](controls::Form& owner, const HeadOffsetRow& row, FilmTCKind kind) {
        return RunCalibrationWindow<headoffset::frmTCHOAdjust>(owner, row, kind);
    };
}

} // namespace strovel
