/*
 * Decides whether a default login is honoured. One function inspects the INI file's permissions
 * and owner; the other works purely on its arguments, so it needs no file or database.
 */
#include "users/default_login.h"

#include "users/user_id.h"

#include <QFileInfo>
#include <unistd.h>

namespace strovel {

bool IniWritableByOthers(const QString& iniPath) {
    const QFileInfo info(iniPath);
    // A missing file counts as writable by others.
    if (!info.exists()) return true;
    if (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)) return true;
    const uint owner = info.ownerId();
    // The owner matters even when the mode bits are strict, since an owner can change them; only
    // the effective user and root are accepted.
    return owner != static_cast<uint>(::geteuid()) && owner != 0;
}

DefaultLoginDecision DecideDefaultLogin(const QString& defaultUserSetting, bool iniWritableByOthers,
                                        const QString& lastUserId, bool userExists) {
    DefaultLoginDecision decision;
    // The match is exact: "true" also returns here, without a warning.
    if (defaultUserSetting != QLatin1String("True")) return decision;
    if (iniWritableByOthers)
        decision.warning = QStringLiteral("Default login ignored: the program INI is writable by other users");
    else if (!IsValidUserID(lastUserId))
        decision.warning = QStringLiteral("Default login ignored: \"%1\" is not a valid user ID").arg(lastUserId);
    else if (!userExists)
        decision.warning = QStringLiteral("Default login ignored: user %1 not found").arg(lastUserId);
    else
        decision.honoured = true;
    return decision;
}

} // namespace strovel
