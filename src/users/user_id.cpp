/*
 * Brings user IDs into their stored form, checks them and builds INI paths in the program folder.
 * The steps are separate: neither the check nor the path function normalises its argument.
 */
#include "users/user_id.h"

#include "platform/paths.h"

#include <QDir>

namespace strovel {

QString NormaliseUserID(const QString& text) {
    return text.trimmed().toUpper();
}

bool IsValidUserID(const QString& userId) {
    if (userId.isEmpty() || userId.size() > giUSER_ID_MAX_LENGTH) return false;
    for (const QChar c : userId) {
        const char16_t u = c.unicode();
        // Lower case passes too, so a valid ID need not be normalised: "bob" is accepted and
        // yields "bob.INI".
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok) return false;
    }
    return true;
}

QString UserIniFileFor(const QString& userId) {
    if (!IsValidUserID(userId)) return QString();
    return QDir(ProgramFolder()).filePath(userId + QStringLiteral(".INI"));
}

QString DefaultUserIniFile() {
    return QDir(ProgramFolder()).filePath(QStringLiteral("User.INI"));
}

} // namespace strovel
