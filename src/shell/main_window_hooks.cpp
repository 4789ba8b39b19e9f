#include "shell/main_window_hooks.h"

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "database/versions.h"
#include "foundation/dblookup.h"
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

bool UpdateUserDatabase() {
    if (gUpdateUserDatabase) return gUpdateUserDatabase();
    const QString version =
        NormalizeVersion(FirstRecordString(gdbUser, QStringLiteral("General"), QStringLiteral("Database Version")));
    if (IsOlderVersion(version, kUserDBVersion)) {
        LogWarning(QStringLiteral("modConvert"), QStringLiteral("Update_TSANUSER"),
                   QStringLiteral("User database version ") + version + QStringLiteral(" needs converting"));
        return false;
    }
    CheckWindows(gdbUser, false);
    return true;
}

} // namespace strovel
