/*
 * Drives a status line and bar through one run: range, value and text are set together, each step
 * adds one, and the end fills the bar before the window is unloaded.
 */
#include "database/frmprogress.h"

#include "foundation/formposition.h"
#include "foundation/msgdialog.h"

namespace strovel {

frmProgress::frmProgress() : Form("frmProgress", controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Strovel"));
    SetWidth(3975);
    SetHeight(1125);
    lblStatus.Move(120, 60, 3735, 495);
    prgProgress.Move(120, 600, 3735, 315);
}

void frmProgress::InitProgress(int maximum, int minimum, const QString& status) {
    prgProgress.SetMin(minimum);
    prgProgress.SetMax(maximum);
    prgProgress.SetValue(minimum);
    lblStatus.SetCaption(status);
    // It shows centred on its owner, the main window (the screen before the main window is open).
    if (!Visible()) {
        // Only a hidden window is centred and shown, so another phase restarts the bar without
        // moving the window.
        CenterForm(*this);
        Show();
    }
}

void frmProgress::IncProgress(const QString& status) {
    if (!status.isEmpty()) lblStatus.SetCaption(status);
    // With a range of 0 to 3, three calls fill the bar and a fourth only brings up the message.
    if (prgProgress.Max() > prgProgress.Value())
        prgProgress.SetValue(prgProgress.Value() + 1);
    else
        MsgDialog(QStringLiteral("Exceeded Maximum Progress Value"));
}

void frmProgress::StopProgress() {
    prgProgress.SetValue(prgProgress.Max());
    Hide();
    UnloadForm();
}

} // namespace strovel
