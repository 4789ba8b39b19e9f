/*
 * Runs a main-window hook if it is set, and otherwise writes an information entry to the log and
 * tells the operator that the named window is not available.
 */
#include "shell/main_window_hooks.h"

#include "foundation/logging.h"
#include "foundation/msgdialog.h"

namespace strovel {

void ShowNotAvailable(const QString& window) {
    LogInfo(QStringLiteral("frmMDI"), QStringLiteral("Menu"), window + QStringLiteral(" not available yet"));
    MsgDialog(QStringLiteral("The ") + window + QStringLiteral(" window is not available yet."), 64);
}

void RunOrSayNotAvailable(const WindowHook& hook, const QString& window) {
    if (hook)
        hook();
    else
        ShowNotAvailable(window);
}

} // namespace strovel
