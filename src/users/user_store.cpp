/*
 * Reads and updates single user rows by ID. Both functions seek through one helper, test NoMatch
 * before touching a field and close the recordset before returning. The ID is sought as given,
 * without being normalised here.
 */
#include "users/user_store.h"

#include "platform/dao/dao.h"

namespace strovel {

namespace {

// A table recordset on [Users] positioned on the ID's row; NoMatch tells whether it was found.
dao::Recordset SeekUser(dao::Database& userDb, const QString& userId) {
    dao::Recordset rs = userDb.OpenRecordset(QStringLiteral("Users"), dao::dbOpenTable);
    // Seek needs a table recordset with its index already chosen, so this must come first.
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), {userId});
    return rs;
}

} // namespace

std::optional<UserRecord> FindUser(dao::Database& userDb, const QString& userId) {
    dao::Recordset rs = SeekUser(userDb, userId);
    std::optional<UserRecord> user;
    if (!rs.NoMatch()) {
        user = UserRecord{rs["User ID"].toString(), rs["Name"].toString(), rs["Password"].toString(),
                          static_cast<int16_t>(rs["Permission"].toInt())};
    }
    rs.Close();
    return user;
}

bool StorePasswordHash(dao::Database& userDb, const QString& userId, const QString& hash) {
    dao::Recordset rs = SeekUser(userDb, userId);
    const bool found = !rs.NoMatch();
    if (found) {
        // Edit opens the found row for changes and Update writes it; closing without Update would
        // drop the new hash.
        rs.Edit();
        rs.SetField(QStringLiteral("Password"), hash);
        rs.Update();
    }
    rs.Close();
    return found;
}

} // namespace strovel
